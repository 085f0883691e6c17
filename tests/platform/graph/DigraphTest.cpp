// Graphs of the kit: nodes and edges of one graph only, removal with the
// listeners told, selection, hiding and showing, folding a subtree into a
// folder node and back, child graphs made by the navigation manager, and
// expanding them in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "DigraphT.h"
#include "GraphListener.h"
#include "GraphNodeView.h"
#include "NavigationMgrT.h"
#include "PictureTextView.h"
#include "support/UiTestSupport.h"

namespace {

struct TaggedNode : GraphNode {
    using GraphNode::GraphNode;
};
struct TaggedEdge : GraphEdge {
    using GraphEdge::GraphEdge;
};
using TaggedGraph = DigraphT<TaggedNode, TaggedEdge>;

struct Recorder : GraphListener {
    void OnObjectRemoved(Digraph&, GraphObject* o) override { removed.push_back(o); }
    void OnGraphDestroyed(Digraph& g) override { destroyed.push_back(&g); }
    std::vector<GraphObject*> removed;
    std::vector<Digraph*> destroyed;
};

// A graph with named nodes: edges given as "ab" pairs.
struct Named {
    explicit Named(Digraph& g, const std::string& names, std::initializer_list<const char*> edges) : graph(g)
    {
        for (char c : names) {
            GraphNode* n = g.AddNode();
            n->SetText(std::string(1, c));
            node[c] = n;
        }
        for (const char* e : edges) g.AddEdge(node[e[0]], node[e[1]]);
    }
    // The names of the shown nodes, in graph order.
    std::string shown() const
    {
        std::string s;
        for (GraphNode* n : graph.Nodes())
            if (n->IsShown()) s += n->GetText();
        return s;
    }
    // The shown edges as "ab" texts, sorted.
    std::set<std::string> shownEdges() const
    {
        std::set<std::string> s;
        for (GraphEdge* e : graph.Edges())
            if (e->IsShown()) s.insert(e->GetSource()->GetText() + e->GetTarget()->GetText());
        return s;
    }
    Digraph& graph;
    std::map<char, GraphNode*> node;
};

class DigraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
};

TEST_F(DigraphTest, FactoriesMakeTheProgramsClassesAndEdgesJoinOnlyNodesOfTheGraph)
{
    TaggedGraph g, other;
    GraphNode* a = g.AddNode();
    GraphNode* b = g.AddNode();
    GraphNode* stranger = other.AddNode();
    EXPECT_NE(dynamic_cast<TaggedNode*>(a), nullptr);
    GraphEdge* e = g.AddEdge(a, b);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<TaggedEdge*>(e), nullptr);
    EXPECT_NE(e->GetView(), nullptr);  // from the view factory
    EXPECT_EQ(e->GetSource(), a);
    EXPECT_EQ(e->GetTarget(), b);
    EXPECT_EQ(a->OutEdges(), std::vector<GraphEdge*>{e});
    EXPECT_EQ(b->InEdges(), std::vector<GraphEdge*>{e});

    EXPECT_EQ(g.AddEdge(a, stranger), nullptr);
    EXPECT_EQ(g.AddEdge(stranger, a), nullptr);
    EXPECT_EQ(g.AddEdge(a, nullptr), nullptr);
    EXPECT_EQ(g.Edges().size(), 1u);
    EXPECT_FALSE(g.Contains(stranger));
    // A self-loop is an edge like any other.
    EXPECT_NE(g.AddEdge(a, a), nullptr);
}

TEST_F(DigraphTest, RemovingANodeTakesItsEdgesAndTellsTheListenersFirst)
{
    Digraph g;
    Named n(g, "abc", {"ab", "bc", "ca"});
    Recorder rec;
    g.AddListener(&rec);
    g.Select(n.node['b'], false);
    g.Select(g.Edges()[0], true);
    GraphEdge* ab = g.Edges()[0];
    GraphEdge* bc = g.Edges()[1];

    g.RemoveNode(n.node['b']);
    EXPECT_EQ(n.shown(), "ac");
    EXPECT_EQ(n.shownEdges(), (std::set<std::string>{"ca"}));
    EXPECT_TRUE(g.SelectedObjects().empty());
    ASSERT_EQ(rec.removed.size(), 3u);
    // The edges go before their node.
    EXPECT_TRUE(std::find(rec.removed.begin(), rec.removed.end(), ab) != rec.removed.end());
    EXPECT_TRUE(std::find(rec.removed.begin(), rec.removed.end(), bc) != rec.removed.end());
    EXPECT_EQ(rec.removed.back(), n.node['b']);
    EXPECT_TRUE(n.node['a']->OutEdges().empty());
    EXPECT_EQ(n.node['c']->OutEdges().size(), 1u);

    // A node of another graph is left alone.
    Digraph other;
    GraphNode* x = other.AddNode();
    g.RemoveNode(x);
    EXPECT_EQ(other.Nodes().size(), 1u);
    g.RemoveListener(&rec);
}

TEST_F(DigraphTest, SelectionExtendsReplacesAndDropsWhatIsHidden)
{
    Digraph g;
    Named n(g, "abc", {"ab"});
    g.Select(n.node['a'], false);
    g.Select(n.node['b'], true);
    EXPECT_EQ(g.SelectedObjects(), (std::vector<GraphObject*>{n.node['a'], n.node['b']}));
    g.Select(n.node['c'], false);
    EXPECT_EQ(g.SelectedObjects(), std::vector<GraphObject*>{n.node['c']});
    EXPECT_FALSE(n.node['a']->IsSelected());

    g.Select(n.node['a'], true);
    g.Select(g.Edges()[0], true);
    g.HideNodes({n.node['a']});
    // The node and its edge are no longer drawn, so no longer selected.
    EXPECT_EQ(g.SelectedObjects(), std::vector<GraphObject*>{n.node['c']});
}

TEST_F(DigraphTest, HidingAllAndShowingSomeShowsEdgesOnlyBetweenShownNodes)
{
    Digraph g;
    Named n(g, "abcd", {"ab", "bc", "cd", "da"});
    g.Layout();
    EXPECT_FALSE(g.NeedsLayout());
    g.HideAll();
    EXPECT_EQ(n.shown(), "");
    EXPECT_TRUE(g.NeedsLayout());
    g.ShowNodes({n.node['a'], n.node['b'], n.node['d']});
    EXPECT_EQ(n.shown(), "abd");
    EXPECT_EQ(n.shownEdges(), (std::set<std::string>{"ab", "da"}));
    g.RestoreNode(n.node['c']);
    EXPECT_EQ(n.shown(), "abcd");
}

TEST_F(DigraphTest, FoldingPutsTheReachableNodesIntoOneFolderAndUnfoldingBringsThemBack)
{
    // r -> a -> b -> c, a -> d, x -> b, c -> a (a cycle back), d -> y.
    TaggedGraph g;
    Named n(g, "rabcdxy", {"ra", "ab", "bc", "ad", "xb", "ca", "dy"});
    n.node['a']->SetView(new PictureTextView(n.node['a'], 0, 1, 3));
    n.node['a']->SetCenter(QPointF(40, 70));
    g.Select(n.node['c'], false);

    GraphNode* folder = g.Fold(n.node['a']);
    ASSERT_NE(folder, nullptr);
    EXPECT_NE(dynamic_cast<TaggedNode*>(folder), nullptr);  // made by the graph's factory
    EXPECT_TRUE(g.IsFolded(folder));
    EXPECT_FALSE(g.IsFolded(n.node['a']));
    EXPECT_EQ(folder->GetText(), "a");  // assigned from the node
    EXPECT_EQ(folder->GetCenter(), QPointF(40, 70));
    ASSERT_NE(folder->GetView(), nullptr);
    EXPECT_STREQ(folder->GetView()->ClassName(), "PictureTextView");  // the node's view class
    EXPECT_EQ(folder->FoldedNodes().size(), 5u);  // a b c d y
    EXPECT_EQ(n.shown(), "rxa");                   // r, x and the folder
    EXPECT_TRUE(g.SelectedObjects().empty());      // c went into the folder
    // The edges that crossed the fold now meet the folder.
    std::set<std::string> crossing;
    for (GraphEdge* e : g.Edges())
        if (e->IsShown()) {
            EXPECT_TRUE(e->IsFoldEdge());
            crossing.insert(e->GetSource()->GetText() + e->GetTarget()->GetText());
        }
    EXPECT_EQ(crossing, (std::set<std::string>{"ra", "xa"}));
    EXPECT_EQ(g.Fold(n.node['b']), nullptr);  // folded already

    const size_t edges = 7;
    EXPECT_TRUE(g.Unfold(folder));
    EXPECT_EQ(n.shown(), "rabcdxy");
    EXPECT_EQ(g.Nodes().size(), 7u);
    EXPECT_EQ(g.Edges().size(), edges);
    EXPECT_FALSE(g.Unfold(n.node['a']));  // not a folder
}

TEST_F(DigraphTest, FoldsNestAndAFolderThatIsRemovedGivesItsNodesBack)
{
    Digraph g;
    Named n(g, "abc", {"ab", "bc"});
    GraphNode* inner = g.Fold(n.node['b']);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(n.shown(), "ab");  // a and the folder of b, c
    GraphNode* outer = g.Fold(n.node['a']);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->FoldedNodes(), (std::vector<GraphNode*>{n.node['a'], inner}));
    EXPECT_TRUE(g.Unfold(outer));
    EXPECT_EQ(n.shown(), "ab");  // the inner folder is back, still folded
    g.RemoveNode(inner);
    EXPECT_EQ(n.shown(), "abc");
    EXPECT_EQ(n.shownEdges(), (std::set<std::string>{"ab", "bc"}));
}

TEST_F(DigraphTest, ChildGraphsComeFromTheNavigationManagerAndKnowTheirOwner)
{
    NavigationMgrT<TaggedGraph> mgr;
    Digraph* main = mgr.GetGraph();
    ASSERT_NE(dynamic_cast<TaggedGraph*>(main), nullptr);
    EXPECT_EQ(mgr.GetGraph(), main);
    EXPECT_TRUE(main->OwnerNodes().empty());
    EXPECT_EQ(main->GetParentGraph(), nullptr);

    GraphNode* a = main->AddNode();
    Digraph* child = main->MakeChildGraph(a);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(dynamic_cast<TaggedGraph*>(child), nullptr);
    EXPECT_EQ(child->GetNavigationMgr(), &mgr);
    EXPECT_EQ(child->OwnerNodes(), std::vector<GraphNode*>{a});
    EXPECT_EQ(child->GetParentGraph(), main);
    Digraph* second = main->MakeChildGraph(a);
    EXPECT_EQ(main->ChildGraphs(a), (std::vector<Digraph*>{child, second}));

    // A grandchild is found from the main graph.
    GraphNode* c = child->AddNode();
    Digraph* grand = child->MakeChildGraph(c);
    GraphNode* g1 = grand->AddNode();
    EXPECT_EQ(mgr.Navigate(g1, main), grand);
    EXPECT_EQ(mgr.Navigate(a, main), main);
    Digraph stranger;
    EXPECT_EQ(mgr.Navigate(stranger.AddNode(), main), nullptr);
    EXPECT_EQ(main->MakeChildGraph(stranger.Nodes()[0]), nullptr);
}

TEST_F(DigraphTest, ExpandingShowsTheFirstChildGraphInsideTheNode)
{
    Digraph g;
    GraphNode* a = g.AddNode();
    a->SetView(new GraphNodeView(a));
    const QSizeF plain = a->GetSize();
    EXPECT_FALSE(g.Expand(a));  // no child graph yet
    Digraph* child = g.MakeChildGraph(a);
    Named n(*child, "xyz", {"xy", "xz"});
    g.Layout();
    ASSERT_TRUE(g.Expand(a));
    EXPECT_TRUE(g.IsExpanded(a));
    EXPECT_FALSE(child->NeedsLayout());  // laid out when expanded
    EXPECT_TRUE(g.NeedsLayout());
    const QRectF inner = child->ShownBounds();
    EXPECT_EQ(a->GetSize(), QSizeF(inner.width() + 2 * GraphNode::kFrameMargin,
                                   inner.height() + 2 * GraphNode::kFrameMargin + GraphNode::kFrameTitle));
    EXPECT_TRUE(g.Collapse(a));
    EXPECT_FALSE(g.IsExpanded(a));
    EXPECT_EQ(a->GetSize(), plain);
    EXPECT_FALSE(g.Collapse(a));
}

TEST_F(DigraphTest, ChildGraphsEndWithTheirNodeAndTellTheirListeners)
{
    Digraph g;
    GraphNode* a = g.AddNode();
    Digraph* child = g.MakeChildGraph(a);
    Recorder rec;
    child->AddListener(&rec);
    g.RemoveNode(a);
    EXPECT_EQ(rec.destroyed, std::vector<Digraph*>{child});
}

}  // namespace
