#pragma once
// The inventory provider behind the SMS calls (SmsApi.h): the process's
// table of handles (connections, containers, filters, folders) over site
// databases on SQLite. One instance serves the process; every call takes
// its lock. Folders are read from the database when a walk, count or scalar
// read first needs them, and kept while a handle on them (or on a folder
// above them) lives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "SmsApi.h"
#include "SmsFilter.h"
#include "SmsFolderNode.h"

class SmsSiteDatabase;

class SmsInventoryProvider {
public:
    static SmsInventoryProvider& Instance();

    SmsStatus Connect(const SmsConnectParams* params, SmsHandle* connection);
    SmsStatus Disconnect(SmsHandle connection);
    SmsStatus OpenContainer(uint32_t containerType, SmsHandle connection, SmsHandle* container);
    SmsStatus CloseContainer(SmsHandle container);
    SmsStatus CreateFilter(uint32_t filterType, SmsHandle connection, SmsHandle* filter);
    SmsStatus AddToken(SmsHandle filter, int32_t andOr, const SmsTokenRecord* token, int32_t position);
    SmsStatus SetFilter(SmsHandle container, SmsHandle filter);
    SmsStatus CloseFilter(SmsHandle filter);
    SmsStatus Populate(SmsHandle container, uint32_t options, const void* notify);
    SmsStatus GetNextFolder(SmsHandle parent, uint32_t folderType, SmsHandle* folder);
    SmsStatus CloseFolder(SmsHandle folder);
    SmsStatus GetFolderID(SmsHandle folder, char* id, size_t idSize);
    SmsStatus GetFolderType(SmsHandle folder, uint32_t* type, char* typeName, size_t typeNameSize);
    SmsStatus GetFolderCount(SmsHandle folder, uint32_t folderType, uint32_t* count);
    SmsStatus GetScalarCount(SmsHandle folder, uint32_t* count);
    SmsStatus Rewind(SmsHandle handle, uint32_t options);
    SmsStatus GetNextScalar(SmsHandle folder, SmsScalarRecord* scalar);

private:
    // What the folders of one populated container read with: the database
    // and the container's architecture filter.
    struct Scope {
        std::shared_ptr<SmsSiteDatabase> db;
        SmsFilter architecture{kSmsArchitectureFilter};
    };
    enum class Kind { Connection, Container, Filter, Folder };
    struct Entry {
        explicit Entry(Kind k, SmsHandle conn = 0) : kind(k), connection(conn) {}
        Kind kind;
        SmsHandle connection;                              // the connection it belongs to (itself for one)
        std::shared_ptr<SmsSiteDatabase> db;               // connection, container
        std::shared_ptr<SmsFilter> filter;                 // filter
        std::vector<SmsFilter> filters;                    // container: one per filter type
        bool populated = false;                            // container
        std::vector<std::shared_ptr<SmsFolderNode>> sites; // container: the top-level folders
        std::shared_ptr<const Scope> scope;                // container (populated), folder
        std::shared_ptr<SmsFolderNode> node;               // folder
        size_t folderCursor = 0;                           // container, folder
        size_t scalarCursor = 0;                           // folder
    };

    SmsInventoryProvider() = default;
    Entry* Find(SmsHandle handle, Kind kind);
    SmsHandle Add(Entry entry);
    // Closes a handle of the kind.
    SmsStatus Remove(SmsHandle handle, Kind kind);
    SmsStatus ReadChildren(SmsFolderNode& node, const Scope& scope);
    SmsStatus ReadScalars(SmsFolderNode& node, const Scope& scope);
    // The folder entry of `handle` with its sub-folders read.
    SmsStatus FolderWithChildren(SmsHandle handle, Entry*& entry);

    std::mutex m_mutex;
    std::unordered_map<SmsHandle, Entry> m_handles;
    SmsHandle m_last = 0;
};
