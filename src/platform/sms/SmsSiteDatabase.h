#pragma once
// An SMS site database file (SQLite): opened for reading by a connection,
// made by the site database tool. Its tables are in README.md of this folder
// and in kSchema below; a site database carries the application id "SMS1"
// and the schema version in its header, and a file without them is refused.
//
// Not thread-safe: the provider serialises every use.
#include <memory>
#include <string>
#include <vector>

#include "SmsApi.h"
#include "SmsFolderRow.h"
#include "SmsScalarRow.h"

struct sqlite3;
struct sqlite3_stmt;

class SmsSiteDatabase {
public:
    static constexpr int kApplicationId = 0x534D5331;  // "SMS1"
    static constexpr int kSchemaVersion = 1;
    // The statements that make the tables of an empty site database.
    static const char* const kSchema;

    ~SmsSiteDatabase();
    SmsSiteDatabase(const SmsSiteDatabase&) = delete;
    SmsSiteDatabase& operator=(const SmsSiteDatabase&) = delete;

    // Opens an existing site database for reading. On failure answers null
    // and sets `status` (kSmsConnectFailed, kSmsNotSiteDatabase) and `error`.
    static std::unique_ptr<SmsSiteDatabase> Open(const std::string& path, SmsStatus& status, std::string& error);

    // Makes the site database `path`, which must not exist, with the schema,
    // then runs each SQL script (trusted text of the administrator, such as
    // the demo's sample inventory) in the same transaction. On failure the
    // file is removed and `error` says why.
    static bool Create(const std::string& path, const std::vector<std::string>& scripts, std::string& error);

    // The sites of the top level (no parent), in their order.
    bool TopLevelSites(std::vector<SmsFolderRow>& out);
    // The folders whose parent is `key`, in their order.
    bool Children(int64_t key, std::vector<SmsFolderRow>& out);
    // The scalars of the folder `key`, in their order.
    bool Scalars(int64_t key, std::vector<SmsScalarRow>& out);

    // The text of the last failure of a read.
    const std::string& LastError() const { return m_error; }

private:
    explicit SmsSiteDatabase(sqlite3* db) : m_db(db) {}
    bool Prepare();
    bool ReadFolders(sqlite3_stmt* stmt, std::vector<SmsFolderRow>& out);
    bool Fail(const char* what);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_topLevel = nullptr;
    sqlite3_stmt* m_children = nullptr;
    sqlite3_stmt* m_scalars = nullptr;
    std::string m_error;
};
