// The session of the client application against the stand-in request server
// (a child process) and a multicaster that the login starts through
// "LocalPath", as a console does.
#include <fstream>
#include <iterator>

#include "ClientAppTestSupport.h"
#include "MulticasterClient.h"
#include "QELClientDBContext.h"
#include "QELException.h"
#include "QELMethodParam.h"
#include "ReqSvrClient.h"
#include "XCMETHOD_PARAMS.h"

using namespace clientapp_test;

namespace {
const char* kMultiCaster = QELClientApp::kMultiCasterKey;
const char* kProduct = QELClientApp::kProductKey;

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

class ClientSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kWorkstation, "RPCProtocol", "ncalrpc");
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kWorkstation, "RPCHost", "testhost");
        TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, kWorkstation, "RPCMaxRetries", 1);
        TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, kWorkstation, "RPCWaitTime", 300);
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kMultiCaster, "LocalPath", std::string("\"") + VELTRIX_MULTICASTER + "\"");
        TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, kMultiCaster, "StartWaitTime", 15000);
        std::filesystem::create_directories(env.file("install"));
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kProduct, "InstallDirectory", env.file("install"));
        ASSERT_TRUE(reqsvr.start());
    }

    void TearDown() override
    {
        app.reset();
        stopStartedPrograms();
        reqsvr.stop();
    }

    // A client application as the console makes one.
    QELClientApp& makeApp(std::vector<std::string> args = {"veltrix"})
    {
        app.reset();
        app = std::make_unique<QELClientApp>();
        g_theQELAbstractApp = app.get();
        app->SetNotifyServerFactory(notifyServerFactory(pushed));
        app->SetNotifyHandler(&polled);
        steps.attach(*app);
        m_line = std::make_unique<CommandLine>(std::move(args));
        EXPECT_TRUE(m_line->initialize(*app));
        steps.steps.clear();
        return *app;
    }

    bool login(const char* user = "operator", const char* password = "op-pw")
    {
        level = 12345;
        message = "stale";
        return app->login(nullptr, user, password, level, message);
    }

    std::string cachePath() const { return env.file("install") + "/Data/testhost.xdr"; }

    TestEnvironment env;
    ReqSvrProcess reqsvr{env};
    RecordingHandler pushed, polled;
    StepRecorder steps;
    LogCapture logs;
    std::unique_ptr<QELClientApp> app;
    int32_t level = 0;
    QELString message;

private:
    std::unique_ptr<CommandLine> m_line;
};

TEST_F(ClientSession, LoginStartsTheMulticasterReportsEveryStepAndLogoutClosesTheSession)
{
    makeApp();
    ASSERT_TRUE(login()) << message << "\n" << logs.text();
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(app->LoggedIn());
    EXPECT_EQ(steps.names(), (std::vector<std::string>{"NotifyHandlerStart", "MulticasterStart", "MulticasterConnect",
                                                        "AppServerConnect", "AppServerLogin", "MulticasterLogin",
                                                        "InitDataModel"}));
    const std::vector<std::pair<std::string, int>> texts = {
        {"Starting Notification Handler...", 1}, {"Starting Multicaster...", 0}, {"Connecting to Multicaster.", 1},
        {"Connecting to Application Server...", 1}, {"Logging in to Application Server...", 1},
        {"Logging in to Multicaster...", 1}, {"Initializing Data Model...", 1}};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(steps.steps[i].text, texts[i].first);
        EXPECT_EQ(steps.steps[i].first, texts[i].second) << steps.steps[i].step;
        EXPECT_EQ(steps.steps[i].cont, 1);
    }
    EXPECT_TRUE(logs.contains("Multicaster has signaled it is initialized."));
    EXPECT_EQ(app->GetUsername(), "operator");
    EXPECT_EQ(app->GetPassword(), "op-pw");
    EXPECT_EQ(app->GetServer(), "testhost");
    EXPECT_EQ(app->GetLoginAuthority(), 1);
    EXPECT_FALSE(app->MultiCasterBinding().empty());
    EXPECT_FALSE(std::string(app->GetBindingString()).empty());
    EXPECT_TRUE(app->IsMultiCasterRunning());
    EXPECT_TRUE(app->isAlive());
    ASSERT_NE(app->rootObj(), nullptr);
    EXPECT_NE(app->findObjType("BUSC"), nullptr);

    std::vector<QELString*> authorities;
    EXPECT_TRUE(app->loginAuthorities(authorities));
    EXPECT_FALSE(authorities.empty());
    for (auto* a : authorities) delete a;

    // A second login while logged in contacts nobody and reports nothing.
    steps.steps.clear();
    EXPECT_TRUE(login());
    EXPECT_TRUE(steps.steps.empty());

    EXPECT_TRUE(app->logout());
    EXPECT_FALSE(app->LoggedIn());
    EXPECT_TRUE(app->GetPassword().empty());
    EXPECT_TRUE(app->logout());  // not logged in: nothing to do

    // Logged in again: the multicaster answers now, so it is neither started
    // nor waited for.
    steps.steps.clear();
    ASSERT_TRUE(login());
    EXPECT_EQ(steps.names(), (std::vector<std::string>{"NotifyHandlerStart", "AppServerConnect", "AppServerLogin",
                                                        "MulticasterLogin", "InitDataModel"}));
}

TEST_F(ClientSession, RefusedLoginsAnswerFalseWithTheServersWordsAndNoStaleLevel)
{
    makeApp();
    ASSERT_TRUE(login());
    EXPECT_EQ(level, 1);
    ASSERT_TRUE(app->logout());

    // The level of the earlier login must not authorise this one.
    EXPECT_FALSE(login("operator", "wrong"));
    EXPECT_NE(level, 1);
    EXPECT_NE(level, 12345);
    EXPECT_EQ(message, "Invalid user name or password");
    EXPECT_FALSE(app->LoggedIn());
    EXPECT_FALSE(login("nobody", "op-pw"));
    EXPECT_FALSE(app->LoggedIn());
}

TEST_F(ClientSession, ALogoutTheServerCannotTakeStillClosesTheSession)
{
    makeApp();
    ASSERT_TRUE(login());
    reqsvr.stop();
    EXPECT_FALSE(app->logout());
    EXPECT_FALSE(app->LoggedIn());
    EXPECT_TRUE(app->GetPassword().empty());
}

TEST_F(ClientSession, RequestServerDownFailsInBoundedTime)
{
    makeApp();
    reqsvr.stop();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(login());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(app->LoggedIn());
    EXPECT_TRUE(logs.contains("cannot reach the request server")) << logs.text();
    EXPECT_FALSE(app->isAlive());

    // With the server down at start, initialisation fails with a clear text.
    app.reset();
    auto fresh = std::make_unique<QELClientApp>();
    CommandLine line;
    try {
        line.initialize(*fresh);
        FAIL() << "no exception";
    } catch (const QELException& e) {
        EXPECT_EQ(e.lastText(), "RPC client initialization failed");
    }
}

// With the settings as shipped (no "RPCMaxRetries", no "RPCWaitTime": try
// until the server answers, 3 s apart) a server that is not there is said
// within seconds, with the reason, and never as a wrong password; once it
// runs, the next attempt logs in.
TEST_F(ClientSession, WithTheShippedSettingsAMissingServerIsSaidInSecondsAndTheNextAttemptLogsIn)
{
    {
        QELRegKey key(HKEY_LOCAL_MACHINE, kWorkstation, 1);
        key.DeleteValue("RPCMaxRetries");
        key.DeleteValue("RPCWaitTime");
    }
    makeApp();
    ASSERT_EQ(app->MaxRetries(), 0xFFFFFFFFu);
    ASSERT_EQ(app->WaitTime(), 3000u);
    reqsvr.stop();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(login());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(message.rfind("The request server cannot be reached: ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("The request server cannot be reached: ").size());
    EXPECT_EQ(level, 12345);  // no level written: not a refused password
    EXPECT_FALSE(app->LoggedIn());

    ASSERT_TRUE(reqsvr.start());
    EXPECT_TRUE(login()) << message << "\n" << logs.text();

    // Down at start: initialisation fails as quickly, the client keeping why.
    app.reset();
    reqsvr.stop();
    auto fresh = std::make_unique<QELClientApp>();
    CommandLine line;
    start = std::chrono::steady_clock::now();
    EXPECT_THROW(line.initialize(*fresh), QELException);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_NE(fresh->RPCClient(), nullptr);
    EXPECT_FALSE(fresh->RPCClient()->LastError().empty());
}

// Programs that do not become a ready multicaster: the login answers false
// after a bounded wait, with a log line naming why.
TEST_F(ClientSession, AMulticasterThatNeverBecomesReadyFailsTheLoginInBoundedTime)
{
    // A program that ends at once is given a wait long enough for it to end
    // even on a loaded machine; the wait itself is timed with a short one.
    struct Case {
        std::string localPath;
        uint32_t waitMs;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"/bin/sleep 30", 700, "did not signal that it is ready within 700 ms"},
        {"/bin/true", 5000, "ended before it was ready"},
        {env.file("no-such-program"), 5000, "cannot start"},
        {"", 5000, "no program to start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localPath);
        TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, kMultiCaster, "StartWaitTime", c.waitMs);
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kMultiCaster, "LocalPath", c.localPath);
        makeApp();
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(login());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(logs.contains(c.logged)) << logs.text();
        EXPECT_EQ(steps.names(), (std::vector<std::string>{"NotifyHandlerStart", "MulticasterStart"}));
        stopStartedPrograms(reqsvr.pid());
    }
}

TEST_F(ClientSession, AProgressCallbackCanCancelTheMulticasterConnection)
{
    makeApp();
    steps.cancelAtConnect = true;
    EXPECT_FALSE(login());
    EXPECT_EQ(steps.names().back(), "MulticasterConnect");
    EXPECT_FALSE(app->LoggedIn());
}

TEST_F(ClientSession, MetaDatabaseIsCachedAndTheCacheIsUsedWhileItsStampIsCurrent)
{
    makeApp();
    ASSERT_TRUE(login());
    const ObjClassRow* root = app->metaDatabase().objClass("ROOT");
    ASSERT_NE(root, nullptr);
    const QELString serverDescr = root->descr;
    std::vector<uint8_t> first = readFile(cachePath());
    ASSERT_FALSE(first.empty());
    XCMETHOD_PARAMS decoded(first.data(), first.size());
    ASSERT_TRUE(decoded.valid());
    ASSERT_NE(app->metaDatabase().method("GetNotifications"), nullptr);
    app.reset();

    // A cache with the server's stamp is used as it stands: change a
    // description in it and the new description is what the login loads.
    tagMETHOD_PARAMS* list = decoded.params();
    uint32_t n = list->count;
    QELMethodParam names(list, n - 2);
    bool changed = false;
    tagQELVARIANT replacement{};
    struct Release {
        tagQELVARIANT& v;
        ~Release() { QELVariant::freeXmit(&v); }
    } release{replacement};
    for (uint32_t i = 1; i + 2 <= n && !changed; ++i) {
        if (names.cell(i, 0).asString() != "obj_class") continue;
        tagQELDBTABLE* t = list->params[i - 1].table;
        int cidCol = -1, descrCol = -1;
        for (uint32_t c = 0; c < t->columns->count; ++c) {
            if (QELString(t->columns->descs[c].name) == "cid") cidCol = static_cast<int>(c);
            if (QELString(t->columns->descs[c].name) == "descr") descrCol = static_cast<int>(c);
        }
        ASSERT_GE(cidCol, 0);
        ASSERT_GE(descrCol, 0);
        for (uint32_t r = 0; r < t->rowCount; ++r) {
            QELVariant cid;
            cid.fromXmitToTarget(t->rows[r]->values[cidCol]);
            if (cid.asString() != "ROOT") continue;
            // The arena of the decoded list keeps the old value; the new one
            // is released below.
            QELVariant(QELString("from the cache")).fromTargetToXmit(&replacement);
            t->rows[r]->values[descrCol] = &replacement;
            changed = true;
        }
    }
    ASSERT_TRUE(changed);
    std::vector<uint8_t> edited;
    ASSERT_TRUE(XCMETHOD_PARAMS(list).encode(edited));
    writeFile(cachePath(), edited);

    makeApp();
    ASSERT_TRUE(login());
    EXPECT_EQ(app->metaDatabase().objClass("ROOT")->descr, "from the cache");
    EXPECT_EQ(readFile(cachePath()), edited);  // not rewritten
    app.reset();

    // Another stamp in the cache: the server's reply is used and the file
    // rewritten with it.
    for (uint32_t p = 0; p < n; ++p)
        if (p == n - 1) list->params[p].value.u.longVal += 1;
    std::vector<uint8_t> stale;
    ASSERT_TRUE(XCMETHOD_PARAMS(list).encode(stale));
    writeFile(cachePath(), stale);
    makeApp();
    ASSERT_TRUE(login());
    EXPECT_EQ(app->metaDatabase().objClass("ROOT")->descr, serverDescr);
    EXPECT_EQ(readFile(cachePath()), first);
}

TEST_F(ClientSession, AnUnusableCacheCountsAsNoCacheAndIsReplaced)
{
    makeApp();
    ASSERT_TRUE(login());
    std::vector<uint8_t> good = readFile(cachePath());
    app.reset();

    std::vector<std::vector<uint8_t>> broken = {
        {},                                                        // empty
        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),  // cut short
        std::vector<uint8_t>(good.size(), 0x5A),                   // not an encoding
    };
    for (const auto& bytes : broken) {
        writeFile(cachePath(), bytes);
        makeApp();
        ASSERT_TRUE(login()) << logs.text();
        EXPECT_NE(app->metaDatabase().objClass("ROOT"), nullptr);
        EXPECT_EQ(readFile(cachePath()), good);
        app.reset();
    }
    // No temporary files stay behind.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(env.file("install") + "/Data")) {
        ++files;
        EXPECT_EQ(e.path().filename(), "testhost.xdr");
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(ClientSession, AHostNameThatIsNotAPlainNameIsNeverAFileName)
{
    for (const char* host : {"../escape", "a/b", "a\\b", ".."}) {
        SCOPED_TRACE(host);
        TestEnvironment::setText(HKEY_LOCAL_MACHINE, kWorkstation, "RPCHost", host);
        makeApp();
        EXPECT_TRUE(app->metaCachePath(false).empty());
        ASSERT_TRUE(login());  // the meta database still loads, uncached
        EXPECT_NE(app->metaDatabase().objClass("ROOT"), nullptr);
        app.reset();
    }
    EXPECT_FALSE(std::filesystem::exists(env.file("escape.xdr")));
    EXPECT_FALSE(std::filesystem::exists(env.file("install") + "/escape.xdr"));
    EXPECT_FALSE(std::filesystem::exists(env.file("install") + "/Data"));
}

TEST_F(ClientSession, TheDatabaseContextLoadsTheSameMetaTablesAsTheBundle)
{
    makeApp();
    ASSERT_TRUE(login());
    QELMetaDatabase meta;
    QELClientDBContext context(app->RPCClient(), nullptr);
    ASSERT_TRUE(context.initialize(meta));
    EXPECT_EQ(meta.objClasses().size(), app->metaDatabase().objClasses().size());
    EXPECT_EQ(meta.methods().size(), app->metaDatabase().methods().size());
    EXPECT_EQ(meta.objAttrs().size(), app->metaDatabase().objAttrs().size());

    // Row by row through a query.
    struct Rows {
        std::vector<QELString> cids;
    } rows;
    ASSERT_TRUE(context.processQuery(
        [](void* ctx, QELDBRow& row) {
            const QELDBColumn* cid = row.find("cid");
            static_cast<Rows*>(ctx)->cids.push_back(cid ? cid->text() : QELString("?"));
            return 0;
        },
        "select cid, descr from obj_class where 1 = 1", &rows));
    EXPECT_EQ(rows.cids.size(), app->metaDatabase().objClasses().size());
    EXPECT_NE(std::find(rows.cids.begin(), rows.cids.end(), "ROOT"), rows.cids.end());
}

// The polling thread against the server's "GetNotifications": another
// client's changes reach the handler; "Enabled" 0 suspends the calls.
TEST_F(ClientSession, PollingDeliversChangesAndFollowsEnabled)
{
    const std::string notification = std::string(kWorkstation) + "\\Notification";
    TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, notification.c_str(), "PollingInterval", 1000);
    makeApp();
    ASSERT_EQ(app->PollingInterval(), 1000u);
    ASSERT_TRUE(login());
    ASSERT_TRUE(app->PollingThreadRunning());

    // Another console makes a host in the business container (BUSC 1).
    auto other = std::make_unique<ReqSvrClient>(nullptr, nullptr, "ncalrpc", 0, 300, 1);
    ASSERT_TRUE(other->initialize());
    int32_t otherLevel = 0;
    char* text = nullptr;
    ASSERT_EQ(other->Login(nullptr, "admin", "admin-pw", "", "", &otherLevel, &text, nullptr), QEL_RET_SUCCESS);
    ReqSvrClient::Free(text);
    auto create = [&](const char* name) {
        tagLINKARG arg{const_cast<char*>("PHYC"), {1, 13}, 2, 3};
        tagLINKARGV args{1, &arg};
        tagSTRUCT_OBJID id{};
        tagQEL_RET r =
            other->CreateObj(name, ObjTypeID(ObjTypeID::codeToID("WNTH")).id(), nullptr, &args, nullptr, &id);
        EXPECT_EQ(r, QEL_RET_SUCCESS);
        return id;
    };

    // The first cycle only learns the current event number.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (app->LastEventNumber() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    tagSTRUCT_OBJID made = create("Polled one");
    ASSERT_TRUE(polled.waitFor(1)) << logs.text();
    auto seen = polled.seen();
    EXPECT_EQ(seen[0].kind, "co");
    EXPECT_EQ(seen[0].objNum, made.objNum);
    EXPECT_EQ(seen[0].text, "Polled one");

    // Suspended: nothing is fetched while "Enabled" is 0.
    TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, notification.c_str(), "Enabled", 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the current cycle ends
    size_t before = polled.count();
    create("While suspended");
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    EXPECT_EQ(polled.count(), before);
    TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, notification.c_str(), "Enabled", 1);
    ASSERT_TRUE(polled.waitFor(before + 1));
    EXPECT_EQ(polled.seen()[before].text, "While suspended");

    // Events the client does not handle (a rename) are logged and skipped.
    ASSERT_EQ(other->RenameObj(&made, "Renamed"), QEL_RET_SUCCESS);
    EXPECT_TRUE(logs.waitFor("Not handling notification type 10")) << logs.text();

    // Logout stops the thread at once.
    auto start = std::chrono::steady_clock::now();
    app->logout();
    EXPECT_FALSE(app->PollingThreadRunning());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10000));
}

// A server that goes away: each failed poll is logged and the thread polls
// again at the next interval, opening its session anew once the server is
// back.
TEST_F(ClientSession, PollingRecoversWhenTheServerComesBack)
{
    const std::string notification = std::string(kWorkstation) + "\\Notification";
    TestEnvironment::setNumber(HKEY_LOCAL_MACHINE, notification.c_str(), "PollingInterval", 1000);
    makeApp();
    ASSERT_TRUE(login());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (app->LastEventNumber() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t events = app->LastEventNumber();
    reqsvr.stop();
    ASSERT_TRUE(logs.waitFor("failure of GetNotifications method")) << logs.text();
    EXPECT_TRUE(app->PollingThreadRunning());
    ASSERT_TRUE(reqsvr.start());

    auto other = std::make_unique<ReqSvrClient>(nullptr, nullptr, "ncalrpc", 0, 300, 1);
    ASSERT_TRUE(other->initialize());
    int32_t otherLevel = 0;
    char* text = nullptr;
    ASSERT_EQ(other->Login(nullptr, "admin", "admin-pw", "", "", &otherLevel, &text, nullptr), QEL_RET_SUCCESS);
    ReqSvrClient::Free(text);
    tagLINKARG arg{const_cast<char*>("PHYC"), {1, 13}, 2, 3};
    tagLINKARGV args{1, &arg};
    tagSTRUCT_OBJID id{};
    ASSERT_EQ(other->CreateObj("After the restart", ObjTypeID(ObjTypeID::codeToID("WNTH")).id(), nullptr, &args,
                               nullptr, &id),
              QEL_RET_SUCCESS);
    ASSERT_TRUE(polled.waitFor(1)) << logs.text();
    EXPECT_EQ(polled.seen().back().text, "After the restart");
    EXPECT_GT(app->LastEventNumber(), events);
}
