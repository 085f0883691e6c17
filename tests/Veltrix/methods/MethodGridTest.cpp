// The method parameter grid over a small meta database: the rows it shows,
// the editor of each server type, default texts, and the call text it
// writes from what was entered.
#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>

#include <map>
#include <stdexcept>

#include "CDialog.h"
#include "CMethodGridWnd.h"
#include "DialogTemplate.h"
#include "MetaTables.h"
#include "support/UiTestSupport.h"

namespace {

using metatables::Rows;

constexpr int IDD_METHODGRID_HOST = 9960;
constexpr int IDC_METHODGRID = 9961;

void BuildHost(DialogTemplate& t) {
    t.Caption("Run Method");
    // This frame only marks the place; SetUp puts the grid there through InitFromDlgItem with the
    // same id.
    t.Frame(IDC_METHODGRID, QSize(360, 260));
}
// Constructed during static initialisation, so the template is known by the time SetUp creates the
// dialog.
const DialogTemplate::Registrar s_host(IDD_METHODGRID_HOST, &BuildHost);

// These ids tie the tables together: the parameter, range and class binding rows in SetUp refer to
// their method by them.
constexpr int32_t kRun = 10, kReset = 11, kOdd = 12;

// The row helpers fill columns by position, so the order of the values must match the table they
// are loaded into.
std::vector<QELVariant> Method(int32_t id, const char* name) {
    return {QELVariant(id), QELVariant(name), QELVariant(""), QELVariant(name), QELVariant(int32_t(0))};
}
// The flags tell direction: parameters with 1 or 3 are shown as inputs, one with 2 is output only
// and gets no row.
std::vector<QELVariant> Param(int32_t method, int16_t pos, const char* name, int32_t flags, const char* descr = "") {
    return {QELVariant(method), QELVariant(pos),   QELVariant(name), QELVariant(descr),
            QELVariant(""),     QELVariant(flags), QELVariant("")};
}
// The value is written in two columns, the third and the fifth, and both have to agree.
std::vector<QELVariant> EnumValue(int32_t enumID, const char* name, int32_t value) {
    return {QELVariant(enumID), QELVariant(name), QELVariant(value), QELVariant(""), QELVariant(value),
            QELVariant(""),     QELVariant(""),   QELVariant(""),    QELVariant(int32_t(0))};
}

// RunDemo takes an input of each kind the grid knows; its output-only
// parameter stays out. Reset has no parameters and is type-specific on
// MVSY. OddOne has a parameter the server gives no type.
class MethodGridTest : public ::testing::Test {
protected:
    // The order matters: the application exists before a window is created, the meta tables are
    // loaded before the grid is used, and the grid has its meta data before it is put into the
    // dialog.
    void SetUp() override {
        uitest::EnsureApplication();
        auto t = metatables::Empty();
        t[QELMetaDatabase::Method] = {Method(kRun, "RunDemo"), Method(kReset, "Reset"), Method(kOdd, "OddOne")};
        t[QELMetaDatabase::MethodParam] = {
            Param(kRun, 1, "Count", 1, "How many times"),
            Param(kRun, 2, "Priority", 1),
            Param(kRun, 3, "Name", 1),
            Param(kRun, 4, "Start", 1),
            Param(kRun, 5, "Amount", 1),
            Param(kRun, 6, "Ratio", 1),
            Param(kRun, 7, "Result", 2),
            Param(kRun, 8, "Code", 1),
            Param(kRun, 9, "Flag", 3),
            Param(kOdd, 1, "Mystery", 1),
        };
        // The last value marks a type-specific binding: 1 makes Reset "MVSY_Reset" on MVSY, while
        // 0 leaves RunDemo as "_RunDemo".
        t[QELMetaDatabase::ObjMethod] = {{QELVariant("MVSY"), QELVariant(kReset), QELVariant(""), QELVariant(int32_t(1))},
                                         {QELVariant("MVSY"), QELVariant(kRun), QELVariant(""), QELVariant(int32_t(0))}};
        t[QELMetaDatabase::Enumeration] = {{QELVariant(int32_t(5)), QELVariant("Priority"), QELVariant(""),
                                            QELVariant(""), QELVariant(""), QELVariant(int32_t(0))}};
        t[QELMetaDatabase::EnumValue] = {EnumValue(5, "Low", 1), EnumValue(5, "High", 3)};
        // Links parameter 2 of RunDemo to enumeration 5, which turns Priority into a list of Low
        // and High.
        t[QELMetaDatabase::MethodParamRange] = {
            {QELVariant(kRun), QELVariant(int16_t(2)), QELVariant(int32_t(5)), QELVariant(int32_t(0))}};
        ASSERT_TRUE(metatables::Load(db, t));

        // Priority is left out because its enumeration decides its editor, and Mystery so that one
        // input has no type at all.
        types = {{{kRun, 1}, 0x38}, {{kRun, 3}, 0x27}, {{kRun, 4}, 0x3D}, {{kRun, 5}, 0x3C},
                 {{kRun, 6}, 0x3E}, {{kRun, 8}, 0x2F}, {{kRun, 9}, 0x32}};
        ASSERT_TRUE(dlg.Create(IDD_METHODGRID_HOST));
        dlg.ShowWindow(SW_SHOW);
        Init(grid);
        ASSERT_TRUE(grid.InitFromDlgItem(IDC_METHODGRID, &dlg));
    }

    void Init(CMethodGridWnd& g) {
        // The callback keeps this, so a grid set up here must not be used after the fixture is
        // gone. It counts each question, which lets a test show for which parameters the type was
        // asked.
        g.SetMetaData(&db, [this](int32_t m, int16_t p) {
            ++typeQuestions;
            auto it = types.find({m, p});
            // -1 says that there is no type; the grid then reports the parameter and gives it the
            // Default kind.
            return it == types.end() ? -1 : it->second;
        });
    }
    // A second grid beside the dialog's.
    void InitLoose(CMethodGridWnd& g) {
        Init(g);
        g.Create();
    }

    // Declared before the grid and therefore destroyed after it, since the grid is given its
    // address.
    QELMetaDatabase db;
    std::map<std::pair<int32_t, int16_t>, int32_t> types;
    int typeQuestions = 0;
    // Collects the message boxes, so tests can check their text and count and none waits for a
    // person.
    uitest::PromptRecorder prompts;
    CDialog dlg;
    CMethodGridWnd grid;
};

// Types the grid does not know, -1 and 0 among them, fall to Default instead of failing.
TEST(MethodGridKinds, NativeTypeGivesTheValueEditor) {
    struct Case {
        std::vector<int32_t> types;
        GridCellKind kind;
    };
    const Case cases[] = {
        {{0x25, 0x26, 0x27, 0x2D, 0x2F, 0x30, 0x32, 0x34, 0x38, 0x3B, 0x3E, 0x6A, 0x6C, 0x6D}, GridCellKind::Edit},
        {{0x3A, 0x3D, 0x6F}, GridCellKind::DateTime},
        {{0x3C, 0x6E, 0x7A}, GridCellKind::Currency},
        {{-1, 0, 0x23, 0x63, 0x7F}, GridCellKind::Default},
    };
    for (const Case& c : cases)
        for (int32_t t : c.types) EXPECT_EQ(CMethodGridWnd::KindOfNativeType(t), c.kind) << "type " << t;
}

TEST_F(MethodGridTest, ShowsInputParametersWithTheirEditors) {
    grid.SetMethod(db.method(kRun));
    EXPECT_EQ(grid.GetHeaderText(0), "Parameter");
    EXPECT_EQ(grid.GetHeaderText(1), "Value");
    ASSERT_EQ(grid.GetRowCount(), 8);  // "Result" is output only
    const struct {
        const char* label;
        GridCellKind kind;
        // 0 stands for Priority, whose type is never asked; that leaves seven questions for the
        // eight rows.
        int32_t type;
    } rows[] = {
        {"Count", GridCellKind::Edit, 0x38},      {"Priority", GridCellKind::ComboList, 0},
        {"Name", GridCellKind::Edit, 0x27},       {"Start", GridCellKind::DateTime, 0x3D},
        {"Amount", GridCellKind::Currency, 0x3C}, {"Ratio", GridCellKind::Edit, 0x3E},
        {"Code", GridCellKind::Edit, 0x2F},       {"Flag", GridCellKind::Edit, 0x32},
    };
    // Row 0 is the header, so parameters start at row 1 and the expected entry is at r - 1.
    for (int r = 1; r <= 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.GetRowLabel(r), rows[r - 1].label);
        EXPECT_EQ(grid.GetCellKind(r, 1), rows[r - 1].kind);
        EXPECT_EQ(grid.NativeTypeOfRow(r), rows[r - 1].type);
    }
    EXPECT_EQ(grid.GetTooltip(1, 1), "How many times");
    // The enumerated parameter's list, and no type asked for it.
    EXPECT_EQ(typeQuestions, 7);
    // The list takes only the names of its enumeration; another text is refused by the return
    // value, without a message.
    EXPECT_TRUE(grid.EditCell(2, 1, "High"));
    EXPECT_FALSE(grid.EditCell(2, 1, "Urgent"));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(MethodGridTest, AParameterWithoutTypeIsReportedAndKept) {
    // The type map has no entry for this parameter, so the callback answers -1.
    grid.SetMethod(db.method(kOdd));
    ASSERT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetCellKind(1, 1), GridCellKind::Default);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Invalid method parameter: OddOne.Mystery");
    EXPECT_EQ(prompts.boxes[0].caption, "Invalid Method Parameter");
    // The type of a box can hold button bits too, so only the icon bits are compared.
    EXPECT_EQ(prompts.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
    // Asked again when a value for it is sent; an empty cell sends nothing.
    EXPECT_EQ(grid.BuildMethodCall("MVSY", 9), "_OddOne 'MVSY',9");
    EXPECT_EQ(prompts.boxes.size(), 1u);
    // Once the cell has a value, the call text asks for the type again: the value still goes out,
    // quoted as text, and the report comes a second time, making two boxes.
    grid.SetParamValue("Mystery", "x");
    EXPECT_EQ(grid.BuildMethodCall("MVSY", 9), "_OddOne 'MVSY',9,@Mystery='x'");
    EXPECT_EQ(prompts.boxes.size(), 2u);
}

// The arguments appear in row order, and the native type decides the quotes: dates and texts get
// them, numbers do not.
TEST_F(MethodGridTest, CallTextOfTheEnteredValues) {
    grid.SetMethod(db.method(kRun));
    struct Case {
        const char* param;
        const char* value;
        const char* written;   // "" when left out
    };
    const Case cases[] = {
        {"Count", "12", "@Count=12"},
        {"Priority", "3", "@Priority=3"},                // shown as High, sent as its code
        {"Name", "O'Brien, Jr", "@Name='O''Brien, Jr'"},
        {"Start", "2026-12-14 08:30:00", "@Start='2026-12-14 08:30:00'"},
        {"Amount", "12.5", "@Amount=12.5"},
        {"Ratio", "2.5e-3", "@Ratio=2.5e-3"},
        {"Code", "two words", "@Code='two words'"},
        {"Flag", "", ""},                                 // the procedure's own default
    };
    QELString expected = "_RunDemo 'MVSY',42";
    for (const Case& c : cases) {
        EXPECT_TRUE(grid.SetParamValue(c.param, c.value)) << c.param;
        // An empty cell drops the whole argument; "@Flag=''" would send a value of its own.
        if (*c.written) expected += QELString(",") + c.written;
    }
    // The code 3 was set, but the cell shows the name that belongs to it.
    EXPECT_EQ(grid.GetValue(2, 1), "High");
    // An output parameter has no row to set, and names are matched with their case, so "count"
    // does not find Count.
    EXPECT_FALSE(grid.SetParamValue("Result", "1"));
    EXPECT_FALSE(grid.SetParamValue("count", "1"));
    EXPECT_EQ(grid.BuildMethodCall("MVSY", 42), expected);

    // Letters in a number are sent as text, not cut off.
    grid.SetParamValue("Count", "12abc");
    // Setting a value this way bypasses the check that EditCell makes against the list. With no
    // code to be found for it, the text itself is sent in quotes.
    grid.SetParamValue("Priority", "Urgent");
    const QELString text = grid.BuildMethodCall("MVSY", 42);
    // The commas in the searched text prove that the value ends at its closing quote.
    EXPECT_NE(text.find(",@Count='12abc',"), QELString::npos) << text;
    EXPECT_NE(text.find(",@Priority='Urgent',"), QELString::npos) << text;
}

TEST_F(MethodGridTest, WhatWasTypedLastIsInTheCallText) {
    grid.SetMethod(db.method(kRun));
    ASSERT_TRUE(grid.EditCell(5, 1, "99.95"));
    // The editor on Name is left open on purpose: its text has not been committed when the call
    // text is built, and BuildMethodCall has to take it in. Amount was edited first but still
    // follows Name, as the rows do.
    QWidget* editor = grid.OpenEditor(3, 1);
    ASSERT_NE(editor, nullptr);
    CWnd::SetTextOf(editor, "still typing");
    EXPECT_EQ(grid.BuildMethodCall("MVSY", 1), "_RunDemo 'MVSY',1,@Name='still typing',@Amount=99.95");
}

TEST_F(MethodGridTest, TypeSpecificMethodsAndMethodsWithoutParameters) {
    grid.SetMethod(db.method(kReset));
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.BuildMethodCall("MVSY", 42), "MVSY_Reset 'MVSY',42");
    // The prefix only where the class binds the method so.
    EXPECT_EQ(grid.BuildMethodCall("NTSY", 42), "_Reset 'NTSY',42");
    // No method clears the grid, and the call text is then empty instead of a lone prefix with
    // type and number.
    grid.SetMethod(nullptr);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.BuildMethodCall("MVSY", 42), "");
}

TEST_F(MethodGridTest, DefaultTextFillsTheCells) {
    // Blanks around "=" are accepted, the code 1 selects Low, and the doubled quote is read as
    // one.
    grid.SetMethod(db.method(kRun), "_RunDemo 'MVSY', 42, @Count = 7, @Priority=1, @Name='it''s',@Ratio=0.5 ,@Code=9");
    EXPECT_EQ(grid.GetValue(1, 1), "7");
    EXPECT_EQ(grid.GetValue(2, 1), "Low");
    EXPECT_EQ(grid.GetValue(3, 1), "it's");
    // Rows count the parameters shown, not their positions: Result has none, so Code, at position
    // 8, is in row 7.
    EXPECT_EQ(grid.GetValue(6, 1), "0.5");
    EXPECT_EQ(grid.GetValue(7, 1), "");  // the blank before the comma ended it

    // The same method again: nothing changes, the new default text neither.
    grid.SetMethod(db.method(kRun), "_RunDemo 'MVSY',42,@Count=8");
    EXPECT_EQ(grid.GetValue(1, 1), "7");

    // An unknown name ends the reading; what came before stays.
    CMethodGridWnd other;
    InitLoose(other);
    // A fresh grid is needed because the first one ignores a default text for the method it
    // already shows. Count is read before the unknown name, while Name, which follows it, stays
    // empty.
    other.SetMethod(db.method(kRun), "_RunDemo 'MVSY',42,@Count=1,@Nope=2,@Name='x'");
    EXPECT_EQ(other.GetValue(1, 1), "1");
    EXPECT_EQ(other.GetValue(3, 1), "");
}

TEST_F(MethodGridTest, CallTextRoundTripIsExact) {
    grid.SetMethod(db.method(kRun));
    // Chosen to strain the quoting: Name mixes both kinds of quotes, a comma and two blanks in a
    // row, and Code is a single quote alone, written as four quotes.
    const std::pair<const char*, const char*> values[] = {
        {"Count", "-3"},          {"Priority", "3"},  {"Name", "O'Brien, \"Jr\"  x"},
        {"Start", "2026-01-31 23:59:00"}, {"Amount", "12.5"}, {"Ratio", "1e6"},
        {"Code", "'"},            {"Flag", "1"},
    };
    for (const auto& [name, value] : values) ASSERT_TRUE(grid.SetParamValue(name, value));
    const QELString first = grid.BuildMethodCall("MVSY", 42);

    CMethodGridWnd again;
    InitLoose(again);
    again.SetMethod(db.method(kRun), first.c_str());
    EXPECT_EQ(again.GetValue(3, 1), "O'Brien, \"Jr\"  x");
    EXPECT_EQ(again.GetValue(5, 1), "12.5");
    // Comparing the whole text also covers the cells not checked one by one, such as the date and
    // the code behind the list.
    EXPECT_EQ(again.BuildMethodCall("MVSY", 42), first);
}

TEST_F(MethodGridTest, TheUpdateLockIsAlwaysRestored) {
    grid.SetMethod(db.method(kRun));
    EXPECT_FALSE(grid.IsUpdateLocked());
    grid.SetMethod(nullptr);
    EXPECT_FALSE(grid.IsUpdateLocked());
    EXPECT_TRUE(grid.View()->updatesEnabled());

    // A prompt that fails half way leaves the grid unlocked as well.
    struct Throwing : uitest::PromptRecorder {
        // Takes the place of the fixture's recorder while it lives and throws where the report of
        // an untyped parameter would appear.
        int MessageBox(const QELString&, const QELString&, UINT) override { throw std::runtime_error("no"); }
    } throwing;
    // OddOne makes SetMethod report Mystery while the grid is being filled, so the exception
    // leaves in the middle of the update and the lock has to be released on that way out too.
    EXPECT_THROW(grid.SetMethod(db.method(kOdd)), std::runtime_error);
    EXPECT_FALSE(grid.IsUpdateLocked());
    EXPECT_TRUE(grid.View()->updatesEnabled());
}

// A picture of the grid for a person to look at: every editor kind filled,
// the date cell's editor open.
TEST_F(MethodGridTest, Screenshot) {
    grid.SetMethod(db.method(kRun), "_RunDemo 'MVSY',42,@Count=12,@Priority=3,@Name='O''Brien',"
                                    "@Start='2026-12-14 08:30:00',@Amount=1234.5,@Ratio=0.25,@Code='A1'");
    uitest::ProcessEvents();
    // Row 4 is Start, the date cell. Events are processed before and after opening, so that the
    // layout and the editor are drawn when the picture is taken.
    ASSERT_NE(grid.OpenEditor(4, 1), nullptr);
    uitest::ProcessEvents();
    const QString path = uitest::SaveScreenshot(dlg.GetWidget(), "method_parameter_grid");
    // QImage is null when the file is missing or cannot be read, so this shows that a picture was
    // really written.
    EXPECT_FALSE(QImage(path).isNull());
}

}  // namespace
