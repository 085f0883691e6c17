// The Jobtrac page against the stand-in request server (in this process):
// the settings shown as the server keeps them, written as typed when they
// changed, a value the server refuses reported with the sheet kept open,
// and read-only paths for an operator without the right.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "CPgJobtrac.h"
#include "CQELPropertySheet.h"
#include "BatchPageFixture.h"

namespace {

// Opens the Jobtrac page on object 1 of class 3402 in a property sheet, sets its two fields
// through the widgets and compares the result with what the server's store then holds. One console
// and its store serve the whole suite, so a value saved by one test is still there for the next.
// Each test opens its own page and sheet, and the recorder gathers the message boxes the page
// raises.
constexpr int16_t kJBTC = 3402;

class JobtracPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_console.Start(batchtest::SampleUsers()));
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    using Sheet = batchtest::Sheet;
    static Sheet Open(CPgJobtrac& page) { return batchtest::Open(page, batchtest::Obj(s_console, kJBTC, 1)); }
    // Reads the attribute straight from the store, past the page and the client's model. An
    // unknown name becomes id 0 and an absent attribute a default StoreValue, so neither stops the
    // test here; the comparison with the expected text has to show it.
    static std::string Stored(const char* attr)
    {
        return s_console.store->objAttr({1, kJBTC}, s_console.store->stringToId(attr).value_or(0))
            .value_or(StoreValue{})
            .s;
    }
    static QLineEdit* Edit(CPgJobtrac& page, int id) { return page.GetDlgItemAs<QLineEdit>(id); }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

TEST_F(JobtracPageTest, SettingsAreWrittenAsTypedAndTheServerJudgesThem)
{
    CPgJobtrac page;
    Sheet sheet = Open(page);
    // These are the values the sample starts with. They hold here because no other test of the
    // suite saves the page.
    EXPECT_EQ(Edit(page, CPgJobtrac::IDC_SOURCE)->text(), "JOBTRAC.SCHEDULE.DAILY");
    EXPECT_EQ(Edit(page, CPgJobtrac::IDC_DESTINATION)->text(), "schedules/daily.dat");
    // Nothing changed: nothing written.
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(page.SavePage());
    // SavePage returns TRUE for a real save as well, so the unmoved event number is what shows
    // that nothing was stored.
    EXPECT_EQ(s_console.store->lastEventNo(), before);

    struct Case {
        const char* source;
        const char* destination;
        bool saved;
        // A refusal: what the report names, and the server's reason.
        const char* refused = nullptr;
        // Looked for anywhere in the report, so a case may give just the beginning of the server's
        // message, as the one with the drive letter does.
        const char* reason = nullptr;
    };
    const char* outside = "The value was refused: attribute \"DataFilePath\" a file lies inside the server's folder";
    // The order matters: the first case saves the pair that the four refusals must leave in place.
    // Each refusal then differs from that pair in one field, the path in three cases and the
    // dataset in the last, so exactly one box is due.
    const Case cases[] = {
        {"JOBTRAC.SCHEDULE.WEEKLY", "schedules/weekly.dat", true},
        {"JOBTRAC.SCHEDULE.WEEKLY", "../../etc/passwd", false, "the destination file", outside},
        {"JOBTRAC.SCHEDULE.WEEKLY", "/etc/passwd", false, "the destination file", outside},
        {"JOBTRAC.SCHEDULE.WEEKLY", "C:\\jobtrac\\weekly.dat", false, "the destination file",
         "The value was refused: attribute \"DataFilePath\""},
        {"not a dataset", "schedules/weekly.dat", false, "the source dataset",
         "The value was refused: attribute \"MVSDownloadPath\""},
    };
    // What the store should hold at this point. A saved case moves it on, and after a refusal both
    // attributes are compared with the last accepted pair.
    std::string source = "JOBTRAC.SCHEDULE.DAILY", destination = "schedules/daily.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " / " + c.destination);
        prompts.boxes.clear();
        Edit(page, CPgJobtrac::IDC_SOURCE)->setText(c.source);
        Edit(page, CPgJobtrac::IDC_DESTINATION)->setText(c.destination);
        EXPECT_EQ(page.SavePage(), c.saved ? TRUE : FALSE);
        ASSERT_EQ(prompts.boxes.size(), c.saved ? 0u : 1u);
        if (!c.saved) {
            const QELString& text = prompts.boxes[0].text;
            EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
            // Searching backwards from position 0 can match at the start alone, so 0 means the
            // report opens with this sentence and a blank line.
            EXPECT_EQ(text.rfind("Could not change " + std::string(c.refused) + ".\n\n", 0), 0u) << text;
            EXPECT_NE(text.find(c.reason), QELString::npos) << text;
            // The page keeps what the operator typed.
            EXPECT_EQ(Edit(page, CPgJobtrac::IDC_DESTINATION)->text(), c.destination);
            EXPECT_EQ(Edit(page, CPgJobtrac::IDC_SOURCE)->text(), c.source);
        }
        if (c.saved) {
            source = c.source;
            destination = c.destination;
        }
        EXPECT_EQ(Stored("MVSDownloadPath"), source);
        EXPECT_EQ(Stored("DataFilePath"), destination);
    }
}

// Of the buttons only Browse has an action: the utilities are shown, not
// offered, to an administrator as well.
TEST_F(JobtracPageTest, TheUtilityButtonsAreShownButNotOffered)
{
    CPgJobtrac page;
    Sheet sheet = Open(page);
    EXPECT_TRUE(page.GetDlgItem(CPgJobtrac::IDC_BROWSE)->isEnabled());
    using P = CPgJobtrac;
    for (int id : {P::IDC_DOWNLOAD, P::IDC_LOAD, P::IDC_RELOAD, P::IDC_REVIEW, P::IDC_SET_CURRENT, P::IDC_COMPARE}) {
        QWidget* button = page.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        // isVisibleTo asks whether the button would show if the page did, so the answer does not
        // depend on the sheet being on screen.
        EXPECT_TRUE(button->isVisibleTo(page.GetWidget())) << id;
        EXPECT_FALSE(button->isEnabled()) << id;
    }
}

TEST_F(JobtracPageTest, BrowseTakesTheFileNameAndAnOperatorCannotEdit)
{
    {
        CPgJobtrac page;
        Sheet sheet = Open(page);
        // The recorder gives this path as the answer to the file dialog; the page takes over the
        // last part, monthly.dat, without the folders.
        prompts.fileAnswer = "/home/someone/schedules/monthly.dat";
        page.OnBrowse();
        EXPECT_EQ(Edit(page, CPgJobtrac::IDC_DESTINATION)->text(), "monthly.dat");
        prompts.fileAnswer = "";
        page.OnBrowse();  // cancelled: nothing changes
        EXPECT_EQ(Edit(page, CPgJobtrac::IDC_DESTINATION)->text(), "monthly.dat");
    }
    // The first page and sheet ended with their block, so no page is open while the user changes.
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    {
        CPgJobtrac page;
        Sheet sheet = Open(page);
        EXPECT_TRUE(Edit(page, CPgJobtrac::IDC_SOURCE)->isReadOnly());
        EXPECT_TRUE(Edit(page, CPgJobtrac::IDC_DESTINATION)->isReadOnly());
        EXPECT_FALSE(page.GetDlgItem(CPgJobtrac::IDC_BROWSE)->isEnabled());
    }
    // The console is shared, so the administrator is signed in again for whatever test follows.
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("admin", "admin-pw"));
}

}  // namespace
