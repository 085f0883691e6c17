// The tree control: handles that go stale with their items, fields answered
// on demand by the notify window, the expansion notifications of every kind
// of expansion, hit tests and item rectangles, overlays and state images,
// removal notices, begin-drag and Return, and the control's own font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CImageList.h"
#include "CTreeCtrl.h"
#include "CWnd.h"
#include "TreeCtrlWidget.h"
#include "support/UiTestSupport.h"

namespace {

// A window that holds a tree control and records its notifications. The
// texts of callback items come from `texts` by data word, their child counts
// from `childCounts`.
class TreeHost {
public:
    // The application must exist before any widget is made. The control is bound with `host` as
    // its notify window, so WM_NOTIFY ends up in OnNotify below. The handler captures `this`, so a
    // TreeHost must stay where it was built.
    TreeHost()
    {
        uitest::EnsureApplication();
        host.Attach(new QWidget, true);
        host.GetWidget()->resize(400, 600);
        tree = new TreeCtrlWidget(host.GetWidget());
        tree->setGeometry(0, 0, 400, 600);
        ctrl.Bind(tree, &host);
        host.AddMessageHandler(WM_NOTIFY, [this](WPARAM, LPARAM l) { return OnNotify(reinterpret_cast<NMHDR*>(l)); });
        host.GetWidget()->show();
    }

    // Logs the code and sender of a notification before looking at its kind, then casts the header
    // to the larger structure that the code implies. The return value matters for
    // TVN_ITEMEXPANDING, where TRUE refuses the expansion.
    LRESULT OnNotify(NMHDR* hdr)
    {
        codes.push_back(hdr->code);
        from.emplace_back(hdr->hwndFrom, hdr->idFrom);
        switch (hdr->code) {
        case TVN_GETDISPINFO: {
            auto* info = reinterpret_cast<NMTVDISPINFO*>(hdr);
            // Counted under the whole mask: a request for text and children together does not add
            // to asked[TVIF_TEXT], which holds the requests for text alone.
            ++asked[info->item.mask];
            if (info->item.mask & TVIF_TEXT) {
                // pszText points into the member `answer`, not into a local, so that the text
                // outlives this call. The next text request overwrites it. An unknown data word
                // gets an empty text, since the map creates the entry.
                answer = texts[info->item.lParam];
                info->item.pszText = answer.c_str();
            }
            if (info->item.mask & TVIF_CHILDREN) info->item.cChildren = childCounts[info->item.lParam];
            if (info->item.mask & TVIF_IMAGE) info->item.iImage = 0;
            if (info->item.mask & TVIF_SELECTEDIMAGE) info->item.iSelectedImage = 0;
            return 0;
        }
        case TVN_ITEMEXPANDING: {
            auto* note = reinterpret_cast<NMTREEVIEW*>(hdr);
            expanding.push_back({note->itemNew.hItem, note->action});
            // The hook runs before the answer is given, so it can insert children while the item
            // is still closed, even when the expansion is then refused.
            if (onExpanding) onExpanding(note->itemNew.hItem, note->action);
            return refuseExpansion ? TRUE : FALSE;
        }
        case TVN_ITEMEXPANDED: {
            auto* note = reinterpret_cast<NMTREEVIEW*>(hdr);
            expanded.push_back({note->itemNew.hItem, note->action});
            return 0;
        }
        case TVN_DELETEITEM:
            // The removed item is described in itemOld. Its data word is recorded rather than its
            // handle, as the tests compare the order of removal by data.
            deleted.push_back(reinterpret_cast<NMTREEVIEW*>(hdr)->itemOld.lParam);
            return 0;
        case TVN_BEGINDRAG:
            dragged.push_back(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.hItem);
            return 0;
        case TVN_SELCHANGED:
            selected.push_back(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.hItem);
            return 0;
        default:
            return 0;
        }
    }

    // An item whose text and child count are callbacks.
    HTREEITEM InsertCallback(LPARAM data, HTREEITEM parent = TVI_ROOT)
    {
        TVINSERTSTRUCT insert;
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        // The mask names the fields that count. The data word is what OnNotify later uses to find
        // the text and the child count, so it has to be set together with the callbacks.
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
        insert.item.pszText = LPSTR_TEXTCALLBACK;
        insert.item.cChildren = I_CHILDRENCALLBACK;
        insert.item.lParam = data;
        return ctrl.InsertItem(insert);
    }

    QPoint Center(QRect r) const { return r.center(); }
    // An item view takes its mouse events on the viewport, so `p` is in viewport coordinates, the
    // same as the item rectangles used here.
    void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(tree->viewport(), b, {}, p); }

    CWnd host;
    TreeCtrlWidget* tree;
    CTreeCtrl ctrl;
    std::vector<UINT> codes;
    std::vector<std::pair<HWND, UINT>> from;  // of each notification
    // Number of TVN_GETDISPINFO requests by their exact mask.
    std::map<UINT, int> asked;
    std::map<LPARAM, std::string> texts;
    std::map<LPARAM, int> childCounts;
    // Backs the pszText pointer of the latest text answer.
    std::string answer;
    // Handle and action of the announced and of the completed expansions, in order of arrival; a
    // refused one shows in the first list alone.
    std::vector<std::pair<HTREEITEM, UINT>> expanding, expanded;
    std::vector<LPARAM> deleted;
    std::vector<HTREEITEM> dragged, selected;
    std::function<void(HTREEITEM, UINT)> onExpanding;
    bool refuseExpansion = false;
};

TEST(TreeCtrlTest, HandlesOfRemovedItemsAreStaleAndNeverReachAnotherItem)
{
    TreeHost h;
    HTREEITEM a = h.ctrl.InsertItem("A");
    HTREEITEM child = h.ctrl.InsertItem("A1", a);
    ASSERT_TRUE(h.ctrl.SetItemData(child, 41));
    // Removing `a` takes its child with it, so both handles become stale in one call.
    ASSERT_TRUE(h.ctrl.DeleteItem(a));
    // The slots are free again; new items take them, with new handles.
    HTREEITEM b = h.ctrl.InsertItem("B");
    HTREEITEM c = h.ctrl.InsertItem("C", b);
    ASSERT_TRUE(h.ctrl.SetItemData(c, 7));
    EXPECT_NE(b, a);
    EXPECT_NE(c, child);
    // Readers must answer with an empty value and writers must fail. Nothing here may reach B or
    // C, even though they were inserted after the deletion.
    for (HTREEITEM stale : {a, child}) {
        SCOPED_TRACE("stale handle");
        EXPECT_FALSE(h.ctrl.IsItem(stale));
        EXPECT_EQ(h.ctrl.GetItemData(stale), 0);
        EXPECT_FALSE(h.ctrl.SetItemData(stale, 99));
        EXPECT_FALSE(h.ctrl.SetItemText(stale, "changed"));
        EXPECT_EQ(h.ctrl.GetItemText(stale), "");
        EXPECT_EQ(h.ctrl.GetParentItem(stale), nullptr);
        EXPECT_EQ(h.ctrl.GetChildItem(stale), nullptr);
        EXPECT_FALSE(h.ctrl.Expand(stale, TVE_EXPAND));
        EXPECT_FALSE(h.ctrl.DeleteItem(stale));
        EXPECT_FALSE(h.ctrl.SelectItem(stale));
        QRect r;
        EXPECT_FALSE(h.ctrl.GetItemRect(stale, r, FALSE));
        EXPECT_EQ(h.ctrl.InsertItem("under a stale parent", stale), nullptr);
    }
    // Checked after the failed calls: had the stale write of 99 reached a reused slot, this would
    // no longer be 7. The count of 2 also shows that the insert under a stale parent left nothing
    // behind.
    EXPECT_EQ(h.ctrl.GetItemData(c), 7);
    EXPECT_EQ(h.ctrl.GetItemText(b), "B");
    EXPECT_EQ(h.ctrl.GetCount(), 2u);
}

TEST(TreeCtrlTest, CallbackFieldsAreAskedEachTimeAndAgainWhenSetBackToCallback)
{
    TreeHost h;
    h.texts[1] = "first";
    h.childCounts[1] = 0;
    HTREEITEM item = h.InsertCallback(1);
    EXPECT_EQ(h.ctrl.GetItemText(item), "first");
    h.texts[1] = "renamed";
    EXPECT_EQ(h.ctrl.GetItemText(item), "renamed");  // nothing of the answer is kept

    // A fixed text is not asked for; set back to the callback it is again.
    h.ctrl.SetItemText(item, "fixed");
    // A snapshot, because the earlier reads and the view's own painting may already have raised
    // the counter.
    const int before = h.asked[TVIF_TEXT];
    EXPECT_EQ(h.ctrl.GetItemText(item), "fixed");
    EXPECT_EQ(h.asked[TVIF_TEXT], before);
    h.ctrl.SetItemText(item, LPSTR_TEXTCALLBACK);
    EXPECT_EQ(h.ctrl.GetItemText(item), "renamed");
    EXPECT_GT(h.asked[TVIF_TEXT], before);

    // The child count: asked for, and the button follows it.
    EXPECT_FALSE(h.ctrl.ItemHasChildren(item));
    h.childCounts[1] = 3;
    EXPECT_TRUE(h.ctrl.ItemHasChildren(item));
    // The view draws its button from the model, so the model has to give the same answer as the
    // control.
    EXPECT_TRUE(h.tree->model()->hasChildren(h.tree->model()->index(0, 0)));
}

TEST(TreeCtrlTest, NotificationsCarryTheControlsWindowAndItsIdAsTheyAreWhenSent)
{
    TreeHost h;
    h.childCounts[1] = 1;
    HTREEITEM item = h.InsertCallback(1);
    // Declared after `h` and therefore destroyed first, while the widget it may be attached to
    // still exists.
    CWnd own;  // a window attached to the control's widget, for a while
    struct Case {
        bool attached;
        int id;  // 0: none set
    };
    // The order matters. An id of 0 means that no id is set in that round, so those cases must
    // come before 77; afterwards the widget keeps an id. The last case shows that the id still
    // goes out when no window is attached.
    for (const Case c : {Case{false, 0}, Case{true, 0}, Case{true, 77}, Case{true, 78}, Case{false, 78}}) {
        SCOPED_TRACE(std::to_string(c.attached) + " " + std::to_string(c.id));
        if (c.attached && !own.GetSafeHwnd()) {
            ASSERT_TRUE(own.Attach(h.tree, false));
        }
        if (!c.attached && own.GetSafeHwnd()) own.Detach();
        if (c.id) CWnd::SetControlId(h.tree, c.id);
        EXPECT_EQ(CWnd::FromWidget(h.tree), c.attached ? &own : nullptr);
        h.from.clear();
        // A toggle changes the state in each round, so there is something to announce whether the
        // item was left open or closed by the round before.
        h.ctrl.Expand(item, TVE_TOGGLE);
        ASSERT_FALSE(h.from.empty());
        for (const auto& [window, from] : h.from) {
            // Without an attached CWnd the sender's handle is expected to be zero, not the handle
            // of the notify window.
            EXPECT_EQ(window, c.attached ? own.GetSafeHwnd() : HWND(0));
            EXPECT_EQ(from, UINT(c.id));
        }
    }
}

TEST(TreeCtrlTest, EveryExpansionIsAnnouncedWithItsAction)
{
    TreeHost h;
    h.childCounts[1] = 1;
    HTREEITEM parent = h.InsertCallback(1);
    // Children come while the expansion is announced, as a view loads them.
    h.onExpanding = [&](HTREEITEM item, UINT action) {
        if (action == TVE_EXPAND && !h.ctrl.GetChildItem(item)) h.ctrl.InsertItem("child", item);
    };
    ASSERT_TRUE(h.ctrl.Expand(parent, TVE_EXPAND));
    EXPECT_TRUE(h.ctrl.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(h.tree->isExpanded(h.tree->model()->index(0, 0)));
    ASSERT_TRUE(h.ctrl.Expand(parent, TVE_TOGGLE));
    EXPECT_FALSE(h.ctrl.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Already collapsed: nothing to announce.
    ASSERT_TRUE(h.ctrl.Expand(parent, TVE_COLLAPSE));
    // The operator: a click on the button, then the keys.
    QRect row;
    ASSERT_TRUE(h.ctrl.GetItemRect(parent, row, FALSE));
    // The cell starts right of the branch area. Half an indentation to its left is the middle of
    // the button, and the row rectangle gives the height to click at.
    const QRect cell = h.tree->visualRect(h.tree->model()->index(0, 0));
    h.Click(QPoint(cell.left() - h.tree->indentation() / 2, row.center().y()));
    h.ctrl.SelectItem(parent);
    // In a tree view Left closes an open current item and Plus opens it, so the item has to be
    // selected before the keys are sent.
    QTest::keyClick(h.tree, Qt::Key_Left);
    QTest::keyClick(h.tree, Qt::Key_Plus);

    // In order: Expand, the toggle that closes, the click, Left and Plus. The toggle is reported
    // as TVE_COLLAPSE, the action it came to, and the collapse of a closed item adds no entry.
    const std::vector<std::pair<HTREEITEM, UINT>> expected{
        {parent, TVE_EXPAND}, {parent, TVE_COLLAPSE}, {parent, TVE_EXPAND}, {parent, TVE_COLLAPSE}, {parent, TVE_EXPAND}};
    EXPECT_EQ(h.expanding, expected);
    EXPECT_EQ(h.expanded, expected);
    EXPECT_EQ(h.ctrl.GetChildItem(parent) != nullptr, true);
    EXPECT_EQ(h.ctrl.GetNextSiblingItem(h.ctrl.GetChildItem(parent)), nullptr);  // loaded once

    // A refused expansion changes nothing and is not reported as done.
    h.ctrl.Expand(parent, TVE_COLLAPSE);
    h.refuseExpansion = true;
    // Taken after the collapse above, which is itself reported as done, so any growth from here on
    // would come from the refused expansion.
    const size_t done = h.expanded.size();
    EXPECT_FALSE(h.ctrl.Expand(parent, TVE_EXPAND));
    EXPECT_FALSE(h.ctrl.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(h.expanded.size(), done);
}

TEST(TreeCtrlTest, ItemRectsExistOnlyOutsideCollapsedBranches)
{
    TreeHost h;
    HTREEITEM top = h.ctrl.InsertItem("top");
    HTREEITEM mid = h.ctrl.InsertItem("mid", top);
    HTREEITEM leaf = h.ctrl.InsertItem("leaf", mid);
    QRect r;
    EXPECT_TRUE(h.ctrl.GetItemRect(top, r, FALSE));
    EXPECT_FALSE(h.ctrl.GetItemRect(mid, r, FALSE));
    // The open state of an item and the visibility of its children are separate: leaf has an open
    // parent but a closed grandparent, so it still has no rectangle.
    h.ctrl.Expand(mid, TVE_EXPAND);  // expanded, but its parent is not
    EXPECT_FALSE(h.ctrl.GetItemRect(leaf, r, FALSE));
    // Has to open `top` as well, which the state check below confirms.
    ASSERT_TRUE(h.ctrl.EnsureVisible(leaf));
    EXPECT_TRUE(h.ctrl.GetItemRect(leaf, r, TRUE));
    EXPECT_TRUE(h.ctrl.GetItemState(top, TVIS_EXPANDED) & TVIS_EXPANDED);
    QRect topRow;
    ASSERT_TRUE(h.ctrl.GetItemRect(top, topRow, FALSE));
    EXPECT_GT(r.top(), topRow.top());
}

TEST(TreeCtrlTest, HitTestTellsTheButtonIndentStateIconIconAndLabel)
{
    TreeHost h;
    CImageList normal, state;
    ASSERT_TRUE(normal.Create(45, 45));
    ASSERT_TRUE(state.Create(15, 45));
    QPixmap picture(45, 45);
    picture.fill(Qt::blue);
    normal.Add(picture, kTransparentKey);
    // At 30 px this holds two pictures of the list's 15 px width, so index 1 exists for the state
    // image asked for below.
    QPixmap marks(30, 45);
    marks.fill(Qt::green);
    state.Add(marks, kTransparentKey);
    h.ctrl.SetImageList(&normal, TVSIL_NORMAL);
    h.ctrl.SetImageList(&state, TVSIL_STATE);
    HTREEITEM parent = h.ctrl.InsertItem("parent");
    HTREEITEM child = h.ctrl.InsertItem(TVIF_TEXT | TVIF_STATE, "child with a state image", 0, 0,
                                        INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK, 0, parent, TVI_LAST);
    h.ctrl.Expand(parent, TVE_EXPAND);
    QRect row, label;
    ASSERT_TRUE(h.ctrl.GetItemRect(child, row, FALSE));
    ASSERT_TRUE(h.ctrl.GetItemRect(child, label, TRUE));
    // The rectangle of the child's cell, found through the model as the first row under the first
    // row. It begins where the indentation ends, so the offsets in the cases are counted from it.
    const QRect cell = h.tree->visualRect(h.tree->model()->index(0, 0, h.tree->model()->index(0, 0)));
    const int y = row.center().y();
    struct Case {
        const char* where;
        QPoint point;
        UINT flags;
        HTREEITEM item;
    };
    QRect parentRow;
    h.ctrl.GetItemRect(parent, parentRow, FALSE);
    // From the cell's left edge come 15 px of state image, then 45 px of image, then the label: +7
    // is inside the first and 15 + 20 = 35 inside the second. The child sits two indentations in,
    // so going back two of them and 3 px forward lands in the parent's button column. A height of
    // 590 is below both rows in a control 600 px tall.
    const Case cases[] = {
        {"parent's button", QPoint(cell.left() - 2 * h.tree->indentation() + 3, parentRow.center().y()),
         TVHT_ONITEMBUTTON, parent},
        {"child's indent", QPoint(cell.left() - 3, y), TVHT_ONITEMINDENT, child},
        {"state image", QPoint(cell.left() + 7, y), TVHT_ONITEMSTATEICON, child},
        {"image", QPoint(cell.left() + 15 + 20, y), TVHT_ONITEMICON, child},
        {"label", label.center(), TVHT_ONITEMLABEL, child},
        {"right of the label", QPoint(label.right() + 20, y), TVHT_ONITEMRIGHT, child},
        {"below every row", QPoint(50, 590), TVHT_NOWHERE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Reset in each round, so that flags from the case before cannot pass for an answer.
        UINT flags = 0;
        EXPECT_EQ(h.ctrl.HitTest(c.point, &flags), c.item);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST(TreeCtrlTest, OverlayNumberInTheStateDrawsItsImageOverTheItemsImage)
{
    TreeHost h;
    CImageList normal;
    ASSERT_TRUE(normal.Create(45, 45));
    QImage strip(90, 45, QImage::Format_RGB32);
    strip.fill(QColor(0, 0, 255));
    // Picture 0 is plain blue. Picture 1 has a red square of 10 by 10 px in its top left corner,
    // the one spot the test samples, and another colour elsewhere.
    for (int y = 0; y < 45; ++y)
        for (int x = 45; x < 90; ++x) strip.setPixel(x, y, (x < 55 && y < 10) ? qRgb(255, 0, 0) : qRgb(255, 0, 255));
    ASSERT_EQ(normal.Add(QPixmap::fromImage(strip), kTransparentKey), 0);
    // Makes picture 1 of the list overlay number 3. The item state carries the overlay number, not
    // the picture index, so the two differ here on purpose of the check.
    ASSERT_TRUE(normal.SetOverlayImage(1, 3));
    h.ctrl.SetImageList(&normal, TVSIL_NORMAL);
    HTREEITEM plain = h.ctrl.InsertItem("plain");
    HTREEITEM marked = h.ctrl.InsertItem("marked");
    h.ctrl.SetItemState(marked, INDEXTOOVERLAYMASK(3), TVIS_OVERLAYMASK);
    EXPECT_EQ(h.ctrl.GetItemState(marked, TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(3));
    uitest::ProcessEvents();
    const QImage shot = h.tree->viewport()->grab().toImage();
    QRect a, b;
    ASSERT_TRUE(h.ctrl.GetItemRect(plain, a, TRUE));
    ASSERT_TRUE(h.ctrl.GetItemRect(marked, b, TRUE));
    // The image is 45 px wide and ends 2 px before the label. Both items are at the top level, so
    // the left edge worked out from one label serves for both.
    const int iconLeft = a.left() - 45 - 2;
    auto corner = [&](const QRect& label) {
        // The image is centred on the row: 45 / 2 = 22 px up from the label's centre is its top,
        // and 3 px in from that corner lies within the red square.
        return QColor(shot.pixel(iconLeft + 3, label.center().y() - 45 / 2 + 3));
    };
    EXPECT_EQ(corner(a), QColor(0, 0, 255));
    EXPECT_EQ(corner(b), QColor(255, 0, 0));
}

TEST(TreeCtrlTest, RemovalAnnouncesEveryItemOfTheSubtreeChildrenFirst)
{
    TreeHost h;
    HTREEITEM a = h.ctrl.InsertItem(TVIF_TEXT | TVIF_PARAM, "a", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
    HTREEITEM b = h.ctrl.InsertItem(TVIF_TEXT | TVIF_PARAM, "b", 0, 0, 0, 0, 2, a, TVI_LAST);
    h.ctrl.InsertItem(TVIF_TEXT | TVIF_PARAM, "c", 0, 0, 0, 0, 3, b, TVI_LAST);
    h.ctrl.InsertItem(TVIF_TEXT | TVIF_PARAM, "d", 0, 0, 0, 0, 4, a, TVI_LAST);
    h.ctrl.InsertItem(TVIF_TEXT | TVIF_PARAM, "e", 0, 0, 0, 0, 5, TVI_ROOT, TVI_LAST);
    ASSERT_TRUE(h.ctrl.DeleteItem(a));
    // The data words form the tree 1(2(3), 4) beside 5. Children before parents gives 3, 2, 4, 1,
    // and item 5 stays untouched until DeleteAllItems.
    EXPECT_EQ(h.deleted, (std::vector<LPARAM>{3, 2, 4, 1}));
    EXPECT_EQ(h.ctrl.GetCount(), 1u);
    h.deleted.clear();
    h.ctrl.DeleteAllItems();
    EXPECT_EQ(h.deleted, (std::vector<LPARAM>{5}));
}

TEST(TreeCtrlTest, DraggingAnItemAndReturnAreReported)
{
    TreeHost h;
    HTREEITEM item = h.ctrl.InsertItem("drag me");
    h.ctrl.InsertItem("other");
    QRect label;
    ASSERT_TRUE(h.ctrl.GetItemRect(item, label, TRUE));
    QTest::mousePress(h.tree->viewport(), Qt::LeftButton, {}, label.center());
    // Built by hand so that the event carries the held left button, without which the view would
    // not take the move as a drag. The 40 px take it well away from the pressed point.
    QMouseEvent move(QEvent::MouseMove, QPointF(label.center() + QPoint(0, 40)), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.tree->viewport(), &move);
    QTest::mouseRelease(h.tree->viewport(), Qt::LeftButton, {}, label.center() + QPoint(0, 40));
    EXPECT_EQ(h.dragged, (std::vector<HTREEITEM>{item}));
    // The press selects the item, and the move over other rows must not carry the selection along:
    // one selection change is expected in all.
    EXPECT_EQ(h.ctrl.GetSelectedItem(), item);
    EXPECT_EQ(h.selected, (std::vector<HTREEITEM>{item}));
    QTest::keyClick(h.tree, Qt::Key_Return);
    EXPECT_EQ(std::count(h.codes.begin(), h.codes.end(), NM_RETURN), 1);
}

TEST(TreeCtrlTest, MousePressesGoToTheNotifyWindowFirst)
{
    TreeHost h;
    HTREEITEM item = h.ctrl.InsertItem("item");
    std::vector<UINT> messages;
    bool handle = true;
    // `m` is captured by value because it ends with its loop round, while the handler is called
    // later. `messages` and `handle` are captured by reference, so clearing `handle` below changes
    // the answer of the handlers already installed.
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN})
        h.host.AddMessageHandler(m, [&, m](WPARAM, LPARAM) -> LRESULT {
            messages.push_back(m);
            return handle ? 1 : 0;
        });
    QRect label;
    ASSERT_TRUE(h.ctrl.GetItemRect(item, label, TRUE));
    h.Click(label.center());
    EXPECT_EQ(h.ctrl.GetSelectedItem(), nullptr);  // handled: no selection by the control
    handle = false;
    h.Click(label.center());
    EXPECT_EQ(h.ctrl.GetSelectedItem(), item);
    h.Click(label.center(), Qt::RightButton);
    QTest::mouseDClick(h.tree->viewport(), Qt::LeftButton, {}, label.center());
    // The two left clicks, the handled one included. The double click must arrive under its own
    // message and not add to this count.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_LBUTTONDOWN), 2);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_RBUTTONDOWN), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_LBUTTONDBLCLK), 1);
}

TEST(TreeCtrlTest, TheControlsFontSetsItsRowHeight)
{
    TreeHost h;
    HTREEITEM first = h.ctrl.InsertItem("first");
    HTREEITEM second = h.ctrl.InsertItem("second");
    QFont big("Arial");
    big.setPixelSize(40);
    big.setBold(true);
    h.ctrl.SetFont(big);
    EXPECT_EQ(h.ctrl.GetFont().pixelSize(), 40);
    EXPECT_TRUE(h.ctrl.GetFont().bold());
    QRect a, b;
    ASSERT_TRUE(h.ctrl.GetItemRect(first, a, FALSE));
    ASSERT_TRUE(h.ctrl.GetItemRect(second, b, FALSE));
    // The distance between the tops of two neighbouring rows is the row height, which cannot be
    // less than the 40 px of the font.
    EXPECT_GE(b.top() - a.top(), 40);
}

}  // namespace
