#pragma once
// The server-connected application object of the client library: it reads
// where and how to reach the request server (registry, then command line),
// keeps two request-server clients (one for every ordinary call, one for the
// notification polling thread), makes sure the local multicaster runs, logs
// the user in and out, loads the meta database (from the ".xdr" cache when
// its stamp is current) and polls the request server for change events.
//
//   QELClientApp app;
//   g_theQELAbstractApp = &app;              // objects reach the app through it
//   app.initialize("SOFTWARE\\...\\Workstation", argc, argv, QELRegKey(HKEY_LOCAL_MACHINE));
//   int32_t level = 0;
//   QELString message;
//   if (app.login(nullptr, "operator", password, level, message)) ...
//   app.logout();
//
// The client lock: the application mutex (mutex() of the base, recursive) is
// taken by every server-facing operation through QELClientAppLock. It is not
// held while the login waits for the multicaster, pauses between connection
// attempts or connects the request-server clients, nor by the polling thread
// around its server call. A second login that starts while one is under way
// answers false at once.
//
// Notifications: the notification server is made at the first login by the
// factory given with SetNotifyServerFactory (none given: the login runs
// without one and sends an empty notification binding). The polling thread
// hands each event to NotifyHandler() (SetNotifyHandler).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ObjTypeV.h"
#include "QELApp.h"
#include "QELLinkVAttribute.h"
#include "QELRegKey.h"
#include "QELString.h"

class MulticasterClient;
class QELClientTreeObj;
class QELNotifyHandler;
class ReqSvrClient;
class ServerBase;
struct tagMETHOD_PARAMS;

// One progress report of a login, the data of QELAbstractApp::InitializeCallback.
struct QELInitStep {
    QELString step;     // "NotifyHandlerStart", "MulticasterStart", ...
    QELString text;     // what the console shows
    uint8_t first = 1;  // passed through to the console
    uint8_t cont = 1;   // a callback clears it to cancel the multicaster connection attempts
};

// What the ServerLinkCallback callbacks receive: whether the request server
// answers again, and a text for the operator.
struct QELServerLink {
    bool up = false;
    QELString text;
};

class QELClientApp : public QELApp {
public:
    // Named callback run when a logged-in session loses the request server
    // and when it has it back (data: a QELServerLink). It runs on the
    // request-server client's own thread: post, never wait.
    static constexpr const char* ServerLinkCallback = "ServerLink";
    static constexpr const char* kReconnectingText =
        "The request server cannot be reached; reconnecting...";
    static constexpr const char* kReconnectedText = "Connected to the request server again.";

    // Optional hook run after the request-server clients are made; its
    // answer is the answer of InitializeRPCClientComm.
    using CommCallback = int (*)(void*);
    // Makes the process's notification server, its interfaces added and
    // not yet running; the login runs it on "ncalrpc".
    using NotifyServerFactory = std::function<std::unique_ptr<ServerBase>()>;

    // Settings keys and defaults.
    static constexpr const char* kProductKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0";
    static constexpr const char* kMultiCasterKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\MultiCaster";
    static constexpr const char* kDefaultMultiCasterPath = "multicaster";
    static constexpr uint32_t kDefaultMultiCasterStartWait = 30000;  // ms
    static constexpr int kMultiCasterAttempts = 19;
    static constexpr uint32_t kMultiCasterRetryPause = 3000;  // ms
    static constexpr int32_t kMetaDataMethodId = 0x40000000;
    static constexpr uint32_t kPollingStopWait = 10000;  // ms

    QELClientApp();
    ~QELClientApp() override;
    QELClientApp(const QELClientApp&) = delete;
    QELClientApp& operator=(const QELClientApp&) = delete;

    // ---- session ----
    // Reads the settings, makes the request-server clients and initialises
    // the store. QELException for a bad command line or clients that cannot
    // be made.
    virtual bool initialize(const char* keyName, int argc, char** argv, const QELRegKey& parent);
    // See the class comment; level and message as the request server gave them.
    bool login(const char* authority, const char* user, const char* password, int32_t& level, QELString& message);
    // Closes the session (both remote logouts), stops the polling thread and
    // clears the password from memory. False when a remote logout failed.
    bool logout();
    bool isAlive() const;
    // Appends the authorities the request server offers (the caller owns them).
    bool loginAuthorities(std::vector<QELString*>& authorities) const;
    bool updateObjID(const ObjID& oldID, const ObjID& newID) const;

    // ---- settings and clients ----
    virtual bool initializeRPCClients(const char* keyName, int argc, char** argv, const QELRegKey& parent);
    bool InitializeRPCClientComm();
    bool SetRPCClientCommCallback(CommCallback callback, void* context);
    QELRegKey* regKey() { return m_settingsKey.get(); }
    ReqSvrClient* RPCClient() const { return m_rpcClient.get(); }
    ReqSvrClient* PollingRPCClient() const { return m_pollingClient.get(); }
    MulticasterClient* MultiCasterClient() const { return m_multicasterClient.get(); }

    const QELString& RPCHost() const { return m_rpcHost; }
    const QELString& RPCProtocol() const { return m_rpcProtocol; }
    const QELString& RPCClientID() const { return m_rpcClientID; }
    uint32_t ShowMsgBox() const { return m_showMsgBox; }
    uint32_t MaxRetries() const { return m_maxRetries; }
    uint32_t WaitTime() const { return m_waitTime; }
    uint32_t PollingInterval() const { return m_pollingInterval; }
    uint32_t MaxEventsPerPoll() const { return m_maxEventsPerPoll; }
    uint32_t LastEventNumber() const { return m_lastEventNumber.load(); }

    // ---- notification server and polling ----
    void SetNotifyServerFactory(NotifyServerFactory factory);
    ServerBase* NotifyServer() const { return m_notifyServer.get(); }
    void SetNotifyHandler(QELNotifyHandler* handler) { m_notifyHandler.store(handler); }
    QELNotifyHandler* NotifyHandler() const { return m_notifyHandler.load(); }
    // Counts a change notice that is about to be applied to the model.
    void NoticeArriving() { ++m_noticesArrived; }
    // The notification server's "ncalrpc" binding.
    const char* GetBindingString() const { return m_notifyBinding.c_str(); }
    const QELString& MultiCasterBinding() const { return m_multicasterBinding; }
    bool PollingThreadRunning() const;

    // ---- multicaster ----
    bool StartMultiCaster();
    bool GetMultiCasterPath(const QELString& keyPath, QELString& path);
    bool InitMulticasterRPCClientComm();
    bool IsMultiCasterRunning() const;

    // ---- meta database ----
    bool initCachedMetaDatabase();
    bool loadMetaDatabase(tagMETHOD_PARAMS* ignored);
    // The cache file's path ("" when the RPC host cannot name a file).
    QELString metaCachePath(bool createDirectory);

    // ---- the client lock ----
    bool Lock();
    bool Unlock();
    std::recursive_mutex& SyncHandle() const { return mutex(); }

    // ---- login data ----
    const QELString& GetUsername() const { return m_userName; }
    const QELString& GetPassword() const { return m_password; }
    const QELString& GetAuthorityName() const { return m_authorityName; }
    const QELString& GetServer() const { return m_server; }
    int32_t GetLoginAuthority() const { return m_loginAuthority; }
    bool LoggedIn() const { return m_loggedIn.load(); }

    // ======== Object and link operations (QELClientAppObjects.cpp) ========
    // Objects: findObj answers an object in memory at once, else asks the
    // request server. createObj asks the server first and builds the object
    // in memory once the server has made it. Deletions and link changes
    // also ask the server first and change memory only when it agrees; a
    // refusal answers FALSE (or null, or an empty link), is logged at level
    // 2 and leaves memory as the server has it. Transmit forms are released
    // on every path. Every operation holds the client lock.
    QELAbstractObj* findObj(const ObjID& id) override;
    QELAbstractObj* createObj(const char* name, const ObjType& type, const QELVFieldV& fields,
                              const QELLinkArgV& linkArgs) override;
    bool deleteObj(QELTreeObj* obj) override;
    QELLinkPtr createLink(const char* linkType, const ObjID& src, const ObjID& dst, uint32_t flags) override;
    bool deleteLink(const QELLinkPtr& link) override;
    // In memory, else on the server (then made in memory with the flags of
    // its link type).
    QELLinkPtr findLink(const char* linkType, const ObjID& src, const ObjID& dst) override;
    // Asks the server; the texts pass unchanged (the server's keys); memory
    // is neither read nor changed.
    bool findLinks(const char* linkType, const char* srcName, const char* dstName, QELLinkV& links) override;
    // The objects below start (the root when null) of the given types whose
    // names match the pattern, appended to result. QELPendingOpException
    // when the server answers that the start object is still pending.
    virtual bool findDescendents(const QELAbstractObj* start, const ObjTypeV& types, const char* pattern,
                                 QELTreeObjV& result);
    // Loads the child lists of many objects in one exchange with the request
    // server, each merged as the object's getChildList merges its own (the
    // list object is made or grown). Objects pending creation and
    // lightweight ones are left out (their own getChildList asks for them),
    // and so is everything when the server cannot be asked or has no such
    // exchange. Answers, for each object, whether its list was loaded.
    std::vector<bool> getChildLists(const std::vector<QELClientTreeObj*>& objs);
    // Asks the server now for the child lists that a later getChildLists of
    // the same objects (in the same order) loads: the server reads them
    // while the caller does other work. The answers are merged only by that
    // call, and only when no change notice arrived in between (an object
    // made from a list read before a change would miss it); any other
    // getChildLists drops them.
    void askChildListsAhead(const std::vector<QELClientTreeObj*>& objs);

    // Object records: an object already in memory is answered as it is (the
    // record is not applied); otherwise a new server-backed object is built
    // from the record, given its attribute callbacks and confirmed (not
    // pending). FALSE for a record of an unknown object type.
    using QELApp::fromXmitToTarget;
    bool fromXmitToTarget(const tagLOB* x, QELTreeObj* target, QELTreeObj** out) override;

    // Names of ids: cached pairs (and the meta database's) are answered at
    // once; others are asked of the server and cached when known.
    const char* idToString(uint32_t id) const override;
    uint32_t stringToId(const char* name) const override;

    // Creation notices (maintenanceNotify with OBJA_CREATE on the parent) and
    // the child-list loads' switch; EnableNotification answers the setting
    // it replaced.
    int EnableNotification(int enable);
    int IsNotificationEnabled() const { return m_notificationEnabled.load(); }

    // Puts a value that came from the server into an object without sending
    // it back: the field is given to the object (or, when it has one of that
    // id, its value is assigned there and the field destroyed); the "name"
    // attribute also renames the object.
    void NoRPCVFieldUpdate(QELVField* field, QELCallbackObj* obj);
    void NoRPCVFieldUpdate(const QELVField& value, QELVField& target, QELCallbackObj* obj);

    // The creation context sent with a creation or copy: the notification
    // binding, the id and the calling thread.
    bool makeContext(const ObjID& id, tagOBJID_CONTEXT& context) const;
    // The link-vector value of an object-type attribute of type 12 that the
    // type's lookup loaded (walk its iterator() to fetch the links), or null.
    QELLinkVAttribute* objTypeLinkVAttribute(const ObjType& type, uint32_t attrID);
    // Hangs objTypeAttrLookupCallback on the object types from `first` on
    // (after the types are made at login).
    void registerObjTypeCallbacks(size_t first = 0);
    // The object types of the meta database's classes, the root's class
    // included (the root object is built from its record like any other),
    // each with the static-attribute lookup. The first login makes them; a
    // later one keeps them (objects, facades and windows hold them by
    // pointer) and adds only types of classes new to the meta database.
    void initializeObjTypes() override;

protected:
    QELTreeObj* constructObj(const char* name, const ObjType& type, const ObjID& id) const override;
    // Static attributes of object types: fetched on a miss (only those the
    // meta database lists for the type), written back on change (flag 0; a
    // refusal puts the server's value back), link vectors filled when walked.
    virtual void objTypeAttrLookupCallback(unsigned long word, void* request, QELCallbackObj* type);
    virtual void objTypeAttrAssignmentCallback(unsigned long word, void* data, QELCallbackObj* field);
    virtual void linkVAttrIteratorCallback(unsigned long word, void* links, QELCallbackObj* linkVAttribute);

private:
    friend class QELClientTreeObj;
    // Builds the object the server created under `id` in memory.
    QELTreeObj* createObj(const ObjID& id, const char* name, const ObjType& type, const QELVFieldV& fields,
                          const QELLinkArgV& linkArgs);
    // Links made while a server record or a creation is filed exist on the
    // server already: createLink makes them in memory only.
    class ServerLinksScope;
    // The id of the "name" attribute, whose value is an object's name.
    uint32_t nameAttrID();
    int m_serverLinks = 0;
    std::atomic<int> m_notificationEnabled{1};
    uint32_t m_nameAttrID = 0;
    mutable std::unordered_map<uint32_t, QELString> m_idTexts;
    mutable std::unordered_map<std::string, uint32_t> m_textIds;
    std::map<std::pair<int32_t, uint32_t>, std::unique_ptr<QELLinkVAttribute>> m_typeLinkVValues;

public:
    // ======== end of the object and link operations ========

protected:
    // Reports one progress step to the InitializeCallback callbacks.
    void reportStep(QELInitStep& step);

private:
    struct PollingState;
    struct ChildListsAhead;
    // The ids getChildLists would ask for, and their wire form.
    void childListIds(const std::vector<QELClientTreeObj*>& objs, std::vector<size_t>& asked,
                      std::vector<tagSTRUCT_OBJID>& ids) const;
    bool loginLocked(const char* authority, const char* user, const char* password, int32_t& level,
                     QELString& message);
    // The request-server client's link hook: tells the console, and when the
    // server is back opens the session anew (it may have been restarted).
    bool onServerLink(bool up, const QELString& reason);
    void reportServerLink(bool up, const QELString& text);
    bool startNotifyServer();
    void loginPollingClient(const char* authority, const char* user, const char* password);
    void startPollingThread();
    void stopPollingThread();
    void readNotificationSettings(const QELRegKey& key, bool logRule);
    static uint32_t pollingRule(uint32_t interval);
    void clearSessionSecrets();
    std::unique_ptr<ReqSvrClient> makeRPCClient() const;

    // Polling (QELClientAppPolling.cpp).
    static uint32_t NotificationPollingThreadProc(QELClientApp* app, std::shared_ptr<PollingState> state);
    uint32_t notificationPollingThreadProc(PollingState& state);

    CommCallback m_commCallback = nullptr;
    void* m_commCallbackContext = nullptr;
    std::unique_ptr<QELRegKey> m_settingsKey;
    QELString m_rpcHost;
    QELString m_rpcProtocol;
    QELString m_rpcClientID;
    uint32_t m_showMsgBox = 0;
    uint32_t m_maxRetries = 0xFFFFFFFFu;
    uint32_t m_waitTime = 3000;
    std::atomic<uint32_t> m_lastEventNumber{0};
    uint32_t m_pollingInterval = 0;
    uint32_t m_maxEventsPerPoll = 100;
    std::unique_ptr<ReqSvrClient> m_rpcClient;
    std::unique_ptr<ReqSvrClient> m_pollingClient;
    NotifyServerFactory m_notifyServerFactory;
    std::unique_ptr<ServerBase> m_notifyServer;
    std::atomic<QELNotifyHandler*> m_notifyHandler{nullptr};
    std::unique_ptr<MulticasterClient> m_multicasterClient;
    QELString m_multicasterBinding;
    QELString m_notifyBinding;
    QELString m_pollingBinding;
    QELString m_userName;
    QELString m_password;
    QELString m_authorityName;
    QELString m_server;
    int32_t m_loginAuthority = 0;
    std::atomic<bool> m_loggedIn{false};
    std::atomic<bool> m_loginUnderWay{false};
    std::shared_ptr<PollingState> m_polling;
    std::thread m_pollingThread;
    std::atomic<uint64_t> m_noticesArrived{0};
    // Dropped before the request-server client it asks through.
    std::shared_ptr<ChildListsAhead> m_childListsAhead;
};

// NewQELClientApp: a new client application (null when memory runs out).
extern "C" QELClientApp* NewQELClientApp();
