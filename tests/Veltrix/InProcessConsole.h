#pragma once
// The stand-in request server (with the sample enterprise) and multicaster
// in the test process, and a console application with its main frame logged
// in to them: for the tests of views that run server methods.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "MulticasterServer.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "SampleModel.h"
#include "../fixtures/SampleModelDb.h"
#include "app/AppTestSupport.h"
#include "support/UiTestSupport.h"

namespace viewtest {

class InProcessConsole {
public:
    struct Setup {
        std::vector<SampleUser> users;
        std::function<void(ReqSvrStore&)> addToStore;    // after the sample model
        ReqSvrServer::Options server;                    // the endpoint is set here
        const char* user = "admin";
        const char* password = "admin-pw";
    };

    // Starts the servers and logs the console in; false (with a test
    // failure) when any part does not come up.
    bool Start(Setup setup)
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
        dir = std::make_unique<apptest::TempDir>();
        setenv("XDG_RUNTIME_DIR", dir->path().c_str(), 1);
        // The meta-data cache goes to the test's folder, never the working directory.
        QELRegKey(HKEY_CURRENT_USER, CVeltrixApp::kProductKey, 1).SetValue("InstallDirectory", dir->path());
        QELRegKey settings(HKEY_LOCAL_MACHINE, CVeltrixApp::kWorkstationKey, 1);
        settings.SetValue("RPCMaxRetries", 1UL);
        settings.SetValue("RPCWaitTime", 300UL);
        SampleModelDb::copyTo(*dir / "model.db");
        store = std::make_unique<ReqSvrStore>(*dir / "model.db", ReqSvrStore::OpenMode::CreateIfMissing);
        if (setup.addToStore) setup.addToStore(*store);
        SampleModel::addUsers(*store, setup.users, 1000);
        setup.server.localEndpoint = "veltrix-reqsvr";
        setup.server.probeInterval = std::chrono::milliseconds(0);
        serverOptions = setup.server;
        if (!StartServer()) return Failed("the request server");
        // The console finds its multicaster running in this process.
        multicaster = std::make_unique<MulticasterServer>(MulticasterServer::Options{});
        if (!multicaster->Start()) return Failed("the multicaster");
        QELLog::SetLevel(3);
        args = std::make_unique<apptest::Argv>(std::initializer_list<const char*>{"Veltrix", "-n", "S"});
        app = std::make_unique<CVeltrixApp>(args->argc(), args->argv());
        frame = new CMainFrame;
        if (!frame->Create()) return Failed("the main frame");
        frame->GetWidget()->resize(1100, 760);
        frame->ShowWindow(SW_SHOW);
        app->m_pMainWnd = frame;
        if (!app->GetModel()->initialize(CVeltrixApp::kWorkstationKey, args->argc(), args->argv(),
                                         QELRegKey(HKEY_LOCAL_MACHINE)))
            return Failed("the model");
        return Login(setup.user, setup.password);
    }

    bool Login(const char* user, const char* password)
    {
        int32_t level = 0;
        QELString message;
        if (!app->GetModel()->login(nullptr, user, password, level, message)) return Failed("login: " + message);
        return true;
    }

    // Logs out and in as the user for a scope; at its end every document is
    // closed and the console is logged in as the user it goes back to.
    class LoggedInAs {
    public:
        LoggedInAs(InProcessConsole& console, const char* user, const char* password, const char* backUser = "admin",
                   const char* backPassword = "admin-pw")
            : m_console(console), m_backUser(backUser), m_backPassword(backPassword)
        {
            m_console.app->CloseAllDocuments(TRUE);
            m_console.app->GetModel()->logout();
            ok = m_console.Login(user, password);
        }
        ~LoggedInAs()
        {
            m_console.app->CloseAllDocuments(TRUE);
            m_console.app->GetModel()->logout();
            EXPECT_TRUE(m_console.Login(m_backUser, m_backPassword));
        }
        bool ok = false;

    private:
        InProcessConsole& m_console;
        const char* m_backUser;
        const char* m_backPassword;
    };

    // The request server alone stopped (the console's calls fail as with a
    // server away) and started anew on the same store and endpoint.
    void StopServer()
    {
        if (server) server->Stop();
        server.reset();
    }
    bool StartServer()
    {
        server = std::make_unique<ReqSvrServer>(*store, serverOptions);
        return server->Start();
    }
    // The request server started anew, and the console logged in to it as the user.
    bool RestartServer(const char* user = "admin", const char* password = "admin-pw")
    {
        if (!StartServer()) return Failed("the request server again");
        app->GetModel()->logout();
        return Login(user, password);
    }

    void Stop()
    {
        if (app) {
            app->CloseAllDocuments(TRUE);
            uitest::ProcessEvents();
            app->GetModel()->logout();
            app->m_pMainWnd = nullptr;
        }
        if (frame) frame->DestroyWindow();
        uitest::ProcessEvents();
        delete frame;
        frame = nullptr;
        app.reset();
        if (server) server->Stop();
        server.reset();
        if (multicaster) multicaster->Stop();
        multicaster.reset();
        store.reset();
        args.reset();
        dir.reset();
    }

    // The model object of a sample object, by class and name (null when none).
    RPQELLOBObj Obj(const char* cid, const char* name) const
    {
        auto s = store->findObjByName(cid, name);
        if (!s) return RPQELLOBObj();
        auto* obj = dynamic_cast<QELLOBObj*>(
            app->GetModel()->findObj(ObjID(static_cast<uint32_t>(s->id.no), static_cast<uint16_t>(s->id.cls))));
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }

    std::unique_ptr<apptest::TempDir> dir;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> server;
    ReqSvrServer::Options serverOptions;
    std::unique_ptr<MulticasterServer> multicaster;
    std::unique_ptr<apptest::Argv> args;
    std::unique_ptr<CVeltrixApp> app;
    CMainFrame* frame = nullptr;

private:
    static bool Failed(const QELString& what)
    {
        ADD_FAILURE() << "could not start " << what;
        return false;
    }
};

// A suite of view tests against one console logged in as an administrator,
// with the document templates registered; every document is closed after
// each test.
class AdminConsoleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        s_store = s_console.store.get();
        s_app = s_console.app.get();
        s_app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override { ASSERT_NE(s_app, nullptr); }
    void TearDown() override
    {
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }

    static RPQELLOBObj Obj(const char* cid, const char* name)
    {
        QELLOBAppLock lock;
        return s_console.Obj(cid, name);
    }

    static inline InProcessConsole s_console;
    static inline ReqSvrStore* s_store = nullptr;
    static inline CVeltrixApp* s_app = nullptr;
};

}  // namespace viewtest
