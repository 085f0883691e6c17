#pragma once
// The small meta database of MetaFixture.sql as a SQLite file, with
// further statements of a test run after it (to break or change it).
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

inline void runSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("SQL failed: " + message);
}

inline std::string fixtureSql()
{
    std::ifstream in(std::string(VELTRIX_SOURCE_DIR) + "/tests/tools/schemagen/MetaFixture.sql");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the fixture database to `path`, then runs `changes` on it.
inline void makeMetaDb(const std::string& path, const std::string& changes = {})
{
    runSql(path, fixtureSql());
    if (!changes.empty()) runSql(path, changes);
}
