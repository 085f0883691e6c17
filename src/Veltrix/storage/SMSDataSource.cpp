/*
 * Connects to the site database, then makes a container on that connection and has it read the
 * top-level folders; path searches are passed on to this container. The container refers back to
 * this object for the connection handle, so it is dropped before the connection, both in the
 * destructor and when Connect is called again.
 */
#include "SMSDataSource.h"

#include "SMSLog.h"

SMSDataSource::SMSDataSource() = default;

SMSDataSource::~SMSDataSource()
{
    m_container.reset();
    SMSDataSource::Close();
}

bool SMSDataSource::Connect(const char* server, const char* database, const char* userName, const char* password)
{
    m_container.reset();
    Close();
    SmsConnectParams params{};
    params.dataSourceKind = kSmsSqlDataSource;
    params.server = server;
    params.userName = userName;
    params.password = password;
    params.database = database;
    params.key = "";
    params.decrypt = nullptr;
    SmsStatus r = SmsDataSourceConnect(&params, &m_handle);
    if (r != kSmsOk) {
        // Zero marks the object as unconnected, so a later Close does not disconnect a handle that
        // was never made.
        m_handle = 0;
        SMSLog(4, __LINE__, QELString("Connect to data source failed=") << static_cast<unsigned long>(r));
        return false;
    }
    m_container = std::make_unique<SMSContainer>(*this);
    return m_container->Open();
}

bool SMSDataSource::Close()
{
    if (m_handle != 0) {
        SmsDataSourceDisconnect(m_handle);
        m_handle = 0;
    }
    return true;
}

std::unique_ptr<SMSFolder> SMSDataSource::FindByPath(const QELString& path)
{
    return m_container ? m_container->FindByPath(path) : nullptr;
}
