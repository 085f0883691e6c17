#pragma once
// The listener's process: reads the command line, registers and removes the
// program (registry entries and its systemd unit), sets up the diagnostic
// log, builds the MVS host list, runs the client manager and answers the
// service requests until it is told to stop.
//
// Service requests are signals: SIGTERM (or SIGINT) stops, SIGUSR1 pauses,
// SIGUSR2 continues. Under systemd (Type=notify) the module reports ready,
// status, stopping and watchdog keep-alives; its notices go to the journal.
// Started from a shell it runs in the foreground with its log on standard
// error.
#include <memory>
#include <string>

#include "EECipherKeys.h"
#include "ServiceState.h"

class QELStreamBuf;

class CServiceModule {
public:
    CServiceModule();
    ~CServiceModule();

    // The entry point: the whole life of the process; returns the exit code.
    int Main(int argc, char** argv);

    void Init();
    int Start();
    int Run();
    void InitLogFile();  // raises QELException
    bool InitMVSInstanceList();
    void LogEvent(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void SetServiceStatus(ServiceState::State state);
    // Acts on one service request (a signal number).
    void Handler(int signal);

    int RegisterServer(bool typeLibrary, bool service);
    int UnregisterServer();
    bool IsInstalled() const;
    bool Install();
    bool Uninstall();

    ServiceState& State() { return m_state; }
    int ExitCode() const { return m_exitCode; }
    // The systemd unit file of the service.
    static std::string UnitFile();

private:
    void Notify(const std::string& text);
    void MessageLoop();

    std::string m_serviceName;
    std::string m_displayName;
    bool m_service = false;
    ServiceState m_state;
    int m_exitCode = 0;
    std::unique_ptr<QELStreamBuf> m_logBuffer;  // the log file, once open
    EECipherKeys m_keys;
};
