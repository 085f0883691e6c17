// The graph view against the stand-in servers in this process, with the
// sample enterprise: the graph of a line of business with its frame's
// toolbar and bar, the shapes of results it builds from, objects created
// while it is open, its workspace stream, the zoom tool, the alert filter,
// the sub-graph commands and a node's menu.
#include <gtest/gtest.h>
#include <set>

#include <QDockWidget>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>

// First: its automation types come before the storage macros.
#include "../InsertNewSupport.h"

#include "CCmdUI.h"
#include "CDocTemplate.h"
#include "CGraphView.h"
#include "CGraphViewChildWnd.h"
#include "CGraphViewDialogBar.h"
#include "CMainFrame.h"
#include "CQELDocument.h"
#include "GraphCanvas.h"
#include "GraphNodeView.h"
#include "QELRegKey.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "QELDBTableBuilder.h"
#include "QELDigraph.h"
#include "QELGraphNode.h"
#include "QELGraphNodeView.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELXmitRecords.h"
#include "ReqSvrStore.h"
#include "GraphViewIds.h"
#include "ResourceIds.h"
#include "StreamIO.h"
#include "ViewType.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

// Open goes through the console's own view template, so a test works on a real document, frame and
// view. The other helpers look nodes up in a graph by what they hold, since the sample enterprise
// comes from the servers and its ids are not fixed here.
class GraphViewTest : public viewtest::AdminConsoleTest {
protected:
    static CGraphView* Open(const RPQELLOBObj& obj, const QELString& method = CGraphView::kGraphMethod)
    {
        // An object that was not found ends here with null, so the caller's assertion reports it
        // before anything is opened.
        if (!obj) return nullptr;
        // The count is taken before opening and compared afterwards, so views that are already
        // open do not disturb the check that exactly one was added.
        const size_t before = s_app->GetViewTemplate(kViewGraph)->GetDocuments().size();
        // The method has to be set before the view is opened, because the opening is what picks it
        // up and builds the graph with it.
        s_app->SetPendingAdditionalInfo(method);
        if (!s_app->OpenViewOfObject(kViewGraph, obj)) return nullptr;
        auto docs = s_app->GetViewTemplate(kViewGraph)->GetDocuments();
        if (docs.size() != before + 1) return nullptr;
        auto views = docs.back()->GetViews();
        auto* view = views.empty() ? nullptr : dynamic_cast<CGraphView*>(views.front());
        if (view) {
            // A fixed frame size, since the fit, the zoom and the visibility checks depend on the
            // size of the window; the events let the resize reach the canvas.
            view->GetParentFrame()->MoveWindow(10, 10, 900, 700);
            uitest::ProcessEvents();
        }
        return view;
    }
    static CGraphViewChildWnd* Frame(CGraphView* v) { return dynamic_cast<CGraphViewChildWnd*>(v->GetParentFrame()); }
    static QELGraphNode* NodeNamed(Digraph* g, const QELString& name)
    {
        // A null graph is walked as an empty list. The first node of that name is the answer, and
        // null when there is none, so callers assert before they use it.
        for (GraphNode* n : g ? g->Nodes() : std::vector<GraphNode*>())
            if (auto* q = dynamic_cast<QELGraphNode*>(n); q && q->GetName() == name) return q;
        return nullptr;
    }
    // The last node other than the root that has something below it.
    static QELGraphNode* ExpandableNode(Digraph* g, const QELString& root)
    {
        QELGraphNode* node = nullptr;
        // A child method that is not empty is the sign that a node has something below it. The
        // loop does not stop at a hit, and it answers null when no node qualifies.
        for (GraphNode* n : g->Nodes())
            if (auto* q = dynamic_cast<QELGraphNode*>(n); q && q->GetName() != root && !q->GetChildMethod().empty())
                node = q;
        return node;
    }
    static int ShownNodes(Digraph* g)
    {
        int shown = 0;
        for (GraphNode* n : g->Nodes()) shown += n->IsShown();
        return shown;
    }

    // Takes down the message boxes and drives the dialogs in place of a user. As a member it is
    // there for the whole test, so boxes raised while a view opens are recorded too.
    uitest::PromptRecorder prompts;
};

TEST_F(GraphViewTest, ALineOfBusinessIsDrawnAsAGraphInAFrameWithItsToolbarAndBar)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->MethodName(), CGraphView::kGraphMethod);
    QELDigraph* g = v->MainGraph();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(v->CurrentGraph(), g);
    EXPECT_EQ(g->GetName(), "Main");
    EXPECT_EQ(g->GetLayoutStyle(), Digraph::kHierarchical);
    QELGraphNode* root = NodeNamed(g, "Trading");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetObjID(), Obj("LOB", "Trading")->objID());
    EXPECT_EQ(root->GetLabel(), "Line of Business: Trading");
    EXPECT_EQ(root->GetAlertState(), QELGraphNode::kRed);
    // The root and its six children make seven nodes, so any more must lie on a third level.
    EXPECT_GT(g->Nodes().size(), 7u) << "three levels";
    // Every node but the root has its parent's edge; nothing else.
    EXPECT_TRUE(root->InEdges().empty());
    EXPECT_EQ(root->OutEdges().size(), 6u);
    for (GraphNode* n : g->Nodes())
        if (n != root) {
            EXPECT_FALSE(n->InEdges().empty()) << n->GetText();
        }
    // With N nodes there are N - 1 edges, and the loop above found at least one edge into each of
    // the N - 1 nodes below the root. Together this means exactly one parent edge each.
    EXPECT_EQ(g->Edges().size(), g->Nodes().size() - 1);
    EXPECT_TRUE(v->CreationFollowed());

    CGraphViewChildWnd* frame = Frame(v);
    ASSERT_NE(frame, nullptr);
    QToolBar* bar = frame->GetGraphToolBar();
    ASSERT_NE(bar, nullptr);
    std::vector<UINT> ids;
    // A separator is listed as 0, the same way the table of buttons marks it, so the order and the
    // grouping are compared in one go.
    for (QAction* a : bar->actions()) ids.push_back(a->isSeparator() ? 0 : MenuTables::CommandId(a));
    EXPECT_EQ(ids, std::vector<UINT>(CGraphViewChildWnd::kToolBarButtons,
                                     CGraphViewChildWnd::kToolBarButtons + CGraphViewChildWnd::kToolBarButtonCount));
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
        }
    // Finds a toolbar action by its command. The null is cast so that both returns of the lambda
    // have the same type; the callers use the answer directly and so ask just for buttons known to
    // be in the table.
    auto button = [&](UINT id) {
        for (QAction* a : bar->actions())
            if (MenuTables::CommandId(a) == id) return a;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_TRUE(button(ID_GRAPH_SELECT)->isChecked());
    EXPECT_TRUE(button(ID_GRAPH_LAYOUT_HIERARCHICAL)->isChecked());
    EXPECT_FALSE(button(ID_GRAPH_LAYOUT_ORTHOGONAL)->isEnabled()) << "no library draws it";
    EXPECT_TRUE(button(ID_GRAPH_SHOW_RED)->isChecked());
    CGraphViewDialogBar* dialogBar = frame->GetDialogBar();
    ASSERT_NE(dialogBar, nullptr);
    EXPECT_TRUE(dialogBar->IsBarVisible());
    EXPECT_EQ(dialogBar->Title().toStdString(), v->GetDocument()->GetTitle());
    EXPECT_EQ(bar->windowTitle().toStdString(), v->GetDocument()->GetTitle());
    uitest::SaveScreenshot(frame->GetWidget(), "graph-view");

    // The toolbar's buttons drive the view: zoom tool on, then back.
    button(ID_GRAPH_ZOOM)->trigger();
    // The mode is read from the view and the check marks from the toolbar, so the two must agree
    // after each press; the two tools exclude each other.
    EXPECT_EQ(v->GetInteractionMode(), GraphWindow::kZoomMode);
    EXPECT_TRUE(button(ID_GRAPH_ZOOM)->isChecked());
    EXPECT_FALSE(button(ID_GRAPH_SELECT)->isChecked());
    button(ID_GRAPH_SELECT)->trigger();
    EXPECT_EQ(v->GetInteractionMode(), GraphWindow::kSelectMode);
}

// As it first appears the whole graph is in the window (a graph too wide to
// be read so is shown from its root at the least zoom that can be read),
// and its labels are whole ("Line of Business: Online Banking") up to the
// widest label the user chose, beyond which they are cut.
TEST_F(GraphViewTest, TheGraphFitsTheWindowAtFirstShowWithWholeLabels)
{
    // A graph small enough to fit at a readable zoom, where the whole of it must be visible; the
    // wide graph comes further down.
    CGraphView* system = Open(Obj("LOB", "CICSPA2"));
    ASSERT_NE(system, nullptr);
    GraphCanvas* canvas = system->GetCanvas();
    ASSERT_TRUE(canvas && canvas->isVisible());
    // Maps the bounds of the shown nodes from graph to viewport coordinates, so they can be
    // compared with the viewport's rectangle at any zoom and scroll position.
    auto drawn = [](CGraphView* view) {
        return view->GetCanvas()->mapFromScene(view->MainGraph()->ShownBounds()).boundingRect();
    };
    ASSERT_GT(system->MainGraph()->Nodes().size(), 3u);
    EXPECT_TRUE(canvas->viewport()->rect().contains(drawn(system)))
        << drawn(system).x() << "," << drawn(system).y() << " " << drawn(system).width() << "x"
        << drawn(system).height() << " in " << canvas->viewport()->width() << "x" << canvas->viewport()->height();
    EXPECT_LE(system->GetZoomFactor(), 1.0);
    // Another size, before the user touched the view: the graph fits it again.
    const double first = system->GetZoomFactor();
    // The larger frame leaves more room, so the graph fitted anew must come out larger than at the
    // first size.
    system->GetParentFrame()->MoveWindow(10, 10, 1100, 800);
    uitest::ProcessEvents();
    EXPECT_TRUE(canvas->viewport()->rect().contains(drawn(system)));
    EXPECT_GT(system->GetZoomFactor(), first);
    // Once the user zooms, the view stays as the user left it.
    system->SetZoomFactor(1.0);
    // Setting a zoom ends the pending fit; while it is pending a change of size fits the graph
    // again, as above.
    EXPECT_FALSE(system->IsFitPending());
    system->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);

    CGraphView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    // The fit stops at this least zoom, so the graph is larger than the window and just its root
    // can be expected in sight.
    EXPECT_DOUBLE_EQ(v->GetZoomFactor(), GraphWindow::kMinFitZoom) << "a wide graph";
    const QRect top = v->GetCanvas()->mapFromScene(NodeNamed(g, "Online Banking")->GetBounds()).boundingRect();
    EXPECT_TRUE(v->GetCanvas()->viewport()->rect().contains(top)) << "its root is in the window";
    QELGraphNode* root = NodeNamed(g, "Online Banking");
    ASSERT_NE(root, nullptr);
    const QString label = QString::fromStdString(root->GetLabel());
    EXPECT_EQ(label, "Line of Business: Online Banking");
    // Measured with the application's font, so the check does not depend on the fonts of the
    // machine the test runs on.
    const double whole = QFontMetricsF(QGuiApplication::font()).horizontalAdvance(label);
    EXPECT_GE(root->GetView()->GetSize().width(), whole);
    // The user's widest label, read when a view opens.
    QELRegKey key(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\" + CGraphView::kRegKey, 1);
    // The limit of 60 is far below the width of the label, so the second view has to cut what the
    // first showed whole.
    ASSERT_TRUE(key.SetValue(CGraphView::kMaxLabelWidthValue, 60l));
    CGraphView* narrow = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(narrow, nullptr);
    QELGraphNode* cut = NodeNamed(narrow->MainGraph(), "Online Banking");
    ASSERT_NE(cut, nullptr);
    EXPECT_LT(cut->GetView()->GetSize().width(), whole);
    // The setting goes out of the registry as soon as the narrow view has read it, so that views
    // opened later start from the default again.
    key.DeleteValue(CGraphView::kMaxLabelWidthValue);
    narrow->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    v->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    uitest::ProcessEvents();
    EXPECT_EQ(GraphNodeView::GetMaxTextWidth(), 60) << "until the next view reads the setting again";
    // The widest text is shared by all node views of the process. Deleting the registry value does
    // not change it until another view is opened, so it is put back by hand.
    GraphNodeView::SetMaxTextWidth(GraphNodeView::kDefaultTextWidth);
}

// A graph too wide to be read whole, laid out anew in another style, is
// shown around its root, not around whichever node the style put on top.
TEST_F(GraphViewTest, ALaidOutGraphTooWideToReadWholeIsShownAroundItsRoot)
{
    CGraphView* v = Open(Obj("MVSS", "SYSB"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    ASSERT_NE(NodeNamed(g, "SYSB"), nullptr);
    // Counts the styles really tried. A style that is not enabled is skipped, and without the
    // count the test could pass having laid out nothing.
    int laidOut = 0;
    for (int style : {Digraph::kCircular, Digraph::kSymmetric, Digraph::kHierarchical}) {
        SCOPED_TRACE(style);
        if (!v->LayoutStyleEnabled(style)) continue;
        v->OnLayoutStyle(style);
        // The view moves to its new place as events are processed, so the root's position is taken
        // after them.
        uitest::ProcessEvents();
        ++laidOut;
        // The node's bounds are read anew in each pass, since the layout has just moved it.
        const QRect root = v->GetCanvas()->mapFromScene(NodeNamed(g, "SYSB")->GetBounds()).boundingRect();
        EXPECT_TRUE(v->GetCanvas()->viewport()->rect().contains(root))
            << root.x() << "," << root.y() << " in " << v->GetCanvas()->viewport()->width() << "x"
            << v->GetCanvas()->viewport()->height();
    }
    EXPECT_EQ(laidOut, 3);
    v->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    uitest::ProcessEvents();
}

// A line-of-business entry is drawn as the object it stands for: its type
// and picture, as in the tree; a line of business stays one.
TEST_F(GraphViewTest, AnEntryOfALineOfBusinessShowsItsObjectsTypeAndPicture)
{
    CGraphView* v = Open(Obj("LOB", "CICSPA2"));
    ASSERT_NE(v, nullptr);
    QELGraphNode* root = NodeNamed(v->MainGraph(), "CICSPA2");
    ASSERT_NE(root, nullptr);
    // Identity and looks come from two objects: the id is that of the LOB entry, while label and
    // icon below are those of the CICS region it stands for.
    EXPECT_EQ(root->GetObjID(), Obj("LOB", "CICSPA2")->objID()) << "the node is the entry's";
    EXPECT_EQ(root->GetLabel(), "CICS Region: CICSPA2");
    EXPECT_EQ(root->GetIconName(), "#410");
    v->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);

    CGraphView* lob = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(lob, nullptr);
    QELGraphNode* plex = NodeNamed(lob->MainGraph(), "PLEXPROD");
    ASSERT_NE(plex, nullptr);
    EXPECT_EQ(plex->GetLabel(), "CICSPlex: PLEXPROD");
    // The counterpart: the root stands for itself and has the icon of its own class, not that of
    // an object behind it.
    EXPECT_EQ(NodeNamed(lob->MainGraph(), "Online Banking")->GetIconName(), "#402");
    lob->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    uitest::ProcessEvents();
}

TEST_F(GraphViewTest, TheFrameTogglesItsOwnToolbarAndLeavesTheMainToolbarToTheToolbarCommand)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    CGraphViewChildWnd* frame = Frame(v);
    QToolBar* graphBar = frame->GetGraphToolBar();
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->GetToolBar(), nullptr);
    // The main toolbar may be shown or hidden at this point, so its state is remembered and the
    // checks below compare with it and do not assume either.
    const bool mainShown = !main->GetToolBar()->isHidden();

    // The same command hides and shows, so two of them bring the graph toolbar back; the main
    // toolbar must not follow.
    frame->SendMessage(WM_COMMAND, ID_GRAPH_TOOLBAR, 0);
    EXPECT_TRUE(graphBar->isHidden());
    EXPECT_EQ(!main->GetToolBar()->isHidden(), mainShown);
    frame->SendMessage(WM_COMMAND, ID_GRAPH_TOOLBAR, 0);
    EXPECT_FALSE(graphBar->isHidden());

    // "&Toolbar" from the graph frame's part of the route reaches the main
    // frame's toolbar, not the graph toolbar.
    main->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_NE(!main->GetToolBar()->isHidden(), mainShown);
    EXPECT_FALSE(graphBar->isHidden());
    // Switches the main toolbar back, since the main frame outlives this view.
    main->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);

    // The dialog bar is made once; its own toggle hides and shows it.
    CGraphViewDialogBar* dialogBar = frame->GetDialogBar();
    // Attaching the same view again succeeds but must not make a second bar: the pointer stays the
    // same and one dock widget is found in the frame.
    EXPECT_TRUE(frame->AttachView(v));
    EXPECT_EQ(frame->GetDialogBar(), dialogBar);
    EXPECT_EQ(frame->GetClientWindow()->findChildren<QDockWidget*>().size(), 1);
    // The request toggles the bar and answers whether it is visible afterwards: FALSE when it has
    // just been hidden, TRUE when it is shown again.
    EXPECT_FALSE(dialogBar->OnHideRequest());
    EXPECT_FALSE(dialogBar->IsBarVisible());
    EXPECT_TRUE(dialogBar->OnHideRequest());

    // A bar without a view is titled "GraphView"; an empty title stays empty.
    CGraphViewDialogBar loose;
    // This comes after the dock widgets were counted, as the further bars made here belong to the
    // same frame.
    ASSERT_TRUE(loose.CreateForView(frame, nullptr));
    EXPECT_EQ(loose.Title(), "GraphView");
    EXPECT_FALSE(loose.CreateForView(frame, v)) << "made once";
    const QELString title = v->GetDocument()->GetTitle();
    // The document's own title is emptied to tell a view with an empty title from no view at all,
    // and is put back at the end.
    v->GetDocument()->SetTitle("");
    CGraphViewDialogBar untitled;
    ASSERT_TRUE(untitled.CreateForView(frame, v));
    EXPECT_EQ(untitled.Title(), "");
    v->GetDocument()->SetTitle(title);
}

// A result of the graph method, built by hand.
class Result {
public:
    enum Kind { Table, Value };
    // Each pair becomes one parameter: a table built from the rows, or a plain number for which
    // the rows are ignored. The array comes from QELXmit::alloc because the destructor hands it to
    // QELXmit::clear, and the two have to match.
    Result(std::initializer_list<std::pair<Kind, std::vector<std::vector<QELVariant>>>> params)
    {
        m_p.count = static_cast<uint32_t>(params.size());
        m_p.params = QELXmit::alloc<tagMETHOD_PARAM>(params.size());
        uint16_t i = 0;
        for (const auto& [kind, rows] : params) {
            tagMETHOD_PARAM& p = m_p.params[i];
            // The ids count from 1 while the array counts from 0: the first parameter sits at
            // index 0 and has the id 1. The increment comes after the element was taken, so the
            // order of these two lines matters.
            p.id = ++i;
            if (kind == Value) {
                p.type = METHOD_PARAM_VALUE;
                QELVariant(int32_t(7)).fromTargetToXmit(&p.value);
                continue;
            }
            p.type = METHOD_PARAM_DBTABLE;
            QELDBTableBuilder b;
            for (const auto& r : rows) b.row(r);
            // The built table goes over to the parameter and is released with it by the
            // destructor.
            p.table = b.take();
        }
    }
    ~Result() { QELXmit::clear(m_p); }
    // A copy would hold the same pointers, and both destructors would clear them, so copying is
    // ruled out.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    const tagMETHOD_PARAMS* get() const { return &m_p; }

private:
    tagMETHOD_PARAMS m_p{};
};

// One row of the object table: class and number make the id, the fourth column is the name and the
// fifth the class text, which is why SYSA gets the label "Type: SYSA". The sixth is the icon name
// and the eighth the alert state.
std::vector<QELVariant> ObjectRow(const char* cid, int32_t number, const char* name, int32_t alert = 1)
{
    return {QELVariant(cid),  QELVariant(number),     QELVariant(int32_t(0)), QELVariant(name),
            QELVariant("Type"), QELVariant("#311"),   QELVariant(int32_t(0)), QELVariant(alert),
            QELVariant(int32_t(6)), QELVariant(int32_t(0)), QELVariant("")};
}
// One row of the link table: class and number of the parent, then class and number of the child.
std::vector<QELVariant> LinkRow(const char* pcid, int32_t pno, const char* ccid, int32_t cno)
{
    return {QELVariant(pcid), QELVariant(pno), QELVariant(ccid), QELVariant(cno)};
}

TEST_F(GraphViewTest, OnlyAResultOfTwoParametersWithATableFirstBuildsNodesAndOnlyATableOfLinksJoinsThem)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    const auto objects = std::vector<std::vector<QELVariant>>{ObjectRow("MVSS", 1, "SYSA"), ObjectRow("MVSS", 2, "SYSB"),
                                                              ObjectRow("MVSS", 3, "SYSC")};
    // Seven rows that together give one edge and one parent id. The first joins SYSA to SYSB, and
    // the second leaves the id of its absent parent with SYSC. The other five add nothing,
    // although four of them have SYSC or an existing parent in them.
    const auto links = std::vector<std::vector<QELVariant>>{
        LinkRow("MVSS", 1, "MVSS", 2),     // both there: an edge
        LinkRow("MVSS", 99, "MVSS", 3),    // parent missing: its id, no edge
        LinkRow("MVSS", 1, "MVSS", 98),    // child missing: nothing
        LinkRow("MVSS", -1, "MVSS", 3),    // negative number
        LinkRow("NOPE", 1, "MVSS", 3),     // unknown class
        LinkRow("", 1, "MVSS", 3),         // empty class
        {QELVariant("MVSS"), QELVariant(int32_t(1)), QELVariant("MVSS")}};  // too short
    struct Case {
        const char* what;
        Result result;
        size_t nodes, edges, parentsOfC;
    };
    // A Result cannot be copied, so each one is built in place inside the array. The third case
    // shows that the first table alone is enough for nodes, and the fourth that a further
    // parameter makes the whole result unusable.
    const Case cases[] = {
        {"one parameter", Result{{Result::Table, objects}}, 0, 0, 0},
        {"first not a table", Result{{Result::Value, {}}, {Result::Table, links}}, 0, 0, 0},
        {"second not a table", Result{{Result::Table, objects}, {Result::Value, {}}}, 3, 0, 0},
        {"three parameters", Result{{Result::Table, objects}, {Result::Table, links}, {Result::Table, links}}, 0, 0, 0},
        {"objects and links", Result{{Result::Table, objects}, {Result::Table, links}}, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QELDigraph graph;
        // The view builds into the graph it currently shows, so each case gets an empty one of its
        // own and the counts start at zero.
        v->SetGraph(&graph);
        v->BuildGraphFromResult(c.result.get());
        EXPECT_EQ(graph.Nodes().size(), c.nodes);
        EXPECT_EQ(graph.Edges().size(), c.edges);
        // The cases that build nothing have no SYSC to look at, so the parents and labels are
        // checked just where nodes are expected.
        if (c.nodes) {
            QELGraphNode* c3 = NodeNamed(&graph, "SYSC");
            ASSERT_NE(c3, nullptr);
            EXPECT_EQ(c3->GetParents().size(), c.parentsOfC);
            EXPECT_EQ(NodeNamed(&graph, "SYSA")->GetLabel(), "Type: SYSA");
        }
        // Puts the main graph back before the local graph goes at the end of the pass; the view
        // would otherwise be left pointing to it.
        v->SetGraph(v->MainGraph());
    }
}

TEST_F(GraphViewTest, AnUndefinedMethodIsReportedAndLeavesTheGraphEmpty)
{
    CGraphView* v = Open(Obj("LOB", "Trading"), "GetNoSuchGraph");
    // The view opens all the same: an unknown method ends in a message and an empty graph, not in
    // a failed opening.
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->MainGraph()->Nodes().empty());
    ASSERT_FALSE(prompts.boxes.empty());
    EXPECT_EQ(prompts.boxes.back().text, "Method 'GetNoSuchGraph' Not Defined");
    EXPECT_EQ(prompts.boxes.back().caption, "Error");
    // The hyper view's method answers one table: nothing is built from it.
    CGraphView* w = Open(Obj("LOB", "Trading"), CGraphView::kDescendents);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->MainGraph()->Nodes().empty());
}

TEST_F(GraphViewTest, ACreatedObjectIsAddedOnceAndOnlyUnderAParentInTheGraph)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    const size_t before = g->Nodes().size();
    const ObjID trading = Obj("LOB", "Trading")->objID();
    // The store uses signed numbers and the model unsigned ones, so ids are cast on the way in
    // and, further down, on the way back.
    const StoreObjId tradingId{static_cast<int32_t>(trading.objNum()), static_cast<int16_t>(trading.classNum())};
    // The object is made directly in the server's store, not through the view, so the graph can
    // learn of it just through the server's notice. The new object is the destination of the link,
    // which puts it below Trading.
    auto made = s_store->createObj("GRAPH-NEW", "LOB", {},
                                   {StoreLinkArg{"LOBC", tradingId, StoreLinkArg::NewIsDestination, 3}});
    ASSERT_TRUE(made.has_value());
    // The notice arrives while events are processed, so the test waits for the node, at most five
    // seconds, and does not look for it straight away.
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodeNamed(g, "GRAPH-NEW") != nullptr; }, 5000));
    QELGraphNode* added = NodeNamed(g, "GRAPH-NEW");
    ASSERT_EQ(added->InEdges().size(), 1u);
    EXPECT_EQ(added->InEdges().front()->GetSource(), NodeNamed(g, "Trading"));
    EXPECT_EQ(g->Nodes().size(), before + 1);

    // The same announcement again, and twice in one list: nothing more.
    const ObjID id(static_cast<uint32_t>(made->no), static_cast<uint16_t>(made->cls));
    // The answer is the number of nodes added. The id is already in the graph, so both entries of
    // the list are skipped and it is 0.
    EXPECT_EQ(v->AddCreatedObjects({id, id}), 0);
    EXPECT_EQ(g->Nodes().size(), before + 1);

    // Under a parent that is not in the graph: not added.
    const ObjID online = Obj("LOB", "Online Banking")->objID();
    auto elsewhere = s_store->createObj(
        "GRAPH-ELSEWHERE", "LOB", {},
        {StoreLinkArg{"LOBC", StoreObjId{static_cast<int32_t>(online.objNum()), static_cast<int16_t>(online.classNum())},
                      StoreLinkArg::NewIsDestination, 3}});
    ASSERT_TRUE(elsewhere.has_value());
    // There is no event to wait for when nothing should happen, so the condition is always false
    // and the full half second passes to give a notice time to arrive.
    uitest::ProcessUntil([] { return false; }, 500);
    EXPECT_EQ(NodeNamed(g, "GRAPH-ELSEWHERE"), nullptr);
    // The same object handed in directly: it stays out because its parent is not in the graph, and
    // not because a notice was late.
    EXPECT_EQ(v->AddCreatedObjects({ObjID(static_cast<uint32_t>(elsewhere->no), static_cast<uint16_t>(elsewhere->cls))}), 0);
    EXPECT_EQ(g->Nodes().size(), before + 1);
}

// A rename, in this console or another, and a notice of the "name"
// attribute reach every node of the object: its name, its label after the
// class text and the text drawn; other nodes keep theirs.
TEST_F(GraphViewTest, ARenamedObjectsNodeTakesTheNewNameInItsLabel)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    QELGraphNode* node = ExpandableNode(g, "Trading");
    ASSERT_NE(node, nullptr);
    const QELString oldLabel = node->GetLabel();
    const size_t colon = oldLabel.find(": ");
    ASSERT_NE(colon, QELString::npos) << oldLabel;
    // Keeps the class text with the colon and the blank. In "Line of Business: X" the colon is at
    // 16, so the first 18 characters are kept and a new name can be put right behind them.
    const QELString classText = oldLabel.substr(0, colon + 2);
    const ObjID id = node->GetObjID();
    QELGraphNode* root = NodeNamed(g, "Trading");
    ASSERT_NE(root, nullptr);
    const QELString rootLabel = root->GetLabel();
    // Name, label and drawn text are held separately, so all three are checked after each way of
    // renaming. The root's label is checked as well, to show that the change stayed with the
    // renamed object.
    auto expectNamed = [&](const QELString& name) {
        EXPECT_EQ(node->GetName(), name);
        EXPECT_EQ(node->GetLabel(), classText + name);
        EXPECT_EQ(node->GetText(), classText + name);
        EXPECT_EQ(root->GetLabel(), rootLabel);
    };

    // Another console renames it: the server's notice.
    ASSERT_TRUE(s_store->renameObj(
        StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())}, "Renamed Elsewhere"));
    ASSERT_TRUE(uitest::ProcessUntil([&] { return node->GetName() == "Renamed Elsewhere"; }, 5000));
    expectNamed("Renamed Elsewhere");

    // This console renames it.
    RPQELLOBObj own;
    {
        // The object is looked up and its reference taken under one lock, so it cannot go away in
        // between. The inner block releases the lock before the rename is called.
        QELLOBAppLock lock;
        auto* found = dynamic_cast<QELLOBObj*>(s_app->GetModel()->findObj(id));
        ASSERT_NE(found, nullptr);
        found->AddRef();
        own = RPQELLOBObj(found);
    }
    ASSERT_TRUE(own->renameObj("Renamed Here"));
    ASSERT_TRUE(uitest::ProcessUntil([&] { return node->GetName() == "Renamed Here"; }, 5000));
    expectNamed("Renamed Here");

    // A notice of its "name" attribute.
    {
        QELLOBApp* model = s_app->GetModel();
        // The record is put together by hand in the form in which the server's notices arrive. It
        // points to the local value and change, so these have to stay until the callbacks have
        // returned.
        tagQELVARIANT value{};
        QELVariant(QELString("Named By Attribute")).fromTargetToXmit(&value);
        tagOBJATTRCHANGE change{};
        id.fromTargetToXmit(&change.id);
        // The attribute's number is asked of the model, so the test does not depend on how the
        // metadata numbers it.
        change.attrID = static_cast<int32_t>(model->stringToId("name"));
        change.value = &value;
        // A list with a single change.
        tagOBJATTRCHANGEV rec{1, &change};
        {
            QELLOBAppLock lock;
            model->callCallbacks(QELLOBApp::NotifyObjAttrsChangeCallback, &rec);
        }
        // Frees what the two conversions above allocated. The node's change is waited for after
        // this, so a receiver has to take what it needs during the call and may not keep the
        // record.
        QELVariant::freeXmit(&value);
        ObjID::freeXmit(&change.id);
    }
    ASSERT_TRUE(uitest::ProcessUntil([&] { return node->GetName() == "Named By Attribute"; }, 5000));
    expectNamed("Named By Attribute");
}

std::vector<uint8_t> Bytes(IStorage* storage, const char* name)
{
    // Opened with 0, where the writing helper further down passes 1. A stream that does not exist
    // gives an empty result, the same as an empty one.
    viewtest::Held<IStream> s(subStream(storage, name, 0));
    std::vector<uint8_t> out;
    if (!s) return out;
    // The stream is read in pieces of up to 256 bytes until a read fails or brings nothing, so its
    // length need not be known.
    uint8_t buf[256];
    uint32_t read = 0;
    while (s->Read(buf, sizeof buf, &read) == 0 && read > 0) out.insert(out.end(), buf, buf + read);
    return out;
}

// A text as the workspace stores it: its length in four bytes, lowest first, then the characters
// and a zero that the length counts too. "x" becomes 2, 0, 0, 0, 'x', 0.
std::vector<uint8_t> Text(const std::string& t)
{
    const auto length = static_cast<uint32_t>(t.size() + 1);
    std::vector<uint8_t> out;
    for (int shift : {0, 8, 16, 24}) out.push_back(static_cast<uint8_t>(length >> shift));
    for (char c : t) out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
    return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(GraphViewTest, TheWorkspaceStreamHoldsTheRootAndTheMethodWithOrWithoutARoot)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    viewtest::Workspace ws;
    viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(v->StoreWorkspace(storage.get()));
    const std::string root = Obj("LOB", "Trading")->objID().asString();
    // The stream is compared byte for byte, so a field added, dropped or moved would show here;
    // saved workspaces depend on this order of root first and method second.
    EXPECT_EQ(Bytes(storage.get(), "CGraphView"), Join({Text(root), Text(CGraphView::kGraphMethod)}));
    EXPECT_EQ(Bytes(storage.get(), "DocType"), Text("Graph.Document"));
    EXPECT_EQ(Bytes(storage.get(), "ViewName"), Text(v->GetDocument()->GetTitle()));
    EXPECT_EQ(Bytes(storage.get(), "Position").size(), 24u);
    EXPECT_EQ(Bytes(storage.get(), "CQELView").size(), 0u) << "the graph view writes no stream of the plain views";

    // Without a root: four zero bytes, then the method.
    CGraphView* rootless = Open(Obj("LOB", "Trading"));
    ASSERT_NE(rootless, nullptr);
    auto* doc = dynamic_cast<CQELDocument*>(rootless->GetDocument());
    // Takes the object away from the view in its document; the update that follows makes the view
    // read its root again and find none.
    doc->SetViewObj(RPQELLOBObj(), rootless);
    rootless->OnInitialUpdate();
    EXPECT_EQ(rootless->RootObj(), nullptr);
    viewtest::Held<IStorage> second(subStorage(ws.root(), "002", 1));
    ASSERT_TRUE(rootless->StoreWorkspace(second.get()));
    // An absent root is written as a bare length of zero without a terminator. This differs from
    // an empty text, which would be the length 1 followed by a zero byte.
    EXPECT_EQ(Bytes(second.get(), "CGraphView"), Join({{0, 0, 0, 0}, Text(CGraphView::kGraphMethod)}));

    // Restoring the rootless stream into a view keeps its document's object.
    auto* vdoc = dynamic_cast<CQELDocument*>(v->GetDocument());
    EXPECT_TRUE(v->RestoreWorkspace(second.get()));
    // The two pointers are equal because the document's object and the one looked up by name are
    // one and the same object of the model.
    EXPECT_EQ(vdoc->GetViewObj(v).get(), Obj("LOB", "Trading").get());
    EXPECT_EQ(vdoc->GetViewName(v), CGraphView::kGraphMethod);
}

TEST_F(GraphViewTest, AWorkspaceNamesOnlyTheViewsOwnMethodWithBoundedTerminatedTexts)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    auto* doc = dynamic_cast<CQELDocument*>(v->GetDocument());
    const std::string online = Obj("LOB", "Online Banking")->objID().asString();
    // Writes a view's stream by hand, past StoreWorkspace, so that it can hold bytes the view
    // itself would not write. The 1 makes the stream if it is not there.
    auto write = [](IStorage* storage, const std::vector<uint8_t>& bytes) {
        viewtest::Held<IStream> s(subStream(storage, "CGraphView", 1));
        uint32_t written = 0;
        s->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
    };
    std::vector<uint8_t> unterminated = Text(online);
    // Overwrites the closing zero while the length still counts that byte, so the text has the
    // right size but no end.
    unterminated.back() = 'X';
    std::vector<uint8_t> embedded = Text("DemoPing");
    // Bytes 0 to 3 are the length, so index 6 is the third character: "DemoPing" becomes "De", a
    // zero and "oPing", with a length that still says 9.
    embedded[6] = 0;
    // What the document must hold after the restore. Root and method are judged apart: an unusable
    // method does not cost a good root, while an unusable root leaves the view on the object it
    // had. The length in the fourth case reads as 0x7FFFFFF0, far more than the few bytes that
    // follow.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool rootTaken;
        QELString method;
    } cases[] = {
        {"another server method", Join({Text(online), Text("DemoFail")}), true, CGraphView::kGraphMethod},
        {"the graph method", Join({Text(online), Text(CGraphView::kGraphMethod)}), true, CGraphView::kGraphMethod},
        {"an overlong method", Join({Text(online), Text(std::string(300, 'G'))}), true, CGraphView::kGraphMethod},
        {"a length beyond the stream", Join({{0xF0, 0xFF, 0xFF, 0x7F}, Text("x")}), false, CGraphView::kGraphMethod},
        {"an ObjID without its terminator", Join({unterminated, Text(CGraphView::kGraphMethod)}), false,
         CGraphView::kGraphMethod},
        {"a method with a zero inside", Join({Text(online), embedded}), true, CGraphView::kGraphMethod},
    };
    viewtest::Workspace ws;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the document back to Trading and the view's method before each case, so that a
        // value left by the case before cannot pass for one restored now.
        doc->SetViewObj(Obj("LOB", "Trading"), v);
        doc->SetViewName(CGraphView::kGraphMethod, v);
        // Each case has a storage of its own, named after it, so no stream of an earlier case is
        // read again.
        viewtest::Held<IStorage> storage(subStorage(ws.root(), c.what, 1));
        write(storage.get(), c.bytes);
        // The restore succeeds even where a text is refused; what shows the refusal is that the
        // old value is still there.
        EXPECT_TRUE(v->RestoreWorkspace(storage.get()));
        EXPECT_EQ(doc->GetViewObj(v).get(), (c.rootTaken ? Obj("LOB", "Online Banking") : Obj("LOB", "Trading")).get());
        // The server method "DemoFail" must not become the view's method just because a workspace
        // names it, since the view would run it on the next build.
        EXPECT_EQ(doc->GetViewName(v), c.method);
    }
}

TEST_F(GraphViewTest, AClickZoomsInARightClickOutAndJitterIsStillAClick)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    v->SendMessage(WM_COMMAND, ID_GRAPH_ZOOM, 0);
    ASSERT_EQ(v->GetInteractionMode(), GraphWindow::kZoomMode);
    // The handlers take points in graph coordinates, so the node's centre is passed as it is,
    // without mapping it to the window.
    const QPointF at = NodeNamed(v->MainGraph(), "Trading")->GetCenter();
    // Each gesture starts from a zoom of 1, so the factor read afterwards is the one the gesture
    // applied: 1.3 for the left button and 0.7 for the right.
    auto reset = [&] { v->SetZoomFactor(1.0); };

    reset();
    v->OnLButtonDown(GraphWindow::MK_LBUTTON, at);
    v->OnLButtonUp(0, at);
    EXPECT_NEAR(v->GetZoomFactor(), 1.3, 1e-9);

    reset();
    v->OnRButtonDown(GraphWindow::MK_RBUTTON, at);
    v->OnRButtonUp(0, at);
    EXPECT_NEAR(v->GetZoomFactor(), 0.7, 1e-9);

    // A few pixels of jitter between press and release: still a click.
    for (QPointF jitter : {QPointF(1, 0), QPointF(2, 2), QPointF(-3, 1), QPointF(0, -4)}) {
        // Makes a number that tells the four offsets apart in a failure message, such as 22 for
        // (2, 2) and -29 for (-3, 1).
        SCOPED_TRACE(jitter.x() * 10 + jitter.y());
        reset();
        v->OnLButtonDown(GraphWindow::MK_LBUTTON, at);
        // The move arrives with the button held down, as in a drag. At this small distance it must
        // not count as one, or the zoom would jump to an area of a few pixels.
        v->OnMouseMove(GraphWindow::MK_LBUTTON, at + jitter);
        v->OnLButtonUp(0, at + jitter);
        EXPECT_NEAR(v->GetZoomFactor(), 1.3, 1e-9);
    }

    // A drag zooms to its area once, and the release once more by 1.3.
    reset();
    v->OnLButtonDown(GraphWindow::MK_LBUTTON, at);
    // The button went down at the centre, so the dragged area is 160 by 80; it is smaller than the
    // window, and fitting it there zooms in by more than a click would.
    v->OnMouseMove(GraphWindow::MK_LBUTTON, at + QPointF(160, 80));
    const double area = v->GetZoomFactor();
    EXPECT_GT(area, 1.3);
    // A smaller area than before, which would zoom in further if the move were still acted on. The
    // zoom must stay until the button is pressed again.
    v->OnMouseMove(GraphWindow::MK_LBUTTON, at + QPointF(40, 20));
    EXPECT_EQ(v->GetZoomFactor(), area) << "once per press";
    v->OnLButtonUp(0, at + QPointF(40, 20));
    // The release applies the click's factor to the zoom the drag has reached, bounded by the
    // largest zoom; hence the smaller of the two values.
    EXPECT_NEAR(v->GetZoomFactor(), std::min(area * 1.3, GraphWindow::kMaxZoom), 1e-9);

    // The select tool zooms nothing.
    v->SendMessage(WM_COMMAND, ID_GRAPH_SELECT, 0);
    reset();
    v->OnLButtonDown(GraphWindow::MK_LBUTTON, at);
    v->OnLButtonUp(0, at);
    EXPECT_EQ(v->GetZoomFactor(), 1.0);
}

TEST_F(GraphViewTest, TheAlertFilterHidesAndShowsNodesByState)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    // The count with the filter at its start values; the checks below compare with it, so the size
    // of the sample graph need not be known.
    const int all = ShownNodes(g);
    int green = 0;
    for (GraphNode* n : g->Nodes()) green += dynamic_cast<QELGraphNode*>(n)->GetAlertState() == QELGraphNode::kGreen;
    // Without a green node the command would hide nothing and the rest of the test would say
    // nothing.
    ASSERT_GT(green, 0);
    v->SendMessage(WM_COMMAND, ID_GRAPH_SHOW_GREEN, 0);
    EXPECT_FALSE(v->ShowGreen());
    // Exactly the green nodes are hidden. Their number is taken from the states and not from what
    // is shown, so the two counts come from different sources.
    EXPECT_EQ(ShownNodes(g), all - green);
    for (GraphNode* n : g->Nodes())
        if (dynamic_cast<QELGraphNode*>(n)->GetAlertState() == QELGraphNode::kGreen) {
            EXPECT_FALSE(n->IsShown());
        }
    // The command is a switch: the second time it turns green on again and the nodes come back.
    v->SendMessage(WM_COMMAND, ID_GRAPH_SHOW_GREEN, 0);
    EXPECT_EQ(ShownNodes(g), all);
}

TEST_F(GraphViewTest, ExpandBuildsAChildGraphOnceByTheViewsMethod)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    QELGraphNode* node = ExpandableNode(g, "Trading");
    ASSERT_NE(node, nullptr);
    // Asks the view for the state of a command the way a menu or toolbar does: the update handler
    // sets a throwaway action, and its enabled state is the answer.
    auto enabled = [&](UINT id) {
        QAction action(nullptr);
        CCmdUI ui(id, &action);
        ui.DoUpdate(v);
        return action.isEnabled();
    };
    g->ClearSelection();
    EXPECT_FALSE(enabled(ID_GRAPH_EXPAND)) << "nothing selected";
    g->Select(node, false);
    EXPECT_TRUE(enabled(ID_GRAPH_EXPAND));
    v->SendMessage(WM_COMMAND, ID_GRAPH_EXPAND, 0);
    ASSERT_EQ(node->ChildGraphs().size(), 1u);
    Digraph* child = node->ChildGraphs().front();
    // The child graph is named after the id of the node's object, not after its name, which may
    // change or occur twice.
    EXPECT_EQ(child->GetName(), node->GetObjID().asString());
    EXPECT_FALSE(child->Nodes().empty());
    EXPECT_EQ(node->GetExpandedGraph(), child);
    // Expanding shows the child graph inside its node; switching the window to it is the separate
    // command used further down.
    EXPECT_EQ(v->GetGraph(), g) << "the window stays on its graph";
    EXPECT_FALSE(enabled(ID_GRAPH_EXPAND)) << "expanded";
    EXPECT_TRUE(enabled(ID_GRAPH_COLLAPSE));
    v->SendMessage(WM_COMMAND, ID_GRAPH_COLLAPSE, 0);
    EXPECT_EQ(node->GetExpandedGraph(), nullptr);
    v->SendMessage(WM_COMMAND, ID_GRAPH_EXPAND, 0);
    // Collapse keeps the child graph with the node, so the second Expand shows the same one again
    // and does not run the method a second time.
    EXPECT_EQ(node->ChildGraphs().size(), 1u) << "built once";
    EXPECT_EQ(node->ChildGraphs().front(), child);

    // A node whose child method is another than the view's: Expand still
    // runs the view's method on the node's object; Goto Child Graph runs the
    // node's own.
    QELGraphNodeData data;
    data.objID = Obj("LOB", "Online Banking")->objID();
    data.name = "Online Banking";
    data.childMethod = "GetOtherGraph";
    // Filled by hand and not from a result, so the node can name a method of its own that the
    // server does not have.
    auto* odd = dynamic_cast<QELGraphNode*>(g->NewNode());
    odd->SetData(data);
    odd->SetView(new QELGraphNodeView(odd));
    v->PlaceNode(odd, QPointF(0, 0));
    g->Select(odd, false);
    ASSERT_TRUE(enabled(ID_GRAPH_EXPAND));
    // Emptied first, so that a box found afterwards comes from this command. Had Expand run the
    // node's own method, the message that it is not defined would be here.
    prompts.boxes.clear();
    v->SendMessage(WM_COMMAND, ID_GRAPH_EXPAND, 0);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
    ASSERT_EQ(odd->ChildGraphs().size(), 1u);
    std::set<QString> below;
    for (GraphNode* n : odd->ChildGraphs().front()->Nodes())
        if (auto* q = dynamic_cast<QELGraphNode*>(n)) below.insert(QString::fromStdString(q->GetName()));
    EXPECT_TRUE(below.count("Online Banking")) << "the view's method answers the node's object itself";
    EXPECT_GT(below.size(), 1u);
    // The child graph exists by now, so a further command must leave the number at one.
    v->SendMessage(WM_COMMAND, ID_GRAPH_EXPAND, 0);
    EXPECT_EQ(odd->ChildGraphs().size(), 1u) << "the child graph is not made again";
    // A second node with the same data is needed: the first already has a child graph, and going
    // there would run no method.
    auto* other = dynamic_cast<QELGraphNode*>(g->NewNode());
    other->SetData(data);
    other->SetView(new QELGraphNodeView(other));
    v->PlaceNode(other, QPointF(40, 0));
    g->Select(other, false);
    v->SendMessage(WM_COMMAND, ID_GRAPH_GOTO_CHILD, 0);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes.back().text, "Method 'GetOtherGraph' Not Defined");
    // Back to the main graph, so that the steps below start from there whatever the failed command
    // left in the window.
    v->SendMessage(WM_COMMAND, ID_GRAPH_GOTO_PARENT, 0);

    // Goto child graph shows it (offered, as Expand, on a node not expanded
    // in place); back to the parent graph.
    g->Select(node, false);
    EXPECT_FALSE(enabled(ID_GRAPH_GOTO_CHILD)) << "expanded in place";
    // The node is still expanded from the second Expand above, and in that state the command is
    // not offered; collapsing it first makes it available.
    v->SendMessage(WM_COMMAND, ID_GRAPH_COLLAPSE, 0);
    ASSERT_TRUE(enabled(ID_GRAPH_GOTO_CHILD));
    v->SendMessage(WM_COMMAND, ID_GRAPH_GOTO_CHILD, 0);
    // The window now shows the child graph that Expand had built. It is the same object, so both
    // commands share one child graph per node.
    EXPECT_EQ(v->GetGraph(), child);
    EXPECT_TRUE(enabled(ID_GRAPH_GOTO_PARENT));
    v->SendMessage(WM_COMMAND, ID_GRAPH_GOTO_PARENT, 0);
    EXPECT_EQ(v->GetGraph(), g);
    // The main graph has no parent graph, so the command ends there.
    EXPECT_FALSE(enabled(ID_GRAPH_GOTO_PARENT));
}

// An expanded node takes the room it grew to, and each layout shows what it
// laid out: no node lies on another, and the graph is in the window (whole
// when it fits, else at least part of it).
TEST_F(GraphViewTest, ExpandAndEachLayoutLeaveNoNodeOnAnotherAndTheGraphInSight)
{
    // The graph is checked after an expansion, three layouts and a collapse, in this order on the
    // same view, so each step starts from what the one before left.
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    QELGraphNode* node = ExpandableNode(g, "Trading");
    ASSERT_NE(node, nullptr);
    GraphCanvas* canvas = v->GetCanvas();
    // Checks the state the view is in at the moment of the call. The assertion inside leaves just
    // this lambda, so the steps after it still run.
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        std::vector<const GraphNode*> shown;
        for (const GraphNode* n : g->Nodes())
            if (n->IsShown()) shown.push_back(n);
        ASSERT_GT(shown.size(), 2u);
        // Compares each pair of shown nodes once, as j starts behind i. Hidden nodes are left out,
        // since they may keep their old places.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->GetBounds().intersects(shown[j]->GetBounds()))
                    << shown[i]->GetText() << " on " << shown[j]->GetText();
        const QRect window = canvas->viewport()->rect();
        const QRect drawn = canvas->mapFromScene(g->ShownBounds()).boundingRect();
        // Above the least zoom the fit was not held back, so the whole graph has to be in the
        // window. At the least zoom it may be larger than the window, and one node wholly in sight
        // is enough.
        if (v->GetZoomFactor() > GraphWindow::kMinFitZoom) {
            EXPECT_TRUE(window.contains(drawn)) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                                                << drawn.height() << " in " << window.width() << "x" << window.height();
        } else {
            int inSight = 0;
            for (const GraphNode* n : shown)
                inSight += window.contains(canvas->mapFromScene(n->GetBounds()).boundingRect());
            EXPECT_GT(inSight, 0);
        }
    };
    g->Select(node, false);
    v->SendMessage(WM_COMMAND, ID_GRAPH_EXPAND, 0);
    ASSERT_NE(node->GetExpandedGraph(), nullptr);
    check("expanded");
    // Hierarchical comes last although it is the style the view opens with, so the layout has to
    // be done again after two others. The casts give the three pairs one type, which the list
    // needs.
    for (auto [id, what] : {std::pair{UINT(ID_GRAPH_LAYOUT_CIRCULAR), "circular"},
                            std::pair{UINT(ID_GRAPH_LAYOUT_SYMMETRIC), "symmetric"},
                            std::pair{UINT(ID_GRAPH_LAYOUT_HIERARCHICAL), "hierarchical"}}) {
        // Scrolled away first, as an operator may have left it.
        v->ScrollToPoint(QPointF(-5000, -5000));
        v->SendMessage(WM_COMMAND, id, 0);
        check(what);
    }
    // The node is selected again because Collapse works on the selection.
    g->Select(node, false);
    v->SendMessage(WM_COMMAND, ID_GRAPH_COLLAPSE, 0);
    ASSERT_EQ(node->GetExpandedGraph(), nullptr);
    check("collapsed");
}

TEST_F(GraphViewTest, FoldingANodeLeavesAFolderNodeThatUnfolds)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    QELGraphNode* root = NodeNamed(g, "Trading");
    // Remembered before folding, so that unfolding can be checked against the same number.
    const int shown = ShownNodes(g);
    g->Select(root, false);
    v->SendMessage(WM_COMMAND, ID_GRAPH_FOLD, 0);
    QELGraphNode* folder = nullptr;
    // The folder is known by its mark and not by its name or id, as it shares the id with the root
    // it stands for.
    for (GraphNode* n : g->Nodes())
        if (n->IsFolder()) folder = dynamic_cast<QELGraphNode*>(n);
    ASSERT_NE(folder, nullptr);
    // The folded root still exists and its label can be read; the folder adds " +" to show that
    // something lies behind it.
    EXPECT_EQ(folder->GetText(), root->GetLabel() + " +");
    EXPECT_EQ(folder->GetObjID(), root->GetObjID());
    // Folding the root takes in everything below it, so the folder is the one node left in sight.
    EXPECT_EQ(ShownNodes(g), 1);
    g->Select(folder, false);
    v->SendMessage(WM_COMMAND, ID_GRAPH_UNFOLD, 0);
    EXPECT_EQ(ShownNodes(g), shown);
}

TEST_F(GraphViewTest, ARightClickOnANodeOffersTheGraphAndObjectMenusAndOnEmptySpaceNothing)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    std::vector<QString> tops;
    int tracked = 0;
    // Stands in for the user at the popup menu: it is handed the finished menu, notes its top
    // entries and answers 0, which chooses nothing, so no command runs.
    PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
        ++tracked;
        for (QAction* a : menu.actions()) tops.push_back(a->text());
        return 0;
    });
    const QRectF bounds = v->MainGraph()->ShownBounds();
    // 30 units beyond the lower right corner of the shown nodes, so the point lies on none of
    // them.
    v->OnRButtonDown(GraphWindow::MK_RBUTTON, bounds.bottomRight() + QPointF(30, 30));
    EXPECT_EQ(tracked, 0) << "no menu beside the nodes";
    QELGraphNode* node = NodeNamed(v->MainGraph(), "Trading");
    v->OnRButtonDown(GraphWindow::MK_RBUTTON, node->GetCenter());
    // The picker is shared by all popup menus and refers to local variables of this test, so it is
    // taken out before they go.
    PopupMenu::SetPicker(nullptr);
    EXPECT_EQ(tracked, 1);
    EXPECT_EQ(tops, (std::vector<QString>{"&Graph", "&Object"}));
    // The right click also selects the node and makes its object the current one, which is what
    // the entries of the object menu act on.
    EXPECT_EQ(v->GetCurObj(), Obj("LOB", "Trading").get());
    EXPECT_TRUE(node->IsSelected());
}

// An administrator's Object › New on a node makes the child on the server,
// and the child joins the graph below the node.
TEST_F(GraphViewTest, NewFromANodesObjectMenuMakesAChildThatJoinsTheGraphBelowIt)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    QELDigraph* g = v->MainGraph();
    QELGraphNode* node = NodeNamed(g, "Trading");
    ASSERT_NE(node, nullptr);
    ObjID made;
    // The driver has to be in place before the menu is opened: the chosen command brings up the
    // dialog from within the right click, and nobody else would answer it.
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Insert Line of Business");
        viewtest::CreateInInsertSheet(d, "Trading Desk", made);
    });
    bool offered = false;
    // Looks the entry up by its path through the menus and answers its command, which the view
    // then carries out as if the user had picked it. An entry that is absent or disabled gives 0
    // and leaves the flag false.
    PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
        QAction* a = viewtest::MenuItemAt(menu, {"&Object", "&New", "Line of Business..."});
        offered = a && a->isEnabled();
        return offered ? MenuTables::CommandId(a) : 0;
    });
    v->OnRButtonDown(GraphWindow::MK_RBUTTON, node->GetCenter());
    PopupMenu::SetPicker(nullptr);
    ASSERT_TRUE(offered) << "New › Line of Business is offered on the node";
    // A driver is used up by the dialog it served, so an empty list means that the sheet was
    // really opened.
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "the insert sheet came up";
    ASSERT_FALSE(made.isNull());
    // The child is not put into the graph by the command itself but joins when the notice of its
    // creation arrives, hence the wait.
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodeNamed(g, "Trading Desk") != nullptr; }, 5000));
    QELGraphNode* added = NodeNamed(g, "Trading Desk");
    EXPECT_EQ(added->GetObjID(), made);
    ASSERT_EQ(added->InEdges().size(), 1u);
    // The new object must hang below the node that was clicked, with this one edge and no other.
    EXPECT_EQ(added->InEdges().front()->GetSource(), node);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
}

TEST_F(GraphViewTest, TheViewsMenuHasTheGraphPopupThirdAndTheGraphToolbarInItsViewMenu)
{
    CGraphView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    const MenuEntry* menu = s_app->GetViewTemplate(kViewGraph)->GetMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> popups;
    std::vector<UINT> graphItems;
    int depth = 0;
    // The menu is a flat table in which popups are opened and closed by entries of their own, so
    // the depth has to be counted. At "&File" it is 0: the text is noted and the depth becomes 1.
    // A popup nested in it is met at depth 1, so it is counted but not noted.
    for (const MenuEntry* e = menu; e->kind != MenuEntry::End; ++e) {
        if (e->kind == MenuEntry::Popup && depth++ == 0) popups.push_back(e->text);
        if (e->kind == MenuEntry::EndPopup) --depth;
        // At depth 1 the last popup noted is the one being read, so this takes the direct items of
        // "&Graph"; separators have another kind and are passed over.
        if (e->kind == MenuEntry::Item && depth == 1 && popups.back() == "&Graph") graphItems.push_back(e->id);
    }
    // Asserted before the entries are read by index, which would otherwise go past the end of a
    // shorter menu.
    ASSERT_GE(popups.size(), 4u);
    EXPECT_EQ(popups[0], "&File");
    EXPECT_EQ(popups[1], "&Edit");
    EXPECT_EQ(popups[2], "&Graph");
    EXPECT_EQ(popups[3], "&View");
    EXPECT_EQ(graphItems, (std::vector<UINT>{ID_GRAPH_FOLD, ID_GRAPH_UNFOLD, ID_GRAPH_COLLAPSE, ID_GRAPH_EXPAND,
                                             ID_GRAPH_GOTO_CHILD, ID_GRAPH_GOTO_PARENT}));
    EXPECT_EQ(s_app->GetViewTemplate(kViewHyper)->GetMenu()[0].text, std::string("&File"));

    QMenu view;
    // The 3 is the place of "&View" in the list checked above, counted from 0; the Graph popup in
    // third place moves it there.
    v->BuildViewMenu(&view, 3, FALSE);
    const QList<QAction*> items = view.actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(MenuTables::CommandId(items[0]), unsigned(ID_VIEW_TOOLBAR));
    EXPECT_EQ(MenuTables::CommandId(items[1]), unsigned(ID_GRAPH_TOOLBAR));
    // The mark follows the toolbar, which is shown when the view opens.
    EXPECT_TRUE(items[1]->isChecked());
    // Triggering the entry takes the same way as a choice by the user, so this checks the command
    // behind the entry and not just its text.
    items[1]->trigger();
    EXPECT_TRUE(Frame(v)->GetGraphToolBar()->isHidden());
    items[1]->trigger();
    EXPECT_FALSE(Frame(v)->GetGraphToolBar()->isHidden());
}

}  // namespace
