// Start-up of the console without a server: the two command-line scans,
// the usage text, the start by a container, the log files, the reporters
// of model failures and the splash window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <sstream>

#include "AppTestSupport.h"
#include "CMainFrame.h"
#include "CSplashWnd.h"
#include "CVeltrixApp.h"
#include "QELGUIImage.h"
#include "QELInvokeMethodException.h"
#include "QELLog.h"
#include "QELMethodParamV.h"
#include "QELRegKey.h"
#include "TimerService.h"
#include "WindowMessages.h"
#include "support/UiTestSupport.h"

namespace {

using apptest::Argv;
using apptest::TempDir;

class AppStartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The test registry is chosen once, before the first SetUp deletes a value under
        // HKEY_CURRENT_USER.
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    // Some tests set OutputToLog to 1 and leave it there. Deleting it before each test keeps a
    // later start with -l from opening a log file it does not expect.
    void SetUp() override
    {
        // Settings of the user's hive only (no machine key).
        QELRegKey(HKEY_CURRENT_USER, CVeltrixApp::kWorkstationKey, 1).DeleteValue("OutputToLog");
    }
    uitest::PromptRecorder prompts;
};

TEST_F(AppStartTest, SplashScanTurnsTheSplashOffOnlyForS)
{
    struct Case {
        // An initializer_list only refers to its words. They live as long as the cases array
        // because they are written directly in its braces; a Case built by a helper function or
        // pushed into a vector would refer to words that are already gone.
        std::initializer_list<const char*> args;
        // The expected return value: TRUE keeps the splash, FALSE turns it off. The cases show
        // that s counts like S, that the longer word splash counts too, and that the argument may
        // be joined to -n or stand in the next word.
        BOOL splash;
    };
    const Case cases[] = {
        {{"Veltrix"}, TRUE},
        {{"Veltrix", "-n", "S"}, FALSE},
        {{"Veltrix", "-n", "splash"}, FALSE},
        {{"Veltrix", "-nS"}, FALSE},
        {{"Veltrix", "-n", "X"}, TRUE},
        // Options of the second scan and of the model are stepped over with
        // their arguments.
        {{"Veltrix", "-H", "appsvr", "-p", "ncacn_ip_tcp", "-n", "s"}, FALSE},
        {{"Veltrix", "-C", "ws1", "-n", "S"}, FALSE},
        // An option without argument never swallows the next option.
        {{"Veltrix", "-t", "-n", "S"}, FALSE},
        {{"Veltrix", "-t", "-x", "3", "-nS"}, FALSE},
        // The model's -N and -R are stepped over with their letter and number.
        {{"Veltrix", "-N", "I", "500", "-n", "S"}, FALSE},
        {{"Veltrix", "-R", "W", "100", "-nS"}, FALSE},
        // The scan ends at the first word that is not an option.
        {{"Veltrix", "workspace.wsp", "-n", "S"}, TRUE},
    };
    for (const Case& c : cases) {
        Argv a(c.args);
        // The words are copied into a vector for printing, so that a failure names the command
        // line it came from.
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.args.begin(), c.args.end())));
        EXPECT_EQ(CVeltrixApp::ScanSplashOption(a.argc(), a.argv()), c.splash);
    }
}

TEST_F(AppStartTest, OptionScanReadsEveryConsoleOption)
{
    struct Case {
        std::initializer_list<const char*> args;
        const char* host;
        const char* protocol;
        const char* logDir;
        bool trace;
        // Filled by -x alone: the case with "-d", "3" expects 0, as -d is stepped over together
        // with its argument.
        long debug;
        // The letter of the option whose argument is missing, or 0 when nothing is missing. What
        // was read before it is kept: "-t", "-H" gives 'H' with trace still true.
        char missing;
    };
    const Case cases[] = {
        {{"Veltrix"}, "", "", "", false, 0, 0},
        {{"Veltrix", "-H", "appsvr", "-p", "ncacn_ip_tcp", "-l", "/var/log/v", "-t", "-x", "12"},
         "appsvr", "ncacn_ip_tcp", "/var/log/v", true, 12, 0},
        {{"Veltrix", "-Sother", "-d", "3", "-n", "S"}, "other", "", "", false, 0, 0},
        // Model options: their arguments are skipped, never taken as options.
        {{"Veltrix", "-C", "ws1", "-N", "I", "-H", "h1"}, "h1", "", "", false, 0, 0},
        // A model option whose next word is an option: that option is read.
        {{"Veltrix", "-R", "-H", "h2"}, "h2", "", "", false, 0, 0},
        // The model's -N and -R take a letter and, for some letters, a number,
        // in the letter's word or in the next one: every form is stepped over
        // whole, and the console's options after it are read.
        {{"Veltrix", "-N", "I", "500", "-l", "logs"}, "", "", "logs", false, 0, 0},
        {{"Veltrix", "-N", "I500", "-l", "logs"}, "", "", "logs", false, 0, 0},
        {{"Veltrix", "-NI500", "-l", "logs"}, "", "", "logs", false, 0, 0},
        {{"Veltrix", "-N", "m", "50", "-t"}, "", "", "", true, 0, 0},
        {{"Veltrix", "-R", "M", "9", "-H", "h3"}, "h3", "", "", false, 0, 0},
        {{"Veltrix", "-R", "W", "100", "-x", "4"}, "", "", "", false, 4, 0},
        {{"Veltrix", "-t", "-RW", "100", "-p", "ncalrpc"}, "", "ncalrpc", "", true, 0, 0},
        {{"Veltrix", "-N", "I", "-l", "logs"}, "", "", "logs", false, 0, 0},
        // -R I takes no number: a word after it ends the scan, as it ends the model's.
        {{"Veltrix", "-R", "I", "-l", "logs"}, "", "", "logs", false, 0, 0},
        {{"Veltrix", "-R", "I", "5", "-l", "logs"}, "", "", "", false, 0, 0},
        {{"Veltrix", "-t", "-l", "logs"}, "", "", "logs", true, 0, 0},
        // Missing arguments.
        {{"Veltrix", "-l"}, "", "", "", false, 0, 'l'},
        {{"Veltrix", "-t", "-H"}, "", "", "", true, 0, 'H'},
    };
    for (const Case& c : cases) {
        Argv a(c.args);
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.args.begin(), c.args.end())));
        CVeltrixApp::CommandLine cl = CVeltrixApp::ScanOptions(a.argc(), a.argv());
        // All six fields are compared in each case, so an argument that lands in the wrong field
        // is noticed even where the case is about another option.
        EXPECT_EQ(cl.host, c.host);
        EXPECT_EQ(cl.protocol, c.protocol);
        EXPECT_EQ(cl.logDir, c.logDir);
        EXPECT_EQ(cl.trace, c.trace);
        EXPECT_EQ(cl.debugMode, c.debug);
        EXPECT_EQ(cl.missing, c.missing);
    }
}

TEST_F(AppStartTest, MissingOptionArgumentShowsMessageAndUsageAndEnds)
{
    // "-n S" belongs to the splash scan and is complete here; -l is the last word and so lacks its
    // folder. The program name carries a path and a .bin suffix, yet the usage text expected below
    // says plain Veltrix.
    Argv a({"/opt/veltrix/bin/Veltrix.bin", "-n", "S", "-l"});
    CVeltrixApp app(a.argc(), a.argv());
    EXPECT_FALSE(app.InitInstance());
    // The order of the boxes is part of the check: first the reason, then the usage text.
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[0].text, "Missing command line parameter for specified option");
    EXPECT_EQ(prompts.boxes[0].caption, "Quillon Workstation");
    EXPECT_EQ(prompts.boxes[1].text,
              "Usage: Veltrix  [OPTIONS]\nWhere OPTIONS include:\n\t-H <hostname> (Of Application Server)\n"
              "\t-x <debugmode>\n\t-t            (DEBUG tracing)\n\t-l <logfile directory>");
    // The start gave up before a main frame was made. ExitInstance must cope with that and still
    // return 0.
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppStartTest, StartByContainerEndsBeforeLogin)
{
    // -Embedding is the switch COM puts on the command line when it starts a local server on
    // behalf of a container.
    Argv a({"Veltrix", "-Embedding"});
    CVeltrixApp app(a.argc(), a.argv());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetMainFrame(), nullptr);
    // InitInstance succeeds and the frame exists, but nothing is visible and no initialization
    // thread runs, so the login is never reached.
    EXPECT_FALSE(app.InitializationThreadRunning());
    EXPECT_FALSE(app.GetMainFrame()->GetWidget()->isVisible());
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(prompts.dialogDrivers.empty());
    EXPECT_TRUE(prompts.boxes.empty());
    app.ExitInstance();
}

TEST_F(AppStartTest, AStartByAContainerSaysThereIsNoObjectServerAndEnds)
{
    Argv a({"Veltrix", "-Embedding"});
    CVeltrixApp app(a.argc(), a.argv());
    bool stuck = false;
    QTimer watchdog;
    // A single shot is enough: if the loop still runs after five seconds, the timer records that
    // and ends it, so a hanging start fails this test instead of blocking the whole run.
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        // The flag is needed besides the exit code, because the expected result is also non-zero
        // and 99 alone would satisfy the check of rc.
        stuck = true;
        QCoreApplication::exit(99);
    });
    // The timer has to be started before Run, which returns only when the start is over. It can
    // fire only while an event loop handles events, so a Run that ends early leaves stuck at
    // false.
    watchdog.start(5000);
    const int rc = app.Run();
    EXPECT_FALSE(stuck) << "the hidden frame kept the event loop running";
    EXPECT_NE(rc, 0);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("no object server"), std::string::npos) << prompts.boxes[0].text;
    EXPECT_FALSE(app.InitializationThreadRunning());
}

// ---- pictures

TEST_F(AppStartTest, ConsolePicturesComeBeforeTheLibrarysAndOverlayObjectImages)
{
    Argv a({"Veltrix"});
    CVeltrixApp app(a.argc(), a.argv());

    std::vector<QPixmap> states;
    EXPECT_EQ(app.LoadStateImages(states), 6);
    ASSERT_EQ(states.size(), 6u);
    for (const QPixmap& s : states) EXPECT_EQ(s.size(), QSize(45, 45));
    // The overlays leave everything but their corner transparent.
    EXPECT_EQ(states[1].toImage().pixel(2, 40) >> 24, 0u);
    // QImage::pixel gives 0xAARRGGBB, so shifting right by 24 leaves the alpha value. It is 0 at
    // (2, 40), near the lower left corner, and must be non-zero at (30, 16), where the overlay has
    // its picture.
    EXPECT_NE(states[1].toImage().pixel(30, 16) >> 24, 0u);

    // The default object image is the console's.
    QImage* fallback = nullptr;
    EXPECT_EQ(LoadImageA(311, fallback, kQELImageSize), 1);
    // LoadImageA hands the image over as a raw pointer that the caller has to delete. The
    // unique_ptr takes it at once, so it is freed however the test ends.
    std::unique_ptr<QImage> owned(fallback);
    EXPECT_EQ(owned->size(), QSize(45, 45));

    // A yellow alert drawn over a white object image: the triangle in the
    // top right corner, the rest untouched.
    QImage object(45, 45, QImage::Format_RGB32);
    // A new QImage has undefined pixels. Filling it with white first means that a pixel that is
    // still 255, 255, 255 afterwards was left alone by the overlay.
    object.fill(Qt::white);
    ASSERT_TRUE(CvtBitmapToDisplayFormat(&object, 2, false, kQELColourKey, 0xFFFFFF, true, 45, 45));
    // (30, 16) lies inside the triangle and turns from white to yellow. The two points checked
    // next lie outside it, one near the lower left corner and one at the top to the left of the
    // triangle, and have to stay white.
    EXPECT_EQ(object.pixel(30, 16), qRgb(250, 205, 20));
    EXPECT_EQ(object.pixel(2, 40), qRgb(255, 255, 255));
    EXPECT_EQ(object.pixel(20, 2), qRgb(255, 255, 255));
}

// ---- log files

TEST_F(AppStartTest, LogFileNameIsWksWithLocalMinute)
{
    std::tm t {};
    // tm_year counts from 1900 and tm_mon from 0, so 126 comes out as 2026 and month 0 as 01.
    // Month, day, hour and minute are padded to two digits, which gives 01, 05, 07 and 03 in the
    // expected name.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 3;
    // With -1 mktime works out for itself whether daylight saving time applies, so the conversion
    // to time_t and back to local time returns the same hour.
    t.tm_isdst = -1;
    EXPECT_EQ(CVeltrixApp::LogFileName("/var/log/veltrix", std::mktime(&t)), "/var/log/veltrix/WKS202601050703.log");
}

TEST_F(AppStartTest, OnlyEmptyOldLogsAreDeleted)
{
    TempDir dir;
    // The stream is a temporary and is closed at the end of the statement, so the file is complete
    // on disk before the next call. Empty content still creates a file, of length zero.
    auto make = [&](const char* name, const char* content) { std::ofstream(dir / name) << content; };
    make("WKS202601010101.log", "");
    make("wks202601020202.log", "a line\n");
    make("mc202601010101.log", "");
    make("MC-old.LOG", "");
    make("notes.log", "");
    make("wks.txt", "");
    // The pattern ignores case: WKS202601010101.log matches and is empty, so it goes. The
    // lower-case wks file matches too but holds a line and stays, which leaves a count of 1. In
    // the second call MC-old.LOG matches "mc*.log" in the same way, hence 2.
    EXPECT_EQ(CVeltrixApp::DeleteEmptyLogFiles(dir.path(), "wks*.log"), 1);
    EXPECT_EQ(CVeltrixApp::DeleteEmptyLogFiles(dir.path(), "mc*.log"), 2);
    namespace fs = std::filesystem;
    EXPECT_FALSE(fs::exists(dir / "WKS202601010101.log"));
    EXPECT_TRUE(fs::exists(dir / "wks202601020202.log"));
    EXPECT_FALSE(fs::exists(dir / "mc202601010101.log"));
    EXPECT_FALSE(fs::exists(dir / "MC-old.LOG"));
    EXPECT_TRUE(fs::exists(dir / "notes.log"));
    EXPECT_TRUE(fs::exists(dir / "wks.txt"));
    // A folder that does not exist counts as having nothing to delete; the call must return 0 and
    // not throw.
    EXPECT_EQ(CVeltrixApp::DeleteEmptyLogFiles(dir / "missing", "wks*.log"), 0);
}

// The log files a start with -l makes in a fresh folder.
std::vector<std::string> LogsIn(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code overload a folder that cannot be opened yields an end iterator instead
    // of an exception, so the result is simply empty.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    return names;
}

TEST_F(AppStartTest, LogIsOpenedOnlyWithOutputToLog)
{
    TempDir dir;
    // An absolute folder two levels below one that does not exist yet.
    const std::string logDir = dir / "var/log";
    {
        Argv a({"Veltrix", "-Embedding", "-l", logDir.c_str()});
        CVeltrixApp app(a.argc(), a.argv());
        ASSERT_TRUE(app.InitInstance());
        // -l only says where logs go. Without OutputToLog no stream is opened, and the check after
        // the block shows that the folder is not even created.
        EXPECT_EQ(app.GetLogStreamBuf(), nullptr);
        app.ExitInstance();
    }
    EXPECT_FALSE(std::filesystem::exists(logDir));

    // From here on the same command line must open a log. The value stays in the registry after
    // this test; SetUp removes it before the next one.
    QELRegKey(HKEY_CURRENT_USER, CVeltrixApp::kWorkstationKey, 1).SetValue("OutputToLog", 1UL);
    std::ofstream(dir.path() + "/var-empty.log");  // not in the log folder: untouched
    {
        Argv a({"Veltrix", "-Embedding", "-l", logDir.c_str()});
        CVeltrixApp app(a.argc(), a.argv());
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(app.GetLogStreamBuf(), nullptr);
        // While the log is open, what is written to std::cerr has to end up in the file, where the
        // end of the test looks for it.
        std::cerr << "a line of the console" << std::endl;
        app.ExitInstance();
    }
    // The block above has ended, so ExitInstance has run and the application object is destroyed
    // before the file is looked for and read.
    std::vector<std::string> logs = LogsIn(logDir);
    ASSERT_EQ(logs.size(), 1u);
    // "WKS", twelve digits, ".log".
    EXPECT_EQ(logs[0].size(), 19u) << logs[0];
    EXPECT_EQ(logs[0].substr(0, 3), "WKS");
    // Searching from index 3 skips the letters. With twelve digits the first other character is at
    // 3 + 12 = 15, and the four characters of ".log" bring the length to 19.
    EXPECT_EQ(logs[0].find_first_not_of("0123456789", 3), 15u) << logs[0];
    EXPECT_EQ(logs[0].substr(15), ".log");
    std::ifstream in(logDir + "/" + logs[0]);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("a line of the console"), std::string::npos);
}

TEST_F(AppStartTest, TheLogLeavesOutTheTraceUnlessLogLevelAsksForIt)
{
    TempDir dir;
    QELRegKey settings(HKEY_CURRENT_USER, CVeltrixApp::kWorkstationKey, 1);
    settings.SetValue("OutputToLog", 1UL);
    const std::string logDir = dir / "logs";
    const struct Case {
        const char* what;
        long logLevel;  // -1: no value
        // What ShouldOutput must answer for level 0 (trace) and level 1 (results). A message
        // passes when its level is not below LogLevel: at 2 both are left out and 4 still passes.
        // Without a value the start behaves as if LogLevel were 1.
        bool trace, results;
    } cases[] = {
        {"no LogLevel", -1, false, true},
        {"LogLevel 0", 0, true, true},
        {"LogLevel 2", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is static and outlives the application object, so the level set by the
        // previous case would otherwise carry over into this one.
        QELLog::SetLevel(0);  // as a process starts
        if (c.logLevel < 0)
            settings.DeleteValue("LogLevel");
        else
            settings.SetValue("LogLevel", static_cast<unsigned long>(c.logLevel));
        Argv a({"Veltrix", "-Embedding", "-l", logDir.c_str()});
        CVeltrixApp app(a.argc(), a.argv());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(QELLog::ShouldOutput(0), c.trace);
        EXPECT_EQ(QELLog::ShouldOutput(1), c.results);
        EXPECT_TRUE(QELLog::ShouldOutput(4));
        app.ExitInstance();
    }
    // SetUp clears OutputToLog but not LogLevel, so the value is removed here, and the static
    // level is put back for the tests that follow.
    settings.DeleteValue("LogLevel");
    QELLog::SetLevel(0);
}

TEST_F(AppStartTest, LogDirectoryThatCannotBeMadeEndsTheStart)
{
    TempDir dir;
    // A plain file stands where the path needs a folder, so "file/logs" cannot be created,
    // whatever rights the user running the test has.
    std::ofstream(dir / "file") << "x";
    // Needed to reach the failure at all: without OutputToLog the folder is not created and the
    // start would go on.
    QELRegKey(HKEY_CURRENT_USER, CVeltrixApp::kWorkstationKey, 1).SetValue("OutputToLog", 1UL);
    const std::string logDir = dir / "file/logs";
    Argv a({"Veltrix", "-Embedding", "-l", logDir.c_str()});
    CVeltrixApp app(a.argc(), a.argv());
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[0].text, "Log directory [" + logDir + "] specified on command-line could not be created");
    EXPECT_EQ(prompts.boxes[0].caption, "Quillon Workstation");
    // Searching backwards from position 0 can match only at the very beginning, so the result 0
    // means that the text starts with "Usage: ".
    EXPECT_EQ(prompts.boxes[1].text.rfind("Usage: ", 0), 0u);
    app.ExitInstance();
}

// ---- reporters

class ReporterTest : public AppStartTest {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so it has to be called by hand; without it
        // OutputToLog could be left over from an earlier test.
        AppStartTest::SetUp();
        // The static logger writes into this fixture's own member from here on, so LogLines can
        // count what a report logged.
        QELLog::SetStream(&m_log);
        QELLog::SetLevel(0);
    }
    void TearDown() override
    {
        // The logger must let go of m_log before the fixture is destroyed. TearDown runs before
        // the destructors, so the stream is still alive at this point.
        QELLog::SetStream(nullptr);
        QELLog::SetLevel(0);
    }
    int LogLines(const std::string& part) const
    {
        std::istringstream in(m_log.str());
        int n = 0;
        // The comparison adds 0 or 1 for each line, so a line that holds the text twice still
        // counts once.
        for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
        return n;
    }
    QELLogCapture m_log;
    const QELString kPrefix = "Error: Please contact your System Administrator with the following text: ";
};

TEST_F(ReporterTest, ExceptionLogsEveryEntryAndShowsTheLast)
{
    Argv a({"Veltrix"});
    CVeltrixApp app(a.argc(), a.argv());
    QELException e("QELClientTreeObj.cpp", 120, "QELClientTreeObj", "renameObj", "RenameObj failed");
    // The constructor made the first entry and each addMessage adds one behind it. That makes
    // three lines in the log, while the box shows only the entry added last.
    e.addMessage("QELLOBObj.cpp", 88, "QELLOBObj", "renameObj", "rename refused");
    e.addMessage("LOBTreeView.cpp", 501, "CVeltrixView", "OnObjRename", "cannot rename PRD1");
    EXPECT_TRUE(app.ReportException(e));
    EXPECT_EQ(LogLines(": In "), 3);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              kPrefix + "\"LOBTreeView.cpp,501: In CVeltrixView::OnObjRename, msg[cannot rename PRD1]\".");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION));

    // Above level 4 nothing is logged, but the operator is still told.
    QELLog::SetLevel(5);
    EXPECT_TRUE(app.ReportException(e));
    // Neither the log nor the boxes are cleared between the steps, so the counts run on: the log
    // stays at 3 lines while the boxes go from 1 to 2.
    EXPECT_EQ(LogLines(": In "), 3);
    EXPECT_EQ(prompts.boxes.size(), 2u);

    // No entries: nothing logged, nothing shown.
    QELLog::SetLevel(0);
    EXPECT_TRUE(app.ReportException(QELException()));
    EXPECT_EQ(prompts.boxes.size(), 2u);
}

// Before the main frame exists (or after it went), a report made by a
// worker thread is shown by the GUI thread instead of being lost.
TEST_F(ReporterTest, AWorkersReportWithoutAMainFrameIsShownOnTheGuiThread)
{
    Argv a({"Veltrix"});
    CVeltrixApp app(a.argc(), a.argv());
    // A second recorder made inside the test takes over the answering from the fixture's prompts,
    // so the box is expected in answerer. It also notes which thread asked.
    struct ThreadAnswerer : uitest::PromptRecorder {
        int MessageBox(const QELString& text, const QELString& caption, UINT type) override
        {
            threads.push_back(QThread::currentThread());
            return PromptRecorder::MessageBox(text, caption, type);
        }
        std::vector<QThread*> threads;
    } answerer;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        app.ReportException(QELException("Init.cpp", 7, "CInitThread", "Run", "no server"));
        done = true;
    });
    // Events have to be handled before the join: the box is shown by this thread, and a thread
    // that sits in join cannot show anything.
    EXPECT_TRUE(uitest::ProcessUntil([&] { return done.load(); }, 5000));
    worker.join();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, kPrefix + "\"Init.cpp,7: In CInitThread::Run, msg[no server]\".");
    ASSERT_EQ(answerer.threads.size(), 1u);
    EXPECT_EQ(answerer.threads[0], qApp->thread());
}

TEST_F(ReporterTest, MethodExceptionNamesMethodAndParameters)
{
    Argv a({"Veltrix"});
    CVeltrixApp app(a.argc(), a.argv());
    QELInvokeMethodException e("QELLOBObj.cpp", 40, "QELLOBObj", "invokeMethodImpl", "no such dataset", 17, -3);
    // Without parameters the text ends after the quoted entry. With them, as in the second report
    // below, the mparams part follows; the log must hold one line with method number and
    // parameters after both reports.
    EXPECT_TRUE(app.ReportMethodException(e, nullptr));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    const QELString entry =
        "QELLOBObj.cpp,40: In QELLOBObj::invokeMethodImpl, msg[no such dataset], methodID=17, excpNo=-3";
    EXPECT_EQ(prompts.boxes[0].text, kPrefix + "\"" + entry + "\".");

    QELMethodParamV params;
    EXPECT_TRUE(app.ReportMethodException(e, &params));
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, kPrefix + "\"" + entry + "\".  mparams=(" + params.asString() + ")");
    EXPECT_EQ(LogLines("mid=17, mparams=("), 1);
}

// A call the server refused, whether a change or a method: the server's
// own reason is shown as an error (never where the console noticed it, nor
// the parameters), and logged with the status.
TEST_F(ReporterTest, ARefusalShowsTheServersReasonAsAnError)
{
    Argv a({"Veltrix"});
    CVeltrixApp app(a.argc(), a.argv());
    QELInvokeMethodException failed("QELClientTreeObj.cpp", 799, "QELClientTreeObj", "invokeMethodImpl",
                                    "RPC error 2 invoking method: The demo method failed: disk full", 90, 2);
    // The refusal changes how the same exception is reported: the box gives the action and the
    // server's reason and leaves out the usual prefix, the source position and the "RPC error 2"
    // text of the constructor.
    failed.setRefusal(QELCallResult(2, "The demo method failed: disk full", "run the method DemoFail"));
    QELMethodParamV params;
    QELVariant reason("disk full");
    params.append(1, &reason);
    struct Case {
        const char* what;
        // The call is stored and made later in the loop, after the boxes and the log have been
        // emptied, so each case sees only its own output.
        std::function<void()> report;
        // Built as "Could not ", the action, a full stop, an empty line and the reason. When the
        // server gave no reason, a sentence for the status takes its place: status 3 with an empty
        // text becomes "The object is not known to the server."
        QELString shown;
        const char* logged;
    };
    const Case cases[] = {
        {"a refused delete",
         [&] { app.ReportRefusal(QELCallResult(4, "The user \"operator\" does not hold the right \"object_delete\".", "delete SYSA")); },
         "Could not delete SYSA.\n\nThe user \"operator\" does not hold the right \"object_delete\".",
         "CVeltrixApp::ReportRefusal: delete SYSA, status=4, msg[The user"},
        {"a refusal without a reason", [&] { app.ReportRefusal(QELCallResult(3, "", "rename SYSA")); },
         "Could not rename SYSA.\n\nThe object is not known to the server.", "status=3"},
        {"the last refusal of the thread, named by the caller",
         [&] {
             // Recorded with the action "change High", but the box and the log are expected to
             // name the action the caller passes to ReportLastRefusal.
             QELCallResult::Record(QELCallResult(4, "The value was refused: takes a whole number.", "change High"));
             EXPECT_FALSE(app.ReportLastRefusal("save the thresholds"));
             // Reporting uses the stored refusal up, so a second report cannot show the same one
             // again.
             EXPECT_FALSE(QELCallResult::Last().refused());
         },
         "Could not save the thresholds.\n\nThe value was refused: takes a whole number.", "save the thresholds, status=4"},
        {"a failed method with its parameters", [&] { app.ReportMethodException(failed, &params); },
         "Could not run the method DemoFail.\n\nThe demo method failed: disk full", "methodID=90, excpNo=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.boxes.clear();
        // LogLines searches everything captured so far, so the count of exactly one needs an empty
        // log for each case.
        m_log.str("");
        c.report();
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.shown);
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(LogLines(c.logged), 1) << m_log.str();
    }
}

TEST_F(ReporterTest, UnknownException)
{
    Argv a({"Veltrix"});
    CVeltrixApp app(a.argc(), a.argv());
    EXPECT_TRUE(app.ReportUnknownException());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, kPrefix + "\"Unknown exception.\".");
    EXPECT_EQ(LogLines("Unknown exception."), 1);
}

// ---- splash window

TEST_F(AppStartTest, SplashShowsOnceAndAKeyClosesItWithoutReachingOthers)
{
    QLineEdit other;
    other.show();
    other.setFocus();
    // The switch is static and outlasts the window, which is why the test turns it off again at
    // the end.
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(nullptr);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetWidget()->size(), QSize(520, 317));
    // A second call while the splash is up must keep the same window and not create another.
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), splash);

    QTest::mouseMove(&other, QPoint(5, 5));
    EXPECT_EQ(CSplashWnd::Current(), splash);
    // The key is sent to the line edit, but the splash takes it: the window closes and the field
    // stays empty. Moving the mouse, just before, did neither.
    QTest::keyClick(&other, Qt::Key_A);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(other.text(), "");
    // Once it is gone keys pass.
    QTest::keyClick(&other, Qt::Key_B);
    EXPECT_EQ(other.text(), "b");
    CSplashWnd::EnableSplashScreen(FALSE);
}

TEST_F(AppStartTest, SplashGoesAfterOneAndAHalfSecondsOrNeverComesWhenDisabled)
{
    // The manual clock has to be on before the splash appears, so that its time runs by Advance
    // and the test need not wait.
    TimerService::UseManualClock(true);
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    TimerService::Advance(1499);
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    // 1499 + 1 = 1500 milliseconds: the splash must still be there one millisecond earlier and be
    // gone at this point.
    TimerService::Advance(1);
    uitest::ProcessEvents();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    // The clock is shared by the whole process, so real time is switched back on for the tests
    // that follow.
    TimerService::UseManualClock(false);

    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    QEvent key(QEvent::KeyPress);
    // With no splash on the screen the filter must return FALSE, so that the key goes on to its
    // window.
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&key));
}

}  // namespace
