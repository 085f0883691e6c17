/*
 * Answers the SMS calls from one table, guarded by a mutex, that maps handle numbers to entries of
 * four kinds. A connection entry holds the open database, a container shares it and keeps copies
 * of its filters, and populating a container builds its top-level nodes and the scope that folder
 * handles carry on down the tree. Walks and counts load sub-folders into the shared nodes on first
 * need, and scalar reads do the same for scalars, while the cursors stay in the handle's entry.
 * The order is connect, open a container, set filters if wanted, populate, then walk.
 */
#include "SmsInventoryProvider.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "QELLog.h"
#include "SmsSiteDatabase.h"

namespace {
// The unit name of the provider's log lines.
constexpr const char* kLogUnit = "SmsInventoryProvider";

// A database name is one plain file name.
bool IsPlainName(std::string_view name)
{
    // Refusing '/' and the two dot names keeps the database file directly inside the server
    // folder.
    return !name.empty() && name.size() <= 200 && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos;
}

// Copies `text` with its NUL into a buffer of `size` bytes; kSmsMoreData
// (nothing written) when it does not fit.
SmsStatus CopyOut(const std::string& text, char* out, size_t size)
{
    if (!out)
        return kSmsInvalidParameter;
    // The comparison is >= because the NUL needs a byte too: a text of 4 characters fits in 5
    // bytes but not in 4.
    if (text.size() >= size)
        return kSmsMoreData;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return kSmsOk;
}

// The need stays a size_t here; narrowing it to 32 bits first could make a huge value look small
// enough.
bool Fits(size_t need, uint32_t have) { return need <= have; }
}

SmsInventoryProvider& SmsInventoryProvider::Instance()
{
    // Never destroyed: calls made while the process ends still find it.
    static SmsInventoryProvider* provider = new SmsInventoryProvider;
    return *provider;
}

// The caller must hold m_mutex. A handle of another kind is treated like an unknown one. The
// pointer survives later insertions into the map, but not the erasure of its own entry.
SmsInventoryProvider::Entry* SmsInventoryProvider::Find(SmsHandle handle, Kind kind)
{
    auto it = m_handles.find(handle);
    return it != m_handles.end() && it->second.kind == kind ? &it->second : nullptr;
}

SmsHandle SmsInventoryProvider::Add(Entry entry)
{
    // Handles are not given out again while the numbers last, so that a
    // stale handle meets no other object.
    do {
        // After 0xFFFFFFFF the unsigned counter wraps to 0, which the loop skips, as it does
        // numbers still in use.
        ++m_last;
    } while (m_last == 0 || m_handles.count(m_last));
    // A connection belongs to itself, so Disconnect finds it with the same comparison that finds
    // its dependents.
    if (entry.kind == Kind::Connection)
        entry.connection = m_last;
    m_handles.emplace(m_last, std::move(entry));
    return m_last;
}

// Takes the lock itself, so it must not be called with m_mutex held: the mutex is not recursive.
SmsStatus SmsInventoryProvider::Remove(SmsHandle handle, Kind kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Find(handle, kind))
        return kSmsInvalidHandle;
    m_handles.erase(handle);
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::Connect(const SmsConnectParams* params, SmsHandle* connection)
{
    if (!params || !connection)
        return kSmsInvalidParameter;
    *connection = 0;
    if (params->dataSourceKind != kSmsSqlDataSource)
        return kSmsUnsupported;
    // A string_view must not be built from a null pointer, so a missing text becomes an empty one
    // and is refused below.
    std::string_view server = params->server ? params->server : "";
    std::string_view database = params->database ? params->database : "";
    if (server.empty() || server.front() != '/' || !IsPlainName(database)) {
        QELLog::Write(4, kLogUnit, __LINE__,
                      "SmsDataSourceConnect: the server must be an absolute folder and the database a plain name");
        return kSmsInvalidParameter;
    }
    // "/data" and "SMS" give "/data/SMS.db"; a server of "/data/" gives the same path, as no
    // second slash is added.
    std::string path(server);
    if (path.back() != '/')
        path += '/';
    path.append(database).append(".db");

    SmsStatus status = kSmsOk;
    std::string error;
    // The file is opened before the lock is taken, so a slow open does not hold up calls on other
    // handles.
    std::shared_ptr<SmsSiteDatabase> db = SmsSiteDatabase::Open(path, status, error);
    if (!db) {
        QELLog::Write(4, kLogUnit, __LINE__, "SmsDataSourceConnect: " + path + ": " + error);
        return status;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry entry(Kind::Connection);
    entry.db = std::move(db);
    *connection = Add(std::move(entry));
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::Disconnect(SmsHandle connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Find(connection, Kind::Connection))
        return kSmsInvalidHandle;
    // Removes the connection and whatever was opened through it in one pass. The entries hold
    // nodes, scopes and the database by shared pointer, so these are released with the last entry
    // that uses them.
    std::erase_if(m_handles, [&](const auto& h) { return h.second.connection == connection; });
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::OpenContainer(uint32_t containerType, SmsHandle connection, SmsHandle* container)
{
    if (!container)
        return kSmsInvalidParameter;
    *container = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* conn = Find(connection, Kind::Connection);
    if (!conn)
        return kSmsInvalidHandle;
    if (containerType != kSmsSiteContainer)
        return kSmsUnsupported;
    Entry entry(Kind::Container, connection);
    entry.db = conn->db;
    *container = Add(std::move(entry));
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::CloseContainer(SmsHandle container) { return Remove(container, Kind::Container); }

SmsStatus SmsInventoryProvider::CreateFilter(uint32_t filterType, SmsHandle connection, SmsHandle* filter)
{
    if (!filter)
        return kSmsInvalidParameter;
    *filter = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Find(connection, Kind::Connection))
        return kSmsInvalidHandle;
    if (!SmsFilter::IsKnownType(filterType))
        return kSmsUnsupported;
    Entry entry(Kind::Filter, connection);
    entry.filter = std::make_shared<SmsFilter>(filterType);
    *filter = Add(std::move(entry));
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::AddToken(SmsHandle filter, int32_t andOr, const SmsTokenRecord* token,
                                         int32_t position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* f = Find(filter, Kind::Filter);
    if (!f)
        return kSmsInvalidHandle;
    if (!token)
        return kSmsInvalidParameter;
    return f->filter->AddToken(andOr, *token, position);
}

SmsStatus SmsInventoryProvider::SetFilter(SmsHandle container, SmsHandle filter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* c = Find(container, Kind::Container);
    Entry* f = Find(filter, Kind::Filter);
    if (!c || !f || c->connection != f->connection)
        return kSmsInvalidHandle;
    // The container gets a copy, so tokens added to the filter afterwards have no effect there
    // until the filter is set again. Replacing by type keeps at most one filter of each type,
    // which Populate relies on when it picks the architecture filter.
    auto same = std::find_if(c->filters.begin(), c->filters.end(),
                             [&](const SmsFilter& x) { return x.Type() == f->filter->Type(); });
    if (same != c->filters.end())
        *same = *f->filter;
    else
        c->filters.push_back(*f->filter);
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::CloseFilter(SmsHandle filter) { return Remove(filter, Kind::Filter); }

SmsStatus SmsInventoryProvider::Populate(SmsHandle container, uint32_t options, const void* notify)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* c = Find(container, Kind::Container);
    if (!c)
        return kSmsInvalidHandle;
    if (options != 0 || notify)
        return kSmsUnsupported;
    // A new scope is made instead of changing the old one: folder handles from an earlier populate
    // keep the filter and nodes they started with.
    auto scope = std::make_shared<Scope>();
    scope->db = c->db;
    // Without an architecture filter the scope keeps its default one, which has no tokens and lets
    // every machine through.
    for (const SmsFilter& f : c->filters)
        if (f.Type() == kSmsArchitectureFilter)
            scope->architecture = f;
    std::vector<SmsFolderRow> rows;
    // Rows are read into a local list first, so on failure the container still has its earlier
    // sites, scope and cursor.
    if (!c->db->TopLevelSites(rows)) {
        QELLog::Write(4, kLogUnit, __LINE__, "SmsPopulate: " + c->db->LastError());
        return kSmsDatabaseError;
    }
    c->sites.clear();
    for (SmsFolderRow& row : rows) {
        // A site must pass all filters; an architecture filter passes any site, since it judges
        // only machine folders. With no filters set, all_of is true and every site is listed.
        bool passes = std::all_of(c->filters.begin(), c->filters.end(),
                                  [&](const SmsFilter& f) { return f.Passes(row); });
        if (passes) {
            auto node = std::make_shared<SmsFolderNode>();
            node->row = std::move(row);
            c->sites.push_back(std::move(node));
        }
    }
    c->scope = std::move(scope);
    c->populated = true;
    c->folderCursor = 0;
    return kSmsOk;
}

// Fills the node once for all handles that share it. The flag, not the list, records that the read
// was done, so a folder without sub-folders is not queried again. A failed read leaves the flag
// unset, and the next call tries again.
SmsStatus SmsInventoryProvider::ReadChildren(SmsFolderNode& node, const Scope& scope)
{
    if (node.childrenRead)
        return kSmsOk;
    std::vector<SmsFolderRow> rows;
    if (!scope.db->Children(node.row.key, rows)) {
        QELLog::Write(4, kLogUnit, __LINE__, "reading sub-folders: " + scope.db->LastError());
        return kSmsDatabaseError;
    }
    for (SmsFolderRow& row : rows) {
        // A machine dropped here also hides everything below it, because no node exists from which
        // to walk on. Counts use the same list and so leave it out too.
        if (!scope.architecture.Passes(row))
            continue;
        auto child = std::make_shared<SmsFolderNode>();
        child->row = std::move(row);
        node.children.push_back(std::move(child));
    }
    node.childrenRead = true;
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::ReadScalars(SmsFolderNode& node, const Scope& scope)
{
    if (node.scalarsRead)
        return kSmsOk;
    if (!scope.db->Scalars(node.row.key, node.scalars)) {
        // The rows are read straight into the node, so anything left by a failed read must go, or
        // a later attempt could add to it.
        node.scalars.clear();
        QELLog::Write(4, kLogUnit, __LINE__, "reading scalars: " + scope.db->LastError());
        return kSmsDatabaseError;
    }
    node.scalarsRead = true;
    return kSmsOk;
}

// On success the entry is set and its children are loaded. On kSmsInvalidHandle the entry is null;
// on a database error it is set but its children are not loaded, so check the status before using
// it. The caller holds the lock.
SmsStatus SmsInventoryProvider::FolderWithChildren(SmsHandle handle, Entry*& entry)
{
    entry = Find(handle, Kind::Folder);
    if (!entry)
        return kSmsInvalidHandle;
    return ReadChildren(*entry->node, *entry->scope);
}

SmsStatus SmsInventoryProvider::GetNextFolder(SmsHandle parent, uint32_t folderType, SmsHandle* folder)
{
    if (!folder)
        return kSmsInvalidParameter;
    *folder = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::vector<std::shared_ptr<SmsFolderNode>>* list = nullptr;
    // Numbers are unique across kinds, so a handle matches either as a container or as a folder,
    // not both.
    Entry* p = Find(parent, Kind::Container);
    if (p) {
        if (!p->populated)
            return kSmsNotPopulated;
        list = &p->sites;
    } else {
        SmsStatus status = FolderWithChildren(parent, p);
        if (status != kSmsOk)
            return status;
        list = &p->node->children;
    }
    while (p->folderCursor < list->size()) {
        // The cursor moves before the type is checked, and all types share it. With sub-folders
        // domain, machine, domain, asking for a machine gives the second, and asking for a domain
        // then gives the third; the first comes back only after a rewind.
        const std::shared_ptr<SmsFolderNode>& node = (*list)[p->folderCursor++];
        if (folderType != kSmsAnyFolder && node->row.type != folderType)
            continue;
        // The new handle starts with both cursors at 0 and shares the node and scope, which keeps
        // it usable after its parent is closed. Taking over the parent's connection number lets
        // Disconnect find it.
        Entry entry(Kind::Folder, p->connection);
        entry.scope = p->scope;
        entry.node = node;
        *folder = Add(std::move(entry));
        return kSmsOk;
    }
    return kSmsNoMoreData;
}

SmsStatus SmsInventoryProvider::CloseFolder(SmsHandle folder) { return Remove(folder, Kind::Folder); }

SmsStatus SmsInventoryProvider::GetFolderID(SmsHandle folder, char* id, size_t idSize)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* f = Find(folder, Kind::Folder);
    if (!f)
        return kSmsInvalidHandle;
    return CopyOut(f->node->row.id, id, idSize);
}

SmsStatus SmsInventoryProvider::GetFolderType(SmsHandle folder, uint32_t* type, char* typeName, size_t typeNameSize)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* f = Find(folder, Kind::Folder);
    if (!f)
        return kSmsInvalidHandle;
    if (!type)
        return kSmsInvalidParameter;
    // The type is written only when the name fits, so on kSmsMoreData the caller's type is
    // untouched.
    SmsStatus status = CopyOut(f->node->row.typeName, typeName, typeNameSize);
    if (status == kSmsOk)
        *type = f->node->row.type;
    return status;
}

SmsStatus SmsInventoryProvider::GetFolderCount(SmsHandle folder, uint32_t folderType, uint32_t* count)
{
    if (!count)
        return kSmsInvalidParameter;
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* f = nullptr;
    // Only folder handles are accepted here; a container handle answers kSmsInvalidHandle.
    SmsStatus status = FolderWithChildren(folder, f);
    if (status != kSmsOk)
        return status;
    // These are the sub-folders left after filtering, so the count agrees with a full walk from
    // the start. It neither uses nor moves the cursor.
    const auto& children = f->node->children;
    *count = uint32_t(folderType == kSmsAnyFolder
                          ? children.size()
                          : std::count_if(children.begin(), children.end(),
                                          [&](const auto& c) { return c->row.type == folderType; }));
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::GetScalarCount(SmsHandle folder, uint32_t* count)
{
    if (!count)
        return kSmsInvalidParameter;
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* f = Find(folder, Kind::Folder);
    if (!f)
        return kSmsInvalidHandle;
    // The rows loaded for the count stay in the node, and GetNextScalar then reads from them
    // without another query.
    SmsStatus status = ReadScalars(*f->node, *f->scope);
    if (status == kSmsOk)
        *count = uint32_t(f->node->scalars.size());
    return status;
}

SmsStatus SmsInventoryProvider::Rewind(SmsHandle handle, uint32_t options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* e = Find(handle, Kind::Folder);
    // Folders accept either bit or both. A container has no scalars, so the scalar bit is refused
    // for it.
    uint32_t allowed = kSmsRewindFolders | kSmsRewindScalars;
    if (!e) {
        e = Find(handle, Kind::Container);
        allowed = kSmsRewindFolders;
    }
    if (!e)
        return kSmsInvalidHandle;
    // The whole mask is checked before a cursor moves, so a call with one valid and one unknown
    // bit changes nothing.
    if (options == 0 || (options & ~allowed))
        return kSmsInvalidParameter;
    if (options & kSmsRewindFolders)
        e->folderCursor = 0;
    if (options & kSmsRewindScalars)
        e->scalarCursor = 0;
    return kSmsOk;
}

SmsStatus SmsInventoryProvider::GetNextScalar(SmsHandle folder, SmsScalarRecord* scalar)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* f = Find(folder, Kind::Folder);
    if (!f)
        return kSmsInvalidHandle;
    if (!scalar || !scalar->name)
        return kSmsInvalidParameter;
    SmsStatus status = ReadScalars(*f->node, *f->scope);
    if (status != kSmsOk)
        return status;
    if (f->scalarCursor >= f->node->scalars.size())
        return kSmsNoMoreData;
    const SmsScalarRow& row = f->node->scalars[f->scalarCursor];
    // The record holds 32 unsigned bits: 4294967295 is accepted, while -1 and 4294967296 are
    // errors. Without this check the cast below would turn 4294967296 into 0.
    if (row.type == kSmsScalarInteger && (row.integer < 0 || row.integer > int64_t(UINT32_MAX))) {
        QELLog::Write(4, kLogUnit, __LINE__, "SmsGetNextScalar: the integer of \"" + row.name + "\" is out of range");
        return kSmsDatabaseError;
    }
    // A null data pointer is accepted for an empty binary value, as nothing will be copied.
    if ((row.type == kSmsScalarString && !scalar->text) ||
        (row.type == kSmsScalarBinary && !scalar->data && !row.bytes.empty()))
        return kSmsInvalidParameter;
    // Both fits are worked out before the first copy, so that a value that is too long does not
    // leave a name half of the answer behind. The name "CPU" needs a nameSize of 4.
    bool nameFits = Fits(row.name.size() + 1, scalar->nameSize);
    bool valueFits = true;
    if (row.type == kSmsScalarString)
        valueFits = Fits(row.text.size() + 1, scalar->textSize);
    else if (row.type == kSmsScalarBinary)
        valueFits = Fits(row.bytes.size(), scalar->dataLength);
    if (!nameFits || !valueFits) {
        // Both needed sizes are reported even if only one buffer was too small, so one retry can
        // be enough. They overwrite the caller's buffer sizes and must be set again to the real
        // ones. The cap at UINT32_MAX keeps a larger need from wrapping to a small number.
        scalar->nameSize = uint32_t(std::min<size_t>(row.name.size() + 1, UINT32_MAX));
        if (row.type == kSmsScalarString)
            scalar->textSize = uint32_t(std::min<size_t>(row.text.size() + 1, UINT32_MAX));
        if (row.type == kSmsScalarBinary)
            scalar->dataLength = uint32_t(std::min<size_t>(row.bytes.size(), UINT32_MAX));
        scalar->type = row.type;
        return kSmsMoreData;
    }
    std::memcpy(scalar->name, row.name.c_str(), row.name.size() + 1);
    scalar->type = row.type;
    switch (row.type) {
    case kSmsScalarString:
        std::memcpy(scalar->text, row.text.c_str(), row.text.size() + 1);
        break;
    case kSmsScalarInteger:
        scalar->integerValue = uint32_t(row.integer);
        break;
    case kSmsScalarTime:
        scalar->timeValue = row.time;
        break;
    case kSmsScalarBinary:
        // memcpy must not be given a null pointer, even for zero bytes, and data may be null here.
        if (!row.bytes.empty())
            std::memcpy(scalar->data, row.bytes.data(), row.bytes.size());
        // This replaces the buffer size with the number of bytes copied, so a caller that reuses
        // the record must restore dataLength before the next call. nameSize and textSize are left
        // alone on success.
        scalar->dataLength = uint32_t(row.bytes.size());
        break;
    // A type outside the four known ones still yields its name and type number, without a value,
    // and the walk goes on.
    default:
        break;
    }
    // The cursor moves only after the whole record is written, which is what lets a call that
    // ended early be repeated for the same scalar.
    ++f->scalarCursor;
    return kSmsOk;
}
