// The method-result list: ownership of the result, row objects made on
// demand and kept matched to their rows, look-ups through the sort index,
// the click rules of sorting with the focused row kept, hidden columns,
// right clicks, and the alert colours drawn offscreen.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTest>

#include "CQELMethodListCtrl.h"
#include "KeyState.h"
#include "ListCtrlMessages.h"
#include "ListTestSupport.h"
#include "QELAttributeContainerEx.h"
#include "QELLightweightLOBObj.h"
#include "QELVField.h"
#include "WindowMessages.h"
#include "XCMETHOD_PARAMS.h"
#include "support/UiTestSupport.h"

using namespace listtest;
using namespace ListCtrlMessages;
using Dir = QELMethodResultRowSet::Direction;

namespace {

// Attribute ids under which a column finds its field in a row object. Column n of a numbered
// result is looked up as 1000 + n, so list column 2 asks for 1002.
constexpr unsigned long kMethodName = 3, kMethodSize = 13, kCol0 = 1000;

// Ctrl (and Shift) as the test says.
struct MethodKeys {
    // A test changes these between clicks. The override looks at them through the object's address
    // at each query, so a new value counts from the next call on, without setting the override
    // again.
    bool ctrl = false;
    bool shift = false;
    MethodKeys()
    {
        // Any key other than Control gets the answer for Shift. The lambda holds this object's
        // address, so the object must stay where it is while the override is set.
        KeyState::SetOverride([this](KeyState::Key k) { return k == KeyState::Control ? ctrl : shift; });
    }
    // Without this reset the override would go on reading a destroyed object. It also clears
    // whatever is set at that moment, so two of these must not be nested.
    ~MethodKeys() { KeyState::SetOverride(nullptr); }
};

// The using declaration makes this member callable from the tests, which can then build many sort
// keys from text lists instead of clicking for each one.
class TestableList : public CQELMethodListCtrl {
public:
    using CQELMethodListCtrl::CreateSortKeysFromStrings;
};

class Parent : public CWnd {
public:
    // A real widget is attached because the lists are created with this window as their parent and
    // send their right-click message to it.
    Parent()
    {
        Attach(new QWidget, true);
        // The handler keeps both message words in order of arrival. The right-click test later
        // unpacks the second word as the point.
        AddMessageHandler(WM_QEL_RBUTTONDOWN, [this](WPARAM w, LPARAM l) {
            clicks.emplace_back(w, l);
            return LRESULT(0);
        });
    }
    std::vector<std::pair<WPARAM, LPARAM>> clicks;
};

class MethodListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Qt allows no widget before the application object exists, so this must come ahead of the
        // Parent, whose constructor makes one.
        uitest::EnsureApplication();
        App();
        parent = std::make_unique<Parent>();
        PromptService::SetAnswerer(&prompts);
    }
    void TearDown() override
    {
        // The maker is static and so shared by all lists. Some tests install a lambda that
        // captures a local counter by reference; left in place, it would write to a dead variable
        // in the next test.
        CQELMethodListCtrl::SetRowObjectMaker(nullptr);
        // The answerer is a member of this fixture, so the service must let go of it before the
        // fixture is destroyed.
        PromptService::SetAnswerer(nullptr);
    }
    // Columns Name and Size over a host result.
    void hostColumns(CQELMethodListCtrl& l)
    {
        l.Create(0, parent.get(), 200);
        // List column 0 is Name and list column 1 is Size; the tests use these indexes for clicks
        // and texts. The entry with a null title ends the table.
        l.InitEx(0, {{"Name", 80, kMethodName, 0, QELV_NONE, 0, nullptr, nullptr},
                     {"Size", 40, kMethodSize, 0, QELV_NONE, 1, nullptr, nullptr},
                     {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    }
    // One column per result column c0..c(n-1).
    void numberedColumns(CQELMethodListCtrl& l, int n)
    {
        l.Create(0, parent.get(), 201);
        for (int i = 0; i < n; ++i)
            l.AddColDesc("c", 30, kCol0 + static_cast<unsigned long>(i), 0, QELV_NONE, 0, nullptr, nullptr);
    }
    // Gives the sort keys in order of priority as (list column, direction), with 1 for ascending
    // and -1 for descending. Comparing the whole vector checks number, order and direction at
    // once.
    std::vector<std::pair<int, int>> keys(const CQELMethodListCtrl& l) const
    {
        std::vector<std::pair<int, int>> out;
        for (unsigned i = 0; i < l.GetNumSortKeys(); ++i)
            out.emplace_back(l.GetSortKeyColumn(i), static_cast<int>(l.GetSortKeyDirection(i)));
        return out;
    }
    // Reads column 0 from the top position down, so the order is that of the current sort and not
    // of the result. A row without an object gives an empty string.
    std::vector<QELString> names(const CQELMethodListCtrl& l) const
    {
        std::vector<QELString> out;
        for (int p = 0; p < l.GetItemCount(); ++p)
            out.push_back(l.GetSubItemText(static_cast<unsigned>(p), 0, nullptr));
        return out;
    }

    uitest::PromptRecorder prompts;
    std::unique_ptr<Parent> parent;
};

TEST_F(MethodListTest, TheListFreesEachResultExactlyOnce)
{
    // Counts deletions by address, which lets the test ask about a result after the list has freed
    // it without touching the object itself.
    DeleteWatch watch;
    tagMETHOD_PARAMS* first = MakeHostResult({{1, "HOST", "a", 1}});
    tagMETHOD_PARAMS* second = MakeHostResult({});
    watch.watch(first);
    watch.watch(second);
    {
        // The list lives in its own block so that its destructor runs before the last two checks.
        // Replacing a result and destroying the list object are the two events that free one here.
        CQELMethodListCtrl list;
        hostColumns(list);
        EXPECT_EQ(list.LoadMethod(first), 1);
        EXPECT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(list.LoadMethod(nullptr), 0);
        EXPECT_EQ(list.GetMethodResult(), first) << "a null result changes nothing";
        EXPECT_EQ(watch.deletions(first), 0);
        // Loading the second result frees the first at once, and the empty result still counts as
        // a successful load with no rows.
        EXPECT_EQ(list.LoadMethod(second), 1);
        EXPECT_EQ(watch.deletions(first), 1);
        EXPECT_EQ(list.GetItemCount(), 0);
        list.DestroyWindow();
        EXPECT_EQ(watch.deletions(second), 0) << "the window going does not free the result";
    }
    EXPECT_EQ(watch.deletions(second), 1);
    EXPECT_EQ(watch.deletions(first), 1);
}

TEST_F(MethodListTest, RowObjectsAreMadeWhenFirstNeededAndKeptUntilTheResultChanges)
{
    int made = 0;
    // Counts each call and copies the attributes into a new container. The counter is captured by
    // reference, so the maker is valid only while this test runs.
    CQELMethodListCtrl::SetRowObjectMaker([&made](QELVFieldV& attrs) -> QELAttributeContainer* {
        ++made;
        auto* c = new QELAttributeContainerEx();
        for (const QELVField& f : attrs)
            c->insert(new QELVField(f));
        return c;
    });
    CQELMethodListCtrl list;
    hostColumns(list);
    list.LoadMethod(MakeHostResult({{1, "HOST", "a", 1}, {2, "HOST", "b", 2}, {3, "HOST", "c", 3}}));
    // The load may itself make objects, so the later checks count from here. Reading two columns
    // of row 1 must then add exactly one.
    const int afterLoad = made;
    EXPECT_EQ(list.GetSubItemText(1, 0, nullptr), "b");
    EXPECT_EQ(list.GetSubItemText(1, 1, nullptr), "2");
    EXPECT_EQ(made, afterLoad + 1);
    QELAttributeContainer* row1 = list.AttributeContainer(1);
    EXPECT_EQ(list.AttributeContainer(1), row1);
    EXPECT_EQ(made, afterLoad + 1) << "kept, not made again";
}

TEST_F(MethodListTest, ARowWithoutAnObjectLeavesEveryOtherRowWithItsOwn)
{
    // Returning null for row b stands for a row that gets no object. The other two rows must still
    // be matched to their own objects and not shift up by one.
    CQELMethodListCtrl::SetRowObjectMaker([](QELVFieldV& attrs) -> QELAttributeContainer* {
        const QELVField* name = attrs.find(kMethodName);
        if (name && name->value().text() == "b")
            return nullptr;
        auto* c = new QELAttributeContainerEx();
        for (const QELVField& f : attrs)
            c->insert(new QELVField(f));
        return c;
    });
    CQELMethodListCtrl list;
    hostColumns(list);
    list.LoadMethod(MakeHostResult({{1, "HOST", "a", 1}, {2, "HOST", "b", 2}, {3, "HOST", "c", 3}}));
    EXPECT_EQ(list.AttributeContainer(1), nullptr);
    EXPECT_EQ(names(list), (std::vector<QELString>{"a", "", "c"}));
    MethodKeys k;
    // Sizes 1, 2, 3 become 3, 2, 1 after the second click. The empty row stays in the middle, so
    // its place comes from its size in the result and not from an object it lacks.
    list.SortByColumn(1); // size ascending, then descending
    list.SortByColumn(1);
    EXPECT_EQ(names(list), (std::vector<QELString>{"c", "", "a"}));
}

class HookTarget : public CCmdTarget {
public:
    // The change to the name must reach the row object, which is how the tests know that this hook
    // works on the attributes before the object is made from them. Throwing for row 1 stops that
    // row alone from getting its object.
    void pre(int row, QELVFieldV& attrs)
    {
        if (row == 1)
            throw QELException(__FILE__, __LINE__, "HookTarget", "pre", "row one is broken");
        if (QELVField* f = attrs.find(kMethodName))
            *f = QELVariant(QELString("hooked ") + f->value().text());
    }
    // Notes the row and the bare pointer for comparison only. A row whose first hook threw leaves
    // no entry here.
    void post(int row, RPQELLOBObj& obj)
    {
        seen.emplace_back(row, obj.get());
    }
    std::vector<std::pair<int, QELLOBObj*>> seen;
};

TEST_F(MethodListTest, HooksSeeEveryRowAndAFailingRowAsksWhetherToGoOn)
{
    // Lightweight objects, as the facade makes for rows not in memory.
    CQELMethodListCtrl::SetRowObjectMaker(
        [](QELVFieldV& attrs) -> QELAttributeContainer* { return new QELLightweightLOBObj(attrs); });
    CQELMethodListCtrl list;
    hostColumns(list);
    HookTarget target;
    // The casts turn members of the derived class into the hook types the list accepts. Calling
    // them is defined only on an object that really is a HookTarget, so the target passed to the
    // load must be one.
    auto pre = static_cast<CQELMethodListCtrl::PreRowHook>(&HookTarget::pre);
    auto post = static_cast<CQELMethodListCtrl::PostRowHook>(&HookTarget::post);

    // The user answers Yes once. The load goes on to row 2 but still returns 0, since one row
    // failed.
    prompts.answers = {IDYES};
    EXPECT_EQ(list.LoadMethod(MakeHostResult({{1, "HOST", "a", 1}, {2, "HOST", "b", 2}, {3, "HOST", "c", 3}}),
                              &target, pre, post),
              0);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "row one is broken\nContinue?");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_YESNO));
    // Rows 0 and 2 reach the second hook, so entry 1 belongs to row 2. The pointer it saw must be
    // the very object the list keeps for that row.
    ASSERT_EQ(target.seen.size(), 2u);
    EXPECT_EQ(target.seen[1].first, 2);
    EXPECT_EQ(static_cast<QELAttributeContainer*>(target.seen[1].second), list.AttributeContainer(2));
    // The failed row keeps its place with an empty text; it is not dropped from the list.
    EXPECT_EQ(names(list), (std::vector<QELString>{"hooked a", "", "hooked c"}));

    // With No, row 2 is not attempted. Only row 0 was handed to the second hook, hence one entry,
    // and the return value is again 0.
    prompts.answers = {IDNO};
    target.seen.clear();
    EXPECT_EQ(list.LoadMethod(MakeHostResult({{1, "HOST", "a", 1}, {2, "HOST", "b", 2}, {3, "HOST", "c", 3}}),
                              &target, pre, post),
              0);
    EXPECT_EQ(target.seen.size(), 1u) << "No stops the load after the failing row";
}

TEST_F(MethodListTest, ObjectIdsOfRowsFollowTheSortIndex)
{
    CQELMethodListCtrl list;
    hostColumns(list);
    // Rows 0 and 4 share one id to show which of them a look-up finds, and the sizes fall from 50
    // to 10 so that an ascending sort turns the list round completely.
    list.LoadMethod(MakeHostResult(
        {{5, "HOST", "e", 50}, {6, "NONE", "f", 40}, {7, "NONE", "g", 30}, {8, "DSET", "h", 20}, {5, "HOST", "i", 10}}));
    // Nothing is sorted yet, so position and result row are the same. HOST gives the class code 7
    // and DSET gives 9, while NONE gives a null id that cannot be found either.
    EXPECT_EQ(list.FindObjID(0), ObjID(5, 7));
    EXPECT_TRUE(list.FindObjID(1).isNull()) << "unknown class codes are not mapped";
    EXPECT_TRUE(list.FindObjID(2).isNull());
    EXPECT_EQ(list.FindObjID(3), ObjID(8, 9));
    EXPECT_EQ(list.FindItem(ObjID(6, 0)), -1);
    EXPECT_EQ(list.FindItem(ObjID(5, 7)), 4) << "a later row with the same id replaces the earlier";

    MethodKeys k;
    list.SortByColumn(1); // size ascending: i h g f e
    EXPECT_EQ(names(list), (std::vector<QELString>{"i", "h", "g", "f", "e"}));
    // Id and position are looked up in both directions. Row h is result row 3 but stands at
    // position 1 after the sort, so the answer must be 1 and GetSortedIndex(1) must lead back to
    // 3.
    EXPECT_EQ(list.FindItem(ObjID(8, 9)), 1);
    EXPECT_EQ(list.FindObjID(1), ObjID(8, 9));
    EXPECT_EQ(list.GetSortedIndex(1), 3);

    // For GetSortedIndex and AttributeContainer, -1 means the focused position. Position 2 is the
    // middle of five reversed rows and so still holds result row 2.
    list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(list.GetSortedIndex(-1), 2);
    EXPECT_EQ(list.AttributeContainer(-1), list.AttributeContainer(2));
    EXPECT_TRUE(list.FindObjID(-1).isNull()) << "-1 is no position here";
}

// ---- sorting by clicks ---------------------------------------------------

struct MethodClick {
    // The list column clicked, not the column of the result.
    int column;
    bool ctrl;
};

struct ClickCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    std::vector<MethodClick> clicks;
    // Expected keys after the last click, the most important first.
    std::vector<std::pair<int, int>> keys; // (list column, direction)
};

class SortClicks : public MethodListTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(SortClicks, FollowTheClickRule)
{
    const ClickCase& c = GetParam();
    CQELMethodListCtrl list;
    numberedColumns(list, 3);
    list.LoadMethod(MakeNumberedResult(3, {{1, 2, 3}, {2, 2, 1}, {3, 1, 2}}));
    MethodKeys k;
    for (const MethodClick& click : c.clicks) {
        // The override reads this while SortByColumn runs, so it must be set before the call.
        k.ctrl = click.ctrl;
        EXPECT_EQ(list.SortByColumn(click.column), 1);
    }
    EXPECT_EQ(keys(list), c.keys);
    // The same keys are asked for a second way, by column instead of by rank. The null check stops
    // the test before the pointer is used.
    for (const auto& [col, dir] : c.keys) {
        ASSERT_NE(list.ColumnSortKey(col), nullptr);
        EXPECT_EQ(static_cast<int>(list.ColumnSortKey(col)->direction), dir);
    }
}

// Take plainClickOnAKeyOfTwoLeavesItAlone: the first click gives column 0 ascending, Ctrl adds
// column 1 ascending, Ctrl again makes that one descending, and the plain click leaves column 1 as
// the single key, ascending.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortClicks,
    testing::Values(ClickCase{"firstClickAscending", {{0, false}}, {{0, 1}}},
                    ClickCase{"secondClickDescending", {{0, false}, {0, false}}, {{0, -1}}},
                    ClickCase{"thirdClickAscendingAgain", {{0, false}, {0, false}, {0, false}}, {{0, 1}}},
                    ClickCase{"ctrlAddsAKey", {{0, false}, {1, true}}, {{0, 1}, {1, 1}}},
                    ClickCase{"ctrlAgainReversesOnlyThatKey", {{0, false}, {1, true}, {1, true}}, {{0, 1}, {1, -1}}},
                    ClickCase{"plainClickOnAKeyOfTwoLeavesItAlone",
                              {{0, false}, {1, true}, {1, true}, {1, false}},
                              {{1, 1}}},
                    ClickCase{"ctrlWithoutKeysMakesTheOnlyKey", {{2, true}}, {{2, 1}}},
                    ClickCase{"plainClickOnAnotherColumnReplaces", {{0, false}, {1, true}, {2, false}}, {{2, 1}}}),
    [](const testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.name); });

TEST_F(MethodListTest, SortingOrdersByTheKeysInTurn)
{
    CQELMethodListCtrl list;
    numberedColumns(list, 3);
    // Column 1 holds 2, 2, 1, 1, so rows 2 and 3 come first. Within each pair column 2 decides,
    // descending: 9 before 2 puts row 3 ahead of row 2, and 3 before 1 puts row 0 ahead of row 1.
    list.LoadMethod(MakeNumberedResult(3, {{1, 2, 3}, {2, 2, 1}, {3, 1, 2}, {4, 1, 9}}));
    MethodKeys k;
    list.SortByColumn(1);
    k.ctrl = true;
    list.SortByColumn(2);
    list.SortByColumn(2); // column 2 descending within column 1 ascending
    std::vector<int> rows;
    for (int p = 0; p < list.GetItemCount(); ++p)
        rows.push_back(list.GetSortedIndex(p));
    EXPECT_EQ(rows, (std::vector<int>{3, 2, 0, 1}));
}

TEST_F(MethodListTest, NinetyNineKeysAreTheLimit)
{
    TestableList list;
    // There are 101 columns so that, with keys on 0 to 98, column 100 is still free to be clicked
    // as one key too many.
    numberedColumns(list, 101);
    std::vector<int32_t> row(101, 1);
    list.LoadMethod(MakeNumberedResult(101, {row, row}));
    QELString cols, rsCols, dirs;
    // Builds "0,1,...,98" for both column lists and 99 ones for the directions. The separator is
    // left out before the first entry.
    for (int i = 0; i < 99; ++i) {
        const char* sep = i ? "," : "";
        cols << sep << i;
        rsCols << sep << i;
        dirs << sep << 1;
    }
    list.CreateSortKeysFromStrings(99, cols, rsCols, dirs);
    ASSERT_EQ(list.GetNumSortKeys(), 99u);

    MethodKeys k;
    // A plain click is refused at the limit just as a Ctrl click is, although it would otherwise
    // replace the keys with a single one.
    for (bool ctrl : {false, true}) {
        k.ctrl = ctrl;
        // Both records are emptied so that each pass counts its own single box and single beep.
        prompts.boxes.clear();
        prompts.beeps.clear();
        EXPECT_EQ(list.SortByColumn(100), 0);
        EXPECT_EQ(list.GetNumSortKeys(), 99u);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, "Cannot sort more than 99 columns");
        EXPECT_EQ(prompts.beeps.size(), 1u);
    }
    k.ctrl = true;
    // Column 5 is already a key, so the number does not grow and the limit does not apply. Key 5
    // is on column 5 because the keys were built in column order.
    EXPECT_EQ(list.SortByColumn(5), 1);
    EXPECT_EQ(list.GetNumSortKeys(), 99u);
    EXPECT_EQ(list.GetSortKeyDirection(5), QELMethodResultRowSet::Descending);
    k.ctrl = false;
    // A plain click on an existing key is allowed at the limit too and brings the 99 keys down to
    // one.
    EXPECT_EQ(list.SortByColumn(5), 1);
    EXPECT_EQ(keys(list), (std::vector<std::pair<int, int>>{{5, 1}}));
}

TEST_F(MethodListTest, TheFocusedRowStaysFocusedAtItsNewPlace)
{
    CQELMethodListCtrl list;
    hostColumns(list);
    list.LoadMethod(MakeHostResult({{1, "HOST", "a", 30}, {2, "HOST", "b", 10}, {3, "HOST", "c", 20}}));
    // Row a is both focused and selected, since the sort has to carry both states along. Sizes 30,
    // 10, 20 send it from position 0 to position 2.
    list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    MethodKeys k;
    list.SortByColumn(1); // b c a
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    // The search starts at the top, so finding 2 first proves that no selection was left behind at
    // position 0 or 1.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetSubItemText(2, 0, nullptr), "a");
}

TEST_F(MethodListTest, KeysSurviveANewResultAndTheStoredListsRebuildThem)
{
    TestableList list;
    numberedColumns(list, 6);
    // The values lie only in result columns 3 and 5. Sorting by the list columns 0 and 2 instead
    // would find all zeros, so the expected order shows that the second list names the columns
    // compared.
    list.LoadMethod(MakeNumberedResult(6, {{0, 0, 0, 1, 0, 1}, {0, 0, 0, 1, 0, 2}, {0, 0, 0, 0, 0, 3}}));
    // A space or tab after the comma must not disturb the numbers. The keys are result column 3
    // ascending, which puts row 2 first, then column 5 descending, which puts row 1 (value 2)
    // before row 0 (value 1).
    QELString cols("0, 2"), rsCols("3,5"), dirs("1,\t-1");
    list.CreateSortKeysFromStrings(2, cols, rsCols, dirs);
    EXPECT_EQ(keys(list), (std::vector<std::pair<int, int>>{{0, 1}, {2, -1}}));
    std::vector<int> rows;
    for (int p = 0; p < 3; ++p)
        rows.push_back(list.GetSortedIndex(p));
    EXPECT_EQ(rows, (std::vector<int>{2, 1, 0}));
    list.LoadMethod(MakeNumberedResult(6, {{0}, {0}}));
    EXPECT_EQ(list.GetNumSortKeys(), 2u);
}

// ---- hidden columns, right clicks, drawing -------------------------------

TEST_F(MethodListTest, HiddenColumnsShowOnlyWhenShiftAndCtrlWereHeld)
{
    for (bool held : {false, true}) {
        // Set up before the list in each pass, because the list's constructor already asks for the
        // keys.
        MethodKeys k;
        k.ctrl = held;
        k.shift = held;
        CQELMethodListCtrl list;
        k.ctrl = k.shift = false; // read once, at construction
        list.Create(0, parent.get(), 300);
        list.InitEx(0, {{"Name", 80, kMethodName, 0, QELV_NONE, 0, nullptr, nullptr},
                        {"id", 20, 1, 1, QELV_NONE, 0, nullptr, nullptr},
                        {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
        // The fourth value of the "id" entry marks it as hidden. InitEx runs after the keys were
        // released, yet the column appears in the second pass, so the state taken at construction
        // decides.
        EXPECT_EQ(list.GetNumCols(), held ? 2 : 1);
        EXPECT_EQ(list.ShowsHiddenColumns(), held);
    }
}

TEST_F(MethodListTest, ARightClickGoesToTheParentAndSelectsNothing)
{
    CQELMethodListCtrl list;
    hostColumns(list);
    list.LoadMethod(MakeHostResult({{1, "HOST", "a", 1}, {2, "HOST", "b", 2}}));
    QTableView* view = list.GetView();
    view->resize(300, 200);
    view->show();
    // The cell is found through the model so that the click lands on the second row whatever the
    // row height is.
    const QRect r = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
    ASSERT_EQ(parent->clicks.size(), 1u);
    // The point is packed with x in the low 16 bits and y above them. A click at x = 40, y = 30
    // would arrive as 0x001E0028.
    EXPECT_EQ(parent->clicks[0].second, static_cast<LPARAM>((r.center().x() & 0xFFFF) | (r.center().y() << 16)));
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(MethodListTest, AlertStatesDrawTheirColourBlocks)
{
    CQELMethodListCtrl list;
    hostColumns(list);
    struct Case {
        QELVariant value;
        QColor colour; // invalid: no block
    };
    // States 0 and 1 are green, 2 yellow and 3 red; 7 is no known state. The value 1.5 gives
    // green, so its fraction is cut off and not rounded up to 2. Signed, unsigned and floating
    // values are all accepted.
    const Case cases[] = {{QELVariant(int32_t(0)), QColor(0, 255, 0)},   {QELVariant(int32_t(1)), QColor(0, 255, 0)},
                          {QELVariant(uint32_t(2)), QColor(255, 255, 0)}, {QELVariant(int32_t(3)), QColor(255, 0, 0)},
                          {QELVariant(int32_t(7)), QColor()},             {QELVariant(1.5), QColor(0, 255, 0)}};
    for (const Case& c : cases) {
        QImage img(80, 20, QImage::Format_RGB32);
        // Black at the start, so that white pixels later can only come from the cell being cleared
        // with the painter's background.
        img.fill(Qt::black);
        QPainter dc(&img);
        dc.setBackground(QColor(255, 255, 255));
        QRect cell(0, 0, 80, 20);
        list.DrawSubItem_AlertStateColor(dc, cell, QELVField(8, c.value));
        dc.end();
        // This point lies inside the block, while the corner tested below lies outside it and must
        // show the cleared background.
        const QColor at = img.pixelColor(5, 10);
        if (c.colour.isValid())
            EXPECT_EQ(at, c.colour) << c.value.asString();
        else
            EXPECT_EQ(at, QColor(255, 255, 255)) << "cleared, no block";
        EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 255, 255)) << "the cell is cleared first";
        // Checked for the unknown state as well: the left edge moves even when no block is drawn.
        EXPECT_GT(cell.left(), 2 + 16) << "the left edge moves past the block";
    }
}

// A text that cannot be shown even as "..." leaves its cell empty, so that a
// narrow alert-state column shows its colour block and no cut-off letter.
TEST_F(MethodListTest, ATextTooNarrowEvenForAnEllipsisIsNotDrawn)
{
    CQELMethodListCtrl list;
    hostColumns(list);
    // Draws one cell of the given width and returns how many pixels the text coloured. With block
    // set, the colour block is drawn first and moves the cell's left edge, as the text must then
    // use what is left.
    auto draw = [&](int width, bool block) {
        QImage img(width, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter dc(&img);
        dc.setFont(list.GetListFont());
        dc.setPen(Qt::black);
        dc.setBackground(QColor(255, 255, 255));
        QRect cell(0, 0, width, 20);
        if (block)
            list.DrawSubItem_AlertStateColor(dc, cell, QELVField(8, QELVariant(int32_t(2))));
        list.DrawItemColumn(dc, "Yellow", cell, 0);
        dc.end();
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // White background and the yellow of state 2 do not count, so only text adds to
                // the sum. Grey pixels from smoothed letter edges count as well.
                ink += c != QColor(255, 255, 255) && c != QColor(255, 255, 0);
            }
        return ink;
    };
    const int dots = QFontMetrics(list.GetListFont()).horizontalAdvance("...");
    // The last width is three pixels more than the dots themselves need, which is still too narrow
    // once the cell's margins are taken off.
    for (int width : {1, 3, 4, 5, dots + 3}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(draw(width, false), 0);
    }
    EXPECT_GT(draw(dots + 20, false), 0) << "the start of the text and \"...\"";
    EXPECT_GT(draw(200, false), 0);
    // The left edge is at least 19 after the block, which leaves at most two of the 21 pixels for
    // the text.
    EXPECT_EQ(draw(21, true), 0) << "the block alone";
}

TEST_F(MethodListTest, SortedColumnsShowTheirMarkInTheHeader)
{
    CQELMethodListCtrl list;
    numberedColumns(list, 3);
    list.LoadMethod(MakeNumberedResult(3, {{1, 2, 3}, {2, 2, 1}}));
    QTableView* view = list.GetView();
    view->resize(300, 150);
    QHeaderView* header = view->horizontalHeader();
    // Counts pixels of exactly the mark's grey in a box 8 wide and 7 high at the upper left of the
    // section. The header is grabbed anew on each call, so the count shows the present state.
    auto markIn = [&](int column) {
        const QImage img = header->grab().toImage();
        const int left = header->sectionViewportPosition(column);
        int dark = 0;
        for (int x = left + 1; x < left + 9; ++x)
            for (int y = 1; y < 8; ++y)
                dark += img.pixelColor(x, y) == QColor(64, 64, 64);
        return dark;
    };
    // Taken before any sort to prove that the title text alone gives no such pixels there.
    EXPECT_EQ(markIn(0), 0);
    MethodKeys k;
    list.SortByColumn(0);
    k.ctrl = true;
    list.SortByColumn(2);
    EXPECT_GT(markIn(0), 3);
    // The unsorted column between two sorted ones shows that each mark is drawn in its own
    // section.
    EXPECT_EQ(markIn(1), 0);
    EXPECT_GT(markIn(2), 3);
    EXPECT_EQ(list.ColumnSortKey(2)->pos(), 1u) << "the second key is numbered 2";
}

TEST_F(MethodListTest, PaintingMakesObjectsOnlyForVisibleRows)
{
    int made = 0;
    // The counter is the measure here: it rises once for each row whose object is asked for,
    // during the load and during the painting alike.
    CQELMethodListCtrl::SetRowObjectMaker([&made](QELVFieldV& attrs) -> QELAttributeContainer* {
        ++made;
        auto* c = new QELAttributeContainerEx();
        for (const QELVField& f : attrs)
            c->insert(new QELVField(f));
        return c;
    });
    CQELMethodListCtrl list;
    hostColumns(list);
    QELDBTableBuilder b;
    b.column("id", 56).column("cid", 39).column("name", 39).column("size", 56);
    // Far more rows than fit, so a list that made all its objects at once would miss the limit
    // below by a wide factor.
    for (int i = 0; i < 5000; ++i)
        b.row({QELVariant(int32_t(i)), QELVariant("HOST"), QELVariant("n"), QELVariant(int32_t(i))});
    list.LoadMethod(MakeResult(b));
    QTableView* view = list.GetView();
    view->resize(300, 200);
    // Grabbing paints the view without showing it on a screen.
    const QImage shot = view->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // More than 0 proves that painting does go through the maker. The upper limit is loose because
    // the number of visible rows in 200 pixels depends on the font.
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 100);
}

} // namespace

namespace {

// Row 0 bold on red through the row style; row 2 bold through the drawing
// helper, which it never gives back.
class StyledRowsList : public CQELMethodListCtrl {
public:
    // The painter's state as a cell received it, noted so that a font or pen carried over from
    // another row can be seen without examining pixels.
    struct Cell {
        unsigned item;
        bool bold;
        QColor pen;
    };
    std::vector<Cell> cells;
    void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style) override
    {
        // The base class comes first, so the changes for rows 0 and 2 are made last and stand.
        CQELMethodListCtrl::OnItemPrePaint(dc, rect, item, selected, style);
        if (item == 0) {
            style.bold = true;
            style.text = RGB(255, 255, 255);
            style.background = RGB(200, 0, 0);
        }
        if (item == 2)
            SetBoldFont(dc);
    }
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override
    {
        // Noted before the base class draws, since drawing the cell may change the painter.
        cells.push_back({item, dc.font().bold(), dc.pen().color()});
        CQELMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
    }
};

}  // namespace

TEST_F(MethodListTest, ARowsOwnColoursAndBoldFontNeverReachTheNextRow)
{
    StyledRowsList list;
    hostColumns(list);
    // Fixed colours make the pixel checks independent of the platform's palette.
    list.SetBkColor(RGB(255, 255, 255));
    list.SetTextColor(RGB(0, 0, 0));
    list.LoadMethod(MakeHostResult({{1, "HOST", "a", 1}, {2, "HOST", "b", 2}, {3, "HOST", "c", 3}, {4, "HOST", "d", 4}}));
    QTableView* view = list.GetView();
    view->resize(200, 120);
    // A selected row would be painted in the highlight colour and hide the one being tested.
    view->clearSelection();
    const QImage img = view->viewport()->grab().toImage();
    const int h = list.RowHeight();
    // x = 70 is near the right end of the Name column, clear of the one-letter text, and h / 2 is
    // the middle of row 0. Adding h gives the same spot in row 1, which must be white again.
    EXPECT_EQ(img.pixelColor(70, h / 2), QColor(200, 0, 0));
    EXPECT_EQ(img.pixelColor(70, h + h / 2), QColor(255, 255, 255));
    // With no cells noted, the loop below would pass without testing anything.
    ASSERT_FALSE(list.cells.empty());
    // Row 1 follows the coloured row and row 3 the one that kept its bold font, so these two would
    // show a leak. Row 2 is bold but keeps the normal text colour.
    for (const auto& c : list.cells) {
        EXPECT_EQ(c.bold, c.item == 0 || c.item == 2) << "row " << c.item;
        EXPECT_EQ(c.pen, c.item == 0 ? QColor(255, 255, 255) : QColor(0, 0, 0)) << "row " << c.item;
    }
}

TEST_F(MethodListTest, DisplayModesShowEveryColumnOnlyInReportMode)
{
    CQELMethodListCtrl list;
    hostColumns(list);
    list.LoadMethod(MakeHostResult({{1, "HOST", "a", 1}}));
    QTableView* view = list.GetView();
    // Read before any change of mode, as the measure for all of them: icon mode needs rows twice
    // as high, the others rows of this height.
    const int row = list.RowHeight();
    struct Case {
        int type;
        bool header;
        int height;
    } cases[] = {{LVS_ICON, false, 2 * row}, {LVS_SMALLICON, false, row}, {LVS_LIST, false, row},
                 {LVS_REPORT, true, row}};
    for (const Case& c : cases) {
        list.SetViewType(c.type);
        EXPECT_EQ(list.GetViewType(), c.type);
        // The view itself is not shown, so plain visibility would be false in all modes. This asks
        // whether the header would show together with the view.
        EXPECT_EQ(view->horizontalHeader()->isVisibleTo(view), c.header) << c.type;
        EXPECT_EQ(view->isColumnHidden(1), !c.header) << c.type;
        EXPECT_FALSE(view->isColumnHidden(0));
        EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), c.height) << c.type;
    }
    // A column added in a one-column mode stays hidden until report mode.
    list.SetViewType(LVS_LIST);
    list.AddColDesc("More", 30, kMethodSize, 0, QELV_NONE, 0, nullptr, nullptr);
    EXPECT_TRUE(view->isColumnHidden(2));
    list.SetViewType(LVS_REPORT);
    EXPECT_FALSE(view->isColumnHidden(2));
}
