// Connections on SQLite: queries by rows and by results, the SQL Server
// catalogue and LIKE, procedure calls, callbacks; the ODBC connection
// string and a server that cannot be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>

#include "../../fixtures/TempDir.h"
#include "QELDBValue.h"
#include "QELODBCBackend.h"
#include "QELSQLDBC.h"
#include "QELSQLiteBackend.h"

using ::testing::HasSubstr;

namespace {
// Runs the database layer against SQLite files made for each test and compares rows, results and
// messages with what SQL Server clients expect. Errors and server messages arrive through
// callbacks, which copy them into a Heard object for later checks. The fixture fills a small table
// and opens it through QELSQLDBC, while the connection tests build their own contexts to cover a
// missing file, quoting in ODBC strings and an unreachable server. Rows are gathered by collect,
// which also shows how a row function ends a query early.
struct Heard {
    std::vector<QELDBError> errors;
    std::vector<QELDBMessage> messages;
};

// The Heard object travels as an integer through the callback's word argument, which needs an
// unsigned long as wide as a pointer. The report is copied, so it can be checked after the
// callback has returned.
void onError(unsigned long word, void* data, QELCallbackObj*)
{
    reinterpret_cast<Heard*>(word)->errors.push_back(*static_cast<QELDBError*>(data));
}
void onMessage(unsigned long word, void* data, QELCallbackObj*)
{
    reinterpret_cast<Heard*>(word)->messages.push_back(*static_cast<QELDBMessage*>(data));
}
// Each function casts its data to one fixed type, so it has to be added under the matching
// callback kind.
void listen(QELDBContext& db, Heard& heard)
{
    db.addCallback(QELDBContext::dbErrorCallback, &onError, reinterpret_cast<unsigned long>(&heard));
    db.addCallback(QELDBContext::dbMessageCallback, &onMessage, reinterpret_cast<unsigned long>(&heard));
}

// Joins the columns with bars, and a NULL adds nothing, as in "ROOT|0|". The stop depends on the
// total size of the vector, so it must be cleared between queries. A null context will do only
// where no row is expected.
int collect(void* context, QELDBRow& row)
{
    auto* out = static_cast<std::vector<std::string>*>(context);
    std::string line;
    for (size_t i = 0; i < row.entries(); ++i) line += (i ? "|" : "") + QELDBValue::text(row[i]);
    out->push_back(line);
    return out->size() < 3 ? 1 : 0;  // stops after three rows
}

class SqliteDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file is created through SQLite itself, because use() fails on a file that does not
        // exist.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        // The note column has no declared type, so NULL, 2.5 and 'x' each keep their own. The
        // fourth row exists to be left out when collect stops after three.
        sqlite3_exec(raw,
                     "CREATE TABLE obj_class(cid TEXT, cno INTEGER, flag_a INTEGER, flag_b INTEGER, note);"
                     "INSERT INTO obj_class VALUES('ROOT', 0, 0, 0, NULL), ('LOB', 1, 1, 0, 2.5), ('HOST', 2, 0, 1, 'x'),"
                     " ('BJOB', 3, 0, 0, 'y');"
                     "CREATE VIEW v AS SELECT cid FROM obj_class;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        db = std::make_unique<QELSQLDBC>("", "sa", "", "test");
        // Added before use, so a failure to open the file is heard as well.
        listen(*db, heard);
        ASSERT_TRUE(db->use(file));
    }
    TempDir dir;
    std::string file = dir.file("x.db");
    // Declared before db and so destroyed after it, which keeps the callbacks' target alive for as
    // long as the connection.
    Heard heard;
    std::unique_ptr<QELSQLDBC> db;
};
}  // namespace

TEST(QELDBLike, SqlServerPatterns)
{
    // Brackets make the underscore literal, so "flags" does not match flag[_]%, while a bare
    // underscore needs exactly one character. Letters match without regard to case, and a bracket
    // that is never closed stands for itself.
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"flag[_]%", "flag_on_create", true}, {"flag[_]%", "flags", false},   {"flag[_]%", "FLAG_X", true},
        {"a_c", "abc", true},                 {"a_c", "ac", false},           {"%", "", true},
        {"[a-c]x", "bx", true},               {"[a-c]x", "dx", false},        {"[^a-c]x", "dx", true},
        {"%end", "the end", true},            {"%end", "the ends", false},    {"[x", "[x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QELSQLiteBackend::LikeMatch(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

TEST_F(SqliteDb, RowsStopWhenTheRowFunctionSaysSo)
{
    std::vector<std::string> rows;
    *db << "select cid, cno, note from obj_class order by " << 2;
    // Stopping early is not a failure: the call returns true, and the query text is used up
    // afterwards.
    EXPECT_TRUE(db->processQuery(&collect, nullptr, &rows));
    EXPECT_EQ(rows, (std::vector<std::string>{"ROOT|0|", "LOB|1|2.5", "HOST|2|x"}));
    EXPECT_EQ(db->pendingQuery(), "");
}

TEST_F(SqliteDb, ResultsOneByOne)
{
    ASSERT_EQ(db->startQuery("select 1; select cid from obj_class where cno > 1; select cid from obj_class where 0"),
              QELDBContext::kSucceed);
    // The second query finds HOST and BJOB. The third finds no rows but still counts as a result
    // of its own.
    const long want[] = {1, 2, 0};
    for (long n : want) {
        ASSERT_EQ(db->nextResult(), QELDBContext::kSucceed);
        EXPECT_EQ(db->ROWS(), n);
    }
    EXPECT_EQ(db->nextResult(), QELDBContext::kNoMoreResults);
    db->cancel();
    // After cancel there is no batch left to step through, which is a failure and not the normal
    // end of results.
    EXPECT_EQ(db->nextResult(), QELDBContext::kFail);
}

TEST_F(SqliteDb, TheSqlServerCatalogueAndLike)
{
    std::vector<std::string> rows;
    db->processQuery(&collect,
                     "select c.name from syscolumns c, sysobjects o\nwhere o.name='obj_class' and c.id=o.id and c.name "
                     "like 'flag[_]%' order by colid\n",
                     &rows);
    // Only the two flag columns pass the pattern, and ordering by colid keeps them in the order of
    // the table.
    EXPECT_EQ(rows, (std::vector<std::string>{"flag_a", "flag_b"}));
    rows.clear();
    db->processQuery(&collect, "select name, type from sysobjects order by name", &rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"obj_class|U", "v|V"}));
    // Names compare without case, as under SQL Server's usual collation.
    const char* const lookups[] = {
        "select id from sysobjects where type='U' and name='OBJ_CLASS'",
        "select id from sysobjects where name in ('Obj_Class') and type = 'U'",
        "select c.name from syscolumns c, sysobjects o where o.name='Obj_class' and c.id=o.id and c.name='FLAG_A'",
    };
    for (const char* sql : lookups) {
        rows.clear();
        db->processQuery(&collect, sql, &rows);
        EXPECT_EQ(rows.size(), 1u) << sql;
    }
}

TEST_F(SqliteDb, ProcedureCallsAndBadStatementsAreServerMessages)
{
    // A statement that begins with a bare name is taken as a procedure call, as SQL Server does;
    // the next line has the same with exec and extra blanks.
    EXPECT_FALSE(db->processQuery(&collect, "qelsp_custom_view_ddl 'LOB'", nullptr));
    EXPECT_FALSE(db->processQuery(&collect, "  exec  sp_who", nullptr));
    EXPECT_FALSE(db->processQuery(&collect, "select * from nowhere", nullptr));
    ASSERT_EQ(heard.messages.size(), 3u);
    EXPECT_EQ(heard.messages[0].msgno, 2812);
    EXPECT_EQ(heard.messages[0].severity, 16);
    EXPECT_EQ(heard.messages[0].text, "Could not find stored procedure 'qelsp_custom_view_ddl'.");
    EXPECT_EQ(heard.messages[1].text, "Could not find stored procedure 'sp_who'.");
    EXPECT_THAT(heard.messages[2].text, HasSubstr("no such table: nowhere"));
    EXPECT_EQ(heard.messages[2].connection, db.get());
    // A rejected statement is only a server message; the connection stays usable.
    EXPECT_FALSE(db->dead());
}

TEST(QELDBConnection, ReportsMadeBeforeTheCallbacksReachTheFirstOneAdded)
{
    TempDir dir;
    QELSQLDBC db("", "sa", "", "test");
    // Nobody is listening yet, so the report has to be kept until listen adds the first callback.
    EXPECT_FALSE(db.use(dir.file("missing.db")));
    EXPECT_TRUE(db.dead());
    Heard heard;
    listen(db, heard);
    ASSERT_EQ(heard.errors.size(), 1u);
    EXPECT_THAT(heard.errors[0].dbErrorText, HasSubstr("missing.db"));
    EXPECT_EQ(heard.errors[0].osErrno, ENOENT);
    EXPECT_TRUE(heard.errors[0].dead);
    // Once dead, the connection refuses even a query that needs no table.
    EXPECT_FALSE(db.processQuery(&collect, "select 1", nullptr));
}

TEST(QELDBConnection, OdbcValuesAreBracedSoThatNoneAddsAttributes)
{
    // Plain values stay as they are. A semicolon would end the attribute, so such a value is put
    // in braces, and a closing brace inside is doubled to keep it from ending the value early.
    struct Case {
        const char* value;
        const char* want;
    } cases[] = {
        {"sa", "sa"},
        {"pw;DRIVER=evil", "{pw;DRIVER=evil}"},
        {"a}b", "{a}}b}"},
        {"", "{}"},
    };
    for (const auto& c : cases) EXPECT_EQ(QELODBCBackend::Quote(c.value), c.want);
    EXPECT_EQ(QELODBCBackend::FreeTDS("db1"), "DRIVER={FreeTDS};SERVER=db1;");
    // The port may follow a colon or a comma; without one, no PORT attribute is written.
    EXPECT_EQ(QELODBCBackend::FreeTDS("db1:1433"), "DRIVER={FreeTDS};SERVER=db1;PORT=1433;");
    EXPECT_EQ(QELODBCBackend::FreeTDS("db1,2000"), "DRIVER={FreeTDS};SERVER=db1;PORT=2000;");
}

TEST(QELDBConnection, AServerThatCannotBeReachedLeavesTheConnectionDead)
{
    QELSQLDBC db("127.0.0.1:1", "sa", "secret-value", "test");
    Heard heard;
    // The constructor has already tried to connect, so these callbacks receive reports made before
    // they were added.
    listen(db, heard);
    EXPECT_TRUE(db.dead());
    // Without at least one error the loop below would pass without checking anything.
    ASSERT_FALSE(heard.errors.empty());
    // The password was handed to the connection, so no reported text may repeat it.
    for (const auto& e : heard.errors) EXPECT_THAT(e.dbErrorText, ::testing::Not(HasSubstr("secret-value")));
}
