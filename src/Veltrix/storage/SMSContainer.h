#pragma once
// The site container of an SMS data source: opened, filtered to the root
// site and to personal computers, populated, and then kept only as the list
// of its top-level folders (the container handle itself is closed at the
// end of Open). The container owns those folder handles and closes them
// when it goes; the folders that Next and Current hand out do not.
#include <vector>

#include "SMSObjectContainer.h"

class SMSDataSource;

class SMSContainer : public SMSObjectContainer {
public:
    explicit SMSContainer(SMSDataSource& dataSource);
    ~SMSContainer() override;

    // Opens, filters and populates the container and lists its folders;
    // false (with a log line) at the first step that fails.
    bool Open();
    // The site filter ("RootSite") and the architecture filter
    // ("Architecture" is "Personal Computer").
    bool SetFilters();
    // Lists the top-level folders; true even when the listing ended early.
    bool LoadFolders();

    bool Close() override;
    QELString GetID() const override;
    // -1: a container has no folder type.
    int32_t GetType(QELString& name) const override;
    // The next top-level folder; after the last, null once, and the walk
    // starts again from the first.
    std::unique_ptr<SMSItem> Next() override;
    // The top-level folder at the cursor (the one Next gives next).
    std::unique_ptr<SMSItem> Current() override;
    bool Rewind() override;

private:
    bool AddFilter(uint32_t type, const char* name, const char* value, int32_t relOp, const char* what);

    SMSDataSource& m_dataSource;
    std::vector<SmsHandle> m_folders;
    size_t m_cursor = 0;
};
