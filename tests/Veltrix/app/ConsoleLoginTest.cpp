// The console against the stand-in request server and multicaster: the
// login dialog driven by the prompt answerer, wrong passwords, a good login
// that reaches the main frame's logged-in state (with a picture of it), a
// start with the server down, and File New under the LOB container.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <sstream>

#include "AppTestSupport.h"
#include "ConsoleServers.h"
#include "CDialog.h"
#include "CMDIChildWnd.h"
#include "CMainFrame.h"
#include "CTreeCtrl.h"
#include "CVeltrixView.h"
#include "PopupMenu.h"
#include "CVeltrixApp.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "QELTreeObjV.h"
#include "QELVFieldV.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"
#include "support/UiTestSupport.h"

namespace {

using apptest::Argv;
using apptest::TempDir;

const QELString kUnreachable = "The request server cannot be reached: ";


class ConsoleLoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    void SetUp() override { servers.Prepare(); }
    void StartServers() { servers.Start(); }
    // A login dialog answer: the texts typed, then OK or Cancel.
    static std::function<void(CDialog&)> Answer(const char* user, const char* password, bool ok = true)
    {
        return [=](CDialog& d) {
            if (user) d.GetDlgItemAs<QLineEdit>(IDC_USERNAME)->setText(user);
            if (password) d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD)->setText(password);
            d.GetDlgItemAs<QPushButton>(ok ? IDOK : IDCANCEL)->click();
        };
    }
    // The retry settings as shipped: the fast ones the other tests of this
    // suite are given are taken away, so neither "RPCMaxRetries" nor
    // "RPCWaitTime" is set (try until the server answers, 3 s apart).
    static void UseShippedRetrySettings()
    {
        QELRegKey settings(HKEY_LOCAL_MACHINE, CVeltrixApp::kWorkstationKey, 1);
        settings.DeleteValue("RPCMaxRetries");
        settings.DeleteValue("RPCWaitTime");
    }
    // Starts the console and logs the operator in: its main frame, or null
    // when the console did not get that far.
    CMainFrame* LogInAsOperator(CVeltrixApp& app)
    {
        prompts.dialogDrivers.push_back(Answer("operator", "operator-demo"));
        CMainFrame* frame = app.InitInstance() ? app.GetMainFrame() : nullptr;
        if (!frame ||
            !uitest::ProcessUntil([&] { return frame->IsStartupComplete() || !IsWindow(app.GetMainWnd()); }, 60000))
            return nullptr;
        return app.IsLoggedIn() ? frame : nullptr;
    }
    // A tree of the enterprise with its top item selected, or null.
    static CVeltrixView* OpenEnterpriseTree(CVeltrixApp& app, CMainFrame& frame)
    {
        RPQELLOBObj root;
        {
            QELLOBAppLock lock;
            auto* obj = dynamic_cast<QELLOBObj*>(app.GetModel()->rootObj());
            if (!obj) return nullptr;
            obj->AddRef();
            root = RPQELLOBObj(obj);
        }
        if (!app.OpenLOBView(root.get())) return nullptr;
        uitest::ProcessEvents();
        CMDIChildWnd* child = frame.MDIGetActive();
        auto* tree = child ? dynamic_cast<CVeltrixView*>(child->GetActiveView()) : nullptr;
        if (tree) tree->SelectTreeItem(tree->GetTreeCtrl().GetRootItem());
        return tree;
    }
    // The items of the menu a right click on the tree's selected item shows,
    // with "(greyed)" after those that are.
    static std::vector<QELString> RightClick(CVeltrixView& tree)
    {
        std::vector<QELString> items;
        PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
            for (QAction* a : menu.actions())
                if (!a->isSeparator()) items.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (greyed)"));
            return 0;
        });
        QRect r;
        CTreeCtrl& ctrl = tree.GetTreeCtrl();
        ctrl.GetItemRect(ctrl.GetSelectedItem(), r, TRUE);
        tree.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(r.center().x(), r.center().y()));
        PopupMenu::SetPicker(nullptr);
        return items;
    }
    static bool HasProperties(const std::vector<QELString>& items)
    {
        return std::find(items.begin(), items.end(), QELString("&Properties...\tAlt+Enter")) != items.end();
    }
    std::vector<QELString> BoxTexts() const
    {
        std::vector<QELString> texts;
        for (const auto& b : prompts.boxes) texts.push_back(b.text);
        return texts;
    }

    apptest::ConsoleServers servers;
    uitest::PromptRecorder prompts;
    Argv args{"Veltrix", "-n", "S"};
};

TEST_F(ConsoleLoginTest, WrongPasswordThreeTimesThenCancelClosesTheConsole)
{
    StartServers();
    for (int i = 0; i < 3; ++i) prompts.dialogDrivers.push_back(Answer("operator", "not-the-password"));
    prompts.dialogDrivers.push_back(Answer(nullptr, nullptr, false));
    CVeltrixApp app(args.argc(), args.argv());
    ASSERT_TRUE(app.InitInstance());
    HWND frame = app.GetMainWnd();
    ASSERT_TRUE(IsWindow(frame));
    EXPECT_TRUE(uitest::ProcessUntil([&] { return !IsWindow(frame) && !app.InitializationThreadRunning(); }, 60000));
    const QELString invalid = "Invalid login.  Please re-enter your username and/or password.";
    EXPECT_EQ(BoxTexts(), (std::vector<QELString>{invalid, invalid, invalid}));
    EXPECT_EQ(prompts.beeps.size(), 3u);
    EXPECT_TRUE(prompts.dialogDrivers.empty());
    EXPECT_FALSE(app.IsLoggedIn());
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(ConsoleLoginTest, GoodLoginReachesTheLoggedInMainFrame)
{
    StartServers();
    QELRegKey(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\Login", 1).SetValue("Username", "operator");
    bool checked = false;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        // The known user is filled in and the password field has the focus.
        auto* user = d.GetDlgItemAs<QLineEdit>(IDC_USERNAME);
        auto* password = d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD);
        EXPECT_EQ(user->text(), "operator");
        EXPECT_EQ(QApplication::focusWidget(), password);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        password->setText(QString(300, 'x'));
        EXPECT_EQ(password->text().size(), 250);
        // An empty user name is refused and the dialog stays.
        user->clear();
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
        EXPECT_EQ(prompts.boxes.size(), 1u);
        user->setText("operator");
        password->setText("operator-demo");
        checked = true;
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    CVeltrixApp app(args.argc(), args.argv());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->IsStartupComplete() || !IsWindow(app.GetMainWnd()); }, 60000));
    ASSERT_TRUE(IsWindow(app.GetMainWnd()));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(app.IsLoggedIn());
    EXPECT_TRUE(app.IsAlive());
    // The authority text went to the server as the dialog had it.
    EXPECT_EQ(app.GetModel()->GetAuthorityName(), "<No Login Authorities Defined>");
    EXPECT_EQ(BoxTexts(), (std::vector<QELString>{"Please enter a valid username."}));
    // A first login has no workspace to restore: nothing is said to be restored.
    EXPECT_EQ(frame->GetStatusText(), CMainFrame::kIdleText);
    EXPECT_FALSE(frame->IsBusy());
    EXPECT_FALSE(frame->GetPaneText(ID_INDICATOR_DATE).empty());

    QString shot = uitest::SaveScreenshot(frame->GetWidget(), "main-frame");
    EXPECT_FALSE(QImage(shot).isNull());

    frame->OnClose();
    EXPECT_FALSE(IsWindow(app.GetMainWnd()));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(app.IsLoggedIn());
}

TEST_F(ConsoleLoginTest, EndingWhileTheThreadWaitsIsBoundedAndStopsItQuietly)
{
    StartServers();
    CVeltrixApp app(args.argc(), args.argv());
    app.SetThreadStopWait(300);
    bool ended = false;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        // The program ends while the thread waits for this dialog: the end
        // does not wait for it longer than its bound.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_TRUE(app.InitializationThreadRunning());
        ended = true;
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    ASSERT_TRUE(app.InitInstance());
    HWND frame = app.GetMainWnd();
    ASSERT_TRUE(uitest::ProcessUntil([&] { return ended && !app.InitializationThreadRunning(); }, 30000));
    // Stopped: the thread closes nothing and reports nothing.
    uitest::ProcessEvents();
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_FALSE(app.IsLoggedIn());
}

// The names of the LOB views below a container, as the server has them.
std::vector<QELString> ViewNames(QELLOBObj* container)
{
    std::vector<QELString> names;
    QELLOBAppLock lock;
    QELTreeObjV* children = nullptr;
    if (container && container->getChildList(children) && children)
        for (QELTreeObj* c : *children) names.push_back(c->name());
    return names;
}

TEST_F(ConsoleLoginTest, FileNewMakesTheViewUnderTheOneLobContainer)
{
    StartServers();
    prompts.dialogDrivers.push_back(Answer("admin", "admin-demo"));
    CVeltrixApp app(args.argc(), args.argv());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->IsStartupComplete() || !IsWindow(app.GetMainWnd()); }, 60000));
    ASSERT_TRUE(app.IsLoggedIn());
    QELLogCapture log;
    QELLog::SetStream(&log);
    // A refused view keeps the dialog open: it is closed after.
    auto newView = [this](const char* name) {
        prompts.dialogDrivers.push_back([name](CDialog& d) {
            d.GetDlgItemAs<QLineEdit>(IDC_NEWLOB_NAME)->setText(name);
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
            if (d.IsWindowVisible()) d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
    };

    RPQELLOBObj container = app.GetRootLOBContainer();
    ASSERT_TRUE(!!container);
    EXPECT_EQ(container->name(), "Lines of Business");
    EXPECT_EQ(app.GetRootLOBContainer(), container) << "kept";
    std::vector<QELString> names = ViewNames(container);
    EXPECT_EQ(std::find(names.begin(), names.end(), "Treasury"), names.end());
    newView("Treasury");
    app.OnFileNew();
    EXPECT_TRUE(BoxTexts().empty());
    names = ViewNames(container);
    EXPECT_NE(std::find(names.begin(), names.end(), "Treasury"), names.end());

    // A second container under the root; the first one's deletion reaches the
    // console, which looks the container up again at the next File New.
    QELLOBApp* model = app.GetModel();
    {
        QELLOBAppLock lock;
        QELVFieldV fields;
        QELLinkArgV links;
        links.push_back(QELLinkArg("LOBC", QELLinkArg::DST, OBJID_ROOT, 0));
        ASSERT_NE(model->createObj("Archive", *model->findObjType("LOBC"), fields, links), nullptr);
        ASSERT_TRUE(model->deleteObjInMemory(container));
    }
    EXPECT_NE(log.str().find("Veltrix::OnMaintenanceCallback: begin. OBJA_DELETE."), std::string::npos);
    // The console let its own reference go; the one handed out still holds.
    {
        QELLOBAppLock lock;
        EXPECT_EQ(container->name(), "Lines of Business");
    }
    container = RPQELLOBObj();
    newView("Second");
    app.OnFileNew();
    EXPECT_EQ(BoxTexts(), (std::vector<QELString>{"Operation Failed: Cannot Find the object type <LOB>."}));
    QELLog::SetStream(nullptr);

    frame->OnClose();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(ConsoleLoginTest, ServerDownEndsTheStartInBoundedTime)
{
    auto start = std::chrono::steady_clock::now();
    CVeltrixApp app(args.argc(), args.argv());
    ASSERT_TRUE(app.InitInstance());
    HWND frame = app.GetMainWnd();
    EXPECT_TRUE(uitest::ProcessUntil([&] { return !IsWindow(frame) && !app.InitializationThreadRunning(); }, 30000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The box says why and offers Retry; the answer given (not Retry) ends the start.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text.rfind(kUnreachable, 0), 0u) << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[0].type & 0xF, UINT(MB_RETRYCANCEL));
    EXPECT_TRUE(prompts.dialogDrivers.empty());
    EXPECT_EQ(app.ExitInstance(), 0);
}

// With the settings as shipped (neither "RPCMaxRetries" nor "RPCWaitTime":
// try until the server answers, 3 s apart) a start without the request
// server says within seconds that it cannot be reached and why; Retry tries
// again, and once the server runs the login goes on.
TEST_F(ConsoleLoginTest, WithTheShippedSettingsAMissingServerIsSaidAndRetryGoesOnOnceItRuns)
{
    UseShippedRetrySettings();
    struct Recorder : uitest::PromptRecorder {
        std::function<void()> beforeSecond;
        std::chrono::steady_clock::time_point firstAt;
        int MessageBox(const QELString& text, const QELString& caption, UINT type) override
        {
            if (boxes.empty()) firstAt = std::chrono::steady_clock::now();
            if (boxes.size() == 1 && beforeSecond) beforeSecond();
            return PromptRecorder::MessageBox(text, caption, type);
        }
    } recorder;
    // The first Retry finds the server still away; the second finds it running.
    recorder.answers = {IDRETRY, IDRETRY};
    recorder.beforeSecond = [&] { StartServers(); };
    recorder.dialogDrivers.push_back(Answer("operator", "operator-demo"));

    const auto start = std::chrono::steady_clock::now();
    CVeltrixApp app(args.argc(), args.argv());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->IsStartupComplete() || !IsWindow(app.GetMainWnd()); }, 60000));
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_LT(recorder.firstAt - start, std::chrono::seconds(10));
    for (const auto& box : recorder.boxes) {
        EXPECT_EQ(box.text.rfind(kUnreachable, 0), 0u) << box.text;
        EXPECT_GT(box.text.size(), kUnreachable.size() + 10);  // with the reason
        EXPECT_EQ(box.type & 0xF, UINT(MB_RETRYCANCEL));
    }
    EXPECT_TRUE(recorder.dialogDrivers.empty());
    EXPECT_TRUE(app.IsLoggedIn());
    frame->OnClose();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A session that loses the request server (settings as shipped): the
// status bar says the console is reconnecting and, once the server runs
// again, that it is back; while it is away File Exit still ends the console
// at once.
TEST_F(ConsoleLoginTest, WithTheShippedSettingsALostServerIsSaidInTheStatusBarAndExitStillEnds)
{
    StartServers();
    UseShippedRetrySettings();
    CVeltrixApp app(args.argc(), args.argv());
    CMainFrame* frame = LogInAsOperator(app);
    ASSERT_NE(frame, nullptr);

    servers.reqsvr.Stop();
    EXPECT_TRUE(uitest::ProcessUntil([&] { return frame->GetStatusText() == QELClientApp::kReconnectingText; }, 20000))
        << frame->GetStatusText();
    servers.StartRequestServer(false);
    EXPECT_TRUE(uitest::ProcessUntil([&] { return frame->GetStatusText() == QELClientApp::kReconnectedText; }, 20000))
        << frame->GetStatusText();
    EXPECT_TRUE(app.IsAlive());

    servers.reqsvr.Stop();
    ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->GetStatusText() == QELClientApp::kReconnectingText; }, 20000));
    const auto start = std::chrono::steady_clock::now();
    frame->OnClose();
    EXPECT_FALSE(IsWindow(app.GetMainWnd()));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// While the request server is away (settings as shipped), an object's
// menu opens at once without a box and says in one greyed item that the
// server cannot be reached; once the server is back the object's menu is
// there again.
TEST_F(ConsoleLoginTest, WhileTheServerIsAwayAnObjectsMenuSaysSoWithoutABox)
{
    StartServers();
    UseShippedRetrySettings();
    CVeltrixApp app(args.argc(), args.argv());
    CMainFrame* frame = LogInAsOperator(app);
    ASSERT_NE(frame, nullptr);

    CVeltrixView* tree = OpenEnterpriseTree(app, *frame);
    ASSERT_NE(tree, nullptr);
    auto rightClick = [&] { return RightClick(*tree); };
    auto hasProperties = &ConsoleLoginTest::HasProperties;
    EXPECT_TRUE(hasProperties(rightClick()));

    servers.reqsvr.Stop();
    ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->GetStatusText() == QELClientApp::kReconnectingText; }, 20000))
        << frame->GetStatusText();
    prompts.boxes.clear();
    for (int i = 0; i < 2; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(rightClick(), (std::vector<QELString>{QELString(QELClientApp::kReconnectingText) + " (greyed)"}));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    uitest::ProcessEvents();
    EXPECT_EQ(BoxTexts(), std::vector<QELString>{});

    servers.StartRequestServer(false);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->GetStatusText() == QELClientApp::kReconnectedText; }, 20000))
        << frame->GetStatusText();
    EXPECT_TRUE(hasProperties(rightClick()));
    EXPECT_EQ(BoxTexts(), std::vector<QELString>{});

    frame->OnClose();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A request server that takes calls and never answers (stopped with
// SIGSTOP under a running console, its connections kept; settings as
// shipped): the first right click on an object, whose menu the console
// asks the server for, gives up within seconds without a box; the status
// bar says the server cannot be reached and the menu says so too. Once the
// server goes on, the console carries on with it.
TEST_F(ConsoleLoginTest, WithTheShippedSettingsAServerThatStopsAnsweringHoldsTheConsoleForSecondsOnly)
{
    StartServers();
    UseShippedRetrySettings();
    CVeltrixApp app(args.argc(), args.argv());
    CMainFrame* frame = LogInAsOperator(app);
    ASSERT_NE(frame, nullptr);
    CVeltrixView* tree = OpenEnterpriseTree(app, *frame);
    ASSERT_NE(tree, nullptr);

    servers.reqsvr.Freeze();
    prompts.boxes.clear();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<QELString> items = RightClick(*tree);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    EXPECT_EQ(items, (std::vector<QELString>{QELString(QELClientApp::kReconnectingText) + " (greyed)"}));
    EXPECT_TRUE(uitest::ProcessUntil([&] { return frame->GetStatusText() == QELClientApp::kReconnectingText; }, 5000))
        << frame->GetStatusText();
    EXPECT_EQ(BoxTexts(), std::vector<QELString>{});

    servers.reqsvr.Thaw();
    ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->GetStatusText() == QELClientApp::kReconnectedText; }, 20000))
        << frame->GetStatusText();
    EXPECT_TRUE(HasProperties(RightClick(*tree)));
    EXPECT_EQ(BoxTexts(), std::vector<QELString>{});

    frame->OnClose();
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
