// Making sure the local multicaster runs, and the client to it.
#include "MulticasterClient.h"
#include "QELClientApp.h"
#include "QELClientAppLock.h"

bool QELClientApp::StartMultiCaster() { return InitMulticasterRPCClientComm() && IsMultiCasterRunning(); }

bool QELClientApp::GetMultiCasterPath(const QELString&, QELString&) { return false; }

bool QELClientApp::InitMulticasterRPCClientComm()
{
    QELClientAppLock lock(*this, "QELClientApp::InitMulticasterRPCClientComm");
    m_multicasterClient = std::make_unique<MulticasterClient>("Workstation", nullptr, nullptr, nullptr);
    return m_multicasterClient->initialize();
}

bool QELClientApp::IsMultiCasterRunning() const
{
    error_status_t status = 0;
    return m_multicasterClient && m_multicasterClient->Alive(&status) == 0 && status == 0;
}
