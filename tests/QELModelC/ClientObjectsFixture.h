#pragma once
// A client application talking to the stand-in request server in-process:
// the sample model with two extra attributes of "MVS System" (a value
// refreshed before every read, and a password), a link vector of the
// business container and a static link vector of "MVSS", the users "operator" (level
// 1: may look, not change) and "admin" (level 2), a request server on a
// private "ncalrpc" endpoint, and a QELClientApp whose session is opened on
// its request-server client directly (no multicaster, no polling). The log
// is captured so that tests can count what the model asked the server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "MetaSchema.h"
#include "ObjType.h"
#include "QELClientApp.h"
#include "QELClientAppLock.h"
#include "QELClientDBContext.h"
#include "QELClientTreeObj.h"
#include "QELLog.h"
#include "QELPendingCreatePrompt.h"
#include "QELRegKey.h"
#include "ReqSvrClient.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "SampleModel.h"
#include "../fixtures/SampleModelDb.h"

// Counts the update callbacks of a field, as a bound control hears them.
struct UpdateCounter : QELCallbackObj {
    int heard = 0;
    void onUpdate(unsigned long, void*, QELCallbackObj*) { ++heard; }
    void attach(QELVField& f) { f.addCallback(QELVariant::updateCallback, this, &UpdateCounter::onUpdate, 0); }
    void detach(QELVField& f) { f.removeCallback(QELVariant::updateCallback, this, &UpdateCounter::onUpdate, 0); }
};

class ClientObjectsFixture : public ::testing::Test {
protected:
    // Attributes of the sample model.
    static constexpr int32_t kName = 1, kStatus = 17, kSmfId = 100, kSysplex = 101, kApplId = 131, kFolderType = 207;
    // Extra attributes of "MVSS".
    static constexpr int32_t kUptime = 900;         // refreshed before every read (flag 1)
    static constexpr int32_t kAdminPassword = 901;  // a secret
    // Extra attribute of "BUSC": its MVS systems, a link vector.
    static constexpr int32_t kSystems = 902;
    // Extra static attribute of "MVSS": the type's well-known regions.
    static constexpr int32_t kTypeRegions = 903;
    static constexpr const char* kSettingsKey = "SOFTWARE\\Veltrix Tests\\Client";

    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qelmodelc-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
        setenv("VELTRIX_REGISTRY_DIR", m_dir.c_str(), 1);
        SampleModelDb::copyTo(m_dir + "/model.db");
        store = std::make_unique<ReqSvrStore>(m_dir + "/model.db", ReqSvrStore::OpenMode::CreateIfMissing);
        auto T = [](const char* s) { return StoreValue::ofText(s); };
        auto L = [](int64_t v) { return StoreValue::ofLong(v); };
        // Attribute types of the sample: 3 int, 6 varchar, 10 linkv.
        store->insertMetaRow(MetaSchema::ObjAttr, {T("MVSS"), L(kUptime), T("uptime"), L(3), L(0), T("uptime"),
                                                   T("Uptime"), T(""), T(""), L(1)});
        store->insertMetaRow(MetaSchema::ObjAttr, {T("MVSS"), L(kAdminPassword), T("AdminPassword"), L(6), L(0),
                                                   T("AdminPassword"), T("Admin password"), T(""), T(""), L(0)});
        store->insertMetaRow(MetaSchema::ObjAttr, {T("BUSC"), L(kSystems), T("systems"), L(10), L(0), T("systems"),
                                                   T("Systems"), T(""), T(""), L(0)});
        store->insertMetaRow(MetaSchema::ObjStatic, {T("MVSS"), L(kTypeRegions), T("type_regions"), L(10), L(0),
                                                     T("type_regions"), T("Regions"), T(""), T(""), L(0)});
        SampleModel::addUsers(*store, {{"operator", 1, "op-pw"}, {"admin", 2, "admin-pw"}}, 1000);
        ReqSvrServer::Options o;
        o.localEndpoint = "veltrix-reqsvr";
        o.probeInterval = std::chrono::milliseconds(0);
        server = std::make_unique<ReqSvrServer>(*store, o);
        ASSERT_TRUE(server->Start());

        QELLog::SetStream(&log);
        QELLog::SetLevel(0);
        app = std::make_unique<QELClientApp>();
        g_theQELAbstractApp = app.get();
        ASSERT_TRUE(app->initializeRPCClients(kSettingsKey, 0, nullptr, QELRegKey(HKEY_CURRENT_USER)));
    }

    void TearDown() override
    {
        QELPendingCreatePrompt::install(nullptr);
        app.reset();
        g_theQELAbstractApp = nullptr;
        QELLog::SetStream(nullptr);
        if (server)
            server->Stop();
        server.reset();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Opens the session and loads the meta data, the types and the root.
    void login(const char* user, const char* password)
    {
        int32_t level = 0;
        char* message = nullptr;
        ASSERT_EQ(app->RPCClient()->Login(nullptr, user, password, "", "", &level, &message, nullptr),
                  QEL_RET_SUCCESS);
        ReqSvrClient::Free(message);
        QELClientDBContext context(app->RPCClient(), nullptr);
        ASSERT_TRUE(context.initialize(app->metaDatabase()));
        app->initializeObjTypes();
        app->registerObjTypeCallbacks();
        root = dynamic_cast<QELClientTreeObj*>(app->findObj(OBJID_ROOT));
        ASSERT_NE(root, nullptr) << log.str();
        app->setRootObj(root);
        log.str("");
    }

    // The object of that class and name, read through the client.
    QELClientTreeObj* obj(const char* cid, const char* name)
    {
        auto s = store->findObjByName(cid, name);
        if (!s)
            return nullptr;
        return dynamic_cast<QELClientTreeObj*>(
            app->findObj(ObjID(static_cast<uint32_t>(s->id.no), static_cast<uint16_t>(s->id.cls))));
    }

    // A CICS region that "admin" has just created under SYSA and that the
    // server still reports as being created; null (the test failed) when it
    // could not be made.
    QELClientTreeObj* regionBeingCreated(const char* name)
    {
        login("admin", "admin-pw");
        QELClientTreeObj* sysa = obj("MVSS", "SYSA");
        const ObjType* cicsType = app->findObjType("CICS");
        EXPECT_TRUE(sysa && cicsType);
        if (!sysa || !cicsType)
            return nullptr;
        auto* fresh = dynamic_cast<QELClientTreeObj*>(sysa->createChild(name, *cicsType));
        EXPECT_NE(fresh, nullptr);
        if (fresh)
            server->service().setPending(storeId(fresh->objID()), true);
        return fresh;
    }

    static StoreObjId storeId(const ObjID& id)
    {
        return StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())};
    }

    // Lines of the captured log that hold the text (the log is then cleared
    // when asked).
    size_t logCount(const std::string& text) const
    {
        std::string all = log.str();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
            ++n;
        return n;
    }

    std::string m_dir;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> server;
    std::unique_ptr<QELClientApp> app;
    QELClientTreeObj* root = nullptr;
    QELLogCapture log;
};
