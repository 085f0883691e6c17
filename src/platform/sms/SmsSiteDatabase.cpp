/*
 * Reads an inventory tree out of a SQLite file and creates such files. Open refuses a file whose
 * header numbers differ from the expected ones, then prepares three statements that live as long
 * as the object. Each read binds a folder key where one is needed, steps its shared statement to
 * the end and resets it, so two reads must not overlap on one object. A caller walks the tree from
 * TopLevelSites by passing the keys it gets to Children and Scalars. Create is independent of all
 * this and builds a new file in one transaction.
 */
#include "SmsSiteDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Folder rows: key, type, id, type name, root-site flag, architecture.
constexpr const char* kFolderColumns =
    "SELECT f.folder_key, f.folder_type, f.folder_id, coalesce(t.type_name, ''), f.root_site, f.architecture "
    "FROM sms_folder f LEFT JOIN sms_folder_type t ON t.folder_type = f.folder_type ";

// Takes the length from SQLite, so text with an embedded zero byte is kept whole. SQL NULL becomes
// an empty string.
std::string Column(sqlite3_stmt* stmt, int c)
{
    // The text must be fetched before its byte count, because this call may convert the value and
    // change its length.
    const unsigned char* text = sqlite3_column_text(stmt, c);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, c)))
                : std::string();
}

// Reads one number of the database header (PRAGMA application_id, ...).
bool HeaderNumber(sqlite3* db, const char* pragma, int& value)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    bool ok = sqlite3_step(stmt) == SQLITE_ROW;
    if (ok)
        value = sqlite3_column_int(stmt, 0);
    // Finalizing keeps the error of a failed step on the connection, so the caller can still read
    // its message and code.
    sqlite3_finalize(stmt);
    return ok;
}
}

const char* const SmsSiteDatabase::kSchema = R"sql(
CREATE TABLE sms_folder_type (
    folder_type INTEGER PRIMARY KEY,
    type_name   TEXT NOT NULL
);
CREATE TABLE sms_folder (
    folder_key   INTEGER PRIMARY KEY,
    parent_key   INTEGER REFERENCES sms_folder (folder_key) ON DELETE CASCADE,
    position     INTEGER NOT NULL DEFAULT 0,
    folder_type  INTEGER NOT NULL,
    folder_id    TEXT NOT NULL,
    root_site    INTEGER NOT NULL DEFAULT 0,
    architecture TEXT
);
CREATE INDEX sms_folder_by_parent ON sms_folder (parent_key, position, folder_key);
CREATE TABLE sms_scalar (
    folder_key    INTEGER NOT NULL REFERENCES sms_folder (folder_key) ON DELETE CASCADE,
    position      INTEGER NOT NULL,
    name          TEXT NOT NULL,
    scalar_type   INTEGER NOT NULL,
    text_value    TEXT,
    integer_value INTEGER CHECK (integer_value BETWEEN 0 AND 4294967295),
    time_value    INTEGER,
    binary_value  BLOB,
    PRIMARY KEY (folder_key, position)
) WITHOUT ROWID;
INSERT INTO sms_folder_type (folder_type, type_name)
    VALUES (1, 'Site'), (2, 'Machine'), (3, 'Group'), (4, 'Domain');
PRAGMA application_id = 1397576497;
PRAGMA user_version = 1;
)sql";

static_assert(SmsSiteDatabase::kApplicationId == 1397576497, "the schema text writes this id");
static_assert(SmsSiteDatabase::kSchemaVersion == 1, "the schema text writes this version");

SmsSiteDatabase::~SmsSiteDatabase()
{
    // Statements go first, since sqlite3_close refuses to close a connection that still has any.
    // Finalizing null does nothing, which covers a Prepare that stopped halfway.
    sqlite3_finalize(m_topLevel);
    sqlite3_finalize(m_children);
    sqlite3_finalize(m_scalars);
    sqlite3_close(m_db);
}

std::unique_ptr<SmsSiteDatabase> SmsSiteDatabase::Open(const std::string& path, SmsStatus& status,
                                                       std::string& error)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // must still be closed. It is null only when memory ran out.
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        status = kSmsConnectFailed;
        return nullptr;
    }
    // From here the object owns the connection, so the early returns below close it. Error texts
    // are therefore copied before returning.
    std::unique_ptr<SmsSiteDatabase> site(new SmsSiteDatabase(db));
    // Another process may be writing the inventory: wait for it a while.
    sqlite3_busy_timeout(db, 5000);
    int id = 0, version = 0;
    // Opening does not read the file, so content that is not SQLite first shows up here as
    // SQLITE_NOTADB. A zero-byte file counts as an empty database, gives 0 for both numbers and is
    // refused by the comparison below.
    if (!HeaderNumber(db, "PRAGMA application_id", id) || !HeaderNumber(db, "PRAGMA user_version", version)) {
        error = sqlite3_errmsg(db);
        status = sqlite3_errcode(db) == SQLITE_NOTADB ? kSmsNotSiteDatabase : kSmsConnectFailed;
        return nullptr;
    }
    if (id != kApplicationId || version != kSchemaVersion) {
        error = "not a site database of schema version " + std::to_string(kSchemaVersion);
        status = kSmsNotSiteDatabase;
        return nullptr;
    }
    if (!site->Prepare()) {
        error = site->m_error;
        status = kSmsNotSiteDatabase;
        return nullptr;
    }
    status = kSmsOk;
    return site;
}

bool SmsSiteDatabase::Prepare()
{
    // A folder without a parent is listed only if its type is 1. The key breaks ties between equal
    // positions, so the order is stable.
    const std::string topLevel = std::string(kFolderColumns) +
                                 "WHERE f.parent_key IS NULL AND f.folder_type = 1 ORDER BY f.position, f.folder_key";
    const std::string children =
        std::string(kFolderColumns) + "WHERE f.parent_key = ?1 ORDER BY f.position, f.folder_key";
    // Position is unique within a folder through the primary key, so no second sort column is
    // needed.
    const char* scalars =
        "SELECT name, scalar_type, text_value, integer_value, time_value, binary_value "
        "FROM sms_scalar WHERE folder_key = ?1 ORDER BY position";
    if (sqlite3_prepare_v2(m_db, topLevel.c_str(), -1, &m_topLevel, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, children.c_str(), -1, &m_children, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, scalars, -1, &m_scalars, nullptr) != SQLITE_OK)
        return Fail("prepare");
    return true;
}

// Returns false so that callers can end with it. Call it before anything else uses the connection,
// or the message is replaced.
bool SmsSiteDatabase::Fail(const char* what)
{
    m_error = std::string(what) + ": " + sqlite3_errmsg(m_db);
    return false;
}

bool SmsSiteDatabase::ReadFolders(sqlite3_stmt* stmt, std::vector<SmsFolderRow>& out)
{
    out.clear();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        SmsFolderRow row;
        row.key = sqlite3_column_int64(stmt, 0);
        sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
        // The column has no range check. Without this test 4294967297 would be cut down to 1 and
        // pass for a site; it becomes 0 instead.
        row.type = type < 0 || type > 0xFFFFFFFFll ? 0 : uint32_t(type);
        row.id = Column(stmt, 2);
        row.typeName = Column(stmt, 3);
        row.rootSite = sqlite3_column_int64(stmt, 4) != 0;
        if (sqlite3_column_type(stmt, 5) != SQLITE_NULL)
            row.architecture = Column(stmt, 5);
        out.push_back(std::move(row));
    }
    // Resetting readies the statement for the next key and ends its read lock, on failure too. The
    // step's error message survives it.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || Fail("read folders");
}

bool SmsSiteDatabase::TopLevelSites(std::vector<SmsFolderRow>& out) { return ReadFolders(m_topLevel, out); }

bool SmsSiteDatabase::Children(int64_t key, std::vector<SmsFolderRow>& out)
{
    // Binding works only on a statement that has been reset, which ReadFolders does after every
    // run.
    sqlite3_bind_int64(m_children, 1, key);
    return ReadFolders(m_children, out);
}

bool SmsSiteDatabase::Scalars(int64_t key, std::vector<SmsScalarRow>& out)
{
    out.clear();
    sqlite3_bind_int64(m_scalars, 1, key);
    int rc;
    while ((rc = sqlite3_step(m_scalars)) == SQLITE_ROW) {
        SmsScalarRow row;
        row.name = Column(m_scalars, 0);
        sqlite3_int64 type = sqlite3_column_int64(m_scalars, 1);
        // Out-of-range types become 0xFFFFFFFF here, not 0 as for folders: 4294967296 would
        // otherwise wrap to 0.
        row.type = type < 0 || type > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(type);
        row.text = Column(m_scalars, 2);
        row.integer = sqlite3_column_int64(m_scalars, 3);
        row.time = sqlite3_column_int64(m_scalars, 4);
        // The blob pointer is null for NULL and for a zero-length value; both leave the bytes
        // empty.
        if (const void* blob = sqlite3_column_blob(m_scalars, 5))
            row.bytes.assign(static_cast<const char*>(blob), size_t(sqlite3_column_bytes(m_scalars, 5)));
        out.push_back(std::move(row));
    }
    sqlite3_reset(m_scalars);
    return rc == SQLITE_DONE || Fail("read scalars");
}

bool SmsSiteDatabase::Create(const std::string& path, const std::vector<std::string>& scripts, std::string& error)
{
    // Made here, so that an existing file is never taken over.
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Takes the message before closing, since closing frees it. Closing also rolls back an open
    // transaction, and then the unfinished file is deleted.
    auto fail = [&](const std::string& what) {
        error = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        std::remove(path.c_str());
        return false;
    };
    if (rc != SQLITE_OK)
        return fail(path);
    // The foreign key switch has no effect inside a transaction, so it must come before BEGIN.
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("schema");
    for (size_t i = 0; i < scripts.size(); ++i)
        if (sqlite3_exec(db, scripts[i].c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail("script " + std::to_string(i + 1));
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("commit");
    sqlite3_close(db);
    return true;
}
