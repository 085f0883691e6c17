/*
 * Turns Qt's events on the view into calls of the window's hooks, with positions in scene
 * coordinates and MK_ flags for buttons and modifiers. Presses, releases and double clicks meet in
 * ButtonEvent; a move settles the cursor before its hook runs. Mouse events are not passed on to
 * QGraphicsView, so the scene's items get none, while show, resize and wheel events do reach it.
 * Once Detach has cleared m_window, the handlers call no hooks.
 */
#include "GraphCanvas.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "GraphWindow.h"

GraphCanvas::GraphCanvas(GraphWindow* window, QWidget* parent) : QGraphicsView(parent), m_window(window)
{
    setScene(new QGraphicsScene(this));
    setMouseTracking(true);
    // The viewport is the widget that receives the mouse, so it needs tracking for moves to arrive
    // with no button held.
    viewport()->setMouseTracking(true);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setRenderHint(QPainter::Antialiasing, true);
    setBackgroundBrush(palette().color(QPalette::Base));
}

GraphCanvas::~GraphCanvas()
{
    // After Detach the pointer is null, so a window that went first is not called back.
    if (m_window) m_window->CanvasGone();
}

UINT GraphCanvas::KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton) flags |= GraphWindow::MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= GraphWindow::MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= GraphWindow::MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= GraphWindow::MK_CONTROL;
    return flags;
}

void GraphCanvas::mousePressEvent(QMouseEvent* event) { ButtonEvent(event, true); }

void GraphCanvas::mouseReleaseEvent(QMouseEvent* event) { ButtonEvent(event, false); }

void GraphCanvas::ButtonEvent(QMouseEvent* event, bool press)
{
    event->accept();
    if (!m_window) return;
    // A middle button has no hook below, but its press or release still cancels the fit.
    m_window->CancelFit();
    const QPointF at = mapToScene(event->position().toPoint());
    // buttons() tells what is down after the event: a left release with Shift held and no other
    // button gives MK_SHIFT without MK_LBUTTON.
    const UINT flags = KeyFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        if (press) m_window->OnLButtonDown(flags, at);
        else m_window->OnLButtonUp(flags, at);
    } else if (event->button() == Qt::RightButton) {
        if (press) m_window->OnRButtonDown(flags, at);
        else m_window->OnRButtonUp(flags, at);
    }
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_window) return;
    const QPointF at = mapToScene(event->position().toPoint());
    if (!m_window->OnSetCursor(at)) viewport()->unsetCursor();
    m_window->OnMouseMove(KeyFlags(event->buttons(), event->modifiers()), at);
}

// A second press comes as a press again, as the hooks know no double click.
void GraphCanvas::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// Context menus are the window's business (its right-button hooks).
void GraphCanvas::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void GraphCanvas::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    if (m_window) m_window->CanvasResized();
}

void GraphCanvas::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_window) m_window->CanvasResized();
}

// Scrolling by the wheel is the user's choice of what to see.
void GraphCanvas::wheelEvent(QWheelEvent* event)
{
    if (m_window) m_window->CancelFit();
    QGraphicsView::wheelEvent(event);
}
