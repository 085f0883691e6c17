/*
 * Runs the ZRN listener as a systemd service or in the foreground, and installs or removes it on
 * request. Main picks the operation from the command line; without one, Start blocks the control
 * signals and Run sets up the log, the cipher keys and the host list before it starts the client
 * manager on a second thread. The main thread then stays in MessageLoop, where signals become
 * state changes through Handler. A stop ends that loop, and Run joins the manager before returning
 * the exit code.
 */
#include "CServiceModule.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <systemd/sd-daemon.h>
#include <systemd/sd-journal.h>
#include <thread>
#include <unistd.h>

#include "ListenerLog.h"
#include "ListenerRegistry.h"
#include "MVSInstanceList.h"
#include "QELException.h"
#include "QELRegKey.h"
#include "QELStreamBuf.h"
#include "ZRNClientManager.h"

extern char** environ;

namespace {
const char* const kDisplayName = "Veltrix ZRN event listener";

std::string ExecutablePath()
{
    char buf[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length. The bare
    // program name stands in when the link cannot be read.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string("QELZRNListenerSvc");
}

// systemctl with an argument vector, only where systemd runs the machine.
void Systemctl(std::initializer_list<const char*> args)
{
    // With a unit directory set through the environment, or on a machine not started by systemd,
    // only the unit file is handled and no command runs.
    if (getenv("VELTRIX_SYSTEMD_UNIT_DIR") || access("/run/systemd/system", F_OK) != 0)
        return;
    std::vector<char*> argv{const_cast<char*>("systemctl")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "systemctl", nullptr, nullptr, argv.data(), environ) == 0) {
        int status;
        // Waiting keeps successive commands in order and leaves no zombie; the command's own
        // result is not used.
        waitpid(pid, &status, 0);
    }
}

// The first token ("-" or "/" up to the end of the command line) that names
// an operation, ignoring case.
std::string Operation(int argc, char** argv)
{
    // The arguments are joined with blanks, and each '-' or '/' is tried with everything after it.
    // "-x -service" fails at index 0 with "x -service" and matches at index 3. An operation
    // therefore counts only at the end of the command line.
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '-' && line[i] != '/')
            continue;
        std::string token = line.substr(i + 1);
        // The table's spelling is returned, not the user's, so Main can compare exactly.
        for (const char* op : {"UnregServer", "RegServer", "Service"})
            if (strcasecmp(token.c_str(), op) == 0)
                return op;
    }
    return {};
}
}

CServiceModule::CServiceModule() = default;

CServiceModule::~CServiceModule() = default;

std::string CServiceModule::UnitFile()
{
    const char* dir = getenv("VELTRIX_SYSTEMD_UNIT_DIR");
    return std::string(dir && *dir ? dir : "/etc/systemd/system") + "/" + ListenerRegistry::kServiceName + ".service";
}

void CServiceModule::Init()
{
    m_serviceName = ListenerRegistry::kServiceName;
    m_displayName = kDisplayName;
    // systemd sets NOTIFY_SOCKET for a unit of type notify. This flag decides between journal and
    // standard output, and between log file and standard error.
    m_service = getenv("NOTIFY_SOCKET") != nullptr;
}

int CServiceModule::Main(int argc, char** argv)
{
    // Must come first: registration uses the service name set here, and Notify and LogEvent read
    // m_service.
    Init();
    std::string op = Operation(argc, argv);
    if (op == "UnregServer")
        return UnregisterServer();
    if (op == "RegServer")
        return RegisterServer(true, false);
    if (op == "Service")
        return RegisterServer(true, true);
    int rc = Start();
    ZRN_LOG(2, "Service has been shutdown with exit code: " << rc);
    QELLog::Shutdown();
    return rc;
}

void CServiceModule::Notify(const std::string& text)
{
    if (m_service)
        sd_notify(0, text.c_str());
}

void CServiceModule::LogEvent(const char* fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (m_service) {
        // The finished text goes in as an argument, so a percent sign in it is not taken for a
        // format. Text beyond 1023 characters has been cut off above.
        sd_journal_print(LOG_INFO, "%s", buf);
    } else {
        std::printf("%s\n", buf);
        std::fflush(stdout);
    }
}

void CServiceModule::SetServiceStatus(ServiceState::State state)
{
    // The state changes before systemd hears of it. PausePending, ContinuePending and Stopped fall
    // to the default case and send nothing.
    m_state.Set(state);
    switch (state) {
    case ServiceState::Running: Notify("READY=1\nSTATUS=Running"); break;
    case ServiceState::Paused: Notify("STATUS=Paused"); break;
    case ServiceState::StopPending: Notify("STOPPING=1\nSTATUS=Stopping"); break;
    case ServiceState::StartPending: Notify("STATUS=Starting"); break;
    default: break;
    }
}

int CServiceModule::Start()
{
    // Service requests arrive as signals; every thread leaves them to the
    // main thread's loop.
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2, SIGHUP})
        sigaddset(&set, s);
    // New threads inherit this mask, so it has to be set before Run creates the manager thread.
    // sigtimedwait in MessageLoop also relies on the signals being blocked; unblocked, a SIGTERM
    // would end the process at once.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // Writing to a connection closed by the peer then fails with EPIPE instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    SetServiceStatus(ServiceState::StartPending);
    m_exitCode = Run();
    SetServiceStatus(ServiceState::Stopped);
    LogEvent("Service stopped");
    return m_exitCode;
}

// Called from MessageLoop as an ordinary function, not as an asynchronous signal handler, so it
// may log and allocate.
void CServiceModule::Handler(int sig)
{
    switch (sig) {
    case SIGTERM:
    case SIGINT:
        ZRN_LOG(2, "Service has received SERVICE_CONTROL_STOP service request.");
        SetServiceStatus(ServiceState::StopPending);
        break;
    case SIGUSR1:
        // The line tells of a pause made, not of every request.
        if (m_state.Get() == ServiceState::Running) {
            SetServiceStatus(ServiceState::PausePending);
            SetServiceStatus(ServiceState::Paused);
            ZRN_LOG(2, "Service is paused after SERVICE_CONTROL_PAUSE service request.");
        }
        break;
    case SIGUSR2:
        // Only a paused service continues; SIGUSR2 in any other state changes nothing.
        if (m_state.Get() == ServiceState::Paused) {
            SetServiceStatus(ServiceState::ContinuePending);
            SetServiceStatus(ServiceState::Running);
            ZRN_LOG(2, "Service is running after SERVICE_CONTROL_CONTINUE service request.");
        }
        break;
    case SIGHUP:
        break;  // nothing to do (interrogate)
    default:
        LogEvent("Bad service request");
        break;
    }
}

void CServiceModule::MessageLoop()
{
    sigset_t set;
    sigemptyset(&set);
    // Keep this list equal to the one blocked in Start.
    for (int s : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2, SIGHUP})
        sigaddset(&set, s);
    uint64_t watchdogUsec = 0;
    bool watchdog = m_service && sd_watchdog_enabled(0, &watchdogUsec) > 0 && watchdogUsec > 0;
    while (!m_state.IsStopping()) {
        timespec tick{1, 0};
        if (watchdog) {
            // Reporting at half the interval leaves room for a late wake-up. The unit's 60 seconds
            // give a tick of 30; an interval of 2500000 microseconds gives 1 second and 250000000
            // nanoseconds.
            uint64_t half = watchdogUsec / 2;
            tick = {time_t(half / 1000000), long(half % 1000000) * 1000};
        }
        // The timeout also returns control when no signal comes, so the stopping state is tested
        // again at least once per tick, every second without a watchdog.
        int sig = sigtimedwait(&set, nullptr, &tick);
        if (sig > 0)
            Handler(sig);
        else if (watchdog)
            Notify("WATCHDOG=1");
    }
}

// Each failed step returns 1, which Start and Main pass on. The log comes first so that later
// failures can be written to it.
int CServiceModule::Run()
{
    try {
        InitLogFile();
    } catch (const QELException& e) {
        ZRN_LOG(6, "ERROR: the service cannot start: " << e.lastText());
        LogEvent("The service cannot start: %s", e.lastText().c_str());
        Notify("STATUS=Cannot start: " + e.lastText());
        return 1;
    }
    std::string keyError;
    if (!ListenerRegistry::LoadCipherKeys(m_keys, keyError)) {
        ZRN_LOG(6, "ERROR: the service cannot start without the cipher keys: " << keyError);
        LogEvent("The service cannot start without the cipher keys: %s", keyError.c_str());
        Notify("STATUS=Cannot start: no cipher keys");
        return 1;
    }
    // The answer is not examined: a missing registry key is logged and the start goes on.
    InitMVSInstanceList();

    ZRN_LOG(0, "Creating main processing thread for ZRN Client Manager.");
    // The manager lives on this stack frame while its thread uses it, so Run must not return
    // before the join below.
    ZRNClientManager manager(m_state, m_keys, &FindMVSQueue);
    std::thread managerThread;
    try {
        managerThread = std::thread(&ZRNClientManager::ThreadProc, &manager);
    } catch (const std::system_error&) {
        ZRN_LOG(6, "ERROR: could not create main processing thread for ZRN Client Manager");
        return 1;
    }
    ZRN_LOG(0, "Successfully created main processing thread for ZRN Client Manager. threadID="
                   << managerThread.get_id());
    ZRN_LOG(1, "Service started.  Entering Windows Message Loop.");
    LogEvent("Service started");
    // READY=1 goes out only now, with the manager thread running; until then systemd regards a
    // notify unit as still starting.
    SetServiceStatus(ServiceState::Running);

    MessageLoop();

    ZRN_LOG(1, "Exited Windows Message Loop.");
    ZRN_LOG(0, "Wait for all ZRN client threads to terminate");
    // This wait has no limit of its own, but the installed unit allows 30 seconds for stopping
    // before systemd kills the process.
    managerThread.join();
    return 0;
}

void CServiceModule::InitLogFile()
{
    if (QELLog::IsInitialized())
        QELLog::Shutdown();
    // The Log key is required in the foreground too, since this check comes before the test of
    // m_service.
    QELRegKey log(HKEY_LOCAL_MACHINE, ListenerRegistry::Path("Settings\\Log"));
    if (!log.isValid())
        throw QELException(__FILE__, __LINE__, "CServiceModule", "QELZRNListenerSvc", "Required key 'Log' missing");
    QELLog::Initialize(ListenerRegistry::Path("Settings").c_str(), "Log");
    if (!m_service)
        return;  // in the foreground the log stays on standard error
    QELString dir, prefix;
    log.GetValue("Directory", dir);
    // Without a configured directory the log goes to Logs below the installation directory.
    if (dir.empty()) {
        QELRegKey root(HKEY_LOCAL_MACHINE, ListenerRegistry::kRoot);
        QELString install;
        if (root.isValid())
            root.GetValue("InstallDirectory", install);
        dir = install + "/Logs";
    }
    std::error_code ec;
    // The error code is ignored because the next check decides: what matters is that the directory
    // exists, whether made now or earlier.
    std::filesystem::create_directories(dir.c_str(), ec);
    if (!std::filesystem::is_directory(dir.c_str()))
        throw QELException::format(__FILE__, __LINE__, "main", "InitLogFile", "Log directory [%s] could not be created",
                                   dir.c_str());
    if (!log.GetValue("Prefix", prefix) || prefix.empty())
        prefix = "LOG";
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    // Local time down to the minute, twelve digits after the prefix; two starts within one minute
    // get the same file name.
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &tm);
    std::string file = dir + "/" + prefix + stamp + ".log";
    auto buf = std::make_unique<QELStreamBuf>(QELStreamBuf::File, file.c_str());
    if (!buf->is_open())
        throw QELException::format(__FILE__, __LINE__, "main", "InitLogFile", "Log file [%s] could not be opened: %s",
                                   file.c_str(), strerror(errno));
    // The standard output, error and log streams go to the log file from here on.
    buf->redirectStandardStreams();
    // The standard streams now write through this buffer, so the member must keep it alive after
    // the function returns. Moving the pointer leaves the buffer itself at its address.
    m_logBuffer = std::move(buf);
}

bool CServiceModule::InitMVSInstanceList()
{
    if (!QELRegKey(HKEY_LOCAL_MACHINE, ListenerRegistry::Path("Settings")).isValid()) {
        ZRN_LOG(6, "ERROR: could not obtain Settings registry key for component");
        return false;
    }
    if (!QELRegKey(HKEY_LOCAL_MACHINE, ListenerRegistry::Path("Instances")).isValid()) {
        ZRN_LOG(6, "ERROR: could not obtain Instances registry key for component");
        return false;
    }
    ZRN_LOG(0, "Creating list of MVS Hosts to receive ZRN event data");
    // Fills the process-wide list; Run hands FindMVSQueue to the manager separately.
    if (!MVSInstanceList::Global().Initialize()) {
        ZRN_LOG(6, "ERROR: could not create MVS List");
        return false;
    }
    return true;
}

int CServiceModule::RegisterServer(bool, bool service)
{
    // Removing the old unit first lets -Service write a fresh one, as Install leaves an existing
    // file alone. The removal stands even if the registry entries then fail.
    Uninstall();
    QELRegKey appId(HKEY_CLASSES_ROOT, QELString("AppID\\") + ListenerRegistry::kAppId, 1);
    QELRegKey exe(HKEY_CLASSES_ROOT, "QELZRNListenerSvc.EXE", 1);
    if (!appId.isValid() || !exe.isValid() || !appId.SetValue("", m_serviceName.c_str()) ||
        !exe.SetValue("AppID", ListenerRegistry::kAppId)) {
        std::fprintf(stderr, "%s: could not write the registry entries: %s\n", m_serviceName.c_str(),
                     appId.LastError().c_str());
        return 1;
    }
    // Values left by an earlier -Service would otherwise still describe a service after
    // -RegServer.
    appId.DeleteValue("LocalService");
    appId.DeleteValue("ServiceParameters");
    // Only -Service installs the unit; -RegServer leaves the program to be
    // started from a command line (an installed unit was removed above).
    if (!service)
        return 0;
    appId.SetValue("LocalService", m_serviceName.c_str());
    appId.SetValue("ServiceParameters", "-Service");
    return Install() ? 0 : 1;
}

int CServiceModule::UnregisterServer()
{
    // Only values are deleted and the keys stay. A missing key is skipped, so the operation can be
    // repeated.
    QELRegKey appId(HKEY_CLASSES_ROOT, QELString("AppID\\") + ListenerRegistry::kAppId);
    if (appId.isValid()) {
        appId.DeleteValue("LocalService");
        appId.DeleteValue("ServiceParameters");
        appId.DeleteValue("");
    }
    QELRegKey exe(HKEY_CLASSES_ROOT, "QELZRNListenerSvc.EXE");
    if (exe.isValid())
        exe.DeleteValue("AppID");
    Uninstall();
    return 0;
}

// The unit file alone counts, whether or not the unit is enabled or running.
bool CServiceModule::IsInstalled() const { return access(UnitFile().c_str(), F_OK) == 0; }

bool CServiceModule::Install()
{
    if (IsInstalled())
        return true;
    std::string path = UnitFile();
    // The text is written beside the target and renamed over it, so systemd cannot read a
    // half-written unit. Both names share a directory because rename works only within one file
    // system.
    std::string tmp = path + ".tmp";
    {
        std::ofstream unit(tmp, std::ios::trunc);
        // These settings depend on the code above: Type=notify needs the READY=1 from
        // SetServiceStatus, WatchdogSec the reports from MessageLoop, and KillSignal a signal that
        // Handler treats as a stop.
        unit << "[Unit]\n"
             << "Description=" << m_displayName << "\n"
             << "After=network-online.target\n"
             << "Wants=network-online.target\n\n"
             << "[Service]\n"
             << "Type=notify\n"
             << "NotifyAccess=main\n"
             << "ExecStart=" << ExecutablePath() << "\n"
             << "KillSignal=SIGTERM\n"
             << "TimeoutStopSec=30\n"
             << "WatchdogSec=60\n"
             << "Restart=on-failure\n"
             << "RestartSec=5\n\n"
             << "[Install]\n"
             << "WantedBy=multi-user.target\n";
        if (!unit) {
            std::fprintf(stderr, "%s: Couldn't create service (%s)\n", m_serviceName.c_str(), path.c_str());
            return false;
        }
    }
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "%s: Couldn't create service (%s: %s)\n", m_serviceName.c_str(), path.c_str(),
                     strerror(errno));
        unlink(tmp.c_str());
        return false;
    }
    // systemd has to read the new file before it can enable the unit. Enabling does not start the
    // service; that is left to the next boot or an explicit start.
    Systemctl({"daemon-reload"});
    Systemctl({"enable", "QELZRNListenerSvc.service"});
    return true;
}

bool CServiceModule::Uninstall()
{
    if (!IsInstalled())
        return true;
    // Done while the file still exists, since systemctl needs the unit's Install section to remove
    // its links. The --now also stops a running service.
    Systemctl({"disable", "--now", "QELZRNListenerSvc.service"});
    if (unlink(UnitFile().c_str()) != 0) {
        std::fprintf(stderr, "%s: Service could not be deleted (%s)\n", m_serviceName.c_str(), strerror(errno));
        return false;
    }
    // Makes systemd drop the definition it still holds of the deleted unit.
    Systemctl({"daemon-reload"});
    return true;
}
