// QELStreamBuf has a member that Qt's keyword macros would hide.
#include "QELStreamBuf.h"

#include "CVeltrixApp.h"
#include "PageFactories.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPainter>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

#include "CAboutDlg.h"
#include "QELCallResult.h"
#include "COleDataObject.h"
#include "CMainFrame.h"
#include "ClipboardFormats.h"
#include "DispatchGuard.h"
#include "ObjClipData.h"
#include "CPasswordDlg.h"
#include "CQELRecentFileList.h"
#include "CPendingCreatePrompt.h"
#include "CSplashWnd.h"
#include "DynamicMenuCache.h"
#include "GraphKit.h"
#include "GraphViewFactories.h"
#include "HelpService.h"
#include "ImageResources.h"
#include "ObjectImages.h"
#include "QELGUIImage.h"
#include "InitStepCopy.h"
#include "PromptService.h"
#include "QELClientApp.h"
#include "ReqSvrClient.h"
#include "QELLOBApp.h"
#include "QELGetopt.h"
#include "QELInvokeMethodException.h"
#include "QELLog.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELMethodParamV.h"
#include "ObjType.h"
#include "QELRegKey.h"
#include "QELRegistryUpdater.h"
#include "RPCCommandLine.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

// The console's own environment, which StartProgram hands on to the programs it starts.
extern char** environ;

// These numbers are given at run time, so they are not constant expressions and cannot serve as
// case labels; a handler has to compare against them.
const UINT QELM_STOREWORKSPACE = RegisterWindowMessage("QELM_STOREWORKSPACE");
const UINT QELM_RESTOREWORKSPACE = RegisterWindowMessage("QELM_RESTOREWORKSPACE");
const UINT QELM_OWNERSHIPUPDATE = RegisterWindowMessage("QELM_OWNERSHIPUPDATE");
const UINT QELM_ONNOTIFYUSER_ALERTSTATECHANGE = RegisterWindowMessage("QELM_ONNOTIFYUSER_ALERTSTATECHANGE");
const UINT QELM_ONNOTIFYUSER2_ALERTSTATECHANGE = RegisterWindowMessage("QELM_ONNOTIFYUSER2_ALERTSTATECHANGE");
const UINT QELM_LOADWORKSPACE_NEXTVIEW = RegisterWindowMessage("QELM_LOADWORKSPACE_NEXTVIEW");
const UINT QELM_SHOWPASSWORDDLG = RegisterWindowMessage("QELM_SHOWPASSWORDDLG");
const UINT QELM_MODELINITIALIZED = RegisterWindowMessage("QELM_MODELINITIALIZED");
const UINT QELM_RESTORE_VIEWS = RegisterWindowMessage("QELM_RESTORE_VIEWS");
const UINT QELM_UPDATE_STATUSBAR = RegisterWindowMessage("QELM_UPDATE_STATUSBAR");
const UINT QELM_SETTOOLBAROBJ = RegisterWindowMessage("QELM_SETTOOLBAROBJ");
const UINT QELM_SETCURRENTVIEW = RegisterWindowMessage("QELM_SETCURRENTVIEW");
const UINT QELM_THREADMESSAGEBOX = RegisterWindowMessage("QELM_THREADMESSAGEBOX");

namespace {
// The log's threshold without a "LogLevel" setting: results, progress,
// warnings and errors; the begin and end lines of the trace (level 0) only
// when "LogLevel" asks for them.
constexpr int kDefaultLogLevel = 1;


namespace fs = std::filesystem;

// The path of a text.
fs::path P(const QELString& s) { return fs::path(static_cast<const std::string&>(s)); }

// The texts loaded by identifier. The %ld in the login failure text takes the long that Login
// passes to FormatStringV, so the two have to change together.
const StringTable::Entries s_strings{
    {IDS_OLE_INIT_FAILED, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {IDS_APP_TITLE, "Quillon"},
    {IDS_LOGIN_UNKNOWN_FAILURE,
     "General Unknown Login Failure.  Please contact your system administrator immediately."},
    {IDS_MODEL_INIT_FAILED, "Fatal Error: Cannot initialize the Application's Model."},
    {IDS_INSUFFICIENT_PRIVILEGE, "Insufficient Privilege to perform operation."},
    {IDS_LOGIN_INVALID, "Invalid login.  Please re-enter your username and/or password."},
    {IDS_LOGIN_FAILURE_STATUS,
     "General Login Failure (%ld).  Please contact your system administrator immediately."},
    {IDS_WORKSPACE_RESTORED, "Successfully restored Application Workspace."},
    {IDS_BEGIN_INITIALIZATION, "Beginning initialization..."},
    {IDS_INITIALIZATION_STOPPED, "Initialization ended: not logged in to the Application Server."},
    {IDS_INIT_APPSERVER_CLIENT, "Initializing the Application Server Client..."},
    {IDS_REQUEST_LOGIN, "Requesting login parameters from user..."},
    {IDS_LOGGING_ON, "Logging-on to the Application Server..."},
    {IDS_READING_CONFIGURATION, "Determining configuration from Registry..."},
    {IDS_NO_VIEW_AUTHORIZATION,
     "Insufficient authorization to view objects.  Application Workspace not restored."},
    {IDS_CONTACT_ADMINISTRATOR, "Error: Please contact your System Administrator with the following text: "},
};

// Bit of QELM_THREADMESSAGEBOX's wParam: beep before the box.
constexpr WPARAM kBeepFirst = 0x80000000u;

// A local static exists from its first use, whatever the order of start-up. While it is empty,
// PlayAppSound plays through Qt.
CVeltrixApp::SoundPlayer& SoundPlayerHook()
{
    static CVeltrixApp::SoundPlayer player;
    return player;
}

bool OnGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The first variable that is set and not empty wins, then the home folder, then /tmp: with
// HOME=/home/op alone the answer is /home/op/.local/share/veltrix/sounds.
QELString SoundFolder()
{
    if (const char* dir = std::getenv("VELTRIX_SOUND_DIR"); dir && *dir) return dir;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return QELString(data) + "/veltrix/sounds";
    const char* home = std::getenv("HOME");
    return QELString(home ? home : "/tmp") + "/.local/share/veltrix/sounds";
}

// Our own alert tones: a short falling pair for red, one soft tone for yellow.
bool WriteTone(const QELString& path, bool red)
{
    constexpr int rate = 22050;
    std::vector<int16_t> samples;
    // Appends one tone of 16-bit samples. 0.35 seconds at 22050 per second make 7717 samples, the
    // fraction being cut off. The envelope climbs from 0 over the first 10 ms (220.5 samples) and
    // falls over the last 10 ms, which avoids clicks at the ends and where two tones meet; the
    // peak of 9000 keeps well inside int16_t.
    auto tone = [&](double hz, double seconds) {
        int n = static_cast<int>(rate * seconds);
        for (int i = 0; i < n; ++i) {
            double env = std::min(1.0, std::min(i, n - i) / (rate * 0.01));
            samples.push_back(static_cast<int16_t>(9000 * env * std::sin(2 * M_PI * hz * i / rate)));
        }
    };
    if (red) {
        for (int k = 0; k < 2; ++k) {
            tone(880, 0.18);
            tone(660, 0.18);
        }
    } else {
        tone(523, 0.35);
    }
    std::error_code ec;
    fs::create_directories(P(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // The numbers go out in the machine's own byte order; RIFF wants the low byte first, so this
    // relies on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes a sample: 7717 samples give 15434 bytes of data and a RIFF size of 36 + 15434 =
    // 15470, the 36 being the header bytes after that size field.
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block: its length of 16, PCM, one channel, the rate, the bytes per second, 2
    // bytes per frame and 16 bits per sample. A change to stereo or another sample size has to
    // change these together with the tone loop.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return static_cast<bool>(out);
}

BOOL PlayWithQt(const QELString& file)
{
    if (!QCoreApplication::instance()) return FALSE;
    // One effect per file is kept, because play returns at once and the effect has to live on
    // while it sounds. The Qt application owns the effects. A file whose effect is in error
    // answers FALSE, which makes PlayAppSound beep.
    static std::map<QELString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[file];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    }
    if (effect->status() == QSoundEffect::Error) return FALSE;
    effect->play();
    return TRUE;
}

// Takes the last part of the path without its extension: "/opt/bin/console.bin" gives "console". A
// dot in first place is no extension, so ".console" stays whole.
QELString ProgramName(char** argv)
{
    QELString path = argv && argv[0] ? argv[0] : "Veltrix";
    size_t slash = path.find_last_of('/');
    QELString name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Finds a program on the search path; "" when it is not there.
QELString FindProgram(const QELString& name)
{
    if (name.empty()) return QELString();
    // A name with a slash is a path and is not searched for, as in a shell.
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : QELString();
    const char* pathEnv = std::getenv("PATH");
    QELString path = pathEnv ? pathEnv : "/usr/bin:/bin";
    size_t start = 0;
    // The test is <= so that a trailing colon still yields its empty last entry: in "/bin:" the
    // second round starts at 5, finds "" and looks in the working directory.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        QELString dir = path.substr(start, end - start);
        if (dir.empty()) dir = ".";
        QELString candidate = dir + "/" + name;
        struct stat st {};
        // Directories can carry the execute bit too, hence the test for a regular file.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return QELString();
}

}  // namespace

CVeltrixApp* CVeltrixApp::s_pApp = nullptr;

// Builds what must exist before InitInstance: the failure reporter, the model, the commands and
// the object pictures. The main frame and the login come later.
CVeltrixApp::CVeltrixApp(int argc, char** argv) : m_argc(argc), m_argv(argv)
{
    s_pApp = this;
    // An exception that leaves a handler is the operator's to see; the
    // console goes on.
    DispatchGuard::SetReporter([this](std::exception_ptr error) {
        // The held exception is thrown again to sort it by type. The method exception comes ahead
        // of QELException so that its method number and the server's refusal are reported too.
        try {
            std::rethrow_exception(error);
        } catch (const QELInvokeMethodException& e) {
            ReportMethodException(e, nullptr);
        } catch (const QELException& e) {
            ReportException(e);
        } catch (const std::exception& e) {
            Log(4, __LINE__, QELString("Exception in a handler: ") + e.what());
            ReportUnknownException();
        } catch (...) {
            ReportUnknownException();
        }
    });
    m_pModel = std::make_unique<QELLOBApp>();
    g_theQELAbstractApp = m_pModel.get();
    AddViewCommands();
    AddWorkspaceCommands();
    CreateRecentWorkspaces();
    AddObjectCommands();
    AddCommand(ID_APP_ABOUT, [this](UINT) { OnAppAbout(); });
    m_cfObjectFormat = RegisterClipboardFormat(ObjClipData::kFormatName);
    // The object pictures, found by the control library before its own.
    InstallObjectImages();

    char host[256] = {};
    // A name that was cut off may come without a terminator; the zeroed array and the size less
    // one make sure of it.
    if (gethostname(host, sizeof host - 1) == 0) {
        QELString name = host;
        // The computer name is the host's first label.
        m_strComputerName = name.substr(0, name.find('.'));
    }
    // Only a starting value: ShowLoginDialog replaces it with the name typed.
    if (const char* user = std::getenv("USER"); user && *user) m_strUserName = user;
    else if (const char* login = getlogin()) m_strUserName = login;
}

// The order of the steps matters: the reporter and the prompt go first, as they lead back into
// this object, then model references, thread, documents, main frame and model. The log buffer goes
// near the end, so that the earlier steps can still log. ExitInstance has normally ended the
// thread and logged out before.
CVeltrixApp::~CVeltrixApp()
{
    DispatchGuard::SetReporter(nullptr);
    RemovePendingCreatePrompt();
    // Held model objects go before the model.
    m_pendingObj = RPQELLOBObj();
    {
        std::lock_guard<std::mutex> lock(m_rootContainerMutex);
        m_rootLOBContainer = RPQELLOBObj();
    }
    // A std::thread still joinable when it is destroyed ends the program, so it is either joined
    // or detached.
    if (m_thread.joinable()) {
        if (!m_threadRunning) {
            m_thread.join();
        } else {
            // A thread that never came back (blocked on the network): the
            // model it uses must outlive it.
            m_thread.detach();
            (void)m_pModel.release();
        }
    }
    if (m_pRegistryUpdater) m_pRegistryUpdater->Release();
    m_pRegistryUpdater = nullptr;
    // The documents and their frames go before the main frame.
    DeleteDocTemplates();
    CloseWorkspaceStorage();
    if (m_pRecentWorkspaces) m_pRecentWorkspaces->WriteList();
    m_pRecentWorkspaces.reset();
    m_pMainWnd = nullptr;
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    // The model is null when it was released above for a thread still running; the global is then
    // cleared without a comparison.
    if (m_pModel) {
        if (g_theQELAbstractApp == m_pModel.get()) g_theQELAbstractApp = nullptr;
        m_pModel.reset();
    } else {
        g_theQELAbstractApp = nullptr;
    }
    WipePassword();
    m_pLogBuf.reset();
    if (s_pApp == this) s_pApp = nullptr;
}

void CVeltrixApp::Log(int level, int line, const QELString& text) { QELLog::Write(level, "Veltrix", line, text); }

// ------------------------------------------------------------ command line

BOOL CVeltrixApp::ScanSplashOption(int argc, char** argv)
{
    // A scan of its own, ahead of ScanOptions, because the splash window comes before the other
    // options are read. "-n S" turns it off, going by the first letter alone. The leading colon in
    // the option string makes a missing value come back as ':' and not '?', and word keeps the
    // index getopt started from, for SkipForeignOption.
    BOOL splash = TRUE;
    qel::optind = 1;
    int c;
    int word = qel::optind;
    while (argv && (word = qel::optind, c = qel::getopt(argc, argv, ":n:")) != -1) {
        if (c == 'n') {
            if (qel::optarg && (qel::optarg[0] == 'S' || qel::optarg[0] == 's')) splash = FALSE;
        } else if (c == '?') {
            RPCCommandLine::SkipForeignOption(argc, argv, word);
        }
    }
    return splash;
}

CVeltrixApp::CommandLine CVeltrixApp::ScanOptions(int argc, char** argv)
{
    // Reads the whole line again from index 1. -H and -S both set the host, the last one winning.
    // A missing value ends the scan with the letter in cl.missing, on which InitInstance shows the
    // usage and gives up.
    CommandLine cl;
    qel::optind = 1;
    int c;
    int word = qel::optind;
    while (argv && (word = qel::optind, c = qel::getopt(argc, argv, ":d:x:l:H:S:n:p:t")) != -1) {
        switch (c) {
        case 'H':
        case 'S': cl.host = qel::optarg; break;
        case 'p': cl.protocol = qel::optarg; break;
        case 'l': cl.logDir = qel::optarg; break;
        case 't': cl.trace = true; break;
        case 'x': cl.debugMode = std::strtol(qel::optarg, nullptr, 10); break;
        // -n was read by ScanSplashOption and -d has no effect here; both are listed so that they
        // are not handed to SkipForeignOption.
        case 'd':
        case 'n': break;
        case ':': cl.missing = static_cast<char>(qel::optopt); return cl;
        default: RPCCommandLine::SkipForeignOption(argc, argv, word); break;
        }
    }
    return cl;
}

BOOL CVeltrixApp::IsOleServerStart(int argc, char** argv)
{
    // Accepts - or / before the word, in upper or lower case: "/automation" counts, "Embedding"
    // alone does not.
    for (int i = 1; argv && i < argc; ++i) {
        if (!argv[i] || (argv[i][0] != '-' && argv[i][0] != '/')) continue;
        const char* word = argv[i] + 1;
        if (strcasecmp(word, "Embedding") == 0 || strcasecmp(word, "Automation") == 0) return TRUE;
    }
    return FALSE;
}

QELString CVeltrixApp::UsageText() const
{
    return "Usage: " + ProgramName(m_argv) + "  [OPTIONS]\n" + "Where OPTIONS include:\n" +
           "\t-H <hostname> (Of Application Server)\n" + "\t-x <debugmode>\n" +
           "\t-t            (DEBUG tracing)\n" + "\t-l <logfile directory>";
}

void CVeltrixApp::ShowUsage() const { AfxMessageBox(UsageText(), MB_OK); }

// ------------------------------------------------------------ log files

QELString CVeltrixApp::LogFileName(const QELString& dir, std::time_t when)
{
    // Minutes are the finest part of the name, so two starts within one minute in the same folder
    // get the same file. Local time is used: a start at 14:07 ends in "1407.log".
    std::tm local {};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &local);
    QELString name = dir + "/WKS" + stamp + ".log";
    if (name.size() > 260) name.resize(260);
    return name;
}

int CVeltrixApp::DeleteEmptyLogFiles(const QELString& dir, const char* pattern)
{
    // Clears out log files that were left without a line. The match ignores case, so "wks*.log"
    // finds the "WKS" names LogFileName makes. A folder that cannot be read gives 0, and a file
    // that cannot be tested or removed is not counted.
    int deleted = 0;
    std::error_code ec;
    for (fs::directory_iterator it(P(dir), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (fnmatch(pattern, name.c_str(), FNM_CASEFOLD) != 0) continue;
        std::error_code e2;
        if (it->is_regular_file(e2) && it->file_size(e2) == 0 && !e2 && std::filesystem::remove(it->path(), e2))
            ++deleted;
    }
    return deleted;
}

// FALSE ends the start: the folder could not be made or the standard streams went bad after the
// redirect. A log file that merely does not open answers TRUE, and the console runs without it.
BOOL CVeltrixApp::OpenLogFile(const QELString& dir, BOOL trace)
{
    std::error_code ec;
    if (!fs::is_directory(P(dir), ec)) {
        // The directory as given (relative to the working directory unless
        // absolute), with every missing parent.
        fs::create_directories(P(dir), ec);
        if (ec || !fs::is_directory(P(dir), ec)) {
            PromptService::MessageBox(nullptr,
                                      "Log directory [" + dir + "] specified on command-line could not be created",
                                      kCaption, MB_OK);
            ShowUsage();
            return FALSE;
        }
    }
    QELString file = LogFileName(dir, std::time(nullptr));
    auto buf = std::make_unique<QELStreamBuf>(trace ? QELStreamBuf::FileAndTrace : QELStreamBuf::File, file.c_str());
    if (!buf->is_open()) return TRUE;  // logging stays on the standard streams
    buf->redirectStandardStreams();
    // The member keeps the buffer alive, as the standard streams write to it from now on.
    m_pLogBuf = std::move(buf);
    if (std::cerr.bad() || std::cout.bad() || std::clog.bad()) {
        PromptService::MessageBox(nullptr, "Logfile [" + file + "] specified on command-line could not be opened",
                                  kCaption, MB_OK);
        ShowUsage();
        return FALSE;
    }
    return TRUE;
}

// ------------------------------------------------------------ settings

QELRegKey* CVeltrixApp::GetModelRegKey() const { return m_pModel ? m_pModel->regKey() : nullptr; }

QELString CVeltrixApp::GetInstallDirectory()
{
    // The machine's setting comes before the user's. The answer ends in a slash so that a file
    // name can be appended, and is empty when neither key has the value.
    QELString dir;
    QELRegKey machine(HKEY_LOCAL_MACHINE, kProductKey);
    if (machine.isValid() && machine.GetValue("InstallDirectory", dir)) return dir + "/";
    QELRegKey user(HKEY_CURRENT_USER, kProductKey);
    if (user.isValid() && user.GetValue("InstallDirectory", dir)) return dir + "/";
    return QELString();
}

QELString CVeltrixApp::GetProgramPath() const
{
    // The link names the running program itself; argv[0] may be relative or freely chosen and is
    // used when the link cannot be read.
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? QELString(m_argv && m_argv[0] ? m_argv[0] : "") : QELString(p.string());
}

void CVeltrixApp::OnAppAbout()
{
    CAboutDlg about(m_pMainFrame);
    about.DoModal();
}

BOOL CVeltrixApp::IsAlive() const { return m_pModel && m_pModel->isAlive() ? TRUE : FALSE; }

// ------------------------------------------------------------ start and end

BOOL CVeltrixApp::InitInstance()
{
    // The order matters: command line and settings before the log, the log before the frame, the
    // frame before the workspace, and the thread last, because it posts to the frame and uses the
    // model. After FALSE, Run still goes through ExitInstance.
    CWaitCursor wait;
    // The graph-editor kit with the graph view's factories of node and edge views.
    GraphKit::Initialize();
    RegisterGraphViewFactories();
    QCoreApplication::setApplicationName(QString::fromStdString(LoadString(IDS_APP_TITLE)));
    const bool oleStart = IsOleServerStart(m_argc, m_argv);

    // The splash window, unless -n S or a start by a container.
    CSplashWnd::EnableSplashScreen(ScanSplashOption(m_argc, m_argv) && !oleStart);
    CSplashWnd::ShowSplashScreen(nullptr);

    EnsureAlertOptionsKey();
    RegisterAlertSounds();
    m_waveDevices = static_cast<int>(QMediaDevices::audioOutputs().size());

    // The settings: the machine's key when it exists, else the user's.
    m_pUserKey = std::make_unique<QELRegKey>(HKEY_CURRENT_USER, kWorkstationKey, 1);
    QELRegKey machineKey(HKEY_LOCAL_MACHINE, kWorkstationKey);
    const bool haveMachineKey = machineKey.isValid();
    m_pSettingsKey = std::make_unique<QELRegKey>(haveMachineKey ? machineKey : *m_pUserKey);
    m_pRegistryUpdater = new QELRegistryUpdater(*m_pSettingsKey, 30000);
    // Help pages: the folder of the product's "HelpDirectory".
    HelpService::SetSettingsKey(kProductKey);
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    CommandLine cl = ScanOptions(m_argc, m_argv);
    if (cl.missing) {
        PromptService::MessageBox(nullptr, "Missing command line parameter for specified option", kCaption, MB_OK);
        ShowUsage();
        return FALSE;
    }
    m_strServerHost = cl.host;
    m_strServerProtocol = cl.protocol;
    m_debugMode = cl.debugMode;

    QELString logDir = cl.logDir;
    if (logDir.empty()) m_pSettingsKey->GetValue("Directory", logDir);
    m_pSettingsKey->GetValue("OutputToLog", m_outputToLog);
    if (!logDir.empty() && m_outputToLog) {
        // Done before the new log is opened, which starts out empty and would match the first
        // pattern itself.
        DeleteEmptyLogFiles(logDir, "wks*.log");
        DeleteEmptyLogFiles(logDir, "mc*.log");
        if (!OpenLogFile(logDir, cl.trace ? TRUE : FALSE)) return FALSE;
    }
    // -t without a log file still traces: the buffer then has the trace alone as its target.
    if (cl.trace && !m_pLogBuf && m_outputToLog) {
        m_pLogBuf = std::make_unique<QELStreamBuf>(QELStreamBuf::Trace);
        m_pLogBuf->redirectStandardStreams();
    }
    if (m_outputToLog) {
        // Set ahead of Initialize, so that a "LogLevel" setting found there can replace it.
        QELLog::SetLevel(kDefaultLogLevel);
        QELLog::Initialize(kWorkstationKey, nullptr, QELRegKey(haveMachineKey ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER));
    }

    m_pMainFrame = new CMainFrame;
    if (!m_pMainFrame->Create()) {
        delete m_pMainFrame;
        m_pMainFrame = nullptr;
        return FALSE;
    }
    m_pMainWnd = m_pMainFrame;
    RegisterDocTemplates();

    // A start by a container or an automation client ends here: there is no
    // object server on this platform, so no workspace and no login.
    if (oleStart) return TRUE;

    // The last workspace: the frame's placement now, its views after the login.
    RestoreLastWorkspace();
    m_pMainFrame->ShowWindow(m_showCommand);
    // Stored before the thread starts, which reads it once at its beginning; ThreadSafeMessageBox
    // also needs it to reach the GUI thread.
    m_hMainWnd = m_pMainFrame->GetSafeHwnd();
    InstallPendingCreatePrompt();
    InstallTypeSheetPages();
    PostMessage(m_hMainWnd, QELM_UPDATE_STATUSBAR, IDS_BEGIN_INITIALIZATION, 0);

    Log(1, __LINE__, "Starting Initialization Thread...");
    // Set here and not in the thread: ExitInstance could otherwise see false for a thread that has
    // not begun, and stop serving events while it joins.
    m_threadRunning = true;
    m_thread = std::thread([this] {
        InitializationThread();
        m_threadRunning = false;
    });
    return TRUE;
}

int CVeltrixApp::Run()
{
    // 1 stays the exit code when InitInstance fails or the start came from a container.
    // ExitInstance runs in each case.
    int rc = 1;
    if (InitInstance()) {
        if (m_pMainFrame && IsOleServerStart(m_argc, m_argv)) {
            // Started by a container or an automation client: with no object
            // server on this platform nothing would ever use the hidden frame.
            Log(4, __LINE__, "CVeltrixApp::Run: started as an object server, which this platform has not; ending.");
            PromptService::MessageBox(nullptr,
                                      LoadString(IDS_APP_TITLE) +
                                          " cannot be started by a container or an automation client: this "
                                          "platform has no object server (OLE).",
                                      QELString(), MB_ICONERROR);
        } else if (m_pMainFrame) {
            m_pMainFrame->SetQuitOnDestroy(true);
            rc = QApplication::exec();
        } else {
            rc = 0;
        }
    }
    ExitInstance();
    return rc;
}

void CVeltrixApp::InstallPendingCreatePrompt()
{
    m_pPendingCreatePrompt = std::make_shared<CPendingCreatePrompt>();
    QELPendingCreatePrompt::install(m_pPendingCreatePrompt);
}

void CVeltrixApp::RemovePendingCreatePrompt()
{
    // Only our own prompt is taken out; one installed by someone else since then stays.
    if (m_pPendingCreatePrompt && QELPendingCreatePrompt::installed() == m_pPendingCreatePrompt)
        QELPendingCreatePrompt::install(nullptr);
    m_pPendingCreatePrompt.reset();
}

int CVeltrixApp::ExitInstance()
{
    // The thread looks at m_stop between its steps, so it ends at the next check and not in the
    // middle of a call.
    m_stop = true;
    // Nobody is left to answer the question.
    RemovePendingCreatePrompt();
    if (m_thread.joinable()) {
        // The thread may be waiting for the GUI thread (a sent message):
        // keep serving events while waiting, for a bounded time.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_threadStopWaitMs);
        while (m_threadRunning && std::chrono::steady_clock::now() < deadline) {
            // A plain join here could block for good: the thread may sit in SendMessage until this
            // thread handles the message.
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (m_threadRunning) {
            Log(4, __LINE__, "Initialization thread did not stop; leaving without logging out.");
            // The model is not touched while the thread may still use it. If the thread is still
            // running in the destructor, it is detached there and the model lives on.
            return 0;
        }
        m_thread.join();
    }
    CSplashWnd::HideSplashScreen();
    if (m_pModel && m_bLoggedIn) {
        try {
            m_pModel->logout();
        } catch (...) {
            Log(4, __LINE__, "CVeltrixApp::ExitInstance: logout failed.");
        }
        m_bLoggedIn = false;
    }
    GraphKit::Shutdown();
    return 0;
}

// ------------------------------------------------------------ initialisation thread

int CVeltrixApp::InitializationThread()
{
    // Runs on m_thread and walks through the steps: start the model, have the GUI thread show the
    // login dialog, log in, announce the model. A break leaves the do block at the first step that
    // fails, after asking the frame to close unless the console is already ending. The result is 1
    // only when the last step was reached.
    int result = 0;
    const HWND frame = m_hMainWnd.load();
    Log(1, __LINE__, "Beginning Initialization Thread.");
    try {
        do {
            if (m_stop) break;
            PostMessage(frame, QELM_UPDATE_STATUSBAR, IDS_INIT_APPSERVER_CLIENT, 0);
            if (!InitializeModel()) {
                PostMessage(frame, WM_CLOSE, 0, 0);
                break;
            }
            if (m_stop) break;
            PostMessage(frame, QELM_UPDATE_STATUSBAR, IDS_REQUEST_LOGIN, 0);
            // SendMessage waits for the dialog's answer, and 0 counts as cancelled.
            if (SendMessage(frame, QELM_SHOWPASSWORDDLG, 0, 0) == 0) {
                if (!m_stop) PostMessage(frame, WM_CLOSE, 0, 0);
                break;
            }
            if (m_stop) break;
            PostMessage(frame, QELM_UPDATE_STATUSBAR, IDS_LOGGING_ON, 0);
            if (!Login()) {
                if (!m_stop) PostMessage(frame, WM_CLOSE, 0, 0);
                break;
            }
            if (m_stop) break;
            PostMessage(frame, QELM_MODELINITIALIZED, 0, 0);
            result = 1;
        } while (false);
    } catch (const QELException& e) {
        Log(4, __LINE__, "Initialization thread exiting due to unhandled exception");
        ReportException(e);
    } catch (const std::exception& e) {
        Log(4, __LINE__, QELString("Initialization thread exiting due to unhandled exception: ") + e.what());
        ReportUnknownException();
    } catch (...) {
        Log(4, __LINE__, "Initialization thread exiting due to unhandled exception");
        ReportUnknownException();
    }
    // Reached after an exception too, so the password does not outlast the thread's work.
    WipePassword();
    // Never leave the operator under a wait cursor without a word.
    if (!result && !m_stop) PostMessage(frame, QELM_UPDATE_STATUSBAR, IDS_INITIALIZATION_STOPPED, 0);
    Log(1, __LINE__, "Exiting Initialization Thread: return=" + std::to_string(result) + ".");
    return result;
}

void CVeltrixApp::OnModelInitializeStep(unsigned long context, void* data, QELCallbackObj*)
{
    // Runs on the model's thread with the model lock held: post, never wait.
    auto* step = static_cast<QELInitStep*>(data);
    if (!step) return;
    // The step belongs to the model and the GUI thread reads it later, so a copy travels; the
    // function passed along deletes it.
    auto* copy = new InitStepCopy{step->step, step->text, step->first, step->cont};
    PostMessage(static_cast<HWND>(context), QELM_UPDATE_STATUSBAR, 0, reinterpret_cast<LPARAM>(copy),
                [copy] { delete copy; });
}

void CVeltrixApp::OnServerLink(unsigned long context, void* data, QELCallbackObj*)
{
    // Runs on the model's link thread: post, never wait.
    auto* link = static_cast<QELServerLink*>(data);
    if (!link) return;
    auto* copy = new InitStepCopy{"ServerLink", link->text, 1, 1};
    PostMessage(static_cast<HWND>(context), QELM_UPDATE_STATUSBAR, 0, reinterpret_cast<LPARAM>(copy),
                [copy] { delete copy; });
}

BOOL CVeltrixApp::InitializeModel()
{
    const HWND frame = m_hMainWnd.load();
    // Registered once, ahead of the retry loop, so a second try does not report each step twice.
    // The frame's handle travels as the context and is cast back in the callbacks.
    m_pModel->instance()->addCallback(QELAbstractApp::InitializeCallback, &CVeltrixApp::OnModelInitializeStep,
                                      static_cast<unsigned long>(frame));
    m_pModel->instance()->addCallback(QELClientApp::ServerLinkCallback, &CVeltrixApp::OnServerLink,
                                      static_cast<unsigned long>(frame));
    for (;;) {
        bool ok = false;
        try {
            ok = m_pModel->initialize(kWorkstationKey, m_argc, m_argv, QELRegKey(HKEY_LOCAL_MACHINE));
        } catch (const QELException& e) {
            for (const auto& entry : e.messages())
                Log(4, __LINE__, entry.file + "," + std::to_string(entry.line) + ": In " + entry.className + "::" +
                                     entry.function + ", msg[" + entry.text + "]");
            ok = false;
        }
        if (ok) return TRUE;
        // A request server that does not answer is no fatal fault: say why,
        // and let the operator try again once it runs.
        QELClientApp* client = m_pModel->clientApp();
        const QELString why = client && client->RPCClient() ? client->RPCClient()->LastError() : QELString();
        // Without a reason from the client no retry is offered, and the loop ends with the fatal
        // message.
        if (why.empty() || m_stop) break;
        const QELString text = "The request server cannot be reached: " + why +
                               "\n\nRetry when the server runs, or Cancel to close the console.";
        // m_stop is looked at again because the console may have been closed while the box stood
        // open.
        if (ThreadSafeMessageBox(text, kBeepFirst | MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY || m_stop)
            return FALSE;
    }
    ThreadSafeMessageBox(LoadString(IDS_MODEL_INIT_FAILED), MB_OK);
    return FALSE;
}

int CVeltrixApp::Login()
{
    // Tries the login until it succeeds, the dialog is cancelled or the console ends. Each failure
    // shows one text and asks again through the GUI thread, whose answer becomes part of the
    // loop's condition. 0 means not logged in.
    const HWND frame = m_hMainWnd.load();
    int result = 1;
    do {
        // A status the login did not write counts as no status.
        int32_t status = 1;
        QELString message;
        bool ok = false;
        {
            // The authority goes as the dialog left it, its placeholder too:
            // what the text names is the server's to decide.
            QELString authority = m_strLoginAuthority;
            QELString user = m_strUserName;
            ok = m_pModel->login(authority.c_str(), user.c_str(), m_strPassword.c_str(), status, message);
        }
        // Each try uses the password up before a message box opens; the next one gets it from the
        // dialog.
        WipePassword();
        bool failed = true;
        // Status -4 and 0 are tested first and mean a wrong name or password, whatever login
        // answered. After that a false answer without text is an unknown failure, and a negative
        // status with a true answer, such as -7, is shown by its number.
        if (status == -4 || status == 0) {
            ThreadSafeMessageBox(LoadString(IDS_LOGIN_INVALID), kBeepFirst | MB_OK);
        } else if (!ok && !message.empty()) {
            // The model's reason, such as a request server out of reach.
            ThreadSafeMessageBox(message, kBeepFirst | MB_OK | MB_ICONEXCLAMATION);
        } else if (!ok) {
            ThreadSafeMessageBox(LoadString(IDS_LOGIN_UNKNOWN_FAILURE), kBeepFirst | MB_OK);
        } else if (status < 0) {
            ThreadSafeMessageBox(FormatStringV(IDS_LOGIN_FAILURE_STATUS, static_cast<long>(status)),
                                 kBeepFirst | MB_OK);
        } else {
            failed = false;
        }
        m_bLoggedIn = !failed;
        if (failed) {
            if (m_stop) return 0;
            result = static_cast<int>(SendMessage(frame, QELM_SHOWPASSWORDDLG, 0, 0));
        }
    } while (result && !m_bLoggedIn && !m_stop);
    return m_bLoggedIn ? result : 0;
}

BOOL CVeltrixApp::ShowLoginDialog()
{
    // The members change only on OK, so a cancelled dialog leaves the earlier name in place. The
    // local copy of the password is overwritten either way.
    QELString user = m_strUserName, password, authority = kDefaultAuthority;
    CPasswordDlg dlg(m_pMainFrame);
    BOOL ok = dlg.AskLogin(user, password, authority, m_pMainFrame);
    if (ok) {
        m_strUserName = user;
        WipePassword();
        m_strPassword = password;
        m_strLoginAuthority = authority;
    }
    std::fill(password.begin(), password.end(), '\0');
    return ok;
}

void CVeltrixApp::WipePassword()
{
    // The characters are overwritten before clear, which by itself would leave them in memory.
    // shrink_to_fit then asks for the buffer to be given up.
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword.clear();
    m_strPassword.shrink_to_fit();
}

int CVeltrixApp::GetAuthorization(const char* right) const
{
    // Before the login, and without a model, the answer is 1 and the model is not asked.
    if (!m_pModel || !m_bLoggedIn) return 1;
    return static_cast<int>(m_pModel->getAuthorization(right));
}

int CVeltrixApp::ThreadSafeMessageBox(const QELString& text, UINT type, const QELString& caption) const
{
    // Without a main frame the prompt service carries a box asked off the
    // GUI thread over to it.
    const HWND frame = m_hMainWnd.load();
    // On another thread the request goes to the frame as a message, and the button comes back as
    // its result. kBeepFirst shares the type word with the MB_ flags and is removed before the box
    // sees it.
    if (OnGuiThread() || !frame) {
        if (type & kBeepFirst) MessageBeep(MB_OK);
        type &= ~static_cast<UINT>(kBeepFirst);
        return caption.empty() ? AfxMessageBox(text, type) : PromptService::MessageBox(nullptr, text, caption, type);
    }
    // The box lies on this stack, which holds because SendMessage returns only after the frame has
    // answered.
    const ThreadMessageBoxText box{text, caption};
    return static_cast<int>(
        SendMessage(frame, QELM_THREADMESSAGEBOX, type, reinterpret_cast<LPARAM>(&box)));
}

// ------------------------------------------------------------ failures

BOOL CVeltrixApp::ReportUnknownException()
{
    const QELString text = "Unknown exception.";
    Log(4, __LINE__, text);
    ThreadSafeMessageBox(LoadString(IDS_CONTACT_ADMINISTRATOR) + "\"" + text + "\".", MB_ICONINFORMATION);
    return TRUE;
}

BOOL CVeltrixApp::ReportException(const QELException& e)
{
    // Each message is logged, but the operator sees only the last: three entries make three log
    // lines and one box. An empty list shows nothing.
    const auto& entries = e.messages();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& m = entries[i];
        QELString text = m.file + "," + std::to_string(m.line) + ": In " + m.className + "::" + m.function + ", msg[" +
                         m.text + "]";
        Log(4, __LINE__, text);
        if (i + 1 == entries.size())
            ThreadSafeMessageBox(LoadString(IDS_CONTACT_ADMINISTRATOR) + "\"" + text + "\".", MB_ICONINFORMATION);
    }
    return TRUE;
}

BOOL CVeltrixApp::ReportMethodException(const QELInvokeMethodException& e, const QELMethodParamV* params)
{
    const auto& entries = e.messages();
    // Logs like ReportException, with the method's number and the exception's added. For the last
    // entry the parameters follow when given; a refusal by the server then goes to ReportRefusal
    // in place of the raw text.
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& m = entries[i];
        QELString text = m.file + "," + std::to_string(m.line) + ": In " + m.className + "::" + m.function + ", msg[" +
                         m.text + "], methodID=" + std::to_string(e.methodID()) +
                         ", excpNo=" + std::to_string(e.excpNo());
        Log(4, __LINE__, text);
        if (i + 1 != entries.size()) continue;
        QELString shown = LoadString(IDS_CONTACT_ADMINISTRATOR) + "\"" + text + "\".";
        if (params) {
            QELString list = params->asString();
            Log(4, __LINE__, "mid=" + std::to_string(e.methodID()) + ", mparams=(" + list + ")");
            shown += "  mparams=(" + list + ")";
        }
        // A method the server answered with a refusal or a failure: the
        // operator reads the server's reason, not where the console noticed it.
        if (e.refusal().refused())
            ReportRefusal(e.refusal());
        else
            ThreadSafeMessageBox(shown, MB_ICONINFORMATION);
    }
    return TRUE;
}

BOOL CVeltrixApp::ReportRefusal(const QELCallResult& refusal)
{
    // Logs the operation with its status, then shows "Could not" plus the operation and the
    // reason, or the reason alone when no operation is named.
    const QELString reason = refusal.reason();
    Log(4, __LINE__,
        "CVeltrixApp::ReportRefusal: " + (refusal.operation().empty() ? QELString("a call") : refusal.operation()) +
            ", status=" + std::to_string(refusal.status()) + ", msg[" + reason + "]");
    // A method is named as its menu item reads, where a held menu offers it.
    QELString operation = refusal.operation();
    static const QELString kRunMethod = "run the method ";
    // rfind from position 0 tests for the prefix alone. "run the method 12" with the menu text
    // Start becomes run the method "Start"; without a menu cache or a text the operation stays as
    // it came.
    if (operation.rfind(kRunMethod, 0) == 0 && m_pMenuCache) {
        const QELString text = m_pMenuCache->MethodMenuText(operation.substr(kRunMethod.size()));
        if (!text.empty()) operation = kRunMethod + "\"" + text + "\"";
    }
    const QELString shown = operation.empty() ? reason : QELString("Could not " + operation + ".\n\n" + reason);
    ThreadSafeMessageBox(shown, MB_ICONERROR);
    return TRUE;
}

BOOL CVeltrixApp::ReportLastRefusal(const QELString& operation)
{
    // Takes the last call's refusal, shows it and answers FALSE, so that a caller can report and
    // fail in one statement.
    ReportRefusal(QELCallResult::Take(operation));
    return FALSE;
}

// ------------------------------------------------------------ alerts

int CVeltrixApp::AddCount(int& count, int delta)
{
    // The count does not go below zero: 2 with a delta of -5 becomes 0. The answer is the count
    // before the change.
    int old = count;
    count = std::max(0, old + delta);
    // 0 to 1 or 1 to 0: the minimised frame's picture changes.
    if (old + count == 1 && s_pApp)
        if (auto* frame = dynamic_cast<CMainFrame*>(s_pApp->m_pMainWnd)) frame->AlertCountsChanged();
    return old;
}

BOOL CVeltrixApp::EnsureAlertOptionsKey()
{
    QELRegKey key(HKEY_CURRENT_USER, QELString(kWorkstationKey) + "\\Options\\Alerts", 1);
    return key.isValid() ? TRUE : FALSE;
}

BOOL CVeltrixApp::RegisterAlertSounds()
{
    // Enters the two sounds for both program names. A scheme that already exists is passed over,
    // while the labels are written on each call. The first key or value that fails ends the work
    // with FALSE, and what was entered by then stays.
    struct Event {
        const char* name;
        const char* file;
        const char* label;
    };
    const Event events[] = {
        {kRedAlertSound, "QELVeltrix\\QELRedAlert.wav", "Quillon Red Alert Notification"},
        {kYellowAlertSound, "QELVeltrix\\QELYellowAlert.wav", "Quillon Yellow Alert Notification"},
    };
    for (const char* app : {"Veltrix", "VeltrixD"}) {
        QELString schemePath = QELString("AppEvents\\Schemes\\Apps\\") + app;
        if (QELRegKey(HKEY_CURRENT_USER, schemePath).isValid()) continue;  // the user's choice stays
        QELRegKey scheme(HKEY_CURRENT_USER, schemePath, 1);
        if (!scheme.isValid()) return FALSE;
        for (const Event& e : events) {
            QELRegKey event(scheme, e.name, 1);
            QELRegKey current(event, ".Current", 1);
            QELRegKey def(event, ".Default", 1);
            if (!event.isValid() || !current.isValid() || !def.isValid()) return FALSE;
            // .Current names the file that SoundFileFor reads; .Default is made but gets no value
            // here.
            if (!current.SetValue("", e.file)) return FALSE;
        }
    }
    QELRegKey labels(HKEY_CURRENT_USER, "AppEvents\\EventLabels", 1);
    if (!labels.isValid()) return FALSE;
    for (const Event& e : events) {
        QELRegKey label(labels, e.name, 1);
        if (!label.isValid() || !label.SetValue("", e.label)) return FALSE;
    }
    return TRUE;
}

void CVeltrixApp::SetSoundPlayer(SoundPlayer player) { SoundPlayerHook() = std::move(player); }

QELString CVeltrixApp::SoundFileFor(const char* eventName)
{
    // "QELVeltrix\QELRedAlert.wav" becomes SoundFolder() + "/QELVeltrix/QELRedAlert.wav"; a path
    // that starts with a slash keeps its place. An empty answer means no sound is set. The file
    // may still be absent, so PlayAppSound checks again.
    QELString file;
    QELRegKey current(HKEY_CURRENT_USER,
                      QELString("AppEvents\\Schemes\\Apps\\Veltrix\\") + eventName + "\\.Current");
    if (!current.isValid() || !current.GetValue("", file) || file.empty()) return QELString();
    for (char& ch : file)
        if (ch == '\\') ch = '/';
    if (file[0] != '/') file = SoundFolder() + "/" + file;
    std::error_code ec;
    // Our own two tones are written when they are first wanted; a different missing file is not
    // replaced.
    if (!fs::exists(P(file), ec)) {
        const bool red = file.ends_with("/QELVeltrix/QELRedAlert.wav");
        if (red || file.ends_with("/QELVeltrix/QELYellowAlert.wav")) WriteTone(file, red);
    }
    return file;
}

BOOL CVeltrixApp::PlayAppSound(const char* eventName, void*, UINT)
{
    // No audio output: nothing is played and nothing beeps.
    if (m_waveDevices == 0) return TRUE;
    // A player set by SetSoundPlayer gets the event and the file name even when that is empty or
    // absent; Qt gets only a file that exists. Whatever was not played turns into a beep.
    QELString file = SoundFileFor(eventName);
    BOOL played = FALSE;
    if (SoundPlayerHook()) played = SoundPlayerHook()(eventName, file);
    else if (std::error_code ec; !file.empty() && fs::exists(P(file), ec)) played = PlayWithQt(file);
    if (!played) MessageBeep(MB_OK);
    return played;
}

int CVeltrixApp::LoadStateImages(std::vector<QPixmap>& images) const
{
    // The order of the identifiers fixes the place of each picture in the list, so a failed one
    // still gets an entry. The result counts frames, not pictures.
    int loaded = 0;
    for (UINT id : {IDB_STATE_PATTERN, IDB_STATE_YELLOW, IDB_STATE_RED, IDB_STATE_OWNED, IDB_STATE_YELLOW_OWNED,
                    IDB_STATE_RED_OWNED}) {
        // The control library's loader: the number of 45-pixel frames. A
        // picture that does not load keeps its place as an empty one.
        QImage* bitmap = nullptr;
        loaded += LoadImageA(static_cast<int>(id), bitmap, kQELImageSize);
        // Takes over the image the loader hands back, so it is freed at the end of each round.
        std::unique_ptr<QImage> owned(bitmap);
        images.push_back(owned->isNull() ? QPixmap()
                                         : QPixmap::fromImage(ImageResources::MakeTransparent(*owned)));
    }
    return loaded;
}

QSize CVeltrixApp::DrawResourceStripImage(QPainter& dc, UINT bitmapId, QPoint at, int index, int count,
                                          COLORREF transparent)
{
    return DrawStripImage(dc, ImageResources::LoadBitmap(bitmapId, transparent), at, index, count, transparent);
}

QSize CVeltrixApp::DrawStripImage(QPainter& dc, const QPixmap& strip, QPoint at, int index, int count, COLORREF)
{
    // A strip 96 wide with a count of 6 has pictures 16 wide, and index 2 starts at x = 32. The
    // index is not checked against the count; an empty strip or a count of zero or less draws
    // nothing and gives an invalid QSize.
    if (strip.isNull() || count <= 0) return QSize();
    QSize size(strip.width() / count, strip.height());
    // The strip's key colour is already transparent: drawing blends it.
    dc.drawPixmap(at, strip, QRect(QPoint(index * size.width(), 0), size));
    return size;
}

BOOL CVeltrixApp::StartProgram(const std::vector<QELString>& argv, pid_t* pidOut)
{
    // Starts the program in its own session and in the folder it lies in. FALSE comes from an
    // empty name, a program not found or a failed spawn; how the program fares later is not seen
    // here.
    if (argv.empty() || argv[0].empty()) return FALSE;
    QELString program = FindProgram(argv[0]);
    if (program.empty()) return FALSE;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers lead into argv's strings, which outlive the spawn; posix_spawn takes char* but
    // does not change them.
    for (const QELString& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    QELString dir = P(program).parent_path().string();
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child leads a session of its own, so signals from the console's terminal do not reach
    // it.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    std::error_code ec;
    // The child changes folder before the program is executed, so a relative path would be looked
    // for in the wrong place.
    QELString absolute = fs::absolute(P(program), ec).string();
    int err = posix_spawn(&pid, absolute.c_str(), &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return FALSE;
    // With pidOut the caller has to wait for the child; an ended child nobody waits for stays as a
    // zombie.
    if (pidOut) {
        *pidOut = pid;
    } else {
        // Reap it when it ends; the console does not wait for it.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    return TRUE;
}

// ------------------------------------------------------------ the object record

QByteArray CVeltrixApp::CreateObjectClipData(QELLOBObj* obj) const
{
    if (!obj || !m_pModel) return QByteArray();
    // Held to the end, as the type, the class row and the name are read from the model while the
    // record is built.
    QELLOBAppLock lock;
    const ObjType* type = obj->objType();
    if (!type) return QByteArray();
    const ObjClassRow* row = m_pModel->objClass(type->asString().c_str());
    // A class the model does not know gives an empty record, like a null object.
    if (!row) return QByteArray();
    return ObjClipData::Make(obj->name(), type->objTypeID().asString(), row->label, obj->objID().asString());
}

std::unique_ptr<ObjClipData> CVeltrixApp::GetObjectClipData(COleDataObject* pDataObject) const
{
    if (!pDataObject || !pDataObject->IsDataAvailable(m_cfObjectFormat)) return nullptr;
    return ObjClipData::Read(pDataObject->GetGlobalData(m_cfObjectFormat));
}
