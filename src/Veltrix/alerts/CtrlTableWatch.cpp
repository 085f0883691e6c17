/*
 * Carries a table's update callback over to a page's function on the GUI thread. The constructor
 * puts a message handler on the page, then a callback on the table. Changed calls the function
 * directly on the GUI thread and otherwise posts the state to that handler.
 */
#include "CtrlTableWatch.h"

#include <QCoreApplication>
#include <QThread>

#include "CWnd.h"
#include "QELCtrlObject.h"
#include "WindowMessages.h"

namespace {
// wParam: the state; lParam: the watch.
const UINT s_tableState = RegisterWindowMessage("VeltrixCtrlTableState");
}  // namespace

CtrlTableWatch::CtrlTableWatch(QELCtrlObject& table, CWnd& page, std::function<void(BOOL)> onState)
    : m_table(table), m_page(page), m_onState(std::move(onState))
{
    m_page.AddMessageHandler(s_tableState, [this](WPARAM w, LPARAM l) -> LRESULT {
        // The message carries the watch's address, so a watch answers only to its own posts.
        if (reinterpret_cast<CtrlTableWatch*>(l) == this) m_onState(w ? TRUE : FALSE);
        return 0;
    });
    m_table.addCallback(QELCtrlObject::updateCallback, this, &CtrlTableWatch::Changed, 0);
}

CtrlTableWatch::~CtrlTableWatch()
{
    m_table.removeCallback(QELCtrlObject::updateCallback, this, &CtrlTableWatch::Changed, 0);
}

void CtrlTableWatch::Changed(unsigned long, void* data, QELCallbackObj*)
{
    const BOOL dirty = data ? TRUE : FALSE;
    // On another thread the change is posted without waiting; if the page has no window, it is
    // dropped.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        m_onState(dirty);
    else if (HWND wnd = m_page.GetSafeHwnd())
        ::PostMessage(wnd, s_tableState, static_cast<WPARAM>(dirty), reinterpret_cast<LPARAM>(this));
}
