// The dialog mix-in: list set-up end rules, controls filled from list-table
// cells (pending value first, prefix match), field display texts and the
// diagnostic mode; and the list-table cell's pending values and Apply.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "CQELListCtrl.h"
#include "KeyState.h"
#include "ListCtrlCell.h"
#include "ListCtrlTable.h"
#include "QELAttributeContainerEx.h"
#include "ListTestSupport.h"
#include "QELCtrlTable.h"
#include "QELDialogUtil.h"
#include "QELVField.h"
#include "support/UiTestSupport.h"

using namespace listtest;

namespace {

// Gives each test a parent window with a combo box and an edit field, and makes list-table cells
// on demand. The cells are built on a row of table, so cells is declared after it and destroyed
// first.
struct DialogUtilTest : testing::Test {
    void SetUp() override
    {
        uitest::EnsureApplication();
        App();
        parent.Attach(new QWidget, true);
        combo.Attach(new QComboBox(parent.GetWidget()));
        edit.Attach(new QLineEdit(parent.GetWidget()));
        // "Bet" begins both the second and the third item, so a prefix search has to stop at the
        // first match, index 1.
        for (const char* t : {"Alpha", "Beta", "Betamax"}) qobject_cast<QComboBox*>(combo.GetWidget())->addItem(t);
    }
    // A list-table cell on its own row, optionally with a field.
    ListCtrlCell& cell(QELVField* field = nullptr)
    {
        // The vector takes ownership at once; the returned reference is valid until cells is
        // cleared or the fixture ends.
        auto& c = *new ListCtrlCell(table[0]);
        cells.emplace_back(&c);
        c.Initialize(nullptr, 0, field);
        return c;
    }
    static void pending(ListCtrlCell& c, const char* value)
    {
        // The text serves both as what the cell shows and as the value Apply would write; tests
        // that need the two to differ fill UserData themselves.
        ListCtrlCell::UserData d{value, new QELString(value), 0, 0};
        c.SetUserData(&d);
    }
    int comboSel() { return qobject_cast<QComboBox*>(combo.GetWidget())->currentIndex(); }

    CWnd parent, combo, edit;
    QELCtrlTable table;
    std::vector<std::unique_ptr<ListCtrlCell>> cells;
};

// Columns are given in groups of caption, width and two further values. In the last case nothing
// follows the -1, so reading has to stop at the width, before the rest of the group.
TEST_F(DialogUtilTest, SetupListCtrlStopsAtANullCaptionOrAWidthOfMinusOne)
{
    struct Case {
        const char* what;
        std::function<void(CQELListCtrl&)> setup;
        std::vector<QELString> captions;
    };
    const std::vector<Case> cases = {
        {"null caption first", [](CQELListCtrl& l) { QELDialogUtil::SetupListCtrl(l, (const char*)nullptr); }, {}},
        {"two columns", [](CQELListCtrl& l) {
             QELDialogUtil::SetupListCtrl(l, "Name", 80, 3ul, 0, "Size", 40, 13ul, 1, (const char*)nullptr);
         }, {"Name", "Size"}},
        {"width -1 ends the run", [](CQELListCtrl& l) {
             QELDialogUtil::SetupListCtrl(l, "Name", 80, 3ul, 0, "Never", -1);
         }, {"Name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQELListCtrl list;
        list.Create(0, &parent, 300);
        c.setup(list);
        std::vector<QELString> got;
        for (int i = 0; i < list.GetColDescCount(); ++i) got.push_back(list.GetColDesc(i)->caption);
        EXPECT_EQ(got, c.captions);
        EXPECT_EQ(list.GetFlags(), 0xFFFFFFFFul);  // Init ran
    }
}

TEST_F(DialogUtilTest, ControlsShowThePendingValueElseTheField)
{
    QELDialogUtil util;
    // A local of this test, while the cells belong to the fixture and outlive it. The cells must
    // therefore be cleared before the test returns, or they would refer to a destroyed field.
    QELVField size(13, QELVariant(int32_t(42)));
    struct Case {
        const char* what;
        QELVField* field;
        const char* pendingValue;
        int comboIndex;
        const char* editText;
    };
    // A pending value wins over the field. An empty text selects no combo item, although it would
    // be a prefix of each one.
    const Case cases[] = {
        {"prefix of the second item", nullptr, "Bet", 1, "Bet"},
        {"no item matches", nullptr, "Gamma", -1, "Gamma"},
        {"the field's text", &size, nullptr, -1, "42"},
        {"neither", nullptr, nullptr, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListCtrlCell& cl = cell(c.field);
        if (c.pendingValue) pending(cl, c.pendingValue);
        // Leftover text that each update must replace; without it the case expecting an empty edit
        // field would pass even if nothing were written.
        edit.SetWindowText("stale");
        util.UpdateCBCtrl(combo, cl);
        util.UpdateEditCtrl(edit, cl);
        EXPECT_EQ(comboSel(), c.comboIndex);
        EXPECT_EQ(edit.GetWindowText(), c.editText);
    }
    cells.clear();  // the cells hold the field
}

TEST_F(DialogUtilTest, LinkFieldsShowTheirTargetsOrRawTextsInDiagnosticMode)
{
    QELVField noAttr(20, QELVariant("", QELV_QELLinkAttribute));
    QELVField plain(21, QELVariant("text"));
    {
        QELDialogUtil util;
        EXPECT_EQ(util.CvtQELVFieldToQELString(noAttr), "");
        EXPECT_EQ(util.CvtQELVFieldToQELString(plain), "text");
        EXPECT_EQ(util.linkAttrAttrRef(noAttr), "");
    }
    // The keys are read while the object is constructed: the override is gone again before the
    // first check, yet diagnostic mode stays on. Removing it at once also keeps it away from other
    // tests.
    KeyState::SetOverride([](KeyState::Key) { return true; });  // Shift and Ctrl held
    QELDialogUtil diagnostic;
    KeyState::SetOverride(nullptr);
    EXPECT_EQ(diagnostic.DiagnosticDisplay(), 1);
    EXPECT_EQ(diagnostic.linkAttrAttrRef(noAttr), "No QELLinkAttribute Specified");
    QELVField number(22, QELVariant(int32_t(1)));
    // In diagnostic mode a field that holds no link attribute, such as this integer, makes the
    // call throw an int.
    EXPECT_THROW(diagnostic.linkAttrAttrRef(number), int);
}

TEST_F(DialogUtilTest, ListCellsMarkNewValuesAndApplyThem)
{
    QELVField name(3, QELVariant("old"));
    CQELListCtrl list;
    list.Create(0, &parent, 301);
    QELDialogUtil::SetupListCtrl(list, "Name", 80, 3ul, 0, (const char*)nullptr);
    QELDialogUtil::AddListCtrlCell(list, 0, 0, "old");
    ListCtrlCell& c = cell(&name);
    c.SetCWnd(&list);
    // Starts from a clean state, so the dirty mark checked below can only come from SetUserData.
    c.ResetDirty();

    // Shown text and value differ on purpose: "shown" has to reach the list and "new" the field,
    // and the field only when Apply runs.
    ListCtrlCell::UserData d{"shown", new QELString("new"), 0, 0};
    c.SetUserData(&d);
    EXPECT_TRUE(c.IsDirty());
    EXPECT_EQ(list.GetItemText(0, 0), "shown");
    EXPECT_TRUE(c.Apply());
    EXPECT_EQ(name.asString(), "new");
    EXPECT_FALSE(c.IsDirty());

    // The same value again on a clean cell: nothing shown, nothing marked.
    ListCtrlCell::UserData same{"other text", new QELString("new"), 0, 0};
    // The comparison is on the value, not on the shown text: "new" equals what the field now
    // holds, so "other text" never reaches the list.
    c.SetUserData(&same);
    EXPECT_FALSE(c.IsDirty());
    EXPECT_EQ(list.GetItemText(0, 0), "shown");

    // With this flag Apply still reports success and clears the dirty mark, but the field keeps
    // "new".
    c.SetFlags(QELCtrlCell::NoWriteBack);
    pending(c, "never");
    EXPECT_TRUE(c.Apply());
    EXPECT_EQ(name.asString(), "new");
    EXPECT_FALSE(c.IsDirty());
    cells.clear();  // the cell holds the field
}

// A value the field's type cannot take is told, and stays pending.
TEST_F(DialogUtilTest, AListCellValueThatDoesNotConvertIsToldAndStays)
{
    // Collects the message boxes, so it has to exist before Apply raises one.
    uitest::PromptRecorder prompts;
    QELVField size(13, QELVariant(int32_t(42)));
    CQELListCtrl list;
    list.Create(0, &parent, 303);
    QELDialogUtil::SetupListCtrl(list, "Size", 80, 13ul, 0, (const char*)nullptr);
    QELDialogUtil::AddListCtrlCell(list, 0, 0, "42");
    ListCtrlCell& c = cell(&size);
    c.SetCWnd(&list);
    c.ResetDirty();
    // "forty" cannot become the int32 the field holds, so Apply must fail and leave 42 in place.
    pending(c, "forty");
    EXPECT_FALSE(c.Apply());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "The value entered does not fit the field.");
    EXPECT_TRUE(c.IsDirty());
    EXPECT_EQ(size.asLong(), 42);
    cells.clear();  // the cell holds the field
}

TEST_F(DialogUtilTest, AListTableRefusesAMissingObjectOrAttributeAndLeavesTheList)
{
    CQELListCtrl list;
    list.Create(0, &parent, 302);
    QELDialogUtil::SetupListCtrl(list, "Name", 80, 3ul, 0, (const char*)nullptr);
    QELDialogUtil::AddListCtrlCell(list, 0, 0, "kept");
    ListCtrlTable lt;
    EXPECT_FALSE(lt.Reset(static_cast<QELAttributeContainer*>(nullptr)));  // not initialised
    EXPECT_TRUE(lt.Initialize(list, 40));
    EXPECT_FALSE(lt.Reset(static_cast<QELAttributeContainer*>(nullptr)));
    EXPECT_EQ(lt.Container(), nullptr);
    // A container lacking the attribute makes Reset fail, yet it is remembered as the current
    // container; the row already in the list stays.
    QELAttributeContainerEx without;
    EXPECT_FALSE(lt.Reset(&without));
    EXPECT_EQ(lt.Container(), &without);
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "kept");

    // Deliberately wrong starting values, never dereferenced, to show that GetCurRow sets both
    // outputs to null and -1 even when it returns false.
    ListCtrlRow* row = reinterpret_cast<ListCtrlRow*>(1);
    int index = 7;
    EXPECT_FALSE(lt.GetCurRow(row, index));  // nothing focused
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(lt.entries(), 0u);
    EXPECT_FALSE(lt.IsDirty());
}

}  // namespace
