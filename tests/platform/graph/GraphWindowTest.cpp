// The graph window: set-up, the mouse hooks in graph coordinates, the
// select tool (click, Ctrl-click, drag) and the zoom mode that leaves
// presses to the hooks, hit tests, the scene following the graph (also
// when the graph removes objects or ends), zoom and scrolling, navigation
// into child graphs, and a canvas that goes before its window.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <memory>

#include "Digraph.h"
#include "GraphCanvas.h"
#include "GraphNodeView.h"
#include "GraphWindow.h"
#include "NavigationMgr.h"
#include "StringTable.h"
#include "support/UiTestSupport.h"

namespace {

// One entry per mouse hook call. The hook name is a string literal, so the tests compare it by
// content, and the position is stored just as the hook received it.
struct Call {
    const char* hook;
    UINT flags;
    QPointF at;
};

// Records the hooks, then lets the kit handle them.
class RecordingWindow : public GraphWindow {
public:
    // Counts the set-up calls, so a test can tell whether a repeated Create ran the set-up again.
    void OnSetUp() override
    {
        ++setUps;
        GraphWindow::OnSetUp();
    }
    // The four button hooks record first and then forward to the base class, because the kit's
    // select tool runs in the base handlers. Without the forward, presses would be listed but
    // would select and drag nothing.
    void OnLButtonDown(UINT f, const QPointF& p) override { calls.push_back({"ldown", f, p}); GraphWindow::OnLButtonDown(f, p); }
    void OnLButtonUp(UINT f, const QPointF& p) override { calls.push_back({"lup", f, p}); GraphWindow::OnLButtonUp(f, p); }
    void OnRButtonDown(UINT f, const QPointF& p) override { calls.push_back({"rdown", f, p}); GraphWindow::OnRButtonDown(f, p); }
    void OnRButtonUp(UINT f, const QPointF& p) override { calls.push_back({"rup", f, p}); GraphWindow::OnRButtonUp(f, p); }
    // With a manager set, the search starts at its main graph and so reaches child graphs too.
    // Without one, the kit's own answer stands.
    Digraph* OnNavigate(GraphObject* target) override
    {
        return mgr ? mgr->Navigate(target, mgr->GetGraph()) : GraphWindow::OnNavigate(target);
    }
    int setUps = 0;
    std::vector<Call> calls;
    // Borrowed, not owned. It stays null except in the navigation test.
    NavigationMgr* mgr = nullptr;
};

class GraphWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(window.Create(nullptr));
        canvas().resize(400, 300);
        canvas().show();
        // Three 40 x 20 nodes in a row, a -> b -> c.
        for (int i = 0; i < 3; ++i) {
            GraphNode* n = graph.AddNode();
            // Centres fall at x = 100, 250 and 400 with y = 100, so the first box spans 80 to 120
            // across and 90 to 110 down. The positions used in the tests below depend on these
            // numbers.
            n->SetCenter(QPointF(100 + 150 * i, 100));
            nodes.push_back(n);
        }
        graph.AddEdge(nodes[0], nodes[1]);
        graph.AddEdge(nodes[1], nodes[2]);
        window.SetGraph(&graph);
    }
    GraphCanvas& canvas() { return *window.GetCanvas(); }
    // Counts nodes and edges alike: the fixture's graph gives 3 + 2 = 5 items.
    int items() { return static_cast<int>(canvas().scene()->items().size()); }
    // Paints the whole scene (a removed object must not be drawn).
    void paintScene()
    {
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter p(&image);
        canvas().scene()->render(&p);
    }

    // Members are destroyed in reverse order, so declaring the graph before the window keeps it
    // alive while the window goes.
    Digraph graph;  // outlives the window unless a test ends it
    RecordingWindow window;
    // Plain pointers into the graph. Once a test removes a node, its entry here must not be
    // followed any more.
    std::vector<GraphNode*> nodes;
};

TEST_F(GraphWindowTest, CreateSetsTheWindowUpOnceInSelectModeWithTheKitsToolTexts)
{
    EXPECT_EQ(window.setUps, 1);
    EXPECT_FALSE(window.Create(nullptr));
    EXPECT_EQ(window.setUps, 1);
    EXPECT_EQ(window.GetInteractionMode(), GraphWindow::kSelectMode);
    EXPECT_EQ(window.GetToolText(GraphWindow::kZoomMode), LoadString(GraphWindow::IDS_GRAPH_TOOL_ZOOM));
    EXPECT_EQ(window.GetToolText(GraphWindow::kSelectMode), LoadString(GraphWindow::IDS_GRAPH_TOOL_SELECT));
    EXPECT_FALSE(window.GetToolText(GraphWindow::kSelectMode).empty());
}

TEST_F(GraphWindowTest, TheCanvasHandsPressesAndReleasesToTheHooksInGraphCoordinates)
{
    // At a zoom of 2 viewport pixels and graph units differ, so a hook that was handed raw pixels
    // would fail the comparison.
    window.SetZoomFactor(2.0);
    const QPoint at(120, 90);
    const QPointF expected = canvas().mapToScene(at);
    QTest::mousePress(canvas().viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QTest::mouseRelease(canvas().viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QTest::mousePress(canvas().viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(canvas().viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_EQ(window.calls.size(), 4u);
    const char* hooks[] = {"ldown", "lup", "rdown", "rup"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(window.calls[i].hook, hooks[i]);
        EXPECT_EQ(window.calls[i].at, expected);
    }
    // The flags of a press include the button being pressed, joined with the modifier keys.
    EXPECT_EQ(window.calls[0].flags, GraphWindow::MK_LBUTTON | GraphWindow::MK_CONTROL);
    EXPECT_EQ(window.calls[2].flags, UINT(GraphWindow::MK_RBUTTON));
}

TEST_F(GraphWindowTest, TheSelectToolSelectsExtendsClearsAndDragsTheSelectedNodes)
{
    const QPointF a = nodes[0]->GetCenter(), b = nodes[1]->GetCenter();
    struct Step {
        QPointF at;
        UINT flags;
        std::vector<GraphObject*> selected;
    };
    // The steps build on each other, and the selection is compared in order. After b alone is
    // selected, Ctrl on a appends it, giving b, a; Ctrl on b then takes b out and leaves a. On
    // empty ground Ctrl keeps the selection, while a plain click clears it.
    const Step steps[] = {
        {a, 0, {nodes[0]}},
        {b, 0, {nodes[1]}},
        {a, GraphWindow::MK_CONTROL, {nodes[1], nodes[0]}},
        {b, GraphWindow::MK_CONTROL, {nodes[0]}},
        {QPointF(175, 100), 0, {graph.Edges()[0]}},  // the middle of the edge a -> b
        {QPointF(100, 250), GraphWindow::MK_CONTROL, {graph.Edges()[0]}},
        {QPointF(100, 250), 0, {}},
    };
    for (const Step& s : steps) {
        window.OnLButtonDown(s.flags, s.at);
        window.OnLButtonUp(s.flags, s.at);
        EXPECT_EQ(window.SelectedObjects(), s.selected) << s.at.x() << "," << s.at.y();
    }

    // Pressing a selected node keeps the selection and drags all of it.
    graph.Select(nodes[0], false);
    graph.Select(nodes[2], true);
    window.OnLButtonDown(0, a);
    EXPECT_TRUE(window.IsDragging());
    window.OnMouseMove(GraphWindow::MK_LBUTTON, a + QPointF(10, 5));
    // Both moves are given from the press point, so the end result is a shift of (30, 15), not the
    // sum (40, 20): the first node goes from (100, 100) to (130, 115).
    window.OnMouseMove(GraphWindow::MK_LBUTTON, a + QPointF(30, 15));
    window.OnLButtonUp(0, a + QPointF(30, 15));
    EXPECT_FALSE(window.IsDragging());
    EXPECT_EQ(nodes[0]->GetCenter(), QPointF(130, 115));
    EXPECT_EQ(nodes[2]->GetCenter(), QPointF(430, 115));
    EXPECT_EQ(nodes[1]->GetCenter(), QPointF(250, 100));
    // A move without the button moves nothing.
    window.OnMouseMove(0, QPointF(0, 0));
    EXPECT_EQ(nodes[0]->GetCenter(), QPointF(130, 115));

    // A right press selects the node under it unless it is selected already.
    window.OnRButtonDown(0, b);
    EXPECT_EQ(window.SelectedObjects(), std::vector<GraphObject*>{nodes[1]});
}

TEST_F(GraphWindowTest, InZoomModeThePressesAreLeftToTheHooks)
{
    // The third node is selected beforehand because neither press below touches it. Had the select
    // tool acted, the selection would have changed.
    graph.Select(nodes[2], false);
    window.SetInteractionMode(GraphWindow::kZoomMode);
    window.OnLButtonDown(0, nodes[0]->GetCenter());
    window.OnMouseMove(GraphWindow::MK_LBUTTON, QPointF(0, 0));
    window.OnRButtonDown(0, nodes[1]->GetCenter());
    EXPECT_EQ(window.SelectedObjects(), std::vector<GraphObject*>{nodes[2]});
    EXPECT_EQ(nodes[0]->GetCenter(), QPointF(100, 100));
}

TEST_F(GraphWindowTest, HitTestsFindShownNodesFirstAndEdgesWithinAScreenTolerance)
{
    EXPECT_EQ(window.ObjectAt(QPointF(119, 109)), nodes[0]);  // inside the 40 x 20 box
    EXPECT_EQ(window.ObjectAt(QPointF(121, 100)), graph.Edges()[0]);
    // Four units off the edge's line is out of reach at zoom 1. At zoom 0.5 the same four units
    // are two pixels on screen, which is near enough to hit.
    EXPECT_EQ(window.ObjectAt(QPointF(175, 104)), nullptr);
    // At zoom 0.5 the same screen distance covers twice as much of the graph.
    window.SetZoomFactor(0.5);
    EXPECT_EQ(window.ObjectAt(QPointF(175, 104)), graph.Edges()[0]);
    graph.HideNodes({nodes[0]});
    EXPECT_EQ(window.ObjectAt(QPointF(100, 100)), nullptr);
    EXPECT_EQ(window.ObjectAt(QPointF(175, 100)), nullptr);  // its edge is hidden too
}

TEST_F(GraphWindowTest, TheSceneFollowsTheGraphAtUpdateAndDropsRemovedObjectsAtOnce)
{
    EXPECT_EQ(items(), 5);
    graph.HideNodes({nodes[2]});
    EXPECT_EQ(items(), 5);  // until the update
    window.Update();
    // The hidden node and its edge have gone, leaving two nodes and the edge between them.
    EXPECT_EQ(items(), 3);
    graph.RemoveNode(nodes[0]);  // takes its edge along
    // What remains is the middle node, as the third is still hidden. Removal cannot wait for an
    // update as hiding does, since an item left behind would draw a node that no longer exists.
    EXPECT_EQ(items(), 1);
    paintScene();
    graph.ShowNodes({nodes[2]});
    window.Update();
    // The middle node, the third and their edge; the first edge went with its node.
    EXPECT_EQ(items(), 3);

    window.TrackRect(QRectF(0, 0, 50, 50));
    // The tracking rectangle is a scene item of its own until the tool state is reset.
    EXPECT_EQ(items(), 4);
    window.ResetToolState();
    EXPECT_EQ(items(), 3);
}

TEST_F(GraphWindowTest, PlacingANewNodeInsertsItIntoItsGraphOnce)
{
    GraphNode* made = graph.NewNode();
    EXPECT_FALSE(graph.Contains(made));
    window.PlaceNode(made, QPointF(30, 40));
    EXPECT_TRUE(graph.Contains(made));
    EXPECT_EQ(made->GetCenter(), QPointF(30, 40));
    window.PlaceNode(made, QPointF(0, 0));  // moved, not inserted again
    EXPECT_EQ(graph.Nodes().size(), 4u);
    EXPECT_EQ(made->GetCenter(), QPointF(0, 0));
}

TEST_F(GraphWindowTest, AGraphThatEndsLeavesTheWindowEmpty)
{
    // Held by a pointer so that the graph can end while the window is still showing it.
    auto owned = std::make_unique<Digraph>();
    owned->AddNode();
    window.SetGraph(owned.get());
    EXPECT_EQ(items(), 1);
    owned.reset();
    EXPECT_EQ(window.GetGraph(), nullptr);
    EXPECT_EQ(items(), 0);
    paintScene();
}

TEST_F(GraphWindowTest, ZoomStaysInItsRangeAndZoomingToARectangleShowsIt)
{
    struct Case {
        double asked, got;
    };
    for (Case c : {Case{2.0, 2.0}, {0.001, GraphWindow::kMinZoom}, {1000, GraphWindow::kMaxZoom}}) {
        window.SetZoomFactor(c.asked);
        EXPECT_DOUBLE_EQ(window.GetZoomFactor(), c.got);
    }
    window.SetZoomFactor(1.0);
    // A rectangle without area gives no usable scale, so the request leaves the zoom as it was.
    window.ZoomToRect(QRectF(250, 100, 0, 0));  // no area
    EXPECT_DOUBLE_EQ(window.GetZoomFactor(), 1.0);

    const QRectF r(230, 90, 40, 20);
    window.ZoomToRect(r);
    // The canvas is 400 x 300, so width allows about 400 / 40 = 10 and height about 300 / 20 = 15.
    // The smaller one decides, which is why the width is what nearly fills the viewport below.
    EXPECT_GT(window.GetZoomFactor(), 5.0);
    const QRect shown = canvas().mapFromScene(r).boundingRect();
    EXPECT_TRUE(canvas().viewport()->rect().adjusted(-2, -2, 2, 2).contains(shown));
    EXPECT_GT(shown.width(), canvas().viewport()->width() - 10);

    window.SetZoomFactor(4.0);
    window.ScrollToPoint(nodes[1]->GetCenter());
    const QPoint centre = canvas().mapFromScene(nodes[1]->GetCenter());
    // Scroll positions are whole pixels, hence the small tolerance.
    EXPECT_NEAR(centre.x(), canvas().viewport()->width() / 2, 2);
    EXPECT_NEAR(centre.y(), canvas().viewport()->height() / 2, 2);
}

TEST_F(GraphWindowTest, NavigatingShowsTheGraphThatHoldsTheTargetWithTheTargetSelected)
{
    // This local manager ends before the fixture's window does, so the window has to let go of its
    // graph at the end of the test.
    NavigationMgr mgr;
    window.mgr = &mgr;
    Digraph* main = mgr.GetGraph();
    GraphNode* owner = main->AddNode();
    Digraph* child = main->MakeChildGraph(owner);
    GraphNode* target = child->AddNode();
    target->SetCenter(QPointF(300, 200));
    window.SetGraph(main);

    ASSERT_TRUE(window.NavigateTo(target));
    EXPECT_EQ(window.GetGraph(), child);
    EXPECT_EQ(window.SelectedObjects(), std::vector<GraphObject*>{target});
    // A node outside the manager's graphs is not found, so navigation fails and the window stays
    // on the child graph.
    Digraph stranger;
    EXPECT_FALSE(window.NavigateTo(stranger.AddNode()));
    EXPECT_EQ(window.GetGraph(), child);
    window.SetGraph(nullptr);  // before the manager's graphs end
}

TEST_F(GraphWindowTest, ACanvasDeletedByItsParentLeavesAWindowThatStillAnswers)
{
    // Deleted by hand below: a Qt parent widget deletes its children, and so the canvas goes while
    // the window object lives on.
    auto* parent = new QWidget;
    RecordingWindow hosted;
    ASSERT_TRUE(hosted.Create(parent));
    hosted.SetGraph(&graph);
    EXPECT_EQ(hosted.GetCanvas()->parentWidget(), parent);
    delete parent;
    EXPECT_EQ(hosted.GetCanvas(), nullptr);
    hosted.Update();
    hosted.SetZoomFactor(2.0);
    // Without a canvas the new factor is not kept, and the zoom reads as 1.
    EXPECT_DOUBLE_EQ(hosted.GetZoomFactor(), 1.0);
    // The hit test still finds the node with no canvas left, so it does not depend on scene items.
    EXPECT_EQ(hosted.ObjectAt(nodes[0]->GetCenter()), nodes[0]);
    graph.RemoveNode(nodes[2]);  // told to a window without items
}

}  // namespace
