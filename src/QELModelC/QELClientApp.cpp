// The session of the client application: construction, settings and
// request-server clients, login and logout, liveness and the login data.
// The multicaster start, the meta database and the polling thread live in
// QELClientAppMultiCaster.cpp, QELClientAppMetaData.cpp and
// QELClientAppPolling.cpp.
#include "QELClientApp.h"

#include "ClientAppTexts.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <new>
#include <random>
#include <system_error>
#include <utility>

#include "MulticasterClient.h"
#include "QELClientAppLock.h"
#include "QELClientDBContext.h"
#include "QELException.h"
#include "QELGetopt.h"
#include "QELLog.h"
#include "RPCCommandLine.h"
#include "ReqSvrClient.h"
#include "ServerBase.h"

using clientapp::orNull;
using clientapp::wipe;

using clientapp::kClass;
using clientapp::log;

namespace {

// The leading decimal digits of a text as a number (none: 0), clamped to
// the 32-bit signed range.
uint32_t leadingNumber(const char* text)
{
    // Kept in 64 bits so that the clamp sees the true value: v is at most 0x7FFFFFFF before each
    // step and cannot wrap. "12ab" gives 12, "-5" and null give 0, "9999999999" gives 0x7FFFFFFF.
    uint64_t v = 0;
    for (const char* p = text; p && *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + static_cast<uint64_t>(*p - '0');
        if (v > 0x7FFFFFFF) return 0x7FFFFFFF;
    }
    return static_cast<uint32_t>(v);
}

}  // namespace

QELClientApp* NewQELClientApp()
{
    return new (std::nothrow) QELClientApp();
}

QELClientApp::QELClientApp() = default;

QELClientApp::~QELClientApp()
{
    // The order of teardown matters. The polling thread uses the polling client, so it stops
    // first; the child lists asked ahead go before the client they ask through; logout still needs
    // all three remote clients.
    stopPollingThread();
    m_childListsAhead.reset();
    if (m_loggedIn) logout();
    m_settingsKey.reset();
    m_rpcClient.reset();
    m_pollingClient.reset();
    if (m_notifyServer) m_notifyServer->Stop();
    m_notifyServer.reset();
    m_multicasterClient.reset();
    // Also covers a login that stored the password and then failed: m_loggedIn was never set, so
    // logout did not run above.
    wipe(m_password);
}

// ------------------------------------------------------------ initialise

// Connecting the request-server clients may wait and retry: neither this
// nor initializeRPCClients holds the client lock while it does.
bool QELClientApp::initialize(const char* keyName, int argc, char** argv, const QELRegKey& parent)
{
    log(0, "QELClientApp::initialize: begin");
    if (!initializeRPCClients(keyName, argc, argv, parent)) return false;
    log(0, "QELClientApp::initialize: return=TRUE");
    return true;
}

// Lifts a short interval to one second: 250 becomes 1000, while 1000 and more stay as they are. 0
// passes through on purpose, since login starts polling only for an interval above 0.
uint32_t QELClientApp::pollingRule(uint32_t interval)
{
    if (interval >= 1 && interval <= 999) {
        log(3, QELString("Attempt to set polling interval to ") + std::to_string(interval) +
                   "ms. Using 1000ms instead");
        return 1000;
    }
    return interval;
}

// A missing subkey or value leaves the member as it was, so the defaults survive an empty
// registry. Without logRule the interval is stored as read, without the one-second minimum.
void QELClientApp::readNotificationSettings(const QELRegKey& key, bool logRule)
{
    QELRegKey notification(key, "Notification");
    if (!notification.isValid()) return;
    unsigned long interval = m_pollingInterval;
    if (notification.GetValue("PollingInterval", interval))
        m_pollingInterval = logRule ? pollingRule(static_cast<uint32_t>(interval)) : static_cast<uint32_t>(interval);
    unsigned long maxEvents = m_maxEventsPerPoll;
    if (notification.GetValue("MaxEventsPerPoll", maxEvents)) m_maxEventsPerPoll = static_cast<uint32_t>(maxEvents);
}

// Collects the settings under the lock, registry first and command line second, then connects
// without it. Only a thrown int turns into FALSE here; a QELException, for a bad option or a
// failed connection, passes on to the caller.
bool QELClientApp::initializeRPCClients(const char* keyName, int argc, char** argv, const QELRegKey& parent)
{
    std::unique_lock<std::recursive_mutex> lock(mutex());
    log(0, QELString("QELClientApp::initializeRPCClients: ") + (keyName ? keyName : "NULL") + std::to_string(argc) +
               "begin");
    try {
        // The settings key: under the parent, or under the user's root when
        // the machine's cannot be opened for writing.
        m_settingsKey = std::make_unique<QELRegKey>(parent, QELString(keyName), 1);
        // The fallback applies only when the parent is the machine root itself; a parent with a
        // path of its own gets none.
        if (!m_settingsKey->isValid() && parent.root() == HKEY_LOCAL_MACHINE && parent.path().empty())
            m_settingsKey = std::make_unique<QELRegKey>(HKEY_CURRENT_USER, QELString(keyName), 1);
        // From here on a null pointer means "no settings", which regKey() also hands to its
        // callers; the members then keep their defaults.
        if (!m_settingsKey->isValid()) m_settingsKey.reset();
        if (m_settingsKey) {
            m_settingsKey->GetValue("RPCClientID", m_rpcClientID);
            m_settingsKey->GetValue("RPCHost", m_rpcHost);
            m_settingsKey->GetValue("RPCProtocol", m_rpcProtocol);
            // Shared by the three reads below and used only after a read that succeeded, so one
            // value cannot leak into the next.
            unsigned long n = 0;
            if (m_settingsKey->GetValue("RPCShowMsgBox", n)) m_showMsgBox = static_cast<uint32_t>(n);
            if (m_settingsKey->GetValue("RPCMaxRetries", n)) m_maxRetries = static_cast<uint32_t>(n);
            if (m_settingsKey->GetValue("RPCWaitTime", n)) m_waitTime = static_cast<uint32_t>(n);
            readNotificationSettings(*m_settingsKey, true);
        }

        // The command line; its values win over the registry's.
        qel::optind = 1;
        int c;
        int word = qel::optind;  // the word the next option comes from
        // The position is saved before getopt moves it, because the '?' case must hand
        // SkipForeignOption the word where the unknown option began. A null argv skips the command
        // line altogether.
        while (argv && (word = qel::optind, c = qel::getopt(argc, argv, RPCCommandLine::kOptions)) != -1) {
            switch (c) {
            case 'C': m_rpcClientID = qel::optarg; break;
            case 'H':
            case 'S': m_rpcHost = qel::optarg; break;
            case 'p': m_rpcProtocol = qel::optarg; break;
            case 'N':
            case 'R': {
                const auto [letter, number] = RPCCommandLine::ReadSubOption(c, qel::optarg, argc, argv);
                const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
                if (c == 'R' && upper == 'I') m_showMsgBox = 1;
                else if (number && c == 'N' && upper == 'I') m_pollingInterval = pollingRule(leadingNumber(number));
                else if (number && c == 'N') m_maxEventsPerPoll = leadingNumber(number);
                else if (number && upper == 'M') m_maxRetries = leadingNumber(number);
                else if (number) m_waitTime = leadingNumber(number);
                break;
            }
            case '?': RPCCommandLine::SkipForeignOption(argc, argv, word); break;
            case ':':
                // Unlike an unknown option, a known one without its value ends the initialisation.
                throw QELException::format(__FILE__, __LINE__, kClass, "initialize",
                                           "Missing command line parameter for specified option -%c", qel::optopt);
            default:
                throw QELException(__FILE__, __LINE__, kClass, "initialize", "Internal getopt error\n");
            }
        }

        // The mutex is recursive, so a hold kept here would stay in force through the whole
        // connection attempt, even where InitializeRPCClientComm gives up its own lock.
        lock.unlock();
        if (!InitializeRPCClientComm())
            throw QELException(__FILE__, __LINE__, kClass, "initialize", "RPC client initialization failed");
    } catch (int) {
        log(0, "QELClientApp::initializeRPCClients: return=FALSE");
        return false;
    }
    log(0, "QELClientApp::initializeRPCClients: return=TRUE");
    return true;
}

// Builds the client for ordinary calls with the configured retry count; the polling client is made
// separately with 0 retries.
std::unique_ptr<ReqSvrClient> QELClientApp::makeRPCClient() const
{
    return std::make_unique<ReqSvrClient>(orNull(m_rpcClientID), orNull(m_rpcHost), orNull(m_rpcProtocol),
                                          static_cast<int>(m_showMsgBox), m_waitTime, m_maxRetries);
}

// Called at initialisation and again by login, where it replaces the earlier clients. The new main
// client is put in place even when it could not connect, because login reads the reason from its
// LastError. The old polling client stays when the main one failed, as no successor was made.
bool QELClientApp::InitializeRPCClientComm()
{
    QELInitStep step{"AppServerConnect", "Connecting to Application Server...", 1, 1};
    {
        QELClientAppLock lock(*this, "QELClientApp::InitializeRPCClientComm");
        reportStep(step);
    }
    // The polling thread uses the polling client; it never outlives it.
    stopPollingThread();

    // Connecting may wait and retry: the clients are made without the lock
    // and put in place under it.
    auto client = makeRPCClient();
    bool ok = client->initialize();
    std::unique_ptr<ReqSvrClient> polling;
    if (ok) {
        // The polling client tries once per cycle (the thread tries again at
        // the next interval) and its calls are bounded, so that stopping the
        // thread never waits for long.
        polling = std::make_unique<ReqSvrClient>(orNull(m_rpcClientID), orNull(m_rpcHost), orNull(m_rpcProtocol),
                                                 static_cast<int>(m_showMsgBox), m_waitTime, 0);
        // 10000 / 2 = 5000, so a call that runs into its timeout still ends within the time
        // allowed for stopping the thread.
        polling->SetCallTimeout(static_cast<int>(kPollingStopWait / 2));
        ok = polling->initialize();
    }
    // The clients replaced go after the lock is let go: their link threads
    // may be waiting for it.
    std::unique_ptr<ReqSvrClient> replaced, replacedPolling;
    // Declared after the two replaced pointers on purpose: locals are destroyed in reverse order,
    // so the lock is released first and the old clients are destroyed after it.
    QELClientAppLock lock(*this, "QELClientApp::InitializeRPCClientComm");
    if (!ok) log(4, "QELClientApp::InitializeRPCClientComm: cannot reach the request server: " + client->LastError());
    // What was asked ahead went through the old client, so it is dropped before that client is
    // swapped out.
    m_childListsAhead.reset();
    replaced = std::exchange(m_rpcClient, std::move(client));
    if (polling) replacedPolling = std::exchange(m_pollingClient, std::move(polling));
    if (!ok) return false;
    // The hook runs under the lock and only after both clients connected. An answer of 0 makes the
    // whole call fail although the clients are already in place.
    if (m_commCallback) return m_commCallback(m_commCallbackContext) != 0;
    return true;
}

bool QELClientApp::SetRPCClientCommCallback(CommCallback callback, void* context)
{
    QELClientAppLock lock(*this, "QELClientApp::SetRPCClientCommCallback");
    // Both are set under the lock that InitializeRPCClientComm holds when it reads them, so a
    // callback is never paired with another one's context. The context is a bare pointer and must
    // stay valid while the hook is set; a null callback removes the hook.
    m_commCallback = callback;
    m_commCallbackContext = context;
    return true;
}

void QELClientApp::SetNotifyServerFactory(NotifyServerFactory factory)
{
    QELClientAppLock lock(*this, "QELClientApp::SetNotifyServerFactory");
    // Has no effect once a notification server runs, because startNotifyServer keeps the one it
    // has.
    m_notifyServerFactory = std::move(factory);
}

void QELClientApp::reportStep(QELInitStep& step)
{
    // The callbacks receive the caller's own step, so a cont they clear is visible to the caller
    // on return.
    callCallbacks(QELAbstractApp::InitializeCallback, &step);
}

// ------------------------------------------------------------ login

bool QELClientApp::startNotifyServer()
{
    // Without a factory this still succeeds and the binding stays empty. A server from an earlier
    // login is kept along with its binding.
    if (m_notifyServer || !m_notifyServerFactory) return true;
    std::unique_ptr<ServerBase> server = m_notifyServerFactory();
    if (!server) return false;
    if (!server->Run(20, 1234, 1)) return false;
    QELString binding;
    server->GetBindingString("ncalrpc", binding);
    m_notifyBinding = binding;
    // Stored only after Run succeeded, so a failed start leaves no server behind and the next
    // login tries again.
    m_notifyServer = std::move(server);
    return true;
}

bool QELClientApp::login(const char* authority, const char* user, const char* password, int32_t& level,
                         QELString& message)
{
    // With a session open, the arguments are not compared with those of that session, and level
    // and message stay as the caller passed them.
    if (m_loggedIn) return true;
    bool expected = false;
    // Exactly one thread can turn the flag from false to true. The strong form is needed because
    // the weak one may fail without cause and would then report a login that does not exist.
    if (!m_loginUnderWay.compare_exchange_strong(expected, true)) {
        log(2, "QELClientApp::login: a login is already under way");
        return false;
    }
    // Clears the flag on every way out of loginLocked, including an exception; otherwise each
    // later login would be turned away.
    struct Done {
        std::atomic<bool>& flag;
        ~Done() { flag = false; }
    } done{m_loginUnderWay};
    return loginLocked(authority, user, password, level, message);
}

// The steps build on each other: the notification server and the multicaster come first because
// Login sends their bindings, the clients are connected next, and the model is filled only once
// both servers accepted the user.
bool QELClientApp::loginLocked(const char* authority, const char* user, const char* password, int32_t& level,
                               QELString& message)
{
    {
        QELClientAppLock lock(*this, "QELClientApp::login");
        QELInitStep step{"NotifyHandlerStart", "Starting Notification Handler...", 1, 1};
        reportStep(step);
        if (!startNotifyServer()) {
            log(4, "QELClientApp::login: the notification server cannot be started");
            return false;
        }
    }
    // Waits and pauses of the multicaster start happen without the lock.
    if (!StartMultiCaster()) return false;
    if (!InitializeRPCClientComm()) {
        // A server out of reach writes no level: the caller says so with
        // the reason, never as a wrong password.
        QELClientAppLock lock(*this, "QELClientApp::login");
        if (m_rpcClient && !m_rpcClient->LastError().empty())
            message = QELString("The request server cannot be reached: ") + m_rpcClient->LastError();
        return false;
    }

    // Held from here to the end of the login, remote calls included, so other operations under the
    // client lock wait until the model is ready.
    QELClientAppLock lock(*this, "QELClientApp::login");
    QELInitStep step{"AppServerLogin", "Logging in to Application Server...", 1, 1};
    reportStep(step);

    // Only a level written by this call counts.
    int32_t newLevel = 0;
    char* text = nullptr;
    tagQEL_RET r = m_rpcClient->Login(authority, user, password, m_multicasterBinding.c_str(), m_notifyBinding.c_str(),
                                      &newLevel, &text, nullptr);
    // Tested before level is written: a server that was not reached has given no verdict, so the
    // caller's level stays untouched and only the reason is passed on.
    if (r != QEL_RET_SUCCESS && ReqSvrClient::LastCallUnreached()) {
        ReqSvrClient::Free(text);
        message = ReqSvrClient::LastReason();
        log(3, "QELClientApp::login: " + message);
        return false;
    }
    // Handed over before the refusal test, so a refused caller still gets the server's level and
    // text.
    level = newLevel;
    message.clear();
    if (text) {
        message = text;
        ReqSvrClient::Free(text);
    }
    if (r != QEL_RET_SUCCESS || newLevel == -4 || newLevel == 0) {
        log(1, QELString("QELClientApp::login: refused by the request server, result ") + std::to_string(r) +
                   ", level " + std::to_string(newLevel));
        return false;
    }

    // Kept beyond this call because onServerLink logs in again with the same user, password and
    // authority, and logout sends the user name.
    m_userName = user;
    // Wiped before the assignment, which by itself need not overwrite the old characters.
    wipe(m_password);
    m_password = password;
    m_authorityName = authority;
    m_loginAuthority = newLevel;
    m_server = m_rpcClient->GetNetworkAddress();

    step = {"MulticasterLogin", "Logging in to Multicaster...", 1, 1};
    reportStep(step);
    error_status_t status = 0;
    // Accepted only when both the returned value and the status are 0.
    if (!m_multicasterClient || m_multicasterClient->Login(user, password, m_notifyBinding.c_str(), &status) != 0 ||
        status != 0) {
        log(4, "QELClientApp::login: the multicaster refused the login");
        return false;
    }

    step = {"InitDataModel", "Initializing Data Model...", 1, 1};
    reportStep(step);
    // The server's meta tables are read only when the cache cannot be used. A failed read is
    // logged and does not end the login here.
    if (!initCachedMetaDatabase()) {
        QELClientDBContext context(m_rpcClient.get(), nullptr);
        if (!context.initialize(metaDatabase()))
            log(4, "QELClientApp::login: the meta tables could not be read");
    }

    // Has to come before findObj below, which builds the root from its record and needs the root's
    // type.
    initializeObjTypes();

    // A root left from an earlier session is detached before it is deleted, so the application
    // never points at a dead object. The call names QELApp::deleteObj to bypass this class's
    // override, which would ask the server to delete the root.
    if (QELTreeObj* root = QELApp::rootObj()) {
        setRootObj(nullptr);
        QELApp::deleteObj(root);
    }
    QELTreeObj* root = dynamic_cast<QELTreeObj*>(findObj(OBJID_ROOT));
    // Also reached when the object found is not a QELTreeObj. The int leaves login as an
    // exception, not as false.
    if (!root) throw 3;
    setRootObj(root);

    // The polling client gets its session before the thread starts asking for notifications. An
    // interval of 0 skips both.
    if (m_pollingInterval > 0) {
        loginPollingClient(authority, user, password);
        startPollingThread();
    }
    // Set after all the steps that can fail and before KeepLink, because onServerLink ignores
    // events while no session is marked open.
    m_loggedIn = true;
    m_rpcClient->KeepLink([this](ReqSvrClient::LinkEvent event, const QELString& reason) {
        return onServerLink(event == ReqSvrClient::LinkEvent::Back, reason);
    });
    return true;
}

void QELClientApp::reportServerLink(bool up, const QELString& text)
{
    // Lives on the stack, so a callback that posts the news to another thread has to copy it
    // first.
    QELServerLink link{up, text};
    callCallbacks(ServerLinkCallback, &link);
}

// Runs on the request-server client's link thread. The server may have been
// started anew: its sessions are gone, and with them the multicaster binding
// it sends changes to, so the session is opened again with the same
// endpoints before calls resume.
bool QELClientApp::onServerLink(bool up, const QELString& reason)
{
    // A loss is reported without taking the lock here; only the way back needs it, as it uses the
    // client and the stored login data.
    if (!up) {
        log(3, "QELClientApp: lost the request server: " + reason);
        if (m_loggedIn) reportServerLink(false, kReconnectingText);
        return true;
    }
    QELClientAppLock lock(*this, "QELClientApp::onServerLink");
    // Tested under the lock, since a logout may have ended the session while this thread waited; a
    // new one must not be opened with a wiped password.
    if (!m_loggedIn || !m_rpcClient) return true;
    int32_t level = 0;
    char* text = nullptr;
    tagQEL_RET r = m_rpcClient->Login(m_authorityName.c_str(), m_userName.c_str(), m_password.c_str(),
                                      m_multicasterBinding.c_str(), m_notifyBinding.c_str(), &level, &text, nullptr);
    ReqSvrClient::Free(text);
    // The one case that answers false: the server was out of reach again during this login. A
    // refusal below answers true, because the link itself is back, and only the text tells the
    // operator about the session.
    if (r != QEL_RET_SUCCESS && ReqSvrClient::LastCallUnreached()) return false;
    if (r != QEL_RET_SUCCESS || level == 0 || level == -4) {
        const QELString why = ReqSvrClient::LastReason();
        log(4, "QELClientApp: the request server answers again but refused the session: " + why);
        reportServerLink(true, QELString("The request server refused the session: ") + why);
        return true;
    }
    log(2, "QELClientApp: the request server answers again; session opened anew");
    reportServerLink(true, kReconnectedText);
    return true;
}

// The request server keeps one session per client, and "GetNotifications"
// needs one: the polling client opens its own session as the same user. Its
// notification binding names this process's notification server with an
// object UUID of its own, so that the server tells the two sessions apart
// (one console, one endpoint, one session otherwise) and its probes of the
// endpoint reach the notification server.
void QELClientApp::loginPollingClient(const char* authority, const char* user, const char* password)
{
    if (!m_pollingClient) return;
    QELString binding = m_notifyBinding;
    // Without a notification server the binding stays empty and gets no UUID.
    if (!binding.empty()) {
        std::random_device random;
        uint8_t b[16];
        for (auto& x : b) x = static_cast<uint8_t>(random());
        // Sets the version 4 and variant bits of a random UUID and keeps the other bits: 0xAB in
        // byte 6 becomes 0x4B, 0xFF in byte 8 becomes 0xBF.
        b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
        b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
        // Needs 32 digits, 4 hyphens and the final zero, 37 characters in all.
        char uuid[40];
        std::snprintf(uuid, sizeof uuid, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                      b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        // The object UUID stands before the "@" in an RPC string binding, so the endpoint behind
        // it is unchanged.
        binding = QELString(uuid) + "@" + binding;
    }
    // Remembered because logout has to name the same binding, and its UUID cannot be made a second
    // time.
    m_pollingBinding = binding;
    int32_t level = 0;
    char* text = nullptr;
    tagQEL_RET r = m_pollingClient->Login(authority, user, password, "", binding.c_str(), &level, &text, nullptr);
    ReqSvrClient::Free(text);
    // A refusal is only logged: the user's own session stands, and login goes on to start the
    // thread.
    if (r != QEL_RET_SUCCESS || level == 0 || level == -4)
        log(4, QELString("QELClientApp::login: the polling client's login was refused, result ") + std::to_string(r));
}

bool QELClientApp::logout()
{
    if (!m_loggedIn) return true;
    // Stopped first, so that no poll runs on a session that is being closed.
    stopPollingThread();
    m_childListsAhead.reset();
    try {
        // Each remote logout has its own try block, so a failure in one does not keep the next
        // from running. The polling client's outcome does not count in the result.
        if (m_pollingClient && m_pollingClient->LoggedIn())
            m_pollingClient->Logout(m_userName.c_str(), "", m_pollingBinding.c_str());
    } catch (...) {
    }
    bool reqsvrOk = false, multicasterOk = false;
    try {
        reqsvrOk = m_rpcClient &&
                   m_rpcClient->Logout(m_userName.c_str(), m_multicasterBinding.c_str(), m_notifyBinding.c_str()) == 0;
    } catch (...) {
        reqsvrOk = false;
    }
    try {
        error_status_t status = 0;
        // A missing multicaster client counts as a failed logout, as does a missing request-server
        // client above.
        multicasterOk = m_multicasterClient &&
                        m_multicasterClient->Logout(m_userName.c_str(), m_notifyBinding.c_str(), &status) == 0;
    } catch (...) {
        multicasterOk = false;
    }
    // Cleared before the password is wiped: onServerLink checks this flag under the lock that the
    // wipe needs, so whenever it finds a session open, the password is still whole.
    m_loggedIn = false;
    clearSessionSecrets();
    return reqsvrOk && multicasterOk;
}

void QELClientApp::clearSessionSecrets()
{
    // Keeps the wipe from running while onServerLink reads the password for a new login.
    QELClientAppLock lock(*this, "QELClientApp::logout");
    wipe(m_password);
}

bool QELClientApp::isAlive() const
{
    // The lock wants a non-const application, hence the cast. The answer may be delayed by
    // whatever operation holds the lock.
    QELClientAppLock lock(const_cast<QELClientApp&>(*this), "QELClientApp::isAlive");
    try {
        return m_rpcClient && m_rpcClient->Alive() == 0;
    } catch (...) {
        return false;
    }
}

bool QELClientApp::loginAuthorities(std::vector<QELString*>& authorities) const
{
    QELClientAppLock lock(const_cast<QELClientApp&>(*this), "QELClientApp::loginAuthorities");
    try {
        if (!m_rpcClient) return false;
        tagQELSTRINGV* list = nullptr;
        if (m_rpcClient->LoginAuthorities(&list) != 0) {
            ReqSvrClient::FreeStringV(list);
            return false;
        }
        // Null entries are skipped, so positions in the result need not match the server's list.
        // Texts already in the vector stay, and a success without a list adds nothing.
        if (list)
            for (uint32_t i = 0; i < list->count; ++i)
                if (list->texts && list->texts[i]) authorities.push_back(new QELString(list->texts[i]));
        ReqSvrClient::FreeStringV(list);
        return true;
    } catch (...) {
        return false;
    }
}

bool QELClientApp::updateObjID(const ObjID&, const ObjID&) const
{
    QELClientAppLock lock(const_cast<QELClientApp&>(*this), "QELClientApp::updateObjID");
    return true;
}

bool QELClientApp::Lock()
{
    // Recursive: a thread may nest calls, and each Lock needs its own Unlock.
    mutex().lock();
    return true;
}

bool QELClientApp::Unlock()
{
    // Must run on the thread that called Lock; releasing a mutex the thread does not hold is
    // undefined.
    mutex().unlock();
    return true;
}
