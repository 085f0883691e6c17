#pragma once
// Follows the modified state of a data-bound control table for a page: the
// page's function runs with the new state (TRUE modified) on the GUI
// thread; a change seen on another thread (a model notification) is posted
// to the page's window first. Made after the page's window exists; removed
// before the page or the table goes.
#include <functional>

#include "QELCallbackObj.h"
#include "UiDefs.h"

class CWnd;
class QELCtrlObject;

class CtrlTableWatch : public QELCallbackObj {
public:
    CtrlTableWatch(QELCtrlObject& table, CWnd& page, std::function<void(BOOL)> onState);
    ~CtrlTableWatch() override;

private:
    void Changed(unsigned long, void* data, QELCallbackObj*);

    QELCtrlObject& m_table;
    CWnd& m_page;
    std::function<void(BOOL)> m_onState;
};
