/*
 * Gives each test a store, a request server and a multicaster of its own, and hands out consoles
 * on demand. A change made through a console's request client goes to the server, on to the
 * multicaster named at login, and comes back through the notification server of each console into
 * its handler. SetUp starts the servers in the order in which they depend on each other, and
 * TearDown takes the consoles away before it stops them. Members are declared so that whatever
 * others refer to is destroyed after them.
 */
#pragma once
// The stand-in application server in-process for tests: a request server on
// a free TCP port with the sample model, a multicaster on a private
// "ncalrpc" endpoint, and consoles that log in the way the model library
// does (notification server first, then the request server, then the
// multicaster) and record every notification they receive.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../fixtures/RecordingNotifyHandler.h"
#include "../../fixtures/SampleModelDb.h"
#include "MulticasterServer.h"
#include "QELNotifyInterfaces.h"
#include "ReqSvrClient.h"
#include "ReqSvrServer.h"
#include "RpcBindingString.h"
#include "SampleModel.h"
#include "ServerBase.h"
#include "StoreFixture.h"

// A console: its notification server and its two clients.
class TestConsole {
public:
    TestConsole(const QELString& reqSvrPort, const std::string& multicasterEndpoint)
        : server("TestConsole", nullptr),
          reqsvr(nullptr, "127.0.0.1", "ncacn_ip_tcp", 0, 2000, 2),
          multicaster("Workstation", nullptr, nullptr, multicasterEndpoint.c_str()) {
        server.AddProtocol("ncalrpc", nullptr, 20);
        // The three lambdas hold this object's address, so a console must stay where it was built.
        server.AddInterface(QELNotifyInterfaces::ModelNotifications([this] { return &handler; }));
        server.AddInterface(QELNotifyInterfaces::Probes([this] { return &handler; }));
        server.AddInterface(QELNotifyInterfaces::Invalidations([this] { return &handler; }));
        server.Run(1, 20, 1);
        // Read once the server runs; login passes this binding to both servers as the address for
        // notifications.
        server.GetBindingString("ncalrpc", notifyBinding);
        reqsvr.SetEndpoint(reqSvrPort);
    }
    // Stops the calls coming in before any member is destroyed.
    ~TestConsole() { server.Stop(); }

    // The login of the model library; answers the level the request server wrote.
    int32_t login(const char* user, const char* password, tagQEL_RET* result = nullptr) {
        EXPECT_TRUE(multicaster.initialize());
        char* mcBinding = nullptr;
        error_status_t st = 0;
        // The request server gets this binding with the login and publishes the session's changes
        // there.
        multicaster.GetBindingString("ncacn_ip_tcp", &mcBinding, &st);
        multicasterBinding = mcBinding ? mcBinding : "";
        MulticasterClient::Free(mcBinding);
        EXPECT_TRUE(reqsvr.initialize());
        int32_t level = 0;
        char* message = nullptr;
        tagQEL_RET r = reqsvr.Login(nullptr, user, password, multicasterBinding.c_str(), notifyBinding.c_str(), &level,
                                    &message, nullptr);
        lastMessage = message ? message : "";
        ReqSvrClient::Free(message);
        if (result) *result = r;
        // Only a console that the request server let in, with a level above 0, logs in to the
        // multicaster as well.
        if (r == QEL_RET_SUCCESS && level > 0) {
            // Starts at a value other than 0, so the check below also shows that the call wrote
            // the status.
            st = 1;
            EXPECT_EQ(multicaster.Login(user, password, notifyBinding.c_str(), &st), QEL_RET_SUCCESS);
            EXPECT_EQ(st, 0u);
        }
        return level;
    }

    // Declared before the server, and so destroyed after it, because the server's interfaces point
    // to it.
    RecordingHandler handler;
    ServerBase server;
    ReqSvrClient reqsvr;
    MulticasterClient multicaster;
    QELString notifyBinding;
    std::string multicasterBinding;
    std::string lastMessage;
};

class AppServerHarness : public ::testing::Test {
protected:
    void SetUp() override {
        // Private "ncalrpc" endpoints for this test.
        setenv("XDG_RUNTIME_DIR", dir.file("").c_str(), 1);
        SampleModelDb::copyTo(dir.file("model.db"));
        store = std::make_unique<ReqSvrStore>(dir.file("model.db"), ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::addUsers(*store, {{"operator", 1, "op-pw"}, {"admin", 2, "admin-pw"}}, 1000);
        ReqSvrServer::Options o;
        // Port 0 lets the system pick a free port, which is read back from the binding string
        // below.
        o.tcpEndpoint = "0";
        o.probeInterval = std::chrono::milliseconds(0);
        reqsvr = std::make_unique<ReqSvrServer>(*store, o);
        ASSERT_TRUE(reqsvr->Start());
        auto b = RpcBindingString::parse(reqsvr->BindingString("ncacn_ip_tcp"));
        ASSERT_TRUE(b.has_value());
        reqsvrPort = b->endpoint;
        MulticasterServer::Options mo;
        // The same name that console() gives its clients.
        mo.localEndpoint = "test-multicaster";
        mo.retryPause = std::chrono::milliseconds(10);
        mo.consoleWait = std::chrono::milliseconds(200);
        multicaster = std::make_unique<MulticasterServer>(mo);
        ASSERT_TRUE(multicaster->Start());
    }
    // Runs even when an ASSERT ended SetUp early, hence the tests for null.
    void TearDown() override {
        consoles.clear();
        if (multicaster) multicaster->Stop();
        if (reqsvr) reqsvr->Stop();
    }

    TestConsole& console() {
        // Held by pointer, so references handed out earlier stay valid when the vector grows.
        consoles.push_back(std::make_unique<TestConsole>(reqsvrPort, "test-multicaster"));
        return *consoles.back();
    }

    // First member, so the folder outlives the store whose database file lies in it.
    TempDir dir;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> reqsvr;
    std::unique_ptr<MulticasterServer> multicaster;
    std::vector<std::unique_ptr<TestConsole>> consoles;
    QELString reqsvrPort;
};
