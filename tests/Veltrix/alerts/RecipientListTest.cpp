// The recipient list editor against the stand-in request server (in this
// process) with the sample enterprise: the id texts it takes, what a row
// shows, Add and Delete on the server, a refused id that never becomes
// "all objects", and an operator who may only look.
#include <gtest/gtest.h>

#include <QTest>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include "CRecipientList.h"
#include "ObjID.h"
#include "QELLOBAppLock.h"
#include "ResourceIds.h"
#include "../InProcessConsole.h"

namespace {

TEST(RecipientIds, OnlyTheTextFormOfAnObjectWithItsClassParses)
{
    struct Case {
        const char* text;
        bool parses;
        uint32_t objNum;
        uint16_t classNum;
    };
    const Case cases[] = {
        {"0012AB002F", true, 0x12AB, 0x2F},
        {"0012ab002f", true, 0x12AB, 0x2F},
        {"01000000002F", true, 0x1000000, 0x2F},  // beyond 24 bits: not cut
        {"0012AB0000", false, 0, 0},               // no class
        {"000000002F", false, 0, 0},               // no object
        {"012AB002F", false, 0, 0},                // nine characters
        {"0012AB00ZF", false, 0, 0},
        {"0012AB002F ", false, 0, 0},
        {"+012AB002F", false, 0, 0},
        {"0010000000002F", false, 0, 0},  // more than eight object digits
        {"0", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        ObjID id(7, 7);
        EXPECT_EQ(CRecipientList::ParseObjectID(c.text, id) != FALSE, c.parses) << c.text;
        EXPECT_EQ(id.objNum(), c.objNum) << c.text;
        EXPECT_EQ(id.classNum(), c.classNum) << c.text;
    }
}

class RecipientListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override { prompts = std::make_unique<uitest::PromptRecorder>(); }

    // The recipient lists of the line of business on the server.
    static std::vector<StoreObjId> Lists()
    {
        auto lob = s_console.store->findObjByName("LOB", "Trading");
        std::vector<StoreObjId> lists;
        for (const StoreLink& l : s_console.store->findLinks("ATRC", lob->id, std::nullopt))
            if (s_console.store->findObj(l.dst)->cid == "NRCE") lists.push_back(l.dst);
        return lists;
    }
    static std::string Stored(StoreObjId obj, const char* attr)
    {
        auto v = s_console.store->objAttr(obj, *s_console.store->stringToId(attr));
        return v ? v->asText() : "(none)";
    }
    static bool Enabled(CDialog& dlg, int id) { return dlg.GetDlgItem(id) && dlg.GetDlgItem(id)->isEnabled(); }
    static void Type(CDialog& dlg, int id, const char* text) { dlg.GetDlgItemAs<QLineEdit>(id)->setText(text); }
    static QString Cell(CRecipientList& dlg, int row, int column)
    {
        QELString text;
        CRecipientListCtrl::CellText(dlg.GetList().AttributeContainer(row), static_cast<unsigned>(column), text);
        return QString::fromStdString(text);
    }
    static void Select(CRecipientList& dlg, int row)
    {
        QTableView* view = dlg.GetList().GetView();
        view->setCurrentIndex(view->model()->index(row, 0));
    }
    static QString ShownType(CRecipientList& dlg)
    {
        QComboBox* box = dlg.GetTypeBox().Combo();
        return box->currentIndex() < 0 ? QString() : box->currentText();
    }

    static viewtest::InProcessConsole s_console;
    std::unique_ptr<uitest::PromptRecorder> prompts;
};
viewtest::InProcessConsole RecipientListTest::s_console;

// An entry of a line of business shows the lists of the object it stands
// for: Payroll's SYSA those of the system SYSA.
TEST_F(RecipientListTest, AnEntryShowsTheListsOfItsObject)
{
    RPQELLOBObj entry = s_console.Obj("LOB", "SYSA");
    ASSERT_TRUE(!!entry);
    CRecipientList dlg(nullptr, entry.get());
    ASSERT_TRUE(dlg.Create(IDD_RECIPIENT_LIST, nullptr));
    uitest::ProcessEvents();
    ASSERT_EQ(dlg.GetList().GetItemCount(), 1);
    Select(dlg, 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_TEXT), "payroll-ops@example.net;mvs-oncall@example.net");
    EXPECT_EQ(ShownType(dlg), "Address Space");
    dlg.DestroyWindow();
}

// A click on a row, on its wide recipient column too, shows the row's entry
// and leaves the list's first column in sight.
TEST_F(RecipientListTest, ClickingARowKeepsTheTypeColumnInSight)
{
    RPQELLOBObj entry = s_console.Obj("LOB", "SYSA");
    ASSERT_TRUE(!!entry);
    CRecipientList dlg(nullptr, entry.get());
    ASSERT_TRUE(dlg.Create(IDD_RECIPIENT_LIST, nullptr));
    dlg.GetWidget()->show();
    uitest::ProcessEvents();
    QTableView* view = dlg.GetList().GetView();
    ASSERT_EQ(dlg.GetList().GetItemCount(), 1);
    // The list opens with its columns whole where its screen has the room;
    // held narrower (a narrow screen), its columns are wider than the list,
    // which scrolls sideways.
    const int narrow = view->width() / 2;
    view->setMinimumWidth(0);
    view->setMaximumWidth(narrow);
    uitest::ProcessEvents();
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0) << "the columns are wider than the list";
    for (int column : {2, 1, 0}) {
        SCOPED_TRACE(column);
        uitest::ClickCell(view, 0, column);
        EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_TEXT), "payroll-ops@example.net;mvs-oncall@example.net");
    }
    dlg.DestroyWindow();
}

TEST_F(RecipientListTest, AddsAndDeletesListsOnTheServerAndRefusesAnIdThatNamesNoObject)
{
    RPQELLOBObj trading = s_console.Obj("LOB", "Trading");
    ASSERT_TRUE(!!trading);
    CRecipientList dlg(nullptr, trading.get());
    ASSERT_TRUE(dlg.Create(IDD_RECIPIENT_LIST, nullptr));
    uitest::ProcessEvents();
    ASSERT_EQ(dlg.GetList().GetItemCount(), 1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_OBJNAME), "Trading");
    EXPECT_EQ(Cell(dlg, 0, 1).toStdString(), "0 - <All>");
    EXPECT_EQ(Cell(dlg, 0, 0).toStdString(), "Batch Cycle") << "the class as the operator knows it";
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_OBJID), "0");
    EXPECT_FALSE(Enabled(dlg, IDC_RECIPIENT_ADD));
    EXPECT_FALSE(Enabled(dlg, IDC_RECIPIENT_DELETE));

    Select(dlg, 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_TEXT), "trading-ops@example.net;batch-oncall@example.net");
    EXPECT_EQ(ShownType(dlg), "Batch Cycle");
    EXPECT_TRUE(Enabled(dlg, IDC_RECIPIENT_DELETE));

    // An id that names one batch cycle selects its type and clears the recipients.
    RPQELLOBObj cycle = s_console.Obj("BTCY", "TRADING SETTLEMENT");
    ASSERT_TRUE(!!cycle);
    const QELString cycleId = cycle->objID().asString();
    Type(dlg, IDC_RECIPIENT_OBJID, QString::fromStdString(cycleId).toLower().toUtf8().constData());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_OBJID), QString::fromStdString(cycleId).toUpper().toStdString());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_TEXT), "");
    EXPECT_EQ(ShownType(dlg), "Batch Cycle");
    EXPECT_FALSE(Enabled(dlg, IDC_RECIPIENT_DELETE));

    // Ids that do not name an object of the type are refused and add nothing.
    const QELString wrongClass = ObjID(cycle->objID().objNum(), 0x7FF0).asString();  // no such class
    const std::vector<QELString> refused = {"12AB", "0012AB0000", QELString("00FFFF") + cycleId.substr(6), wrongClass};
    for (const QELString& bad : refused) {
        SCOPED_TRACE(bad);
        dlg.GetTypeBox().SelectItem(*cycle->objType());
        Type(dlg, IDC_RECIPIENT_OBJID, bad.c_str());
        Type(dlg, IDC_RECIPIENT_TEXT, "someone@example.net");
        EXPECT_TRUE(Enabled(dlg, IDC_RECIPIENT_ADD)) << "the recipients enable Add";
        prompts->boxes.clear();
        dlg.OnAdd();
        ASSERT_EQ(prompts->boxes.size(), 1u);
        EXPECT_EQ(prompts->boxes[0].text,
                  "The ObjectID you entered does not uniquely identify any Object in the system.  Please retry the "
                  "operation.");
        EXPECT_EQ(Lists().size(), 1u);
        EXPECT_EQ(dlg.GetList().GetItemCount(), 1);
    }

    // One cycle, then every cycle.
    struct Add {
        QELString id;
        std::string stored;
    };
    for (const Add& a : {Add{cycleId, std::to_string(cycle->objID().objNum())}, Add{"0", "0"}}) {
        Type(dlg, IDC_RECIPIENT_OBJID, a.id.c_str());
        dlg.GetTypeBox().SelectItem(*cycle->objType());
        Type(dlg, IDC_RECIPIENT_TEXT, "desk@example.net");
        prompts->boxes.clear();
        dlg.OnAdd();
        EXPECT_TRUE(prompts->boxes.empty());
        const auto lists = Lists();
        ASSERT_EQ(lists.size(), static_cast<size_t>(dlg.GetList().GetItemCount()));
        EXPECT_EQ(Stored(lists.back(), "DescendentCID"), "BTCY");
        EXPECT_EQ(Stored(lists.back(), "DescendentID"), a.stored);
        EXPECT_EQ(Stored(lists.back(), "RecipientList"), "desk@example.net");
        EXPECT_EQ(dlg.GetList().GetNextItem(-1, LVNI_FOCUSED), dlg.GetList().GetItemCount() - 1) << "the new row";
    }
    EXPECT_EQ(Cell(dlg, 1, 1).toStdString(), cycleId);

    // Deleting the last row focuses the new last row; the only row left clears the fields.
    dlg.OnDelete();
    EXPECT_EQ(Lists().size(), 2u);
    ASSERT_EQ(dlg.GetList().GetItemCount(), 2);
    EXPECT_EQ(dlg.GetList().GetNextItem(-1, LVNI_FOCUSED), 1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_OBJID), cycleId);
    dlg.OnDelete();
    Select(dlg, 0);
    dlg.OnDelete();
    EXPECT_TRUE(Lists().empty());
    EXPECT_EQ(dlg.GetList().GetItemCount(), 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_TEXT), "");
    EXPECT_FALSE(Enabled(dlg, IDC_RECIPIENT_DELETE));
    dlg.DestroyWindow();
}

// The object id takes hexadecimal digits only, typed in either case and
// shown in upper case; anything else is refused with a beep.
TEST_F(RecipientListTest, TheObjectIdTakesHexadecimalDigitsOnly)
{
    RPQELLOBObj trading = s_console.Obj("LOB", "Trading");
    ASSERT_TRUE(!!trading);
    CRecipientList dlg(nullptr, trading.get());
    ASSERT_TRUE(dlg.Create(IDD_RECIPIENT_LIST, nullptr));
    auto* edit = dlg.GetDlgItemAs<QLineEdit>(IDC_RECIPIENT_OBJID);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    prompts->beeps.clear();
    QTest::keyClicks(edit, "0a1-g2 F");
    EXPECT_EQ(edit->text(), "0A12F");
    EXPECT_EQ(prompts->beeps.size(), 3u);
    dlg.DestroyWindow();
}

TEST_F(RecipientListTest, AnOperatorSeesTheListsButCannotChangeThem)
{
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    RPQELLOBObj trading = s_console.Obj("LOB", "Trading");
    CRecipientList dlg(nullptr, trading.get());
    ASSERT_TRUE(dlg.Create(IDD_RECIPIENT_LIST, nullptr));
    EXPECT_TRUE(dlg.IsCloseOnly());
    for (int id : {IDC_RECIPIENT_ADD, IDC_RECIPIENT_DELETE})
        EXPECT_FALSE(dlg.GetDlgItem(id)->isVisibleTo(dlg.GetWidget()));
    Type(dlg, IDC_RECIPIENT_TEXT, "me@example.net");
    EXPECT_FALSE(Enabled(dlg, IDC_RECIPIENT_ADD));
    // What could only be added is not open to typing: nothing typed is lost
    // on Close without a word.
    for (int id : {IDC_RECIPIENT_OBJID, IDC_RECIPIENT_TEXT}) {
        auto* edit = dlg.GetDlgItemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        const QString before = edit->text();
        QTest::keyClicks(edit, "0A");
        EXPECT_EQ(edit->text(), before) << id;
        EXPECT_TRUE(edit->isReadOnly()) << id;
    }
    EXPECT_FALSE(Enabled(dlg, IDC_RECIPIENT_TYPE));
    dlg.DestroyWindow();
    ASSERT_TRUE(s_console.Login("admin", "admin-pw"));
}

}  // namespace
