/*
 * Runs SQL on one SQLite handle, m_db, which is null whenever no database is usable. connect and
 * use both go through open, which closes the old handle, opens the new one and lets
 * prepareConnection add the LIKE function and the catalogue views. execute first turns away
 * procedure calls, then compiles and steps the statements of the batch in turn, with columnOf
 * converting each value. LikeMatch does the pattern matching that SQLite calls back for through
 * likeFunction.
 */
#include "QELSQLiteBackend.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>

namespace {

// The views are temporary: they live in the connection and not in the database file, so they must
// be created after every open. SQLite numbers a table's columns from 0, hence the + 1 for colid.
const char* const kCatalogue =
    "CREATE TEMP VIEW sysobjects(id, name, type) AS"
    " SELECT rowid, name COLLATE NOCASE, CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V'"
    " WHEN 'trigger' THEN 'TR' WHEN 'index' THEN 'I' ELSE '' END FROM main.sqlite_master;"
    "CREATE TEMP VIEW syscolumns(id, name, colid) AS"
    " SELECT m.rowid, p.name COLLATE NOCASE, p.cid + 1 FROM main.sqlite_master m JOIN pragma_table_info(m.name) p"
    " WHERE m.type IN ('table', 'view');";

// The words that begin an SQL statement of SQLite.
const char* const kStatementWords[] = {
    "select", "insert", "update", "delete", "replace", "create", "drop", "alter", "with", "values",
    "pragma", "begin", "commit", "end", "rollback", "savepoint", "release", "attach", "detach",
    "analyze", "vacuum", "reindex", "explain"};

// tolower is undefined for negative values, so a char above 127 must pass through unsigned char.
char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite passes the pattern first: "x LIKE y" calls like(y, x). A null on either side gives
    // null, as SQL requires.
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!pattern || !text) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, QELSQLiteBackend::LikeMatch(pattern, text) ? 1 : 0);
}

QELDBColumn columnOf(sqlite3_stmt* st, int i)
{
    const char* name = sqlite3_column_name(st, i);
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(st, i);
        // Integers beyond 32 bits become doubles of type 62: 2147483647 stays an integer,
        // 2147483648 does not.
        if (v >= INT32_MIN && v <= INT32_MAX) {
            QELDBColumn c(56, name, 4, 4);
            c.set<int32_t>(static_cast<int32_t>(v));
            return c;
        }
        QELDBColumn c(62, name, 8, 8);
        c.set<double>(static_cast<double>(v));
        return c;
    }
    case SQLITE_FLOAT: {
        QELDBColumn c(62, name, 8, 8);
        c.set<double>(sqlite3_column_double(st, i));
        return c;
    }
    case SQLITE_TEXT: {
        // The text is fetched before its length, because fetching may convert the value and the
        // byte count must be that of the converted text.
        const auto* t = sqlite3_column_text(st, i);
        int n = sqlite3_column_bytes(st, i);
        QELDBColumn c(39, name, n, n);
        std::string s(reinterpret_cast<const char*>(t), static_cast<size_t>(n));
        // Stored with its terminator, unlike a blob, whose bytes are kept exactly.
        c.setBuffer(s.c_str(), s.size() + 1);
        return c;
    }
    case SQLITE_BLOB: {
        int n = sqlite3_column_bytes(st, i);
        QELDBColumn c(45, name, n, n);
        c.setBuffer(sqlite3_column_blob(st, i), static_cast<size_t>(n));
        return c;
    }
    // A null becomes an unset text column.
    default: return QELDBColumn(39, name, 0, 0);
    }
}

}  // namespace

// Walks pattern and text together and recurses only at '%'. Both must be used up for a match, so
// "a_" matches "ab" but not "abc".
bool QELSQLiteBackend::LikeMatch(const char* p, const char* t)
{
    while (*p) {
        if (*p == '%') {
            while (*p == '%') ++p;
            // A '%' at the end takes whatever is left, even nothing.
            if (!*p) return true;
            // Tries the rest of the pattern at every position, the end of the text included. For
            // "a%c" and "abcc" the rest "c" fails at "bcc" and "cc" and matches at the last "c".
            for (const char* s = t; ; ++s) {
                if (LikeMatch(p, s)) return true;
                if (!*s) return false;
            }
        }
        if (!*t) return false;
        if (*p == '_') {
            ++p;
            ++t;
            continue;
        }
        // A '[' with no ']' anywhere after it is compared as an ordinary character.
        if (*p == '[' && std::strchr(p + 1, ']')) {
            const char* q = p + 1;
            bool negate = *q == '^';
            if (negate) ++q;
            bool hit = false;
            // A ']' right after the opening (or '^') is a member.
            const char* first = q;
            for (; *q && (*q != ']' || q == first); ++q) {
                // A '-' makes a range only between two members: "[a-c]" takes a, b and c, while
                // "[a-]" takes 'a' and '-' themselves.
                if (q[1] == '-' && q[2] && q[2] != ']') {
                    if (fold(*t) >= fold(q[0]) && fold(*t) <= fold(q[2])) hit = true;
                    q += 2;
                } else if (fold(*q) == fold(*t)) {
                    hit = true;
                }
            }
            // The set ran to the end of the pattern unclosed, as in "[]", where the ']' counts as
            // a member; this matches nothing.
            if (!*q) return false;
            // Fails for a character missing from a plain set or present in a negated one.
            if (hit == negate) return false;
            p = q + 1;
            ++t;
            continue;
        }
        if (fold(*p) != fold(*t)) return false;
        ++p;
        ++t;
    }
    return !*t;
}

QELSQLiteBackend::QELSQLiteBackend() = default;

QELSQLiteBackend::~QELSQLiteBackend()
{
    close();
}

void QELSQLiteBackend::close()
{
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// The old database is closed before the new one is tried, so a failure leaves m_db null and dead()
// true.
bool QELSQLiteBackend::open(const char* path, int flags)
{
    close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path, &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        QELDBError e;
        e.severity = 9;
        e.dbErrno = rc;
        // SQLite usually hands back a handle even when opening fails. It holds the error text, so
        // it is read first and closed afterwards.
        e.dbErrorText = QELString("Unable to open database \"") + path + "\": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        int os = db ? sqlite3_system_errno(db) : 0;
        if (os != 0) {
            e.osErrno = os;
            e.osErrorText = std::strerror(os);
        }
        if (db) sqlite3_close_v2(db);
        e.dead = true;
        reportError(e);
        return false;
    }
    m_db = db;
    // Waits up to 5000 milliseconds for another connection's lock before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_db, 5000);
    return prepareConnection();
}

bool QELSQLiteBackend::prepareConnection()
{
    // A file that is not a database fails here, at its first read.
    char* err = nullptr;
    // Registering "like" with two arguments replaces SQLite's own operator on this connection
    // only.
    int rc = sqlite3_create_function(m_db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &likeFunction,
                                     nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_db, kCatalogue, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QELDBError e;
        e.severity = 9;
        e.dbErrno = rc;
        // The text is copied before err is freed and the handle closed, as both would take it
        // away. The error is reported last, when dead() already answers true.
        e.dbErrorText = QELString("Cannot use the database: ") + (err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        close();
        e.dead = true;
        reportError(e);
        return false;
    }
    return true;
}

bool QELSQLiteBackend::connect(const QELString&, const QELString&, const QELString&)
{
    // No server to log in to: the connection starts on an empty database in
    // memory until a database file is used.
    return open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}

bool QELSQLiteBackend::use(const QELString& database)
{
    return open(database.c_str(), SQLITE_OPEN_READWRITE);
}

QELString QELSQLiteBackend::ProcedureCalled(const QELString& sql)
{
    size_t i = 0;
    // Each call skips white space and returns the next word, moving i on. It returns "" at the end
    // or at any other character, such as '('.
    auto word = [&]() {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        size_t start = i;
        while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' || sql[i] == '.' ||
                                  sql[i] == '#' || sql[i] == '@' || sql[i] == '$'))
            ++i;
        return QELString(sql.substr(start, i - start));
    };
    QELString first = word();
    if (first.empty()) return {};
    QELString lower = first.toLower();
    // "exec sp_who" gives "sp_who", and so does "sp_who 1", whose first word begins no statement.
    // "SELECT 1" gives "".
    if (lower == "exec" || lower == "execute") return word();
    for (const char* w : kStatementWords)
        if (lower == w) return {};
    return first;
}

bool QELSQLiteBackend::execute(const QELString& sql, std::vector<QELDBResult>& results)
{
    if (!m_db) return false;
    QELString procedure = ProcedureCalled(sql);
    if (!procedure.empty()) {
        QELDBMessage m;
        m.msgno = 2812;
        m.state = 62;
        m.severity = 16;
        m.text = "Could not find stored procedure '" + procedure + "'.";
        reportMessage(m);
        return false;
    }
    const char* tail = sql.c_str();
    // SQLite compiles one statement at a time and sets next to the text after it. Blank text or a
    // comment compiles to no statement and is passed over.
    while (tail && *tail) {
        sqlite3_stmt* st = nullptr;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(m_db, tail, -1, &st, &next);
        if (rc == SQLITE_OK && st) {
            int cols = sqlite3_column_count(st);
            QELDBResult result;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                QELDBRow row;
                for (int i = 0; i < cols; ++i) row.insert(columnOf(st, i));
                result.rows.push_back(std::move(row));
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            // A query that found no rows still adds an empty result set; a statement without
            // columns adds none.
            if (rc == SQLITE_OK && cols > 0) results.push_back(std::move(result));
        }
        if (rc != SQLITE_OK) {
            QELDBMessage m;
            // Code and text are read before the statement is finalized and before the handler
            // runs, since later calls on the handle can replace them. Result sets of earlier
            // statements stay in results.
            m.msgno = sqlite3_extended_errcode(m_db);
            m.state = 1;
            m.severity = 16;
            m.text = sqlite3_errmsg(m_db);
            sqlite3_finalize(st);
            reportMessage(m);
            return false;
        }
        sqlite3_finalize(st);
        tail = next;
    }
    return true;
}
