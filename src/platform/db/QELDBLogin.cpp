/*
 * Tries one log-in on the server's backend, with the sinks attached only for the attempt.
 */
#include "QELDBLogin.h"

#include "QELSQLDBC.h"

bool QELDBLogin::open(const QELString& server) const
{
    auto backend = QELSQLDBC::BackendFor(server);
    backend->setSinks(m_onError, m_onMessage);
    bool ok = backend->connect(m_user, m_password, m_application);
    backend->setSinks(nullptr, nullptr);
    return ok;
}
