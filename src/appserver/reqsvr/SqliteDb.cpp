/*
 * Turns the result codes of SQLite's C calls into SqliteError and keeps prepared statements for
 * reuse. A kept statement is handed out reset, then bound, stepped and read; it stays listed as
 * used until finishStatements. The cache by text owns the statements, while the list and the map
 * by address only point to them, so nothing may leave the cache before those are cleared. Handing
 * one out changes these containers without a lock, even in const methods, so calls on one object
 * must not overlap.
 */
#include "SqliteDb.h"

#include <mutex>

namespace {
// Call this right after the call that failed: the message is that of the connection's latest
// error.
[[noreturn]] void fail(sqlite3* db, const std::string& what, int rc) {
    throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), rc);
}
}  // namespace

// The length is passed because a view need not end in a zero byte. Only the first statement in the
// text is prepared.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db) {
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) fail(db, "prepare", rc);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

SqliteStatement& SqliteStatement::bind(int i, int64_t v) {
    int rc = sqlite3_bind_int64(m_stmt, i, v);
    if (rc != SQLITE_OK) fail(m_db, "bind", rc);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int i, double v) {
    int rc = sqlite3_bind_double(m_stmt, i, v);
    if (rc != SQLITE_OK) fail(m_db, "bind", rc);
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before the step. A
// view with a null data pointer binds NULL, not an empty text.
SqliteStatement& SqliteStatement::bind(int i, std::string_view text) {
    int rc = sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(m_db, "bind", rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int i, std::string_view bytes) {
    int rc = sqlite3_bind_blob(m_stmt, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(m_db, "bind", rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int i) {
    int rc = sqlite3_bind_null(m_stmt, i);
    if (rc != SQLITE_OK) fail(m_db, "bind", rc);
    return *this;
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(m_db, "step", rc);
}

// The result of sqlite3_reset only repeats an error that step has already thrown. Resetting keeps
// the bound values, so they are cleared apart; otherwise a parameter left unbound would carry the
// value of the last use.
void SqliteStatement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(m_stmt); }
int SqliteStatement::columnType(int c) const { return sqlite3_column_type(m_stmt, c); }
int64_t SqliteStatement::int64(int c) const { return sqlite3_column_int64(m_stmt, c); }
double SqliteStatement::real(int c) const { return sqlite3_column_double(m_stmt, c); }

// Copies the bytes, since SQLite's pointer lasts only until the next step or reset. NULL and an
// empty value both give an empty string; isNull tells them apart.
std::string SqliteStatement::text(int c) const {
    const void* p = sqlite3_column_blob(m_stmt, c);
    int n = sqlite3_column_bytes(m_stmt, c);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

SqliteDb::SqliteDb(const std::string& path, bool create, bool serialized) {
    // SQLite counts the memory it holds under one lock for all connections,
    // which every allocation takes: with many connections busy at once they
    // wait for each other there. Nothing here reads those counts. Possible
    // only before SQLite starts (else refused, and the counts stay).
    static std::once_flag uncounted;
    std::call_once(uncounted, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    int flags = SQLITE_OPEN_READWRITE | (serialized ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX) |
                (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed,
        // in that order.
        std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError("cannot open database \"" + path + "\": " + msg, rc);
    }
    sqlite3_busy_timeout(m_db, 5000);
    // Codes in later errors carry detail in the higher bits: 2067 (a unique constraint) is 19,
    // SQLITE_CONSTRAINT, in its low byte.
    sqlite3_extended_result_codes(m_db, 1);
    try {
        // The first statements read the file: a file that is no database fails here.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
    } catch (const SqliteError& e) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqliteError("cannot open database \"" + path + "\": " + e.what(), e.code());
    }
}

SqliteDb::~SqliteDb() {
    m_used.clear();
    m_literals.clear();
    m_cache.clear();
    sqlite3_close_v2(m_db);
}

// If preparing throws, the entry stays empty and the next call with this text tries again.
SqliteStatement& SqliteDb::cached(const std::string& sql) const {
    auto& st = m_cache[sql];
    if (!st) st = std::make_unique<SqliteStatement>(m_db, sql);
    else st->reset();
    return used(*st);
}

// The address stands for the text, so the characters there must never change. A first use goes
// through the cache by text, so equal literals at two addresses share one statement.
SqliteStatement& SqliteDb::cachedLiteral(const char* sql, size_t length) const {
    if (auto known = m_literals.find(sql); known != m_literals.end()) {
        known->second->reset();
        return used(*known->second);
    }
    SqliteStatement& st = cached(std::string(sql, length));
    m_literals.emplace(sql, &st);
    return st;
}

SqliteStatement& SqliteDb::used(SqliteStatement& st) const {
    if (!st.m_used) {
        st.m_used = true;
        m_used.push_back(&st);
    }
    return st;
}

void SqliteDb::exec(std::string_view sql) {
    std::string s(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(m_db, s.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw SqliteError("exec: " + msg, rc);
    }
}

// Rows not yet read from a statement handed out earlier are lost here.
void SqliteDb::finishStatements() const {
    for (SqliteStatement* st : m_used) {
        if (sqlite3_stmt_busy(st->m_stmt)) sqlite3_reset(st->m_stmt);
        st->m_used = false;
    }
    m_used.clear();
}

int64_t SqliteDb::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }
int SqliteDb::changes() const { return sqlite3_changes(m_db); }

// IMMEDIATE takes the write lock at once, so a wait for another writer comes here and not halfway
// through the work. SQLite refuses a BEGIN inside an open transaction, so these do not nest.
SqliteDb::Transaction::Transaction(SqliteDb& db) : m_db(db) { m_db.cached("BEGIN IMMEDIATE").run(); }

SqliteDb::Transaction::~Transaction() {
    if (!m_done) {
        // An exception leaving a destructor would end the program.
        try {
            m_db.cached("ROLLBACK").run();
        } catch (...) {
        }
    }
}

// Marked done only after COMMIT succeeds; if it throws, the destructor still tries to roll back.
void SqliteDb::Transaction::commit() {
    m_db.cached("COMMIT").run();
    m_done = true;
}
