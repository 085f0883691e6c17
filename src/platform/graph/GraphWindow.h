#pragma once
// The graph window of the kit: shows one graph (not owned) on a
// QGraphicsView widget (GraphCanvas) and works it with two tools, zoom
// (mode 1) and select (mode 2). It is not a frame or a view of its own: a
// view that hosts the canvas derives from it and overrides its hooks.
//
//   class MyView : public SomeViewBase, public GraphWindow {
//       void OnSetUp() override { GraphWindow::OnSetUp(); SetGraph(m_mgr.GetGraph()); }
//       void OnLButtonDown(UINT flags, const QPointF& p) override { ...; GraphWindow::OnLButtonDown(flags, p); }
//   };
//   view.Create(parentWidget);        // makes the canvas, then calls OnSetUp
//
// Points are graph coordinates (pixels at zoom factor 1). The mouse hooks
// get every press, release and move of the canvas; the base versions are
// the kit's own handling: in select mode a press selects the object under
// the point (Ctrl adds or removes it) and dragging moves the selected
// nodes; in zoom mode they do nothing. The window draws what the graph
// holds at the last Update; objects the graph removes leave the window at
// once.
#include <QCursor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "GraphListener.h"
#include "QELString.h"
#include "UiDefs.h"

class Digraph;
class GraphCanvas;
class GraphEdge;
class GraphNode;
class GraphObject;
class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QWidget;

class GraphWindow : public GraphListener {
public:
    enum InteractionMode : int { kZoomMode = 1, kSelectMode = 2 };
    // Key flags of the mouse hooks.
    enum : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };
    // The kit's strings: the texts of its tools.
    enum : UINT { IDS_GRAPH_TOOL_SELECT = 1911, IDS_GRAPH_TOOL_ZOOM = 1914 };
    static constexpr double kMinZoom = 0.02;
    static constexpr double kMaxZoom = 50.0;
    static constexpr double kMinFitZoom = 0.5;
    // Distance (in pixels on the screen) within which a press hits an edge.
    static constexpr double kEdgeTolerance = 3.0;

    GraphWindow();
    ~GraphWindow() override;
    GraphWindow(const GraphWindow&) = delete;
    GraphWindow& operator=(const GraphWindow&) = delete;

    // Makes the canvas (a child of parent, or a top-level widget) and sets
    // the window up (OnSetUp). FALSE when it exists already.
    bool Create(QWidget* parent);
    GraphCanvas* GetCanvas() const;
    // Lets go of the canvas without deleting it (whoever owns it deletes
    // it); the window draws nothing from then on.
    void DetachCanvas();
    // The kit's window initialisation: the graph as it is, zoom 1.
    virtual void InitWindow();

    // ---- the graph (not owned)
    Digraph* GetGraph() const { return m_graph; }
    virtual void SetGraph(Digraph* graph);
    std::vector<GraphObject*> SelectedObjects() const;
    // The shown node or edge under a point, nodes before edges; null.
    GraphObject* ObjectAt(const QPointF& point) const;
    // Places a node with its centre at the point. A node made by its
    // graph's factory (NewNode) and not inserted yet is inserted into that
    // graph here, which then owns it.
    virtual void PlaceNode(GraphNode* node, const QPointF& point);
    // An edge of the window's graph (see Digraph::AddEdge).
    GraphEdge* AddEdge(GraphNode* source, GraphNode* target);

    // ---- tools, zoom and scrolling
    int GetInteractionMode() const { return m_mode; }
    void SetInteractionMode(int mode);
    double GetZoomFactor() const;
    // Kept within kMinZoom and kMaxZoom, around the middle of the window.
    virtual void SetZoomFactor(double factor);
    // Shows the rectangle as large as the window allows; a rectangle
    // without area changes nothing.
    virtual void ZoomToRect(const QRectF& rect);
    // Scrolls so that the point is in the middle of the window.
    virtual void ScrollToPoint(const QPointF& point);
    // Shows the whole shown graph, centred: zoomed out as far as it needs,
    // never zoomed in beyond 1 (a small graph keeps its size). A graph that
    // would be drawn smaller than kMinFitZoom to fit is drawn at that zoom
    // from its top, so that its labels can still be read.
    void FitToWindow();
    // Fits the graph now and again whenever the canvas is shown or resized,
    // until the user presses, scrolls or zooms in it (or CancelFit): the
    // graph fits the window as it first appears, whatever its final size.
    void FitWhenShown();
    void CancelFit() { m_fitPending = false; }
    bool IsFitPending() const { return m_fitPending; }
    // Shows a rectangle as the tool's tracking until the next update.
    void TrackRect(const QRectF& rect);
    // Ends a drag and the tracking.
    void ResetToolState();
    bool IsDragging() const { return m_dragging; }
    void SetToolTexts(const QELString& zoomText, const QELString& selectText);
    QELString GetToolText(int mode) const;

    // ---- mouse hooks (the base: the kit's own handling)
    virtual void OnLButtonDown(UINT flags, const QPointF& point);
    virtual void OnLButtonUp(UINT flags, const QPointF& point);
    virtual void OnRButtonDown(UINT flags, const QPointF& point);
    virtual void OnRButtonUp(UINT flags, const QPointF& point);
    virtual void OnMouseMove(UINT flags, const QPointF& point);
    // TRUE when the hook set the cursor (SetCursor); FALSE: the arrow.
    virtual bool OnSetCursor(const QPointF& point);
    void SetCursor(const QCursor& cursor);

    // ---- set-up and navigation hooks
    // Called when Create has made the canvas: select mode, the kit's tool texts.
    virtual void OnSetUp();
    // The graph that holds the target: the base answers the window's graph
    // when it holds it.
    virtual Digraph* OnNavigate(GraphObject* target);
    // Shows the graph OnNavigate answers, with the target selected and in
    // the middle; FALSE when there is none.
    bool NavigateTo(GraphObject* target);

    // ---- drawing
    // Takes what the graph holds now: shown nodes and edges, their places.
    void Update();
    // After a layout: the new places (Update; the scroll area always
    // follows the drawing).
    void RefreshAfterLayout();
    void Redraw();
    void SetFocus();

    // GraphListener
    void OnObjectRemoved(Digraph& graph, GraphObject* object) override;
    void OnGraphDestroyed(Digraph& graph) override;

private:
    friend class GraphCanvas;
    void CanvasGone();
    void CanvasResized();
    void DropItems();
    void ClearTracking();
    void DropItem(GraphObject* object);
    void FitSceneRect();
    // Items for the shown objects (made or brought up to date), noted in shown.
    template <class Item, class Object>
    void SyncItems(QGraphicsScene& scene, const std::vector<Object*>& objects,
                   std::unordered_set<GraphObject*>& shown);
    void ApplyToolText();

    QPointer<GraphCanvas> m_canvas;
    Digraph* m_graph = nullptr;
    std::unordered_map<GraphObject*, QGraphicsItem*> m_items;
    QGraphicsRectItem* m_tracking = nullptr;
    int m_mode = kSelectMode;
    bool m_dragging = false;
    bool m_fitPending = false;
    QPointF m_dragFrom;
    QELString m_zoomText;
    QELString m_selectText;
};
