// The barrier at every dispatch (messages sent and posted, timer ticks,
// menu commands), context menus tracked through a picker, and the up-down
// control beside its edit.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

#include "CCmdUI.h"
#include "CSpinButtonCtrl.h"
#include "CWnd.h"
#include "DispatchGuard.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "TimerService.h"
#include "WindowMessages.h"
#include "support/UiTestSupport.h"

namespace {

// Checks that an exception thrown in a handler ends at the installed reporter, that a picked menu
// item runs through its owner's handlers, and that stepping a number keeps it in range. The
// reporter, the manual clock and the menu picker are set through static calls and outlive a single
// test, so the fixtures' TearDown puts them back. The dispatch tests provoke failures and then
// compare the collected texts and their order. The popup tests let a callback stand in for the
// operator, so that no real click is needed.
struct ThrowingWindow : CWnd {
    ThrowingWindow() { Attach(new QWidget, true); }
    int ticks = 0;
    void OnTimer(UINT) override
    {
        ++ticks;
        throw std::runtime_error("tick failed");
    }
};

class DispatchGuardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override
    {
        // The exception arrives as a pointer and has to be rethrown to get at its text. What does
        // not derive from std::exception, such as a thrown int, is recorded as "?".
        DispatchGuard::SetReporter([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                reported.push_back(x.what());
            } catch (...) {
                reported.push_back("?");
            }
        });
    }
    void TearDown() override
    {
        // The reporter holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        DispatchGuard::SetReporter(nullptr);
        TimerService::UseManualClock(false);
    }
    std::vector<std::string> reported;
};

TEST_F(DispatchGuardTest, AnExceptionLeavingAHandlerIsReportedAndTheWindowGoesOn)
{
    ThrowingWindow wnd;
    const UINT msg = RegisterWindowMessage("DispatchGuardTest_Throw");
    int handled = 0;
    wnd.AddMessageHandler(msg, [&](WPARAM w, LPARAM) -> LRESULT {
        ++handled;
        if (w == 1) throw std::runtime_error("sent");
        if (w == 2) throw 42;
        return 7;
    });
    // Sent, posted and again sent: each failure is reported once, the
    // sender gets 0 and the next message is handled as usual.
    EXPECT_EQ(wnd.SendMessage(msg, 1), 0);
    // Posting only queues the message; the handler runs, and throws its int, inside
    // PumpPostedMessages.
    EXPECT_TRUE(PostMessage(wnd.GetSafeHwnd(), msg, 2, 0));
    PumpPostedMessages();
    EXPECT_EQ(wnd.SendMessage(msg, 0), 7);
    EXPECT_EQ(handled, 3);
    EXPECT_EQ(reported, (std::vector<std::string>{"sent", "?"}));

    // A timer whose handler throws keeps running.
    TimerService::UseManualClock(true);
    wnd.SetTimer(1, 100);
    // With a period of 100, advancing by 250 makes the timer due at 100 and 200. Both ticks throw,
    // which adds two reports to the two from the messages, four in all.
    TimerService::Advance(250);
    EXPECT_EQ(wnd.ticks, 2);
    EXPECT_EQ(reported.size(), 4u);
}

TEST_F(DispatchGuardTest, AMenuCommandThatThrowsIsReported)
{
    static const MenuEntry kMenu[] = {{MenuEntry::Item, 9001, "&Go"}, {MenuEntry::End, 0, nullptr}};
    CCmdTarget target;
    target.AddCommand(9001, [](UINT) { throw std::runtime_error("command"); });
    QMenu menu;
    MenuTables::BuildMenu(&menu, kMenu, &target);
    menu.actions().front()->trigger();
    EXPECT_EQ(reported, (std::vector<std::string>{"command"}));
}

class PopupMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    // The picker captures locals of a test by reference and must not outlive it.
    void TearDown() override { PopupMenu::SetPicker(nullptr); }
};

enum : UINT { IDR_TEST_POPUPS = 9100, ID_A = 9101, ID_B = 9102, ID_C = 9103 };
// The table is flat: Popup opens a level and EndPopup closes it. Position 0 is therefore "First",
// with "Nested" inside it, and position 1 is "Second".
const MenuEntry kPopups[] = {
    {MenuEntry::Popup, 0, "First"},  {MenuEntry::Item, ID_A, "&A"}, {MenuEntry::Popup, 0, "Nested"},
    {MenuEntry::Item, ID_C, "&C"},   {MenuEntry::EndPopup, 0, nullptr}, {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "Second"}, {MenuEntry::Item, ID_B, "&B"}, {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::End, 0, nullptr}};
const MenuTables::Registrar s_popups(IDR_TEST_POPUPS, kPopups);

TEST_F(PopupMenuTest, ThePickedItemRunsOnTheOwnersRouteUnlessItsUpdateHandlerDisablesIt)
{
    CCmdTarget owner;
    std::vector<UINT> ran;
    bool enableB = true;
    owner.AddCommandRange(ID_A, ID_C, [&](UINT id) { ran.push_back(id); });
    owner.AddUpdateHandler(ID_B, [&](CCmdUI* ui) { ui->Enable(enableB); });
    std::vector<QStringList> seen;
    QMenu* tracked = nullptr;
    PopupMenu::SetPicker([&](QMenu& menu, UINT menuId) -> UINT {
        EXPECT_EQ(menuId, IDR_TEST_POPUPS);
        EXPECT_EQ(tracked, &menu);  // the caller sees the menu while it is up
        QStringList texts;
        for (QAction* a : menu.actions()) texts << a->text();
        seen.push_back(texts);
        // "First" shows only "&A" and "Nested" at its top level, so the answer there is ID_C, an
        // item one level further down.
        return texts.contains("&B") ? ID_B : ID_C;
    });
    auto onShown = [&](QMenu* m) { tracked = m; };

    EXPECT_EQ(PopupMenu::Track(IDR_TEST_POPUPS, 1, QPoint(10, 10), &owner, onShown), ID_B);
    EXPECT_EQ(PopupMenu::Track(IDR_TEST_POPUPS, 0, QPoint(10, 10), &owner, onShown), ID_C);  // in a nested popup
    enableB = false;
    // The picker still answers ID_B, but the disabled item yields 0 and its command does not run,
    // so ran keeps two entries while seen gets a third.
    EXPECT_EQ(PopupMenu::Track(IDR_TEST_POPUPS, 1, QPoint(10, 10), &owner, onShown), 0u);
    // Only onShown writes this pointer, so null here means it was called again with null once the
    // menu was down.
    EXPECT_EQ(tracked, nullptr);
    EXPECT_EQ(ran, (std::vector<UINT>{ID_B, ID_C}));
    EXPECT_EQ(seen.front(), QStringList{"&B"});
    // No such popup, no such menu: nothing comes up.
    EXPECT_EQ(PopupMenu::Track(IDR_TEST_POPUPS, 2, QPoint(), &owner), 0u);
    EXPECT_EQ(PopupMenu::Track(9199, 0, QPoint(), &owner), 0u);
    EXPECT_EQ(seen.size(), 3u);
}

// A menu built in code and shown to the operator (no picker) comes up with
// its items updated by the owner's handlers, as a picked one does.
TEST_F(PopupMenuTest, AMenuBuiltInCodeComesUpUpdatedForTheOperator)
{
    CCmdTarget owner;
    owner.AddCommandRange(ID_A, ID_B, [](UINT) {});
    owner.AddUpdateHandler(ID_B, [](CCmdUI* ui) { ui->Enable(FALSE); });
    QMenu menu;
    QAction* a = MenuTables::AppendItem(&menu, ID_A, "&A", &owner);
    QAction* b = MenuTables::AppendItem(&menu, ID_B, "&B", &owner);
    // The starting values are the opposite of the expected ones, so a probe that never ran cannot
    // pass.
    bool aEnabled = false, bEnabled = true, shown = false;
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] {
        shown = true;
        // The zero timer delays the reading until the menu's event loop runs, after the updates.
        // Closing the menu from there lets TrackMenu return, with 0 because nothing was chosen.
        QTimer::singleShot(0, &menu, [&] {
            aEnabled = a->isEnabled();
            bEnabled = b->isEnabled();
            menu.close();
        });
    });
    EXPECT_EQ(PopupMenu::TrackMenu(menu, QPoint(10, 10), &owner), 0u);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(aEnabled);
    EXPECT_FALSE(bEnabled) << "the owner's update handler disables it";
}

TEST(SpinButtonTest, StepsStayInTheRangeAndBringTypedNumbersBackIntoIt)
{
    uitest::EnsureApplication();
    QWidget parent;
    auto* edit = new QLineEdit(&parent);
    auto* spin = new SpinButtonWidget(&parent);
    spin->setBuddy(edit);
    spin->setRange(0, 60);
    // The typed number is brought into the range before the step: 999 becomes 60 and then 59, and
    // -3 becomes 0 and then 1. Text without a number counts as 0, and one too long for an integer
    // ends at the upper limit.
    struct Case {
        const char* text;
        int delta;
        const char* after;
    } cases[] = {
        {"5", 1, "6"}, {"60", 1, "60"}, {"0", -1, "0"}, {"999", -1, "59"}, {"-3", 1, "1"},
        {"abc", 1, "1"}, {"", -1, "0"}, {"99999999999999999999", 1, "60"},
    };
    for (const Case& c : cases) {
        edit->setText(c.text);
        spin->step(c.delta);
        EXPECT_EQ(edit->text().toStdString(), c.after) << c.text << " " << c.delta;
    }
}

}  // namespace
