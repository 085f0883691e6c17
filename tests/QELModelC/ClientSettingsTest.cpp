// Settings of the client application: registry, then command line; the
// option scan beside the console's own options; the request-server clients
// it makes; the name of the meta-data cache file.
#include <optional>

#include "ClientAppTestSupport.h"
#include "QELException.h"
#include "ReqSvrClient.h"

using namespace clientapp_test;

namespace {
// What a request server must offer for a client to connect: the interface.
std::unique_ptr<ServerBase> stubRequestServer()
{
    // The clients connect while the application initialises, so this server has to be running
    // before init() is called. It offers ncalrpc alone, the protocol the clients are expected to
    // use when none is set.
    auto server = std::make_unique<ServerBase>("StubReqSvr", nullptr);
    server->AddProtocol("ncalrpc", "veltrix-reqsvr", 4);
    server->AddInterface(RpcInterface{ReqSvrClient::Interface(), "reqsvr", {}});
    server->Run(1, 4, 1);
    return server;
}

// One registry value for set(), which picks the kind by the text: {"RPCHost", "reghost"} is
// written as text, {"RPCMaxRetries", "", 4} as the number 4. An empty text cannot be written this
// way, since it selects the number.
struct Value {
    const char* name;
    std::string text;   // a text value when not empty
    unsigned long number = 0;
};

// The case tables fill this by position, so the order of the fields matters: {"h5", "", "", 1,
// 0xFFFFFFFF, 3000, 0, 100} means host h5, no protocol, no client id, showMsgBox 1, maxRetries
// 0xFFFFFFFF, waitTime 3000, pollingInterval 0 and maxEventsPerPoll 100.
struct Expect {
    std::string host, protocol, clientId;
    uint32_t showMsgBox, maxRetries, waitTime, pollingInterval, maxEventsPerPoll;
};
}  // namespace

// Members are destroyed in reverse order of declaration, so the application goes before the
// recorder attached to it, the server and the environment. Keep app declared after those three.
class ClientSettings : public ::testing::Test {
protected:
    void SetUp() override { server = stubRequestServer(); }

    // Initialises a new application with the arguments (the program name first).
    QELClientApp& init(std::vector<std::string> args)
    {
        // The new application is built before the assignment destroys the old one. Tests that call
        // this in a loop reset app first, so that two applications never overlap.
        app = std::make_unique<QELClientApp>();
        // Attached before initialize(), because the connecting step that the tests look for is
        // reported during it.
        steps.attach(*app);
        m_line = std::make_unique<CommandLine>(std::move(args));
        EXPECT_TRUE(m_line->initialize(*app));
        return *app;
    }

    static void set(const char* path, const std::vector<Value>& values)
    {
        for (const auto& v : values) {
            if (!v.text.empty()) {
                TestEnvironment::setText(HKEY_LOCAL_MACHINE, path, v.name, v.text);
            } else {
                TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, path, v.name, v.number);
            }
        }
    }

    TestEnvironment env;
    std::unique_ptr<ServerBase> server;
    LogCapture logs;
    StepRecorder steps;
    std::unique_ptr<QELClientApp> app;

private:
    std::unique_ptr<CommandLine> m_line;
};

TEST_F(ClientSettings, RegistryThenCommandLine)
{
    // The two polling values live in a key below the workstation key, which is why each case lists
    // them apart from the other settings.
    const std::string notification = std::string(kWorkstation) + "\\Notification";
    struct Case {
        const char* what;
        std::vector<Value> settings, polling;
        std::vector<std::string> args;
        Expect expect;
    };
    const std::vector<Value> registry = {{"RPCClientID", "reg-id"}, {"RPCHost", "reghost"},
                                         {"RPCProtocol", "ncalrpc"}, {"RPCShowMsgBox", "", 0},
                                         {"RPCMaxRetries", "", 4},    {"RPCWaitTime", "", 250}};
    // A polling interval of 1 to 999 is raised to 1000: 500 from the registry and i999 from the
    // command line both give 1000, while 0 and 1000 are kept. In "command line wins" the
    // registry's 4 retries, 250 wait and 5000 interval give way to -R M9, -RW 100 and -NI2500. The
    // letters work in either case, with the number attached or in the next word. In the last case
    // the stray 5 is no option, so -H h6 after it is not read and the host stays empty.
    const std::vector<Case> cases = {
        {"defaults", {}, {}, {"veltrix"}, {"", "", "", 0, 0xFFFFFFFF, 3000, 0, 100}},
        {"registry", registry, {{"PollingInterval", "", 500}, {"MaxEventsPerPoll", "", 7}}, {"veltrix"},
         {"reghost", "ncalrpc", "reg-id", 0, 4, 250, 1000, 7}},
        {"command line wins",
         registry,
         {{"PollingInterval", "", 5000}},
         {"veltrix", "-H", "cmdhost", "-C", "cmd-id", "-p", "ncalrpc", "-NI2500", "-N", "M", "50", "-RI", "-R", "M9",
          "-RW", "100"},
         {"cmdhost", "ncalrpc", "cmd-id", 1, 9, 100, 2500, 50}},
        {"-S names the host; the 1..999 rule on the command line", {}, {}, {"veltrix", "-S", "shost", "-N", "i999"},
         {"shost", "", "", 0, 0xFFFFFFFF, 3000, 1000, 100}},
        {"0 and 1000 stay", {}, {{"PollingInterval", "", 1000}}, {"veltrix", "-N", "I", "0"},
         {"", "", "", 0, 0xFFFFFFFF, 3000, 0, 100}},
        {"1000 from the registry stays", {}, {{"PollingInterval", "", 1000}}, {"veltrix"},
         {"", "", "", 0, 0xFFFFFFFF, 3000, 1000, 100}},
        {"the console's options are stepped over, with their arguments",
         {},
         {},
         {"veltrix", "-l", "/var/log/veltrix", "-t", "-H", "h2", "-x", "-d", "5", "-lDIR", "-n", "name", "-p",
          "ncalrpc"},
         {"h2", "ncalrpc", "", 0, 0xFFFFFFFF, 3000, 0, 100}},
        {"an argument-less option at the end", {}, {}, {"veltrix", "-H", "h3", "-t"},
         {"h3", "", "", 0, 0xFFFFFFFF, 3000, 0, 100}},
        // -N and -R in each form among the console's options, as the console reads them too.
        {"-N and -R with the number in the next word, among the console's options",
         {},
         {},
         {"veltrix", "-N", "I", "500", "-l", "logs", "-R", "M", "9", "-t", "-RW", "100", "-N", "m", "50", "-H", "h4"},
         {"h4", "", "", 0, 9, 100, 1000, 50}},
        {"a letter without a number and a letter that takes none", {}, {}, {"veltrix", "-N", "I", "-R", "I", "-H", "h5"},
         {"h5", "", "", 1, 0xFFFFFFFF, 3000, 0, 100}},
        {"a word after -R I ends the scan", {}, {}, {"veltrix", "-R", "I", "5", "-H", "h6"},
         {"", "", "", 1, 0xFFFFFFFF, 3000, 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment fresh(false);  // hives of this case only
        set(kWorkstation, c.settings);
        set(notification.c_str(), c.polling);
        // The reference points into app, so it must not be used after the reset at the end of the
        // pass.
        QELClientApp& a = init(c.args);
        EXPECT_EQ(a.RPCHost(), c.expect.host);
        EXPECT_EQ(a.RPCProtocol(), c.expect.protocol);
        EXPECT_EQ(a.RPCClientID(), c.expect.clientId);
        EXPECT_EQ(a.ShowMsgBox(), c.expect.showMsgBox);
        EXPECT_EQ(a.MaxRetries(), c.expect.maxRetries);
        EXPECT_EQ(a.WaitTime(), c.expect.waitTime);
        EXPECT_EQ(a.PollingInterval(), c.expect.pollingInterval);
        EXPECT_EQ(a.MaxEventsPerPoll(), c.expect.maxEventsPerPoll);
        // Both clients are made with the settings; empty texts go as null
        // (no host, the local protocol, no client id).
        for (ReqSvrClient* client : {a.RPCClient(), a.PollingRPCClient()}) {
            // A null client ends the whole test here, not just this case, because the lines below
            // dereference it.
            ASSERT_NE(client, nullptr);
            EXPECT_EQ(client->Host(), c.expect.host);
            EXPECT_EQ(client->ClientId(), c.expect.clientId);
            // A literal serves here because each case sets either ncalrpc or nothing, and nothing
            // also ends up as ncalrpc. The application's own RPCProtocol() above still returns the
            // empty text.
            EXPECT_EQ(client->Protocol(), "ncalrpc");
            EXPECT_EQ(client->WaitTime(), c.expect.waitTime);
        }
        // The retry count is compared on this client only; the loop above makes no claim about the
        // polling client's count.
        EXPECT_EQ(a.RPCClient()->MaxRetries(), c.expect.maxRetries);
        ASSERT_NE(a.regKey(), nullptr);
        EXPECT_TRUE(a.regKey()->isValid());
        ASSERT_FALSE(steps.steps.empty());
        EXPECT_EQ(steps.steps[0].step, "AppServerConnect");
        EXPECT_EQ(steps.steps[0].text, "Connecting to Application Server...");
        // The application has to go before this pass's environment does, as app is a member and
        // would otherwise outlive the hives it was initialised from.
        app.reset();
    }
}

// The settings key is made under the machine's root; only when that cannot
// be done are the settings read from the same path under the user's root. A
// hive that cannot be written is made here by a folder in its file's place
// (the super-user may write any file).
TEST_F(ClientSettings, TheUsersKeyStandsInOnlyWhenTheMachinesCannotBeMade)
{
    const std::string notification = std::string(kWorkstation) + "\\Notification";
    struct Case {
        const char* what;
        bool machineWritable, userWritable;
        std::optional<HKEY> keyRoot;  // of the settings key; none without one
        Expect expect;
    };
    // The first case fills the user's hive as well and still expects the defaults, which shows
    // that its values are ignored and not merely absent. The user's interval of 2000 is above the
    // 1000 minimum, so it comes back unchanged.
    const std::vector<Case> cases = {
        {"machine hive writable: its key is made, the user's is not read", true, true, HKEY_LOCAL_MACHINE,
         {"", "", "", 0, 0xFFFFFFFF, 3000, 0, 100}},
        {"machine hive not writable: the user's key", false, true, HKEY_CURRENT_USER,
         {"userhost", "", "user-id", 0, 3, 250, 2000, 100}},
        {"neither: no settings key, the defaults", false, false, std::nullopt,
         {"", "", "", 0, 0xFFFFFFFF, 3000, 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment fresh(false);
        if (c.userWritable) {
            TestEnvironment::setText(HKEY_CURRENT_USER, kWorkstation, "RPCHost", "userhost");
            TestEnvironment::setText(HKEY_CURRENT_USER, kWorkstation, "RPCClientID", "user-id");
            TestEnvironment::setNumber(HKEY_CURRENT_USER, kWorkstation, "RPCMaxRetries", 3);
            TestEnvironment::setNumber(HKEY_CURRENT_USER, kWorkstation, "RPCWaitTime", 250);
            TestEnvironment::setNumber(HKEY_CURRENT_USER, notification.c_str(), "PollingInterval", 2000);
        } else {
            // create_directory makes one level only, so the environment must already have its reg
            // folder. The blocking folder has to stand there before the application opens its
            // keys.
            std::filesystem::create_directory(fresh.file("reg/user.reg"));
        }
        if (!c.machineWritable)
            std::filesystem::create_directory(fresh.file("reg/machine.reg"));
        // init() also expects initialisation to succeed, so having no settings key at all counts
        // as a normal start with defaults.
        QELClientApp& a = init({"veltrix"});
        EXPECT_EQ(a.RPCHost(), c.expect.host);
        EXPECT_EQ(a.RPCClientID(), c.expect.clientId);
        EXPECT_EQ(a.MaxRetries(), c.expect.maxRetries);
        EXPECT_EQ(a.WaitTime(), c.expect.waitTime);
        EXPECT_EQ(a.PollingInterval(), c.expect.pollingInterval);
        // Compares presence in both directions: a key where none is expected fails as much as a
        // missing one. Being an ASSERT, it also guards the dereferences below.
        ASSERT_EQ(a.regKey() != nullptr, c.keyRoot.has_value());
        if (c.keyRoot) {
            EXPECT_TRUE(a.regKey()->isValid());
            EXPECT_EQ(a.regKey()->root(), *c.keyRoot);
        }
        ASSERT_NE(a.RPCClient(), nullptr);
        EXPECT_EQ(a.RPCClient()->Host(), c.expect.host);
        app.reset();
    }
}

TEST_F(ClientSettings, APollingIntervalBelowASecondIsRaisedWithOneNote)
{
    TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, (std::string(kWorkstation) + "\\Notification").c_str(),
                               "PollingInterval", 500);
    init({"veltrix"});
    EXPECT_EQ(app->PollingInterval(), 1000u);
    std::string text = logs.text();
    const std::string note = "Attempt to set polling interval to 500ms. Using 1000ms instead";
    // The second search starts one character past the first match, so it finds the note only if it
    // was logged again.
    size_t at = text.find(note);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(note, at + 1), std::string::npos);
}

TEST_F(ClientSettings, AnOptionWithoutItsArgumentIsRefusedByName)
{
    for (const char* option : {"-C", "-H", "-S", "-p", "-N", "-R"}) {
        SCOPED_TRACE(option);
        CommandLine line({"veltrix", option});
        QELClientApp a;
        // FAIL() returns from the test, so the first option that is accepted hides the results of
        // those after it.
        try {
            line.initialize(a);
            FAIL() << "no exception";
        } catch (const QELException& e) {
            // The message ends with the option as it was typed, for example "... for specified
            // option -C".
            EXPECT_EQ(e.lastText(), std::string("Missing command line parameter for specified option ") + option);
        }
    }
}

namespace {
// Shared by both hooks and not reset between tests, so a test sets it to 0 before counting.
int g_commCalls = 0;
// The hook's result becomes the answer of InitializeRPCClientComm(): 0 gives false, 1 gives true.
int refuse(void*) { ++g_commCalls; return 0; }
int accept(void*) { ++g_commCalls; return 1; }
}  // namespace

TEST_F(ClientSettings, TheCommHookDecidesWhetherTheClientsAreReady)
{
    init({"veltrix"});
    // Zeroed after init(), so only the two explicit calls below count. Setting a hook must not
    // call it: two calls to InitializeRPCClientComm() give exactly 2.
    g_commCalls = 0;
    EXPECT_TRUE(app->SetRPCClientCommCallback(&accept, nullptr));
    EXPECT_TRUE(app->InitializeRPCClientComm());
    EXPECT_TRUE(app->SetRPCClientCommCallback(&refuse, nullptr));
    EXPECT_FALSE(app->InitializeRPCClientComm());
    EXPECT_EQ(g_commCalls, 2);
    // A request server that cannot be reached: false, and a log line why.
    server.reset();
    // The default of 0xFFFFFFFF retries would keep the connection attempt going; with 0 it fails
    // at once and the test can end.
    TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, kWorkstation, "RPCMaxRetries", 0);
    app.reset();
    QELClientApp a;
    CommandLine line;
    // Without a server initialize() itself throws, so the application never gets as far as a comm
    // hook. The cause is then looked for in the log.
    EXPECT_THROW(line.initialize(a), QELException);
    EXPECT_TRUE(logs.contains("cannot reach the request server"));
}

TEST_F(ClientSettings, TheCacheFileIsNamedAfterAPlainHostOnly)
{
    struct Case {
        const char* host;
        bool install;
        std::string expect;  // relative to the install directory, or "./..."
    };
    // A dot inside the name is allowed, as in server1.example, but a slash, a backslash or the
    // name ".." yields an empty path, so a host setting cannot lead the file out of its folder.
    // Without an install directory the file goes to the current one.
    const std::vector<Case> cases = {
        {"server1", false, "./server1.xdr"},
        {"server1.example", true, "Data/server1.example.xdr"},
        {"../up", true, ""},
        {"a/b", false, ""},
        {"a\\b", false, ""},
        {"..", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        TestEnvironment fresh(false);
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kWorkstation, "RPCHost", c.host);
        std::string install = fresh.file("install");
        std::filesystem::create_directories(install);
        if (c.install)
            TestEnvironment::setText(HKEY_CURRENT_USER, QELClientApp::kProductKey, "InstallDirectory", install);
        init({"veltrix"});
        // The test creates the install directory but not its Data folder, so the folder checked
        // below can only come from this call.
        QELString path = app->metaCachePath(true);
        if (c.expect.empty()) {
            EXPECT_TRUE(path.empty()) << path;
        } else if (c.install) {
            EXPECT_EQ(path, install + "/" + c.expect);
            EXPECT_TRUE(std::filesystem::is_directory(install + "/Data"));
        } else {
            EXPECT_EQ(path, c.expect);
        }
        app.reset();
    }
}

TEST_F(ClientSettings, AnInstallDirectoryWhoseDataFolderCannotBeMadeIsReported)
{
    TestEnvironment::setText(HKEY_LOCAL_MACHINE, kWorkstation, "RPCHost", "server1");
    // Neither "missing" nor "parent" exists, so the Data folder has no parent to be made in.
    // Initialising still succeeds; the error appears only when the cache path is asked for.
    TestEnvironment::setText(HKEY_LOCAL_MACHINE, QELClientApp::kProductKey, "InstallDirectory",
                             env.file("missing/parent"));
    init({"veltrix"});
    try {
        app->metaCachePath(true);
        FAIL() << "no exception";
    } catch (const QELException& e) {
        EXPECT_NE(e.lastText().find("Could not create directory \"" + env.file("missing/parent") + "/Data/\""),
                  std::string::npos)
            << e.lastText();
    }
}

// The program the console starts is named by the machine's settings only.
TEST_F(ClientSettings, TheMulticasterPathComesFromTheMachineKeyOnly)
{
    const char* key = QELClientApp::kMultiCasterKey;
    struct Case {
        const char* what;
        const char* machine;  // null: no key; "": the key without the value
        const char* user;
        bool found;
        std::string path;
    };
    // The second and third cases give the user's key a usable path and still expect false with an
    // empty path: neither a missing machine key nor a missing value in it makes the lookup fall
    // back to the user.
    const std::vector<Case> cases = {
        {"machine", "/opt/veltrix/multicaster", "/home/u/multicaster", true, "/opt/veltrix/multicaster"},
        {"only the user's", nullptr, "/home/u/multicaster", false, ""},
        {"machine key without the value", "", "/home/u/multicaster", false, ""},
        {"none", nullptr, nullptr, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment fresh(false);
        if (c.machine) {
            // Constructing the key object is enough to create the key, which is how the "" case
            // gets a key without LocalPath. The block closes it before the lookup.
            QELRegKey k(HKEY_LOCAL_MACHINE, key, 1);
            if (*c.machine) k.SetValue("LocalPath", c.machine);
        }
        if (c.user) TestEnvironment::setText(HKEY_CURRENT_USER, key, "LocalPath", c.user);
        // This application is never initialised; the lookup works from the registry alone.
        QELClientApp a;
        QELString path;
        EXPECT_EQ(a.GetMultiCasterPath(key, path), c.found);
        EXPECT_EQ(path, c.path);
    }
}
