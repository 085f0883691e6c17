/*
 * Keeps a QGraphicsScene in step with one graph and turns mouse input into selection and moves.
 * Changes go to the graph first; Update then makes, syncs or deletes the items in m_items, which
 * maps each shown object to its item. The window listens to its graph so that items go when their
 * objects do. Most methods do nothing without a canvas, so Create comes before any set-up that
 * needs one. A pending fit lasts until CancelFit, which the zoom and scroll methods call
 * themselves.
 */
#include "GraphWindow.h"

#include "GraphNode.h"

#include "GraphEdge.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QScrollBar>
#include <algorithm>
#include <unordered_set>

#include "Digraph.h"
#include "GraphCanvas.h"
#include "GraphEdgeItem.h"
#include "GraphEdgeView.h"
#include "GraphNodeItem.h"
#include "GraphNodeView.h"
#include "StringTable.h"

namespace {

const StringTable::Entries s_strings{
    {GraphWindow::IDS_GRAPH_TOOL_SELECT, "Select objects; drag to move the selected nodes"},
    {GraphWindow::IDS_GRAPH_TOOL_ZOOM, "Zoom: click to zoom in, right-click to zoom out, drag to zoom to an area"},
};

constexpr double kSceneMargin = 40.0;

}  // namespace

GraphWindow::GraphWindow() = default;

GraphCanvas* GraphWindow::GetCanvas() const { return m_canvas.data(); }

GraphWindow::~GraphWindow()
{
    // The graph is not owned and may outlive the window, so it must not keep a pointer to this
    // listener.
    if (m_graph) m_graph->RemoveListener(this);
    // The QPointer turns null when the widget has been deleted elsewhere, for instance by its
    // parent, which rules out a second delete.
    if (m_canvas) {
        m_canvas->Detach();
        delete m_canvas.data();
    }
}

bool GraphWindow::Create(QWidget* parent)
{
    if (m_canvas) return false;
    m_canvas = new GraphCanvas(this, parent);
    // Runs after m_canvas is set, because the tool text and Update need the canvas.
    OnSetUp();
    return true;
}

void GraphWindow::OnSetUp()
{
    SetToolTexts(LoadString(IDS_GRAPH_TOOL_ZOOM), LoadString(IDS_GRAPH_TOOL_SELECT));
    SetInteractionMode(kSelectMode);
}

void GraphWindow::InitWindow()
{
    Update();
    if (!m_canvas) return;
    m_canvas->resetTransform();
    const QRectF scene = m_canvas->sceneRect();
    m_canvas->centerOn(scene.center());
}

void GraphWindow::DetachCanvas()
{
    // Must come before CanvasGone, which clears the pointer used here.
    if (m_canvas) m_canvas->Detach();
    CanvasGone();
}

void GraphWindow::CanvasGone()
{
    m_canvas = nullptr;
    // The items are only forgotten here, not deleted: addItem gave them to the scene.
    m_items.clear();
    m_tracking = nullptr;
}

// ---- the graph -------------------------------------------------------------

void GraphWindow::SetGraph(Digraph* graph)
{
    if (graph == m_graph) return;
    ResetToolState();
    if (m_graph) m_graph->RemoveListener(this);
    // The old items point to objects of the old graph, so they go before the new graph is taken.
    DropItems();
    m_graph = graph;
    if (m_graph) m_graph->AddListener(this);
    Update();
}

std::vector<GraphObject*> GraphWindow::SelectedObjects() const
{
    return m_graph ? m_graph->SelectedObjects() : std::vector<GraphObject*>();
}

GraphObject* GraphWindow::ObjectAt(const QPointF& point) const
{
    if (!m_graph) return nullptr;
    const auto& nodes = m_graph->Nodes();
    // Goes from the last node to the first, so that of two overlapping nodes the later one is hit.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GraphNode* n = *it;
        if (!n->IsShown()) continue;
        const QRectF bounds = n->GetBounds();
        // An expanded node is hit anywhere in its frame, so a point over its child graph yields
        // the outer node.
        const bool hit = n->GetView() && !n->GetExpandedGraph() ? n->GetView()->HitTest(point, bounds)
                                                                 : bounds.contains(point);
        if (hit) return n;
    }
    // Turns screen pixels into graph units: 3 pixels are 6 units at zoom 0.5 and 1.5 units at zoom
    // 2. The lower bound keeps the divisor above zero.
    const double tolerance = kEdgeTolerance / std::max(GetZoomFactor(), kMinZoom);
    for (GraphEdge* e : m_graph->Edges())
        if (e->IsShown() && e->GetView() && e->GetView()->HitTest(point, tolerance)) return e;
    return nullptr;
}

void GraphWindow::PlaceNode(GraphNode* node, const QPointF& point)
{
    if (!node) return;
    node->SetCenter(point);
    // The node goes into its own graph, which need not be the one shown here; a node already held
    // is only moved.
    if (Digraph* g = node->GetGraph(); g && !g->Contains(node)) g->InsertNode(node);
}

GraphEdge* GraphWindow::AddEdge(GraphNode* source, GraphNode* target)
{
    return m_graph ? m_graph->AddEdge(source, target) : nullptr;
}

// ---- tools, zoom and scrolling -----------------------------------------------

void GraphWindow::SetInteractionMode(int mode)
{
    m_mode = mode;
    ResetToolState();
    ApplyToolText();
}

// The horizontal scale stands for both directions, as the zoom methods scale evenly.
double GraphWindow::GetZoomFactor() const { return m_canvas ? m_canvas->transform().m11() : 1.0; }

void GraphWindow::SetZoomFactor(double factor)
{
    CancelFit();
    if (!m_canvas) return;
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    m_canvas->setTransform(QTransform::fromScale(factor, factor));
}

void GraphWindow::ZoomToRect(const QRectF& rect)
{
    CancelFit();
    // A rectangle dragged up or to the left has negative sides; normalized makes them positive
    // before the area test.
    const QRectF r = rect.normalized();
    if (!m_canvas || r.width() <= 0 || r.height() <= 0) return;
    m_canvas->fitInView(r, Qt::KeepAspectRatio);
    const double z = GetZoomFactor();
    // SetZoomFactor clamps the value, so 80 becomes 50. The scale has then changed, which is why
    // the centring comes after it.
    if (z < kMinZoom || z > kMaxZoom) SetZoomFactor(z);
    m_canvas->centerOn(r.center());
}

void GraphWindow::ScrollToPoint(const QPointF& point)
{
    CancelFit();
    if (m_canvas) m_canvas->centerOn(point);
}

void GraphWindow::FitToWindow()
{
    if (!m_canvas) return;
    const QRectF scene = m_canvas->sceneRect();
    // A pixel to spare on each side: an exact fit may call for scroll bars.
    const QSize room = m_canvas->viewport()->size() - QSize(2, 2);
    if (scene.width() <= 0 || scene.height() <= 0 || room.width() <= 1 || room.height() <= 1) return;
    // A scene of 2000 by 1000 in a room of 1000 by 800 gives min(1, 0.5, 0.8) = 0.5 and is shown
    // whole; one of 4000 by 1000 gives 0.25 and is drawn at 0.5.
    const double fit = std::min({1.0, room.width() / scene.width(), room.height() / scene.height()});
    const double factor = std::max(fit, kMinFitZoom);
    // Set directly and not through SetZoomFactor, which would cancel the pending fit that may have
    // led here. The centerOn calls below avoid ScrollToPoint for the same reason.
    m_canvas->setTransform(QTransform::fromScale(factor, factor));
    if (fit >= factor) {
        m_canvas->centerOn(scene.center());
        return;
    }
    // Too large to be read whole: its root in the middle. A hierarchy puts
    // the root on top; the other styles put it anywhere, so the root is the
    // shown node that nothing shown leads to and that leads to the most.
    QPointF at(scene.center().x(), scene.top() + std::min(scene.height(), room.height() / factor) / 2);
    if (m_graph && m_graph->GetLayoutStyle() != Digraph::kHierarchical) {
        const GraphNode* root = nullptr;
        size_t most = 0;
        for (GraphNode* n : m_graph->Nodes()) {
            if (!n->IsShown()) continue;
            const auto shown = [](const std::vector<GraphEdge*>& edges) {
                return static_cast<size_t>(std::count_if(edges.begin(), edges.end(), [](const GraphEdge* e) {
                    return e->IsShown() && e->GetSource()->IsShown() && e->GetTarget()->IsShown();
                }));
            };
            // Counts only edges that are drawn with both ends shown, so a node whose parents are
            // hidden can be the root. In a graph where each shown node has such an edge coming in,
            // no root is found and the top row below decides.
            if (shown(n->InEdges()) != 0) continue;
            const size_t out = shown(n->OutEdges());
            // The strict comparison keeps the first node when several lead to equally many.
            if (!root || out > most) {
                root = n;
                most = out;
            }
        }
        if (root) {
            m_canvas->centerOn(root->GetCenter());
            return;
        }
    }
    if (m_graph) {
        double highest = 0, sum = 0;
        int count = 0;
        for (GraphNode* n : m_graph->Nodes()) {
            if (!n->IsShown()) continue;
            const double y = n->GetBounds().top();
            // Finds the mean centre of the top row, with a tolerance of 1 for uneven tops. Tops
            // 10, 10.4 and 80 with centres at x 100, 300 and 500 give (100 + 300) / 2 = 200. A
            // node more than 1 higher starts the row afresh.
            if (count == 0 || y < highest - 1) {
                highest = y;
                sum = 0;
                count = 0;
            }
            if (y <= highest + 1) {
                sum += n->GetCenter().x();
                ++count;
            }
        }
        if (count > 0) at.setX(sum / count);
    }
    m_canvas->centerOn(at);
}

void GraphWindow::FitWhenShown()
{
    // FitToWindow leaves this flag set, so CanvasResized can fit again once the canvas has its
    // final size.
    m_fitPending = true;
    FitToWindow();
}

void GraphWindow::CanvasResized()
{
    if (m_fitPending && m_canvas && m_canvas->isVisible()) FitToWindow();
}

void GraphWindow::TrackRect(const QRectF& rect)
{
    if (!m_canvas) return;
    if (!m_tracking) {
        m_tracking = m_canvas->scene()->addRect(QRectF(), QPen(Qt::DashLine), Qt::NoBrush);
        // Above the node items, which have the z value 1.
        m_tracking->setZValue(2);
    }
    m_tracking->setRect(rect.normalized());
}

void GraphWindow::ResetToolState()
{
    m_dragging = false;
    ClearTracking();
}

void GraphWindow::ClearTracking()
{
    if (m_tracking) {
        delete m_tracking;
        m_tracking = nullptr;
    }
}

void GraphWindow::SetToolTexts(const QELString& zoomText, const QELString& selectText)
{
    m_zoomText = zoomText;
    m_selectText = selectText;
    ApplyToolText();
}

QELString GraphWindow::GetToolText(int mode) const
{
    return mode == kZoomMode ? m_zoomText : mode == kSelectMode ? m_selectText : QELString();
}

void GraphWindow::ApplyToolText()
{
    // Called after a change of mode or texts, as the canvas holds a copy of the text of the
    // current mode.
    if (m_canvas) m_canvas->setStatusTip(QString::fromStdString(GetToolText(m_mode)));
}

// ---- mouse hooks -------------------------------------------------------------

void GraphWindow::OnLButtonDown(UINT flags, const QPointF& point)
{
    if (m_mode != kSelectMode || !m_graph) return;
    GraphObject* hit = ObjectAt(point);
    if (!hit) {
        if (!(flags & MK_CONTROL)) m_graph->ClearSelection();
    } else if (flags & MK_CONTROL) {
        if (hit->IsSelected()) m_graph->Deselect(hit);
        else m_graph->Select(hit, true);
    } else if (!hit->IsSelected()) {
        m_graph->Select(hit, false);
    }
    // Tested after the selection has changed: a Ctrl press that deselects a node starts no drag,
    // nor does a press on an edge.
    if (hit && hit->IsSelected() && dynamic_cast<GraphNode*>(hit)) {
        m_dragging = true;
        m_dragFrom = point;
    }
    Redraw();
}

void GraphWindow::OnLButtonUp(UINT, const QPointF&) { m_dragging = false; }

void GraphWindow::OnRButtonDown(UINT, const QPointF& point)
{
    if (m_mode != kSelectMode || !m_graph) return;
    GraphObject* hit = ObjectAt(point);
    if (hit && !hit->IsSelected()) {
        m_graph->Select(hit, false);
        Redraw();
    }
}

void GraphWindow::OnRButtonUp(UINT, const QPointF&) {}

void GraphWindow::OnMouseMove(UINT flags, const QPointF& point)
{
    if (!m_dragging || !(flags & MK_LBUTTON) || !m_graph) return;
    const QPointF delta = point - m_dragFrom;
    // The start moves along, so each step adds only the latest distance: from (10, 10) to (14, 12)
    // each selected node moves by (4, 2).
    m_dragFrom = point;
    for (GraphObject* o : m_graph->SelectedObjects())
        if (auto* n = dynamic_cast<GraphNode*>(o)) n->SetCenter(n->GetCenter() + delta);
    Update();
}

bool GraphWindow::OnSetCursor(const QPointF&) { return false; }

void GraphWindow::SetCursor(const QCursor& cursor)
{
    if (m_canvas) m_canvas->viewport()->setCursor(cursor);
}

// ---- navigation --------------------------------------------------------------

Digraph* GraphWindow::OnNavigate(GraphObject* target)
{
    // The base finds targets in the current graph only; an override can answer another graph,
    // which NavigateTo then shows.
    return m_graph && m_graph->Contains(target) ? m_graph : nullptr;
}

bool GraphWindow::NavigateTo(GraphObject* target)
{
    Digraph* graph = OnNavigate(target);
    if (!graph) return false;
    SetGraph(graph);
    graph->Select(target, false);
    // Needed although SetGraph updates too, since that returns early when the graph is already
    // shown.
    Update();
    if (auto* n = dynamic_cast<GraphNode*>(target)) ScrollToPoint(n->GetCenter());
    return true;
}

// ---- drawing -------------------------------------------------------------------

void GraphWindow::Update()
{
    if (!m_canvas) return;
    // The tracking rectangle lasts until the next update, so a tool calls TrackRect again after
    // one.
    ClearTracking();
    QGraphicsScene* scene = m_canvas->scene();
    std::unordered_set<GraphObject*> shown;
    if (m_graph) {
        SyncItems<GraphEdgeItem>(*scene, m_graph->Edges(), shown);
        SyncItems<GraphNodeItem>(*scene, m_graph->Nodes(), shown);
    }
    // Whatever was not noted as shown has been hidden or has left the graph. Deleting an item also
    // takes it out of its scene.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (shown.count(it->first)) {
            ++it;
        } else {
            delete it->second;
            it = m_items.erase(it);
        }
    }
    FitSceneRect();
    Redraw();
}

template <class Item, class Object>
void GraphWindow::SyncItems(QGraphicsScene& scene, const std::vector<Object*>& objects,
                            std::unordered_set<GraphObject*>& shown)
{
    for (Object* o : objects) {
        if (!o->IsShown()) continue;
        shown.insert(o);
        auto it = m_items.find(o);
        if (it == m_items.end()) {
            auto* item = new Item(o);
            scene.addItem(item);
            m_items.emplace(o, item);
        } else {
            // The cast holds because an object gets its item from the same list each time: edges a
            // GraphEdgeItem, nodes a GraphNodeItem.
            static_cast<Item*>(it->second)->Sync();
        }
    }
}

void GraphWindow::RefreshAfterLayout() { Update(); }

void GraphWindow::FitSceneRect()
{
    if (!m_canvas) return;
    QRectF r = m_graph ? m_graph->ShownBounds() : QRectF();
    // An empty graph still gets a scene with an area: 1 by 1 becomes (-40, -40, 81, 81) with the
    // margin.
    if (r.isNull()) r = QRectF(0, 0, 1, 1);
    m_canvas->setSceneRect(r.adjusted(-kSceneMargin, -kSceneMargin, kSceneMargin, kSceneMargin));
}

void GraphWindow::Redraw()
{
    if (m_canvas) {
        m_canvas->scene()->update();
        m_canvas->viewport()->update();
    }
}

void GraphWindow::SetFocus()
{
    if (m_canvas) m_canvas->setFocus();
}

// ---- listener ------------------------------------------------------------------

void GraphWindow::DropItem(GraphObject* object)
{
    auto it = m_items.find(object);
    if (it == m_items.end()) return;
    delete it->second;
    m_items.erase(it);
}

void GraphWindow::DropItems()
{
    for (auto& [object, item] : m_items) delete item;
    m_items.clear();
}

// The item goes at once and does not wait for Update, as it holds a pointer to the object.
void GraphWindow::OnObjectRemoved(Digraph&, GraphObject* object) { DropItem(object); }

void GraphWindow::OnGraphDestroyed(Digraph& graph)
{
    if (&graph != m_graph) return;
    DropItems();
    // With the pointer cleared, neither SetGraph nor the destructor calls RemoveListener on the
    // dead graph.
    m_graph = nullptr;
    ResetToolState();
    Redraw();
}
