#pragma once
// The request server's store: one SQLite database (WAL) holding the model
// objects, their links, attribute values and object-type attributes, the
// seventeen meta tables, the users, the sessions, the journal of changes and
// the state history of objects (the numbers of their state objects over time).
// Every public operation is atomic and serialised; every change is journaled
// in the same transaction and then handed to the change listener.
//
// Changes are committed in groups: the changes that threads make at the same
// moment share one transaction and one sync of the write-ahead log, each in
// a savepoint of its own, so that a change that fails (or throws) is rolled
// back alone and its caller alone learns of it. A change returns once it is
// on disk; the listener gets each group's journal entries after the sync,
// groups in commit order. While one group is synced the next one runs the
// changes made meanwhile in its open transaction and commits once the group
// before it is published. The log is synced outside the connection lock;
// readers wait for the syncs under way, so that they never see a change
// before it is durable (but during a bulk load, see BulkLoad).
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "SqliteDb.h"
#include "StoreTypes.h"

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StoreSession {
    int64_t id = 0;
    std::string user;
    int authority = 0;
    std::string notifyBinding;
    std::string multicasterBinding;
    int64_t lastSeen = 0;  // seconds since the epoch
};

class ReqSvrStore {
public:
    static constexpr int kSchemaVersion = 2;
    // The root object: object number 0 of class 0 ("ROOT").
    static constexpr StoreObjId kRootId{0, 0};

    enum class OpenMode { Existing, CreateIfMissing };
    // Opens the database; a file without our schema is given one (only with
    // CreateIfMissing or when it is empty). Throws StoreError when the file
    // cannot be opened or holds a schema version this program does not know.
    ReqSvrStore(const std::string& path, OpenMode mode);
    ~ReqSvrStore();

    using ChangeListener = std::function<void(const JournalEntry&)>;
    // Called after each durable change, once per journal entry, in order.
    // It must not change the store nor read it (either throws StoreError).
    void setChangeListener(ChangeListener l);

    // Loading many changes at once (a model made at start): while one is
    // open, changes are committed without waiting for the disk; when the last
    // one ends, everything is made durable at once. Changes of other threads
    // made meanwhile get the same treatment.
    class BulkLoad {
    public:
        explicit BulkLoad(ReqSvrStore& store);
        ~BulkLoad();
        BulkLoad(const BulkLoad&) = delete;
        BulkLoad& operator=(const BulkLoad&) = delete;

    private:
        ReqSvrStore& m_store;
    };

    // The reads made for one answer (of a call): within it on this thread a
    // read does not wait for the groups it could have seen to be durable;
    // the answer waits once for all of them when it ends, before it goes out.
    class OneAnswer {
    public:
        explicit OneAnswer(const ReqSvrStore& store);
        ~OneAnswer();
        OneAnswer(const OneAnswer&) = delete;
        OneAnswer& operator=(const OneAnswer&) = delete;

    private:
        const ReqSvrStore& m_store;
        const ReqSvrStore* m_outerStore;
        uint64_t m_outerRead;
    };

    // Changes waiting for the next group to commit (made while one is
    // committed).
    size_t changesWaiting() const;
    // Called on the committing thread before each group's log is synced,
    // while the next group gathers the changes made meanwhile (tests hold a
    // group there). Set while no change is being made.
    void setSyncHook(std::function<void()> hook) { m_syncHook = std::move(hook); }

    // ---- objects
    std::optional<StoreObject> findObj(StoreObjId id) const;
    std::optional<StoreObject> findObjByName(const std::string& cid, const std::string& name) const;
    // The objects of class `cid` whose names match the LIKE pattern (bound,
    // never part of the statement), by name, at most `limit`.
    std::vector<StoreObject> findObjsLike(const std::string& cid, const std::string& pattern, size_t limit) const;
    // Creates an object of class `cid` with its fields and links. Answers the
    // new id, or nullopt when the class is unknown, a link has no type or a
    // linked object is missing (nothing is changed then).
    std::optional<StoreObjId> createObj(const std::string& name, const std::string& cid,
                                        const std::vector<StoreField>& fields,
                                        const std::vector<StoreLinkArg>& links);
    // Creates an object as createObj does and stores its number (unsigned) in
    // the attribute `attrId` of `owner`, as one change: refused whole
    // (nullopt, nothing changed) when the owner is missing, when that
    // attribute already names an existing object of class `cid`, or when the
    // object cannot be made.
    std::optional<StoreObjId> createObjNamedBy(StoreObjId owner, int32_t attrId, const std::string& name,
                                               const std::string& cid, const std::vector<StoreField>& fields,
                                               const std::vector<StoreLinkArg>& links);
    bool renameObj(StoreObjId id, const std::string& name);
    // Moves the object under a new parent (its parent links now start there);
    // a non-empty name renames it too.
    bool moveObj(StoreObjId id, StoreObjId newParent, const std::string& name);
    // Copies the object (name, fields) under a new parent; answers the copy's id.
    std::optional<StoreObjId> copyObj(StoreObjId id, StoreObjId newParent, const std::string& name);
    // Deletes the object, its attribute values and every link at either end.
    bool deleteObj(StoreObjId id);
    // The children (destinations of child links from `id`) and those links;
    // for each child that has children of its own its first child link, so
    // that a client knows which children can be expanded before it asks for
    // their children; and the links by which a child stands for another
    // object (flag 4, the links of LOB entries). Appended to what the
    // vectors hold.
    bool childList(StoreObjId id, std::vector<StoreObject>& objects, std::vector<StoreLink>& links) const;
    // The child lists of many objects read at once, each as childList gives
    // it, and the attributes of every child (as objAttrs gives them).
    struct ChildLists {
        struct Part {
            bool found = false;  // the object is there
            size_t objects = 0;  // how many of `objects` and `links` are its own
            size_t links = 0;
        };
        std::vector<Part> parts;  // one for each id asked for, in order
        // The parts' children and links, one part after the other; an object
        // listed by two parts is there twice.
        std::vector<StoreObject> objects;
        std::vector<StoreLink> links;
        std::vector<std::vector<StoreField>> fields;  // of each object
    };
    ChildLists childLists(const std::vector<StoreObjId>& ids) const;
    // Objects below `start` (the root when none) whose class is in `cids`
    // (any when empty) and whose name matches the shell pattern (any when empty).
    std::vector<StoreObject> findDescendents(std::optional<StoreObjId> start, const std::vector<std::string>& cids,
                                             const std::string& namePattern) const;
    std::optional<StoreObjId> parentOf(StoreObjId id) const;

    // ---- attributes
    std::vector<StoreField> objAttrs(StoreObjId id) const;
    // The attributes of every child (destination of a child link) of `parent`,
    // by object, each child's once; a child without attributes has no entry.
    std::map<StoreObjId, std::vector<StoreField>> childAttrs(StoreObjId parent) const;
    std::optional<StoreValue> objAttr(StoreObjId id, int32_t attrId) const;
    // Sets (a value) or clears (no value) one attribute of an existing object.
    bool setObjAttr(StoreObjId id, const StoreField& field);
    // Keeps the attribute, without a value (as an attribute nobody set).
    bool unsetObjAttr(StoreObjId id, int32_t attrId);
    std::optional<StoreValue> objTypeAttr(const std::string& cid, int32_t attrId) const;
    bool setObjTypeAttr(const std::string& cid, const StoreField& field);
    std::vector<StoreLink> objTypeAttrLinks(const std::string& cid, int32_t attrId) const;
    void addObjTypeAttrLink(const std::string& cid, int32_t attrId, const StoreLink& link);

    // ---- links
    bool createLink(const StoreLink& link);
    bool deleteLink(const StoreLink& link);
    std::optional<StoreLink> findLink(const std::string& type, StoreObjId src, StoreObjId dst) const;
    // Links filtered by type (empty: any), source and destination (null: any).
    std::vector<StoreLink> findLinks(const std::string& type, std::optional<StoreObjId> src,
                                     std::optional<StoreObjId> dst) const;

    // ---- meta tables (table classes 1..17)
    void insertMetaRow(int tableClass, const std::vector<StoreValue>& row);
    std::vector<std::vector<StoreValue>> metaRows(int tableClass) const;
    // Changes whenever a meta table changes; never 0.
    int32_t metaStamp() const;
    std::optional<int16_t> classNumber(const std::string& cid) const;
    std::optional<std::string> classCode(int16_t cno) const;
    std::optional<std::string> idToString(int32_t id) const;
    std::optional<int32_t> stringToId(const std::string& text) const;
    std::optional<int32_t> methodId(const std::string& name) const;
    std::optional<std::string> methodName(int32_t id) const;
    std::optional<int32_t> linkTypeFlags(const std::string& linkType) const;

    // ---- users and sessions
    void setUser(const std::string& name, const std::string& password, int authority,
                 unsigned iterations = 0);
    // The authority level for a right password, nullopt otherwise.
    std::optional<int> checkLogin(const std::string& name, const std::string& password) const;
    // The authority level of a user as it is now; nullopt for no such user.
    std::optional<int> userAuthority(const std::string& name) const;
    int64_t openSession(const std::string& user, int authority, const std::string& notifyBinding,
                        const std::string& multicasterBinding, int64_t now);
    // Ends the user's sessions with that notification binding; answers how many.
    int closeSession(const std::string& user, const std::string& notifyBinding);
    // Ends one session; answers whether it was open.
    int closeSession(int64_t id);
    void touchSession(int64_t id, int64_t now);
    // Ends every session not seen since `before`; answers the ended ones.
    std::vector<StoreSession> expireSessions(int64_t before);
    std::vector<StoreSession> sessions() const;

    // ---- state history
    // The recorded changes of the objects' states between two times
    // ("YYYY-MM-DD hh:mm:ss", inclusive; "" for no bound), newest first, at
    // most maxEntries.
    std::vector<StoreHistoryEntry> stateHistory(const std::vector<StoreObject>& objects, const std::string& from,
                                                const std::string& to, size_t maxEntries) const;

    // ---- journal
    int64_t lastEventNo() const;
    std::vector<JournalEntry> journalSince(int64_t eventNo, size_t maxEntries) const;

    // The connection itself, for loading and for what the store has no call
    // for. The numbers of new objects are read again after its use.
    SqliteDb& db() {
        m_countersStale = true;
        return m_db;
    }

private:
    using Events = std::vector<JournalEntry>;
    // A change as a group runs it: inside the group's transaction, with the
    // store locked; it journals into the events and answers whether it is to
    // be kept (false: whatever it did is rolled back).
    class ChangeRef {
    public:
        template <class F>
            requires(!std::is_same_v<std::remove_cv_t<F>, ChangeRef>)
        explicit ChangeRef(F& f) : m_f(&f), m_call([](void* p, Events& e) { return (*static_cast<F*>(p))(e); }) {}
        bool operator()(Events& e) const { return m_call(m_f, e); }

    private:
        void* m_f;
        bool (*m_call)(void*, Events&);
    };
    struct PendingChange;
    // Makes a change as part of the next group and waits until that group
    // is durable. False when the change was not kept; rethrows what it threw
    // and throws StoreError when its group could not be committed.
    bool change(ChangeRef c);
    template <class F>
    bool change(F&& f) { return change(ChangeRef(f)); }
    // A group's transaction once committed: its number in commit order, its
    // journal entries and the log to sync (-1: none to wait for).
    struct Committed {
        uint64_t seq = 0;
        Events events;
        int walFd = -1;
    };
    // Runs the group in one transaction and commits it, with the connection
    // locked; the changes that failed carry their errors.
    // Changes made meanwhile join it until the group before it is synced.
    Committed commitGroup(std::vector<PendingChange*>& group);
    // Outside the connection lock: syncs the group's log, then publishes its
    // entries after those of every group committed before it.
    void finishGroup(const std::vector<PendingChange*>& group, const Committed& committed);
    // Waits until the group `seq` is durable, syncing the log for it and the
    // groups committed before the sync starts when no sync under way covers
    // it; answers why it could not be made durable, if so.
    std::exception_ptr makeDurable(uint64_t seq);
    // The write-ahead log's descriptor to sync, -1 when not in WAL mode.
    int logForSync();
    // Forces the write-ahead log to disk.
    void syncLog();
    // A connection for the calling thread: the readers' (which sees the
    // committed groups only, and is free while a group holds the other), or
    // for changes outside the groups (sessions, users, meta rows) and for
    // reads within one the store's own. The outermost lock resets the
    // statements left part-way when it is released, and then waits (without
    // the connection) until every group that it could have read is durable,
    // so that nothing read under it reaches the caller before that and can
    // be lost in a crash, while the groups go on committing.
    struct Reader;
    class StoreLock {
    public:
        enum Use { Read, Write };
        explicit StoreLock(const ReqSvrStore& store, Use use = Read);
        ~StoreLock();
        StoreLock(const StoreLock&) = delete;
        StoreLock& operator=(const StoreLock&) = delete;

    private:
        const ReqSvrStore& m_store;
        bool m_read = false;
        Reader* m_reader = nullptr;  // the readers' connection held, when m_read
        std::unique_lock<std::recursive_mutex> m_lock;
        const ReqSvrStore* m_outerStore = nullptr;  // the thread's connection before this lock
        SqliteDb* m_outer = nullptr;
    };
    // The connection the calling thread's lock chose.
    SqliteDb& conn() const;

    // childLists; without `fields` the attributes are not read.
    void readChildLists(const std::vector<StoreObjId>& ids, ChildLists& out, bool fields) const;

    std::optional<StoreObjId> doCreateObj(const std::string& name, const std::string& cid,
                                          const std::vector<StoreField>& fields,
                                          const std::vector<StoreLinkArg>& links, Events& events);

    void createSchema();
    // The meta tables under their own names and column names, as views, so
    // that tools that read a meta database (schemagen) can read this store.
    void createMetaViews();
    // Adds the entry to the change's group: the group's entries go into the
    // journal together as it commits, and take their numbers then.
    void journal(const JournalEntry& e, std::vector<JournalEntry>& out);
    void writeJournal(std::vector<JournalEntry>& entries);
    void publish(const std::vector<JournalEntry>& entries);
    // The next number of the class, counted in memory from the stored
    // counter (and the numbers in use) on; the counters a group moved on are
    // written in its transaction (writeCounters), so that no number given
    // out is ever given again, even after a restart.
    StoreObjId allocateId(int16_t cls);
    void writeCounters();
    void insertLink(const StoreLink& l);
    bool objExists(StoreObjId id) const;
    // No value clears the attribute, or with `keepUnset` keeps it unset.
    void doSetObjAttr(StoreObjId id, const StoreField& field, Events& events, bool keepUnset = false);
    // The ids of "CurrentState", "DesiredState" and "AlertState" (in this
    // order), once the model has all three; under m_mutex.
    const std::array<int32_t, 3>* stateAttrIds();
    // A change of one of an object's states is an event of the object: a
    // row of its state history, at the server's time, with what the object
    // holds now.
    void recordStates(StoreObjId id);
    StoreValue readValue(const SqliteStatement& st, int typeCol, int valueCol) const;
    void bindValue(SqliteStatement& st, int i, const StoreValue& v) const;
    // The first column of the first row of a lookup, if any.
    template <typename T, typename... Args>
    std::optional<T> scalar(const char* sql, const Args&... args) const;

    mutable std::recursive_mutex m_mutex;  // the connection
    mutable int m_lockDepth = 0;           // under m_mutex: how often it is held
    SqliteDb m_db;
    // The readers' connections (query only), each held by one thread at a
    // time; a thread takes a free one, else waits for one of its own.
    struct Reader {
        std::unique_ptr<SqliteDb> db;
        std::recursive_mutex mutex;
        int depth = 0;  // under mutex: how often it is held
    };
    static constexpr size_t kReaders = 32;
    std::vector<std::unique_ptr<Reader>> m_readers;
    Reader& takeReader() const;
    // The write-ahead log is copied into the database by a thread of its
    // own with a connection of its own, once it has grown by
    // kCheckpointFrames, so that no commit waits for that copy and its sync.
    // Writers that never pause keep the log from being written from its
    // start again: at kRestartFrames the commit copies the rest itself (what
    // the thread has not copied yet), and the log starts anew. Until it does,
    // every commit copies, unless the thread is copying: under a storm of
    // changes with readers never idle the log is rarely free to start anew,
    // so that point is kept well above the thread's, and each time costs the
    // commits a few milliseconds (at 4,000 pages 7–9% of the
    // writer's time). Past kLongestLog a commit waits for the thread's copy
    // to copy its own.
    static constexpr int kCheckpointFrames = 500;
    static constexpr int kRestartFrames = 16000;
    static constexpr int kLongestLog = 2 * kRestartFrames;
    std::unique_ptr<SqliteDb> m_checkpointDb;
    std::thread m_checkpointer;
    std::mutex m_checkpointMutex;
    std::mutex m_checkpointRunning;  // held while the log is copied
    std::condition_variable m_checkpointCv;
    bool m_checkpointDue = false, m_checkpointStop = false;  // under m_checkpointMutex
    static int walHook(void* store, sqlite3*, const char*, int frames);
    void checkpointLoop();
    std::atomic<bool> m_groupOpen{false};  // a group's transaction is open on m_db
    int m_bulkLoads = 0;  // under m_mutex
    // Under m_mutex: the next number of each class known, the classes whose
    // counters the open group moves on, the numbers the running change took
    // (with its class), given back when it is not kept.
    std::unordered_map<int16_t, int64_t> m_nextNo;
    std::optional<std::array<int32_t, 3>> m_stateAttrs;
    std::set<int16_t> m_countersDue;
    std::vector<std::pair<int16_t, int64_t>> m_numbersTaken;
    std::atomic<bool> m_countersStale{false};  // written through db() since they were read
    int m_walFd = -1;     // under m_mutex

    std::function<void()> m_syncHook;

    std::mutex m_publishMutex;
    ChangeListener m_listener;  // under m_publishMutex

    // Groups committed, made durable and published, counted in commit
    // order; m_committed changes under m_mutex and m_syncMutex.
    mutable std::mutex m_syncMutex;
    mutable std::condition_variable m_syncCv;
    uint64_t m_committed = 0;
    uint64_t m_visible = 0;  // groups whose commits readers may have seen (one ahead while one commits)
    uint64_t m_synced = 0;
    uint64_t m_published = 0;
    uint64_t m_syncDue = 0;  // the last group committed through the log (which needs a sync)
    int m_syncFd = -1;       // that log
    // Syncs that failed, with the groups they were to make durable, until
    // those are published.
    struct FailedSync {
        uint64_t from = 0, upTo = 0;
        std::exception_ptr error;
    };
    std::vector<FailedSync> m_failedSyncs;

    // Changes waiting for a group, and whether one is being committed (by
    // the thread of one of its changes).
    mutable std::mutex m_groupMutex;
    std::condition_variable m_groupCv;  // a change waits, or the log is free
    std::condition_variable m_logCv;    // the log is free
    std::vector<PendingChange*> m_waiting;
    bool m_committing = false;
    bool m_logBusy = false;  // the log is synced
    size_t m_gathered = 0;   // changes run in the group gathering, which waits to commit
    size_t m_awaiting = 0;   // changes of the group committed meanwhile, which waits for the next sync
};
