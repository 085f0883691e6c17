#pragma once
// A database server reached through unixODBC: SQL Server through the
// FreeTDS driver (FreeTDS), or any driver given by a connection string.
// Diagnostics of the server (a native error number) are reported as server
// messages; those of the driver manager and driver as errors. Warnings of
// class 01 (PRINT output among them) are messages of severity 0.
#include "QELDBBackend.h"

class QELODBCBackend : public QELDBBackend {
public:
    // A connection string without the log-in values (which connect adds):
    // "DRIVER={FreeTDS};SERVER={host};PORT=1433;" ...
    explicit QELODBCBackend(QELString connectionString);
    ~QELODBCBackend() override;

    // The connection string of the FreeTDS driver for a server written as
    // "host", "host:port" or "host,port".
    static QELString FreeTDS(const QELString& server);
    // One value of a connection string, braced when it needs it ("{a;b}",
    // with '}' doubled), so that no value can add attributes of its own.
    static QELString Quote(const QELString& value);

    bool connect(const QELString& user, const QELString& password, const QELString& application) override;
    bool use(const QELString& database) override;
    bool execute(const QELString& sql, std::vector<QELDBResult>& results) override;
    bool dead() const override;

private:
    void diagnose(short handleType, void* handle);
    void release();

    QELString m_connectionString;
    void* m_env = nullptr;
    void* m_dbc = nullptr;
    bool m_connected = false;
};
