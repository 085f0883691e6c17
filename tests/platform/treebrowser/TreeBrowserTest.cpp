// The tree browser: structure and ids, expansion events (synchronous, with
// children added in the handler), the disk's isometries, the hyperbolic and
// the four layered layouts with their hit tests, focus, spacing, found
// marks, mouse, expander clicks and the drop handlers.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "COleDataObject.h"
#include "TreeBrowser.h"
#include "support/UiTestSupport.h"

namespace {

using NodeId = TreeBrowser::NodeId;

class TreeBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tb.resize(800, 600);
        tb.SetAnimated(false);
    }
    // root -> a, b; a -> a1, a2, a3; b -> b1
    void Fill()
    {
        a = tb.AddChild(tb.Root());
        b = tb.AddChild(tb.Root());
        a1 = tb.AddChild(a);
        a2 = tb.AddChild(a);
        a3 = tb.AddChild(a);
        b1 = tb.AddChild(b);
    }
    struct App {
        App() { uitest::EnsureApplication(); }
    } app;
    TreeBrowser tb;
    NodeId a = 0, b = 0, a1 = 0, a2 = 0, a3 = 0, b1 = 0;
};

TEST(MobiusTest, TranslationInverseAndComposition)
{
    const std::complex<double> c(0.3, -0.5), z(-0.2, 0.4);
    Mobius t = Mobius::Translation(c);
    EXPECT_NEAR(std::abs(t(0.0) - c), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(t.Inverse()(t(z)) - z), 0.0, 1e-12);
    Mobius r = Mobius::Rotation(1.1);
    EXPECT_NEAR(std::abs((t * r)(z) - t(r(z))), 0.0, 1e-12);
    // An isometry keeps the disk: points inside stay inside, the rim stays.
    EXPECT_LT(std::abs((t * r)(z)), 1.0);
    EXPECT_NEAR(std::abs(t(std::polar(1.0, 2.0))), 1.0, 1e-12);
    // The hyperbolic distance from 0 is split, not the Euclidean one.
    std::complex<double> q(0.9, 0.0);
    EXPECT_NEAR(std::atanh(std::abs(HyperbolicFraction(q, 0.5))), std::atanh(0.9) / 2.0, 1e-12);
}

TEST_F(TreeBrowserTest, StructureIdsAreNeverReusedAndEnumerationFollowsTheTree)
{
    Fill();
    EXPECT_EQ(tb.Nodes(), (std::vector<NodeId>{tb.Root(), a, a1, a2, a3, b, b1}));
    EXPECT_EQ(tb.AddChild(12345), 0);
    EXPECT_EQ(tb.Parent(a2), a);

    ASSERT_TRUE(tb.RemoveNode(a));
    EXPECT_EQ(tb.Nodes(), (std::vector<NodeId>{tb.Root(), b, b1}));
    for (NodeId gone : {a, a1, a2, a3})
        EXPECT_FALSE(tb.Contains(gone));
    EXPECT_FALSE(tb.RemoveNode(a));

    NodeId c = tb.AddChild(b1);
    std::set<NodeId> used{tb.Root(), a, b, a1, a2, a3, b1};
    EXPECT_EQ(used.count(c), 0u) << "a removed id came back";

    // The root survives; only its subtree goes.
    EXPECT_TRUE(tb.RemoveNode(tb.Root()));
    EXPECT_EQ(tb.Nodes(), std::vector<NodeId>{tb.Root()});
    NodeId d = tb.AddChild(tb.Root());
    tb.RemoveAllButRoot();
    EXPECT_EQ(tb.NodeCount(), 1);
    EXPECT_FALSE(tb.Contains(d));
    EXPECT_GT(tb.AddChild(tb.Root()), d);
}

TEST_F(TreeBrowserTest, ExpandingRunsBeforeTheCallReturnsAndItsChildrenAreShown)
{
    Fill();
    tb.SetExpanded(a, false);
    EXPECT_FALSE(tb.IsVisible(a1));
    EXPECT_FALSE(tb.ExpanderRect(a).isEmpty()) << "a collapsed node with children shows an expander";

    std::vector<NodeId> expanding, collapsed;
    NodeId added = 0;
    tb.onExpanding = [&](NodeId n) {
        expanding.push_back(n);
        // The program loads children now: a placeholder goes, real ones come.
        tb.RemoveNode(a1);
        added = tb.AddChild(n);
    };
    tb.onCollapsed = [&](NodeId n) { collapsed.push_back(n); };

    tb.SetExpanded(a, true);
    ASSERT_EQ(expanding, std::vector<NodeId>{a});
    EXPECT_TRUE(tb.IsExpanded(a));
    EXPECT_TRUE(tb.IsVisible(added));
    EXPECT_FALSE(tb.NodeRect(added).isEmpty());

    // Expanding what is expanded, and collapsing from the program, raise nothing.
    tb.SetExpanded(a, true);
    tb.SetExpanded(a, false);
    EXPECT_EQ(expanding.size(), 1u);
    EXPECT_TRUE(collapsed.empty());

    // The user's clicks on the expander expand (raising expanding) and
    // collapse (raising collapsed).
    QRectF er = tb.ExpanderRect(a);
    ASSERT_FALSE(er.isEmpty());
    QTest::mouseClick(&tb, Qt::LeftButton, {}, er.center().toPoint());
    EXPECT_EQ(expanding.size(), 2u);
    EXPECT_TRUE(tb.IsExpanded(a));
    er = tb.ExpanderRect(a);
    QTest::mouseClick(&tb, Qt::LeftButton, {}, er.center().toPoint());
    EXPECT_EQ(collapsed, std::vector<NodeId>{a});
    EXPECT_FALSE(tb.IsExpanded(a));
}

// Every layout: each drawn node is found by a hit at its centre, nothing is
// hit off the nodes, and no two drawn boxes of one level's siblings overlap
// in the layered layouts.
TEST_F(TreeBrowserTest, HitTestFindsEachNodeInEveryLayout)
{
    Fill();
    for (int layout : {TreeBrowser::kHyperbolic, TreeBrowser::kTopDown, TreeBrowser::kLeftRight,
                       TreeBrowser::kRightLeft, TreeBrowser::kBottomUp}) {
        SCOPED_TRACE(layout);
        tb.SetLayout(layout);
        EXPECT_EQ(tb.DrawnCount(), 7);
        for (NodeId n : tb.Nodes()) {
            QRectF r = tb.NodeRect(n);
            ASSERT_FALSE(r.isEmpty()) << n;
            EXPECT_EQ(tb.HitTest(r.center()), n);
            EXPECT_TRUE(QRectF(0, 0, 800, 600).contains(r.center())) << n;
        }
        EXPECT_EQ(tb.HitTest(QPointF(1, 1)), 0);
        EXPECT_EQ(tb.HitTest(QPointF(-50, 300)), 0);
    }
    // Where the layered layouts grow from: the root above, left of, right
    // of or below its children.
    struct Case {
        int layout;
        bool rootBefore;  // root's coordinate is smaller
        bool vertical;    // compared along y
    } cases[] = {{TreeBrowser::kTopDown, true, true},
                 {TreeBrowser::kBottomUp, false, true},
                 {TreeBrowser::kLeftRight, true, false},
                 {TreeBrowser::kRightLeft, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        tb.SetLayout(c.layout);
        QPointF r = tb.NodeRect(tb.Root()).center(), k = tb.NodeRect(a1).center();
        double rv = c.vertical ? r.y() : r.x(), kv = c.vertical ? k.y() : k.x();
        EXPECT_EQ(rv < kv, c.rootBefore);
        QRectF s1 = tb.NodeRect(a1), s2 = tb.NodeRect(a2), s3 = tb.NodeRect(a3);
        EXPECT_FALSE(s1.intersects(s2));
        EXPECT_FALSE(s2.intersects(s3));
    }
}

TEST_F(TreeBrowserTest, BoxesGiveTheirLabelsRoomUpToAWidthAndTreeRowsDoNotOverlap)
{
    Fill();
    const QString longer = "CICS Region: CICSPA2 of the production plex  ";
    tb.SetTypeLabel(tb.Root(), longer);
    tb.SetTypeLabel(a, "Sys");
    tb.SetTypeLabel(b, QString(300, 'W'));
    QFont f = tb.font();
    f.setPixelSize(12);
    const double text = QFontMetricsF(f).horizontalAdvance(longer);
    // The root at the centre is drawn at the full size: its label fits
    // beside the picture.
    const QRectF root = tb.NodeRect(tb.Root());
    EXPECT_GE(root.width(), TreeBrowser::kImageSize + text);
    // A short label keeps the usual box; a very long one is bounded.
    tb.SetLayout(TreeBrowser::kTopDown);
    const double shortBox = tb.NodeRect(a).width(), longBox = tb.NodeRect(b).width();
    EXPECT_LT(shortBox, root.width());
    EXPECT_GT(longBox, root.width());
    EXPECT_LT(longBox, 600.0);
    EXPECT_FALSE(tb.NodeRect(a).intersects(tb.NodeRect(b))) << "the row is spaced by the widest box";
    // Names alone: the boxes follow the shown texts.
    tb.SetShowTypeLabels(false);
    EXPECT_LT(tb.NodeRect(b).width(), longBox);
}

// What a node's box shows of its label: the whole text where it fits, else
// the part that fits and an ellipsis; nothing where the node is too small
// for text or not drawn.
TEST_F(TreeBrowserTest, TheDrawnTextIsTheLabelWholeOrCutWithAnEllipsis)
{
    Fill();
    tb.SetTypeLabel(tb.Root(), "Line of Business: Trading");
    tb.SetLabel(tb.Root(), "Trading");
    tb.SetTypeLabel(a, QString(300, 'W'));
    tb.SetTypeLabel(b, "Batch Cycle: TRADING SETTLEMENT");
    EXPECT_EQ(tb.DrawnText(tb.Root()), "Line of Business: Trading");
    // A label wider than the widest box is cut.
    tb.SetLayout(TreeBrowser::kTopDown);
    const QString cut = tb.DrawnText(a);
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(QString(300, 'W').startsWith(cut.chopped(1))) << cut.toStdString();
    // Away from the centre of the disk a box shrinks and cuts its label.
    tb.SetLayout(TreeBrowser::kHyperbolic);
    tb.FocusNode(a1);
    const QString far = tb.DrawnText(b);
    EXPECT_NE(far, "Batch Cycle: TRADING SETTLEMENT");
    EXPECT_TRUE(far.isEmpty() || far.endsWith(QChar(0x2026))) << far.toStdString();
    // Names alone: the name is drawn.
    tb.FocusNode(tb.Root());
    tb.SetShowTypeLabels(false);
    EXPECT_EQ(tb.DrawnText(tb.Root()), "Trading");
    // A node below a collapsed one is not drawn.
    tb.SetExpanded(a, false);
    EXPECT_EQ(tb.DrawnText(a1), "");
    EXPECT_EQ(tb.DrawnText(9999), "");
}

// A view of what depends on one object: a long label at the centre and a
// few objects around it, in a view wider than it is tall. No box hides
// part of the centre's label, nor the centre part of another's.
TEST_F(TreeBrowserTest, FewChildrenOfALongLabelledFocusClearItsBox)
{
    tb.resize(700, 360);
    tb.SetTypeLabel(tb.Root(), "Dataset: PAY.SYSA.MASTER.FILE");
    for (int count = 1; count <= 4; ++count) {
        SCOPED_TRACE(count);
        std::vector<NodeId> kids;
        for (int i = 0; i < count; ++i) {
            kids.push_back(tb.AddChild(tb.Root()));
            tb.SetTypeLabel(kids.back(), "Line of Business: Payroll");
        }
        const QRectF root = tb.NodeRect(tb.Root());
        for (NodeId k : kids)
            EXPECT_FALSE(tb.NodeRect(k).intersects(root)) << tb.NodeRect(k).x() << "," << tb.NodeRect(k).y();
        for (NodeId k : kids)
            tb.RemoveNode(k);
    }
}

// Many children with long labels crowd the rim: no box is drawn over
// another (a crowded one shrinks, losing its text when small, or is left
// out), every text drawn lies whole in its own box, the nodes that are not
// crowded keep their labels, and a node hit at its box's centre is itself.
TEST_F(TreeBrowserTest, CrowdedNodesAtTheRimShrinkOrGoAndNoBoxLiesOverAnother)
{
    struct Case {
        const char* name;
        int children, grandchildren;
        QSize size;
    };
    const Case cases[] = {{"one ring of many", 40, 0, QSize(800, 600)},
                          {"a small view", 16, 2, QSize(420, 300)},
                          {"deep and wide", 12, 12, QSize(1000, 450)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeBrowser view;
        view.resize(c.size);
        view.SetAnimated(false);
        view.SetTypeLabel(view.Root(), "Line of Business: Trading");
        for (int i = 0; i < c.children; ++i) {
            const NodeId kid = view.AddChild(view.Root());
            view.SetTypeLabel(kid, QString("Batch Job: TRADING%1").arg(i));
            for (int j = 0; j < c.grandchildren; ++j)
                view.SetTypeLabel(view.AddChild(kid), QString("Dataset: PAY.TRADING.%1.%2").arg(i).arg(j));
        }
        EXPECT_EQ(view.DrawnText(view.Root()), "Line of Business: Trading");
        int labelled = 0, drawn = 0;
        const std::vector<NodeId> nodes = view.Nodes();
        for (NodeId n : nodes) {
            const QRectF box = view.NodeRect(n);
            if (box.isEmpty())
                continue;
            ++drawn;
            EXPECT_EQ(view.HitTest(box.center()), n);
            for (NodeId m : nodes) {
                if (n < m) {
                    ASSERT_FALSE(box.intersects(view.NodeRect(m)))
                        << view.TypeLabel(n).toStdString() << " and " << view.TypeLabel(m).toStdString();
                }
            }
            const QString text = view.DrawnText(n);
            if (text.isEmpty())
                continue;
            ++labelled;
            // The text as drawn: at the box's scale, from its left, in its box.
            const double scale = box.height() / 50.0;
            QFont font = view.font();
            font.setPixelSize(std::max(7, static_cast<int>(std::lround(12 * scale))));
            EXPECT_LE(box.left() + 3.0 * scale + QFontMetricsF(font).horizontalAdvance(text), box.right() + 1.0)
                << text.toStdString();
        }
        EXPECT_GT(drawn, c.children / 2);
        EXPECT_GT(labelled, std::min(c.children, 12) / 2) << "crowded labels shrink, not all of them go";
    }
}

TEST_F(TreeBrowserTest, HyperbolicLayoutKeepsTheDiskAndShrinksTowardTheRim)
{
    Fill();
    NodeId deep = a1;
    for (int i = 0; i < 8; ++i)
        deep = tb.AddChild(deep);
    EXPECT_NEAR(std::abs(tb.DiskPosition(tb.Root())), 0.0, 1e-12);
    double last = 0.0;
    // Down a chain the points go outward and the boxes get smaller.
    std::vector<NodeId> chain;
    for (NodeId n = deep; n; n = tb.Parent(n))
        chain.insert(chain.begin(), n);
    double lastWidth = 1e9;
    for (NodeId n : chain) {
        double r = std::abs(tb.DiskPosition(n));
        EXPECT_LT(r, 1.0);
        EXPECT_GE(r, last);
        last = r;
        QRectF box = tb.NodeRect(n);
        if (!box.isEmpty()) {
            EXPECT_LE(box.width(), lastWidth);
            lastWidth = box.width();
        }
    }
    // Siblings spread over different directions from the root.
    EXPECT_GT(std::abs(std::arg(tb.DiskPosition(a)) - std::arg(tb.DiskPosition(b))), 1.0);

    // A fuller tree for a person to look at: three levels of five.
    for (NodeId n : {a2, a3, b1})
        for (int i = 0; i < 5; ++i) {
            NodeId c = tb.AddChild(n);
            for (int j = 0; j < 5; ++j)
                tb.AddChild(c);
        }
    for (NodeId n : tb.Nodes())
        tb.SetTypeLabel(n, QString("Node %1").arg(n));
    tb.SetFillColor(b1, RGB(255, 0, 0));
    tb.SetTextColor(b1, RGB(255, 255, 255));
    uitest::SaveScreenshot(&tb, "tree-browser-hyperbolic");
    tb.FocusNode(b1);
    uitest::SaveScreenshot(&tb, "tree-browser-hyperbolic-focus");
}

TEST_F(TreeBrowserTest, FocusBringsTheNodeToTheCentreAndKeepsItThere)
{
    Fill();
    const QPointF centre(400, 300);
    tb.FocusNode(a2);
    EXPECT_NEAR(std::abs(tb.DiskPosition(a2)), 0.0, 1e-9);
    EXPECT_LT(QLineF(tb.NodeRect(a2).center(), centre).length(), 0.5);
    EXPECT_GT(std::abs(tb.DiskPosition(tb.Root())), 0.1);
    // The tree changes under it; the focus stays at the centre.
    tb.AddChild(a2);
    tb.AddChild(a);
    tb.RemoveNode(b1);
    EXPECT_NEAR(std::abs(tb.DiskPosition(a2)), 0.0, 1e-9);

    // Animated: the node moves in along the way, and ends at the centre.
    tb.SetAnimated(true);
    tb.FocusNode(b);
    ASSERT_TRUE(tb.IsAnimating());
    double start = std::abs(tb.DiskPosition(b));
    tb.SetAnimationFraction(0.5);
    double half = std::abs(tb.DiskPosition(b));
    EXPECT_LT(half, start);
    EXPECT_GT(half, 0.0);
    // Half the hyperbolic way, not half the Euclidean one.
    EXPECT_NEAR(std::atanh(half), std::atanh(start) / 2.0, 1e-9);
    EXPECT_TRUE(uitest::ProcessUntil([&] { return !tb.IsAnimating(); }));
    EXPECT_NEAR(std::abs(tb.DiskPosition(b)), 0.0, 1e-9);

    // In a layered layout focus moves the tree instead.
    tb.SetAnimated(false);
    tb.SetLayout(TreeBrowser::kLeftRight);
    tb.FocusNode(a3);
    EXPECT_LT(QLineF(tb.NodeRect(a3).center(), centre).length(), 0.5);
    // A removed focus falls back to the default placement.
    tb.RemoveNode(a);
    EXPECT_EQ(tb.FocusedNode(), 0);
    EXPECT_FALSE(tb.NodeRect(tb.Root()).isEmpty());
}

TEST_F(TreeBrowserTest, SpacingRefusesFactorsThatAreNotPositiveNumbers)
{
    Fill();
    QRectF before = tb.NodeRect(a1);
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(tb.SetSpacing(bad)) << bad;
    EXPECT_EQ(tb.Spacing(), 1.0);
    EXPECT_EQ(tb.NodeRect(a1), before);
    ASSERT_TRUE(tb.SetSpacing(1.5));
    EXPECT_GT(std::abs(tb.DiskPosition(a1)), std::abs(std::complex<double>(before.center().x() - 400,
                                                                            before.center().y() - 300)) /
                                                 292.0);
}

TEST_F(TreeBrowserTest, PropertiesTextsAndFoundMarks)
{
    Fill();
    tb.SetLabel(a, "Payroll");
    tb.SetTypeLabel(a, "Line of Business: Payroll");
    EXPECT_EQ(tb.ShownText(a), "Line of Business: Payroll");
    tb.SetShowTypeLabels(false);
    EXPECT_EQ(tb.ShownText(a), "Payroll");
    tb.SetKey(a, "00001.00001");
    EXPECT_EQ(tb.Key(a), "00001.00001");
    EXPECT_EQ(tb.Key(999), "");
    tb.SetFound(a, true);
    tb.SetFound(b1, true);
    EXPECT_TRUE(tb.IsFound(a));
    tb.ClearFound();
    EXPECT_FALSE(tb.IsFound(a));
    EXPECT_FALSE(tb.IsFound(b1));

    QImage pic(45, 45, QImage::Format_RGB32);
    pic.fill(QColor(255, 0, 255));
    EXPECT_EQ(tb.AddImage(pic), 0);
    EXPECT_EQ(tb.AddImage(pic), 1);
    tb.ClearImages();
    EXPECT_EQ(tb.AddImage(pic), 0);
}

TEST_F(TreeBrowserTest, MouseHandlersHearButtonsShiftStateAndDoubleClicks)
{
    Fill();
    struct Press {
        int button, shift;
        QPointF at;
    };
    std::vector<Press> downs, ups;
    int dbl = 0;
    tb.onMouseDown = [&](int b, int s, float x, float y) { downs.push_back({b, s, {x, y}}); };
    tb.onMouseUp = [&](int b, int s, float x, float y) { ups.push_back({b, s, {x, y}}); };
    tb.onDblClick = [&] { ++dbl; };
    QPoint at = tb.NodeRect(b1).center().toPoint();
    QTest::mouseClick(&tb, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, at);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].button, TreeBrowser::kRightButton);
    EXPECT_EQ(downs[0].shift, TreeBrowser::kCtrlKey | TreeBrowser::kShiftKey);
    EXPECT_EQ(tb.HitTest(downs[0].at), b1);
    ASSERT_EQ(ups.size(), 1u);
    QTest::mouseDClick(&tb, Qt::LeftButton, {}, at);
    EXPECT_EQ(dbl, 1);
}

TEST_F(TreeBrowserTest, DropHandlersDecideTheEffect)
{
    Fill();
    tb.show();
    QPointF onB1 = tb.NodeRect(b1).center();
    NodeId over = 0;
    tb.onDragOver = [&](const COleDataObject& data, DROPEFFECT& effect, int button, int, float x, float y) {
        over = tb.HitTest(QPointF(x, y));
        if (button == TreeBrowser::kLeftButton && over == b1 && data.GetMimeData()->hasText())
            effect = DROPEFFECT_COPY;
        return effect != DROPEFFECT_NONE;
    };
    int drops = 0;
    tb.onDragDrop = [&](const COleDataObject&, DROPEFFECT& effect, int, int, float x, float y) {
        if (tb.HitTest(QPointF(x, y)) != b1)
            return false;
        ++drops;
        effect = DROPEFFECT_COPY;
        return true;
    };
    QMimeData mime;
    mime.setText("x");
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&tb, &enter);
    QDragMoveEvent onTarget(onB1.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&tb, &onTarget);
    EXPECT_EQ(over, b1);
    EXPECT_TRUE(onTarget.isAccepted());
    EXPECT_EQ(onTarget.dropAction(), Qt::CopyAction);
    QDragMoveEvent offTarget(tb.NodeRect(a).center().toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&tb, &offTarget);
    EXPECT_FALSE(offTarget.isAccepted());

    QDropEvent drop(onB1, Qt::CopyAction, &mime, Qt::NoButton, {});
    QApplication::sendEvent(&tb, &drop);
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(drop.isAccepted());
}

}  // namespace
