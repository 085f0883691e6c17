// The CICSPlex aggregation rule dialog against the stand-in request server in
// this process: when OK and Apply are offered, a new rule with its defaults
// and the OR of its types, one made from a line-of-business entry, priorities
// out of range, a refused creation that keeps the dialog, a name change that
// renames and writes nothing else, and the dialog of an operator without the
// right.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "CCreateCICSPlexAggrRuleDlg.h"
#include "MetaSchema.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

using Dlg = CCreateCICSPlexAggrRuleDlg;

class AggrRuleDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        // A MAS type of two bits beside the single ones: the mask is their OR.
        setup.addToStore = [](ReqSvrStore& store) {
            store.insertMetaRow(MetaSchema::EnumValue,
                                {StoreValue::ofLong(2801), StoreValue::ofText("LocalOrRemote"), StoreValue::ofLong(3),
                                 StoreValue::ofText("Local or remote MAS"), StoreValue::ofLong(3),
                                 StoreValue::ofText("Local or Remote"), StoreValue::ofText(""), StoreValue::ofText(""),
                                 StoreValue::ofLong(0)});
        };
        ASSERT_TRUE(s_console.Start(setup));
        s_console.frame->AddMessageHandler(WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED, [](WPARAM, LPARAM) {
            ++s_closed;
            return LRESULT(0);
        });
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override { s_closed = 0; }

    // A dialog of the rule (null: a new rule) under the CICSPlex.
    static Dlg* Open(const RPQELLOBObj& rule, const RPQELLOBObj& parent = s_console.Obj("CIPX", "PLEXPROD"))
    {
        auto* dlg = new Dlg(s_console.frame);
        dlg->SetParentObj(parent);
        if (rule) dlg->SetRule(rule);
        if (!dlg->Create()) return nullptr;
        uitest::ProcessEvents();
        return dlg;
    }
    static void Type(Dlg* dlg, int id, const char* text)
    {
        auto* edit = dlg->GetDlgItemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        uitest::ProcessEvents();
    }
    static void ChooseTypes(Dlg* dlg, std::initializer_list<const char*> names)
    {
        CQELEnumListCtrl& list = dlg->TypeList();
        for (int i = 0; i < list.GetItemCount(); ++i) {
            bool chosen = false;
            for (const char* n : names) chosen = chosen || list.GetItemText(i, 0) == n;
            list.SetItemState(i, chosen ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED);
        }
        uitest::ProcessEvents();
    }
    static bool Enabled(Dlg* dlg, int id)
    {
        QWidget* w = dlg->GetDlgItem(id);
        return w && w->isEnabled();
    }
    static void Press(Dlg* dlg, int id)
    {
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        uitest::ProcessEvents();
    }
    static std::optional<StoreObject> Rule(const char* name) { return s_console.store->findObjByName("CIAR", name); }
    static StoreValue Stored(const StoreObject& rule, const char* attr)
    {
        auto v = s_console.store->objAttr(rule.id, s_console.store->stringToId(attr).value_or(0));
        return v ? *v : StoreValue();
    }
    static void SignIn(const char* user, const char* password)
    {
        s_console.app->GetModel()->logout();
        ASSERT_TRUE(s_console.Login(user, password));
    }

    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
    static int s_closed;
};
viewtest::InProcessConsole AggrRuleDialogTest::s_console;
int AggrRuleDialogTest::s_closed = 0;

TEST_F(AggrRuleDialogTest, CreateIsOfferedWithANameAndATypeAndMakesTheRuleWithTheOROfItsTypes)
{
    Dlg* dlg = Open(RPQELLOBObj());
    ASSERT_NE(dlg, nullptr);
    QPointer<QWidget> window = dlg->GetWidget();
    EXPECT_EQ(dlg->GetDlgItemAs<QPushButton>(IDOK)->text(), "&Create");
    EXPECT_FALSE(dlg->GetDlgItem(Dlg::IDC_APPLY)->isVisible());
    ASSERT_EQ(dlg->TypeList().GetItemCount(), 4);
    // Step by step: what is typed or chosen, and whether Create is offered.
    const struct {
        const char* name;
        std::initializer_list<const char*> types;
        bool offered;
    } steps[] = {
        {"", {}, false},
        {"NEWRULE", {}, false},
        {"NEWRULE", {"Local"}, true},
        {"NEWRULE", {}, false},
        {"", {"Local"}, false},
        {"NEWRULE", {"Local", "Local or Remote"}, true},
    };
    for (const auto& s : steps) {
        Type(dlg, Dlg::IDC_NAME, s.name);
        ChooseTypes(dlg, s.types);
        EXPECT_EQ(Enabled(dlg, IDOK), s.offered) << s.name << " with " << s.types.size() << " types";
    }
    // Local (1) and Local or Remote (3): the mask is 3, never their sum 4.
    EXPECT_EQ(dlg->TypeMask(), 3u);
    Press(dlg, IDOK);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(s_closed, 1);
    auto rule = Rule("NEWRULE");
    ASSERT_TRUE(rule);
    EXPECT_EQ(Stored(*rule, "TypeMask"), StoreValue::ofLong(3));
    EXPECT_EQ(Stored(*rule, "Priority"), StoreValue::ofLong(0));
    EXPECT_EQ(Stored(*rule, "Enabled"), StoreValue::ofLong(1));
    EXPECT_EQ(Stored(*rule, "Exclusive"), StoreValue::ofLong(0));
    EXPECT_EQ(Stored(*rule, "FolderName").s, "");
    EXPECT_EQ(s_console.store->parentOf(rule->id), s_console.store->findObjByName("CIPX", "PLEXPROD")->id);
    EXPECT_TRUE(prompts.boxes.empty());
    s_console.store->deleteObj(rule->id);
}

// Opened on an entry of a line of business, the rule goes below the object
// the entry stands for (an entry itself takes no rules).
TEST_F(AggrRuleDialogTest, FromALineOfBusinessEntryTheRuleIsMadeBelowTheObjectItStandsFor)
{
    Dlg* dlg = Open(RPQELLOBObj(), s_console.Obj("LOB", "PLEXPROD"));
    ASSERT_NE(dlg, nullptr);
    QPointer<QWidget> window = dlg->GetWidget();
    Type(dlg, Dlg::IDC_NAME, "WALKRULE");
    ChooseTypes(dlg, {"Local"});
    Press(dlg, IDOK);
    EXPECT_TRUE(window.isNull());
    for (const auto& box : prompts.boxes) ADD_FAILURE() << box.text;
    auto rule = Rule("WALKRULE");
    ASSERT_TRUE(rule);
    EXPECT_EQ(s_console.store->parentOf(rule->id), s_console.store->findObjByName("CIPX", "PLEXPROD")->id);
    s_console.store->deleteObj(rule->id);
}

TEST_F(AggrRuleDialogTest, APriorityOutOfRangeOrARefusedCreationKeepsTheDialogAndWhatWasTyped)
{
    Dlg* dlg = Open(RPQELLOBObj());
    ASSERT_NE(dlg, nullptr);
    QPointer<QWidget> window = dlg->GetWidget();
    Type(dlg, Dlg::IDC_NAME, "RANGED");
    ChooseTypes(dlg, {"Remote"});
    for (const char* priority : {"10001", "-10001", "high"}) {
        prompts.boxes.clear();
        Type(dlg, Dlg::IDC_PRIORITY, priority);
        Press(dlg, IDOK);
        EXPECT_FALSE(window.isNull()) << priority;
        EXPECT_EQ(prompts.boxes.size(), 1u) << priority;
        EXPECT_FALSE(Rule("RANGED")) << priority;
    }
    Type(dlg, Dlg::IDC_PRIORITY, "10000");
    Press(dlg, IDOK);
    EXPECT_TRUE(window.isNull());
    auto made = Rule("RANGED");
    ASSERT_TRUE(made);
    EXPECT_EQ(Stored(*made, "Priority"), StoreValue::ofLong(10000));
    EXPECT_EQ(Stored(*made, "TypeMask"), StoreValue::ofLong(2));
    s_console.store->deleteObj(made->id);

    // Below a system no rule may be made: the refusal is told and the dialog stays with its text.
    dlg = Open(RPQELLOBObj(), s_console.Obj("MVSS", "SYSA"));
    ASSERT_NE(dlg, nullptr);
    window = dlg->GetWidget();
    Type(dlg, Dlg::IDC_NAME, "STRAY");
    ChooseTypes(dlg, {"CMAS"});
    prompts.boxes.clear();
    Press(dlg, IDOK);
    ASSERT_FALSE(window.isNull());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // The server's refusal, with its own reason after what was asked.
    const QELString& told = prompts.boxes[0].text;
    EXPECT_TRUE(told.starts_with("Could not create the rule STRAY.\n\n")) << told;
    EXPECT_TRUE(told.ends_with("No link from a \"MVSS\" to a \"CIAR\" is permitted.")) << told;
    EXPECT_EQ(dlg->GetDlgItemText(Dlg::IDC_NAME), "STRAY");
    EXPECT_EQ(s_closed, 1);
    Press(dlg, IDCANCEL);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(Rule("STRAY"));
}

TEST_F(AggrRuleDialogTest, EditingOffersOKWhileSomethingDiffersAndANameChangeOnlyRenames)
{
    auto& store = *s_console.store;
    Dlg* dlg = Open(s_console.Obj("CIAR", "PAYRULE"));
    ASSERT_NE(dlg, nullptr);
    QPointer<QWidget> window = dlg->GetWidget();
    EXPECT_EQ(dlg->GetDlgItemAs<QLineEdit>(Dlg::IDC_FOLDER_NAME)->text(), "PAYMENTS");
    EXPECT_EQ(dlg->GetDlgItemAs<QLineEdit>(Dlg::IDC_PRIORITY)->text(), "10");
    EXPECT_EQ(dlg->TypeMask(), 5u);  // Local and CMAS; not Local or Remote, whose Remote bit is not in the mask
    // Loading leaves nothing changed: neither OK nor Apply.
    ChooseTypes(dlg, {"Local", "CMAS"});
    EXPECT_EQ(dlg->GetModFlags(), 0u);
    EXPECT_FALSE(Enabled(dlg, IDOK));
    EXPECT_FALSE(Enabled(dlg, Dlg::IDC_APPLY));
    // A change offers both; changing it back takes them away again.
    const struct {
        int id;
        const char* changed;
        const char* back;
    } edits[] = {{Dlg::IDC_DESCRIPTION, "other", "Payment regions into PAYMENTS"},
                 {Dlg::IDC_PRIORITY, "11", "10"},
                 {Dlg::IDC_SYSTEM_NAME_PATTERN, "SYSB", "SYS*"}};
    for (const auto& e : edits) {
        Type(dlg, e.id, e.changed);
        EXPECT_TRUE(Enabled(dlg, IDOK)) << e.changed;
        EXPECT_TRUE(Enabled(dlg, Dlg::IDC_APPLY)) << e.changed;
        Type(dlg, e.id, e.back);
        EXPECT_FALSE(Enabled(dlg, IDOK)) << e.back;
    }
    dlg->GetDlgItemAs<QCheckBox>(Dlg::IDC_EXCLUSIVE)->click();
    uitest::ProcessEvents();
    EXPECT_TRUE(Enabled(dlg, IDOK));
    dlg->GetDlgItemAs<QCheckBox>(Dlg::IDC_EXCLUSIVE)->click();
    uitest::ProcessEvents();
    EXPECT_FALSE(Enabled(dlg, IDOK));

    // Meanwhile someone else changes the folder; a new name alone renames
    // and writes nothing back over it.
    const auto rule = store.findObjByName("CIAR", "PAYRULE")->id;
    store.setObjAttr(rule, {store.stringToId("FolderName").value(), StoreValue::ofText("ELSEWHERE")});
    Type(dlg, Dlg::IDC_NAME, "PAYRULE2");
    Press(dlg, Dlg::IDC_APPLY);
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(store.findObj(rule)->name, "PAYRULE2");
    // All is written: OK and Apply have nothing left to do.
    EXPECT_EQ(dlg->GetModFlags(), 0u);
    EXPECT_FALSE(Enabled(dlg, IDOK));
    EXPECT_FALSE(Enabled(dlg, Dlg::IDC_APPLY));
    EXPECT_EQ(store.objAttr(rule, store.stringToId("FolderName").value())->s, "ELSEWHERE");
    EXPECT_EQ(store.objAttr(rule, store.stringToId("TypeMask").value())->i, 5);
    // Emptying the name takes OK away whatever else changed.
    Type(dlg, Dlg::IDC_PRIORITY, "12");
    Type(dlg, Dlg::IDC_NAME, "");
    EXPECT_FALSE(Enabled(dlg, IDOK));
    Type(dlg, Dlg::IDC_NAME, "PAYRULE");
    Press(dlg, IDOK);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(store.findObj(rule)->name, "PAYRULE");
    EXPECT_EQ(store.objAttr(rule, store.stringToId("Priority").value())->i, 12);
    store.setObjAttr(rule, {store.stringToId("Priority").value(), StoreValue::ofLong(10)});
    store.setObjAttr(rule, {store.stringToId("FolderName").value(), StoreValue::ofText("PAYMENTS")});
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(AggrRuleDialogTest, AnOperatorWithoutTheRightOnlyLooksAndCancels)
{
    SignIn("operator", "operator-pw");
    Dlg* dlg = Open(s_console.Obj("CIAR", "PAYRULE"));
    ASSERT_NE(dlg, nullptr);
    QPointer<QWidget> window = dlg->GetWidget();
    for (int id : {int(Dlg::IDC_NAME), int(Dlg::IDC_PRIORITY), int(Dlg::IDC_TYPE_MASK), int(Dlg::IDC_ENABLED), int(IDOK),
                   int(Dlg::IDC_APPLY)})
        EXPECT_FALSE(Enabled(dlg, id)) << id;
    EXPECT_TRUE(Enabled(dlg, IDCANCEL));
    Press(dlg, IDCANCEL);
    EXPECT_TRUE(window.isNull());
    SignIn("admin", "admin-pw");
}

TEST_F(AggrRuleDialogTest, PictureOfTheRuleDialog)
{
    Dlg* dlg = Open(s_console.Obj("CIAR", "PAYRULE"));
    ASSERT_NE(dlg, nullptr);
    QPointer<QWidget> window = dlg->GetWidget();
    Type(dlg, Dlg::IDC_PRIORITY, "11");
    EXPECT_TRUE(QFile::exists(uitest::SaveScreenshot(dlg->GetWidget(), "aggregation-rule-dialog")));
    Press(dlg, IDCANCEL);
    EXPECT_TRUE(window.isNull());
}

}  // namespace
