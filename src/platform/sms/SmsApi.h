#pragma once
// Read access to an SMS site database: the inventory of managed machines
// that a site keeps as a tree of folders (sites, domains, machines, groups
// of inventory values) with named values, the scalars, in each folder.
//
// The calls work on 32-bit handles (0 is never a handle) and answer a
// status: kSmsOk on success. A connection hands out containers and filters;
// a populated container hands out its top-level folders, and a folder its
// sub-folders and scalars. Every folder handle keeps its own two cursors
// (sub-folders, scalars), so two handles on the same folder walk it apart.
// Handles that are not closed are closed when their connection is; after
// that, and after a close, a handle answers kSmsInvalidHandle.
//
//   SmsConnectParams p{};
//   p.server = "/var/lib/veltrix/sms"; p.database = "SMS";
//   SmsHandle conn = 0, cont = 0, folder = 0;
//   if (SmsDataSourceConnect(&p, &conn) == kSmsOk &&
//       SmsOpenContainer(kSmsSiteContainer, conn, &cont) == kSmsOk &&
//       SmsPopulate(cont, 0, nullptr) == kSmsOk)
//       while (SmsGetNextFolder(cont, kSmsAnyFolder, &folder) == kSmsOk) { ...; SmsCloseFolder(folder); }
//   SmsDataSourceDisconnect(conn);
//
// The site database here is a SQLite file (see README.md in this folder for
// its tables): the connection's server is the folder that holds the site
// databases and its database the name of one of them, the file
// "<server>/<database>.db", opened for reading only. Whoever may read that
// file may read the inventory: the file's permissions are its access rule,
// and the user name, password, key and decryption function of the
// connection are not used by this provider.
//
// All calls are safe to make from several threads; they are serialised.
#include <cstddef>
#include <cstdint>

using SmsStatus = uint32_t;
using SmsHandle = uint32_t;

// Statuses.
constexpr SmsStatus kSmsOk = 0;
constexpr SmsStatus kSmsMoreData = 1;          // a buffer of the caller is too small
constexpr SmsStatus kSmsNoMoreData = 2;        // no more folders or scalars
constexpr SmsStatus kSmsInvalidHandle = 3;     // not a handle, or not one of the kind the call needs
constexpr SmsStatus kSmsInvalidParameter = 4;  // a missing or malformed argument
constexpr SmsStatus kSmsConnectFailed = 5;     // the site database cannot be opened
constexpr SmsStatus kSmsNotSiteDatabase = 6;   // the file is no site database of a known version
constexpr SmsStatus kSmsNotPopulated = 7;      // the container was not populated
constexpr SmsStatus kSmsDatabaseError = 8;     // reading the site database failed
constexpr SmsStatus kSmsUnsupported = 9;       // a kind, type, token or option this provider lacks

// Data-source kinds.
constexpr uint32_t kSmsSqlDataSource = 0;

// Container types.
constexpr uint32_t kSmsSiteContainer = 1;

// Filter types, and the tokens each takes.
constexpr uint32_t kSmsSiteFilter = 1;          // token "RootSite", operator kSmsOpNone
constexpr uint32_t kSmsArchitectureFilter = 5;  // token "Architecture", operator kSmsOpIsEqual

// Relational operators of a token.
constexpr int32_t kSmsOpNone = 0;     // the token names a property that holds or not
constexpr int32_t kSmsOpIsEqual = 9;  // text equal to the token's value, case ignored

// How a token joins the tokens before it.
constexpr int32_t kSmsOr = 1;
constexpr int32_t kSmsAnd = 2;

// Token position: after the last token.
constexpr int32_t kSmsAtEnd = -2;

// Folder types. kSmsAnyFolder selects every type in walks and counts.
constexpr uint32_t kSmsAnyFolder = 0;
constexpr uint32_t kSmsSiteFolder = 1;
constexpr uint32_t kSmsMachineFolder = 2;
constexpr uint32_t kSmsGroupFolder = 3;
constexpr uint32_t kSmsDomainFolder = 4;

// Scalar types.
constexpr uint32_t kSmsScalarString = 0;
constexpr uint32_t kSmsScalarInteger = 1;
constexpr uint32_t kSmsScalarTime = 2;
constexpr uint32_t kSmsScalarBinary = 3;

// SmsRewind options.
constexpr uint32_t kSmsRewindFolders = 0x80000000u;
constexpr uint32_t kSmsRewindScalars = 0x40000000u;

// Turns a stored (encrypted) password back into text; for providers with
// logins. Writes at most outSize bytes including the ending NUL.
using SmsDecryptFunction = int (*)(const char* encrypted, const char* key, char* out, size_t outSize);

struct SmsConnectParams {
    uint32_t dataSourceKind;   // kSmsSqlDataSource
    const char* server;        // an absolute folder
    const char* userName;
    const char* password;
    const char* database;      // a plain name: no '/', not "." or ".."
    const char* key;
    SmsDecryptFunction decrypt;
};

constexpr size_t kSmsTokenNameSize = 64;
constexpr size_t kSmsTokenValueSize = 256;

struct SmsTokenRecord {
    char name[kSmsTokenNameSize];    // NUL-terminated
    char value[kSmsTokenValueSize];  // NUL-terminated
    int32_t relOp;
};

// One scalar as SmsGetNextScalar fills it. The caller gives the buffers and
// their sizes; the name is always written (NUL-terminated), the text for a
// string scalar (NUL-terminated), the bytes for a binary one. When a buffer
// is too small the call answers kSmsMoreData, writes nothing into the
// buffers, sets the sizes it needs (nameSize, textSize with the NUL,
// dataLength) and does not move on.
struct SmsScalarRecord {
    char* name;
    uint32_t nameSize;
    char* text;
    uint32_t textSize;
    uint8_t* data;
    uint32_t dataLength;   // in: the data buffer's size; out: the bytes of a binary scalar
    uint32_t type;         // out: kSmsScalarString ... kSmsScalarBinary, or what the database holds
    uint32_t integerValue; // out: an integer scalar
    int64_t timeValue;     // out: a time scalar, seconds since 1970-01-01 UTC
};

extern "C" {

SmsStatus SmsDataSourceConnect(const SmsConnectParams* params, SmsHandle* connection);
SmsStatus SmsDataSourceDisconnect(SmsHandle connection);

SmsStatus SmsOpenContainer(uint32_t containerType, SmsHandle connection, SmsHandle* container);
SmsStatus SmsCloseContainer(SmsHandle container);

// A filter holds tokens; SmsSetFilter copies it into a container (replacing
// a filter of the same type there), which applies it when it is populated.
SmsStatus SmsCreateFilter(uint32_t filterType, SmsHandle connection, SmsHandle* filter);
SmsStatus SmsAddToken(SmsHandle filter, int32_t andOr, const SmsTokenRecord* token, int32_t position);
SmsStatus SmsSetFilter(SmsHandle container, SmsHandle filter);
SmsStatus SmsCloseFilter(SmsHandle filter);

// Reads the container's top-level folders (options 0, notify null: the call
// returns when it is done). Populating again reads them afresh.
SmsStatus SmsPopulate(SmsHandle container, uint32_t options, const void* notify);

// The next folder of the container or folder `parent` of type `folderType`
// (kSmsAnyFolder: any) as a new handle; kSmsNoMoreData after the last.
// Folder handles stay valid when their container is closed.
SmsStatus SmsGetNextFolder(SmsHandle parent, uint32_t folderType, SmsHandle* folder);
SmsStatus SmsCloseFolder(SmsHandle folder);

SmsStatus SmsGetFolderID(SmsHandle folder, char* id, size_t idSize);
SmsStatus SmsGetFolderType(SmsHandle folder, uint32_t* type, char* typeName, size_t typeNameSize);
SmsStatus SmsGetFolderCount(SmsHandle folder, uint32_t folderType, uint32_t* count);
SmsStatus SmsGetScalarCount(SmsHandle folder, uint32_t* count);
// Moves the sub-folder cursor (kSmsRewindFolders), the scalar cursor
// (kSmsRewindScalars) or both back to the first.
SmsStatus SmsRewind(SmsHandle folderOrContainer, uint32_t options);
SmsStatus SmsGetNextScalar(SmsHandle folder, SmsScalarRecord* scalar);

}  // extern "C"
