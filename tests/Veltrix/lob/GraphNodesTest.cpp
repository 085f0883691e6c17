// The graph view's nodes, edges and graphs on a model held in memory:
// nodes filled from objects and from result rows, copies with their
// parents, the node index of the graph, the alert filter, the node view's
// picture made once from the icon name with the state overlay, and the
// view factories the console registers with the kit.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "../../QELModelC/facade/FacadeFixture.h"
#include "GraphViewFactories.h"
#include "GraphViewFactory.h"
#include "ImageResources.h"
#include "ObjectImages.h"
#include "PictureTextView.h"
#include "QELDigraph.h"
#include "QELGUIImage.h"
#include "QELGraphEdgeView.h"
#include "QELGraphNodeView.h"
#include "QELNavigationMgr.h"
#include "../app/AppTestSupport.h"
#include "support/UiTestSupport.h"

namespace {

// Attribute numbers of this test. addMeta registers them under their names, which ties the values
// the tests set by number to the attributes looked up by name.
enum : uint32_t { kAlert = 70, kPriority = 71, kOwned = 72, kLargeIcon = 73, kLargeDeleted = 74 };

// Resource 700: solid blue, 45 x 45, with one key-coloured pixel at (2, 40).
constexpr UINT kBlueBitmap = 700;
// One even colour makes a change at a given pixel easy to tell. The key-coloured pixel lies at the
// lower left, away from the top right corner where the state overlay is drawn.
QImage BlueBitmap()
{
    QImage image(45, 45, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    image.setPixelColor(2, 40, QColor(255, 0, 255));
    return image;
}
// At namespace scope, so the entry is constructed before the first test runs; the icon name "#700"
// in the tests stands for this number.
const ImageResources::Entries s_bitmaps{{kBlueBitmap, &BlueBitmap}};

class GraphNodesTest : public FacadeFixture {
protected:
    static void SetUpTestSuite()
    {
        // The application comes first because the Qt pixmaps used for the pictures need a running
        // QGuiApplication.
        uitest::EnsureApplication();
        apptest::UseTestRegistry();  // the overlay setting is read there
        InstallObjectImages();
    }
    void TearDown() override
    {
        // The registered factories are global to the process, so they are taken out again here;
        // otherwise the views made in a later test would depend on which test ran before it.
        GraphViewFactory::RegisterNodeViewFactory(nullptr);
        GraphViewFactory::RegisterEdgeViewFactory(nullptr);
        FacadeFixture::TearDown();
    }
    void addMeta(std::vector<metatables::Rows>& t) override
    {
        using V = QELVariant;
        // Builds one attribute row. The attributes are defined on ROOT, yet the tests set them on
        // MVSS, CICS and LOB objects. Type 1 is used for the three number-valued attributes and 2
        // for the two icon names.
        auto attr = [](int32_t id, const char* name, int32_t type) {
            return std::vector<V>{V("ROOT"), V(id), V(name), V(type), V(0), V(""), V(name), V(""), V(""), V(0)};
        };
        t[MD::ObjAttr].push_back(attr(kAlert, "AlertStateID", 1));
        t[MD::ObjAttr].push_back(attr(kPriority, "PriorityID", 1));
        t[MD::ObjAttr].push_back(attr(kOwned, "HasOwnershipNote", 1));
        t[MD::ObjAttr].push_back(attr(kLargeIcon, "LargeIconName", 2));
        t[MD::ObjAttr].push_back(attr(kLargeDeleted, "LargeDeletedIconName", 2));
    }
    void typeIcon(const char* cid, uint32_t attr, const char* name)
    {
        // The look-up answers a const type, hence the cast. The icon is put on the type itself and
        // not on an object, so it counts for each object of that class the test makes.
        const_cast<ObjType&>(type(cid)).insertAttribute(new QELVField(attr, QELVariant(name)));
    }
    // A node of the graph, filled from a row.
    QELGraphNode* rowNode(QELDigraph& g, const ObjID& id, unsigned long state, const char* icon = "",
                          bool owned = false)
    {
        // QELDigraph makes its own kind of node behind the kit's pointer type, which is what makes
        // the static cast valid.
        auto* n = static_cast<QELGraphNode*>(g.NewNode());
        QELGraphNodeData d;
        d.objID = id;
        d.alertState = state;
        d.ownershipNote = owned;
        d.name = "obj" + std::to_string(id.objNum());
        d.label = "Class: " + d.name;
        d.iconName = icon;
        // The data goes in before the node is inserted, because the graph files a node under the
        // id it has at that moment; the other way round FindNode would not know it by this id.
        n->SetData(d);
        g.InsertNode(n);
        return n;
    }
    // Draws a node's view and answers the drawing.
    static QImage Render(QELGraphNodeView& view)
    {
        // The image has the view's own size, so nothing is cut off. Drawing is also what makes the
        // view's picture, so the tests call this before they look at it.
        const QSizeF size = view.GetSize();
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(QColor(200, 200, 200));
        QPainter p(&image);
        view.Draw(p, QRectF(QPointF(0, 0), size));
        return image;
    }
};

TEST_F(GraphNodesTest, ANodeFromAnObjectTakesItsStateNameLabelAndTheLargeIconOfItsType)
{
    typeIcon("MVSS", kLargeIcon, "#700");
    typeIcon("CICS", kLargeIcon, "#701");
    // CICS has both icons, so the entry whose object was deleted shows which one is taken: "#702"
    // and not "#701". LOB gets no icon here, which is the case where the node keeps its "#1".
    typeIcon("CICS", kLargeDeleted, "#702");
    // The expected values after the fill. In the first case the byte 0 turns the ownership note
    // from true to false, and state and priority go from 9 to 3 and 2. In the second the state is
    // a 16-bit 2 and the priority an unsigned 4, so both stay at 9. The label is the class text,
    // ": " and the object's name.
    struct Case {
        const char* what;
        QELLOBObj* obj;
        unsigned long state, priority;
        bool owned;
        const char* label;
        const char* icon;
    };
    // Before each fill the node holds state 9, priority 9, an ownership
    // note and the icon "#1": values of other types leave them.
    const Case cases[] = {
        {"typed values", make(nullptr, "MVSS", ObjID(1, kMVSS),
                              {number(kAlert, 3), number(kPriority, 2), QELVField(kOwned, QELVariant(uint8_t(0)))}, "SYSA"),
         3, 2, false, "MVSS: SYSA", "#700"},
        {"other types", make(nullptr, "MVSS", ObjID(2, kMVSS),
                             {QELVField(kAlert, QELVariant(int16_t(2))), QELVField(kPriority, QELVariant(uint32_t(4))),
                              number(kOwned, 1)}, "SYSB"),
         9, 9, true, "MVSS: SYSB", "#700"},
        {"null values", make(nullptr, "MVSS", ObjID(3, kMVSS), {QELVField(kAlert, QELV_LONG)}, "SYSC"),
         9, 9, true, "MVSS: SYSC", "#700"},
        {"no icon of the type", make(nullptr, "LOB", ObjID(4, kLOB), {number(kAlert, 1)}, "Payroll"),
         1, 9, true, "LOB: Payroll", "#1"},
        {"an entry whose object was deleted",
         make(nullptr, "LOB", ObjID(5, kLOB),
              {text(kLinkedCID, "MVSS"), number(kDeletedID, 4711), text(kDeletedCID, "CICS")}, "Gone"),
         9, 9, true, "CICS: Gone", "#702"},  // the type it stood for, as the tree shows it
    };
    QELDigraph g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh node for each case, never inserted into the graph, so it may live on the stack
        // and go at the end of the pass.
        QELGraphNode node(&g);
        QELGraphNodeData before;
        // Values no case expects to be written, so a field left alone can be told from one that
        // was set to zero.
        before.alertState = 9, before.priority = 9, before.ownershipNote = true, before.iconName = "#1";
        node.SetData(before);
        node.InitFromObject(*c.obj, TRUE);
        EXPECT_EQ(node.GetObjID(), c.obj->objID());
        EXPECT_EQ(node.GetAlertState(), c.state);
        EXPECT_EQ(node.GetPriority(), c.priority);
        EXPECT_EQ(node.HasOwnershipNote(), c.owned);
        EXPECT_EQ(node.GetName(), c.obj->name());
        EXPECT_EQ(node.GetLabel(), c.label);
        EXPECT_EQ(node.GetIconName(), c.icon);
    }
}

TEST_F(GraphNodesTest, AnObjectOfAnUnknownClassIsLabelledByItsNameAlone)
{
    // The object is made as an MVSS, but its id carries the class number 99. The label follows the
    // id, so no class text is found and no ": " is put before the name.
    QELLOBObj* odd = make(nullptr, "MVSS", ObjID(9, 99), {}, "Stray");
    ASSERT_NE(odd, nullptr);
    QELDigraph g;
    QELGraphNode node(&g);
    node.InitFromObject(*odd, FALSE);
    EXPECT_EQ(node.GetLabel(), "Stray");
}

TEST_F(GraphNodesTest, RowsAddTheirParentAndCopiesTakeExactlyTheOthersParents)
{
    QELDigraph g;
    QELGraphNode a(&g), b(&g);
    QELGraphNodeData d;
    d.objID = ObjID(7, kCICS);
    d.parentID = ObjID(1, kMVSS);
    d.rowValue = -12;
    d.childMethod = "GetDescendents";
    a.SetData(d);
    d.parentID = ObjID();  // no parent: nothing added
    // SetData adds the parent of the data to the list and does not replace the list: after the
    // first call it holds object 1, and this call with a null parent leaves it so.
    a.SetData(d);
    a.AddParentID(ObjID(2, kMVSS));
    a.AddParentID(ObjID(3, kMVSS));
    EXPECT_EQ(a.GetParents(), (std::vector<ObjID>{ObjID(1, kMVSS), ObjID(2, kMVSS), ObjID(3, kMVSS)}));

    // A parent that only b has. It must be gone after the copy, which shows that CopyFrom replaces
    // the list where SetData would add to it.
    b.AddParentID(ObjID(99, kLOB));
    b.CopyFrom(a);
    EXPECT_EQ(b.GetParents(), a.GetParents());
    EXPECT_EQ(b.GetObjID(), ObjID(7, kCICS));
    EXPECT_EQ(b.GetRowValue(), -12);
    EXPECT_EQ(b.GetChildMethod(), "GetDescendents");

    // Assignment takes the kit's part too, but only from a graph-view node.
    a.SetText("kit text");
    // The new node has neither text nor parents of its own, so what it shows after Assign came
    // from a.
    QELGraphNode c(&g);
    c.Assign(a);
    EXPECT_EQ(c.GetText(), "kit text");
    EXPECT_EQ(c.GetParents().size(), 3u);
    GraphNode plain(&g);
    plain.SetText("plain");
    // A kit node has no graph-view values to give, so the assignment leaves the whole node alone,
    // down to the text "kit text" that a kit node could have supplied.
    c.Assign(plain);
    EXPECT_EQ(c.GetText(), "kit text");
    EXPECT_EQ(c.GetObjID(), ObjID(7, kCICS));
}

TEST_F(GraphNodesTest, TheIndexFindsTheLaterNodeOfAnIdAndForgetsRemovedNodes)
{
    QELDigraph g;
    QELGraphNode* first = rowNode(g, ObjID(5, kCICS), 1);
    EXPECT_EQ(g.FindNode(ObjID(5, kCICS)), first);
    // A second node with the same id is allowed: both stay in the graph, while the index points to
    // the one inserted last.
    QELGraphNode* second = rowNode(g, ObjID(5, kCICS), 2);
    EXPECT_EQ(g.Nodes().size(), 2u);
    EXPECT_EQ(g.FindNode(ObjID(5, kCICS)), second);
    EXPECT_EQ(g.FindNode(ObjID(6, kCICS)), nullptr);

    // The id a node had when it was inserted counts.
    QELGraphNode* moved = rowNode(g, ObjID(8, kCICS), 1);
    // Changing the id of a node already in the graph does not refile it: it is still found under 8
    // and not under 9.
    QELGraphNodeData d;
    d.objID = ObjID(9, kCICS);
    moved->SetData(d);
    EXPECT_EQ(g.FindNode(ObjID(8, kCICS)), moved);
    EXPECT_EQ(g.FindNode(ObjID(9, kCICS)), nullptr);

    // The node's id is 9 by now, yet its entry under 8 has to go. Removal therefore cannot go by
    // the current id alone, or the index would keep a pointer to a node that left.
    g.RemoveNode(moved);
    EXPECT_EQ(g.FindNode(ObjID(8, kCICS)), nullptr);
    // The index does not fall back to the earlier node: object 5 is no longer found although the
    // first node with that id is still in the graph.
    g.RemoveNode(second);
    EXPECT_EQ(g.FindNode(ObjID(5, kCICS)), nullptr);
    EXPECT_EQ(g.Nodes(), std::vector<GraphNode*>{first});
}

TEST_F(GraphNodesTest, TheAlertFilterShowsTheStatesSwitchedOnAndNeverStateZero)
{
    QELDigraph g;
    std::map<unsigned long, QELGraphNode*> byState;
    // States 0 and 4 are in the graph as well, though no switch belongs to them: red is state 3,
    // yellow 2 and green 1, so neither turns up in an expected list.
    for (unsigned long s : {0ul, 1ul, 2ul, 3ul, 4ul}) byState[s] = rowNode(g, ObjID(uint32_t(10 + s), kCICS), s);
    struct Case {
        bool red, yellow, green;
        std::vector<unsigned long> shown;
    };
    // The cases run one after the other on the same graph. The last one repeats the first after
    // nodes were hidden, so it also checks that a filter switched on again brings its nodes back.
    const Case cases[] = {
        {true, true, true, {1, 2, 3}}, {true, false, true, {1, 3}}, {false, false, false, {}},
        {false, true, false, {2}},     {true, true, true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.red) + std::to_string(c.yellow) + std::to_string(c.green));
        g.SetAlertFilter(c.red, c.yellow, c.green);
        EXPECT_TRUE(g.ApplyAlertFilter());
        std::vector<unsigned long> shown;
        // The map runs in ascending order of state, so the list comes out sorted and can be
        // compared with the expected one as it is.
        for (auto& [state, node] : byState) {
            EXPECT_EQ(g.PassesAlertFilter(*node), node->IsShown());
            if (node->IsShown()) shown.push_back(state);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(GraphNodesTest, TheNodeViewMakesItsPictureOnceFromTheIconNameWithTheStateOverlay)
{
    QELDigraph g;
    // The expected picture for a node without an icon name: bitmap 311 with transparency and no
    // overlay, even though that case has state 3.
    const QImage plain311 = ImageResources::MakeTransparent(ImageResources::LoadBitmapImage(311));
    struct Case {
        const char* icon;
        unsigned long state;
        const char* expect;  // "default": the first picture; "blue" or "311": prepared with the overlay
    };
    // The third case names a resource that does not exist, so 311 takes its place; unlike the case
    // with the empty name it is prepared with the overlay of its state.
    const Case cases[] = {{"", 3, "default"}, {"#700", 3, "blue"}, {"#999", 2, "311"}, {"#700", 1, "blue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        QELGraphNode* node = rowNode(g, ObjID(1, kCICS), c.state, c.icon);
        QELGraphNodeView view(node);
        EXPECT_EQ(node->GetText(), node->GetLabel());
        EXPECT_FALSE(view.IsPictureMade());
        Render(view);
        EXPECT_TRUE(view.IsPictureMade());
        // Pictures are compared in one pixel format, so that a difference between two images is
        // one of colour and not of how they are stored.
        const QImage picture = view.GetPicture().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), QSize(45, 45));
        if (std::string(c.expect) == "default") {
            EXPECT_EQ(picture, plain311.convertToFormat(QImage::Format_RGB32));
            continue;
        }
        // Prepared: the key colour became white, and the state's overlay
        // (none for green) sits in the top right corner.
        QImage expected(45, 45, QImage::Format_RGB32);
        QImage* source = nullptr;
        ASSERT_GT(LoadImageA(std::string(c.expect) == "blue" ? 700 : 311, source, 45), 0);
        // LoadImageA hands a new image back through the pointer; the holder frees it even when the
        // assertion below leaves the test early.
        std::unique_ptr<QImage> held(source);
        ASSERT_TRUE(CvtBitmapToDisplayFormat(source, c.state, false, kQELColourKey, 0xFFFFFF, true, 45, 45));
        EXPECT_EQ(picture, source->convertToFormat(QImage::Format_RGB32));
        if (std::string(c.expect) == "blue") {
            // The comparison above uses the same preparing function for its expected image, so
            // these pixels are checked by value as well: the key pixel is white, the blue
            // elsewhere is untouched, and (35, 10) in the overlay's corner differs from blue
            // unless the state is 1.
            EXPECT_EQ(picture.pixelColor(2, 40), QColor(Qt::white));
            EXPECT_EQ(picture.pixelColor(5, 30), QColor(0, 0, 255));
            const bool overlay = picture.pixelColor(35, 10) != QColor(0, 0, 255);
            EXPECT_EQ(overlay, c.state != 1);
        }
    }

    // A later change of state leaves the picture as it was made.
    QELGraphNode* node = rowNode(g, ObjID(2, kCICS), 1, "#700");
    // The view is drawn once at state 1, which has no overlay. State 3 would add one, so an equal
    // picture after the second drawing shows that the first was kept.
    QELGraphNodeView view(node);
    Render(view);
    const QImage before = view.GetPicture().toImage();
    node->SetAlertState(3);
    Render(view);
    EXPECT_EQ(view.GetPicture().toImage(), before);
}

TEST_F(GraphNodesTest, TheConsolesFactoriesMakeItsViewsAndLeaveOtherNamesToTheKit)
{
    RegisterGraphViewFactories();
    QELDigraph g;
    QELGraphNode* node = rowNode(g, ObjID(1, kCICS), 1);
    // The qualified call goes past the override in QELDigraph, which would make a graph-view node.
    GraphNode* plain = g.Digraph::NewNode();  // a kit node
    g.InsertNode(plain);
    struct Case {
        GraphNode* node;
        const char* name;
        const char* made;  // null: none
    };
    // The first three names give a view for a graph-view node, the unknown name gives none, and
    // neither does the console's view name asked for a plain kit node.
    const Case cases[] = {{node, "QELGraphNodeView", "QELGraphNodeView"},
                          {node, "PictureTextView", "PictureTextView"},
                          {node, "GraphNodeView", "GraphNodeView"},
                          {node, "SomethingElse", nullptr},
                          {plain, "QELGraphNodeView", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The caller owns the view that is made, so the holder frees it at the end of each pass.
        std::unique_ptr<GraphNodeView> v(GraphViewFactory::MakeNodeView(*c.node, c.name));
        ASSERT_EQ(v != nullptr, c.made != nullptr);
        if (v) {
            EXPECT_STREQ(v->ClassName(), c.made);
        }
    }

    // Every edge of the graph is a "PHYC" edge with the console's view.
    GraphEdge* e = g.AddEdge(node, plain);
    auto* edge = dynamic_cast<QELGraphEdge*>(e);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetLinkType(), "PHYC");
    auto* view = dynamic_cast<QELGraphEdgeView*>(e->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGraphEdge(), edge);

    QELGraphEdge other(&g, "LOBC");
    // Assign takes the link type from another graph-view edge, so "LOBC" becomes "PHYC"; the kit
    // edge below has no link type and leaves "LOBL" as it was.
    other.Assign(*edge);
    EXPECT_EQ(other.GetLinkType(), "PHYC");
    QELGraphEdge third(&g, "LOBL");
    GraphEdge kitEdge(&g);
    third.Assign(kitEdge);
    EXPECT_EQ(third.GetLinkType(), "LOBL");
}

TEST_F(GraphNodesTest, AFoldedNodeIsStoodInForByAGraphViewNodeWithItsValues)
{
    RegisterGraphViewFactories();
    QELNavigationMgr mgr;
    auto* g = dynamic_cast<QELDigraph*>(mgr.GetGraph());
    ASSERT_NE(g, nullptr);
    // The one node here with a high state and an ownership note, so the folder can show that it
    // took both from it.
    QELGraphNode* top = rowNode(*g, ObjID(1, kMVSS), 3, "#700", true);
    top->SetView(new QELGraphNodeView(top));
    QELGraphNode* below = rowNode(*g, ObjID(2, kCICS), 1);
    below->AddParentID(top->GetObjID());
    g->AddEdge(top, below);

    // The folder carries the same id as the node it stands for. As the node that came later it
    // would win in the index by the usual rule, so the graph has to keep it out of there.
    auto* folder = dynamic_cast<QELGraphNode*>(g->Fold(top));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetObjID(), top->GetObjID());
    EXPECT_EQ(folder->GetAlertState(), 3u);
    EXPECT_TRUE(folder->HasOwnershipNote());
    ASSERT_NE(dynamic_cast<QELGraphNodeView*>(folder->GetView()), nullptr);
    EXPECT_EQ(folder->GetText(), top->GetLabel());
    // The index kept the nodes of their ids.
    EXPECT_EQ(g->FindNode(ObjID(1, kMVSS)), top);
    EXPECT_TRUE(g->Unfold(folder));
    EXPECT_EQ(g->FindNode(ObjID(1, kMVSS)), top);
    // The folder has left the graph and the two nodes are back; the folder pointer is not used
    // after Unfold.
    EXPECT_EQ(g->Nodes().size(), 2u);

    // Child graphs of the manager's graphs are graph-view graphs too.
    EXPECT_NE(dynamic_cast<QELDigraph*>(g->MakeChildGraph(top)), nullptr);
}

}  // namespace
