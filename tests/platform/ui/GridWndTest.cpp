// The grid kit: a grid in place of a dialog item, the header row and label
// column, one editor per cell kind, values as text, batches, column weights,
// the open editor committed before reading, and the test hooks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QDateTimeEdit>
#include <QTest>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QValidator>
#include <functional>

#include "CDialog.h"
#include "CGridWnd.h"
#include "DialogTemplate.h"
#include "support/UiTestSupport.h"

namespace {

constexpr int IDD_GRIDHOST = 4099;
constexpr int IDC_GRID = 4100;
constexpr int IDC_GRID_NAME = 4101;

void BuildGridHost(DialogTemplate& t) {
    t.Edit(IDC_GRID_NAME);
    t.Frame(IDC_GRID, QSize(200, 120));
}
const DialogTemplate::Registrar s_gridHost(IDD_GRIDHOST, &BuildGridHost);

class GridWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureApplication();
        grid.Create();
        grid.View()->resize(400, 300);
        grid.View()->show();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // One row per kind: 1 edit, 2 combo, 3 date, 4 currency, 5 button.
    void FillKinds() {
        grid.SetRowCount(5);
        grid.SetCellKind(1, 1, GridCellKind::Edit);
        grid.SetCellKind(2, 1, GridCellKind::ComboList, "Low\nHigh");
        grid.SetCellKind(3, 1, GridCellKind::DateTime);
        grid.SetCellKind(4, 1, GridCellKind::Currency);
        grid.SetCellKind(5, 1, GridCellKind::PictureButton);
    }

    CGridWnd grid;
};

TEST(GridWndPlacement, TakesThePlaceAndIdOfADialogItem) {
    uitest::EnsureApplication();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_GRIDHOST));
    QWidget* placeholder = dlg.GetDlgItem(IDC_GRID);
    ASSERT_NE(placeholder, nullptr);
    QLayout* layout = placeholder->parentWidget()->layout();
    ASSERT_NE(layout, nullptr);

    CGridWnd grid;
    ASSERT_TRUE(grid.ReplaceDlgItem(IDC_GRID, &dlg));
    EXPECT_EQ(dlg.GetDlgItem(IDC_GRID), grid.View());
    EXPECT_EQ(CWnd::ControlId(grid.View()), IDC_GRID);
    EXPECT_EQ(grid.View()->parentWidget(), placeholder->parentWidget());
    // In the layout where the item was, after the edit.
    QList<QLayout*> layouts = placeholder->parentWidget()->findChildren<QLayout*>();
    layouts << layout;
    bool found = false;
    for (QLayout* l : layouts) found = found || l->indexOf(grid.View()) >= 0;
    EXPECT_TRUE(found);
    EXPECT_LT(layout->indexOf(placeholder), 0);

    CGridWnd other;
    EXPECT_FALSE(other.ReplaceDlgItem(4999, &dlg));
    EXPECT_EQ(other.View(), nullptr);
}

TEST_F(GridWndTest, HeaderLabelsTooltipsAndValuesAsText) {
    grid.SetColCount(1);
    grid.SetRowCount(2);
    grid.SetHeaderText(0, "Parameter");
    grid.SetHeaderText(1, "Value");
    grid.SetRowLabel(1, "Count");
    grid.SetRowLabel(2, "Name");
    grid.SetTooltip(2, 1, "The name to use");
    grid.SetValue(1, 1, "42");
    grid.SetValue(2, 1, "a, 'b' c");

    QAbstractItemModel* m = grid.Model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Parameter");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_FALSE(grid.View()->horizontalHeader()->font().bold());
    EXPECT_EQ(m->index(1, 0).data().toString(), "Name");
    EXPECT_EQ(m->index(1, 1).data(Qt::ToolTipRole).toString(), "The name to use");
    EXPECT_FALSE(m->index(0, 1).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(grid.GetValue(2, 1), "a, 'b' c");
    EXPECT_EQ(grid.GetValue(1, 1), "42");
    // Labels are not edited; outside cells answer nothing.
    EXPECT_FALSE(m->index(0, 0).flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid.OpenEditor(1, 0), nullptr);
    EXPECT_EQ(grid.GetValue(3, 1), "");
    grid.SetValue(0, 1, "x");
    EXPECT_EQ(grid.GetRowCount(), 2);
}

TEST_F(GridWndTest, EachCellKindOpensItsEditor) {
    FillKinds();
    QWidget* e = grid.OpenEditor(1, 1);
    ASSERT_NE(qobject_cast<QLineEdit*>(e), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(e)->validator(), nullptr);

    auto* combo = qobject_cast<QComboBox*>(grid.OpenEditor(2, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "High");

    auto* when = qobject_cast<QDateTimeEdit*>(grid.OpenEditor(3, 1));
    ASSERT_NE(when, nullptr);
    EXPECT_TRUE(when->calendarPopup());

    auto* amount = qobject_cast<QLineEdit*>(grid.OpenEditor(4, 1));
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(amount->validator(), nullptr);

    EXPECT_EQ(grid.OpenEditor(5, 1), nullptr);
    EXPECT_EQ(grid.GetCellKind(5, 1), GridCellKind::PictureButton);
}

TEST_F(GridWndTest, ProgrammaticEditsGoThroughTheEditors) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FillKinds();
    struct Case {
        int row;
        const char* typed;
        bool accepted;
        const char* value;   // the cell's text afterwards
    };
    const Case cases[] = {
        {1, "O'Brien, Jr", true, "O'Brien, Jr"},
        {2, "High", true, "High"},
        {2, "Medium", false, "High"},              // not on the list
        {3, "2026-03-01 14:30:00", true, "2026-03-01 14:30:00"},
        {3, "yesterday", false, "2026-03-01 14:30:00"},
        {4, "12,5", true, "12.5"},                 // the locale's decimal comma
        {4, "1.234,75", true, "1234.75"},
        {4, "twelve", false, "1234.75"},
        {4, "", true, ""},
        {5, "x", false, ""},                       // a button takes no text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(grid.EditCell(c.row, 1, c.typed), c.accepted);
        EXPECT_EQ(grid.GetValue(c.row, 1), c.value);
    }
    // An amount is shown to the operator in the locale's form.
    grid.SetValue(4, 1, "12.5");
    auto* amount = qobject_cast<QLineEdit*>(grid.OpenEditor(4, 1));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), "12,5");
}

// A date and time typed key by key into a cell's editor is the cell's
// value as typed; an entry no calendar holds leaves the cell as it was.
TEST_F(GridWndTest, ATypedDateAndTimeIsTheCellsValueAsTyped) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Case {
        const char* keys;
        const char* value;  // the cell's text afterwards
    };
    const Case cases[] = {
        {"25/12/2026 01:30", "2026-12-25 01:30:00"},
        {"06/01/2026 07:45", "2026-01-06 07:45:00"},
        {"31/02/2026 01:30", "2026-01-06 00:15:00"},  // refused
        {"06/01/2026 24:00", "2026-01-06 00:15:00"},  // refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CGridWnd cells;
        cells.Create();
        cells.View()->show();
        cells.SetRowCount(1);
        cells.SetCellKind(1, 1, GridCellKind::DateTime);
        cells.SetValue(1, 1, "2026-01-06 00:15:00");
        auto* when = qobject_cast<QDateTimeEdit*>(cells.OpenEditor(1, 1));
        ASSERT_NE(when, nullptr);
        QTest::keyClicks(when, c.keys);
        EXPECT_EQ(cells.GetValue(1, 1), c.value);
    }
}

// A date and time the cell's field refused stays in the open editor until
// it is corrected: Tab and going to another cell beep and close nothing,
// Enter leaves it too, and the cell keeps its value meanwhile. Corrected,
// Enter makes the entry the cell's value; Escape drops a refused entry.
TEST_F(GridWndTest, ARefusedDateStaysInItsOpenEditorUntilItIsCorrected) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    uitest::PromptRecorder prompts;
    grid.SetRowCount(2);
    grid.SetCellKind(1, 1, GridCellKind::DateTime);
    grid.SetCellKind(2, 1, GridCellKind::Edit);
    grid.SetValue(1, 1, "2026-01-06 00:15:00");
    QTableView* view = grid.View();
    const QModelIndex cell = view->model()->index(0, 1);
    QPointer<QDateTimeEdit> when = qobject_cast<QDateTimeEdit*>(grid.OpenEditor(1, 1));
    ASSERT_NE(when, nullptr);
    QTest::keyClicks(when, "31/02/2026 01:30");
    struct End {
        const char* what;
        std::function<void()> act;
        bool beeps;  // Enter is taken by the field itself, which keeps the entry
    };
    const End ends[] = {
        {"Tab", [&] { QTest::keyClick(when, Qt::Key_Tab); }, true},
        {"Enter", [&] { QTest::keyClick(when, Qt::Key_Return); }, false},
        {"another cell", [&] { view->setCurrentIndex(view->model()->index(1, 1)); }, true},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        prompts.beeps.clear();
        e.act();
        uitest::ProcessEvents();
        ASSERT_TRUE(when);
        EXPECT_EQ(view->indexWidget(cell), when.data()) << "the editor closed";
        EXPECT_EQ(when->text(), "31/02/2026 01:30");
        EXPECT_EQ(!prompts.beeps.empty(), e.beeps);
        EXPECT_EQ(grid.GetValue(1, 1), "2026-01-06 00:15:00");
    }
    // Corrected: the day of a month that has it.
    for (int i = 0; i < 12; ++i) QTest::keyClick(when, Qt::Key_Backspace);
    QTest::keyClicks(when, "1/2026 01:30");
    EXPECT_EQ(when->text(), "31/01/2026 01:30");
    QTest::keyClick(when, Qt::Key_Return);
    uitest::ProcessEvents();
    EXPECT_EQ(view->indexWidget(cell), nullptr);
    EXPECT_EQ(grid.GetValue(1, 1), "2026-01-31 01:30:00");

    // Escape drops a refused entry with the edit.
    when = qobject_cast<QDateTimeEdit*>(grid.OpenEditor(1, 1));
    ASSERT_NE(when, nullptr);
    QTest::keyClicks(when, "06/01/2026 24:00");
    QTest::keyClick(when, Qt::Key_Escape);
    uitest::ProcessEvents();
    EXPECT_EQ(view->indexWidget(cell), nullptr);
    EXPECT_EQ(grid.GetValue(1, 1), "2026-01-31 01:30:00");
}

TEST_F(GridWndTest, AnOpenEditorIsCommittedBeforeValuesAreRead) {
    FillKinds();
    auto* edit = qobject_cast<QLineEdit*>(grid.OpenEditor(1, 1));
    ASSERT_NE(edit, nullptr);
    edit->setText("typed, not yet left");
    EXPECT_EQ(grid.GetValue(1, 1), "typed, not yet left");
}

TEST_F(GridWndTest, AClickOnAPictureButtonIsReported) {
    FillKinds();
    std::vector<std::pair<int, int>> clicks;
    grid.onButtonClicked = [&](int r, int c) { clicks.emplace_back(r, c); };
    EXPECT_TRUE(grid.ClickCell(5, 1));
    EXPECT_FALSE(grid.ClickCell(1, 1));
    EXPECT_FALSE(grid.ClickCell(9, 1));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(5, 1));
}

TEST_F(GridWndTest, ABatchReachesTheViewAsOneReset) {
    grid.SetRowCount(1);
    QSignalSpy resets(grid.Model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(grid.Model(), &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(grid.LockUpdate(TRUE));
    EXPECT_FALSE(grid.View()->updatesEnabled());
    EXPECT_TRUE(grid.LockUpdate(TRUE));  // already locked: stays so
    for (int r = 1; r <= 20; ++r) {
        grid.SetRowCount(r);
        grid.SetRowLabel(r, "p" + std::to_string(r));
        grid.SetValue(r, 1, std::to_string(r));
        grid.SetTooltip(r, 1, "tip");
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(grid.LockUpdate(FALSE));
    EXPECT_TRUE(grid.View()->updatesEnabled());
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(grid.Model()->rowCount(), 20);
    EXPECT_EQ(grid.GetValue(20, 1), "20");
    // Outside a batch a change is signalled by itself.
    grid.SetValue(3, 1, "x");
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(GridWndTest, ColumnWeightsAreKeptOnResize) {
    grid.SetColCount(1);
    grid.SetRowCount(2);
    grid.SetColumnWeights({4, 6});
    for (int width : {400, 731, 250}) {
        SCOPED_TRACE(width);
        grid.View()->resize(width, 200);
        uitest::ProcessEvents();
        const int w = grid.View()->viewport()->width();
        EXPECT_EQ(grid.GetColumnWidth(0), w * 4 / 10);
        EXPECT_EQ(grid.GetColumnWidth(1), w - w * 4 / 10 - 1);
    }
}

}  // namespace
