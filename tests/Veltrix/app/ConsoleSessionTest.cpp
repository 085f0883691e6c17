// The console's session with the stand-in servers running in this process,
// so that the tests see what reached them: the program's run ends when the
// operator exits (the event loop returns and the logout reaches both
// servers), and the model's pending-create question comes up on the GUI
// thread, whatever thread asked, with no lock held while it is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "../../fixtures/SampleModelDb.h"
#include "AppTestSupport.h"
#include "CDialog.h"
#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "MulticasterServer.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELRegKey.h"
#include "QELVFieldV.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "ObjID.h"
#include "SampleModel.h"
#include "support/UiTestSupport.h"

namespace {

using apptest::Argv;
using apptest::TempDir;

// The texts typed into the login dialog, then OK.
std::function<void(CDialog&)> LoginAs(const char* user, const char* password)
{
    return [=](CDialog& d) {
        d.GetDlgItemAs<QLineEdit>(IDC_USERNAME)->setText(user);
        d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD)->setText(password);
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    };
}

// Chooses an item of a popup of the frame's menu bar, as the operator does:
// the popup opens (it is built then), the item is clicked.
bool ChooseMenuItem(CMainFrame& frame, const char* popupText, const char* itemText)
{
    for (QAction* a : frame.GetMainWindow()->menuBar()->actions()) {
        if (!a->menu() || a->text() != popupText) continue;
        emit a->menu()->aboutToShow();
        for (QAction* item : a->menu()->actions()) {
            if (item->text() == itemText) {
                item->trigger();
                return true;
            }
        }
    }
    return false;
}

// True when another thread can take the mutex (a model thread may hold it
// for a moment; a holder that waits for the answer never lets it go).
template <class Mutex>
bool FreeForOthers(Mutex& m)
{
    return std::async(std::launch::async, [&m] {
               for (int i = 0; i < 400; ++i) {
                   if (m.try_lock()) {
                       m.unlock();
                       return true;
                   }
                   std::this_thread::sleep_for(std::chrono::milliseconds(5));
               }
               return false;
           })
        .get();
}

class ConsoleSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    void SetUp() override
    {
        ASSERT_TRUE(apptest::UseServerSettings(runtime.path()));

        SampleModelDb::copyTo(data / "model.db");
        store = std::make_unique<ReqSvrStore>(data / "model.db", ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::addUsers(*store, {{"operator", 1, "operator-demo"}, {"admin", 2, "admin-demo"}}, 1000);
        ReqSvrServer::Options o;
        o.localEndpoint = "veltrix-reqsvr";  // where the console looks without settings
        o.probeInterval = std::chrono::milliseconds(0);
        reqsvr = std::make_unique<ReqSvrServer>(*store, o);
        ASSERT_TRUE(reqsvr->Start());
        multicaster = std::make_unique<MulticasterServer>(MulticasterServer::Options{});
        ASSERT_TRUE(multicaster->Start());
    }
    void TearDown() override
    {
        if (multicaster) multicaster->Stop();
        if (reqsvr) reqsvr->Stop();
    }

    // Starts the console and waits for the end of its start-up.
    bool StartLoggedIn(CVeltrixApp& app, const char* user, const char* password)
    {
        prompts.dialogDrivers.push_back(LoginAs(user, password));
        if (!app.InitInstance()) return false;
        CMainFrame* frame = app.GetMainFrame();
        return uitest::ProcessUntil([&] { return frame->IsStartupComplete() || !IsWindow(app.GetMainWnd()); },
                                    60000) &&
               app.IsLoggedIn();
    }

    TempDir runtime;
    TempDir data;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> reqsvr;
    std::unique_ptr<MulticasterServer> multicaster;
    uitest::PromptRecorder prompts;
    Argv args{"Veltrix", "-n", "S"};
};

TEST_F(ConsoleSessionTest, ExitEndsTheRunAndLogsOut)
{
    struct Case {
        const char* how;
        std::function<void(CMainFrame&)> exit;
    };
    const Case cases[] = {
        {"File > Exit", [](CMainFrame& f) { EXPECT_TRUE(ChooseMenuItem(f, "&File", "E&xit")); }},
        {"closing the main window", [](CMainFrame& f) { f.GetWidget()->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        prompts.dialogDrivers.push_back(LoginAs("operator", "operator-demo"));
        CVeltrixApp app(args.argc(), args.argv());
        size_t sessionsWhileIn = 0;
        std::vector<std::string> consolesWhileIn;
        QTimer operatorAtWork;
        QObject::connect(&operatorAtWork, &QTimer::timeout, [&] {
            CMainFrame* frame = app.GetMainFrame();
            if (!frame || !frame->IsStartupComplete() || !IsWindow(app.GetMainWnd())) return;
            operatorAtWork.stop();
            sessionsWhileIn = reqsvr->service().sessions().size();
            consolesWhileIn = multicaster->Consoles();
            c.exit(*frame);
        });
        operatorAtWork.start(20);
        bool stuck = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            stuck = true;
            QCoreApplication::exit(99);
        });
        watchdog.start(30000);

        const int rc = app.Run();
        EXPECT_FALSE(stuck) << "the event loop did not end after the main window went";
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(sessionsWhileIn, 1u);
        EXPECT_EQ(consolesWhileIn.size(), 1u);
        EXPECT_FALSE(IsWindow(app.GetMainWnd()));
        EXPECT_FALSE(app.InitializationThreadRunning());
        EXPECT_FALSE(app.IsLoggedIn());
        // The logout reached both servers.
        EXPECT_TRUE(reqsvr->service().sessions().empty());
        EXPECT_TRUE(multicaster->Consoles().empty());
        EXPECT_TRUE(prompts.boxes.empty());
        uitest::ProcessEvents();
    }
}

// Answers the pending-create question from a script and records where and
// how it was asked.
class PendingAnswerer : public uitest::PromptRecorder {
public:
    std::function<int(int)> answer;  // by the number of the question, from 1
    bool onGuiThread = true;
    bool locksFree = true;
    QELLOBApp* model = nullptr;

    int MessageBox(const QELString& text, const QELString& caption, UINT type) override
    {
        boxes.push_back({text, caption, type});
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
        locksFree = locksFree && FreeForOthers(model->mutex()) && FreeForOthers(model->clientApp()->mutex());
        return answer(static_cast<int>(boxes.size()));
    }
};

TEST_F(ConsoleSessionTest, PendingCreationIsAskedOnTheGuiThread)
{
    PendingAnswerer answerer;  // the latest answerer is the one asked
    // A short wait before each question (the GUI thread keeps working).
    QELRegKey settings(HKEY_LOCAL_MACHINE, CVeltrixApp::kWorkstationKey);
    ASSERT_TRUE(settings.SetValue("PendingCreateRetryTime", 20UL));
    CVeltrixApp app(args.argc(), args.argv());
    answerer.dialogDrivers.push_back(LoginAs("admin", "admin-demo"));
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(uitest::ProcessUntil([&] { return app.GetMainFrame()->IsStartupComplete(); }, 60000));
    ASSERT_TRUE(app.IsLoggedIn());
    QELLOBApp* model = app.GetModel();
    answerer.model = model;

    auto storeId = [](const QELLOBObj* obj) {
        return StoreObjId{int32_t(obj->objID().objNum()), int16_t(obj->objID().classNum())};
    };
    const auto sysaRow = store->findObjByName("MVSS", "SYSA");
    ASSERT_TRUE(sysaRow.has_value());
    const ObjID sysa(uint32_t(sysaRow->id.no), uint16_t(sysaRow->id.cls));
    ASSERT_NE(model->findObj(sysa), nullptr);
    // A region this console creates, which the server still reports pending.
    auto makePending = [&](const QELString& name) -> QELLOBObj* {
        QELLOBAppLock lock;
        QELVFieldV fields;
        QELLinkArgV links;
        links.push_back(QELLinkArg("PHYC", QELLinkArg::DST, sysa, 3));
        auto* obj = dynamic_cast<QELLOBObj*>(model->createObj(name.c_str(), *model->findObjType("CICS"), fields, links));
        if (obj) reqsvr->service().setPending(storeId(obj), true);
        return obj;
    };

    struct Case {
        const char* what;
        bool fromModelThread;
        std::vector<int> answers;   // the operator's answers, in order
        bool renamed;
    };
    const Case cases[] = {
        {"cancel, asked from the GUI thread", false, {IDCANCEL}, false},
        {"cancel, asked from another thread", true, {IDCANCEL}, false},
        {"retry, then the server is done", false, {IDRETRY}, true},
        {"retry twice from another thread, then done", true, {IDRETRY, IDRETRY}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QELString oldName = "CICSP" + std::to_string(++n);
        QELLOBObj* region = makePending(oldName);
        ASSERT_NE(region, nullptr);
        answerer.boxes.clear();
        answerer.answer = [&](int k) {
            const int given = k <= static_cast<int>(c.answers.size()) ? c.answers[k - 1] : IDCANCEL;
            // While the operator reads the last question, the server finishes.
            if (given == IDRETRY && k == static_cast<int>(c.answers.size()))
                reqsvr->service().setPending(storeId(region), false);
            return given;
        };
        const QELString newName = "CICSR" + std::to_string(n);
        bool renamed = false;
        if (c.fromModelThread) {
            std::atomic<bool> done{false};
            std::thread worker([&] {
                renamed = region->renameObj(newName.c_str());
                done = true;
            });
            EXPECT_TRUE(uitest::ProcessUntil([&] { return done.load(); }, 30000));
            worker.join();
        } else {
            renamed = region->renameObj(newName.c_str());
        }
        EXPECT_EQ(renamed, c.renamed);
        EXPECT_EQ(region->name(), c.renamed ? newName : oldName);
        ASSERT_EQ(answerer.boxes.size(), c.answers.size());
        for (const auto& box : answerer.boxes) {
            EXPECT_EQ(box.caption, "Veltrix");
            EXPECT_EQ(box.type, 0x2035u);
            EXPECT_EQ(box.text, "The CICS Region: " + oldName +
                                    " object is pending creation by the Application Server.  Would you like to "
                                    "Retry or Cancel the current operation?");
        }
        EXPECT_TRUE(answerer.onGuiThread);
        EXPECT_TRUE(answerer.locksFree);
    }

    app.GetMainFrame()->OnClose();
    EXPECT_EQ(app.ExitInstance(), 0);
    settings.DeleteValue("PendingCreateRetryTime");
}

// File New and File Open need their rights: the server's menu offers them
// only where the main frame's update handler enables them, and a named
// command or a WM_COMMAND sent to the frame does nothing where it does not.
TEST_F(ConsoleSessionTest, FileNewAndOpenWithoutTheirRightsAreNeitherOfferedNorRun)
{
    struct Case {
        const char* user;
        const char* password;
        bool allowed;
    };
    const Case cases[] = {{"operator", "operator-demo", false}, {"admin", "admin-demo", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        CVeltrixApp app(args.argc(), args.argv());
        ASSERT_TRUE(StartLoggedIn(app, c.user, c.password));
        for (const char* name : {"OnFileNew", "OnFileOpen"}) {
            const NamedCommand* command = app.FindNamedCommand(name);
            ASSERT_NE(command, nullptr) << name;
            ASSERT_TRUE(command->available) << name;
            EXPECT_EQ(command->available(), c.allowed) << name;
        }
        if (!c.allowed) {
            int dialogs = 0;
            for (int i = 0; i < 4; ++i)
                prompts.dialogDrivers.push_back([&](CDialog& d) {
                    ++dialogs;
                    d.EndDialog(IDCANCEL);
                });
            app.FindNamedCommand("OnFileNew")->run(nullptr);
            app.FindNamedCommand("OnFileOpen")->run(nullptr);
            app.GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
            app.GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
            uitest::ProcessEvents();
            EXPECT_EQ(dialogs, 0) << "File New or File Open ran";
            prompts.dialogDrivers.clear();
        }
        app.GetMainFrame()->OnClose();
        EXPECT_EQ(app.ExitInstance(), 0);
        uitest::ProcessEvents();
    }
}

}  // namespace
