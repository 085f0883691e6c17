#pragma once
// The connection to an SMS site database, and the site container that it
// owns once Connect got that far.
//
//   SMSDataSource source;
//   if (source.Connect(server, database, user, password))
//       if (std::unique_ptr<SMSFolder> machine = source.FindByPath("A01|PELMORA|A0100001")) ...
#include <memory>

#include "SMSContainer.h"
#include "SMSFolder.h"
#include "SMSObject.h"

class SMSDataSource : public SMSObject {
public:
    SMSDataSource();
    // Deletes the container (which closes its folders), then disconnects.
    ~SMSDataSource() override;

    // Connects to the site database and opens its site container; false
    // (with a log line) when either fails. A data source that was connected
    // before lets go of that connection first.
    bool Connect(const char* server, const char* database, const char* userName, const char* password);
    // Disconnects.
    bool Close() override;
    // The folder at `path` in the site container (SMSObjectContainer::FindByPath);
    // null when the data source has no container.
    virtual std::unique_ptr<SMSFolder> FindByPath(const QELString& path);

    // The site container, null until Connect made it.
    SMSContainer* GetContainer() const { return m_container.get(); }

private:
    std::unique_ptr<SMSContainer> m_container;
};
