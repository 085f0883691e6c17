#pragma once
// A box that a control asks for while it holds the model lock or its tree
// lock waits until those locks are let go: notification and polling threads
// take the model lock, and must not stall while an operator reads a box.
//
// An operation that takes those locks opens a scope before it takes them;
// a box asked for inside the scope (Show) is kept, and the outermost scope
// of the thread shows what was kept, in order, when it ends: after every
// lock taken inside it was let go. Outside any scope a box shows at once.
// A scope left by an exception drops its boxes (whoever catches the
// exception reports it).
#include "QELString.h"
#include "UiDefs.h"

class BoxesAfterLocks {
public:
    BoxesAfterLocks();
    ~BoxesAfterLocks();
    BoxesAfterLocks(const BoxesAfterLocks&) = delete;
    BoxesAfterLocks& operator=(const BoxesAfterLocks&) = delete;

    // A message box (AfxMessageBox) whose answer nobody waits for.
    static void Show(const QELString& text, UINT type);

private:
    int m_exceptions;
};
