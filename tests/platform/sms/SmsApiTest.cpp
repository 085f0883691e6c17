/*
 * Runs the Sms calls against a site database that the fixture makes, from connecting and walking
 * folders to reading scalars and closing handles. The usual path is to connect, open a container,
 * set filters if wanted, populate it and go down by folder ids with Folder. Folder handles carry
 * their own cursors, so Ids and NextScalar use up what they read and a second walk needs
 * SmsRewind. Folder and Child hand an open folder to the caller, who closes it, while containers
 * are mostly left for the disconnect in Connection's destructor, which ends the handles of that
 * connection.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SmsApi.h"
#include "SmsSiteFixture.h"

namespace {

// Gives a set of connection values that the fixture's database accepts. The refusal tests start
// from it and spoil one value at a time, so the status they get back can be put down to that
// value.
SmsConnectParams Params(const std::string& server, const char* database = SmsSiteFixture::kDatabase)
{
    SmsConnectParams p{};
    p.dataSourceKind = kSmsSqlDataSource;
    p.server = server.c_str();
    p.database = database;
    p.userName = "reader";
    p.password = "secret";
    p.key = "";
    return p;
}

// A connection that is let go at the end of the test.
struct Connection {
    // Keeps the status for the test to check, because a gtest ASSERT needs a function returning
    // void and can't stand in a constructor. A refused connection leaves the handle at 0.
    explicit Connection(const std::string& server)
    {
        SmsConnectParams p = Params(server);
        status = SmsDataSourceConnect(&p, &handle);
    }
    ~Connection()
    {
        // Zero means that no connection was made, so there is nothing to let go.
        if (handle)
            SmsDataSourceDisconnect(handle);
    }
    SmsHandle handle = 0;
    SmsStatus status = kSmsOk;
};

// Packs two C strings into the fixed fields of a token. Clearing the record first and copying at
// most size minus one bytes keeps a NUL at the end of both fields; a longer text is cut without
// notice.
SmsTokenRecord Token(const char* name, const char* value, int32_t relOp)
{
    SmsTokenRecord t;
    std::memset(&t, 0, sizeof t);
    std::strncpy(t.name, name, sizeof t.name - 1);
    std::strncpy(t.value, value, sizeof t.value - 1);
    t.relOp = relOp;
    return t;
}

// One row of a filter table: the token's texts and operator, with the join that SmsAddToken takes
// as a separate argument.
struct TokenSpec {
    int32_t andOr;
    const char* name;
    const char* value;
    int32_t relOp;
};

// Sets a filter of `type` with `tokens` on the container (none: no filter).
void SetFilter(SmsHandle conn, SmsHandle container, uint32_t type, const std::vector<TokenSpec>& tokens)
{
    if (tokens.empty())
        return;
    SmsHandle filter = 0;
    // A failing ASSERT leaves this helper alone, not the test that called it, so the test goes on
    // with a container that lacks the filter.
    ASSERT_EQ(SmsCreateFilter(type, conn, &filter), kSmsOk);
    for (const TokenSpec& t : tokens) {
        SmsTokenRecord token = Token(t.name, t.value, t.relOp);
        // Adding at the end keeps the tokens in the order of the table, which matters to a reader
        // of the and/or cases.
        ASSERT_EQ(SmsAddToken(filter, t.andOr, &token, kSmsAtEnd), kSmsOk) << t.name;
    }
    ASSERT_EQ(SmsSetFilter(container, filter), kSmsOk);
    // The filter handle is closed before the caller populates the container. The filtered results
    // below show that the container still applies the filter after that.
    ASSERT_EQ(SmsCloseFilter(filter), kSmsOk);
}

// Uses EXPECT instead of ASSERT because the function returns a value. After a failure the handle
// is returned all the same, and the calls made with it fail in turn.
SmsHandle PopulatedContainer(SmsHandle conn)
{
    SmsHandle container = 0;
    EXPECT_EQ(SmsOpenContainer(kSmsSiteContainer, conn, &container), kSmsOk);
    EXPECT_EQ(SmsPopulate(container, 0, nullptr), kSmsOk);
    return container;
}

std::string Id(SmsHandle folder)
{
    char id[1024];
    return SmsGetFolderID(folder, id, sizeof id) == kSmsOk ? std::string(id) : std::string("<no id>");
}

// The ids of the folders below `parent` (of `type`), each handle closed.
std::vector<std::string> Ids(SmsHandle parent, uint32_t type = kSmsAnyFolder)
{
    std::vector<std::string> ids;
    SmsHandle folder = 0;
    SmsStatus r;
    // Starts wherever the cursor of the parent stands and doesn't rewind, which lets tests see
    // what is left after a partial walk. The status is kept because the loop also stops on errors.
    while ((r = SmsGetNextFolder(parent, type, &folder)) == kSmsOk) {
        ids.push_back(Id(folder));
        EXPECT_EQ(SmsCloseFolder(folder), kSmsOk);
    }
    // Tells a proper end from a walk cut short by an error, which would otherwise look like a
    // shorter list.
    EXPECT_EQ(r, kSmsNoMoreData);
    // After at least one folder the variable held a handle that is now closed. The last call has
    // to set it back to 0, so that no stale handle is left with the caller.
    EXPECT_EQ(folder, 0u);
    return ids;
}

// The handle of the first folder below `parent` whose id is `id`.
SmsHandle Child(SmsHandle parent, const std::string& id)
{
    // Rewinding first makes the search independent of earlier walks. It also moves the parent's
    // cursor, which ends up just behind the folder that was found.
    SmsRewind(parent, kSmsRewindFolders);
    SmsHandle folder = 0;
    while (SmsGetNextFolder(parent, kSmsAnyFolder, &folder) == kSmsOk) {
        if (Id(folder) == id)
            return folder;
        // Folders passed over are closed here; the matching one stays open and belongs to the
        // caller.
        SmsCloseFolder(folder);
    }
    // Records a failure without stopping the test. The 0 that follows is passed on, so later calls
    // on it fail as well.
    ADD_FAILURE() << "no folder " << id;
    return 0;
}

// Follows ids from the container down.
SmsHandle Folder(SmsHandle container, const std::vector<std::string>& ids)
{
    SmsHandle at = container;
    for (const std::string& id : ids) {
        SmsHandle next = Child(at, id);
        // Closes the folders on the way but not the container, which is the caller's. For S01 then
        // DOM, S01 is closed once DOM is open, so a folder has to stay usable after its parent is
        // closed. An empty path gives back the container itself.
        if (at != container)
            SmsCloseFolder(at);
        at = next;
    }
    return at;
}

using Ids_ = std::vector<std::string>;

// gtest makes a new object for each test, so each one gets its own fixture and can add files
// without disturbing the others. SetUp checks the fixture because its constructor can't stop a
// test; a fatal failure there skips the test body.
class SmsApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_site.ok()) << m_site.error(); }
    SmsSiteFixture m_site;
};

TEST_F(SmsApiTest, ConnectionsThatCannotBeMadeAreRefusedWithoutAHandle)
{
    const std::string server = m_site.Server();
    // An empty kind keeps the one from Params. The rows part malformed values, which give
    // kSmsInvalidParameter, from well-formed ones that lead to no file, which give
    // kSmsConnectFailed.
    struct Case {
        const char* what;
        std::optional<uint32_t> kind;
        std::string server;
        const char* database;
        SmsStatus expected;
    } cases[] = {
        {"another kind of data source", 1u, server, "SMS", kSmsUnsupported},
        {"no server", {}, "", "SMS", kSmsInvalidParameter},
        {"a relative server", {}, "sms/sites", "SMS", kSmsInvalidParameter},
        {"no database", {}, server, "", kSmsInvalidParameter},
        {"a database that climbs", {}, server, "..", kSmsInvalidParameter},
        {"a database of the folder itself", {}, server, ".", kSmsInvalidParameter},
        {"a database with a path", {}, server, "../SMS", kSmsInvalidParameter},
        {"a database that is not there", {}, server, "Other", kSmsConnectFailed},
        {"a server that is not there", {}, server + "/missing", "SMS", kSmsConnectFailed},
    };
    for (const Case& c : cases) {
        SmsConnectParams p = Params(c.server, c.database);
        if (c.kind)
            p.dataSourceKind = *c.kind;
        // Starts from a value that isn't 0, so the check below proves that the failed call cleared
        // the handle and didn't merely leave it alone.
        SmsHandle handle = 12345;
        EXPECT_EQ(SmsDataSourceConnect(&p, &handle), c.expected) << c.what;
        EXPECT_EQ(handle, 0u) << c.what;
    }
    SmsHandle handle = 0;
    EXPECT_EQ(SmsDataSourceConnect(nullptr, &handle), kSmsInvalidParameter);
    SmsConnectParams p = Params(server);
    EXPECT_EQ(SmsDataSourceConnect(&p, nullptr), kSmsInvalidParameter);
    // The file named by the database is the only one opened: nothing is made.
    EXPECT_FALSE(std::filesystem::exists(m_site.dir().file("Other.db")));
}

TEST_F(SmsApiTest, FilesThatAreNoSiteDatabaseAreRefused)
{
    // Makes a database file by running a script, since sqlite3_open creates a file that isn't
    // there. The ASSERTs return from the lambda and not from the test.
    auto sqlite = [](const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    // A file that can be read but isn't a site database gives kSmsNotSiteDatabase. The folder
    // bearing a database name can't be opened as a file at all, hence the other status in the last
    // row.
    struct Case {
        const char* what;
        std::string name;
        std::function<void(const std::string&)> make;
        SmsStatus expected;
    } cases[] = {
        {"a text file", "Text", [](const std::string& p) { std::ofstream(p) << "Site Code=S01\n"; }, kSmsNotSiteDatabase},
        {"another SQLite database", "Other",
         [&](const std::string& p) { sqlite(p, "CREATE TABLE t (x)"); }, kSmsNotSiteDatabase},
        {"a site database of a later schema", "Later",
         [&](const std::string& p) {
             sqlite(p, (std::string(SmsSiteDatabase::kSchema) + "PRAGMA user_version = 2;").c_str());
         },
         kSmsNotSiteDatabase},
        {"the marks of a site database without its tables", "Hollow",
         [&](const std::string& p) { sqlite(p, "PRAGMA application_id = 1397576497; PRAGMA user_version = 1;"); },
         kSmsNotSiteDatabase},
        {"a folder", "Folder", [](const std::string& p) { std::filesystem::create_directory(p); }, kSmsConnectFailed},
    };
    for (const Case& c : cases) {
        // The file gets the .db ending while the connection below is given the bare name: database
        // Text means Text.db in the server's folder.
        c.make(m_site.dir().file(c.name + ".db"));
        SmsConnectParams p = Params(m_site.Server(), c.name.c_str());
        SmsHandle handle = 0;
        EXPECT_EQ(SmsDataSourceConnect(&p, &handle), c.expected) << c.what;
        EXPECT_EQ(handle, 0u) << c.what;
    }
}

TEST_F(SmsApiTest, TheTreeIsWalkedInOrderWithTypesNamesAndCounts)
{
    Connection conn(m_site.Server());
    ASSERT_EQ(conn.status, kSmsOk);
    SmsHandle container = PopulatedContainer(conn.handle);
    EXPECT_EQ(Ids(container), (Ids_{"S01", "S02"}));

    SmsHandle s01 = Folder(container, {"S01"});
    uint32_t type = 0;
    char name[64];
    ASSERT_EQ(SmsGetFolderType(s01, &type, name, sizeof name), kSmsOk);
    EXPECT_EQ(type, kSmsSiteFolder);
    EXPECT_STREQ(name, "Site");

    // Each row names a folder by its path, the type asked for and the ids expected in order. S01
    // holds a domain and a site, so its first three rows show the mixed walk and each type alone;
    // rows with no ids show that finding nothing is not an error.
    struct Case {
        std::vector<std::string> path;
        uint32_t type;
        Ids_ ids;
    } cases[] = {
        {{"S01"}, kSmsAnyFolder, {"DOM", "S03"}},
        {{"S01"}, kSmsDomainFolder, {"DOM"}},
        {{"S01"}, kSmsSiteFolder, {"S03"}},
        {{"S01"}, kSmsMachineFolder, {}},
        {{"S01", "DOM"}, kSmsAnyFolder, {"S01|DOM|M1", "S01|DOM|M2", "S01|DOM|M3"}},
        {{"S01", "DOM", "S01|DOM|M1"}, kSmsGroupFolder, {"MICROSOFT|VIDEO|1.0", "MICROSOFT|X86_PC_MEMORY|1.0"}},
        {{"S01", "DOM", "S01|DOM|M1", "MICROSOFT|VIDEO|1.0"}, kSmsAnyFolder, {}},
    };
    for (const Case& c : cases) {
        SmsHandle folder = Folder(container, c.path);
        // The odd start value makes a count that was never written visible in the rows that expect
        // 0.
        uint32_t count = 99;
        ASSERT_EQ(SmsGetFolderCount(folder, c.type, &count), kSmsOk);
        // The count is taken before the walk, and the walk still gives the full list, so counting
        // doesn't move the cursor.
        EXPECT_EQ(count, c.ids.size()) << c.path.back() << " type " << c.type;
        EXPECT_EQ(Ids(folder, c.type), c.ids) << c.path.back() << " type " << c.type;
        // Walked once, the folder gives nothing more until it is rewound.
        EXPECT_EQ(Ids(folder, c.type), Ids_{});
        ASSERT_EQ(SmsRewind(folder, kSmsRewindFolders), kSmsOk);
        EXPECT_EQ(Ids(folder, c.type), c.ids);
        SmsCloseFolder(folder);
    }

    // Two handles on one folder keep their own cursors.
    SmsHandle dom1 = Folder(container, {"S01", "DOM"});
    SmsHandle dom2 = Folder(container, {"S01", "DOM"});
    SmsHandle m = 0;
    // Moves the first handle past M1. The second handle must still give all three machines, and
    // the first the remaining two.
    ASSERT_EQ(SmsGetNextFolder(dom1, kSmsAnyFolder, &m), kSmsOk);
    SmsCloseFolder(m);
    EXPECT_EQ(Ids(dom2), (Ids_{"S01|DOM|M1", "S01|DOM|M2", "S01|DOM|M3"}));
    EXPECT_EQ(Ids(dom1), (Ids_{"S01|DOM|M2", "S01|DOM|M3"}));
    SmsCloseFolder(dom1);
    SmsCloseFolder(dom2);
    SmsCloseFolder(s01);
}

TEST_F(SmsApiTest, FiltersChooseTheSitesAndTheMachines)
{
    const std::vector<TokenSpec> none;
    // A property token carries no value and no operator. The same name with a comparison is
    // refused in the test of unknown tokens.
    const TokenSpec root{kSmsAnd, "RootSite", "", kSmsOpNone};
    const TokenSpec pc{kSmsAnd, "Architecture", "Personal Computer", kSmsOpIsEqual};
    // The site tokens narrow the sites and the architecture tokens the machines, leaving the other
    // list whole. Joined by or, the two architectures give M1 and M2, so M3 is neither; joined by
    // and they give nothing, because a machine would have to be both at once.
    struct Case {
        const char* what;
        std::vector<TokenSpec> site;
        std::vector<TokenSpec> architecture;
        Ids_ sites;
        Ids_ machines;  // of S01|DOM
    } cases[] = {
        {"no filter", none, none, {"S01", "S02"}, {"S01|DOM|M1", "S01|DOM|M2", "S01|DOM|M3"}},
        {"the root site", {root}, none, {"S01"}, {"S01|DOM|M1", "S01|DOM|M2", "S01|DOM|M3"}},
        {"personal computers", none, {pc}, {"S01", "S02"}, {"S01|DOM|M1"}},
        {"the console's filters", {root}, {pc}, {"S01"}, {"S01|DOM|M1"}},
        {"case is ignored", none, {{kSmsAnd, "architecture", "PERSONAL computer", kSmsOpIsEqual}}, {"S01", "S02"},
         {"S01|DOM|M1"}},
        {"either of two", none, {pc, {kSmsOr, "Architecture", "Macintosh", kSmsOpIsEqual}}, {"S01", "S02"},
         {"S01|DOM|M1", "S01|DOM|M2"}},
        {"both of two", none, {pc, {kSmsAnd, "Architecture", "Macintosh", kSmsOpIsEqual}}, {"S01", "S02"}, {}},
    };
    for (const Case& c : cases) {
        // A new connection for each row keeps the filters of one row from reaching the next.
        Connection conn(m_site.Server());
        SmsHandle container = 0;
        // Opened by hand and not with PopulatedContainer, because the filters go on between
        // opening and populating.
        ASSERT_EQ(SmsOpenContainer(kSmsSiteContainer, conn.handle, &container), kSmsOk);
        SetFilter(conn.handle, container, kSmsSiteFilter, c.site);
        SetFilter(conn.handle, container, kSmsArchitectureFilter, c.architecture);
        ASSERT_EQ(SmsPopulate(container, 0, nullptr), kSmsOk);
        EXPECT_EQ(Ids(container), c.sites) << c.what;
        SmsHandle dom = Folder(container, {"S01", "DOM"});
        EXPECT_EQ(Ids(dom), c.machines) << c.what;
        uint32_t count = 0;
        // The count must follow the filter too. If it came from the unfiltered table, it would say
        // 3 where the walk gives one machine.
        EXPECT_EQ(SmsGetFolderCount(dom, kSmsMachineFolder, &count), kSmsOk);
        EXPECT_EQ(count, c.machines.size()) << c.what;
        SmsCloseFolder(dom);
    }
}

TEST_F(SmsApiTest, TokensAFilterDoesNotKnowAreRefused)
{
    Connection conn(m_site.Server());
    // A second connection to the same database. Its container is a valid handle, but it has the
    // wrong kind for SmsAddToken and the wrong owner for the filters made above.
    Connection other(m_site.Server());
    SmsHandle site = 0, arch = 0, container = 0;
    ASSERT_EQ(SmsCreateFilter(kSmsSiteFilter, conn.handle, &site), kSmsOk);
    ASSERT_EQ(SmsCreateFilter(kSmsArchitectureFilter, conn.handle, &arch), kSmsOk);
    ASSERT_EQ(SmsOpenContainer(kSmsSiteContainer, other.handle, &container), kSmsOk);
    // The rows before the positions were refused and added nothing, so the architecture filter is
    // still empty there and position 1 lies past its end. The row with -1 shows that a negative
    // number is no other way to say kSmsAtEnd.
    struct Case {
        const char* what;
        SmsHandle filter;
        int32_t andOr;
        SmsTokenRecord token;
        int32_t position;
        SmsStatus expected;
    } cases[] = {
        {"an unknown name", site, kSmsAnd, Token("SiteName", "", kSmsOpNone), kSmsAtEnd, kSmsUnsupported},
        {"the other filter's token", site, kSmsAnd, Token("Architecture", "x", kSmsOpIsEqual), kSmsAtEnd,
         kSmsUnsupported},
        {"a comparison on a property", site, kSmsAnd, Token("RootSite", "1", kSmsOpIsEqual), kSmsAtEnd,
         kSmsUnsupported},
        {"an unknown operator", arch, kSmsAnd, Token("Architecture", "x", 3), kSmsAtEnd, kSmsUnsupported},
        {"an unknown join", arch, 3, Token("Architecture", "x", kSmsOpIsEqual), kSmsAtEnd, kSmsInvalidParameter},
        {"a position past the end", arch, kSmsAnd, Token("Architecture", "x", kSmsOpIsEqual), 1,
         kSmsInvalidParameter},
        {"a negative position", arch, kSmsAnd, Token("Architecture", "x", kSmsOpIsEqual), -1, kSmsInvalidParameter},
        {"no filter", 0, kSmsAnd, Token("RootSite", "", kSmsOpNone), kSmsAtEnd, kSmsInvalidHandle},
        {"a container for a filter", container, kSmsAnd, Token("RootSite", "", kSmsOpNone), kSmsAtEnd,
         kSmsInvalidHandle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmsAddToken(c.filter, c.andOr, &c.token, c.position), c.expected) << c.what;

    SmsTokenRecord unterminated = Token("RootSite", "", kSmsOpNone);
    // Overwrites the whole field, including the NUL that Token left at its end. Name and operator
    // are good, so the missing end of the text is what gets the token refused.
    std::memset(unterminated.value, 'x', sizeof unterminated.value);
    EXPECT_EQ(SmsAddToken(site, kSmsAnd, &unterminated, kSmsAtEnd), kSmsInvalidParameter);
    EXPECT_EQ(SmsAddToken(site, kSmsAnd, nullptr, kSmsAtEnd), kSmsInvalidParameter);
    // A filter applies only to containers of its own connection.
    EXPECT_EQ(SmsSetFilter(container, site), kSmsInvalidHandle);

    SmsHandle f = 0;
    EXPECT_EQ(SmsCreateFilter(2, conn.handle, &f), kSmsUnsupported);
    EXPECT_EQ(f, 0u);
    // A container is a live handle, yet it can't stand in for the connection that a filter is made
    // on.
    EXPECT_EQ(SmsCreateFilter(kSmsSiteFilter, container, &f), kSmsInvalidHandle);
}

TEST_F(SmsApiTest, HandlesLiveUntilClosedOrDisconnectedAndAreCheckedForTheirKind)
{
    // Uses a bare handle instead of Connection, because this test disconnects by itself and then
    // tries a second time.
    SmsHandle conn = 0;
    SmsConnectParams p = Params(m_site.Server());
    ASSERT_EQ(SmsDataSourceConnect(&p, &conn), kSmsOk);
    SmsHandle container = 0, filter = 0, folder = 0;
    ASSERT_EQ(SmsOpenContainer(kSmsSiteContainer, conn, &container), kSmsOk);
    EXPECT_EQ(SmsGetNextFolder(container, kSmsAnyFolder, &folder), kSmsNotPopulated);
    // The refused option must not spoil the container: the plain call after it still succeeds.
    EXPECT_EQ(SmsPopulate(container, 1, nullptr), kSmsUnsupported);
    ASSERT_EQ(SmsPopulate(container, 0, nullptr), kSmsOk);
    ASSERT_EQ(SmsCreateFilter(kSmsSiteFilter, conn, &filter), kSmsOk);
    ASSERT_EQ(SmsGetNextFolder(container, kSmsAnyFolder, &folder), kSmsOk);

    // Every call checks the kind of handle it is given.
    uint32_t n = 0;
    // These refusals must leave the handles as they were. The container is closed with success
    // further down, and the folder is still read after that.
    EXPECT_EQ(SmsCloseContainer(folder), kSmsInvalidHandle);
    EXPECT_EQ(SmsCloseFolder(container), kSmsInvalidHandle);
    EXPECT_EQ(SmsCloseFilter(folder), kSmsInvalidHandle);
    EXPECT_EQ(SmsDataSourceDisconnect(container), kSmsInvalidHandle);
    EXPECT_EQ(SmsGetScalarCount(container, &n), kSmsInvalidHandle);
    EXPECT_EQ(SmsPopulate(folder, 0, nullptr), kSmsInvalidHandle);
    EXPECT_EQ(SmsOpenContainer(kSmsSiteContainer, folder, &n), kSmsInvalidHandle);
    EXPECT_EQ(SmsOpenContainer(2, conn, &n), kSmsUnsupported);
    // A container takes part in rewinding but has no scalars, so the parameter is at fault. A
    // filter can't be rewound at all, so there the handle is.
    EXPECT_EQ(SmsRewind(container, kSmsRewindScalars), kSmsInvalidParameter);
    EXPECT_EQ(SmsRewind(folder, 0), kSmsInvalidParameter);
    EXPECT_EQ(SmsRewind(folder, 1), kSmsInvalidParameter);
    EXPECT_EQ(SmsRewind(filter, kSmsRewindFolders), kSmsInvalidHandle);

    // Folders outlive the container they came from.
    ASSERT_EQ(SmsCloseContainer(container), kSmsOk);
    EXPECT_EQ(SmsCloseContainer(container), kSmsInvalidHandle);
    EXPECT_EQ(Id(folder), "S01");
    EXPECT_EQ(Ids(folder), (Ids_{"DOM", "S03"}));

    // A closed folder is gone; its handle is not given to another.
    SmsHandle sub = 0;
    // The listing above used up the cursor, so without this the next call would find no more data.
    ASSERT_EQ(SmsRewind(folder, kSmsRewindFolders), kSmsOk);
    ASSERT_EQ(SmsGetNextFolder(folder, kSmsAnyFolder, &sub), kSmsOk);
    ASSERT_EQ(SmsCloseFolder(sub), kSmsOk);
    EXPECT_EQ(SmsCloseFolder(sub), kSmsInvalidHandle);
    SmsHandle again = 0;
    ASSERT_EQ(SmsGetNextFolder(folder, kSmsAnyFolder, &again), kSmsOk);
    // The closed handle was DOM and this one is S03. Had the number been given out again, a caller
    // still holding the old handle would now reach the wrong folder.
    EXPECT_NE(again, sub);

    // Disconnecting lets go of everything of the connection.
    ASSERT_EQ(SmsDataSourceDisconnect(conn), kSmsOk);
    char id[64];
    // None of these handles was closed by the test. The disconnect ended them, so they're refused
    // as unknown.
    EXPECT_EQ(SmsGetFolderID(folder, id, sizeof id), kSmsInvalidHandle);
    EXPECT_EQ(SmsGetFolderID(again, id, sizeof id), kSmsInvalidHandle);
    EXPECT_EQ(SmsCloseFilter(filter), kSmsInvalidHandle);
    EXPECT_EQ(SmsDataSourceDisconnect(conn), kSmsInvalidHandle);
}

TEST_F(SmsApiTest, TextsThatDoNotFitTheirBufferAreNotWritten)
{
    Connection conn(m_site.Server());
    SmsHandle container = PopulatedContainer(conn.handle);
    SmsHandle m1 = Folder(container, {"S01", "DOM", "S01|DOM|M1"});
    // Eleven bytes hold the ten characters of the id and its NUL exactly. The filling shows
    // whether the call that is one byte short wrote a part of the text.
    char buf[11];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(SmsGetFolderID(m1, buf, 10), kSmsMoreData);  // "S01|DOM|M1" and its NUL need 11
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(SmsGetFolderID(m1, buf, 11), kSmsOk);
    EXPECT_STREQ(buf, "S01|DOM|M1");
    EXPECT_EQ(SmsGetFolderID(m1, nullptr, 11), kSmsInvalidParameter);

    uint32_t type = 77;
    char name[8] = "unset";
    // Type and name are delivered together or not at all: a short name buffer leaves the type
    // untouched as well, though there was room for it.
    EXPECT_EQ(SmsGetFolderType(m1, &type, name, 7), kSmsMoreData);  // "Machine" needs 8
    EXPECT_EQ(type, 77u);
    EXPECT_STREQ(name, "unset");
    EXPECT_EQ(SmsGetFolderType(m1, &type, name, 8), kSmsOk);
    EXPECT_EQ(type, kSmsMachineFolder);
    EXPECT_STREQ(name, "Machine");
    SmsCloseFolder(m1);
}

// Reads the next scalar with buffers of the given sizes.
struct ScalarRead {
    // The strings are copies made for this read. The pointers inside the record lead to buffers
    // that the next NextScalar call overwrites, so tests should look at the copies.
    SmsStatus status;
    SmsScalarRecord record;
    std::string name, text, bytes;
};
// The sizes are what the call is told, not what is there: the buffers hold 4096 bytes, so a test
// can claim less room without risk, but must not claim more. Being static they are shared by all
// calls, so this helper isn't for use from several threads.
ScalarRead NextScalar(SmsHandle folder, uint32_t nameSize = 50, uint32_t textSize = 2048, uint32_t dataSize = 2047)
{
    static char name[4096], text[4096];
    static uint8_t data[4096];
    // Clearing lets a test see that a refused read wrote nothing, since the name then comes back
    // empty.
    std::memset(name, 0, sizeof name);
    std::memset(text, 0, sizeof text);
    SmsScalarRecord r{};
    r.name = name;
    r.nameSize = nameSize;
    r.text = text;
    r.textSize = textSize;
    r.data = data;
    r.dataLength = dataSize;
    SmsStatus s = SmsGetNextScalar(folder, &r);
    // On success dataLength holds the bytes delivered, no longer the room offered. The buffer
    // isn't cleared between reads, so bytes are taken just for a binary scalar that was read.
    std::string bytes = s == kSmsOk && r.type == kSmsScalarBinary
                            ? std::string(reinterpret_cast<char*>(data), r.dataLength)
                            : std::string();
    return {s, r, name, text, bytes};
}

TEST_F(SmsApiTest, ScalarsComeWithTheValueOfTheirType)
{
    Connection conn(m_site.Server());
    SmsHandle container = PopulatedContainer(conn.handle);
    SmsHandle video = Folder(container, {"S01", "DOM", "S01|DOM|M1", "MICROSOFT|VIDEO|1.0"});
    uint32_t count = 0;
    ASSERT_EQ(SmsGetScalarCount(video, &count), kSmsOk);
    EXPECT_EQ(count, 5u);

    ScalarRead s = NextScalar(video);
    ASSERT_EQ(s.status, kSmsOk);
    EXPECT_EQ(s.name, "Adapter");
    EXPECT_EQ(s.record.type, kSmsScalarString);
    EXPECT_EQ(s.text, "Trio 64");
    s = NextScalar(video);
    ASSERT_EQ(s.status, kSmsOk);
    EXPECT_EQ(s.record.type, kSmsScalarInteger);
    // This is the largest 32-bit unsigned value; passing through a signed 32-bit integer would
    // turn it into -1.
    EXPECT_EQ(s.record.integerValue, 4294967295u);
    s = NextScalar(video);
    ASSERT_EQ(s.status, kSmsOk);
    EXPECT_EQ(s.record.type, kSmsScalarTime);
    EXPECT_EQ(s.record.timeValue, 911198400);
    s = NextScalar(video);
    ASSERT_EQ(s.status, kSmsOk);
    EXPECT_EQ(s.record.type, kSmsScalarBinary);
    EXPECT_EQ(s.record.dataLength, 16u);
    // The length is given because the literal begins with a NUL, which would otherwise end the
    // string at once.
    EXPECT_EQ(s.bytes, std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 16));
    s = NextScalar(video);
    ASSERT_EQ(s.status, kSmsOk);
    EXPECT_EQ(s.name, "Odd");
    // A type number outside the four named ones is handed on as it is and doesn't stop the walk.
    EXPECT_EQ(s.record.type, 7u);
    EXPECT_EQ(NextScalar(video).status, kSmsNoMoreData);

    ASSERT_EQ(SmsRewind(video, kSmsRewindScalars), kSmsOk);
    EXPECT_EQ(NextScalar(video).name, "Adapter");
    SmsCloseFolder(video);
}

TEST_F(SmsApiTest, AScalarThatDoesNotFitIsNotReadAndTellsTheSizesItNeeds)
{
    Connection conn(m_site.Server());
    SmsHandle container = PopulatedContainer(conn.handle);
    SmsHandle video = Folder(container, {"S01", "DOM", "S01|DOM|M1", "MICROSOFT|VIDEO|1.0"});
    // Texts need one byte for their NUL: Adapter and Trio 64 have 7 characters and need 8, while
    // 16 binary bytes need just 16. Sizes that don't concern the scalar's type come back as given.
    // The last row skips three scalars to reach the binary one, and its name size drops from 50 to
    // 5, so a need is reported even where there was room.
    struct Case {
        const char* what;
        int skip;  // scalars read before
        uint32_t nameSize, textSize, dataSize;
        uint32_t needName, needText, needData;
    } cases[] = {
        {"a name of 7 bytes in 7", 0, 7, 2048, 2047, 8, 8, 2047},
        {"a text of 7 bytes in 7", 0, 50, 7, 2047, 8, 8, 2047},
        {"16 bytes in 15", 3, 50, 2048, 15, 5, 2048, 16},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SmsRewind(video, kSmsRewindScalars), kSmsOk);
        for (int i = 0; i < c.skip; ++i)
            ASSERT_EQ(NextScalar(video).status, kSmsOk);
        ScalarRead s = NextScalar(video, c.nameSize, c.textSize, c.dataSize);
        EXPECT_EQ(s.status, kSmsMoreData) << c.what;
        // In the last two rows the name would have fitted, so an empty name shows that nothing is
        // delivered in part.
        EXPECT_EQ(s.name, "") << c.what;
        EXPECT_EQ(s.record.nameSize, c.needName) << c.what;
        EXPECT_EQ(s.record.textSize, c.needText) << c.what;
        EXPECT_EQ(s.record.dataLength, c.needData) << c.what;
        // The cursor stays: with room enough the same scalar comes.
        s = NextScalar(video, c.needName, c.needText, c.needData);
        EXPECT_EQ(s.status, kSmsOk) << c.what;
    }
    // All pointers are null and all sizes 0. That is a wrong call, not a request for the sizes.
    SmsScalarRecord none{};
    EXPECT_EQ(SmsGetNextScalar(video, &none), kSmsInvalidParameter);
    EXPECT_EQ(SmsGetNextScalar(video, nullptr), kSmsInvalidParameter);
    SmsCloseFolder(video);
}

TEST_F(SmsApiTest, ASiteDatabaseIsNeverMadeOverAnExistingFileNorLeftHalfMade)
{
    std::string error;
    // The fixture's file exists: it is refused and stays as it was.
    auto size = std::filesystem::file_size(m_site.Path());
    EXPECT_FALSE(SmsSiteDatabase::Create(m_site.Path(), {}, error));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
    // An equal size rules out a truncated or rebuilt file, and the connection that follows shows
    // that it still opens as a site database.
    EXPECT_EQ(std::filesystem::file_size(m_site.Path()), size);
    Connection conn(m_site.Server());
    EXPECT_EQ(conn.status, kSmsOk);

    // A script that fails leaves no file.
    const std::string path = m_site.dir().file("Broken.db");
    EXPECT_FALSE(SmsSiteDatabase::Create(path, {"INSERT INTO sms_folder (folder_key) VALUES (1);"}, error));
    // The message counts scripts from one, so the first and sole script is number 1.
    EXPECT_NE(error.find("script 1"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SmsApiTest, ConnectionsOnSeveralThreadsWalkAlike)
{
    // Opens its own connection and closes it on return, so threads share the database file but no
    // handle.
    auto walk = [&] {
        Connection conn(m_site.Server());
        SmsHandle container = PopulatedContainer(conn.handle);
        SmsHandle dom = Folder(container, {"S01", "DOM"});
        std::vector<std::string> seen = Ids(dom);
        SmsCloseFolder(dom);
        return seen;
    };
    // Sized before the threads start and not changed later, since each thread holds a reference to
    // its own element. Growing the vector would move the elements away under them.
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&r, &walk] {
            for (int i = 0; i < 20; ++i)
                r = walk();
        });
    // Joining must come before the results are read, and before the vector and the lambda used by
    // the threads go out of scope.
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, (Ids_{"S01|DOM|M1", "S01|DOM|M2", "S01|DOM|M3"}));
}

}  // namespace
