// The SMS calls, answered by the process's inventory provider.
#include "SmsApi.h"

#include "SmsInventoryProvider.h"

namespace {
// The provider is created by whichever call comes first, so callers need no set-up step, and the
// reference stays good for the life of the process.
SmsInventoryProvider& Provider() { return SmsInventoryProvider::Instance(); }
}

extern "C" {

// Once both pointers are given, the handle is set to 0 before the other checks, so a failed
// connect leaves 0 there and not an old number.
SmsStatus SmsDataSourceConnect(const SmsConnectParams* params, SmsHandle* connection)
{
    return Provider().Connect(params, connection);
}

SmsStatus SmsDataSourceDisconnect(SmsHandle connection) { return Provider().Disconnect(connection); }

SmsStatus SmsOpenContainer(uint32_t containerType, SmsHandle connection, SmsHandle* container)
{
    return Provider().OpenContainer(containerType, connection, container);
}

SmsStatus SmsCloseContainer(SmsHandle container) { return Provider().CloseContainer(container); }

SmsStatus SmsCreateFilter(uint32_t filterType, SmsHandle connection, SmsHandle* filter)
{
    return Provider().CreateFilter(filterType, connection, filter);
}

SmsStatus SmsAddToken(SmsHandle filter, int32_t andOr, const SmsTokenRecord* token, int32_t position)
{
    return Provider().AddToken(filter, andOr, token, position);
}

// The container must already be open on the same connection as the filter; handles of two
// different connections answer kSmsInvalidHandle.
SmsStatus SmsSetFilter(SmsHandle container, SmsHandle filter) { return Provider().SetFilter(container, filter); }

SmsStatus SmsCloseFilter(SmsHandle filter) { return Provider().CloseFilter(filter); }

SmsStatus SmsPopulate(SmsHandle container, uint32_t options, const void* notify)
{
    return Provider().Populate(container, options, notify);
}

// One call walks both levels: the parent is looked up as a container first and then as a folder,
// and the returned folder can be the parent of the next call.
SmsStatus SmsGetNextFolder(SmsHandle parent, uint32_t folderType, SmsHandle* folder)
{
    return Provider().GetNextFolder(parent, folderType, folder);
}

SmsStatus SmsCloseFolder(SmsHandle folder) { return Provider().CloseFolder(folder); }

SmsStatus SmsGetFolderID(SmsHandle folder, char* id, size_t idSize)
{
    return Provider().GetFolderID(folder, id, idSize);
}

SmsStatus SmsGetFolderType(SmsHandle folder, uint32_t* type, char* typeName, size_t typeNameSize)
{
    return Provider().GetFolderType(folder, type, typeName, typeNameSize);
}

SmsStatus SmsGetFolderCount(SmsHandle folder, uint32_t folderType, uint32_t* count)
{
    return Provider().GetFolderCount(folder, folderType, count);
}

SmsStatus SmsGetScalarCount(SmsHandle folder, uint32_t* count) { return Provider().GetScalarCount(folder, count); }

SmsStatus SmsRewind(SmsHandle folderOrContainer, uint32_t options)
{
    return Provider().Rewind(folderOrContainer, options);
}

// Call it until it answers kSmsNoMoreData. After kSmsMoreData, enlarge the buffers and call again:
// the same scalar comes back, because the cursor has not moved.
SmsStatus SmsGetNextScalar(SmsHandle folder, SmsScalarRecord* scalar)
{
    return Provider().GetNextScalar(folder, scalar);
}

}  // extern "C"
