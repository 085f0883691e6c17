// The facade against the stand-in servers: the request server as a child
// process, the multicaster started by the login, and a second client (the
// other operator) whose changes reach this console's model and callbacks
// through the notification server.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../fixtures/SampleModelDb.h"
#include "../ClientAppTestSupport.h"
#include "MaintenanceNotifyData.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELClientApp.h"
#include "QELClientTreeObj.h"
#include "QELLOBObj.h"
#include "QELLinkVAttribute.h"
#include "QELLinkVIterator.h"
#include "QELCallResult.h"
#include "QELLightweightLOBObj.h"
#include "QELVFieldV.h"
#include "MetaSchema.h"
#include "ReqSvrClient.h"
#include "ReqSvrStore.h"
#include "SampleModel.h"
#include "RpcBindingString.h"
#include "RpcLocalEndpoint.h"

using namespace clientapp_test;

namespace {

constexpr const char* kProduct = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0";
constexpr const char* kMultiCaster = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\MultiCaster";
constexpr int32_t kApplid = 131;        // "APPLID" of CICS regions
constexpr int32_t kFolderType = 207;     // a static attribute: the kind of an inventory folder
constexpr int32_t kAdminPassword = 905;  // a text attribute of address spaces, added here

// What the application's change callbacks saw.
struct Heard {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> names;
    bool lockFreeForOthers = false;  // ever
    bool targetInMemory = false;     // at the last "do"
    std::string nameAtRename;        // the name at the last "ro"
    ObjID target;

    bool waitFor(const std::string& name, size_t count = 1)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(15), [&] {
            return size_t(std::count(names.begin(), names.end(), name)) >= count;
        });
    }
    size_t count(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m);
        return size_t(std::count(names.begin(), names.end(), name));
    }
};

Heard* g_heard = nullptr;

template <int N> void onChange(unsigned long word, void*, QELCallbackObj*)
{
    static const char* const names[] = {"co", "do", "ro", "cl", "dl", "oac", "otac"};
    auto* app = static_cast<QELLOBApp*>(g_theQELAbstractApp);
    Heard& h = *reinterpret_cast<Heard*>(word);
    bool free = false;
    std::thread([&] {
        if (app->mutex().try_lock()) {
            free = true;
            app->mutex().unlock();
        }
    }).join();
    std::lock_guard<std::mutex> lock(h.m);
    if (free)
        h.lockFreeForOthers = true;
    if (std::string(names[N]) == "do")
        h.targetInMemory = app->findObjInMemory(h.target) != nullptr;
    if (std::string(names[N]) == "ro")
        if (auto* o = app->findObjInMemory(h.target))
            h.nameAtRename = o->name();
    h.names.push_back(names[N]);
    h.cv.notify_all();
}

tagSTRUCT_OBJID x(const ObjID& id)
{
    return tagSTRUCT_OBJID{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())};
}

} // namespace

class FacadeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kWorkstation, "RPCProtocol", "ncalrpc");
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kWorkstation, "RPCHost", "testhost");
        TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, kWorkstation, "RPCMaxRetries", 1);
        TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, kWorkstation, "RPCWaitTime", 300);
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kMultiCaster, "LocalPath",
                                 std::string("\"") + VELTRIX_MULTICASTER + "\"");
        TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, kMultiCaster, "StartWaitTime", 15000);
        std::filesystem::create_directories(env.file("install"));
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kProduct, "InstallDirectory", env.file("install"));
        {
            // The sample model.
            SampleModelDb::copyTo(env.file("model.db"));
            ReqSvrStore store(env.file("model.db"), ReqSvrStore::OpenMode::CreateIfMissing);
            SampleModel::addUsers(store, {{"operator", 1, "op-pw"}, {"admin", 2, "admin-pw"}}, 1000);
            auto T = [](const char* v) { return StoreValue::ofText(v); };
            auto L = [](int64_t v) { return StoreValue::ofLong(v); };
            store.insertMetaRow(MetaSchema::ObjAttr, {T("ASID"), L(kAdminPassword), T("AdminPassword"), L(6), L(0),
                                                      T("administrator's password"), T("Password"), T(""), T(""),
                                                      L(0)});
            // A parameter of a type the server knows no native type of.
            store.insertMetaRow(MetaSchema::MethodParam,
                                {L(2501), L(13), T("Opaque"), T("opaque"), T("A value of no native type"), L(1), T("")});
            prepare(store);
        }
        ASSERT_TRUE(reqsvr.start());
        QELLog::SetLevel(0);

        app = std::make_unique<QELLOBApp>();
        g_theQELAbstractApp = app.get();
        char arg0[] = "veltrix";
        char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(app->initialize(kWorkstation, 1, argv, QELRegKey(HKEY_LOCAL_MACHINE)));
        int32_t level = 0;
        QELString message;
        ASSERT_TRUE(app->login(nullptr, "admin", "admin-pw", level, message)) << message << logs.text();
        ASSERT_EQ(level, 2);
        g_heard = &heard;
        auto word = reinterpret_cast<unsigned long>(&heard);
        app->addCallback(QELLOBApp::NotifyCreateObjCallback, &onChange<0>, word);
        app->addCallback(QELLOBApp::NotifyDeleteObjCallback, &onChange<1>, word);
        app->addCallback(QELLOBApp::NotifyRenameObjCallback, &onChange<2>, word);
        app->addCallback(QELLOBApp::NotifyCreateLinksCallback, &onChange<3>, word);
        app->addCallback(QELLOBApp::NotifyDeleteLinksCallback, &onChange<4>, word);
        app->addCallback(QELLOBApp::NotifyObjAttrsChangeCallback, &onChange<5>, word);
        app->addCallback(QELLOBApp::NotifyObjTypeAttrsChangeCallback, &onChange<6>, word);

        other.SetEndpoint("veltrix-reqsvr");
        ASSERT_TRUE(other.initialize());
        int32_t otherLevel = 0;
        char* text = nullptr;
        tagQEL_RET r = other.Login(nullptr, "admin", "admin-pw", "", "", &otherLevel, &text, nullptr);
        ASSERT_EQ(r, QEL_RET_SUCCESS) << (text ? text : "");
        ReqSvrClient::Free(text);
    }

    void TearDown() override
    {
        other.Logout("admin", "", "");
        app.reset();
        g_theQELAbstractApp = nullptr;
        g_heard = nullptr;
        stopStartedPrograms();
        reqsvr.stop();
    }

    // More of the model, or of the settings, before the server starts.
    virtual void prepare(ReqSvrStore&) {}

    // The facade of a child, by name, after loading the parent's list.
    QELLOBObj* child(QELTreeObj* parent, const std::string& name)
    {
        QELLOBAppLock lock;
        QELTreeObjV* list = nullptr;
        if (!parent || !parent->getChildList(list) || !list)
            return nullptr;
        for (QELTreeObj* c : *list)
            if (c->name() == name)
                return static_cast<QELLOBObj*>(c);
        return nullptr;
    }

    QELLOBObj* sysa()
    {
        return child(child(app->rootObj(), "Enterprise"), "SYSA");
    }

    // How often the text is in the log so far.
    size_t logCount(const std::string& text) const
    {
        const std::string all = logs.text();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++n;
        return n;
    }

    TestEnvironment env;
    ReqSvrProcess reqsvr{env};
    LogCapture logs;
    std::unique_ptr<QELLOBApp> app;
    ReqSvrClient other{nullptr, nullptr, "ncalrpc", 0, 2000, 2};
    Heard heard;
};

TEST_F(FacadeEndToEnd, AnotherClientsChangesReachTheModelAndItsCallbacks)
{
    QELLOBObj* sys = sysa();
    ASSERT_NE(sys, nullptr) << logs.text();
    EXPECT_EQ(app->findObj(sys->objID()), sys);
    EXPECT_EQ(app->getAuthorization("object_delete"), 0u);
    QELTreeObjV* children = nullptr;
    ASSERT_TRUE(sys->getChildList(children));
    const size_t before = children->size();

    // Created under a shown parent: in memory and in the parent's list.
    char cont[] = "PHYC";
    tagLINKARG arg{cont, x(sys->objID()), 2, 3};
    tagLINKARGV args{1, &arg};
    tagQELVARIANT appl{};
    QELVariant("APPLA").fromTargetToXmit(&appl);
    tagQELVFIELD applField{kApplid, &appl};
    tagQELVFIELDV fields{1, &applField};
    tagOBJID_CONTEXT context{};
    tagSTRUCT_OBJID newId{};
    ASSERT_EQ(other.CreateObj("CICSZ", app->findObjType("CICS")->objTypeID().id(), &fields, &args, &context, &newId),
              QEL_RET_SUCCESS);
    QELVariant::freeXmit(&appl);
    const ObjID id(newId);
    ASSERT_TRUE(heard.waitFor("co")) << logs.text();
    QELLOBObj* made = nullptr;
    {
        QELLOBAppLock lock;
        made = dynamic_cast<QELLOBObj*>(app->findObjInMemory(id));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name(), "CICSZ");
        EXPECT_EQ(children->size(), before + 1);
    }

    // Renamed: the callback still sees the old name.
    heard.target = id;
    ASSERT_EQ(other.RenameObj(&newId, "CICSY"), QEL_RET_SUCCESS);
    ASSERT_TRUE(heard.waitFor("ro"));
    EXPECT_EQ(heard.nameAtRename, "CICSZ");
    EXPECT_EQ(made->name(), "CICSY");

    // An attribute: loaded, changed elsewhere, then "changed" to the same value.
    static std::atomic<int> updates{0};
    QELVField* applid = nullptr;
    {
        QELLOBAppLock lock;
        applid = made->findAttribute(static_cast<uint32_t>(kApplid));
        ASSERT_NE(applid, nullptr);
        applid->addCallback(QELVariant::updateCallback, [](unsigned long, void*, QELCallbackObj*) { ++updates; }, 0);
    }
    for (int round = 1; round <= 2; ++round) {
        tagQELVARIANT v{};
        QELVariant("APPLZ").fromTargetToXmit(&v);
        tagQELVFIELD f{kApplid, &v};
        ASSERT_EQ(other.SetObjAttr(&newId, &f, 0), QEL_RET_SUCCESS);
        QELVariant::freeXmit(&v);
        if (heard.waitFor("oac", size_t(round))) {
            QELLOBAppLock lock;
            EXPECT_EQ(applid->asString(), "APPLZ");
        }
        EXPECT_EQ(updates.load(), 1) << "round " << round;
    }
    EXPECT_GE(heard.count("oac"), 1u);

    // A link made and dropped elsewhere.
    QELLOBObj* peer = child(child(app->rootObj(), "Enterprise"), "SYSB");
    ASSERT_NE(peer, nullptr);
    char runc[] = "RUNC";
    tagLINK l{runc, x(peer->objID()), newId, 0};
    ASSERT_EQ(other.CreateLink(&l), QEL_RET_SUCCESS);
    ASSERT_TRUE(heard.waitFor("cl"));
    EXPECT_TRUE(app->clientApp()->QELApp::findLink("RUNC", peer->objID(), id));
    ASSERT_EQ(other.DeleteLink(&l), QEL_RET_SUCCESS);
    ASSERT_TRUE(heard.waitFor("dl"));
    EXPECT_FALSE(app->clientApp()->QELApp::findLink("RUNC", peer->objID(), id));

    // A type attribute, loaded and then changed elsewhere.
    ObjType* machineType = app->findObjType("SMSM");
    {
        QELLOBAppLock lock;
        ASSERT_NE(machineType->findAttribute(static_cast<uint32_t>(kFolderType)), nullptr);
    }
    tagQELVARIANT sv{};
    QELVariant(uint8_t(3)).fromTargetToXmit(&sv);
    tagQELVFIELD sf{kFolderType, &sv};
    ASSERT_EQ(other.SetObjTypeAttr(machineType->objTypeID().id(), &sf, 0), QEL_RET_SUCCESS);
    QELVariant::freeXmit(&sv);
    ASSERT_TRUE(heard.waitFor("otac"));
    {
        QELLOBAppLock lock;
        EXPECT_EQ(machineType->attributes().find(kFolderType)->asLong(), 3);
    }

    // Deleted elsewhere: the callback sees the object, then it is gone.
    RPQELLOBObj keep(made);
    made->AddRef();
    ASSERT_EQ(other.DeleteObj(&newId), QEL_RET_SUCCESS);
    ASSERT_TRUE(heard.waitFor("do"));
    EXPECT_TRUE(heard.targetInMemory);
    {
        QELLOBAppLock lock;
        EXPECT_EQ(app->findObjInMemory(id), nullptr);
        EXPECT_EQ(children->size(), before);
    }
    EXPECT_FALSE(heard.lockFreeForOthers);
}

TEST_F(FacadeEndToEnd, DeletingASubtreeAsksTheServerOnceAndAnnouncesOnlyItsRoot)
{
    QELLOBObj* mainframes = child(app->rootObj(), "Enterprise");
    QELLOBObj* sys = child(mainframes, "SYSB");
    ASSERT_NE(sys, nullptr);
    QELTreeObjV* shown = nullptr; // the list a tree view keeps
    ASSERT_TRUE(mainframes->getChildList(shown));
    QELLOBObj* region = child(sys, "CATALOG.SYSB.USER");
    ASSERT_NE(region, nullptr);
    QELLOBObj* tran = child(region, "TRD.SYSB.PARMLIB");
    ASSERT_NE(tran, nullptr);
    std::vector<ObjID> subtree = {sys->objID(), region->objID(), tran->objID()};
    static int notices[3];
    notices[0] = notices[1] = notices[2] = 0;
    QELLOBObj* objs[] = {sys, region, tran};
    for (int i = 0; i < 3; ++i)
        objs[i]->addCallback(QELAbstractObj::maintenanceNotify,
                             [](unsigned long w, void* d, QELCallbackObj*) {
                                 if (static_cast<MaintenanceNotifyData*>(d)->action == OBJA_DELETE)
                                     ++notices[w];
                             },
                             static_cast<unsigned long>(i));
    const std::string marker = "QELClientApp::deleteObj: begin";
    auto deletions = [&] {
        const std::string text = logs.text();
        size_t n = 0;
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
            ++n;
        return n;
    };
    const size_t before = deletions();
    {
        QELLOBAppLock lock;
        EXPECT_TRUE(sys->deleteObj());
    }
    const size_t after = deletions();
    EXPECT_EQ(after - before, 1u);
    EXPECT_EQ(notices[0], 1);
    EXPECT_EQ(notices[1], 0);
    EXPECT_EQ(notices[2], 0);
    for (const ObjID& id : subtree)
        EXPECT_EQ(app->findObjInMemory(id), nullptr) << id.asString();
    for (QELTreeObj* c : *shown)
        EXPECT_NE(c->name(), "SYSB");
    tagSTRUCT_OBJID gone = x(subtree[0]);
    tagLOB* lob = nullptr;
    EXPECT_NE(other.FindObj(&gone, &lob), QEL_RET_SUCCESS);
    ReqSvrClient::Free(lob);
}

TEST_F(FacadeEndToEnd, PushesWaitForAGuiThreadHoldingTheModelLock)
{
    QELLOBObj* sys = sysa();
    ASSERT_NE(sys, nullptr);
    QELLOBObj* region = child(sys, "VTAM");
    ASSERT_NE(region, nullptr);
    tagSTRUCT_OBJID rid = x(region->objID());
    std::thread changes;
    {
        QELLOBAppLock gui;
        changes = std::thread([&] {
            for (const char* name : {"R1", "R2", "R3"})
                EXPECT_EQ(other.RenameObj(&rid, name), QEL_RET_SUCCESS);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Nothing is applied while the GUI thread holds the lock.
        EXPECT_EQ(heard.count("ro"), 0u);
        EXPECT_EQ(region->name(), "VTAM");
    }
    changes.join();
    // The renames arrive in order (the server may send them as one batch).
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
        {
            QELLOBAppLock lock;
            if (region->name() == "R3")
                break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), end) << heard.count("ro") << " " << region->name() << logs.text();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(heard.count("ro"), 1u);
}

TEST_F(FacadeEndToEnd, TheNotificationEndpointRefusesAPeerOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to act as another user";
    auto binding = RpcBindingString::parse(app->clientApp()->GetBindingString());
    ASSERT_TRUE(binding.has_value());
    const std::string path = RpcLocalEndpoint::socketPath(binding->endpoint).c_str();
    ASSERT_FALSE(path.empty());
    // 0: the server closed the connection at once; 1: it stayed open.
    auto tryAs = [&](uid_t uid) {
        pid_t pid = fork();
        if (pid == 0) {
            if (uid != 0 && (seteuid(uid) != 0))
                _exit(3);
            setfsuid(0); // may still open the private directory
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
            if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                _exit(2);
            pollfd p{fd, POLLIN, 0};
            char c;
            if (poll(&p, 1, 300) == 1 && read(fd, &c, 1) == 0)
                _exit(0);
            _exit(1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(tryAs(65534), 0);
    EXPECT_EQ(tryAs(0), 1);
}

TEST_F(FacadeEndToEnd, LoginFillsTheSessionFaceAndLogoutEmptiesTheRights)
{
    // The business types: the classes at either end of a permitted "PHYC"
    // link, then the fixed five.
    std::vector<std::string> business;
    for (const ObjType* t : app->businessObjTypeIterator())
        business.push_back(t->asString());
    ASSERT_GE(business.size(), 6u);
    EXPECT_EQ(business.front(), "BUSC");
    EXPECT_EQ(std::vector<std::string>(business.end() - 5, business.end()),
              (std::vector<std::string>{"LOBC", "LOB", "TRAN", "DSN", "FILE"}));
    for (const char* code : {"MVSS", "CICS", "BTCY", "SMSM"})
        EXPECT_TRUE(app->isBusinessObj(*app->findObjType(code))) << code;
    for (const char* code : {"ROOT", "STTP", "ALRS", "NOTE"})
        EXPECT_EQ(std::count(business.begin(), business.end(), code), 0) << code;
    EXPECT_FALSE(app->isBusinessObj(*app->findObjType("STTP")));
    EXPECT_EQ(app->objTypeLOB(), app->objTypeLOB());
    EXPECT_NE(dynamic_cast<QELLOBObj*>(app->rootObj()), nullptr);
    EXPECT_EQ(app->rootObj(), app->findObj(OBJID_ROOT));
    EXPECT_EQ(QELLOBApp::cidAttrID(), 2u);
    EXPECT_EQ(QELLOBApp::idAttrID(), 3u);

    // Native types of method parameters: asked of the server once.
    auto asked = [&] {
        const std::string text = logs.text();
        size_t n = 0;
        for (size_t at = text.find("qelsp_methodparamnativetypes"); at != std::string::npos;
             at = text.find("qelsp_methodparamnativetypes", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(app->methodParamNativeType(1001, 1), 56);
    EXPECT_EQ(app->methodParamNativeType(1002, 1), 39);
    const size_t once = asked();
    EXPECT_EQ(app->methodParamNativeType(1001, 9), -1);
    // A parameter the server lists without a type has none either, and a
    // money parameter keeps its own type.
    EXPECT_EQ(app->methodParamNativeType(2501, 13), -1);
    EXPECT_EQ(app->methodParamNativeType(2501, 6), 60);
    EXPECT_EQ(asked(), once);

    EXPECT_EQ(app->GetUsername(), "admin");
    EXPECT_TRUE(app->LoggedIn());
    EXPECT_TRUE(app->logout());
    EXPECT_NE(app->getAuthorization("object_view"), 0u);
    EXPECT_TRUE(app->logout());
}

TEST_F(FacadeEndToEnd, DeletingThroughALightweightObjectTakesTheFullObjectOutOfMemory)
{
    QELLOBObj* sys = sysa();
    ASSERT_NE(sys, nullptr);
    QELLOBObj* region = child(sys, "TCPIP");
    ASSERT_NE(region, nullptr);
    const ObjID id = region->objID();
    QELVFieldV row;
    row.push_back(QELVField(QELLOBApp::cidAttrID(), QELVariant("ASID")));
    row.push_back(QELVField(QELLOBApp::idAttrID(), QELVariant(static_cast<int32_t>(id.objNum()))));
    RPQELLOBObj lw(new QELLightweightLOBObj(row));
    EXPECT_EQ(lw->objID(), id);
    EXPECT_TRUE(lw->deleteObj());
    {
        QELLOBAppLock lock;
        EXPECT_EQ(app->findObjInMemory(id), nullptr);
        QELTreeObjV* list = nullptr;
        ASSERT_TRUE(sys->getChildList(list));
        for (QELTreeObj* c : *list)
            EXPECT_NE(c->objID(), id);
    }
    tagSTRUCT_OBJID gone = x(id);
    tagLOB* lob = nullptr;
    EXPECT_NE(other.FindObj(&gone, &lob), QEL_RET_SUCCESS);
    ReqSvrClient::Free(lob);
}

// Deleted by the other operator a moment ago, with the notice still waiting
// for the model lock: the server refuses this console's delete, which
// answers FALSE and leaves memory as it was (the object in its parent's
// list, its loaded children, the facades in the dictionary). The notice
// then takes it away.
TEST_F(FacadeEndToEnd, ADeleteTheServerRefusesLeavesTheLoadedSubtree)
{
    QELLOBObj* sys = sysa();
    ASSERT_NE(sys, nullptr);
    QELLOBObj* region = child(sys, "CATALOG.SYSA.MASTER");
    ASSERT_NE(region, nullptr);
    QELTreeObjV* shown = nullptr;  // the lists a tree view keeps
    QELTreeObjV* trans = nullptr;
    std::vector<QELTreeObj*> shownBefore, transBefore;
    {
        QELLOBAppLock lock;
        ASSERT_TRUE(sys->getChildList(shown));
        ASSERT_TRUE(region->getChildList(trans));
        shownBefore.assign(shown->begin(), shown->end());
        transBefore.assign(trans->begin(), trans->end());
    }
    ASSERT_EQ(transBefore.size(), 8u);  // the catalogue's datasets
    const ObjID id = region->objID();
    tagSTRUCT_OBJID rid = x(id);
    heard.target = id;
    {
        QELLOBAppLock gui;
        const size_t facades = app->numFacades();
        ASSERT_EQ(other.DeleteObj(&rid), QEL_RET_SUCCESS);
        EXPECT_FALSE(region->deleteObj());
        EXPECT_EQ(app->numFacades(), facades);
        EXPECT_EQ(app->findObjInMemory(id), region);
        EXPECT_EQ(std::vector<QELTreeObj*>(shown->begin(), shown->end()), shownBefore);
        EXPECT_EQ(std::vector<QELTreeObj*>(trans->begin(), trans->end()), transBefore);
        for (QELTreeObj* t : transBefore)
            EXPECT_EQ(app->findObjInMemory(t->objID()), t) << t->name();
        EXPECT_EQ(heard.count("do"), 0u);
    }
    ASSERT_TRUE(heard.waitFor("do")) << logs.text();
    EXPECT_TRUE(heard.targetInMemory);
    QELLOBAppLock lock;
    EXPECT_EQ(app->findObjInMemory(id), nullptr);
    EXPECT_EQ(shown->size(), shownBefore.size() - 1);
}

// The same console with the notification polling thread as well: every
// change arrives twice, pushed and polled.
class FacadeEndToEndPolled : public FacadeEndToEnd {
protected:
    void prepare(ReqSvrStore&) override
    {
        TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, (std::string(kWorkstation) + "\\Notification").c_str(),
                                   "PollingInterval", 1000);
    }
};

TEST_F(FacadeEndToEndPolled, APasswordChangedElsewhereNeverReachesTheLog)
{
    QELLOBObj* region = child(sysa(), "VTAM");
    ASSERT_NE(region, nullptr);
    // The polling thread's first cycle only learns where the events stand.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (app->clientApp()->LastEventNumber() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(app->clientApp()->LastEventNumber(), 0u);

    tagSTRUCT_OBJID rid = x(region->objID());
    tagQELVARIANT v{};
    QELVariant("Adm1n-S3cret").fromTargetToXmit(&v);
    tagQELVFIELD f{kAdminPassword, &v};
    ASSERT_EQ(other.SetObjAttr(&rid, &f, 0), QEL_RET_SUCCESS);
    QELVariant::freeXmit(&v);

    // One element line from each path, the value masked.
    const std::string line =
        "QELOnNotifyObjAttrsChange: [" + region->objID().asString() + "," + std::to_string(kAdminPassword) + ",(hidden)]";
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (logCount(line) < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(logCount(line), 2u) << logs.text();
    EXPECT_EQ(logs.text().find("S3cret"), std::string::npos) << logs.text();
}

// The classes at either end of a permitted "PHYC" link but the root, once
// each, then the fixed ones ("LOBC", "LOB", "TRAN", "DSN", "FILE"). A second
// login appends the fixed ones again, repeats no linked class, and keeps the
// root's one facade. The object types stay the same objects: the list, the
// objects in memory and windows hold them.
TEST_F(FacadeEndToEnd, ASecondLoginAppendsTheFixedBusinessTypesAgain)
{
    auto codes = [&] {
        std::vector<std::string> out;
        for (const ObjType* t : app->businessObjTypeIterator())
            out.push_back(t->asString());
        return out;
    };
    const std::vector<std::string> fixed = {"LOBC", "LOB", "TRAN", "DSN", "FILE"};
    const std::vector<std::string> first = codes();
    ASSERT_GT(first.size(), fixed.size());
    EXPECT_EQ(std::vector<std::string>(first.end() - 5, first.end()), fixed);
    QELLOBObj* sys = sysa();
    ASSERT_NE(sys, nullptr);
    const ObjType* mvss = app->findObjType("MVSS");
    ASSERT_EQ(sys->objType(), mvss);
    const size_t types = app->objTypeIterator().size();
    QELTreeObj* root = app->rootObj();
    const size_t facades = app->numFacades();

    EXPECT_TRUE(app->logout());
    int32_t level = 0;
    QELString message;
    ASSERT_TRUE(app->login(nullptr, "admin", "admin-pw", level, message)) << message;
    std::vector<std::string> again = first;
    again.insert(again.end(), fixed.begin(), fixed.end());
    EXPECT_EQ(codes(), again);
    EXPECT_EQ(app->rootObj(), root);
    EXPECT_EQ(app->findObj(OBJID_ROOT), root);
    EXPECT_EQ(app->numFacades(), facades);
    EXPECT_TRUE(app->isBusinessObj(*app->findObjType("CICS")));
    EXPECT_FALSE(app->isBusinessObj(*app->findObjType("STTP")));
    EXPECT_EQ(app->findObjType("MVSS"), mvss);
    EXPECT_EQ(app->objTypeIterator().size(), types);
    EXPECT_EQ(sys->objType()->asString(), "MVSS");
    EXPECT_EQ(app->objTypeLOB(), app->findObjType("LOB"));
}

// SYSA's "Notes" ("ATRC:MNO2:NOTE") holds one note. Its recipient list hangs
// on a link of the same type, and other objects have notes of their own: a
// purge of the vector drops SYSA's note and its link from memory and touches
// neither. The server keeps the note, and the next walk loads it again.
TEST_F(FacadeEndToEnd, PurgingALinkVectorDropsOnlyTheObjectsLinksOfItsClassAndOnlyFromMemory)
{
    QELLOBObj* sys = sysa();
    ASSERT_NE(sys, nullptr);
    QELLOBAppLock lock;
    const uint32_t notesAttr = app->stringToId("Notes");
    const ObjID sysNote(3, app->objClass("NOTE")->cno), regionNote(1, app->objClass("NOTE")->cno);
    const ObjID recipients(2, app->objClass("NRCE")->cno);
    auto* inst = dynamic_cast<QELClientTreeObj*>(sys->instance());
    ASSERT_NE(inst, nullptr);
    auto walk = [&] {
        std::vector<ObjID> found;
        QELLinkVIterator it = inst->linkVAttribute(notesAttr)->iterator();
        while (const QELLink* l = it())
            found.push_back(l->dst());
        return found;
    };
    ASSERT_EQ(walk(), std::vector<ObjID>{sysNote});
    ASSERT_NE(app->findObj(regionNote), nullptr);
    ASSERT_NE(app->findObj(recipients), nullptr);
    ASSERT_TRUE(app->findLink("ATRC", sys->objID(), recipients)); // made in memory
    ASSERT_TRUE(app->clientApp()->QELApp::findLink("ATRC", sys->objID(), recipients));
    ASSERT_TRUE(app->clientApp()->QELApp::findLink("ATRC", sys->objID(), sysNote));
    ASSERT_NE(app->findObjInMemory(sysNote), nullptr);

    EXPECT_TRUE(app->purgeQELLinkV(*sys, notesAttr));
    EXPECT_EQ(app->findObjInMemory(sysNote), nullptr);
    EXPECT_FALSE(app->clientApp()->QELApp::findLink("ATRC", sys->objID(), sysNote));
    EXPECT_NE(app->findObjInMemory(regionNote), nullptr);
    EXPECT_NE(app->findObjInMemory(recipients), nullptr);
    EXPECT_TRUE(app->clientApp()->QELApp::findLink("ATRC", sys->objID(), recipients));
    EXPECT_EQ(walk(), std::vector<ObjID>{sysNote});
    EXPECT_NE(app->findObjInMemory(sysNote), nullptr);

    // An attribute the object lacks changes nothing; one that holds no link
    // vector is refused.
    EXPECT_TRUE(app->purgeQELLinkV(*sys, 0xFFFFFFu));
    EXPECT_NE(app->findObjInMemory(sysNote), nullptr);
    EXPECT_FALSE(app->purgeQELLinkV(*sys, app->stringToId("HasOwnershipNote")));
    EXPECT_NE(app->findObjInMemory(sysNote), nullptr);

    // With the server out of reach the links cannot be collected: FALSE,
    // and nothing is dropped.
    reqsvr.stop();
    EXPECT_FALSE(app->purgeQELLinkV(*sys, notesAttr));
    EXPECT_NE(app->findObjInMemory(sysNote), nullptr);
    EXPECT_TRUE(app->clientApp()->QELApp::findLink("ATRC", sys->objID(), sysNote));
    ASSERT_TRUE(reqsvr.start());
}

// The console's settings as shipped: neither "RPCMaxRetries" nor
// "RPCWaitTime" in the registry (try again until the server answers, 3 s
// apart).
class FacadeEndToEndShipped : public FacadeEndToEnd {
protected:
    void prepare(ReqSvrStore&) override
    {
        QELRegKey key(HKEY_LOCAL_MACHINE, kWorkstation, 1);
        key.DeleteValue("RPCMaxRetries");
        key.DeleteValue("RPCWaitTime");
    }
};

namespace {
// What the application told of its link to the request server.
struct LinkHeard {
    std::mutex m;
    std::condition_variable cv;
    std::vector<QELServerLink> told;

    static void on(unsigned long word, void* data, QELCallbackObj*)
    {
        auto& self = *reinterpret_cast<LinkHeard*>(word);
        std::lock_guard<std::mutex> lock(self.m);
        self.told.push_back(*static_cast<QELServerLink*>(data));
        self.cv.notify_all();
    }
    // The text of the first report of that kind, once it came.
    std::optional<std::string> waitFor(bool up, std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(m);
        std::optional<std::string> text;
        cv.wait_for(lock, limit, [&] {
            for (const auto& t : told)
                if (t.up == up) text = t.text;
            return text.has_value();
        });
        return text;
    }
};

template <class F> std::chrono::steady_clock::duration timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::steady_clock::now() - start;
}
} // namespace

// The request server stopped under a logged-in session: a write fails within
// seconds naming the server, the application says it is reconnecting, and
// once the server runs again the session is opened anew, so that another
// client's change reaches the model again and writes go through.
TEST_F(FacadeEndToEndShipped, ALostServerFailsCallsInSecondsAndTheSessionCarriesOnWhenItIsBack)
{
    QELClientApp& client = *app->clientApp();
    ASSERT_EQ(client.MaxRetries(), 0xFFFFFFFFu);
    ASSERT_EQ(client.WaitTime(), 3000u);
    LinkHeard link;
    client.addCallback(QELClientApp::ServerLinkCallback, &LinkHeard::on, reinterpret_cast<unsigned long>(&link));

    // A region of this test, with its "APPLID" loaded.
    QELLOBObj* sys = sysa();
    ASSERT_NE(sys, nullptr) << logs.text();
    char cont[] = "PHYC";
    tagLINKARG arg{cont, x(sys->objID()), 2, 3};
    tagLINKARGV args{1, &arg};
    tagOBJID_CONTEXT context{};
    tagSTRUCT_OBJID newId{};
    ASSERT_EQ(other.CreateObj("CICSW", app->findObjType("CICS")->objTypeID().id(), nullptr, &args, &context, &newId),
              QEL_RET_SUCCESS);
    ASSERT_TRUE(heard.waitFor("co")) << logs.text();
    QELVField* applid = nullptr;
    {
        QELLOBAppLock lock;
        auto* made = dynamic_cast<QELLOBObj*>(app->findObjInMemory(ObjID(newId)));
        ASSERT_NE(made, nullptr);
        applid = made->findAttribute(static_cast<uint32_t>(kApplid));
        ASSERT_NE(applid, nullptr);
    }
    auto write = [&](const char* value) {
        QELLOBAppLock lock;
        QELCallResult::Clear();
        *applid = QELVariant(value);
        return QELCallResult::Last();
    };

    reqsvr.stop();
    QELCallResult refusal;
    EXPECT_LT(timed([&] { refusal = write("APPLW"); }), std::chrono::seconds(10));
    EXPECT_TRUE(refusal.refused());
    EXPECT_EQ(refusal.message().rfind("The request server cannot be reached", 0), 0u) << refusal.message();
    EXPECT_EQ(link.waitFor(false, std::chrono::seconds(10)), QELClientApp::kReconnectingText);
    // Calls while it is away fail as quickly, the client lock free between them.
    EXPECT_LT(timed([&] { EXPECT_FALSE(client.isAlive()); }), std::chrono::seconds(10));
    EXPECT_LT(timed([&] { EXPECT_TRUE(write("APPLX").refused()); }), std::chrono::seconds(10));

    ASSERT_TRUE(reqsvr.start());
    EXPECT_EQ(link.waitFor(true, std::chrono::seconds(30)), QELClientApp::kReconnectedText) << logs.text();

    // The other client's session went with the server too.
    int32_t otherLevel = 0;
    char* text = nullptr;
    ASSERT_EQ(other.Login(nullptr, "admin", "admin-pw", "", "", &otherLevel, &text, nullptr), QEL_RET_SUCCESS);
    ReqSvrClient::Free(text);
    const size_t changes = heard.count("oac");
    tagQELVARIANT v{};
    QELVariant("APPLB").fromTargetToXmit(&v);
    tagQELVFIELD f{kApplid, &v};
    ASSERT_EQ(other.SetObjAttr(&newId, &f, 0), QEL_RET_SUCCESS);
    QELVariant::freeXmit(&v);
    ASSERT_TRUE(heard.waitFor("oac", changes + 1)) << logs.text();
    {
        QELLOBAppLock lock;
        EXPECT_EQ(applid->asString(), "APPLB");
    }
    EXPECT_FALSE(write("APPLC").refused()) << QELCallResult::Last().message();
    EXPECT_TRUE(client.isAlive());
}
