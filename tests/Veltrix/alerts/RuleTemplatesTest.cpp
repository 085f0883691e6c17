// The rules page: two lists with their columns and no rows, the extra id
// columns only in the extra-column mode, and the first upper button that
// opens one rule dialog at a time, or nothing (disabled) while no rule
// dialog is installed.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include "CPgRuleTemplates.h"
#include "ObjectSheet.h"
#include "KeyState.h"
#include "ResourceIds.h"
#include "CRuleDlg.h"
#include "WindowMessages.h"
#include "../InProcessConsole.h"

namespace {

using Sheet = ObjectSheet;

// A rule dialog that tells its parent when it goes.
class RuleDlg : public CWnd {
public:
    // The parent is kept as a window handle because Close needs only a target for its message, not
    // the CWnd itself.
    explicit RuleDlg(CWnd* parent) : m_parent(parent->GetSafeHwnd())
    {
        Attach(new QWidget, true);
        ++made;
    }
    // Only reports the closing and destroys nothing: the object stays in the fixture's dialogs
    // until TearDown. SendMessage returns after the parent has handled the message, so a test can
    // check the page's state right after this call.
    void Close() { ::SendMessage(m_parent, WM_QEL_RULEDLGCLOSED, 0, 0); }
    // Counts constructions across the whole process, so a test sets it to 0 before relying on it.
    static int made;

private:
    HWND m_parent;
};
int RuleDlg::made = 0;

class RuleTemplatesTest : public ::testing::Test {
protected:
    // The server and its sign-in are set up once and shared by the tests of this suite; pages,
    // dialogs and recorded prompts are fresh for each test.
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    // The dialog maker and the key override are static and would leak into the next test. The
    // maker may also hold a lambda that captured this fixture, so it has to be replaced before the
    // fixture goes.
    void TearDown() override
    {
        CPgRuleTemplates::SetRuleDialogMaker(CPgRuleTemplates::DefaultRuleDialogMaker());
        KeyState::SetOverride(nullptr);
        for (auto& d : dialogs) d.reset();
    }
    // Closes the sheet before the page it shows is freed: the destructor body runs first, pending
    // events are handled while the page still exists, and only then does the unique_ptr release
    // it. The sheet is a plain pointer because deleting it here as well would free it twice.
    struct Shown {
        std::unique_ptr<CPgRuleTemplates> page;
        Sheet* sheet = nullptr;  // deletes itself when its window goes
        ~Shown()
        {
            if (sheet) sheet->DestroyWindow();
            uitest::ProcessEvents();
        }
    };
    // Fills the caller's Shown instead of returning one, since the fatal ASSERT macros need a void
    // function. If one fails halfway, Shown still takes down what was already made.
    void Open(Shown& s)
    {
        s.page = std::make_unique<CPgRuleTemplates>();
        s.sheet = new Sheet(s_console.Obj("MVSS", "SYSA"));
        s.sheet->AddPage(s.page.get());
        ASSERT_TRUE(s.sheet->Create(nullptr));
        ASSERT_TRUE(uitest::ProcessUntil([&] { return s.page->IsLoaded(); }));
    }
    // Null when the bar is not a QToolBar or has no actions.
    static QAction* NewRuleButton(CPgRuleTemplates& page)
    {
        auto* bar = qobject_cast<QToolBar*>(page.AppliedToolBar().GetWidget());
        return bar && !bar->actions().isEmpty() ? bar->actions().front() : nullptr;
    }

    // Owns the dialogs handed to the page as plain pointers. A Shown local to a test body is gone
    // before TearDown frees them.
    std::vector<std::unique_ptr<RuleDlg>> dialogs;
    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole RuleTemplatesTest::s_console;

TEST_F(RuleTemplatesTest, BothListsHaveTheirColumnsAndNoRowsAndTheIdColumnsOnlyInTheExtraMode)
{
    for (bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "Shift and Ctrl held" : "no keys held");
        // Set before Open so that the page is built under this key state; the override gives the
        // same answer whichever key is asked for.
        KeyState::SetOverride([extra](KeyState::Key) { return extra; });
        Shown s;
        Open(s);
        EXPECT_TRUE(s.page->LoadSucceeded());
        for (CQELVMethodListCtrl* list : {&s.page->AppliedRules(), &s.page->RuleTemplates()}) {
            EXPECT_EQ(list->GetItemCount(), 0);
            EXPECT_EQ(list->GetColDescCount(), extra ? 4 : 3);
        }
        EXPECT_EQ(s.page->AppliedRules().GetColDesc(1)->caption, "Enabled");
        EXPECT_EQ(s.page->RuleTemplates().GetColDesc(1)->caption, "Default");
        EXPECT_EQ(s.page->AppliedToolBar().GetButtonCount(), 4);
    }
}

TEST_F(RuleTemplatesTest, NewRuleOpensOneDialogAtATimeAndIsDisabledWithoutOne)
{
    {
        // The inner scope takes this page down before the maker is changed for the next one.
        Shown s;
        Open(s);
        EXPECT_TRUE(NewRuleButton(*s.page)->isEnabled()) << "the console's rule dialog";
    }
    CPgRuleTemplates::SetRuleDialogMaker(nullptr);
    {
        Shown s;
        Open(s);
        ASSERT_NE(NewRuleButton(*s.page), nullptr);
        EXPECT_FALSE(NewRuleButton(*s.page)->isEnabled()) << "no rule dialog";
        // Called directly because a disabled button would not trigger; the handler itself must
        // also cope with having no maker.
        s.page->OnNewRule();
        EXPECT_EQ(s.page->GetRuleDlg(), nullptr);
    }
    CPgRuleTemplates::SetRuleDialogMaker([this](CWnd* parent) -> CWnd* {
        dialogs.push_back(std::make_unique<RuleDlg>(parent));
        return dialogs.back().get();
    });
    RuleDlg::made = 0;
    Shown s;
    Open(s);
    ASSERT_TRUE(NewRuleButton(*s.page)->isEnabled());
    NewRuleButton(*s.page)->trigger();
    // The second trigger must not reach the maker, so made stays at 1. After Close the page has
    // forgotten its dialog, and the third trigger raises it to 2.
    NewRuleButton(*s.page)->trigger();
    EXPECT_EQ(RuleDlg::made, 1) << "the open one comes forward";
    ASSERT_NE(s.page->GetRuleDlg(), nullptr);
    dialogs.back()->Close();
    EXPECT_EQ(s.page->GetRuleDlg(), nullptr);
    NewRuleButton(*s.page)->trigger();
    EXPECT_EQ(RuleDlg::made, 2);
    EXPECT_TRUE(prompts.boxes.empty());
}

// Only New rule has an action: the other buttons of both bars are grey.
TEST_F(RuleTemplatesTest, TheButtonsWithoutAnActionAreNotOffered)
{
    Shown s;
    Open(s);
    auto* applied = qobject_cast<QToolBar*>(s.page->AppliedToolBar().GetWidget());
    auto* templates = qobject_cast<QToolBar*>(s.page->TemplatesToolBar().GetWidget());
    ASSERT_NE(applied, nullptr);
    ASSERT_NE(templates, nullptr);
    ASSERT_EQ(applied->actions().size(), 4);
    ASSERT_EQ(templates->actions().size(), 4);
    for (QToolBar* bar : {applied, templates})
        for (QAction* action : bar->actions()) {
            SCOPED_TRACE(action->toolTip().toStdString());
            // Compares action pointers, so of the eight buttons only the first on the applied bar
            // may be enabled; the first on the templates bar must be grey too.
            EXPECT_EQ(action->isEnabled(), action == applied->actions().front());
        }
}

TEST_F(RuleTemplatesTest, NewRuleSaysSoWhenTheDialogCannotBeMade)
{
    int asked = 0;
    // A maker is installed, so the button is enabled, but it yields null: this is the failure
    // path, unlike having no maker at all.
    CPgRuleTemplates::SetRuleDialogMaker([&asked](CWnd*) -> CWnd* {
        ++asked;
        return nullptr;
    });
    Shown s;
    Open(s);
    NewRuleButton(*s.page)->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.page->GetRuleDlg(), nullptr);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "The rule dialog could not be opened.");
    // Nothing is remembered: the next click tries again.
    NewRuleButton(*s.page)->trigger();
    EXPECT_EQ(asked, 2);
}

}  // namespace
