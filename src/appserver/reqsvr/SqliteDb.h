#pragma once
// A thin owner of one SQLite connection and its prepared statements. Every
// statement takes its values through bound parameters; no caller text is
// ever spliced into SQL.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& what, int code) : std::runtime_error(what), m_code(code) {}
    int code() const { return m_code; }
private:
    int m_code;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1.
    SqliteStatement& bind(int i, int64_t v);
    SqliteStatement& bind(int i, int v) { return bind(i, static_cast<int64_t>(v)); }
    SqliteStatement& bind(int i, double v);
    SqliteStatement& bind(int i, std::string_view text);
    SqliteStatement& bind(int i, const std::string& text) { return bind(i, std::string_view(text)); }
    SqliteStatement& bind(int i, const char* text) { return text ? bind(i, std::string_view(text)) : bindNull(i); }
    SqliteStatement& bindBlob(int i, std::string_view bytes);
    SqliteStatement& bindNull(int i);

    // Steps once; true while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run() { while (step()) {} }
    void reset();

    int columnCount() const;
    int columnType(int c) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    int64_t int64(int c) const;
    double real(int c) const;
    std::string text(int c) const;
    bool isNull(int c) const { return columnType(c) == SQLITE_NULL; }

private:
    friend class SqliteDb;
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_used = false;  // a kept statement, listed among those used
};

class SqliteDb {
public:
    // Opens (and with `create` makes) the database file; WAL journal,
    // foreign keys on, a busy timeout for concurrent writers. A connection
    // that its owner never lets two threads use at once need not be
    // `serialized` (SQLite then takes no lock of its own in every call).
    SqliteDb(const std::string& path, bool create, bool serialized = true);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(std::string_view sql);  // fixed statements of our own only
    SqliteStatement prepare(std::string_view sql) const { return SqliteStatement(m_db, sql); }
    // A statement prepared once and kept, reset for a new use. Callers must
    // serialise its uses and finish one before the next use of the same text.
    SqliteStatement& cached(const std::string& sql) const;
    // The same for a statement written out in the program: found by the
    // address of its text, which is neither copied nor hashed.
    template <size_t N>
    SqliteStatement& cached(const char (&sql)[N]) const
    {
        return cachedLiteral(sql, N - 1);
    }
    int64_t lastInsertRowId() const;
    int changes() const;
    // Resets the kept statements used since the last call that were left
    // part-way through their rows. A statement that has not run to its end
    // keeps its read transaction open, and with it the write-ahead log,
    // which no checkpoint can then empty.
    void finishStatements() const;

    // Scoped write transaction (BEGIN IMMEDIATE); rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(SqliteDb& db);
        ~Transaction();
        void commit();
    private:
        SqliteDb& m_db;
        bool m_done = false;
    };

private:
    SqliteStatement& cachedLiteral(const char* sql, size_t length) const;
    // Lists a kept statement among those used since finishStatements.
    SqliteStatement& used(SqliteStatement& st) const;

    sqlite3* m_db = nullptr;
    mutable std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_cache;
    mutable std::unordered_map<const char*, SqliteStatement*> m_literals;  // into m_cache
    mutable std::vector<SqliteStatement*> m_used;  // kept statements used since finishStatements
};
