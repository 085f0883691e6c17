/*
 * Wraps one SMS folder handle and reads its id, type, counts, sub-folders and scalars through the
 * SMS calls on demand. Next moves the folder's own listing on and remembers the handle it got,
 * which Current wraps again. Scalars go through m_scalars, which works on this folder's handle.
 */
#include "SMSFolder.h"

#include <sstream>

#include "SMSLog.h"

namespace {
constexpr size_t kTextSize = 1024;
}

// m_scalars only stores the pointer here, so passing the unfinished object is harmless; folders
// cannot be copied, so the pointer stays right.
SMSFolder::SMSFolder(SmsHandle folder, bool ownsHandle)
    : SMSObjectContainer(folder), m_scalars(this), m_ownsHandle(ownsHandle)
{
}

SMSFolder::~SMSFolder() { SMSFolder::Close(); }

bool SMSFolder::Close()
{
    if (m_handle != 0) {
        if (m_ownsHandle)
            SmsCloseFolder(m_handle);
        // Cleared for a borrowed handle too, so that a second Close, such as the destructor's,
        // does nothing.
        m_handle = 0;
    }
    return true;
}

QELString SMSFolder::GetID() const
{
    char id[kTextSize] = {};
    return SmsGetFolderID(m_handle, id, sizeof id) == kSmsOk ? QELString(id) : QELString();
}

int32_t SMSFolder::GetType(QELString& name) const
{
    char typeName[kTextSize] = {};
    uint32_t type = 0;
    if (SmsGetFolderType(m_handle, &type, typeName, sizeof typeName) != kSmsOk)
        return 0;
    name = typeName;
    return int32_t(type);
}

std::unique_ptr<SMSItem> SMSFolder::Next()
{
    // Cleared before the call so that Current gives null, not an old sub-folder, once the listing
    // has ended or failed.
    m_lastSubFolder = 0;
    if (SmsGetNextFolder(m_handle, kSmsAnyFolder, &m_lastSubFolder) != kSmsOk || m_lastSubFolder == 0)
        return nullptr;
    return std::make_unique<SMSFolder>(m_lastSubFolder);
}

std::unique_ptr<SMSItem> SMSFolder::Current()
{
    if (m_lastSubFolder == 0)
        return nullptr;
    return std::make_unique<SMSFolder>(m_lastSubFolder, false);
}

bool SMSFolder::Rewind()
{
    if (SmsRewind(m_handle, kSmsRewindFolders) == kSmsOk)
        return true;
    std::ostringstream text;
    text << "Could not rewind RW_FOLDER on folder: " << *this;
    SMSLog(4, __LINE__, text.str());
    return false;
}

uint32_t SMSFolder::GetFolderCount() const
{
    uint32_t count = 0;
    return SmsGetFolderCount(m_handle, kSmsAnyFolder, &count) == kSmsOk ? count : 0;
}

uint32_t SMSFolder::GetScalarCount() const
{
    uint32_t count = 0;
    return SmsGetScalarCount(m_handle, &count) == kSmsOk ? count : 0;
}

// All iterators made here share m_scalars, so making another one restarts those in use; none may
// outlive the folder.
SMSObjectIterator SMSFolder::GetScalarIterator() { return SMSObjectIterator(m_scalars); }

std::ostream& operator<<(std::ostream& os, const SMSFolder& folder)
{
    QELString typeName;
    int32_t type = folder.GetType(typeName);
    return os << "id=" << folder.GetID() << ", type=" << type << "(" << typeName
              << "), numFolders=" << folder.GetFolderCount() << ", numScalars=" << folder.GetScalarCount() << ".";
}
