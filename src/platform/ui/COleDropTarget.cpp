/*
 * Routes Qt drag events on a registered window to the target's virtual handlers, whose base
 * versions pass them on to a CView. Register installs an event filter on the window's widget, and
 * Revoke, also run by the destructor, takes it off. The filter keeps the effect answered to the
 * last enter or move, and that effect decides whether a drop reaches OnDrop at all.
 */
#include "COleDropTarget.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

#include "COleDataObject.h"
#include "CView.h"
#include "CWnd.h"

namespace {

DWORD KeyState(const QDropEvent* e)
{
    DWORD state = 0;
    const Qt::KeyboardModifiers m = e->modifiers();
    const Qt::MouseButtons b = e->buttons();
    if (m & Qt::ShiftModifier) state |= MK_SHIFT;
    if (m & Qt::ControlModifier) state |= MK_CONTROL;
    if (m & Qt::AltModifier) state |= MK_ALT;
    if (b & Qt::LeftButton) state |= MK_LBUTTON;
    if (b & Qt::RightButton) state |= MK_RBUTTON;
    if (b & Qt::MiddleButton) state |= MK_MBUTTON;
    return state;
}

// Qt takes a single action where an effect may hold several bits: move wins over copy, and copy
// over link, so COPY | MOVE becomes MoveAction.
Qt::DropAction ActionOf(DROPEFFECT effect)
{
    if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
    if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
    if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

}  // namespace

// Turns the Qt drag events of the registered window into the target's calls.
class DropEventFilter : public QObject {
public:
    explicit DropEventFilter(COleDropTarget* target) : m_target(target) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window is looked up by handle at each event instead of being kept as a pointer.
        // Returning false leaves the event to the widget's own handling.
        CWnd* wnd = CWnd::FromHandle(m_target->m_hWnd);
        if (!wnd || watched != wnd->GetWidget()) return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            COleDataObject data(e->mimeData());
            const QPoint p = e->position().toPoint();
            m_effect = event->type() == QEvent::DragEnter ? m_target->OnDragEnter(wnd, &data, KeyState(e), p)
                                                          : m_target->OnDragOver(wnd, &data, KeyState(e), p);
            // The drag stays in the window (moves keep coming) whatever the effect.
            e->setDropAction(ActionOf(m_effect));
            // Qt sends moves only to a widget that accepted the enter, so the enter is accepted
            // even with no effect; a later move can then still find a spot that takes the data.
            if (m_effect != DROPEFFECT_NONE || event->type() == QEvent::DragEnter) e->accept();
            else e->ignore();
            return true;
        }
        case QEvent::DragLeave:
            m_target->OnDragLeave(wnd);
            return true;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            COleDataObject data(e->mimeData());
            // The drop uses the effect of the last enter or move, cleared first so that it cannot
            // carry over into another drag.
            const DROPEFFECT effect = m_effect;
            m_effect = DROPEFFECT_NONE;
            if (effect != DROPEFFECT_NONE && m_target->OnDrop(wnd, &data, effect, e->position().toPoint())) {
                e->setDropAction(ActionOf(effect));
                e->accept();
            } else {
                // A drop with no effect ends the drag as a leave, so the handler can drop its drag
                // state. When OnDrop itself answers FALSE, no leave follows.
                if (effect == DROPEFFECT_NONE) m_target->OnDragLeave(wnd);
                e->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    COleDropTarget* m_target;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
};

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    // A target serves one window at a time: while a filter exists, another Register answers FALSE
    // until Revoke.
    if (!pWnd || !pWnd->GetWidget() || m_pFilter) return FALSE;
    m_hWnd = pWnd->GetSafeHwnd();
    m_pFilter = std::make_unique<DropEventFilter>(this);
    pWnd->GetWidget()->setAcceptDrops(true);
    pWnd->GetWidget()->installEventFilter(m_pFilter.get());
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // The window may be gone before the target, so the widget is touched only if the handle still
    // finds it; filter and handle are cleared either way, which makes a second call harmless.
    if (CWnd* wnd = CWnd::FromHandle(m_hWnd); wnd && wnd->GetWidget() && m_pFilter) {
        wnd->GetWidget()->removeEventFilter(m_pFilter.get());
        wnd->GetWidget()->setAcceptDrops(false);
    }
    m_pFilter.reset();
    m_hWnd = 0;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    auto* view = dynamic_cast<CView*>(pWnd);
    return view ? view->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    auto* view = dynamic_cast<CView*>(pWnd);
    return view ? view->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (auto* view = dynamic_cast<CView*>(pWnd)) view->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point)
{
    auto* view = dynamic_cast<CView*>(pWnd);
    return view ? view->OnDrop(pDataObject, dropEffect, point) : FALSE;
}
