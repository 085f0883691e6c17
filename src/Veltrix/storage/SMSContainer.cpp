/*
 * Reads the top-level folders of an SMS site once and then walks that list in memory. Open takes
 * the connection from the data source, opens a container on it, sets the filters, populates it and
 * collects the folder handles, each step building on the one before. Next, Current and Rewind work
 * on m_folders and m_cursor alone, so they need no container handle.
 */
#include "SMSContainer.h"

#include <cstring>

#include "SMSDataSource.h"
#include "SMSFolder.h"
#include "SMSLog.h"

namespace {
QELString WithResult(const char* text, SmsStatus r) { return QELString(text) << static_cast<unsigned long>(r); }
}

SMSContainer::SMSContainer(SMSDataSource& dataSource) : m_dataSource(dataSource) { m_folders.reserve(64); }

SMSContainer::~SMSContainer()
{
    for (SmsHandle folder : m_folders)
        SmsCloseFolder(folder);
    m_folders.clear();
    // There is a handle left to close only when Open stopped partway; a complete Open has already
    // closed it and set it to 0.
    SMSContainer::Close();
}

bool SMSContainer::Open()
{
    SmsHandle connection = m_dataSource.GetHandle();
    if (connection == 0)
        return false;
    SmsStatus r = SmsOpenContainer(kSmsSiteContainer, connection, &m_handle);
    if (r != kSmsOk) {
        SMSLog(4, __LINE__, WithResult("SmsOpenContainer failed=", r));
        return false;
    }
    if (!SetFilters()) {
        SMSLog(4, __LINE__, "Problem with setting filters.");
        return false;
    }
    r = SmsPopulate(m_handle, 0, nullptr);
    if (r != kSmsOk) {
        SMSLog(4, __LINE__, WithResult("Bad return from SmsPopulate=", r));
        return false;
    }
    if (!LoadFolders()) {
        SMSLog(4, __LINE__, "Problem with enumerating the sites.");
        return false;
    }
    // The folder handles stay in use without the container handle.
    Close();
    return true;
}

bool SMSContainer::AddFilter(uint32_t type, const char* name, const char* value, int32_t relOp, const char* what)
{
    SmsTokenRecord token;
    // Zeroing the record and copying at most one byte less than each field holds keeps name and
    // value terminated, even when a longer text is cut.
    std::memset(&token, 0, sizeof token);
    SmsHandle filter = 0;
    SmsCreateFilter(type, m_dataSource.GetHandle(), &filter);
    std::strncpy(token.name, name, sizeof token.name - 1);
    std::strncpy(token.value, value, sizeof token.value - 1);
    token.relOp = relOp;
    SmsStatus r = SmsAddToken(filter, kSmsAnd, &token, kSmsAtEnd);
    if (r != kSmsOk) {
        SMSLog(4, __LINE__, WithResult((QELString("SmsAddToken (") << what << ")").c_str(), r));
        // A failed creation left no filter; one that was made is let go.
        if (filter != 0)
            SmsCloseFilter(filter);
        return false;
    }
    r = SmsSetFilter(m_handle, filter);
    SmsCloseFilter(filter);
    if (r != kSmsOk) {
        SMSLog(4, __LINE__, WithResult((QELString("SmsSetFilter (") << what << ")").c_str(), r));
        return false;
    }
    return true;
}

bool SMSContainer::SetFilters()
{
    return AddFilter(kSmsSiteFilter, "RootSite", "", kSmsOpNone, "site") &&
           AddFilter(kSmsArchitectureFilter, "Architecture", "Personal Computer", kSmsOpIsEqual, "architecture");
}

bool SMSContainer::LoadFolders()
{
    SmsHandle folder = 0;
    SmsStatus r;
    while ((r = SmsGetNextFolder(m_handle, kSmsAnyFolder, &folder)) == kSmsOk)
        m_folders.push_back(folder);
    SMSLog(0, __LINE__, QELString("Retrieved ") << static_cast<unsigned long>(m_folders.size()) << " folders");
    // Any status but kSmsOk ends the loop. kSmsNoMoreData is the regular end; another status is
    // logged, and the folders gathered so far are kept.
    if (r != kSmsNoMoreData)
        SMSLog(4, __LINE__, WithResult("Failed to retrieve folder=", r));
    return true;
}

bool SMSContainer::Close()
{
    if (m_handle != 0) {
        SmsCloseContainer(m_handle);
        m_handle = 0;
    }
    return true;
}

QELString SMSContainer::GetID() const { return QELString(); }

int32_t SMSContainer::GetType(QELString&) const { return -1; }

std::unique_ptr<SMSItem> SMSContainer::Next()
{
    if (m_folders.empty())
        return nullptr;
    // With three folders the cursor runs 0, 1, 2, 3; the call that finds it at 3 gives null and
    // sets it to 0, so the call after that gives the first folder again.
    if (m_cursor >= m_folders.size()) {
        m_cursor = 0;
        return nullptr;
    }
    return std::make_unique<SMSFolder>(m_folders[m_cursor++], false);
}

std::unique_ptr<SMSItem> SMSContainer::Current()
{
    // Once Next has given the last folder the cursor equals the size, so this gives null, but
    // unlike Next it leaves the cursor there.
    if (m_cursor >= m_folders.size())
        return nullptr;
    return std::make_unique<SMSFolder>(m_folders[m_cursor], false);
}

bool SMSContainer::Rewind()
{
    m_cursor = 0;
    return true;
}
