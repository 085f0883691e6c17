/*
 * Picks the backend from the server name, hands it to the context and logs in, so both
 * constructors end in the same connect call.
 */
#include "QELSQLDBC.h"

#include "QELODBCBackend.h"
#include "QELSQLiteBackend.h"

std::unique_ptr<QELDBBackend> QELSQLDBC::BackendFor(const QELString& server)
{
    if (server.empty()) return std::make_unique<QELSQLiteBackend>();
    return std::make_unique<QELODBCBackend>(QELODBCBackend::FreeTDS(server));
}

QELSQLDBC::QELSQLDBC(const QELString& server, const QELString& user, const QELString& password,
                     const QELString& application)
    : QELSQLDBC(BackendFor(server), user, password, application)
{
}

QELSQLDBC::QELSQLDBC(std::unique_ptr<QELDBBackend> backend, const QELString& user, const QELString& password,
                     const QELString& application)
    : QELDBContext(std::move(backend))
{
    // The parameter hides the accessor and has already been moved from, hence this->.
    this->backend().connect(user, password, application);
}
