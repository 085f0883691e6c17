#pragma once
// A connection to a database server, logged in at construction: SQL Server
// through ODBC and the FreeTDS driver when a server is named, else SQLite,
// whose databases are files (see QELSQLiteBackend).
#include "QELDBContext.h"

class QELSQLDBC : public QELDBContext {
public:
    // server "" : SQLite; otherwise "host", "host:port" or "host,port".
    QELSQLDBC(const QELString& server, const QELString& user, const QELString& password,
              const QELString& application);
    // A connection on a backend of the caller's choice, logged in with the
    // given values.
    QELSQLDBC(std::unique_ptr<QELDBBackend> backend, const QELString& user, const QELString& password,
              const QELString& application);

    // The backend for a server name, as the constructor picks it.
    static std::unique_ptr<QELDBBackend> BackendFor(const QELString& server);
};
