#pragma once
// Scoped client lock: takes the application mutex of the client application
// for the life of the scope. The mutex is recursive, so scopes nest on one
// thread. The plain form locks the client application behind the process's
// application (g_theQELAbstractApp->instance()); the library's own code
// names its application.
//
//   QELClientAppLock lock("QELClientApp::isAlive");
//   QELClientAppLock lock(app);
#include "QELString.h"

class QELAbstractApp;

class QELClientAppLock {
public:
    explicit QELClientAppLock(const char* name = nullptr);
    explicit QELClientAppLock(QELAbstractApp& app, const char* name = nullptr);
    ~QELClientAppLock();
    QELClientAppLock(const QELClientAppLock&) = delete;
    QELClientAppLock& operator=(const QELClientAppLock&) = delete;

    const QELString& message() const { return m_message; }

private:
    QELString m_message;
    QELAbstractApp* m_app = nullptr;
};
