// The owner-drawn list: the id, cid and cno roles of its columns, the
// object of the selected row, sorting by clicked columns, grid lines drawn
// offscreen, and clicks passed on to the parent.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "COwnerDrawLC.h"
#include "ListTestSupport.h"
#include "WindowMessages.h"
#include "support/UiTestSupport.h"

using namespace listtest;

namespace {

// Gives each test a new parent window and the helpers to fill a list and read it back. The lists
// are locals of the test bodies, so they are destroyed before the parent they were created in.
class OwnerDrawListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the first QWidget: Qt ends the program when a widget is made without
        // an application object.
        uitest::EnsureApplication();
        App();
        parent = std::make_unique<CWnd>();
        parent->Attach(new QWidget, true);
        parent->GetWidget()->resize(400, 300);
    }
    // Columns go in before rows, as the cell texts are set by column number. Each row needs at
    // least one text, because row[0] is read unchecked to make the item; the others fill columns 1
    // and up.
    void fill(COwnerDrawLC& l, std::initializer_list<const char*> captions,
              std::initializer_list<std::vector<const char*>> rows)
    {
        int c = 0;
        for (const char* cap : captions) {
            l.InsertColumn(c, cap, 0, 60, c);
            ++c;
        }
        int r = 0;
        for (const auto& row : rows) {
            l.InsertItem(r, row[0], 0);
            for (size_t i = 1; i < row.size(); ++i)
                l.SetItemText(r, static_cast<int>(i), row[i]);
            ++r;
        }
    }
    // Reads the texts in the list's present row order, so comparing the result before and after a
    // click shows the sorting.
    std::vector<QELString> column(const COwnerDrawLC& l, int c) const
    {
        std::vector<QELString> out;
        for (int r = 0; r < l.GetItemCount(); ++r)
            out.push_back(l.GetItemText(r, c));
        return out;
    }
    std::unique_ptr<CWnd> parent;
};

TEST_F(OwnerDrawListTest, RolesFollowDeletedColumns)
{
    COwnerDrawLC list;
    list.Create(0, parent.get(), 10, 0);
    // The roles come from the captions: cid is column 1, id 2 and cno 3. Deleting column 0 moves
    // each down by one. The second delete takes the cid column itself, whose role becomes -1 while
    // the other two columns stay.
    fill(list, {"name", "cid", "id", "cno"}, {});
    EXPECT_EQ(list.IdColumn(), 2);
    list.DeleteColumn(0);
    EXPECT_EQ(list.IdColumn(), 1);
    EXPECT_EQ(list.CidColumn(), 0);
    EXPECT_EQ(list.CnoColumn(), 2);
    list.DeleteColumn(0);
    EXPECT_EQ(list.CidColumn(), -1);
    EXPECT_EQ(list.GetColumnCount(), 2);
}

TEST_F(OwnerDrawListTest, TheHeaderShowsTheInsertedCaptions)
{
    COwnerDrawLC list;
    list.Create(LVS_REPORT, parent.get(), 10, 0);
    fill(list, {"Name", "Value"}, {{"Echo", "x"}});
    // The model is fetched once and used again after DeleteColumn, so the same model has to report
    // the shifted captions.
    QAbstractItemModel* model = list.GetView()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Value");
    list.DeleteColumn(0);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Value");
}

// One list to build: the captions, the texts of row 1, whether that row is selected, and the
// object expected from it.
struct ObjCase {
    const char* name;
    std::vector<const char*> captions;
    std::vector<const char*> row;
    bool select;
    ObjID expected;
};

class CurrentObject : public OwnerDrawListTest, public testing::WithParamInterface<ObjCase> {};

TEST_P(CurrentObject, ComesFromTheSelectedRow)
{
    const ObjCase& c = GetParam();
    COwnerDrawLC list;
    list.Create(0, parent.get(), 11, 0);
    int i = 0;
    for (const char* cap : c.captions)
        list.InsertColumn(i++, cap, 0, 50, 0);
    // A filler row, so that the row under test is not the first one. Code that read row 0
    // regardless of the selection would find "x" and fail.
    list.InsertItem(0, "x", 0);
    list.InsertItem(1, c.row[0], 0);
    for (size_t k = 1; k < c.row.size(); ++k)
        list.SetItemText(1, static_cast<int>(k), c.row[k]);
    if (c.select)
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetCurObjID(), c.expected);
}

// An object needs both an id and a class. The class is the number in a cno column, or else the one
// looked up for the cid text: DSET gives 9, but with "7" under cno the result is (42, 7). A
// missing id or class column, an unknown class, a zero id or no selection gives the empty ObjID.
// The case names become test names, for which googletest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentObject,
    testing::Values(ObjCase{"byClassCode", {"id", "cid"}, {"42", "DSET"}, true, ObjID(42, 9)},
                    ObjCase{"classNumberWins", {"id", "cid", "cno"}, {"42", "DSET", "7"}, true, ObjID(42, 7)},
                    ObjCase{"nothingSelected", {"id", "cid"}, {"42", "DSET"}, false, ObjID()},
                    ObjCase{"noIdColumn", {"name", "cid"}, {"42", "DSET"}, true, ObjID()},
                    ObjCase{"noClassColumn", {"id", "name"}, {"42", "DSET"}, true, ObjID()},
                    ObjCase{"unknownClass", {"id", "cid"}, {"42", "NONE"}, true, ObjID()},
                    ObjCase{"zeroNumber", {"id", "cno"}, {"0", "7"}, true, ObjID()}),
    [](const testing::TestParamInfo<ObjCase>& i) { return std::string(i.param.name); });

TEST_F(OwnerDrawListTest, ClickedColumnsSortAndASecondClickReverses)
{
    COwnerDrawLC list;
    list.Create(0, parent.get(), 12, 0);
    fill(list, {"name", "size"}, {{"b", "2"}, {"C", "1"}, {"a", "3"}});
    list.OnColumnClick(0);
    // Case is ignored: by character code "C" would come before "a" and "b".
    EXPECT_EQ(column(list, 0), (std::vector<QELString>{"a", "b", "C"}));
    EXPECT_EQ(column(list, 1), (std::vector<QELString>{"3", "2", "1"})) << "rows move whole";
    list.OnColumnClick(0);
    EXPECT_EQ(column(list, 0), (std::vector<QELString>{"C", "b", "a"}));
    // A click on another column starts ascending again, although the last sort of the name column
    // was descending.
    list.OnColumnClick(1);
    EXPECT_EQ(list.SortAscending(), 1);
    EXPECT_EQ(column(list, 1), (std::vector<QELString>{"1", "2", "3"}));
}

TEST_F(OwnerDrawListTest, DescendingTakesTheLowerCaseAOverTheUpperCaseB)
{
    COwnerDrawLC list;
    list.Create(0, parent.get(), 13, 0);
    fill(list, {"name"}, {{"B"}, {"a"}});
    list.OnColumnClick(0); // ascending: a B
    // Setting texts does not sort, so these two lines put the rows back to B, a, and the second
    // click starts from a known order.
    list.SetItemText(0, 0, "B");
    list.SetItemText(1, 0, "a");
    list.OnColumnClick(0); // descending over B a
    EXPECT_EQ(column(list, 0), (std::vector<QELString>{"a", "B"}));
}

TEST_F(OwnerDrawListTest, GridLinesShowOnRowsThatAreNotSelected)
{
    COwnerDrawLC list;
    list.Create(0, parent.get(), 14, 0);
    fill(list, {"name", "size"}, {{"one", "1"}, {"two", "2"}});
    QTableView* view = list.GetView();
    view->resize(200, 120);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // visualRect answers in viewport coordinates, while grab() pictures the whole view with its
    // headers and frame. The viewport's position added below bridges the two.
    const QRect r0 = view->visualRect(view->model()->index(0, 0));
    const QRect r1 = view->visualRect(view->model()->index(1, 0));
    const QPoint off = view->viewport()->pos();
    // Samples the last but one pixel column of a cell at half its height, away from any line along
    // the top or bottom edge. A cell over x 0 to 59 is read at x 58.
    auto shadowAt = [&](const QImage& img, const QRect& cell) {
        return img.pixelColor(off + QPoint(cell.right() - 1, cell.center().y())) == QColor(160, 160, 160);
    };
    // The picture without the grid shows that the grey is not there anyway, which would make the
    // later check worthless.
    QImage plain = view->grab().toImage();
    EXPECT_FALSE(shadowAt(plain, r0));
    list.EnableGrid(1);
    QImage grid = view->grab().toImage();
    EXPECT_TRUE(shadowAt(grid, r0));
    EXPECT_FALSE(shadowAt(grid, r1)) << "selected rows show no grid";
}

TEST_F(OwnerDrawListTest, ClicksArePassedOnToTheParent)
{
    std::vector<std::pair<WPARAM, LPARAM>> got;
    // Registered before the click, and it collects each message's two parameters for the checks at
    // the end.
    parent->AddMessageHandler(COwnerDrawLC::kLButtonDown, [&got](WPARAM w, LPARAM l) {
        got.emplace_back(w, l);
        return LRESULT(0);
    });
    COwnerDrawLC list;
    list.Create(0, parent.get(), 15, 1);
    fill(list, {"name"}, {{"one"}, {"two"}});
    QTableView* view = list.GetView();
    // Moves the view off the parent's origin, so that view and parent coordinates differ and an
    // untranslated position would fail the test.
    view->move(30, 40);
    view->resize(200, 120);
    parent->GetWidget()->show();
    const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1) << "the list handles the click itself";
    // The parent's copy of the click is posted, so the handler runs only once the queue is pumped.
    PumpPostedMessages();
    ASSERT_EQ(got.size(), 1u);
    const QPoint inParent = view->viewport()->mapTo(parent->GetWidget(), at);
    // The position is packed as in Win32 mouse messages, x in the low 16 bits and y above them:
    // (60, 90) becomes 60 + 90 * 65536 = 5898300.
    EXPECT_EQ(got[0].second, static_cast<LPARAM>(inParent.x() | (inParent.y() << 16)));
    EXPECT_EQ(got[0].first, 1u);
}

TEST_F(OwnerDrawListTest, ColumnsShareTheWindowWidth)
{
    COwnerDrawLC list;
    list.Create(0, parent.get(), 16, 0);
    fill(list, {"a", "b", "c"}, {});
    // The frame on both sides is added, so that about 300 pixels are left inside for the three
    // columns.
    list.GetView()->resize(300 + list.GetView()->frameWidth() * 2, 100);
    list.SizeColumnsToWindow();
    // Measured on the viewport instead of assumed to be 100, so that anything else taking up width
    // does not upset the check. The columns were inserted 60 wide, so a match shows they were
    // resized.
    const int w = list.GetView()->viewport()->width() / 3;
    EXPECT_EQ(list.GetColumnWidth(0), w);
    EXPECT_EQ(list.GetColumnWidth(2), w);
}

} // namespace
