/*
 * Starts one ZRNClient thread for each registry subkey whose Enabled value is not zero, then
 * blocks until those threads have ended. ThreadProc calls Run, which calls StartClients and then
 * WaitForClients even when the start failed, so its return code appears only once no client is
 * running. A subkey with a missing or unusable value ends the start of the hosts after it, while
 * clients already started go on.
 */
#include "ZRNClientManager.h"

#include "ListenerLog.h"
#include "ListenerRegistry.h"
#include "QELRegKey.h"
#include "ServiceState.h"

ZRNClientManager::ZRNClientManager(ServiceState& state, const EECipherKeys& keys, FindQueueFn find)
    : m_state(state), m_keys(keys), m_find(find)
{
}

// Destroying a std::thread that is still joinable terminates the process, so the threads are
// joined before m_threads goes. After Run this finds nothing left to join.
ZRNClientManager::~ZRNClientManager() { WaitForClients(); }

int ZRNClientManager::ThreadProc(ZRNClientManager* manager)
{
    int rc = manager->Run();
    ZRN_LOG(0, "Main processing thread " << ZrnThreadId() << " for ZRN Client Manager exited with return code=" << rc);
    return rc;
}

int ZRNClientManager::Run()
{
    ZRN_LOG(0, "Main processing thread " << ZrnThreadId() << " for ZRN Client Interface is started");
    bool ok = StartClients();
    if (!ok)
        ZRN_LOG(4, "ERROR: could not initialize ZRN Clients");
    // Clients already started run on until the service stops.
    WaitForClients();
    return ok ? 0 : 1;
}

void ZRNClientManager::WaitForClients()
{
    for (std::thread& t : m_threads)
        if (t.joinable())
            t.join();
}

bool ZRNClientManager::StartClients()
{
    ZRN_LOG(0, "Initializing ZRN Clients configured with Enabled requested");
    QELRegKey settings(HKEY_LOCAL_MACHINE, ListenerRegistry::Path("Settings"));
    QELRegKey retry(settings, "Retry");
    auto missing = [](const char* name) {
        ZRN_LOG(4, "Required key " << name << " is missing");
        return false;
    };
    if (!settings.isValid() || !retry.isValid())
        return missing("Retry");
    if (!retry.GetValue("NumMaxRetries", m_numMaxRetries))
        return missing("NumMaxRetries");
    if (!retry.GetValue("RetryWait", m_retryWait))
        return missing("RetryWait");
    // ReceiveBuffer is optional, unlike the two Retry values: when it is missing, 0 reaches the
    // clients.
    m_receiveBuffer = 0;
    settings.GetValue("ReceiveBuffer", m_receiveBuffer);

    const QELString enablersPath = ListenerRegistry::Path("Settings\\EventEnablers");
    QELRegKey enablers(HKEY_LOCAL_MACHINE, enablersPath);
    if (!enablers.isValid()) {
        ZRN_LOG(4, QELString::format("Could not open registry subkey [%s]=0x%8.8lX", enablersPath.c_str(), 2ul));
        return false;
    }
    for (const QELString& name : enablers.SubKeyNames()) {
        QELRegKey host(enablers, name);
        const QELString hostPath = enablersPath + "\\" + name;
        if (!host.isValid()) {
            ZRN_LOG(4, QELString::format("Could not open subkey [%s]=0x%8.8lX", enablersPath.c_str(), 2ul));
            return false;
        }
        ZRNClientConfig cfg;
        host.GetValue("DebugCollect", cfg.debugCollect);
        unsigned long enabled = 0, port = 0;
        if (!host.GetValue("Enabled", enabled)) {
            ZRN_LOG(4, QELString::format("Could not locate the Enabled request for ZRN subkey [%s]=0x%8.8lX",
                                         hostPath.c_str(), 2ul));
            return false;
        }
        // A disabled host is skipped before its port is read, so it may lack a Port without
        // stopping the start.
        if (!enabled)
            continue;
        // The range is tested here because the port is narrowed to 16 bits below; 65536 would
        // become 0.
        if (!host.GetValue("Port", port) || port > 65535) {
            ZRN_LOG(4, QELString::format("Could not locate the Port number for ZRN subkey [%s]=0x%8.8lX",
                                         hostPath.c_str(), 2ul));
            return false;
        }
        // Hosts beyond the limit are logged and passed over, which does not count as a failure.
        if (m_threads.size() >= kMaxClients) {
            ZRN_LOG(4, "ERROR: more than " << kMaxClients << " enabled event-enablement hosts; [" << name
                                           << "] is not served");
            continue;
        }
        cfg.find = m_find;
        cfg.host = name;
        cfg.numMaxRetries = m_numMaxRetries;
        cfg.retryWait = m_retryWait;
        cfg.receiveBuffer = m_receiveBuffer;
        cfg.port = uint16_t(port);
        // Each client gets the address of the caller's ServiceState, which must therefore outlive
        // the threads.
        cfg.state = &m_state;
        cfg.keys = m_keys;
        try {
            // std::thread copies cfg, so the client does not depend on this loop's variable.
            m_threads.emplace_back(&ZRNClient::ThreadProc, cfg);
        } catch (const std::system_error&) {
            ZRN_LOG(4, "ERROR: could not create ZRN Client thread to service EE requests");
            return false;
        }
    }
    return true;
}
