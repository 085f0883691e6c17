// Writes a picture of a small laid-out graph of the graph view to
// <build>/screenshots/graph-view.png for a person to look at: a line of
// business over two systems and their regions and datasets, each node with
// its object's picture and alert state (red, yellow, green; one owned).
#include <gtest/gtest.h>

#include <QPainter>

#include "GraphCanvas.h"
#include "GraphKit.h"
#include "GraphViewFactories.h"
#include "GraphViewFactory.h"
#include "GraphWindow.h"
#include "ImageResources.h"
#include "ObjectImages.h"
#include "QELGraphNodeView.h"
#include "QELNavigationMgr.h"
#include "../app/AppTestSupport.h"
#include "support/UiTestSupport.h"

namespace {

// The numbers the pictures are registered under; the rows below turn them into icon names such as
// "#9801".
enum : UINT { kBusiness = 9801, kSystem = 9802, kRegion = 9803, kDataset = 9804 };

// Pictures of 45 x 45 on the key colour.
QImage Picture(UINT id)
{
    // What the shapes leave uncovered keeps the key colour, which the node view replaces when it
    // prepares the picture, so no magenta frame is left around the drawing.
    QImage image(45, 45, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.setPen(QColor(30, 30, 40));
    switch (id) {
    case kBusiness:  // a briefcase
        p.setBrush(QColor(150, 100, 50));
        p.drawRect(6, 14, 32, 24);
        p.drawRect(16, 8, 12, 6);
        break;
    case kSystem:  // a cabinet with lights
        p.setBrush(QColor(90, 110, 140));
        p.drawRect(10, 4, 24, 36);
        p.setBrush(QColor(120, 230, 120));
        // Draws four lights, at y = 10, 18, 26 and 34; the last still ends inside the cabinet,
        // which reaches from 4 to 40.
        for (int y = 10; y < 36; y += 8) p.drawRect(14, y, 4, 3);
        break;
    case kRegion:  // a window of transactions
        p.setBrush(QColor(240, 240, 250));
        p.drawRect(5, 8, 34, 28);
        p.setBrush(QColor(60, 90, 170));
        p.drawRect(5, 8, 34, 6);
        break;
    default:  // a cylinder of data
        p.setBrush(QColor(200, 170, 90));
        p.drawRect(10, 12, 24, 24);
        p.drawEllipse(10, 6, 24, 10);
        p.drawEllipse(10, 31, 24, 10);
        break;
    }
    return image;
}

// The maker of an entry takes no argument, so a small lambda supplies the number for each picture,
// and the drawing waits until the lambda is called.
const ImageResources::Entries s_pictures{{kBusiness, [] { return Picture(kBusiness); }},
                                         {kSystem, [] { return Picture(kSystem); }},
                                         {kRegion, [] { return Picture(kRegion); }},
                                         {kDataset, [] { return Picture(kDataset); }}};

TEST(GraphScreenshotTest, ALaidOutGraphWithAlertStates)
{
    uitest::EnsureApplication();
    apptest::UseTestRegistry();
    InstallObjectImages();
    ASSERT_TRUE(GraphKit::Initialize());
    RegisterGraphViewFactories();

    QELNavigationMgr mgr;
    auto* graph = static_cast<QELDigraph*>(mgr.GetGraph());
    struct Row {
        uint32_t id;
        uint32_t parent;  // 0: none
        const char* label;
        UINT picture;
        unsigned long state;
        bool owned;
    };
    // State 3 is an alert in red, 2 yellow and 1 green. A parent stands before its children here,
    // but the edges are made in a second pass and do not rely on it.
    const Row rows[] = {
        {1, 0, "LOB: Payroll", kBusiness, 3, false},
        {2, 1, "MVS System: SYSA", kSystem, 3, false},
        {3, 1, "MVS System: SYSB", kSystem, 1, false},
        {4, 2, "CICS Region: PRD1", kRegion, 3, true},
        {5, 2, "CICS Region: PRD2", kRegion, 2, false},
        {6, 3, "Dataset: PAY.MASTER", kDataset, 1, false},
        {7, 3, "Dataset: PAY.HIST", kDataset, 2, true},
    };
    GraphWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    window.SetGraph(graph);
    for (const Row& r : rows) {
        auto* node = static_cast<QELGraphNode*>(graph->NewNode());
        QELGraphNodeData d;
        d.objID = ObjID(r.id, 3);
        // A null parent adds nothing to the node's list, so the first row becomes the root.
        d.parentID = r.parent ? ObjID(r.parent, 3) : ObjID();
        d.alertState = r.state;
        d.ownershipNote = r.owned;
        d.label = r.label;
        d.iconName = "#" + std::to_string(r.picture);
        node->SetData(d);
        node->SetView(GraphViewFactory::MakeNodeView(*node, "QELGraphNodeView"));
        // The nodes all start at the same point; their places come from the layout further down.
        window.PlaceNode(node, QPointF(0, 0));
    }
    // The edges wait until the nodes are all in the graph, because FindNode answers null for a
    // parent that has not been placed yet, and such an edge would be left out without notice.
    for (GraphNode* n : graph->Nodes()) {
        auto* child = static_cast<QELGraphNode*>(n);
        for (const ObjID& p : child->GetParents())
            if (QELGraphNode* parent = graph->FindNode(p)) window.AddEdge(parent, child);
    }
    // Seven rows, one of them without a parent, give six edges.
    EXPECT_EQ(graph->Edges().size(), 6u);
    graph->ApplyAlertFilter();
    ASSERT_TRUE(graph->SetLayoutStyle(Digraph::kHierarchical));
    // The layout moves the nodes in the graph; the window has to take over the new places before
    // the canvas is measured and drawn.
    window.RefreshAfterLayout();

    GraphCanvas* canvas = window.GetCanvas();
    canvas->resize(760, 420);
    canvas->show();
    // A margin of 10 on each side keeps the outer nodes off the edge of the picture.
    window.ZoomToRect(graph->ShownBounds().adjusted(-10, -10, 10, 10));
    // Lets the canvas show and paint at its new size before the screenshot is taken. The node
    // pictures are made on drawing, which the check of IsPictureMade relies on.
    uitest::ProcessEvents();
    const QString path = uitest::SaveScreenshot(canvas, "graph-view");
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    // The pictures were made, and the drawing holds red (an alert) and blue (a region's title bar).
    for (GraphNode* n : graph->Nodes()) EXPECT_TRUE(static_cast<QELGraphNodeView*>(n->GetView())->IsPictureMade());
    int red = 0, blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A comparison counts as 0 or 1, so this adds up matching pixels. The region's bar
            // (60, 90, 170) passes the blue test, while the cabinet (90, 110, 140) fails it on all
            // three colours.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.blue() > 150 && c.red() < 80 && c.green() < 110;
        }
    // A low bound, since the exact number of pixels depends on the zoom and on smoothing at the
    // edges.
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    // The factories are global, so they are taken out for the tests that follow in the same
    // process.
    GraphViewFactory::RegisterNodeViewFactory(nullptr);
    GraphViewFactory::RegisterEdgeViewFactory(nullptr);
}

}  // namespace
