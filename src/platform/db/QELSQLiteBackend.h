#pragma once
// The SQLite engine behind a connection. The database named to `use` is a
// database file, opened for reading and writing and never created. So that
// the queries written for SQL Server run unchanged, every connection also
// offers:
// - the catalogue views sysobjects (id, name, type: "U" table, "V" view,
//   "TR" trigger, "I" index) and syscolumns (id, name, colid from 1), whose
//   names compare without case, as under SQL Server's usual collation;
// - LIKE with SQL Server's patterns: '%', '_', and '[...]' sets with ranges
//   and '^' (ASCII case ignored);
// - a call of a stored procedure (a batch that begins with "exec", or with a
//   word that begins no SQL statement) answered as SQL Server answers a
//   procedure it does not hold: message 2812, severity 16.
// Statement errors are reported as server messages (severity 16), failures
// to open a database as errors.
#include "QELDBBackend.h"

struct sqlite3;

class QELSQLiteBackend : public QELDBBackend {
public:
    QELSQLiteBackend();
    ~QELSQLiteBackend() override;

    bool connect(const QELString& user, const QELString& password, const QELString& application) override;
    bool use(const QELString& database) override;
    bool execute(const QELString& sql, std::vector<QELDBResult>& results) override;
    bool dead() const override { return m_db == nullptr; }

    // The SQL Server LIKE match (exposed for tests).
    static bool LikeMatch(const char* pattern, const char* text);

private:
    bool open(const char* path, int flags);
    void close();
    bool prepareConnection();
    // The procedure a batch calls, "" when the batch is plain SQL.
    static QELString ProcedureCalled(const QELString& sql);

    sqlite3* m_db = nullptr;
};
