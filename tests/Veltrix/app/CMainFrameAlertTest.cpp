// Alerts of the main frame: the application's counters, the picture of the
// minimised frame, the flashing and sound script under the test clock, the
// placeholders of the alert program and its start without a shell.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <fstream>

#include "AlertNotificationData.h"
#include "AppTestSupport.h"
#include "CCmdUI.h"
#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "HelpService.h"
#include "ImageResources.h"
#include "InitStepCopy.h"
#include "ObjType.h"
#include "QELClientApp.h"
#include "QELDBTableBuilder.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELVFieldV.h"
#include "QELXmitArena.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "TimerService.h"
#include "WindowMessages.h"
#include "support/UiTestSupport.h"
#include "../../fixtures/MetaTables.h"

namespace {

using apptest::Argv;

// Shared fixture. SetUp builds the application and its frame under a manual clock, with a sound
// player that records each sound instead of playing it; the tests then post alerts, step the clock
// and compare what the frame and the recorders show. The declaration order matters: args comes
// first because the application is built from it, and since members are destroyed in reverse, the
// frame goes before the application and args goes last.
class MainFrameAlertTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object is built. The order is needed because the frame
    // is a member of the fixture, so the registry and the QApplication must already be there when
    // its constructor runs.
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    void SetUp() override
    {
        // Switched on before the application and frame exist, so that the flash timer moves with
        // Ticks() and not with real time.
        TimerService::UseManualClock(true);
        app = std::make_unique<CVeltrixApp>(args.argc(), args.argv());
        // One wave device lets a sound reach the player set below. With 0 devices PlayAppSound
        // returns TRUE without beeping, as FailedSoundBeepsOnce shows.
        app->SetWaveDevices(1);
        // The player is static and holds this fixture's address, so TearDown must take it out
        // before the fixture dies. Returning TRUE reports the sound as played; FALSE would lead to
        // a beep.
        CVeltrixApp::SetSoundPlayer([this](const QELString& name, const QELString&) {
            sounds.push_back({name, tick});
            return TRUE;
        });
        // A failure here leaves SetUp at once and the test body does not run; TearDown still does.
        ASSERT_TRUE(frame.Create());
        // The application gets a plain pointer to a frame it does not own. The counter tests rely
        // on it: changing a count on the application has to reach this frame.
        app->m_pMainWnd = &frame;
    }
    void TearDown() override
    {
        // Undoes SetUp in an order that leaves nothing dangling: first the player that points at
        // this fixture, then the application's pointer to the frame, then the window itself. The
        // clock goes back to normal last, when the window and its timer user are gone.
        CVeltrixApp::SetSoundPlayer(nullptr);
        app->m_pMainWnd = nullptr;
        frame.DestroyWindow();
        TimerService::UseManualClock(false);
    }
    // Posts an alert as a view does and lets it arrive.
    void Alert(int level, bool levelValid, bool sound, const char* text = "PRD1 is in red alert")
    {
        // The record is filled under a unique_ptr and given up just before posting. From then on
        // the raw pointer travels as the LPARAM, so the test must neither delete the record nor
        // read it after the message was pumped.
        auto data = std::make_unique<AlertNotificationData>();
        data->warningText = text;
        data->alertLevel = level;
        // The level is stored even when it is not marked valid. A test can so pass level 3 with
        // the flag missing and check that the flag decides, not the number.
        data->flags = levelValid ? uint32_t{AlertNotificationData::LevelValid} : 0u;
        data->sound = sound;
        AlertNotificationData* raw = data.release();
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with its next line.
        ASSERT_TRUE(PostMessage(frame.GetSafeHwnd(), QELM_ONNOTIFYUSER_ALERTSTATECHANGE, 0,
                                reinterpret_cast<LPARAM>(raw), [raw] { delete raw; }));
        PumpPostedMessages();
    }
    // Moves the clock by n flash intervals, one at a time, so that each timer call happens at its
    // own step.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Raised before the clock moves, so a sound played during the step is recorded under
            // that step's number. The first step is therefore 1, which is why the tests expect 1,
            // 21 and 41 and not 0, 20 and 40.
            ++tick;
            TimerService::Advance(CMainFrame::kFlashInterval);
        }
    }
    void Minimize()
    {
        frame.GetWidget()->showMinimized();
        ASSERT_TRUE(frame.GetWidget()->isMinimized());
    }

    // One call of the sound player: the sound's name and the test's own step number at that
    // moment.
    struct Played {
        QELString name;
        int tick;
    };
    Argv args{"Veltrix"};
    std::unique_ptr<CVeltrixApp> app;
    CMainFrame frame;
    uitest::PromptRecorder prompts;
    std::vector<Played> sounds;
    // Counts the steps since the test began. It does not restart with a new alert, unlike anything
    // the frame may count for itself.
    int tick = 0;
};

TEST_F(MainFrameAlertTest, CountersNeverGoBelowZeroAndReportTheOldCount)
{
    struct Step {
        int delta;
        int before;
        int after;
    };
    // The steps build on each other, each starting from the count the last one left. From 2, a
    // delta of -5 reports 2 and leaves 0, not -3; a further -1 reports 0 and stays at 0; the 3
    // that follows gives exactly 3, so no hidden debt was kept. Each counter ends at 3 while the
    // next must start at 0, which shows that the three are separate.
    const Step steps[] = {{1, 0, 1}, {1, 1, 2}, {0, 2, 2}, {-5, 2, 0}, {-1, 0, 0}, {3, 0, 3}};
    for (int counter = 0; counter < 3; ++counter) {
        auto add = [&](int d) {
            return counter == 0 ? app->AddRedAlertCount(d)
                   : counter == 1 ? app->AddYellowAlertCount(d)
                                  : app->AddOwnershipNoteCount(d);
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "counter " << counter << " delta " << s.delta);
            EXPECT_EQ(add(s.delta), s.before);
            // Adding 0 changes nothing and returns the present count, which makes it the way to
            // read a counter.
            EXPECT_EQ(add(0), s.after);
        }
    }
}

TEST_F(MainFrameAlertTest, MinimisedPictureFollowsTheCounters)
{
    struct Case {
        int red, yellow, ownership;
        UINT bitmap;
    };
    // Red outranks yellow. The ownership picture replaces the red one when there are red objects
    // and at least as many notes: 3 red with 3 or 5 notes gives it, 3 red with 2 notes stays red.
    // With no red objects, notes have no effect, and three zeros give 0, no picture.
    const Case cases[] = {
        {0, 0, 0, 0u},
        {0, 4, 0, IDB_ALERT_YELLOW},
        {1, 4, 0, IDB_ALERT_RED},
        {3, 0, 3, IDB_ALERT_OWNERSHIP},
        {3, 0, 2, IDB_ALERT_RED},
        {3, 0, 5, IDB_ALERT_OWNERSHIP},
        {0, 2, 4, IDB_ALERT_YELLOW},  // notes without red objects: no note picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << "/" << c.yellow << "/" << c.ownership);
        EXPECT_EQ(CMainFrame::ChooseAlertBitmap(c.red, c.yellow, c.ownership), c.bitmap);
    }
    // The counters repaint the minimised frame when a count leaves or reaches 0.
    Minimize();
    // The application is new in each test, so the counts start at 0 and this is a step from 0 to
    // 1.
    app->AddYellowAlertCount(1);
    EXPECT_EQ(frame.GetIconicBitmap(), static_cast<UINT>(IDB_ALERT_YELLOW));
    EXPECT_TRUE(frame.GetIconicDrawn());
    app->AddRedAlertCount(1);
    EXPECT_EQ(frame.GetIconicBitmap(), static_cast<UINT>(IDB_ALERT_RED));
    // Red falls back to 0 while one yellow alert is still counted, so the picture returns to
    // yellow instead of vanishing.
    app->AddRedAlertCount(-1);
    EXPECT_EQ(frame.GetIconicBitmap(), static_cast<UINT>(IDB_ALERT_YELLOW));
    app->AddYellowAlertCount(-1);
    EXPECT_EQ(frame.GetIconicBitmap(), 0u);
}

// Counts the repaints of the minimised frame's picture: each one gives the
// window a new icon.
class IconChanges : public QObject {
public:
    // Qt drops an event filter by itself when the filter object is destroyed, so there is no
    // matching remove call. The widget is only watched, not owned.
    explicit IconChanges(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowIconChange) ++count;
        // False passes the event on, so the widget behaves as if nobody were counting.
        return false;
    }
};

TEST_F(MainFrameAlertTest, OnlyACountLeavingOrReachingZeroRepaintsTheMinimisedFrame)
{
    // Minimised before the counter is attached, so icon changes caused by minimising are not
    // counted.
    Minimize();
    IconChanges icons(frame.GetWidget());
    struct Step {
        int counter;  // 0 red, 1 yellow, 2 ownership
        int delta;
        bool repaint;
    };
    // The steps run on the same three counters, so their order matters. The expected value is true
    // exactly where the old and new counts add up to 1: 0 to 1 and 1 to 0 repaint, while 1 to 2
    // (3), staying at 0 (0), 0 to 2 (2) and 2 to 0 (2) do not. A delta of 0 on an ownership count
    // of 1 gives 2, so it does not repaint either.
    const Step steps[] = {
        {0, 1, true},   // 0 to 1
        {0, 1, false},  // 1 to 2
        {0, -1, false}, // 2 to 1
        {0, -1, true},  // 1 to 0
        {0, -1, false}, // stays 0
        {1, 2, false},  // 0 to 2: old + new is 2
        {1, -5, false}, // 2 to 0: old + new is 2
        {2, 1, true},   {2, 0, false}, {2, -1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "counter " << s.counter << " delta " << s.delta);
        const int before = icons.count;
        if (s.counter == 0) app->AddRedAlertCount(s.delta);
        else if (s.counter == 1) app->AddYellowAlertCount(s.delta);
        else app->AddOwnershipNoteCount(s.delta);
        // Compares the difference for this step, so a stray or double repaint is reported at the
        // step that caused it.
        EXPECT_EQ(icons.count - before, s.repaint ? 1 : 0);
    }
    // Shown normally, no count change repaints the picture.
    frame.GetWidget()->showNormal();
    // The same 0 to 1 and 1 to 0 that repainted above must now leave the count alone; the
    // difference is that the frame is no longer minimised.
    const int before = icons.count;
    app->AddRedAlertCount(1);
    app->AddRedAlertCount(-1);
    EXPECT_EQ(icons.count, before);
}

TEST(AlertStripImages, AnImageOfAStripIsItsShareOfTheWidthAtItsIndex)
{
    // This test stands outside the fixture, so it has to bring up the application object itself.
    uitest::EnsureApplication();
    constexpr UINT kStrip = 9891;
    // Four images of 16 x 8 side by side, each of its own colour.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // The function holds the colours by reference, so the strip must be painted while this test's
    // array is alive.
    ImageResources::AddBitmap(kStrip, [&colours] {
        QImage strip(64, 8, QImage::Format_RGB32);
        for (int i = 0; i < 4; ++i)
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 8; ++y) strip.setPixelColor(i * 16 + x, y, colours[i]);
        return strip;
    });
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        QImage target(40, 20, QImage::Format_RGB32);
        target.fill(Qt::white);
        QSize drawn;
        {
            // The inner block ends the painter before the pixels of the target are read.
            QPainter p(&target);
            drawn = CVeltrixApp::DrawResourceStripImage(p, kStrip, QPoint(3, 2), index, 4, kTransparentKey);
        }
        // The strip is 64 wide and holds 4 images, so each is 64 / 4 = 16 wide at the full height
        // of 8. Drawn at (3, 2) it covers x 3 to 18 and y 2 to 9.
        EXPECT_EQ(drawn, QSize(16, 8));
        EXPECT_EQ(target.pixelColor(3, 2), colours[index]);
        // (18, 9) is the last pixel of the image. One step right, at x 19, or one row below it, at
        // y 10, must still be the white background.
        EXPECT_EQ(target.pixelColor(18, 9), colours[index]);
        EXPECT_EQ(target.pixelColor(19, 2), QColor(Qt::white)) << "nothing of the next image";
        EXPECT_EQ(target.pixelColor(3, 10), QColor(Qt::white));
    }
    // A strip of one image is the whole bitmap.
    QImage target(70, 10, QImage::Format_RGB32);
    // Declared after its target, so the painter is destroyed first. A count of 1 gives 64 / 1, the
    // full width.
    QPainter p(&target);
    EXPECT_EQ(CVeltrixApp::DrawResourceStripImage(p, kStrip, QPoint(0, 0), 0, 1, kTransparentKey), QSize(64, 8));
}

TEST_F(MainFrameAlertTest, HelpTopicsAndContextHelpAreOfferedAndSayWhyWhenHelpIsMissing)
{
    QTemporaryDir help;
    ASSERT_TRUE(help.isValid());
    const char* const key = "SOFTWARE\\Tests\\FrameHelp";
    // Clears the folder value first, so that the case without installed help does not depend on
    // what an earlier run left in the registry.
    QELRegKey(HKEY_LOCAL_MACHINE, key, 1).DeleteValue(HelpService::kFolderValue);
    HelpService::SetSettingsKey(key);
    std::vector<QString> opened;
    // Records the file name instead of opening a viewer. It refers to the local list, which is why
    // the opener is reset at the end of the test.
    HelpService::SetOpener([&](const QUrl& url) {
        opened.push_back(QFileInfo(url.toLocalFile()).fileName());
        return true;
    });
    // Asks the frame for a command's state the way a menu would: a throwaway action is wrapped in
    // a CCmdUI, the frame's update handler runs, and the action shows the outcome.
    auto enabled = [&](UINT id) {
        QAction action(nullptr);
        CCmdUI ui(id, &action);
        ui.DoUpdate(&frame);
        return action.isEnabled();
    };
    EXPECT_TRUE(enabled(ID_HELP_FINDER));
    EXPECT_TRUE(enabled(ID_CONTEXT_HELP));

    // Without installed help the operator is told so.
    frame.SendMessage(WM_COMMAND, ID_HELP_FINDER, 0);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Help is not installed: no help folder is set.");
    // The folder is now set but still empty, so the second request gets past the first check and
    // fails on the missing contents page, with a different message.
    ASSERT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, key, 1).SetValue(HelpService::kFolderValue, help.path().toStdString()));
    frame.SendMessage(WM_COMMAND, ID_HELP_FINDER, 0);
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_NE(prompts.boxes[1].text.find("The help contents are not installed"), QELString::npos);
    QFile index(help.path() + "/index.html");
    // Opening for writing creates the file. It stays empty, since its presence is enough for the
    // request to go through.
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    frame.SendMessage(WM_COMMAND, ID_HELP_FINDER, 0);
    // Exactly one entry: the two refused requests opened nothing, and the third showed no further
    // message.
    EXPECT_EQ(opened, std::vector<QString>{"index.html"});
    EXPECT_EQ(prompts.boxes.size(), 2u);

    // Context help: the next click asks; the frame's status bar has no topic.
    frame.SendMessage(WM_COMMAND, ID_CONTEXT_HELP, 0);
    EXPECT_TRUE(HelpService::InContextHelp());
    QWidget* bar = frame.GetMainWindow()->statusBar();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(bar->mapToGlobal(QPoint(2, 2))), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the click before it returns, so the results can be checked at once.
    QApplication::sendEvent(bar, &press);
    // One click ends the mode, even though no topic was found for the item.
    EXPECT_FALSE(HelpService::InContextHelp());
    ASSERT_EQ(prompts.boxes.size(), 3u);
    EXPECT_EQ(prompts.boxes[2].text, "No help topic is associated with this item.");

    // Opener and settings key are held by HelpService, not by the fixture, so they must be put
    // back before the local list goes away.
    HelpService::SetOpener({});
    HelpService::SetSettingsKey(QELString());
}

TEST_F(MainFrameAlertTest, MinimisedRedAlertSoundsEveryTwentiethTick)
{
    Minimize();
    // The alert itself does not raise a counter. Without this count there would be no red picture
    // to flash.
    app->AddRedAlertCount(2);
    Alert(3, true, true);
    EXPECT_TRUE(frame.IsFlashing());
    // Sounds fall on step 1 and then 20 steps apart, so 45 steps hold three of them: 1, 21 and 41.
    // The next is due at 61.
    Ticks(45);
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].tick, 1);
    EXPECT_EQ(sounds[1].tick, 21);
    EXPECT_EQ(sounds[2].tick, 41);
    for (const Played& p : sounds) EXPECT_EQ(p.name, "QELVeltrix_RedAlert");
    // The picture alternates between the alert and nothing.
    EXPECT_EQ(frame.GetIconicBitmap(), static_cast<UINT>(IDB_ALERT_RED));
    bool drawn = frame.GetIconicDrawn();
    // One step is enough to switch the picture from drawn to blank or back.
    Ticks(1);
    EXPECT_NE(frame.GetIconicDrawn(), drawn);

    // A second alert while flashing keeps the timer and its count.
    unsigned count = frame.GetTickCount();
    Alert(2, true, true, "PRD2 is in yellow alert");
    EXPECT_EQ(frame.GetTickCount(), count);
    EXPECT_EQ(frame.GetAlertLevel(), 2);
    // This runs steps 47 to 66. The one sound in it comes at 61, in the old rhythm, but it is the
    // yellow one: the second alert replaced the level without restarting the count. A restart
    // would have sounded at 47.
    Ticks(20);
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[3].name, "QELVeltrix_YellowAlert");

    // Restored: the next tick shows the text and ends the flashing.
    frame.GetWidget()->showNormal();
    Ticks(1);
    EXPECT_FALSE(frame.IsFlashing());
    EXPECT_EQ(frame.GetStatusText(), "PRD2 is in yellow alert");
    // Steps 68 to 107 would have held sounds at 81 and 101, so an unchanged total shows that the
    // timer really ended.
    Ticks(40);
    EXPECT_EQ(sounds.size(), 4u);
    EXPECT_TRUE(prompts.beeps.empty());
}

TEST_F(MainFrameAlertTest, AlertWhileShownEndsOnTheFirstTick)
{
    frame.ShowWindow(SW_SHOW);
    Alert(3, true, true, "CICS region down");
    // With the frame shown, a single step does all the work: the sound is played, the text goes to
    // the status bar and the flashing ends.
    Ticks(1);
    EXPECT_FALSE(frame.IsFlashing());
    EXPECT_EQ(frame.GetStatusText(), "CICS region down");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].tick, 1);
}

TEST_F(MainFrameAlertTest, NoSoundWithoutLevelOptionOrDevice)
{
    struct Case {
        const char* what;
        bool levelValid;
        bool sound;
        int devices;
    };
    // Each case takes away one of the three conditions and keeps the other two, so a sound in any
    // case points at the condition that was ignored.
    const Case cases[] = {
        {"level not valid", false, true, 1},
        {"sound option off", true, false, 1},
        {"no audio output", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->SetWaveDevices(c.devices);
        Minimize();
        Alert(3, c.levelValid, c.sound);
        // 25 steps cover both places where a sound would be due, 1 and 21.
        Ticks(25);
        EXPECT_TRUE(sounds.empty());
        // Staying silent on purpose is not a failure, so there must be no beep in its place.
        EXPECT_TRUE(prompts.beeps.empty());
        // Restoring the frame and running one step ends the flashing, so the next case starts with
        // a new alert and not inside the old one.
        frame.GetWidget()->showNormal();
        Ticks(1);
        EXPECT_FALSE(frame.IsFlashing());
    }
}

TEST_F(MainFrameAlertTest, FailedSoundBeepsOnce)
{
    // Replaces the fixture's player with one that fails each time.
    CVeltrixApp::SetSoundPlayer([](const QELString&, const QELString&) { return FALSE; });
    EXPECT_FALSE(app->PlayAppSound(CVeltrixApp::kRedAlertSound));
    EXPECT_EQ(prompts.beeps.size(), 1u);
    app->SetWaveDevices(0);
    // The player would still fail, yet the result is TRUE and the number of beeps stays at 1: a
    // machine without audio output counts as done, not as an error.
    EXPECT_TRUE(app->PlayAppSound(CVeltrixApp::kRedAlertSound));
    EXPECT_EQ(prompts.beeps.size(), 1u);
}

TEST_F(MainFrameAlertTest, SoundSchemeIsEnteredOnceAndOurTonesAreWritten)
{
    ASSERT_TRUE(app->RegisterAlertSounds());
    QELRegKey current(HKEY_CURRENT_USER, "AppEvents\\Schemes\\Apps\\Veltrix\\QELVeltrix_RedAlert\\.Current");
    QELString file;
    // The empty name addresses the key's unnamed default value, where a sound scheme keeps its
    // file.
    ASSERT_TRUE(current.GetValue("", file));
    EXPECT_EQ(file, "QELVeltrix\\QELRedAlert.wav");
    // The operator's own choice stays.
    QELRegKey(current).SetValue("", "/usr/share/sounds/mine.wav");
    // The second registration must succeed without writing over the value set above; the next line
    // reads it back through the lookup that playing uses.
    EXPECT_TRUE(app->RegisterAlertSounds());
    EXPECT_EQ(CVeltrixApp::SoundFileFor(CVeltrixApp::kRedAlertSound), "/usr/share/sounds/mine.wav");
    QELString label;
    EXPECT_TRUE(QELRegKey(HKEY_CURRENT_USER, "AppEvents\\EventLabels\\QELVeltrix_YellowAlert").GetValue("", label));
    EXPECT_EQ(label, "Quillon Yellow Alert Notification");
    QELString yellow = CVeltrixApp::SoundFileFor(CVeltrixApp::kYellowAlertSound);
    ASSERT_TRUE(std::filesystem::exists(std::string(yellow)));
    char riff[4] = {};
    std::ifstream(std::string(yellow), std::ios::binary).read(riff, 4);
    // A WAV file starts with the four bytes RIFF. The length is given because the buffer has no
    // terminator, and a file too short to fill it leaves zeros, which fail the comparison.
    EXPECT_EQ(std::string(riff, 4), "RIFF");
}

TEST_F(MainFrameAlertTest, PlaceholdersOfTheAlertProgram)
{
    AlertNotificationData alert;
    alert.warningText = "PRD1 down";
    // The first number is the object, the second its class. No such object is in memory, so %O can
    // still be written from the ID while %N and %F have nothing to show.
    alert.objID = ObjID(0x2A, 7);
    struct Case {
        const char* text;
        QELString expanded;
    };
    // A percent sign that starts no known placeholder is kept as text, at the end of the string
    // too. In "%%M" the first sign is followed by another sign and stays, then %M is replaced,
    // giving "%PRD1 down".
    const Case cases[] = {
        {"%M", "PRD1 down"},
        {"host=%H user=%U", "host=" + app->GetComputerName() + " user=" + app->GetLoginUserName()},
        {"%O", alert.objID.asString()},
        {"%N/%F/%A", "Unknown/Unknown/Unknown"},  // not loaded, no valid level
        {"%X%", "%X%"},
        {"50%", "50%"},
        {"%%M", "%PRD1 down"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(frame.ExpandAlertCommand(c.text, alert), c.expanded);
    }
    EXPECT_FALSE(frame.ExpandAlertCommand("%T", alert).empty());
}

namespace {

// The console's model holding the alert-state objects "ALRS" 2 (with a
// description) and 3 (without one) in memory, as after the views read them.
class AlertStateModel {
public:
    // The class number ties the pieces together: the class row and each object's ID must use the
    // same one, or the objects would not belong to ALRS.
    static constexpr uint16_t kALRS = 5;
    enum : uint32_t { kCid = 1, kId = 2, kName = 3, kDesc = 10 };

    explicit AlertStateModel(QELLOBApp& model) : m_model(model)
    {
        using MD = QELMetaDatabase;
        using namespace metatables;
        // Builds the smallest metadata that works: ROOT with the common attributes, ALRS below it
        // with Desc, and the containment link between them.
        auto t = Empty();
        t[MD::AttrType] = BasicAttrTypes();
        t[MD::LinkType] = {{QELVariant("CONT"), QELVariant("containment"), QELVariant(uint16_t(1)), QELVariant(int32_t(10))}};
        t[MD::ObjClass] = {ClassRow("ROOT", 0), ClassRow("ALRS", kALRS)};
        t[MD::ObjLink] = {LinkRow("CONT", "ROOT", "ALRS", 3)};
        t[MD::ObjAttr] = {AttrRow("ROOT", kCid, "cid", 2), AttrRow("ROOT", kId, "id", 1), AttrRow("ROOT", kName, "name", 2),
                          AttrRow("ALRS", kDesc, "Desc", 2)};
        m_ready = metatables::Load(model.clientApp()->metaDatabase(), t);
        if (!m_ready) return;
        // Must come after the tables are loaded and before the first add(), which looks its class
        // up by name.
        model.clientApp()->initializeObjTypes();
        // The first failure stops the chain and leaves m_ready false. Tests must check ready()
        // before they trust the model.
        m_ready = add(2, {QELVField(kDesc, QELVariant("Yellow"))}) && add(3, {});
    }
    bool ready() const { return m_ready; }
    // One more state object, with the name the server gave it.
    bool add(uint32_t number, const std::vector<QELVField>& values, const QELString& name = QELString())
    {
        QELVFieldV fields;
        fields.assign(values.begin(), values.end());
        QELLinkArgV links;
        const ObjType* type = m_model.findObjType("ALRS");
        const QELString shown = name.empty() ? QELString("ALRS" + std::to_string(number)) : name;
        // An unknown class gives false here, before the pointer is used. The number goes into the
        // object's ID, and that is what an alert level is matched with: level 2 finds object 2.
        return type && m_model.createObjInMemory(shown.c_str(), *type, fields, links, ObjID(number, kALRS));
    }

private:
    // Not owned; the application's model must outlive this helper.
    QELLOBApp& m_model;
    bool m_ready = false;
};

}  // namespace

TEST_F(MainFrameAlertTest, AlertLevelDescriptionFromTheModel)
{
    ASSERT_NE(app->GetModel(), nullptr);
    AlertStateModel states(*app->GetModel());
    ASSERT_TRUE(states.ready());
    AlertNotificationData alert;
    struct Case {
        int level;
        bool levelValid;
        const char* expanded;
    };
    // The level serves as the object number. Each way of having no description, from a missing
    // flag to a negative level, ends in the same word, Unknown, and not in an error or an empty
    // text.
    const Case cases[] = {
        {2, true, "state=Yellow"},    // loaded, with a description
        {2, false, "state=Unknown"},  // the level is not valid
        {3, true, "state=Unknown"},   // loaded, no description
        {4, true, "state=Unknown"},   // no such state object in memory
        {-1, true, "state=Unknown"},  // a level no object number can hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        alert.alertLevel = c.level;
        // The one alert record is used for all cases, so the flag is written each time and cannot
        // carry over from the case before.
        alert.flags = c.levelValid ? uint32_t{AlertNotificationData::LevelValid} : 0u;
        EXPECT_EQ(frame.ExpandAlertCommand("state=%A", alert), c.expanded);
    }
}

TEST_F(MainFrameAlertTest, LinkPathsThatNameNoValue)
{
    ASSERT_NE(app->GetModel(), nullptr);
    AlertStateModel states(*app->GetModel());
    ASSERT_TRUE(states.ready());
    QELString value;
    // The good path comes first, to prove that the object and its attribute can be found; the
    // failures below are then due to the paths. The metadata has no GENC or STCR class, so the
    // leading parts need not be known to the model.
    EXPECT_TRUE(CMainFrame::LinkPathValue(app->GetModel(), "GENC/STCR-1/ALRS-2/T/Desc", value));
    EXPECT_EQ(value, "Yellow");
    const char* paths[] = {
        "GENC/STCR-1/ALRS-2/T/",       // no attribute name
        "GENC/STCR-1/ALRS-2/X/Desc",   // not an attribute reference
        "GENC/STCR-1/ALRS/T/Desc",     // no object number
        "GENC/STCR-1/ALRS-2x/T/Desc",  // number with trailing text
        "GENC/STCR-1/NONE-2/T/Desc",   // class the model does not know
        "GENC/STCR-1/ALRS-2/T/Notes",  // attribute the object has not
        "ALRS-2",                      // too short
        "",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        value = "untouched";
        EXPECT_FALSE(CMainFrame::LinkPathValue(app->GetModel(), path, value));
    }
    // The path is the one that worked above, so the missing model alone makes this fail.
    EXPECT_FALSE(CMainFrame::LinkPathValue(nullptr, "GENC/STCR-1/ALRS-2/T/Desc", value));
}

TEST_F(MainFrameAlertTest, AlertProgramGetsEachPlaceholderAsOneArgument)
{
    apptest::TempDir dir;
    AlertNotificationData alert;
    alert.warningText = "disk full; rm -rf $HOME `id`";
    alert.exePathname = "/usr/bin/notify tool";
    // The command text is split before the placeholders are filled in. The double blank makes no
    // empty argument, the quotes hold "two words" together and are dropped, and the blanks inside
    // the warning no longer split anything. The result is the program and three arguments.
    alert.exeArguments = "--text=%M  \"two words\" %O";
    std::vector<QELString> argv = frame.AlertCommandArguments(alert);
    const std::vector<QELString> expected = {"/usr/bin/notify tool", "--text=" + alert.warningText, "two words",
                                             alert.objID.asString()};
    EXPECT_EQ(argv, expected);

    // Started for real by the alert: the warning text names a file with
    // blanks and a semicolon, which the program gets as one argument. The
    // program must be on the machine's allow-list: until it is, the alert
    // starts nothing and says why.
    QELRegKey allowed(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\AllowedPrograms", 1);
    // Makes sure that the first case really starts with the program not listed.
    allowed.DeleteValue("touch");
    struct Case {
        bool listed;
        const char* file;
    };
    // The refused case has to run first, because the second one lists the program and it stays
    // listed until the end of the loop.
    for (const Case& c : {Case{false, "refused; touch injected a.txt"}, Case{true, "alert; touch injected b.txt"}}) {
        SCOPED_TRACE(c.file);
        if (c.listed) allowed.SetValue("touch", 1UL);
        // Emptied for each case, so the counts below belong to this alert alone.
        prompts.boxes.clear();
        const std::string flag = dir / c.file;
        auto data = std::make_unique<AlertNotificationData>();
        data->warningText = flag;
        data->alertLevel = 3;
        data->flags = AlertNotificationData::LevelValid;
        data->exePathname = "touch";
        data->exeArguments = "%M";
        AlertNotificationData* raw = data.release();
        ASSERT_TRUE(PostMessage(frame.GetSafeHwnd(), QELM_ONNOTIFYUSER_ALERTSTATECHANGE, 0,
                                reinterpret_cast<LPARAM>(raw), [raw] { delete raw; }));
        // The listed case returns as soon as the file appears, with 5000 as the limit. In the
        // refused case the file must not appear at all, so the full 500 is waited out and the
        // result is false.
        EXPECT_EQ(uitest::ProcessUntil([&] { return std::filesystem::exists(flag); }, c.listed ? 5000 : 500), c.listed);
        EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
        if (c.listed) {
            EXPECT_TRUE(prompts.boxes.empty());
        } else {
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_NE(prompts.boxes[0].text.find("\"touch\" is not one that this workstation may start"),
                      std::string::npos);
        }
    }
    allowed.DeleteValue("touch");

    EXPECT_FALSE(CVeltrixApp::StartProgram({"no-such-program-here"}));
    // An empty list names no program and is turned down like an unknown one.
    EXPECT_FALSE(CVeltrixApp::StartProgram({}));
}

// Texts from the server (the warning, an object's name and full name) hold
// blanks, quotes, percent signs and placeholders of their own: each lands in
// its argument as it is, nothing of it is read again or by a shell, and none
// of it becomes the program.
TEST_F(MainFrameAlertTest, ServerTextsInThePlaceholdersStayWhatTheyAre)
{
    ASSERT_NE(app->GetModel(), nullptr);
    AlertStateModel states(*app->GetModel());
    ASSERT_TRUE(states.ready());
    // The name holds what could go wrong in one text: blanks, both kinds of quotes, a %M of its
    // own and a shell substitution. It has no slash, so it can also serve as a file name below.
    const QELString name = "PA \"one\" 50%M $(id) 'x'";
    ASSERT_TRUE(states.add(7, {}, name));
    QELAbstractObj* obj = app->GetModel()->findObjInMemory(ObjID(7, AlertStateModel::kALRS));
    ASSERT_NE(obj, nullptr);
    const QELString full = obj->fullName();

    AlertNotificationData alert;
    alert.objID = ObjID(7, AlertStateModel::kALRS);
    // Holds %N and %F, which must come out unchanged. If expanded text were searched again, the
    // object's name would appear inside the warning.
    alert.warningText = "\"%N\" is red; 100% %F";
    struct Case {
        const char* arguments;
        std::vector<QELString> expected;  // after the program
    };
    // Splitting follows the user's command text alone. "%N%F" has no blank between its parts and
    // becomes one argument, quotes around "for %N" keep its blank, and a tab separates as a blank
    // does.
    const Case cases[] = {
        {"%M %N %F", {alert.warningText, name, full}},
        {"--name=%N \"for %N\" %N%F", {"--name=" + name, "for " + name, name + full}},
        {"\"%M\"", {alert.warningText}},
        {"%N\t%M", {name, alert.warningText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        alert.exePathname = "notify";
        alert.exeArguments = c.arguments;
        std::vector<QELString> expected = {"notify"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(frame.AlertCommandArguments(alert), expected);
    }
    // The program is the one the user named: a server text never chooses it.
    alert.exePathname = "%N";
    alert.exeArguments = "%N";
    EXPECT_EQ(frame.AlertCommandArguments(alert), (std::vector<QELString>{"%N", name}));

    // Started for real: touch gets the folder and the object's name as one
    // path, and makes exactly that file.
    apptest::TempDir dir;
    // Without this entry the alert would be refused, as the test before this one shows.
    QELRegKey(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\AllowedPrograms", 1).SetValue("touch", 1UL);
    auto data = std::make_unique<AlertNotificationData>();
    data->objID = alert.objID;
    // The warning carries the folder, so "%M/%N" becomes one path to a file named after the
    // object.
    data->warningText = dir.path();
    data->exePathname = "touch";
    data->exeArguments = "%M/%N";
    AlertNotificationData* raw = data.release();
    ASSERT_TRUE(PostMessage(frame.GetSafeHwnd(), QELM_ONNOTIFYUSER_ALERTSTATECHANGE, 0, reinterpret_cast<LPARAM>(raw),
                            [raw] { delete raw; }));
    EXPECT_TRUE(uitest::ProcessUntil([&] { return std::filesystem::exists(dir / name); }, 5000));
    size_t made = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++made;
    // If the path had been split at the name's first blank, touch would have made a file called PA
    // in this folder.
    EXPECT_EQ(made, 1u);
}

TEST_F(MainFrameAlertTest, ProgressTextsAndTheBusyState)
{
    struct Step {
        UINT id;
        const char* text;
        bool busy;
    };
    // Each text that ends the work follows one that starts it, so the frame is busy beforehand and
    // the change to false is really seen.
    const Step steps[] = {
        {IDS_BEGIN_INITIALIZATION, "Beginning initialization...", true},
        {IDS_INIT_APPSERVER_CLIENT, "Initializing the Application Server Client...", true},
        {IDS_NO_VIEW_AUTHORIZATION, "Insufficient authorization to view objects.  Application Workspace not restored.",
         false},
        {IDS_BEGIN_INITIALIZATION, "Beginning initialization...", true},
        {IDS_INITIALIZATION_STOPPED, "Initialization ended: not logged in to the Application Server.", false},
        {IDS_BEGIN_INITIALIZATION, "Beginning initialization...", true},
        {IDS_WORKSPACE_RESTORED, "Successfully restored Application Workspace.", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        // Here the text's ID travels in the first parameter and the second is 0. The progress
        // record further down does the reverse.
        ASSERT_TRUE(PostMessage(frame.GetSafeHwnd(), QELM_UPDATE_STATUSBAR, s.id, 0));
        PumpPostedMessages();
        EXPECT_EQ(frame.GetStatusText(), s.text);
        EXPECT_EQ(frame.IsBusy(), s.busy);
    }
    // A progress record from the model's thread: its text is shown and the
    // frame frees it.
    auto* step = new InitStepCopy{"MulticasterStart", "Starting Multicaster...", 1, 1};
    // The record belongs to the receiver once it is posted; the test must not use the pointer
    // after pumping.
    ASSERT_TRUE(PostMessage(frame.GetSafeHwnd(), QELM_UPDATE_STATUSBAR, 0, reinterpret_cast<LPARAM>(step),
                            [step] { delete step; }));
    PumpPostedMessages();
    EXPECT_EQ(frame.GetStatusText(), "Starting Multicaster...");
}

TEST_F(MainFrameAlertTest, AlertProgramNeedsAHeldRecord)
{
    // Sent and not posted, so the handler's own result comes back. With no record in the LPARAM,
    // both messages answer -1 and do not read through the null pointer.
    EXPECT_EQ(frame.SendMessage(QELM_ONNOTIFYUSER2_ALERTSTATECHANGE, 0, 0), -1);
    EXPECT_EQ(frame.SendMessage(QELM_SETTOOLBAROBJ, 0, 0), -1);
}

}  // namespace
