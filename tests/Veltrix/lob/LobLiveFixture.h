#pragma once
// The stand-in request server and multicaster in the test process, loaded
// with the sample enterprise (users "operator" and "admin"), and the console
// logged in to them as "operator"; helpers to find objects and open LOB
// views. A test class sets what the console must find at its start in
// BeforeConsole and what follows the login in AfterLogin.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <utility>

#include "../app/AppTestSupport.h"
#include "CDialog.h"
#include "CDocTemplate.h"
#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "MulticasterServer.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "SampleModel.h"
#include "../../fixtures/SampleModelDb.h"
#include "support/UiTestSupport.h"

namespace lobtest {

class LobLiveFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    // The user who logs in, and the password.
    virtual std::pair<const char*, const char*> User() const { return {"operator", "operator-demo"}; }
    virtual void BeforeConsole() {}
    virtual void AfterLogin() {}
    virtual void BeforeStop() {}

    void SetUp() override
    {
        ASSERT_TRUE(apptest::UseServerSettings(runtime.path()));
        SampleModelDb::copyTo(data / "model.db");
        store = std::make_unique<ReqSvrStore>(data / "model.db", ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::addUsers(*store, {{"operator", 1, "operator-demo"}, {"admin", 2, "admin-demo"}}, 1000);
        ReqSvrServer::Options o;
        o.localEndpoint = "veltrix-reqsvr";
        o.probeInterval = std::chrono::milliseconds(0);
        reqsvr = std::make_unique<ReqSvrServer>(*store, o);
        ASSERT_TRUE(reqsvr->Start());
        multicaster = std::make_unique<MulticasterServer>(MulticasterServer::Options{});
        ASSERT_TRUE(multicaster->Start());
        BeforeConsole();

        app = std::make_unique<CVeltrixApp>(args.argc(), args.argv());
        prompts.dialogDrivers.push_back([user = User()](CDialog& d) {
            d.GetDlgItemAs<QLineEdit>(IDC_USERNAME)->setText(user.first);
            d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD)->setText(user.second);
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
        });
        ASSERT_TRUE(app->InitInstance());
        CMainFrame* frame = app->GetMainFrame();
        ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->IsStartupComplete(); }, 60000));
        ASSERT_TRUE(app->IsLoggedIn());
        AfterLogin();
    }
    void TearDown() override
    {
        BeforeStop();
        if (app) {
            if (CMainFrame* frame = app->GetMainFrame(); frame && IsWindow(app->GetMainWnd())) frame->OnClose();
            uitest::ProcessEvents();
            app->ExitInstance();
            app.reset();
        }
        if (multicaster) multicaster->Stop();
        if (reqsvr) reqsvr->Stop();
    }

    QELLOBObj* Find(const ObjID& id)
    {
        QELLOBAppLock lock;
        return dynamic_cast<QELLOBObj*>(app->GetModel()->findObj(id));
    }
    // A LOB view on the object; null when none opened.
    CVeltrixView* Open(const ObjID& id)
    {
        QELLOBObj* obj = Find(id);
        if (!obj || !app->OpenLOBView(obj)) return nullptr;
        uitest::ProcessEvents();
        for (CDocument* d : app->GetViewTemplate(kViewLOBTree)->GetDocuments())
            if (auto* doc = dynamic_cast<CVeltrixDoc*>(d); doc && doc->GetRootObjID() == id)
                return dynamic_cast<CVeltrixView*>(doc->GetViews().front());
        return nullptr;
    }

    apptest::TempDir runtime;
    apptest::TempDir data;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> reqsvr;
    std::unique_ptr<MulticasterServer> multicaster;
    uitest::PromptRecorder prompts;
    apptest::Argv args{"Veltrix", "-n", "S"};
    std::unique_ptr<CVeltrixApp> app;
};

}  // namespace lobtest
