// Views of nodes and edges: the picture-and-text view's first picture from
// the resources with its key colour transparent, its size and drawing,
// replacing the picture; the view factories and their fallback to the
// kit's own; the straight edge between borders with its arrow and hit test.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "Digraph.h"
#include "GraphEdgeView.h"
#include "GraphViewFactory.h"
#include "ImageResources.h"
#include "PictureTextView.h"
#include "support/UiTestSupport.h"

namespace {

constexpr UINT kPicture = 9600;  // 45 x 45: blue with a magenta (key) border of 5 pixels

QImage Picture()
{
    QImage image(45, 45, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter(&image).fillRect(5, 5, 35, 35, QColor(0, 0, 200));
    return image;
}
const ImageResources::Entries s_pictures{{kPicture, &Picture}};

class GraphViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void TearDown() override
    {
        GraphViewFactory::RegisterNodeViewFactory(nullptr);
        GraphViewFactory::RegisterEdgeViewFactory(nullptr);
    }
    // Draws a view at (0, 0) on white.
    static QImage Render(GraphNodeView& view)
    {
        const QSizeF size = view.GetSize();
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        view.Draw(p, QRectF(QPointF(0, 0), size));
        return image;
    }
    Digraph graph;
};

TEST_F(GraphViewTest, APictureTextViewShowsItsPictureKeyedWithTheTextUnderIt)
{
    GraphNode* node = graph.AddNode();
    node->SetText("CICS Region: PRD1");
    PictureTextView view(node, kPicture, 1, 3);
    ASSERT_FALSE(view.GetPicture().isNull());
    EXPECT_EQ(view.GetPicture().size(), QSize(45, 45));
    const QSizeF size = view.GetSize();
    EXPECT_GE(size.height(), 45 + 3 * 3 + 10);  // margins, picture, a line of text
    const QImage drawn = Render(view);
    const int left = static_cast<int>(size.width() / 2 - 22.5);
    EXPECT_EQ(drawn.pixelColor(left + 20, 3 + 20), QColor(0, 0, 200));  // the picture
    EXPECT_EQ(drawn.pixelColor(left + 1, 3 + 1), QColor(Qt::white));     // its key border is not drawn
    // Some text is drawn under the picture.
    int dark = 0;
    for (int y = 3 + 45 + 3; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) dark += qGray(drawn.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);

    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    view.SetPicture(red);
    EXPECT_EQ(view.GetPicture().size(), QSize(30, 20));
    view.ReleasePicture();
    EXPECT_TRUE(view.GetPicture().isNull());
    // Without a picture only the text remains: a smaller view.
    EXPECT_LT(view.GetSize().height(), size.height());
}

TEST_F(GraphViewTest, AnUnknownPictureLeavesTheViewWithoutOneAndLongTextsAreCut)
{
    GraphNode* node = graph.AddNode();
    node->SetText(std::string(400, 'W'));
    PictureTextView view(node, 1, 1, 3);
    EXPECT_TRUE(view.GetPicture().isNull());
    EXPECT_LE(view.GetSize().width(), GraphNodeView::GetMaxTextWidth() + 2 * 3 + 1);
}

GraphNodeView* SpecialViews(GraphNode& node, const char* viewClass)
{
    if (std::strcmp(viewClass, "Special") == 0) return new PictureTextView(&node, kPicture, 0, 0);
    return GraphViewFactory::DefaultNodeView(node, viewClass);
}

struct CountingEdgeView : GraphEdgeView {
    using GraphEdgeView::GraphEdgeView;
    static inline int made = 0;
};
GraphEdgeView* CountingEdges(GraphEdge& edge)
{
    ++CountingEdgeView::made;
    return new CountingEdgeView(&edge);
}

TEST_F(GraphViewTest, RegisteredFactoriesMakeTheViewsAndPassOtherNamesToTheKits)
{
    GraphNode* node = graph.AddNode();
    struct Case {
        const char* name;
        const char* made;  // the class made, null for none
    };
    const Case kit[] = {{"GraphNodeView", "GraphNodeView"}, {"PictureTextView", "PictureTextView"},
                        {"Special", nullptr}, {"", nullptr}};
    for (const Case& c : kit) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GraphNodeView> v(GraphViewFactory::MakeNodeView(*node, c.name));
        ASSERT_EQ(v != nullptr, c.made != nullptr);
        if (v) {
            EXPECT_STREQ(v->ClassName(), c.made);
        }
    }
    EXPECT_EQ(GraphViewFactory::MakeNodeView(*node, nullptr), nullptr);

    GraphViewFactory::RegisterNodeViewFactory(&SpecialViews);
    std::unique_ptr<GraphNodeView> special(GraphViewFactory::MakeNodeView(*node, "Special"));
    ASSERT_NE(special, nullptr);
    EXPECT_FALSE(static_cast<PictureTextView&>(*special).GetPicture().isNull());
    std::unique_ptr<GraphNodeView> plain(GraphViewFactory::MakeNodeView(*node, "GraphNodeView"));
    EXPECT_STREQ(plain->ClassName(), "GraphNodeView");

    GraphViewFactory::RegisterEdgeViewFactory(&CountingEdges);
    GraphEdge* e = graph.AddEdge(node, graph.AddNode());
    EXPECT_EQ(CountingEdgeView::made, 1);
    EXPECT_NE(dynamic_cast<CountingEdgeView*>(e->GetView()), nullptr);
    GraphViewFactory::RegisterEdgeViewFactory(nullptr);
    EXPECT_EQ(dynamic_cast<CountingEdgeView*>(graph.AddEdge(node, node)->GetView()), nullptr);
}

TEST_F(GraphViewTest, AnEdgeWithoutARouteRunsStraightBetweenBordersWithItsArrowAtTheTarget)
{
    GraphNode* a = graph.AddNode();
    GraphNode* b = graph.AddNode();
    a->SetCenter(QPointF(0, 0));    // 40 x 20 boxes
    b->SetCenter(QPointF(200, 0));
    GraphEdge* e = graph.AddEdge(a, b);
    GraphEdgeView& v = *e->GetView();
    const QPainterPath path = v.GetPath();
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(20, 0));  // a's right border
    const QPolygonF arrow = v.GetArrow();
    ASSERT_FALSE(arrow.isEmpty());
    EXPECT_EQ(arrow.first(), QPointF(180, 0));  // the tip on b's left border

    struct Case {
        QPointF at;
        bool hit;
    };
    for (Case c : {Case{{100, 0}, true}, {{100, 2.5}, true}, {{100, 6}, false}, {{178, 0}, true}, {{10, 0}, false}}) {
        SCOPED_TRACE(c.at.x());
        EXPECT_EQ(v.HitTest(c.at, 3.0), c.hit);
    }
    // Both ends in one place: no arrow, nothing to hit.
    b->SetCenter(QPointF(0, 0));
    EXPECT_TRUE(v.GetArrow().isEmpty());
}

}  // namespace
