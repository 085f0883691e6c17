// Layouts by Graphviz: a hierarchy puts parents above their children with
// no two nodes overlapping and routes the edges to their targets; the
// circular and symmetric styles place every node apart; hidden nodes stay
// where they were; a style without a library changes nothing.
#include <gtest/gtest.h>

#include <QLineF>
#include <cmath>

#include "Digraph.h"
#include "GraphEdgeView.h"
#include "GraphKit.h"
#include "GraphNodeView.h"
#include "support/UiTestSupport.h"

namespace {

class GraphLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        uitest::EnsureApplication();
        ASSERT_TRUE(GraphKit::Initialize());
    }

    // A root with three children, the first with two children of its own.
    void BuildTree(Digraph& g)
    {
        for (int i = 0; i < 6; ++i) {
            GraphNode* n = g.AddNode();
            n->SetText("node " + std::to_string(i));
            n->SetView(new GraphNodeView(n));
            nodes.push_back(n);
        }
        for (auto [p, c] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}}) g.AddEdge(nodes[p], nodes[c]);
    }

    static void ExpectApart(const Digraph& g)
    {
        for (GraphNode* a : g.Nodes())
            for (GraphNode* b : g.Nodes()) {
                if (a != b && a->IsShown() && b->IsShown()) {
                    EXPECT_FALSE(a->GetBounds().intersects(b->GetBounds()))
                        << a->GetText() << " overlaps " << b->GetText();
                }
            }
    }

    std::vector<GraphNode*> nodes;
};

TEST_F(GraphLayoutTest, AHierarchyPutsParentsAboveChildrenAndRoutesEdgesToTheirTargets)
{
    Digraph g;
    BuildTree(g);
    ASSERT_TRUE(g.SetLayoutStyle(Digraph::kHierarchical));
    EXPECT_EQ(g.GetLayoutStyle(), Digraph::kHierarchical);
    EXPECT_FALSE(g.NeedsLayout());
    ExpectApart(g);
    const double rankGap = g.GetLayoutSettings(Digraph::kHierarchical).rankSpacing;
    for (GraphEdge* e : g.Edges()) {
        const QRectF from = e->GetSource()->GetBounds();
        const QRectF to = e->GetTarget()->GetBounds();
        EXPECT_GE(to.top() - from.bottom(), rankGap - 1) << "ranks closer than the setting";
        ASSERT_TRUE(e->HasRoute());
        // The arrow's tip touches the target's border.
        const QPointF tip = e->GetRouteTip();
        EXPECT_TRUE(to.adjusted(-2, -2, 2, 2).contains(tip));
        EXPECT_FALSE(to.adjusted(2, 2, -2, -2).contains(tip));
    }
    // The drawing starts at the margin.
    const QRectF all = g.ShownBounds();
    const double margin = g.GetLayoutSettings(Digraph::kHierarchical).margin;
    EXPECT_NEAR(all.top(), margin, 3);
    EXPECT_NEAR(all.left(), margin, 3);

    // Ranks run left to right when the setting says so.
    g.GetLayoutSettings(Digraph::kHierarchical).leftToRight = true;
    ASSERT_TRUE(g.Layout());
    EXPECT_LT(nodes[0]->GetCenter().x(), nodes[1]->GetCenter().x());
    EXPECT_LT(nodes[1]->GetCenter().x(), nodes[4]->GetCenter().x());
    g.ApplyLayoutDefaults(Digraph::kHierarchical);
    EXPECT_FALSE(g.GetLayoutSettings(Digraph::kHierarchical).leftToRight);
}

TEST_F(GraphLayoutTest, EveryStyleWithALibraryPlacesTheNodesApart)
{
    struct Case {
        int style;
        bool library;
    };
    for (Case c : {Case{Digraph::kCircular, true}, {Digraph::kSymmetric, true}, {Digraph::kOrthogonal, false},
                   {Digraph::kHierarchical, true}}) {
        SCOPED_TRACE(c.style);
        nodes.clear();
        Digraph g;
        BuildTree(g);
        EXPECT_EQ(Digraph::HasLayoutLibrary(c.style), c.library);
        EXPECT_EQ(g.SetLayoutStyle(c.style), c.library);
        if (!c.library) {
            EXPECT_EQ(g.GetLayoutStyle(), Digraph::kHierarchical);  // unchanged
            EXPECT_TRUE(g.NeedsLayout());
            continue;
        }
        EXPECT_EQ(g.GetLayoutStyle(), c.style);
        ExpectApart(g);
    }
}

TEST_F(GraphLayoutTest, HiddenNodesKeepTheirPlacesAndRoutesLapseWhenANodeMoves)
{
    Digraph g;
    BuildTree(g);
    nodes[5]->SetCenter(QPointF(-500, -500));
    g.HideNodes({nodes[5]});
    ASSERT_TRUE(g.Layout());
    EXPECT_EQ(nodes[5]->GetCenter(), QPointF(-500, -500));
    ExpectApart(g);

    GraphEdge* e = nodes[0]->OutEdges()[0];
    ASSERT_TRUE(e->HasRoute());
    nodes[1]->SetCenter(nodes[1]->GetCenter() + QPointF(100, 40));
    EXPECT_FALSE(e->HasRoute());
    // The view then draws straight between the two borders.
    const QPainterPath path = e->GetView()->GetPath();
    const QRectF from = nodes[0]->GetBounds();
    EXPECT_TRUE(from.adjusted(-1, -1, 1, 1).contains(path.elementAt(0)));
}

TEST_F(GraphLayoutTest, AnEmptyGraphOrOneWithNothingShownIsLaidOutAtOnce)
{
    Digraph g;
    EXPECT_TRUE(g.Layout());
    EXPECT_FALSE(g.IsBusy());
    GraphNode* n = g.AddNode();
    g.HideAll();
    EXPECT_TRUE(g.Layout());  // nothing shown
    g.ShowNodes({n});
    EXPECT_TRUE(g.Layout());
    EXPECT_FALSE(g.NeedsLayout());
}

}  // namespace
