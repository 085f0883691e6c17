#pragma once
// The widget of a graph window: a QGraphicsView over the window's scene
// that hands every mouse press, release and move to the window's mouse
// hooks in graph coordinates, asks the window for the cursor, and tells it
// when it is shown or resized (the window's fit at first show).
#include <QGraphicsView>

#include "UiDefs.h"

class GraphWindow;

class GraphCanvas : public QGraphicsView {
public:
    GraphCanvas(GraphWindow* window, QWidget* parent);
    ~GraphCanvas() override;

    GraphWindow* GetWindow() const { return m_window; }
    // The window goes first: the canvas stops calling it.
    void Detach() { m_window = nullptr; }

    // The hooks' key flags of an event (MK_LBUTTON ...).
    static UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A press or release of the left or right button to its hook.
    void ButtonEvent(QMouseEvent* event, bool press);

    GraphWindow* m_window;
};
