#pragma once
// The model lock as a scope: takes the application facade's mutex and the
// client application's mutex together (QELLOBApp::Lock) and gives them back
// when it ends. Both mutexes are re-entrant, so scopes nest on one thread;
// another thread blocks until the outermost scope of the holder ends.
//
//   {
//       QELLOBAppLock lock;
//       obj->renameObj("CICSPRD1");
//   }
//
// When the process's application is not a facade, the scope takes that
// application's own mutex. A lock cannot be copied.
#include "QELString.h"

class QELAbstractApp;

class QELLOBAppLock {
public:
    explicit QELLOBAppLock(const char* name = nullptr);
    ~QELLOBAppLock();
    QELLOBAppLock(const QELLOBAppLock&) = delete;
    QELLOBAppLock& operator=(const QELLOBAppLock&) = delete;

    const QELString& message() const { return m_message; }
    QELString& message() { return m_message; }

private:
    QELString m_message;
    QELAbstractApp* m_app = nullptr;
};
