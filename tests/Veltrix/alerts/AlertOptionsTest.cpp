// The alert options page: its defaults over an empty key, what it reads and
// writes in the user's registry, the enabling that follows red and yellow,
// a page filled from the registry that is not modified (nothing written on
// OK), and the question before a reload of changed values.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include "CPgOptionsAlerts.h"
#include "CPsOptions.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "../InProcessConsole.h"

namespace {

// SetUp deletes the last part of this path through its parent key, so the path there has to change
// together with this one.
constexpr const char* kKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\Options\\Alerts";

class AlertOptionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override
    {
        // Removes what an earlier test saved. It has to come before the sheet is created, since
        // the page fills itself from this key.
        QELRegKey(HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\Options", 1)
            .DeleteKey("Alerts");
        // The maker is static and outlives the sheet: it is set before the sheet is built, and
        // TearDown clears it so that later sheets in the process do not get this page.
        CPsOptions::SetAlertsPageMaker(&CPgOptionsAlerts::Make);
        sheet = std::make_unique<CPsOptions>("Options", nullptr, 0);
        ASSERT_TRUE(sheet->Create(nullptr));
        page = dynamic_cast<CPgOptionsAlerts*>(sheet->GetAlertsPage());
        ASSERT_NE(page, nullptr);
        uitest::ProcessEvents();
        ASSERT_TRUE(page->IsLoaded());
    }
    void TearDown() override
    {
        sheet->DestroyWindow();
        sheet.reset();
        CPsOptions::SetAlertsPageMaker(nullptr);
    }
    // Opens the key anew on each call, so a check sees the registry as it is then, even if the key
    // was only made by a save in between.
    static QELRegKey Key() { return QELRegKey(HKEY_CURRENT_USER, kKey, 0); }
    bool Checked(int id) { return page->IsDlgButtonChecked(id) != 0; }
    bool Enabled(int id) { return page->GetDlgItem(id)->isEnabled(); }
    // Goes through the button's own click, so the page's handlers run as for an operator. Qt
    // ignores a click on a disabled button.
    void Click(int id) { page->GetDlgItemAs<QAbstractButton>(id)->click(); }

    uitest::PromptRecorder prompts;
    std::unique_ptr<CPsOptions> sheet;
    // Belongs to the sheet's lifetime; not to be used once TearDown has reset the sheet.
    CPgOptionsAlerts* page = nullptr;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole AlertOptionsTest::s_console;

TEST_F(AlertOptionsTest, AnEmptyKeyShowsTheDefaultsAndOkWritesNothingUntilSomethingChanges)
{
    EXPECT_TRUE(Checked(IDC_ALERTS_RED));
    EXPECT_FALSE(Checked(IDC_ALERTS_YELLOW));
    EXPECT_TRUE(Checked(IDC_ALERTS_ALL_OBJECTS));
    EXPECT_FALSE(Checked(IDC_ALERTS_OBJECTS_IN_VIEW));
    EXPECT_TRUE(Checked(IDC_ALERTS_SOUND));
    EXPECT_TRUE(Checked(IDC_ALERTS_ACTIVATE));
    EXPECT_FALSE(Checked(IDC_ALERTS_BACKGROUND));
    EXPECT_EQ(page->GetDlgItemText(IDC_ALERTS_PATHNAME), "");
    EXPECT_FALSE(page->IsModified()) << "filling the page changes nothing";
    EXPECT_TRUE(page->RunSave());
    unsigned long value = 0;
    EXPECT_FALSE(Key().GetValue("RedAlerts", value)) << "nothing was changed, nothing is written";

    // A change, then OK: all eight values.
    Click(IDC_ALERTS_YELLOW);
    page->GetDlgItemAs<QLineEdit>(IDC_ALERTS_PATHNAME)->setText("/usr/bin/notify-send");
    page->GetDlgItemAs<QLineEdit>(IDC_ALERTS_ARGUMENTS)->setText("%N \"%M\"");
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(page->RunSave());
    QELRegKey key = Key();
    // Only YellowAlerts was changed among these six; the other five are the defaults, which shows
    // that a save writes the whole page and not just the edits. ObjectGroup 0 goes with the choice
    // of all objects.
    const std::pair<const char*, unsigned long> numbers[] = {{"ObjectGroup", 0}, {"RedAlerts", 1},
                                                             {"YellowAlerts", 1}, {"ActiveAppOnAlert", 1},
                                                             {"Sound", 1}, {"ExecAsBackgroundTask", 0}};
    for (auto [name, expected] : numbers) {
        ASSERT_TRUE(key.GetValue(name, value)) << name;
        EXPECT_EQ(value, expected) << name;
    }
    QELString text;
    ASSERT_TRUE(key.GetValue("ExePathname", text));
    EXPECT_EQ(text, "/usr/bin/notify-send");
    ASSERT_TRUE(key.GetValue("ExeArguments", text));
    // The arguments are stored as typed, with %N, %M and the quotes untouched.
    EXPECT_EQ(text, "%N \"%M\"");
}

TEST_F(AlertOptionsTest, WithoutRedOrYellowEverythingElseIsDisabledAndItsValuesAreKept)
{
    // Red is on and yellow off by default, so this one click leaves both off.
    Click(IDC_ALERTS_RED);
    ASSERT_FALSE(Checked(IDC_ALERTS_RED));
    for (int id : {IDC_ALERTS_ALL_OBJECTS, IDC_ALERTS_OBJECTS_IN_VIEW, IDC_ALERTS_SOUND, IDC_ALERTS_ACTIVATE,
                   IDC_ALERTS_PATHNAME, IDC_ALERTS_ARGUMENTS, IDC_ALERTS_BACKGROUND})
        EXPECT_FALSE(Enabled(id)) << id;
    // Yellow has to stay enabled, as it is a way back to enabling the rest.
    EXPECT_TRUE(Enabled(IDC_ALERTS_YELLOW));
    EXPECT_TRUE(page->RunSave());
    // Starts at 9, which is neither of the values expected below, so a match can only come from
    // the registry.
    unsigned long value = 9;
    ASSERT_TRUE(Key().GetValue("Sound", value));
    EXPECT_EQ(value, 1u);
    ASSERT_TRUE(Key().GetValue("RedAlerts", value));
    EXPECT_EQ(value, 0u);
}

TEST_F(AlertOptionsTest, AReloadOfChangedValuesAsksAndCancelKeepsPageAndRegistry)
{
    // Changes the registry behind the loaded page, so the mark for yellow can only appear if
    // RunLoad reads the key again.
    QELRegKey(HKEY_CURRENT_USER, kKey, 1).SetValue("YellowAlerts", 1UL);
    ASSERT_TRUE(page->RunLoad());
    EXPECT_TRUE(Checked(IDC_ALERTS_YELLOW)) << "the registry's value";
    EXPECT_TRUE(prompts.boxes.empty()) << "nothing was changed: no question";
    // Sound is missing from the key and so shows its default, on; the click turns it off and makes
    // the page modified.
    Click(IDC_ALERTS_SOUND);
    prompts.answers = {IDCANCEL};
    // Cancel makes the load fail before anything is read or written, so the key still holds
    // YellowAlerts alone.
    EXPECT_FALSE(page->RunLoad());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Do you want to save your data before continuing?");
    EXPECT_FALSE(Checked(IDC_ALERTS_SOUND)) << "the edit stays";
    unsigned long value = 0;
    EXPECT_FALSE(Key().GetValue("Sound", value)) << "nothing written";
    // Yes saves first and loads afterwards: Sound goes to the key as 0, is read back as 0, and the
    // page ends up unmodified.
    prompts.answers = {IDYES};
    EXPECT_TRUE(page->RunLoad());
    ASSERT_TRUE(Key().GetValue("Sound", value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(page->IsModified());
}

}  // namespace
