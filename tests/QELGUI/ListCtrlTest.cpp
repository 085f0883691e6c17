// The report list: column descriptors, rows from method results and
// iterators with the containers the list owns, cell texts by value type,
// the width record and stepping through rows by registered messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

#include "CQELListCtrl.h"
#include "LayoutMetrics.h"
#include "ListCellText.h"
#include "ListCtrlMessages.h"
#include "ListCtrlTable.h"
#include "ListTestSupport.h"
#include "QELAttributeContainerEx.h"
#include "QELVField.h"
#include "support/LayoutCheck.h"
#include "support/UiTestSupport.h"
#include "WindowMessages.h"
#include "XCMETHOD_PARAMS.h"

using namespace listtest;
using namespace ListCtrlMessages;

namespace {

// Attribute ids that tie a column to its data. A descriptor names one as its third value, and a
// pair given to Load names it first with the result column second: {kName, 2} puts result column 2
// into the cell of the column whose descriptor holds 3.
constexpr unsigned long kName = 3, kSize = 13;

// Fixture with a fresh list for each test. The list member is constructed before SetUp runs, so
// the list is created in SetUp, after the application has been ensured: Qt needs a QApplication
// before a widget is made.
class ListCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        App();
        list.Create(0, nullptr, 100);
    }
    // Collects the captions in descriptor order, so a test can compare the whole set with one
    // vector and see at once what was removed and whether the rest kept its order.
    std::vector<QELString> captions() const
    {
        std::vector<QELString> out;
        for (int i = 0; i < list.GetColDescCount(); ++i)
            out.push_back(list.GetColDesc(i)->caption);
        return out;
    }
    // Three visible columns whose attribute ids are one more than their index, so a removal by id
    // 2 (column B, index 1) cannot be confused with a removal by index 2. The null caption ends
    // the descriptors.
    void threeColumns()
    {
        list.Init(7, {{"A", 50, 1, 0}, {"B", 60, 2, 0}, {"C", 70, 3, 0}, {nullptr, 0, 0, 0}});
    }
    CQELListCtrl list;
};

TEST_F(ListCtrlTest, InitStopsAtANullCaptionOrAWidthOfMinusOne)
{
    // The first descriptor already ends the set, so no column is made. Init still answers 1, and
    // the flags and the style are set all the same.
    EXPECT_EQ(list.Init(5, {{nullptr, 10, 1, 0}, {"never", 10, 2, 0}}), 1);
    EXPECT_EQ(list.GetColDescCount(), 0);
    EXPECT_EQ(list.GetFlags(), 5ul);
    EXPECT_TRUE(list.GetStyle() & LVS_SHOWSELALWAYS);

    // Here the end comes from the width: A and B are taken, "end" with -1 stops the reading and is
    // not added itself, and the fourth descriptor is not reached. Two columns remain.
    EXPECT_EQ(list.Init(6, {{"A", 40, 1, 0}, {"B", 30, 2, 1}, {"end", -1, 3, 0}, {"never", 10, 4, 0}}), 1);
    EXPECT_EQ(captions(), (std::vector<QELString>{"A", "B"}));
    EXPECT_EQ(list.GetHeaderItemCount(), 2);
    // The width is the classic font's: a minimum, converted to the list's font.
    EXPECT_EQ(list.GetColumnWidth(0), LayoutMetrics::ColumnWidth(list.GetView()->horizontalHeader(), "A", 40));
    EXPECT_GE(list.GetColumnWidth(0), 40);
    // B was given as hidden, yet it still has its descriptor and counts among the two header
    // items. Indexes on both sides of the valid range 0 to 1 answer null instead of a descriptor.
    EXPECT_EQ(list.GetColDesc(1)->hidden, 1);
    EXPECT_EQ(list.GetColDesc(-1), nullptr);
    EXPECT_EQ(list.GetColDesc(2), nullptr);
}

// One removal and what it leaves. An index of -1, a null caption and an id of 0 stand for "not
// given"; result is the index of the removed column, or -1 when nothing matched.
struct RemoveCase {
    const char* name;
    int index;
    const char* caption;
    unsigned long attrId;
    int result;
    std::vector<QELString> left;
};

class RemoveColDesc : public ListCtrlTest, public testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveColDesc, FindsByIndexThenCaptionOrId)
{
    const RemoveCase& c = GetParam();
    threeColumns();
    // A width that a fresh record would not hold. After a removal, reading 0 instead of 99 shows
    // that the whole record was reset, and not merely shifted or kept. Without a removal the
    // record is not looked at.
    list.SetColWidth(0, 99);
    EXPECT_EQ(list.RemoveColDesc(c.index, c.caption, c.attrId), c.result);
    EXPECT_EQ(captions(), c.left);
    EXPECT_EQ(list.GetHeaderItemCount(), static_cast<int>(c.left.size()));
    if (c.result >= 0) {
        EXPECT_EQ(list.GetColWidth(0), 0) << "the width record starts afresh";
    }
}

// The cases fix the order of the search. Index 1 with caption "C" removes B, since a valid index
// decides alone; index 7 is out of range, so caption "A" is tried and column 0 goes; id 2 with
// neither index nor caption finds B at index 1. A search without a match leaves the three columns.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveColDesc,
    testing::Values(RemoveCase{"nothingGiven", -1, nullptr, 0, -1, {"A", "B", "C"}},
                    RemoveCase{"indexBeyond", 3, nullptr, 0, -1, {"A", "B", "C"}},
                    RemoveCase{"indexWinsOverCaption", 1, "C", 0, 1, {"A", "C"}},
                    RemoveCase{"byCaption", -1, "C", 0, 2, {"A", "B"}},
                    RemoveCase{"byAttributeId", -1, nullptr, 2, 1, {"A", "C"}},
                    RemoveCase{"badIndexFallsBackToCaption", 7, "A", 0, 0, {"B", "C"}},
                    RemoveCase{"unknownCaption", -1, "X", 0, -1, {"A", "B", "C"}}),
    [](const testing::TestParamInfo<RemoveCase>& i) { return std::string(i.param.name); });

TEST_F(ListCtrlTest, RemoveColDescsWithoutDescriptorsLeavesTheHeader)
{
    // A column inserted directly has no descriptor. RemoveColDescs then has nothing to remove,
    // answers 0 and leaves the header item. Once descriptors exist it answers 1 and the header
    // ends up empty, with the raw column gone too.
    list.InsertColumn(0, "raw", 30);
    EXPECT_EQ(list.RemoveColDescs(), 0);
    EXPECT_EQ(list.GetHeaderItemCount(), 1);
    threeColumns();
    EXPECT_EQ(list.RemoveColDescs(), 1);
    EXPECT_EQ(list.GetHeaderItemCount(), 0);
    EXPECT_EQ(list.GetColWidth(0), -1);
}

// SetColWidth answers the value it replaces, so the record can be followed by its return values:
// 55 goes in, then setting 66 gives back 55. With four descriptors index 4 is out of range; both
// calls answer -1 for it.
TEST_F(ListCtrlTest, WidthRecord)
{
    EXPECT_EQ(list.GetColWidth(0), -1) << "no descriptors";
    for (int i = 0; i < 4; ++i)
        list.AddColDesc("c", 10 + i, CQELListCtrl::kNoAttr, 0, QELV_NONE, 0, nullptr, nullptr);
    EXPECT_EQ(list.SetColWidth(3, 55), list.GetColumnWidth(3)) << "AddColDesc recorded the width it showed";
    EXPECT_EQ(list.SetColWidth(3, 66), 55);
    EXPECT_EQ(list.GetColWidth(3), 66);
    EXPECT_EQ(list.SetColWidth(4, 10), -1);
    EXPECT_EQ(list.GetColWidth(4), -1);
}

// A column grows to its widest cell or its caption, never below the width
// it had; cells it can already show leave it as it was.
TEST_F(ListCtrlTest, FitColumnToContentsWidensToTheWidestCellAndNeverNarrows)
{
    const char* kLong = "Test job X12345 was cancelled.  Performance improved.";
    list.InsertColumn(0, "User", 50);
    list.InsertColumn(1, "Description", 50);
    list.InsertColumn(2, "Wide", 300);
    list.InsertColumn(3, "A much longer caption than the cells", 10);
    // The widest text of column 0 stands in row 1 and that of column 1 in row 0, so a fit that
    // looked at one row alone would fail for one of them.
    for (int row = 0; row < 2; ++row) {
        list.AddCell(row, 0, row ? "XUSER12" : "X", nullptr, -1, 0);
        list.AddCell(row, 1, row ? "short" : kLong, nullptr, -1, 0);
        list.AddCell(row, 2, "No", nullptr, -1, 0);
        list.AddCell(row, 3, "1", nullptr, -1, 0);
    }
    std::vector<int> before;
    // The widths are read back from the list, as a column can start wider than the number given to
    // InsertColumn: column 3 asks for 10 but already has room for its caption. The later
    // comparisons need the real starting widths.
    for (int c = 0; c < 4; ++c) before.push_back(list.GetColumnWidth(c));
    for (int c = 0; c < 4; ++c) list.FitColumnToContents(c);
    list.FitColumnToContents(4);  // beyond the columns: nothing happens
    const QFontMetrics fm(list.GetListFont());
    // DrawItemColumn elides a text with fewer than 4 pixels to spare.
    EXPECT_GE(list.GetColumnWidth(0), fm.horizontalAdvance("XUSER12") + 4);
    EXPECT_GE(list.GetColumnWidth(1), fm.horizontalAdvance(kLong) + 4);
    EXPECT_GT(list.GetColumnWidth(1), before[1]);
    EXPECT_EQ(list.GetColumnWidth(2), before[2]) << "a given width wider than the cells stays";
    EXPECT_EQ(list.GetColumnWidth(3), before[3]) << "the caption already set the width";
    const int fitted = list.GetColumnWidth(1);
    list.FitColumnToContents(1);
    EXPECT_EQ(list.GetColumnWidth(1), fitted) << "a second fit changes nothing";
}

// At first show the columns fit the cells of the first fill with rows, up to
// a cap; a hidden column stays hidden, later fills change nothing, and
// widths the user chose (a saved layout) are left as they are.
// A view that loads another period or object empties its list first: the
// new load is measured again, so its longer texts are not cut.
TEST_F(ListCtrlTest, ALoadAfterTheListWasEmptiedWidensItsColumnsToTheNewTexts)
{
    CQELListCtrl shown;
    shown.Create(0, nullptr, 101);
    shown.InsertColumn(0, "Detail", 20);
    shown.GetView()->setGeometry(20, 40, 700, 200);
    shown.GetView()->show();
    shown.AddCell(0, 0, "SYSA is Red", nullptr, -1, 0);
    uitest::ProcessEvents();
    const int first = shown.GetColumnWidth(0);
    // Events are processed once while the list is empty and again after the new row is in. The
    // widths are read after that, when the list has had its chance to fit the columns to the new
    // text.
    shown.DeleteAllItems();
    uitest::ProcessEvents();
    const char* longer = "PAYROLL NIGHTLY is Scheduled (desired Completed)";
    shown.AddCell(0, 0, longer, nullptr, -1, 0);
    uitest::ProcessEvents();
    EXPECT_GE(shown.GetColumnWidth(0), QFontMetrics(shown.GetListFont()).horizontalAdvance(longer) + 4);
    EXPECT_GT(shown.GetColumnWidth(0), first);
    EXPECT_TRUE(uitest::CheckLayout(shown.GetView()).empty())
        << uitest::Describe(uitest::CheckLayout(shown.GetView())).toStdString();
}

// A cell that changes once the columns were fitted (an object renamed while
// the list shows it) widens its column, unless the user chose the widths.
TEST_F(ListCtrlTest, ACellRenamedAfterTheFitWidensItsColumnUnlessTheUserChoseWidths)
{
    const char* renamed = "JES2 (renamed by the change driver) *";
    // Both runs start with the same fitted columns; the one difference is the call to
    // KeepColumnWidths before the rename. A new list is made for each run, so widths kept in one
    // cannot reach the other.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "widths the user saved" : "fitted widths");
        CQELListCtrl shown;
        shown.Create(0, nullptr, 101);
        shown.InsertColumn(0, "Name", 20);
        shown.InsertColumn(1, "State", 20);
        shown.GetView()->setGeometry(20, 40, 700, 200);
        shown.GetView()->show();
        shown.AddCell(0, 0, "JES2", nullptr, -1, 0);
        shown.AddCell(0, 1, "Up", nullptr, -1, 0);
        uitest::ProcessEvents();
        if (kept) shown.KeepColumnWidths();
        // Read after the first fit, so the comparison is against the width that fits "JES2" and
        // not against the 20 given to InsertColumn.
        const int before = shown.GetColumnWidth(0);
        shown.SetItemText(0, 0, renamed);
        uitest::ProcessEvents();
        if (kept) {
            EXPECT_EQ(shown.GetColumnWidth(0), before);
            continue;
        }
        EXPECT_GE(shown.GetColumnWidth(0), QFontMetrics(shown.GetListFont()).horizontalAdvance(renamed) + 4);
        EXPECT_TRUE(uitest::CheckLayout(shown.GetView()).empty())
            << uitest::Describe(uitest::CheckLayout(shown.GetView())).toStdString();
    }
}

TEST_F(ListCtrlTest, ColumnsFitTheFirstRowsAtFirstShowUnlessTheUserChoseWidths)
{
    const QString kDate = "31 Jan 2026 22:00:00";
    const QString kLong = QString("A description that runs on and on ").repeated(6);
    // Who set the widths before the first rows came: nobody, a saved layout, or the mouse. Both of
    // the latter must stop the fit, and for the whole list: dragging column 2 keeps columns 0, 1
    // and 3 as they were too.
    enum Kept { kNone, kSaved, kDragged };
    const struct {
        const char* name;
        Kept kept;
    } cases[] = {{"first show", kNone}, {"widths the user saved", kSaved}, {"a column the user dragged", kDragged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQELListCtrl shown;
        shown.Create(0, nullptr, 101);
        shown.InsertColumn(0, "State", 20);
        shown.InsertColumn(1, "Started", 20);
        shown.InsertColumn(2, "Description", 40);
        shown.InsertColumn(3, "Hidden", 0);
        shown.GetView()->setGeometry(20, 40, 700, 200);
        shown.GetView()->show();
        shown.DeleteAllItems();  // a first fill without rows fits nothing
        uitest::ProcessEvents();
        if (c.kept == kSaved)
            shown.KeepColumnWidths();
        if (c.kept == kDragged) {
            // Plays a drag on the header. The section is resized between a press and a release of
            // the left button, because a resize by code alone would carry no sign that the user
            // did it. The events go to the header's viewport, which is the widget that receives
            // the mouse in a Qt scroll area.
            QHeaderView* header = shown.GetView()->horizontalHeader();
            const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
            QMouseEvent press(QEvent::MouseButtonPress, at, header->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, header->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(header->viewport(), &press);
            header->resizeSection(2, header->sectionSize(2) + 10);  // what the drag does
            QApplication::sendEvent(header->viewport(), &release);
        }
        // Taken after the saving or the drag, so in the dragged case the 10 added pixels are part
        // of the width that must be kept.
        std::vector<int> before;
        for (int col = 0; col < 4; ++col)
            before.push_back(shown.GetColumnWidth(col));
        // Row 2 has the widest state and row 1 the long description, 34 characters repeated 6
        // times, that is 204. The fit therefore has to look past the first row, and the
        // description is long enough to run into the cap.
        for (int row = 0; row < 3; ++row) {
            shown.AddCell(row, 0, row == 2 ? "BTCY_COMPLETE" : "OK", nullptr, -1, 0);
            shown.AddCell(row, 1, kDate.toUtf8().constData(), nullptr, -1, 0);
            shown.AddCell(row, 2, row == 1 ? kLong.toUtf8().constData() : "short", nullptr, -1, 0);
            shown.AddCell(row, 3, "secret", nullptr, -1, 0);
        }
        uitest::ProcessEvents();
        const QFontMetrics fm(shown.GetListFont());
        const int cap = LayoutMetrics::MaxFittedColumnWidth(shown.GetListFont());
        // With widths the user chose, cut cells are the expected outcome. The layout check must
        // report them here; if it did not, its empty answer in the fitted case below would prove
        // nothing.
        if (c.kept != kNone) {
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(shown.GetColumnWidth(col), before[static_cast<size_t>(col)]) << "column " << col;
            EXPECT_FALSE(uitest::CheckLayout(shown.GetView()).empty()) << "the check sees the cut cells";
            continue;
        }
        EXPECT_GE(shown.GetColumnWidth(0), fm.horizontalAdvance("BTCY_COMPLETE") + 4);
        EXPECT_GE(shown.GetColumnWidth(1), fm.horizontalAdvance(kDate) + 4);
        EXPECT_EQ(shown.GetColumnWidth(2), cap) << "one long text does not push the rest away";
        EXPECT_EQ(shown.GetColumnWidth(3), 0) << "a hidden column stays hidden";
        EXPECT_TRUE(uitest::CheckLayout(shown.GetView()).empty())
            << uitest::Describe(uitest::CheckLayout(shown.GetView())).toStdString();
        // The next fill is the operator's: widths stay as they are.
        const int started = shown.GetColumnWidth(1);
        // No events run between the emptying and the refill. That is the difference from the test
        // where a load widens the columns: there the list is left empty while events are
        // processed, here it is refilled at once and keeps its widths though the text is twice as
        // long.
        shown.DeleteAllItems();
        shown.AddCell(0, 1, (kDate + kDate).toUtf8().constData(), nullptr, -1, 0);
        uitest::ProcessEvents();
        EXPECT_EQ(shown.GetColumnWidth(1), started);
    }
}

// A cell's text keeps its descent inside the cell: the underscore of "a_b"
// is drawn whole, with the grid lines on and off, on a plain and on an
// owner-drawn list (rows of the font's height + 1).
TEST_F(ListCtrlTest, AnUnderscoreInACellIsDrawnWhole)
{
    // Runs the four combinations of plain or owner-drawn with grid on or off, each on a list of
    // its own, since the row height and the space taken by the grid lines decide whether the
    // lowest pixels of a text survive.
    for (DWORD style : {DWORD(0), DWORD(LVS_OWNERDRAWFIXED)}) {
        for (bool grid : {true, false}) {
            SCOPED_TRACE(testing::Message() << "owner-drawn " << (style != 0) << ", grid " << grid);
            CQELListCtrl shown;
            shown.Create(style | LVS_REPORT, nullptr, 102);
            shown.Init(static_cast<unsigned long>(-1), {{"Value", 120, CQELListCtrl::kNoAttr, 0}, {nullptr, 0, 0, 0}});
            QTableView* view = shown.GetView();
            view->setShowGrid(grid);
            view->setGeometry(20, 40, 200, 120);
            view->show();
            for (int row = 0; row < 3; ++row) shown.AddCell(row, 0, "a_b", nullptr, -1, 0);
            uitest::ProcessEvents();
            const QFont font = shown.GetListFont();
            const QFontMetrics fm(font);

            // The underscore's own rows, drawn alone.
            QImage alone(100, 3 * fm.height(), QImage::Format_RGB32);
            alone.fill(Qt::white);
            {
                QPainter p(&alone);
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(QPoint(10, fm.height()), "_");
            }
            // Counts the pixel rows of an area that hold at least one dark pixel. The break ends a
            // row at its first hit, so the result is a height and not a pixel count; the pale edge
            // pixels of smoothed text, 128 or above, are left out. Both ends of the area are
            // included.
            auto darkRows = [](const QImage& image, const QRect& area) {
                int rows = 0;
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        if (qGray(image.pixel(x, y)) < 128) {
                            ++rows;
                            break;
                        }
                return rows;
            };
            // The height of the underscore in this very font is measured instead of assumed. It
            // must be above 0, or an underscore missing from the cell would compare as equal.
            const int thickness = darkRows(alone, alone.rect());
            ASSERT_GT(thickness, 0);

            const QImage shot = view->viewport()->grab().toImage();
            // Row 1 is the middle one of three, so the cell has a neighbour above and below that
            // could paint over its edges.
            const QRect cell = view->visualRect(view->model()->index(1, 0));
            // Between the a and the b: the underscore only.
            const int from = cell.left() + 2 + fm.horizontalAdvance("a") + 1;
            // The strip starts after the text margin of 2 and the "a", and is drawn in a little at
            // both ends to miss the letters. With advances of 7 for "a" and 14 for "a_" and a cell
            // at 0 it runs from 10 to 14. The assertion after it makes sure that a narrow font
            // still leaves something to measure.
            const int to = cell.left() + 2 + fm.horizontalAdvance("a_") - 2;
            ASSERT_LT(from, to);
            // The strip takes the full height of the cell. Fewer dark rows than the underscore has
            // mean that it was cut; more mean that something else was drawn into the strip.
            EXPECT_EQ(darkRows(shot, QRect(QPoint(from, cell.top()), QPoint(to, cell.bottom()))), thickness);
        }
    }
}

// Rows are chosen whole: a click, or a row reached by the keys, shows the row
// and leaves the list where the operator scrolled it sideways, even on a
// column wider than the list (which would otherwise be brought to the left
// edge, the first columns out of sight, once the click's delayed scroll runs).
TEST_F(ListCtrlTest, AChosenRowComesIntoSightWithoutMovingTheListSideways)
{
    // The columns ask for 80 + 60 + 400 = 540 pixels in a view 260 wide, so there is room to
    // scroll sideways, and the last column alone is wider than the view.
    CQELListCtrl shown;
    shown.Create(0, nullptr, 101);
    shown.InsertColumn(0, "ObjectType", 80);
    shown.InsertColumn(1, "ObjectID", 60);
    shown.InsertColumn(2, "Recipient List", 400);
    QTableView* view = shown.GetView();
    view->setGeometry(20, 40, 260, 150);
    view->show();
    for (int row = 0; row < 30; ++row) {
        shown.AddCell(row, 0, "Batch Cycle", nullptr, -1, 0);
        shown.AddCell(row, 1, "0 - <All>", nullptr, -1, 0);
        shown.AddCell(row, 2, "OPERATORS", nullptr, -1, 0);
    }
    uitest::ProcessEvents();
    QScrollBar* across = view->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the columns are wider than the list";
    // The condition stays false, so events are processed for the full time: the double-click
    // interval plus 300 ms, for example 700 ms at an interval of 400. That outlasts a scroll which
    // Qt puts off until a double click is ruled out; a shorter wait could pass before the scroll
    // happens.
    auto settle = [] { uitest::ProcessUntil([] { return false; }, QApplication::doubleClickInterval() + 300); };
    const struct {
        const char* name;
        int scrolledTo;  // where the operator left the list sideways
        int row, column;
    } clicks[] = {{"the wide last column, list at its left edge", 0, 1, 2},
                  {"the first column, list at its left edge", 0, 2, 0},
                  {"a column half in sight, list scrolled right", across->maximum(), 3, 1},
                  {"the wide column, list scrolled partly", across->maximum() / 2, 0, 2}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        across->setValue(c.scrolledTo);
        // The position is read back because the scroll bar clamps what it is given to its range;
        // the comparison after the click must use the value it really took.
        const int at = across->value();
        uitest::ClickCell(view, c.row, c.column);
        EXPECT_EQ(shown.GetCurSel(), c.row);
        EXPECT_EQ(across->value(), at) << "the list stays where it was sideways";
    }

    // Reached by the keys, a row below the list's bottom comes into sight; the
    // list still stays where it was sideways.
    across->setValue(0);
    uitest::ClickCell(view, 0, 2);
    // Twenty steps down from row 0 reach row 20 of the 30. The view is 150 pixels high, so this
    // row lies below the bottom and the list has to scroll down to show it.
    for (int i = 0; i < 20; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(view, &down);
    }
    settle();
    EXPECT_EQ(shown.GetCurSel(), 20);
    // Column 0 serves just to find the row's height and position. The point tested lies in the
    // middle of the viewport across, so the check speaks of the row being in sight and does not
    // depend on the sideways position.
    const QRect row = view->visualRect(view->model()->index(20, 0));
    EXPECT_TRUE(view->viewport()->rect().contains(QPoint(view->viewport()->width() / 2, row.center().y())))
        << "the chosen row is in sight";
    EXPECT_EQ(across->value(), 0);
    // The arrow keys across still move the list sideways, as the scroll bar does.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(view, &right);
    settle();
    EXPECT_GT(across->value(), 0);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(view, &left);
    settle();
    EXPECT_EQ(across->value(), 0);
}

TEST_F(ListCtrlTest, MethodResultRowsGetContainersWithTheMappedCells)
{
    list.Init(0, {{"Name", 80, kName, 0}, {"Size", 40, kSize, 0}, {"Text", 40, CQELListCtrl::kNoAttr, 0},
                  {nullptr, 0, 0, 0}});
    tagMETHOD_PARAMS* r = MakeHostResult({{1, "HOST", "alpha", 10}, {2, "HOST", "beta", 20}});
    // A result row is {id, kind, name, size}, so {kName, 2} fetches "alpha" and {kSize, 3} fetches
    // 10. The pair {0, 0} ends the list of pairs, which leaves {1, 0} unread. The column without
    // an attribute gets no cell in the container and shows an empty text.
    ASSERT_EQ(list.Load(r, nullptr, 0, {{kName, 2}, {kSize, 3}, {0, 0}, {1, 0}}), 1);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 0), "beta");
    EXPECT_EQ(list.GetItemText(1, 1), "20");
    EXPECT_EQ(list.GetItemText(1, 2), "");
    QELAttributeContainer* c = list.AttributeContainer(0);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(dynamic_cast<QELAttributeContainerEx*>(c), nullptr);
    EXPECT_EQ(c->numAttributes(), 2u) << "only the mapped cells";
    EXPECT_EQ(c->findAttribute(1u), nullptr) << "pairs after the first zero are not read";
    XCMETHOD_PARAMS::release(r);
}

TEST_F(ListCtrlTest, LoadRefusesAResultWithoutATableAndKeepsTheRows)
{
    list.Init(0, {{"Name", 80, kName, 0}, {nullptr, 0, 0, 0}});
    tagMETHOD_PARAMS* r = MakeHostResult({{1, "HOST", "alpha", 10}});
    list.Load(r, nullptr, 0, {{kName, 2}});
    // Both refusals answer 0 and happen before the old rows are touched, so the row of the first
    // load is still there afterwards.
    EXPECT_EQ(list.Load(nullptr, nullptr, 0, {{kName, 2}}), 0);
    tagMETHOD_PARAMS empty{};
    EXPECT_EQ(list.Load(&empty, nullptr, 0, {{kName, 2}}), 0);
    EXPECT_EQ(list.GetItemCount(), 1);
    XCMETHOD_PARAMS::release(r);

    // A table with a column but no rows is a valid result, unlike one without a table: Load
    // answers 1 and the old row goes. A caller can thus tell "nothing found" from "no answer".
    QELDBTableBuilder none;
    none.column("id", 56);
    tagMETHOD_PARAMS* noRows = MakeResult(none);
    EXPECT_EQ(list.Load(noRows, nullptr, 0, {}), 1);
    EXPECT_EQ(list.GetItemCount(), 0);
    XCMETHOD_PARAMS::release(noRows);
}

TEST_F(ListCtrlTest, EarlierPairsServeOnlyResultsOfTheSameLayout)
{
    list.Init(0, {{"Name", 80, kName, 0}, {nullptr, 0, 0, 0}});
    tagMETHOD_PARAMS* first = MakeHostResult({{1, "HOST", "alpha", 10}});
    list.Load(first, nullptr, 0, {{kName, 2}});

    // Same layout, no pairs: the earlier pair still fills the name.
    tagMETHOD_PARAMS* same = MakeHostResult({{2, "HOST", "beta", 20}});
    // A first pair of zero, like an empty list of pairs, brings no new mapping, so the list falls
    // back on the pairs of the earlier load. It may do so because this result has the same
    // columns.
    list.Load(same, nullptr, 0, {{0, 0}});
    EXPECT_EQ(list.GetItemText(0, 0), "beta");

    // Another layout: column 2 is no longer "name" and is not read.
    QELDBTableBuilder other;
    // Column 2 exists here too and holds text, so using the old pair by position would show "not a
    // name" under Name. The empty cell and the missing attribute prove that the layouts were
    // compared before the earlier pair was used.
    other.column("id", 56).column("cid", 39).column("secret", 39);
    other.row({QELVariant(int32_t(3)), QELVariant("HOST"), QELVariant("not a name")});
    tagMETHOD_PARAMS* moved = MakeResult(other);
    list.Load(moved, nullptr, 0, {});
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "");
    EXPECT_EQ(list.AttributeContainer(0)->findAttribute(uint32_t(kName)), nullptr);
    for (auto* r : {first, same, moved})
        XCMETHOD_PARAMS::release(r);
}

TEST_F(ListCtrlTest, ALaterLoadFreesTheContainersOfTheEarlierOne)
{
    DeleteWatch watch;
    list.Init(0, {{"Name", 80, kName, 0}, {nullptr, 0, 0, 0}});
    tagMETHOD_PARAMS* r = MakeHostResult({{1, "HOST", "a", 1}, {2, "HOST", "b", 2}});
    list.Load(r, nullptr, 0, {{kName, 2}});
    // The addresses are noted and watched before the second load, as the containers are gone after
    // it. Loading the same result again still builds new containers; the rows do not share the old
    // ones.
    const void* first[] = {list.AttributeContainer(0), list.AttributeContainer(1)};
    for (const void* p : first)
        watch.watch(p);
    list.Load(r, nullptr, 0, {{kName, 2}});
    for (const void* p : first)
        EXPECT_EQ(watch.deletions(p), 1);
    // Deletions are counted by address, and the allocator may hand out a freed address again. The
    // counts of the first two containers are therefore checked before a container of the second
    // load is watched.
    const void* second = list.AttributeContainer(0);
    watch.watch(second);
    {
        CQELListCtrl other; // never loaded: frees nothing, and goes without trouble
    }
    list.DestroyWindow();
    EXPECT_EQ(watch.deletions(second), 1);
    XCMETHOD_PARAMS::release(r);
}

// Feeds Load from a plain vector, in order, with null marking the end. It stores the pointers
// without owning them, so the objects must outlive it.
class ObjectsIterator : public QELIterator {
public:
    explicit ObjectsIterator(std::vector<QELAttributeContainer*> objs) : m_objs(std::move(objs)) {}
    // The position stops at the size of the vector, so calls after the end keep answering null
    // until reset.
    QELObject* operator()() override { return m_next < m_objs.size() ? m_objs[m_next++] : nullptr; }
    QELObject* key() const override { return nullptr; }
    void reset() override { m_next = 0; }

private:
    std::vector<QELAttributeContainer*> m_objs;
    size_t m_next = 0;
};

TEST_F(ListCtrlTest, IteratorRowsCarryTheObjectsThemselves)
{
    list.Init(0, {{"Name", 80, kName, 0}, {nullptr, 0, 0, 0}});
    QELAttributeContainer a, b;
    a.insertAttribute(new QELVField(kName, QELVariant("first")));
    ObjectsIterator it({&a, &b});
    // With 1 as the last argument each object is inserted at row 0 and pushes the earlier ones
    // down: a comes first and ends in row 1, b follows and takes row 0.
    EXPECT_EQ(list.Load(it, nullptr, 1), 1);
    ASSERT_EQ(list.GetItemCount(), 2);
    // At the top: the last object is row 0.
    EXPECT_EQ(list.AttributeContainer(0), &b);
    EXPECT_EQ(list.GetItemText(1, 0), "first");
    list.DestroyWindow(); // model objects are never freed by the list
    EXPECT_EQ(a.numAttributes(), 1u);
}

// ---- table of bound cells ---------------------------------------------------

// Every table cell must be bound to the list and to the field of the object
// its list row shows; a column the object lacks, or one without attribute,
// leaves its cell unbound.
void ExpectTableBoundToRows(CQELListCtrl& list, ListCtrlTable& table, const std::vector<unsigned long>& columns)
{
    // The row count is checked before a cell is read, because indexing a table beyond its end
    // makes it grow and would hide missing rows. A failed ASSERT leaves this helper alone; the
    // calling test runs on.
    ASSERT_EQ(table.entries(), unsigned(list.GetItemCount()));
    for (int row = 0; row < list.GetItemCount(); ++row) {
        QELAttributeContainer* obj = list.AttributeContainer(row);
        ASSERT_NE(obj, nullptr);
        for (unsigned c = 0; c < columns.size(); ++c) {
            // The expected field is looked up in the row's own object, and the cell must hold that
            // same pointer, not an equal value. A bound cell also names the list as its window,
            // while an unbound one has neither.
            QELVField* want =
                columns[c] == CQELListCtrl::kNoAttr ? nullptr : obj->findAttribute(uint32_t(columns[c]));
            const ListCtrlCell& cell = table[unsigned(row)][c];
            EXPECT_EQ(cell.GetQELVField(), want) << "row " << row << " column " << c;
            EXPECT_EQ(cell.GetCWnd(), want ? &list : nullptr) << "row " << row << " column " << c;
        }
    }
}

TEST_F(ListCtrlTest, IteratorLoadBindsATableRowToEachListRow)
{
    list.Init(0, {{"Name", 80, kName, 0}, {"Size", 40, kSize, 0}, {"Text", 40, CQELListCtrl::kNoAttr, 0},
                  {nullptr, 0, 0, 0}});
    QELAttributeContainer a, b, c;
    a.insertAttribute(new QELVField(kName, QELVariant("a")));
    a.insertAttribute(new QELVField(kSize, QELVariant(int32_t(1))));
    b.insertAttribute(new QELVField(kSize, QELVariant(int32_t(2)))); // no name
    c.insertAttribute(new QELVField(kName, QELVariant("c")));
    ListCtrlTable table;
    // Both passes load into the same table, so the second must replace the three rows of the
    // first; appending would give six. The object b lacks a name and c lacks a size, which leaves
    // an unbound cell in different columns.
    for (int atTop : {0, 1}) {
        SCOPED_TRACE(atTop);
        ObjectsIterator three({&a, &b, &c});
        ASSERT_EQ(list.Load(three, &table, atTop), 1);
        EXPECT_EQ(list.GetTable(), &table);
        if (!atTop) {
            ExpectTableBoundToRows(list, table, {kName, kSize, CQELListCtrl::kNoAttr});
        } else {
            // At the top the rows come out reversed: table row i is the i-th object.
            ASSERT_EQ(table.entries(), 3u);
            EXPECT_EQ(table[0][0].GetQELVField(), a.findAttribute(uint32_t(kName)));
            EXPECT_EQ(table[1][0].GetQELVField(), nullptr);
            EXPECT_EQ(table[2][0].GetQELVField(), c.findAttribute(uint32_t(kName)));
        }
    }
    // A shorter load replaces the rows of the earlier one.
    ObjectsIterator one({&b});
    list.Load(one, &table, 0);
    ExpectTableBoundToRows(list, table, {kName, kSize, CQELListCtrl::kNoAttr});
    // A load without a table leaves the old table alone and forgets it.
    ObjectsIterator two({&a, &c});
    // The table still has the one row of the load before, although the list now shows two: once
    // the list has let go of it, a load no longer changes it.
    list.Load(two, nullptr, 0);
    EXPECT_EQ(list.GetTable(), nullptr);
    EXPECT_EQ(table.entries(), 1u);
}

TEST_F(ListCtrlTest, MethodResultLoadBindsTheRowContainersFields)
{
    list.Init(0, {{"Name", 80, kName, 0}, {"Size", 40, kSize, 0}, {nullptr, 0, 0, 0}});
    tagMETHOD_PARAMS* r = MakeHostResult({{1, "HOST", "alpha", 10}, {2, "HOST", "beta", 20}});
    ListCtrlTable table;
    // Indexing row 5 makes the table grow to hold it, so it starts with more rows than the two of
    // the result.
    table[5][0]; // rows of an earlier use go
    ASSERT_EQ(list.Load(r, &table, 0, {{kName, 2}}), 1);
    // The pairs map the name alone, so the size column finds no attribute in either row container
    // and its cells must be unbound.
    ExpectTableBoundToRows(list, table, {kName, kSize});
    EXPECT_EQ(table[1][0].GetQELVField()->asString(), "beta");

    // A refused result still makes the table the list's, and leaves rows and table as they were.
    ListCtrlTable other;
    other[0];
    EXPECT_EQ(list.Load(nullptr, &other, 0, {{kName, 2}}), 0);
    EXPECT_EQ(list.GetTable(), &other);
    EXPECT_EQ(other.entries(), 1u);
    EXPECT_EQ(list.GetItemCount(), 2);
    XCMETHOD_PARAMS::release(r);
}

// ---- cell texts ------------------------------------------------------------

// Dates and times are shown in the user's forms: those of a German user
// here, set before Qt first reads the locale.
[[maybe_unused]] const bool g_germanUser = ::setenv("LC_ALL", "de_DE.UTF-8", 1) == 0;

// One value and the text it should give. A type of QELV_NONE leaves the choice to the value's own
// type; another type asks for the value to be shown as that type.
struct TextCase {
    const char* name;
    QELVariant value;
    tagQELVARIANT_TYPE type;
    QELString expected;
};

class CellText : public testing::TestWithParam<TextCase> {};

TEST_P(CellText, ByValueType)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(ListCellText::FieldText(QELVField(5, c.value), c.type), c.expected);
}

// The six parts of this stamp are all different, so a swapped day and month or minute and second
// shows up in the text.
const QELSystemTime kStamp(2001, 1, 31, 23, 59, 58);

// The type asked for decides which part is shown: the same stamp gives date and time by itself but
// "23:59:58" as a time. A null value, an empty text or a word that cannot be read as a date or
// time gives "-", whereas a link without its attribute gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellText,
    testing::Values(
        TextCase{"nullDate", QELVariant(QELV_QELDate), QELV_NONE, "-"},
        TextCase{"nullTime", QELVariant(QELV_QELTime), QELV_NONE, "-"},
        TextCase{"nullStamp", QELVariant(QELV_QELSystemTime), QELV_NONE, "-"},
        TextCase{"emptyTextAsDate", QELVariant(""), QELV_QELDate, "-"},
        TextCase{"wordAsTime", QELVariant("soon"), QELV_QELTime, "-"},
        TextCase{"date", QELVariant::date(2001, 1, 31), QELV_NONE, "31.01.01"},
        TextCase{"stampTextAsDateAndTime", QELVariant("01/31/2001 23:59:58"), QELV_QELSystemTime,
                 "31.01.01 23:59:58"},
        TextCase{"stamp", QELVariant(kStamp), QELV_NONE, "31.01.01 23:59:58"},
        TextCase{"time", QELVariant(kStamp), QELV_QELTime, "23:59:58"},
        TextCase{"midnightStampAsDate", QELVariant(QELSystemTime(2024, 2, 29, 0, 0, 0)), QELV_QELDate, "29.02.24"},
        TextCase{"number", QELVariant(int32_t(-42)), QELV_NONE, "-42"},
        TextCase{"numberShownAsText", QELVariant(uint32_t(7)), QELV_QELString, "7"},
        TextCase{"linkWithoutAttribute", QELVariant("HOST-1", QELV_QELLinkAttribute), QELV_NONE, ""},
        TextCase{"emptyLink", QELVariant("", QELV_QELLinkAttribute), QELV_NONE, ""}),
    [](const testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

// Looks for the day and the minutes alone, so it holds whatever order or separators the user's
// form has. The 31 cannot come from the month 1 or the year 2001, nor the 59 from the hour or the
// seconds.
TEST(CellTextForms, UserFormsNameTheDay)
{
    const QELString d = ListCellText::ShortDate(kStamp);
    EXPECT_NE(d.find("31"), QELString::npos) << d;
    EXPECT_NE(ListCellText::TimeOfDay(kStamp).find("59"), QELString::npos);
}

// ---- stepping through rows -----------------------------------------------

class NotifyWindow : public CWnd {
public:
    NotifyWindow()
    {
        Attach(new QWidget, true);
        AddMessageHandler(QELM_DISPLAYNEWDATA, [this](WPARAM, LPARAM l) {
            shown.push_back(reinterpret_cast<QELAttributeContainer*>(l));
            return LRESULT(0);
        });
    }
    std::vector<QELAttributeContainer*> shown;
};

// One step request: the rows and focus before it, the status written back, the answer (1 when the
// focus moved, 0 when it did not) and the row focused afterwards.
struct StepCase {
    const char* name;
    int rows;
    int focus;      // -1: none
    bool next;      // next or previous row
    int32_t status; // written after
    LRESULT result;
    int focusAfter;
};

class RowSteps : public ListCtrlTest, public testing::WithParamInterface<StepCase> {};

TEST_P(RowSteps, MoveTheFocusAndTellTheNotifyWindow)
{
    const StepCase& c = GetParam();
    list.Init(0, {{"Name", 80, kName, 0}, {nullptr, 0, 0, 0}});
    std::vector<std::unique_ptr<QELAttributeContainer>> objs;
    std::vector<QELAttributeContainer*> raw;
    for (int i = 0; i < c.rows; ++i) {
        objs.push_back(std::make_unique<QELAttributeContainer>());
        // The raw pointers keep the order of the objects, and a load that is not at the top keeps
        // it too, so row i shows raw[i]. The check of the focused row's container relies on this.
        raw.push_back(objs.back().get());
    }
    ObjectsIterator it(raw);
    list.Load(it, nullptr, 0);
    if (c.focus >= 0)
        list.SetItemState(c.focus, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    NotifyWindow notify;
    list.SendMessage(QELM_LC_SETNOTIFYWND, notify.GetSafeHwnd(), 0);

    int32_t status = -1;
    // The status comes back through the address passed as WPARAM, and it is written even when the
    // step is refused. It describes the position after the step: from row 1 of 3 down gives row 2
    // and LCRS_LAST.
    EXPECT_EQ(list.SendMessage(c.next ? QELM_LC_NEXTROW : QELM_LC_PREVROW, reinterpret_cast<WPARAM>(&status), 0),
              c.result);
    EXPECT_EQ(status, c.status);
    // GetCurSel follows the focus here: after a successful step no row is selected, yet it answers
    // the new row.
    EXPECT_EQ(list.GetCurSel(), c.focusAfter);
    // The notification is posted, not sent, so it reaches the window when the queue is pumped.
    // Checking notify.shown before this would find it empty even after a successful step.
    PumpPostedMessages();
    if (c.result) {
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1) << "a step moves the focus, not the selection";
        ASSERT_EQ(notify.shown.size(), 1u);
        EXPECT_EQ(notify.shown[0], nullptr) << "no row pointer crosses the queue";
        // An index of -1 asks for the container of the focused row. As the message carries null,
        // this is how its receiver can get at the row to show.
        EXPECT_EQ(list.AttributeContainer(-1), raw[static_cast<size_t>(c.focusAfter)]);
    } else {
        EXPECT_TRUE(notify.shown.empty());
    }
    // Asking for the status does not step. It must give the same value as the step just made, also
    // when that step was refused.
    int32_t asked = -1;
    EXPECT_EQ(list.SendMessage(QELM_LC_GETROWSTATUS, reinterpret_cast<WPARAM>(&asked), 0), 1);
    EXPECT_EQ(asked, c.status);
}

// At an end the step is refused and the focus stays: down from row 2 of 3 answers 0 with
// LCRS_LAST. A single row has its own status, as there is nowhere to go. Without a focus the
// status is LCRS_MIDDLE, so it takes the answer 0 to see that nothing moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowSteps,
    testing::Values(StepCase{"oneRow", 1, 0, true, LCRS_NOSTEP, 0, 0},
                    StepCase{"downFromLast", 3, 2, true, LCRS_LAST, 0, 2},
                    StepCase{"upFromFirst", 3, 0, false, LCRS_FIRST, 0, 0},
                    StepCase{"noFocus", 3, -1, true, LCRS_MIDDLE, 0, -1},
                    StepCase{"downInTheMiddle", 5, 1, true, LCRS_MIDDLE, 1, 2},
                    StepCase{"downToLast", 3, 1, true, LCRS_LAST, 1, 2},
                    StepCase{"upToFirst", 3, 1, false, LCRS_FIRST, 1, 0}),
    [](const testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

// The deletion watch replaces the process's operator new and delete: a block
// of every form goes back to the allocator it came from (the sanitizer
// checks that), and its deletion is counted.
TEST(DeleteWatchTest, CountsTheDeletionOfABlockOfEveryForm)
{
    constexpr std::size_t kSize = 100;
    constexpr std::align_val_t kWide{64};
    // A way to take a block and the matching way to give it back. The lambdas capture nothing, as
    // a plain function pointer requires; they can still use kSize and kWide because both are
    // compile-time constants.
    struct Form {
        const char* name;
        void* (*take)();
        void (*give)(void*);
        std::size_t alignment;
    };
    // Array blocks go back through the array form and aligned ones with the same alignment, since
    // C++ leaves a mismatch undefined. A nothrow block is given back by the ordinary delete, so
    // both must work on the same allocator.
    const Form forms[] = {
        {"plain", [] { return ::operator new(kSize); }, [](void* p) { ::operator delete(p); }, 16},
        {"sized", [] { return ::operator new(kSize); }, [](void* p) { ::operator delete(p, kSize); }, 16},
        // The standard library's temporary buffers are taken this way.
        {"nothrow", [] { return ::operator new(kSize, std::nothrow); }, [](void* p) { ::operator delete(p); }, 16},
        {"array", [] { return ::operator new[](kSize); }, [](void* p) { ::operator delete[](p); }, 16},
        {"aligned", [] { return ::operator new(kSize, kWide); },
         [](void* p) { ::operator delete(p, kSize, kWide); }, 64},
        {"alignedArray", [] { return ::operator new[](kSize, kWide, std::nothrow); },
         [](void* p) { ::operator delete[](p, kWide); }, 64},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        DeleteWatch watch;
        void* p = f.take();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % f.alignment, 0u);
        // Writes the whole block, so that one shorter than the 100 bytes asked for is noticed by
        // the sanitizer before it is freed.
        std::memset(p, 0xA5, kSize);
        watch.watch(p);
        f.give(p);
        EXPECT_EQ(watch.deletions(p), 1);
    }
    std::vector<int> values(5000);
    // Filling from the back puts 4999 first and 0 last, so the sort has to move nearly everything.
    // Its temporary buffer is taken and released inside the standard library, which brings the
    // replaced operators into use by code other than the test's own.
    std::iota(values.rbegin(), values.rend(), 0);
    std::stable_sort(values.begin(), values.end());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

} // namespace
