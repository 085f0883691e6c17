// What the user does in the graph view: the zoom and select tools, a
// node's context menu, the alert filter, the layout styles and the
// sub-graph commands of the "&Graph" menu.
#include <QCursor>
#include <QLineF>
#include <QMenu>
#include <QToolBar>
#include <exception>

#include "CCmdUI.h"
#include "CGraphView.h"
#include "CGraphViewChildWnd.h"
#include "CQELBusyCursor.h"
#include "MenuTables.h"
#include "ObjectViewMenu.h"
#include "PopupMenu.h"
#include "QELDigraph.h"
#include "QELGraphNode.h"
#include "QELGraphNodeView.h"
#include "QELLOBObj.h"
#include "GraphViewIds.h"
#include "XCMETHOD_PARAMS.h"

// The End entry is needed: ViewMenu copies this table up to it and has no other count to stop at.
const MenuEntry CGraphView::kGraphPopup[] = {
    {MenuEntry::Item, ID_GRAPH_FOLD, "&Fold"},
    {MenuEntry::Item, ID_GRAPH_UNFOLD, "&Unfold"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_GRAPH_COLLAPSE, "&Collapse"},
    {MenuEntry::Item, ID_GRAPH_EXPAND, "&Expand"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_GRAPH_GOTO_CHILD, "Goto C&hild Graph"},
    {MenuEntry::Item, ID_GRAPH_GOTO_PARENT, "Goto &Parent Graph"},
    {MenuEntry::End, 0, nullptr},
};

// Copies the object views' menu once, on the first call, and puts the "&Graph" popup before the
// third top-level popup. The vector is static, so the returned pointer stays good for later
// callers. With fewer than three top-level popups the menu is copied unchanged.
const MenuEntry* CGraphView::ViewMenu()
{
    static const std::vector<MenuEntry> menu = [] {
        std::vector<MenuEntry> out;
        int popups = 0, depth = 0;
        for (const MenuEntry* e = kObjectViewMenu; e->kind != MenuEntry::End; ++e) {
            if (e->kind == MenuEntry::EndPopup) --depth;
            if (e->kind != MenuEntry::Popup) {
                out.push_back(*e);
                continue;
            }
            // depth goes up for each popup, but popups counts only those met at depth 0. For File,
            // Edit with a nested popup, then View, the nested one is met at depth 1 and not
            // counted, so View is the third.
            if (depth++ == 0 && ++popups == 3) {
                out.push_back({MenuEntry::Popup, 0, "&Graph"});
                for (const MenuEntry* g = kGraphPopup; g->kind != MenuEntry::End; ++g) out.push_back(*g);
                out.push_back({MenuEntry::EndPopup, 0, nullptr});
            }
            out.push_back(*e);
        }
        out.push_back({MenuEntry::End, 0, nullptr});
        return out;
    }();
    return menu.data();
}

void CGraphView::BuildViewMenu(QMenu* popup, UINT index, BOOL bSysMenu)
{
    CQELObjectView::BuildViewMenu(popup, index, bSysMenu);
    auto* frame = dynamic_cast<CGraphViewChildWnd*>(GetParentFrame());
    if (!popup || !frame) return;
    QAction* item = MenuTables::AppendItem(popup, ID_GRAPH_TOOLBAR, "&Graph Toolbar", frame);
    item->setCheckable(true);
    item->setChecked(frame->GetGraphToolBar() && !frame->GetGraphToolBar()->isHidden());
    // Right after "&Toolbar".
    const QList<QAction*> items = popup->actions();
    // The list already holds the new item at its end, so more than two means at least two older
    // entries. From Toolbar, Status Bar, Graph Toolbar, the item is taken off and put before
    // items[1], giving Toolbar, Graph Toolbar, Status Bar. A shorter menu keeps it last.
    if (items.size() > 2) {
        popup->removeAction(item);
        popup->insertAction(items[1], item);
    }
}

namespace {

constexpr struct {
    UINT command;
    int style;
} kLayoutCommands[] = {{ID_GRAPH_LAYOUT_CIRCULAR, Digraph::kCircular},
                       {ID_GRAPH_LAYOUT_SYMMETRIC, Digraph::kSymmetric},
                       {ID_GRAPH_LAYOUT_ORTHOGONAL, Digraph::kOrthogonal},
                       {ID_GRAPH_LAYOUT_HIERARCHICAL, Digraph::kHierarchical}};

}  // namespace

void CGraphView::AddViewCommand(UINT id, std::function<void()> run, std::function<void(CCmdUI*)> update)
{
    // The command runs first and the toolbar is refreshed after it, so check marks show the new
    // state, also when the command came from a menu.
    AddCommand(id, [this, run = std::move(run)](UINT) {
        run();
        UpdateFrameToolBar();
    });
    AddUpdateHandler(id, std::move(update));
}

void CGraphView::UpdateFrameToolBar()
{
    if (auto* frame = dynamic_cast<CGraphViewChildWnd*>(GetParentFrame())) frame->UpdateGraphToolBar();
}

void CGraphView::InstallCommands()
{
    // The init-captures copy id and mode into each handler: the loop variables are gone when a
    // command runs, and C++ before C++20 cannot capture structured bindings directly.
    for (auto [id, mode] : {std::pair{UINT(ID_GRAPH_ZOOM), int(kZoomMode)}, std::pair{UINT(ID_GRAPH_SELECT), int(kSelectMode)}})
        AddViewCommand(
            id, [this, mode = mode] { SetInteractionMode(mode); },
            [this, mode = mode](CCmdUI* ui) {
                ui->Enable(TRUE);
                ui->SetCheck(GetInteractionMode() == mode ? 1 : 0);
            });
    // The update handler holds a pointer to the flag, not its value, so it reads the present state
    // each time.
    for (auto [id, flag] : {std::pair{UINT(ID_GRAPH_SHOW_RED), &m_showRed}, std::pair{UINT(ID_GRAPH_SHOW_YELLOW), &m_showYellow},
                            std::pair{UINT(ID_GRAPH_SHOW_GREEN), &m_showGreen}})
        AddViewCommand(
            id, [this, id = id] { SetShowFlag(id); },
            [flag = flag](CCmdUI* ui) {
                ui->Enable(TRUE);
                ui->SetCheck(*flag ? 1 : 0);
            });
    AddViewCommand(ID_GRAPH_FOLD, [this] { OnFold(); }, [this](CCmdUI* ui) { ui->Enable(SelectedNode() != nullptr); });
    AddViewCommand(
        ID_GRAPH_UNFOLD, [this] { OnUnfold(); },
        [this](CCmdUI* ui) {
            QELGraphNode* n = SelectedNode();
            ui->Enable(n && n->IsFolder());
        });
    AddViewCommand(
        ID_GRAPH_COLLAPSE, [this] { OnCollapse(); },
        [this](CCmdUI* ui) {
            QELGraphNode* n = SelectedNode();
            ui->Enable(n && !n->ChildGraphs().empty() && n->GetExpandedGraph());
        });
    // Shared by Expand and Goto Child Graph: the node must not be expanded already and must have a
    // child graph or name a method that can fill one.
    auto expandable = [this](CCmdUI* ui) {
        QELGraphNode* n = SelectedNode();
        ui->Enable(n && !n->GetExpandedGraph() && (!n->ChildGraphs().empty() || !n->GetChildMethod().empty()));
    };
    AddViewCommand(ID_GRAPH_EXPAND, [this] { OnExpand(); }, expandable);
    AddViewCommand(ID_GRAPH_GOTO_CHILD, [this] { OnGotoChildGraph(); }, expandable);
    AddViewCommand(
        ID_GRAPH_GOTO_PARENT, [this] { OnGotoParentGraph(); },
        [this](CCmdUI* ui) { ui->Enable(GetGraph() && GetGraph()->GetOwnerNode()); });
    for (auto [id, style] : kLayoutCommands)
        AddViewCommand(
            id, [this, style = style] { OnLayoutStyle(style); },
            [this, style = style](CCmdUI* ui) {
                // Enabling and checking are separate: the style in use is shown checked even while
                // its command is disabled because the layout is up to date.
                ui->Enable(LayoutStyleEnabled(style));
                ui->SetCheck(GetGraph() && GetGraph()->GetLayoutStyle() == style ? 1 : 0);
            });
}

// ------------------------------------------------------------- mouse tools

void CGraphView::OnLButtonDown(UINT flags, const QPointF& point)
{
    if (GetInteractionMode() == kZoomMode) {
        m_pressPoint = point;
        m_leftHeld = true;
        return;
    }
    // The object becomes current before the kit handles the press. A press on empty canvas or on
    // an edge leaves the current object as it was.
    if (GetInteractionMode() == kSelectMode)
        if (auto* node = dynamic_cast<QELGraphNode*>(ObjectAt(point))) MakeCurrent(*node);
    GraphWindow::OnLButtonDown(flags, point);
}

void CGraphView::OnMouseMove(UINT flags, const QPointF& point)
{
    if (GetInteractionMode() == kZoomMode && m_leftHeld && !m_zoomRunning) {
        // The hand's jitter during a click is no drag.
        const double moved = QLineF(m_pressPoint, point).length() * GetZoomFactor();
        // The distance in graph units times the zoom factor gives screen pixels. At zoom 2, a move
        // of 1.5 units is 3 pixels and still a click, while 2.5 units is 5 pixels and a drag;
        // exactly 4 pixels is a click.
        if (moved > kClickSlop) {
            m_zoomRunning = true;
            const QPointF size = (point - m_pressPoint) / 8.0;
            // A drag to the left or upwards gives a negative width or height; normalized() turns
            // it into the same area with positive sides.
            const QRectF rect = QRectF(m_pressPoint, QSizeF(size.x(), size.y())).normalized();
            TrackRect(rect);
            ZoomToRect(rect);
            m_leftHeld = false;
            m_zoomRunning = false;
        }
    }
    GraphWindow::OnMouseMove(flags, point);
}

void CGraphView::OnLButtonUp(UINT flags, const QPointF& point)
{
    if (GetInteractionMode() == kZoomMode) {
        SetZoomFactor(GetZoomFactor() * kZoomIn);
        ScrollToPoint(m_pressPoint);
    }
    GraphWindow::OnLButtonUp(flags, point);
    // Reset in each mode, so a tool changed while the button was down leaves no press behind.
    m_leftHeld = false;
    m_zoomRunning = false;
}

void CGraphView::OnRButtonDown(UINT flags, const QPointF& point)
{
    if (GetInteractionMode() == kZoomMode) {
        m_pressPoint = point;
        return;
    }
    if (GetInteractionMode() == kSelectMode) {
        ShowNodeMenu(point);
        return;
    }
    GraphWindow::OnRButtonDown(flags, point);
}

void CGraphView::OnRButtonUp(UINT flags, const QPointF& point)
{
    if (GetInteractionMode() == kZoomMode) {
        // The factors multiply and do not cancel out: a left click and then a right click take 1.0
        // to 1.3 and on to 0.91.
        SetZoomFactor(GetZoomFactor() * kZoomOut);
        ScrollToPoint(m_pressPoint);
    }
    GraphWindow::OnRButtonUp(flags, point);
}

bool CGraphView::OnSetCursor(const QPointF&)
{
    if (GetInteractionMode() != kZoomMode) return false;
    SetCursor(QCursor(Qt::CrossCursor));
    return true;
}

void CGraphView::MakeCurrent(const QELGraphNode& node)
{
    // Replaced even when no object is found, so m_current is then null rather than the previous
    // object; the main frame hears only of an object that was found.
    m_current = FindModelObj(node.GetObjID());
    if (m_current) {
        const ObjID id = node.GetObjID();
        PostToMainFrame(&id, m_current.get());
    }
}

void CGraphView::ShowNodeMenu(const QPointF& point)
{
    CQELBusyCursor busy(BusyCounter());
    // Read before the menu is loaded, so the menu opens where the pointer was at the click even if
    // it moves meanwhile.
    const QPoint screen = QCursor::pos();
    auto* node = dynamic_cast<QELGraphNode*>(ObjectAt(point));
    if (!node) return;
    // The kit gets the press before the menu is built, because the "&Graph" commands work on the
    // window's selection and not on the node found here.
    GraphWindow::OnRButtonDown(0, point);
    RPQELLOBObj obj = FindModelObj(node->GetObjID());
    if (!obj) return;
    MakeCurrent(*node);
    QMenu popup;
    QMenu* graph = popup.addMenu(QStringLiteral("&Graph"));
    MenuTables::BuildMenu(graph, kGraphPopup, this);
    QMenu* object = popup.addMenu(QStringLiteral("&Object"));
    // A failure while the object's menu is built only empties that submenu; the "&Graph" commands
    // are still offered.
    try {
        if (LoadDynamicMenu()) AppendDynamicMenu(object, nullptr, TRUE, TRUE);
        else AppendServerAwayItem(object);
    } catch (...) {
        object->clear();
    }
    PopupMenu::TrackMenu(popup, screen, this);
}

// ------------------------------------------------------------- filter

void CGraphView::SetShowFlag(UINT command)
{
    if (command == ID_GRAPH_SHOW_RED) m_showRed = !m_showRed;
    else if (command == ID_GRAPH_SHOW_YELLOW) m_showYellow = !m_showYellow;
    else if (command == ID_GRAPH_SHOW_GREEN) m_showGreen = !m_showGreen;
    else return;
    // Reached only when a flag has changed; another command returns above without a costly new
    // layout.
    ApplyFilterAndLayout();
}

// ------------------------------------------------------------- sub-graphs

QELGraphNode* CGraphView::SelectedNode() const
{
    const std::vector<GraphObject*> selected = SelectedObjects();
    // Null when nothing or more than one object is selected, and also when the single one is not a
    // node, such as an edge.
    return selected.size() == 1 ? dynamic_cast<QELGraphNode*>(selected.front()) : nullptr;
}

void CGraphView::OnFold()
{
    QELGraphNode* node = SelectedNode();
    Digraph* graph = GetGraph();
    if (!node || !graph) return;
    auto* folder = dynamic_cast<QELGraphNode*>(graph->Fold(node));
    if (!folder) return;
    // The folder made by the kit first takes over the node's data, then gets its own view, and its
    // text comes last: a node labelled "Pump" folds into "Pump +". Unlike collapsing, folding only
    // redraws and asks for no new layout.
    folder->CopyFrom(*node);
    folder->SetView(new QELGraphNodeView(folder));
    folder->SetText(node->GetLabel() + " +");
    Update();
    Redraw();
}

void CGraphView::OnUnfold()
{
    QELGraphNode* node = SelectedNode();
    if (!node || !node->IsFolder() || !GetGraph()) return;
    GetGraph()->Unfold(node);
    Update();
    Redraw();
}

void CGraphView::OnCollapse()
{
    QELGraphNode* node = SelectedNode();
    if (!node || !GetGraph()) return;
    GetGraph()->Collapse(node);
    ShowLaidOut();
}

void CGraphView::ShowLaidOut()
{
    // A node that grew or shrank takes its room again: the graph is laid
    // out anew, and what was laid out is brought into sight.
    if (Digraph* graph = GetGraph(); graph && graph->NeedsLayout()) graph->Layout();
    Update();
    FitToWindow();
}

// Makes a child graph for the node and fills it with the method's result. The child is returned
// even when the object is not found or the call fails, so a caller may get an empty graph; null
// means that none could be made.
Digraph* CGraphView::BuildChildGraph(QELGraphNode* node, const QELString& method)
{
    CQELBusyCursor busy(BusyCounter());
    Digraph* kept = GetGraph();
    if (!kept) return nullptr;
    Digraph* child = kept->MakeChildGraph(node);
    if (!child) return nullptr;
    child->SetName(node->GetObjID().asString());
    SetUpLayout(child);
    // The child becomes the window's graph while it is filled, because BuildGraphFromResult and
    // ApplyFilterAndLayout work on the window's graph. Without the switch the rows would land in
    // the graph on display.
    SetGraph(child);
    if (RPQELLOBObj obj = FindModelObj(node->GetObjID())) {
        tagMETHOD_PARAMS* result = nullptr;
        if (InvokeGraphMethod(obj.get(), method, result, kDepth) && result) {
            BuildGraphFromResult(result);
            ApplyFilterAndLayout();
        }
        // Outside the inner condition, so a result is also freed when the call reports failure.
        XCMETHOD_PARAMS::release(result);
    }
    // The former graph comes back in any case; the callers decide whether the child is drawn
    // inside its node or shown in its place.
    SetGraph(kept);
    return child;
}

void CGraphView::OnExpand()
{
    QELGraphNode* node = SelectedNode();
    if (!node || !GetGraph()) return;
    // The child graph is made once, by the view's own method run on the
    // node's object: the graph below the node as the view draws its root's.
    // (The node's child method only tells that there is something below it.)
    if (node->ChildGraphs().empty()) {
        if (node->GetChildMethod().empty() || !BuildChildGraph(node, MethodName())) return;
    }
    GetGraph()->Expand(node);
    ShowLaidOut();
}

// Shows the node's child graph in place of the present one. An existing child is reused; otherwise
// it is filled by the node's own child method, where OnExpand uses the view's method. With several
// child graphs there is no single target and the window stays as it is.
void CGraphView::OnGotoChildGraph()
{
    QELGraphNode* node = SelectedNode();
    if (!node || !GetGraph()) return;
    const std::vector<Digraph*> children = node->ChildGraphs();
    Digraph* target = nullptr;
    if (children.size() == 1) target = children.front();
    else if (children.empty() && !node->GetChildMethod().empty())
        target = BuildChildGraph(node, node->GetChildMethod());
    if (target) SetGraph(target);
}

void CGraphView::OnGotoParentGraph()
{
    Digraph* graph = GetGraph();
    if (!graph) return;
    const std::vector<GraphNode*> owners = graph->OwnerNodes();
    // Only a single owner gives a clear way up; a top graph has none, and then nothing happens.
    if (owners.size() != 1) return;
    Digraph* parent = owners.front()->GetGraph();
    if (!parent) return;
    // The parent may have changed while the child was shown, so it is laid out before it appears.
    if (parent->NeedsLayout()) parent->Layout();
    SetGraph(parent);
}

Digraph* CGraphView::OnNavigate(GraphObject* target)
{
    return m_navigationMgr.Navigate(target, m_navigationMgr.GetGraph());
}

// ------------------------------------------------------------- layout

bool CGraphView::LayoutStyleEnabled(int style) const
{
    const Digraph* graph = GetGraph();
    if (!graph || style == Digraph::kOrthogonal || !Digraph::HasLayoutLibrary(style) || graph->IsBusy()) return false;
    // The style in use is offered again only once the graph needs a layout: on an up-to-date
    // circular graph, circular is off and symmetric is on if its library is there. Orthogonal is
    // refused above in any state.
    return style != graph->GetLayoutStyle() || graph->NeedsLayout();
}

void CGraphView::OnLayoutStyle(int style)
{
    Digraph* graph = GetGraph();
    // Checked again here, since the command could be run without its menu or button having been
    // updated.
    if (!graph || !LayoutStyleEnabled(style)) return;
    graph->SetLayoutStyle(style);
    ShowLaidOut();
    ResetToolState();
    // Qualified because the view has both a window class and the kit's canvas among its bases;
    // this names the canvas's version.
    GraphWindow::SetFocus();
}
