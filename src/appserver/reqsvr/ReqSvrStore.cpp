#include "ReqSvrStore.h"

#include <algorithm>

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "MetaSchema.h"
#include "PasswordHasher.h"
#include "QELLog.h"
#include "RowTableMethods.h"

namespace {

const char* const kSchema = R"SQL(
CREATE TABLE schema_info(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE objects(
  obj_no INTEGER NOT NULL, cls_no INTEGER NOT NULL, cid TEXT NOT NULL, name TEXT NOT NULL,
  PRIMARY KEY(obj_no, cls_no)) WITHOUT ROWID;
CREATE INDEX objects_by_name ON objects(cid, name);
CREATE TABLE obj_counters(cls_no INTEGER PRIMARY KEY, next_no INTEGER NOT NULL);
CREATE TABLE links(
  link_type TEXT NOT NULL, src_no INTEGER NOT NULL, src_cls INTEGER NOT NULL,
  dst_no INTEGER NOT NULL, dst_cls INTEGER NOT NULL, flags INTEGER NOT NULL,
  PRIMARY KEY(src_no, src_cls, link_type, dst_no, dst_cls)) WITHOUT ROWID;
CREATE INDEX links_by_dst ON links(dst_no, dst_cls);
CREATE TABLE attr_values(
  obj_no INTEGER NOT NULL, cls_no INTEGER NOT NULL, attr_id INTEGER NOT NULL,
  vtype INTEGER NOT NULL, value,
  PRIMARY KEY(obj_no, cls_no, attr_id)) WITHOUT ROWID;
CREATE TABLE objtype_attrs(
  cid TEXT NOT NULL, attr_id INTEGER NOT NULL, vtype INTEGER NOT NULL, value,
  PRIMARY KEY(cid, attr_id)) WITHOUT ROWID;
CREATE TABLE objtype_links(
  cid TEXT NOT NULL, attr_id INTEGER NOT NULL, link_type TEXT NOT NULL,
  src_no INTEGER NOT NULL, src_cls INTEGER NOT NULL, dst_no INTEGER NOT NULL,
  dst_cls INTEGER NOT NULL, flags INTEGER NOT NULL);
CREATE INDEX objtype_links_by_attr ON objtype_links(cid, attr_id);
CREATE TABLE users(name TEXT PRIMARY KEY, pw_hash TEXT NOT NULL, authority INTEGER NOT NULL);
CREATE TABLE sessions(
  id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT NOT NULL, authority INTEGER NOT NULL,
  notify_binding TEXT NOT NULL, multicaster_binding TEXT NOT NULL, last_seen INTEGER NOT NULL);
CREATE TABLE journal(
  event_no INTEGER PRIMARY KEY AUTOINCREMENT, code INTEGER NOT NULL,
  obj_no INTEGER NOT NULL, obj_cls INTEGER NOT NULL, other_no INTEGER NOT NULL,
  other_cls INTEGER NOT NULL, attr_id INTEGER NOT NULL, flags INTEGER NOT NULL,
  link_type TEXT NOT NULL, type_code TEXT NOT NULL, text TEXT NOT NULL,
  vtype INTEGER NOT NULL, value);
CREATE TABLE state_history(
  obj_no INTEGER NOT NULL, cls_no INTEGER NOT NULL, src_time TEXT NOT NULL,
  current_state INTEGER NOT NULL, desired_state INTEGER NOT NULL, alert_state INTEGER NOT NULL);
CREATE INDEX state_history_by_obj ON state_history(obj_no, cls_no, src_time);
-- The object menus of "GetMenuItems" (MenuMethods.h), by class; a store
-- made before them has none, and its objects have empty menus.
CREATE TABLE menu_item(
  seq INTEGER PRIMARY KEY, cid TEXT NOT NULL, text0 TEXT, num1 INTEGER, name TEXT, item_id INTEGER,
  num4 INTEGER, label TEXT, parent TEXT, action TEXT, permission TEXT, num9 INTEGER, flags INTEGER NOT NULL);
CREATE TABLE menu_version(cid TEXT PRIMARY KEY, version INTEGER NOT NULL);
)SQL";

std::string metaTableName(const MetaTableDef& t) { return std::string("meta_") + t.name; }

StoreObject objectFrom(const SqliteStatement& st, int first) {
    StoreObject o;
    o.id.no = static_cast<int32_t>(st.int64(first));
    o.id.cls = static_cast<int16_t>(st.int64(first + 1));
    o.cid = st.text(first + 2);
    o.name = st.text(first + 3);
    return o;
}

JournalEntry linkEvent(int code, const StoreLink& l) {
    JournalEntry e;
    e.code = code;
    e.obj = l.src;
    e.other = l.dst;
    e.linkType = l.type;
    e.flags = l.flags;
    return e;
}

StoreLink linkFrom(const SqliteStatement& st, int first) {
    StoreLink l;
    l.type = st.text(first);
    l.src = {static_cast<int32_t>(st.int64(first + 1)), static_cast<int16_t>(st.int64(first + 2))};
    l.dst = {static_cast<int32_t>(st.int64(first + 3)), static_cast<int16_t>(st.int64(first + 4))};
    l.flags = static_cast<int32_t>(st.int64(first + 5));
    return l;
}
}  // namespace

ReqSvrStore::ReqSvrStore(const std::string& path, OpenMode mode)
    : m_db(path, mode == OpenMode::CreateIfMissing) {
    [&] {
        StoreLock lock(*this, StoreLock::Write);
        int tables = 0, hasInfo = 0;
        {
            auto& st = conn().cached("SELECT count(*), sum(name = 'schema_info') FROM sqlite_master WHERE type = 'table'");
            if (st.step()) {
                tables = static_cast<int>(st.int64(0));
                hasInfo = static_cast<int>(st.int64(1));
            }
        }
        if (tables == 0) {
            createSchema();
            createMetaViews();
            return;
        }
        if (!hasInfo) throw StoreError("\"" + path + "\" is not a request-server database");
        int64_t version = 0;
        {
            auto& st = conn().cached("SELECT value FROM schema_info WHERE name = 'version'");
            version = st.step() ? st.int64(0) : 0;
        }
        if (version != kSchemaVersion)
            throw StoreError("\"" + path + "\" has schema version " + std::to_string(version) +
                             "; this program knows version " + std::to_string(kSchemaVersion));
        createMetaViews();
    }();
    // The highest number of a class, which every creation looks up, by an
    // index (files made before it get it here).
    m_db.exec("CREATE INDEX IF NOT EXISTS objects_by_class ON objects(cls_no, obj_no)");
    // A class's number, which every creation looks up by the class's code.
    m_db.exec("CREATE INDEX IF NOT EXISTS meta_obj_class_by_cid ON meta_obj_class(cid)");
    // Each change of a group runs in a savepoint, which keeps the pages it
    // changes as they were before it: in memory, not in a file made anew for
    // every group.
    m_db.exec("PRAGMA temp_store = MEMORY");
    // Readers read committed groups only, beside the group being gathered.
    for (size_t i = 0; i < kReaders; ++i) {
        auto r = std::make_unique<Reader>();
        // Only a thread holding the reader's mutex uses its connection.
        r->db = std::make_unique<SqliteDb>(path, false, false);
        r->db->exec("PRAGMA query_only = 1");
        m_readers.push_back(std::move(r));
    }
    // In place of the checkpoint that a commit would make once the log is
    // long (WAL mode only: a database elsewhere has no log to copy).
    bool wal = false;
    {
        auto mode = m_db.prepare("PRAGMA journal_mode");
        wal = mode.step() && mode.text(0) == "wal";
    }
    if (wal) {
        m_checkpointDb = std::make_unique<SqliteDb>(path, false);
        sqlite3_wal_hook(m_db.handle(), &ReqSvrStore::walHook, this);
        m_checkpointer = std::thread([this] { checkpointLoop(); });
    }
}

ReqSvrStore::~ReqSvrStore() {
    if (m_checkpointer.joinable()) {
        sqlite3_wal_hook(m_db.handle(), nullptr, nullptr);
        {
            std::lock_guard lock(m_checkpointMutex);
            m_checkpointStop = true;
        }
        m_checkpointCv.notify_all();
        m_checkpointer.join();
    }
    if (m_walFd >= 0) ::close(m_walFd);
}

int ReqSvrStore::walHook(void* store, sqlite3* db, const char* name, int frames) {
    auto* self = static_cast<ReqSvrStore*>(store);
    if (frames >= kRestartFrames) {
        // Not while the thread copies (two copies at once fail): the commit
        // does not wait for it, unless the log has grown far past the point.
        std::unique_lock copying(self->m_checkpointRunning, std::try_to_lock);
        if (!copying.owns_lock()) {
            if (frames < kLongestLog) return SQLITE_OK;
            copying.lock();
        }
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    if (frames < kCheckpointFrames) return SQLITE_OK;
    {
        std::lock_guard lock(self->m_checkpointMutex);
        if (self->m_checkpointDue) return SQLITE_OK;
        self->m_checkpointDue = true;
    }
    self->m_checkpointCv.notify_one();
    return SQLITE_OK;
}

// Copies what it can without holding up writers or readers; what readers
// still use is copied the next time.
void ReqSvrStore::checkpointLoop() {
    std::unique_lock lock(m_checkpointMutex);
    for (;;) {
        m_checkpointCv.wait(lock, [this] { return m_checkpointDue || m_checkpointStop; });
        if (m_checkpointStop) return;
        m_checkpointDue = false;
        lock.unlock();
        int logFrames = 0, copied = 0, rc = SQLITE_OK;
        {
            std::lock_guard copying(m_checkpointRunning);
            rc = sqlite3_wal_checkpoint_v2(m_checkpointDb->handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                           &copied);
        }
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            QELLog::Write(3, __FILE__, __LINE__,
                          std::string("ReqSvrStore: checkpoint failed: ") + sqlite3_errmsg(m_checkpointDb->handle()));
        lock.lock();
    }
}

void ReqSvrStore::createSchema() {
    SqliteDb::Transaction tx(conn());
    conn().exec(kSchema);
    for (const auto& t : MetaSchema::tables()) {
        // Column names come from our fixed table definitions, never from a client.
        std::string ddl = "CREATE TABLE " + metaTableName(t) + "(row_seq INTEGER PRIMARY KEY";
        for (const auto& c : t.columns)
            ddl += std::string(", ") + c.name + (c.kind == MetaColumnKind::Text ? " TEXT" : " INTEGER");
        ddl += ")";
        conn().exec(ddl);
        for (const char* ev : {"INSERT", "UPDATE", "DELETE"}) {
            conn().exec("CREATE TRIGGER " + metaTableName(t) + "_" + ev + " AFTER " + ev + " ON " +
                      metaTableName(t) +
                      " BEGIN UPDATE schema_info SET value = (value % 2147483646) + 1"
                      " WHERE name = 'meta_stamp'; END");
        }
    }
    auto ins = conn().prepare("INSERT INTO schema_info(name, value) VALUES(?, ?)");
    ins.bind(1, "version").bind(2, kSchemaVersion).run();
    ins.reset();
    // A random first stamp, so that a database made anew does not repeat the
    // stamp of an older one that a console has cached.
    uint32_t seed = 0;
    sqlite3_randomness(sizeof seed, &seed);
    ins.bind(1, "meta_stamp").bind(2, static_cast<int64_t>(1 + seed % 2000000000u)).run();
    tx.commit();
}

void ReqSvrStore::createMetaViews() {
    SqliteDb::Transaction tx(conn());
    for (const auto& t : MetaSchema::tables()) {
        // Names come from our fixed table definitions, never from a client.
        std::string select;
        for (const auto& c : t.columns) {
            // The link type's iflags stay out: the derived-link query joins
            // link_type with derived_obj_link, whose iflags it reads unqualified.
            if (t.tableClass == MetaSchema::LinkType && std::string_view(c.name) == "iflags") continue;
            if (!select.empty()) select += ", ";
            select += std::string(c.name) + " AS " + MetaSchema::wireName(t.tableClass, c.name);
        }
        conn().exec(std::string("CREATE VIEW IF NOT EXISTS ") + t.name + " AS SELECT " + select + " FROM " +
                  metaTableName(t) + " ORDER BY row_seq");
    }
    // The store keeps no links derived from others: the derived links are
    // the permitted links themselves.
    conn().exec("CREATE VIEW IF NOT EXISTS derived_obj_link AS SELECT link_type, src_cid, dst_cid, ordinality,"
              " priority, iflags FROM meta_obj_link ORDER BY row_seq");
    tx.commit();
}

void ReqSvrStore::setChangeListener(ChangeListener l) {
    std::lock_guard lock(m_publishMutex);
    m_listener = std::move(l);
}

void ReqSvrStore::publish(const std::vector<JournalEntry>& entries) {
    std::lock_guard lock(m_publishMutex);
    if (!m_listener) return;
    for (const auto& e : entries) m_listener(e);
}

// ---------------------------------------------------------------- group commit

namespace {
// The store whose group this thread is committing, and the one whose
// changes it is publishing, if any.
thread_local const ReqSvrStore* t_committing = nullptr;
thread_local const ReqSvrStore* t_publishing = nullptr;

struct ThisThread {
    const ReqSvrStore*& slot;
    const ReqSvrStore* before;
    ThisThread(const ReqSvrStore*& slot, const ReqSvrStore* s) : slot(slot), before(slot) { slot = s; }
    ~ThisThread() { slot = before; }
    ThisThread(const ThisThread&) = delete;
    ThisThread& operator=(const ThisThread&) = delete;
};
}  // namespace

namespace {
// The next group holds the connection until the one being published is.
const ReqSvrStore& notPublishing(const ReqSvrStore& store) {
    if (t_publishing == &store) throw StoreError("the store cannot be read while its changes are published");
    return store;
}
}  // namespace

namespace {
// The connection the thread's innermost lock chose, and its store.
thread_local const ReqSvrStore* t_connStore = nullptr;
thread_local SqliteDb* t_conn = nullptr;
// The store whose answer this thread makes, and the groups its reads could
// have seen.
thread_local const ReqSvrStore* t_answerStore = nullptr;
thread_local uint64_t t_answerRead = 0;
}  // namespace

ReqSvrStore::OneAnswer::OneAnswer(const ReqSvrStore& store)
    : m_store(store), m_outerStore(t_answerStore), m_outerRead(t_answerRead) {
    t_answerStore = &store;
    t_answerRead = 0;
}

ReqSvrStore::OneAnswer::~OneAnswer() {
    const uint64_t read = t_answerRead;
    t_answerStore = m_outerStore;
    t_answerRead = m_outerRead;
    std::unique_lock sync(m_store.m_syncMutex);
    m_store.m_syncCv.wait(sync, [&] { return m_store.m_synced >= read; });
}

SqliteDb& ReqSvrStore::conn() const {
    if (t_committing != this && t_connStore == this) return *t_conn;
    return const_cast<SqliteDb&>(m_db);
}

ReqSvrStore::Reader& ReqSvrStore::takeReader() const {
    // Within a lock of one already: that one (one snapshot for all of it).
    if (t_connStore == this)
        for (const auto& r : m_readers)
            if (r->db.get() == t_conn) return *r;
    // A free one, else the thread's own.
    const size_t own = std::hash<std::thread::id>()(std::this_thread::get_id()) % m_readers.size();
    for (size_t i = 0; i < m_readers.size(); ++i) {
        Reader& r = *m_readers[(own + i) % m_readers.size()];
        if (r.mutex.try_lock()) {
            r.mutex.unlock();
            return r;
        }
    }
    return *m_readers[own];
}

ReqSvrStore::StoreLock::StoreLock(const ReqSvrStore& store, Use use)
    : m_store(notPublishing(store)), m_outerStore(t_connStore), m_outer(t_conn) {
    // Within a change, within a lock of the store's own connection, or while
    // a transaction other than a group's is open on it (a model loaded
    // through db()), the store's connection is read: the rows read may be
    // there only.
    const bool inWrite = t_connStore == &store && t_conn == &store.m_db;
    m_read = use == Read && !store.m_readers.empty() && t_committing != &store && !inWrite &&
             (store.m_groupOpen || sqlite3_get_autocommit(store.m_db.handle()));
    if (m_read) m_reader = &store.takeReader();
    SqliteDb& db = m_read ? *m_reader->db : const_cast<SqliteDb&>(store.m_db);
    if (m_read) {
        m_lock = std::unique_lock(m_reader->mutex);
        // One snapshot for everything read under the outermost lock.
        if (m_reader->depth == 0) db.cached("BEGIN").run();
        ++m_reader->depth;
    } else {
        m_lock = std::unique_lock(store.m_mutex);
        ++store.m_lockDepth;
    }
    t_connStore = &store;
    t_conn = &db;
}

ReqSvrStore::StoreLock::~StoreLock() {
    t_connStore = m_outerStore;
    t_conn = m_outer;
    if (m_read) {
        if (--m_reader->depth != 0) return;
        m_reader->db->finishStatements();
        try {
            m_reader->db->cached("COMMIT").run();
        } catch (const std::exception& e) {
            QELLog::Write(4, __FILE__, __LINE__, std::string("ReqSvrStore: read not ended: ") + e.what());
        }
    } else {
        if (--m_store.m_lockDepth != 0) return;
        const_cast<SqliteDb&>(m_store.m_db).finishStatements();
        // Within a change the group's own transaction is read.
        if (t_committing == &m_store) return;
    }
    // What was read comes at most from the groups counted now: each group is
    // counted visible before its commit, and none commits while the store's
    // connection is held. Their syncs are waited for without the connection
    // (by the answer, when there is one), so that the groups go on
    // committing and other readers read meanwhile.
    std::unique_lock sync(m_store.m_syncMutex);
    const uint64_t read = m_read ? m_store.m_visible : m_store.m_committed;
    m_lock.unlock();
    if (t_answerStore == &m_store) {
        t_answerRead = std::max(t_answerRead, read);
        return;
    }
    m_store.m_syncCv.wait(sync, [&] { return m_store.m_synced >= read; });
}

// A change waiting for its group. Its own lock and condition let the thread
// that commits a group tell each change of it without holding the group lock
// while their threads wake.
struct ReqSvrStore::PendingChange {
    enum State { Waiting, Done, Commit };
    explicit PendingChange(ChangeRef c) : change(c) {}
    ChangeRef change;
    bool kept = false;
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable cv;
    State state = Waiting;  // under mutex

    void tell(State s) {
        std::lock_guard lock(mutex);
        state = s;
        cv.notify_one();
    }
    State await() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return state != Waiting; });
        State s = state;
        state = Waiting;
        return s;
    }
};

bool ReqSvrStore::change(ChangeRef c) {
    if (t_committing == this || t_publishing == this)
        throw StoreError("a change cannot be made while a group of changes is committed");
    PendingChange me(c);
    bool commit = false;
    {
        std::lock_guard lock(m_groupMutex);
        m_waiting.push_back(&me);
        // Without a group being committed, this thread commits the next one.
        commit = !m_committing;
        m_committing = true;
    }
    // The group being committed takes this change while the log is busy.
    if (!commit) m_groupCv.notify_one();
    if (!commit && me.await() == PendingChange::Done) {
        if (me.error) std::rethrow_exception(me.error);
        return me.kept;
    }
    // This thread commits every change waiting, its own among them, and those
    // made until the log is free to sync its group. It hands the turn to the
    // first change made after that once the group's transaction is committed,
    // so that the next group gathers and runs while this one is synced.
    std::vector<PendingChange*> group;
    Committed committed;
    try {
        committed = commitGroup(group);
    } catch (...) {
        for (PendingChange* p : group)
            if (!p->error) {
                p->kept = false;
                p->error = std::current_exception();
            }
    }
    PendingChange* next = nullptr;
    {
        std::lock_guard lock(m_groupMutex);
        if (m_waiting.empty()) m_committing = false;
        else next = m_waiting.front();
    }
    if (next) next->tell(PendingChange::Commit);
    if (committed.seq) finishGroup(group, committed);
    for (PendingChange* p : group)
        if (p != &me) p->tell(PendingChange::Done);
    if (me.error) std::rethrow_exception(me.error);
    return me.kept;
}

size_t ReqSvrStore::changesWaiting() const {
    std::lock_guard lock(m_groupMutex);
    return m_waiting.size() + m_gathered + m_awaiting;
}

ReqSvrStore::Committed ReqSvrStore::commitGroup(std::vector<PendingChange*>& group) {
    std::lock_guard lock(m_mutex);
    ThisThread committing(t_committing, this);
    struct Open {
        std::atomic<bool>& open;
        explicit Open(std::atomic<bool>& o) : open(o) { open = true; }
        ~Open() { open = false; }
    } groupOpen(m_groupOpen);
    // The changes' own store calls do not end the group's statements.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_lockDepth);
    Committed out;
    // The changes kept in the transaction that is open.
    std::vector<PendingChange*> kept;
    auto failKept = [&](std::exception_ptr why) {
        for (PendingChange* p : kept) {
            p->kept = false;
            p->error = why;
        }
        kept.clear();
        out.events.clear();
    };
    // Takes the changes made meanwhile into the group; true once the group
    // is to commit: when the log is free for its sync, or as soon as it has
    // run what there is while the log is synced for the groups before it, so
    // that its commit is done when that sync ends and the next sync covers
    // it (no more than one group waits so for the next sync: it covers the
    // one gathering too if that commits before it starts).
    auto gather = [&] {
        std::unique_lock lock(m_groupMutex);
        m_groupCv.wait(lock, [&] { return !m_waiting.empty() || !m_logBusy || m_awaiting == 0; });
        const bool more = !m_waiting.empty();
        group.insert(group.end(), m_waiting.begin(), m_waiting.end());
        m_waiting.clear();
        if (m_logBusy && (more || m_awaiting > 0)) {
            m_gathered = group.size();
            return false;
        }
        m_gathered = 0;
        if (m_logBusy) m_awaiting = group.size();
        return true;
    };
    // Objects may have been written past the numbers known.
    if (m_countersStale.exchange(false)) m_nextNo.clear();
    // When the transaction is lost the numbers are read again from the
    // store (the numbers of a change not kept are given back as it ends).
    auto forgetNumbers = [&] {
        m_nextNo.clear();
        m_countersDue.clear();
    };
    size_t next = 0;  // the first change not yet run
    try {
        conn().cached("BEGIN IMMEDIATE").run();
        bool last = false;
        while (!last || next < group.size()) {
            if (next == group.size()) {
                last = gather();
                continue;
            }
            PendingChange* p = group[next++];
            size_t mark = out.events.size();
            conn().cached("SAVEPOINT change").run();
            m_numbersTaken.clear();
            try {
                p->kept = p->change(out.events);
            } catch (...) {
                p->kept = false;
                p->error = std::current_exception();
            }
            if (p->kept) {
                conn().cached("RELEASE change").run();
                kept.push_back(p);
                continue;
            }
            out.events.resize(mark);
            if (!sqlite3_get_autocommit(conn().handle())) {
                conn().cached("ROLLBACK TO change").run();
                conn().cached("RELEASE change").run();
                for (auto taken = m_numbersTaken.rbegin(); taken != m_numbersTaken.rend(); ++taken)
                    m_nextNo[taken->first] = taken->second;
                continue;
            }
            // The database ended the transaction on this failure: the changes
            // before it are gone too. The rest go into a new one.
            failKept(p->error ? p->error
                              : std::make_exception_ptr(StoreError("change lost with the transaction")));
            forgetNumbers();
            conn().cached("BEGIN IMMEDIATE").run();
        }
        writeCounters();
        writeJournal(out.events);
        conn().finishStatements();
        {
            // Readers that see this commit wait for its sync.
            std::lock_guard syncLock(m_syncMutex);
            m_visible = m_committed + 1;
        }
        conn().cached("COMMIT").run();
        out.walFd = m_bulkLoads == 0 ? logForSync() : -1;
    } catch (...) {
        conn().finishStatements();
        if (!sqlite3_get_autocommit(conn().handle())) {
            try {
                conn().cached("ROLLBACK").run();
            } catch (...) {
            }
        }
        forgetNumbers();
        failKept(std::current_exception());
        for (; next < group.size(); ++next)
            if (!group[next]->error) group[next]->error = std::current_exception();
        out.events.clear();
        out.walFd = -1;
        std::lock_guard groupLock(m_groupMutex);
        m_gathered = 0;
    }
    // The groups up to this one are synced through its log (none: a failed
    // group's or a bulk load's).
    // Even a group that kept nothing takes its turn, so that readers and
    // the groups after it wait only for groups that exist.
    std::lock_guard syncLock(m_syncMutex);
    out.seq = ++m_committed;
    m_visible = m_committed;
    if (out.walFd >= 0) {
        m_syncDue = out.seq;
        m_syncFd = out.walFd;
    }
    return out;
}

std::exception_ptr ReqSvrStore::makeDurable(uint64_t seq) {
    std::unique_lock lock(m_groupMutex);
    // The sync under way may cover this group; else the first group to find
    // the log free syncs it for every group committed until then.
    const auto covered = [&] {
        std::lock_guard syncLock(m_syncMutex);
        return m_synced >= seq;
    };
    while (!covered() && m_logBusy) m_logCv.wait(lock);
    if (!covered()) {
        m_logBusy = true;
        m_awaiting = 0;
        lock.unlock();
        m_groupCv.notify_one();
        uint64_t upTo = 0;
        int fd = -1;
        {
            std::lock_guard syncLock(m_syncMutex);
            upTo = m_committed;
            if (m_syncDue > m_synced) fd = m_syncFd;
        }
        std::exception_ptr failed;
        if (m_syncHook) m_syncHook();
        if (fd >= 0 && fdatasync(fd) != 0)
            failed = std::make_exception_ptr(StoreError(std::string("changes not made durable: ") + std::strerror(errno)));
        {
            std::lock_guard syncLock(m_syncMutex);
            if (failed) m_failedSyncs.push_back({m_synced + 1, upTo, failed});
            m_synced = upTo;
        }
        m_syncCv.notify_all();
        lock.lock();
        m_logBusy = false;
        lock.unlock();
        m_logCv.notify_all();
        m_groupCv.notify_one();
    }
    std::lock_guard syncLock(m_syncMutex);
    std::erase_if(m_failedSyncs, [&](const FailedSync& f) { return f.upTo <= m_published; });
    for (const FailedSync& f : m_failedSyncs)
        if (f.from <= seq && seq <= f.upTo) return f.error;
    return nullptr;
}

void ReqSvrStore::finishGroup(const std::vector<PendingChange*>& group, const Committed& committed) {
    // The log is free for the next groups as soon as this one is on disk:
    // they commit and sync while this one is published.
    const std::exception_ptr failed = makeDurable(committed.seq);
    if (failed) {
        for (PendingChange* p : group)
            if (p->kept) {
                p->kept = false;
                p->error = failed;
            }
    }
    // Published in commit order, each group once it is durable.
    std::unique_lock lock(m_syncMutex);
    m_syncCv.wait(lock, [&] { return m_published == committed.seq - 1; });
    lock.unlock();
    if (!failed) {
        ThisThread publishing(t_publishing, this);
        try {
            publish(committed.events);
        } catch (const std::exception& e) {
            // The changes are made; what the listener could not take is in the journal.
            QELLog::Write(4, __FILE__, __LINE__, std::string("ReqSvrStore: change listener failed: ") + e.what());
        }
    }
    lock.lock();
    m_published = committed.seq;
    m_syncCv.notify_all();
}

int ReqSvrStore::logForSync() {
    if (m_walFd >= 0) return m_walFd;
    sqlite3_file* log = nullptr;
    int rc = sqlite3_file_control(conn().handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    // No log open: not in WAL mode, where the commit itself was synced.
    if (rc != SQLITE_OK || !log || !log->pMethods) return -1;
    // The first sync of the log through the database, which makes its
    // directory entry durable too; later ones through a descriptor of our own,
    // outside the connection lock.
    syncLog();
    const char* db = sqlite3_db_filename(conn().handle(), "main");
    if (!db || !*db) return -1;
    m_walFd = ::open((std::string(db) + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
    if (m_walFd < 0) throw StoreError(std::string("write-ahead log not opened: ") + std::strerror(errno));
    return m_walFd;
}

void ReqSvrStore::syncLog() {
    sqlite3_file* log = nullptr;
    int rc = sqlite3_file_control(conn().handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    // No log open: not in WAL mode, where the commit itself was synced.
    if (rc != SQLITE_OK || !log || !log->pMethods) return;
    rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) throw StoreError(std::string("changes not made durable: ") + sqlite3_errstr(rc));
}

ReqSvrStore::BulkLoad::BulkLoad(ReqSvrStore& store) : m_store(store) {
    std::lock_guard lock(m_store.m_mutex);
    ++m_store.m_bulkLoads;
}

ReqSvrStore::BulkLoad::~BulkLoad() {
    std::lock_guard lock(m_store.m_mutex);
    if (--m_store.m_bulkLoads > 0) return;
    try {
        m_store.syncLog();
    } catch (const std::exception& e) {
        QELLog::Write(4, __FILE__, __LINE__, std::string("ReqSvrStore: ") + e.what());
    }
}

void ReqSvrStore::bindValue(SqliteStatement& st, int i, const StoreValue& v) const {
    switch (v.type) {
    case StoreValue::None: st.bindNull(i); break;
    case StoreValue::Float:
    case StoreValue::Double: st.bind(i, v.d); break;
    case StoreValue::String:
    case StoreValue::LinkAttr:
    case StoreValue::LinkVAttr: st.bind(i, std::string_view(v.s)); break;
    case StoreValue::SystemTime: st.bindBlob(i, v.s); break;
    default: st.bind(i, v.i); break;
    }
}

StoreValue ReqSvrStore::readValue(const SqliteStatement& st, int typeCol, int valueCol) const {
    StoreValue v;
    v.type = static_cast<int>(st.int64(typeCol));
    switch (v.type) {
    case StoreValue::None: break;
    case StoreValue::Float:
    case StoreValue::Double: v.d = st.real(valueCol); break;
    case StoreValue::String:
    case StoreValue::LinkAttr:
    case StoreValue::LinkVAttr:
    case StoreValue::SystemTime: v.s = st.text(valueCol); break;
    default: v.i = st.int64(valueCol); break;
    }
    return v;
}

void ReqSvrStore::journal(const JournalEntry& e, std::vector<JournalEntry>& out) { out.push_back(e); }

namespace {
// The statements of an INSERT of 1 to `maxRows` rows, by their number of rows.
std::vector<std::string> insertsOfRows(const std::string& head, const std::string& row, size_t maxRows) {
    std::vector<std::string> sql(maxRows + 1);
    for (size_t n = 1; n <= maxRows; ++n) {
        sql[n] = head + row;
        for (size_t i = 1; i < n; ++i) sql[n] += "," + row;
    }
    return sql;
}

// Journal entries go in with statements of up to this many rows.
constexpr size_t kJournalRows = 32;
constexpr int kJournalColumns = 12;

const std::string& journalInsert(size_t rows) {
    static const std::vector<std::string> statements =
        insertsOfRows("INSERT INTO journal(code, obj_no, obj_cls, other_no, other_cls, attr_id, flags, link_type,"
                      " type_code, text, vtype, value) VALUES",
                      "(?,?,?,?,?,?,?,?,?,?,?,?)", kJournalRows);
    return statements[rows];
}

// The values of a new object go in with statements of up to this many rows.
constexpr size_t kValueRows = 16;

const std::string& valuesInsert(size_t rows) {
    static const std::vector<std::string> statements = insertsOfRows(
        "INSERT OR REPLACE INTO attr_values(obj_no, cls_no, attr_id, vtype, value) VALUES", "(?,?,?,?,?)", kValueRows);
    return statements[rows];
}
}  // namespace

void ReqSvrStore::writeJournal(std::vector<JournalEntry>& entries) {
    for (size_t first = 0; first < entries.size(); first += kJournalRows) {
        const size_t rows = std::min(kJournalRows, entries.size() - first);
        auto& st = conn().cached(journalInsert(rows));
        for (size_t i = 0; i < rows; ++i) {
            const JournalEntry& e = entries[first + i];
            const int at = static_cast<int>(i) * kJournalColumns;
            st.bind(at + 1, e.code).bind(at + 2, e.obj.no).bind(at + 3, e.obj.cls).bind(at + 4, e.other.no);
            st.bind(at + 5, e.other.cls).bind(at + 6, e.attrId).bind(at + 7, e.flags);
            st.bind(at + 8, std::string_view(e.linkType)).bind(at + 9, std::string_view(e.typeCode));
            st.bind(at + 10, std::string_view(e.text)).bind(at + 11, e.value.type);
            bindValue(st, at + 12, e.value);
        }
        st.run();
        // The rows of one statement take numbers one after the other.
        const int64_t last = conn().lastInsertRowId();
        for (size_t i = 0; i < rows; ++i) entries[first + i].eventNo = last - static_cast<int64_t>(rows - 1 - i);
    }
}

bool ReqSvrStore::objExists(StoreObjId id) const {
    auto& st = conn().cached("SELECT 1 FROM objects WHERE obj_no = ? AND cls_no = ?");
    st.bind(1, id.no).bind(2, id.cls);
    return st.step();
}

StoreObjId ReqSvrStore::allocateId(int16_t cls) {
    auto known = m_nextNo.find(cls);
    if (known == m_nextNo.end()) {
        int64_t next = 1;
        {
            auto& st = conn().cached("SELECT next_no FROM obj_counters WHERE cls_no = ?");
            st.bind(1, cls);
            if (st.step()) next = st.int64(0);
        }
        {
            // Numbers already taken (the root, loaded data) are skipped.
            auto& st = conn().cached("SELECT coalesce(max(obj_no), 0) + 1 FROM objects WHERE cls_no = ?");
            st.bind(1, cls);
            if (st.step() && st.int64(0) > next) next = st.int64(0);
        }
        known = m_nextNo.emplace(cls, next).first;
    }
    const int64_t next = known->second;
    if (next > INT32_MAX) throw StoreError("object numbers of class " + std::to_string(cls) + " exhausted");
    m_numbersTaken.emplace_back(cls, next);
    known->second = next + 1;
    m_countersDue.insert(cls);
    return {static_cast<int32_t>(next), cls};
}

void ReqSvrStore::writeCounters() {
    auto& up = conn().cached("INSERT OR REPLACE INTO obj_counters(cls_no, next_no) VALUES(?, ?)");
    for (int16_t cls : m_countersDue) {
        up.reset();
        up.bind(1, cls).bind(2, m_nextNo.at(cls)).run();
    }
    m_countersDue.clear();
}

void ReqSvrStore::insertLink(const StoreLink& l) {
    auto& st = conn().cached(
        "INSERT OR REPLACE INTO links(link_type, src_no, src_cls, dst_no, dst_cls, flags) VALUES(?,?,?,?,?,?)");
    st.bind(1, std::string_view(l.type)).bind(2, l.src.no).bind(3, l.src.cls);
    st.bind(4, l.dst.no).bind(5, l.dst.cls).bind(6, l.flags).run();
}

// ---------------------------------------------------------------- objects

std::optional<StoreObject> ReqSvrStore::findObj(StoreObjId id) const {
    StoreLock lock(*this);
    auto& st = conn().cached("SELECT obj_no, cls_no, cid, name FROM objects WHERE obj_no = ? AND cls_no = ?");
    st.bind(1, id.no).bind(2, id.cls);
    if (!st.step()) return std::nullopt;
    return objectFrom(st, 0);
}

std::optional<StoreObject> ReqSvrStore::findObjByName(const std::string& cid, const std::string& name) const {
    StoreLock lock(*this);
    auto& st = conn().cached(
        "SELECT obj_no, cls_no, cid, name FROM objects WHERE cid = ? AND name = ? ORDER BY obj_no LIMIT 1");
    st.bind(1, std::string_view(cid)).bind(2, std::string_view(name));
    if (!st.step()) return std::nullopt;
    return objectFrom(st, 0);
}

std::vector<StoreObject> ReqSvrStore::findObjsLike(const std::string& cid, const std::string& pattern,
                                                  size_t limit) const {
    StoreLock lock(*this);
    std::vector<StoreObject> found;
    auto& st = conn().cached(
        "SELECT obj_no, cls_no, cid, name FROM objects WHERE cid = ? AND name LIKE ? ORDER BY name, obj_no LIMIT ?");
    st.bind(1, std::string_view(cid)).bind(2, std::string_view(pattern)).bind(3, static_cast<int64_t>(limit));
    while (st.step()) found.push_back(objectFrom(st, 0));
    st.reset();
    return found;
}

std::optional<StoreObjId> ReqSvrStore::createObj(const std::string& name, const std::string& cid,
                                                 const std::vector<StoreField>& fields,
                                                 const std::vector<StoreLinkArg>& links) {
    std::optional<StoreObjId> id;
    change([&](Events& events) {
        id = doCreateObj(name, cid, fields, links, events);
        return id.has_value();
    });
    return id;
}

std::optional<StoreObjId> ReqSvrStore::createObjNamedBy(StoreObjId owner, int32_t attrId, const std::string& name,
                                                        const std::string& cid, const std::vector<StoreField>& fields,
                                                        const std::vector<StoreLinkArg>& links) {
    std::optional<StoreObjId> id;
    change([&](Events& events) {
        const auto cls = classNumber(cid);
        if (!cls || !objExists(owner)) return false;
        auto& read = conn().cached("SELECT vtype, value FROM attr_values WHERE obj_no = ? AND cls_no = ? AND attr_id = ?");
        read.bind(1, owner.no).bind(2, owner.cls).bind(3, attrId);
        if (read.step()) {
            const StoreValue named = readValue(read, 0, 1);
            read.reset();
            if (named.isInteger() && named.i != 0 && objExists(StoreObjId{static_cast<int32_t>(named.i), *cls})) return false;
        } else {
            read.reset();
        }
        id = doCreateObj(name, cid, fields, links, events);
        if (!id) return false;
        doSetObjAttr(owner, {attrId, StoreValue::ofLong(id->no, StoreValue::ULong)}, events);
        return true;
    });
    return id;
}

std::optional<StoreObjId> ReqSvrStore::doCreateObj(const std::string& name, const std::string& cid,
                                                   const std::vector<StoreField>& fields,
                                                   const std::vector<StoreLinkArg>& links, Events& events) {
    auto cls = classNumber(cid);
    if (!cls) return std::nullopt;
    StoreObjId id = allocateId(*cls);
    auto& ins = conn().cached("INSERT INTO objects(obj_no, cls_no, cid, name) VALUES(?,?,?,?)");
    ins.bind(1, id.no).bind(2, id.cls).bind(3, std::string_view(cid)).bind(4, std::string_view(name)).run();
    // The values go in several rows a statement (a later value of the same
    // attribute replaces an earlier one, as one statement each would).
    for (size_t first = 0; first < fields.size(); first += kValueRows) {
        const size_t rows = std::min(kValueRows, fields.size() - first);
        auto& setAttrs = conn().cached(valuesInsert(rows));
        for (size_t i = 0; i < rows; ++i) {
            const StoreField& f = fields[first + i];
            const int at = static_cast<int>(i) * 5;
            setAttrs.bind(at + 1, id.no).bind(at + 2, id.cls).bind(at + 3, f.attrId).bind(at + 4, f.value.type);
            bindValue(setAttrs, at + 5, f.value);
        }
        setAttrs.run();
    }
    // The creation event names the parent (first parent link to the new object).
    JournalEntry created;
    created.code = JournalEntry::Created;
    created.obj = id;
    created.typeCode = cid;
    created.text = name;
    std::vector<StoreLink> others;
    bool haveParent = false;
    for (const StoreLinkArg& a : links) {
        StoreLink l{a.type, a.other, id, a.flags};
        if (a.side == StoreLinkArg::NewIsSource) std::swap(l.src, l.dst);
        if (a.type.empty() || !objExists(a.other)) return std::nullopt;  // the change is rolled back
        insertLink(l);
        if (!haveParent && l.dst == id && (l.flags & LinkParent)) {
            haveParent = true;
            created.other = l.src;
            created.linkType = l.type;
            created.flags = l.flags;
        } else {
            others.push_back(l);
        }
    }
    journal(created, events);
    for (const auto& l : others) journal(linkEvent(JournalEntry::LinkCreated, l), events);
    return id;
}

bool ReqSvrStore::renameObj(StoreObjId id, const std::string& name) {
    return change([&](Events& events) {
        auto& st = conn().cached("UPDATE objects SET name = ? WHERE obj_no = ? AND cls_no = ?");
        st.bind(1, std::string_view(name)).bind(2, id.no).bind(3, id.cls).run();
        if (conn().changes() == 0) return false;
        JournalEntry e;
        e.code = JournalEntry::Renamed;
        e.obj = id;
        e.text = name;
        journal(e, events);
        return true;
    });
}

bool ReqSvrStore::moveObj(StoreObjId id, StoreObjId newParent, const std::string& name) {
    return change([&](Events& events) {
        if (id == newParent || !objExists(id) || !objExists(newParent)) return false;
        // A move below one's own descendant would cut the subtree off the tree.
        for (auto p = parentOf(newParent); p; p = parentOf(*p))
            if (*p == id) return false;
        auto parents = findLinks("", std::nullopt, id);
        std::string type = "CONT";
        int32_t flags = LinkContainment;
        for (const auto& l : parents) {
            if (!(l.flags & LinkParent)) continue;
            type = l.type;
            flags = l.flags;
            auto& del = conn().cached(
                "DELETE FROM links WHERE link_type = ? AND src_no = ? AND src_cls = ? AND dst_no = ? AND dst_cls = ?");
            del.bind(1, std::string_view(l.type)).bind(2, l.src.no).bind(3, l.src.cls).bind(4, id.no).bind(5, id.cls).run();
        }
        insertLink({type, newParent, id, flags});
        if (!name.empty()) {
            auto& st = conn().cached("UPDATE objects SET name = ? WHERE obj_no = ? AND cls_no = ?");
            st.bind(1, std::string_view(name)).bind(2, id.no).bind(3, id.cls).run();
        }
        JournalEntry e;
        e.code = JournalEntry::Moved;
        e.obj = id;
        e.other = newParent;
        e.linkType = type;
        e.flags = flags;
        e.text = name;
        journal(e, events);
        return true;
    });
}

std::optional<StoreObjId> ReqSvrStore::copyObj(StoreObjId id, StoreObjId newParent, const std::string& name) {
    std::optional<StoreObjId> copy;
    change([&](Events& events) {
        auto obj = findObj(id);
        if (!obj || !objExists(newParent)) return false;
        std::string type = "CONT";
        int32_t flags = LinkContainment;
        for (const auto& l : findLinks("", std::nullopt, id))
            if (l.flags & LinkParent) {
                type = l.type;
                flags = l.flags;
                break;
            }
        copy = doCreateObj(name.empty() ? obj->name : name, obj->cid, objAttrs(id),
                           {StoreLinkArg{type, newParent, StoreLinkArg::NewIsDestination, flags}}, events);
        return copy.has_value();
    });
    return copy;
}

bool ReqSvrStore::deleteObj(StoreObjId id) {
    return change([&](Events& events) {
        auto obj = findObj(id);
        if (!obj) return false;
        for (SqliteStatement* st :
             {&conn().cached("DELETE FROM attr_values WHERE obj_no = ?1 AND cls_no = ?2"),
              &conn().cached("DELETE FROM links WHERE (src_no = ?1 AND src_cls = ?2) OR (dst_no = ?1 AND dst_cls = ?2)"),
              &conn().cached("DELETE FROM objects WHERE obj_no = ?1 AND cls_no = ?2")})
            st->bind(1, id.no).bind(2, id.cls).run();
        JournalEntry e;
        e.code = JournalEntry::Deleted;
        e.obj = id;
        e.typeCode = obj->cid;
        journal(e, events);
        return true;
    });
}

namespace {
// The ids of a batch as the table p(k, no, cls) (k: the id's place in the
// batch) and their children, each once, as c(no, cls): the WITH clause of a
// statement over batches of up to `slots` ids, bound from parameter 1 on, three
// values each (bindBatch). The slots are powers of two, so that a few kept
// statements serve every batch.
size_t batchSlots(size_t ids) {
    size_t slots = 1;
    while (slots < ids) slots *= 2;
    return slots;
}

std::string overBatch(size_t slots, const char* select) {
    std::string sql = "WITH p(k, no, cls) AS (VALUES (?,?,?)";
    sql.reserve(sql.size() + slots * 8 + 256);
    for (size_t i = 1; i < slots; ++i) sql += ",(?,?,?)";
    sql += "), c(no, cls) AS (SELECT DISTINCT l.dst_no, l.dst_cls FROM p JOIN links l"
           " ON l.src_no = p.no AND l.src_cls = p.cls WHERE (l.flags & 2) != 0) ";
    return sql + select;
}

// Slots not used stay null: they match no row.
void bindBatch(SqliteStatement& st, const std::vector<StoreObjId>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const int at = static_cast<int>(3 * i);
        st.bind(at + 1, static_cast<int64_t>(i)).bind(at + 2, ids[i].no).bind(at + 3, ids[i].cls);
    }
}

uint64_t keyOf(StoreObjId id) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(id.no)) << 16) | static_cast<uint16_t>(id.cls);
}
}  // namespace

bool ReqSvrStore::childList(StoreObjId id, std::vector<StoreObject>& objects, std::vector<StoreLink>& links) const {
    ChildLists read;
    readChildLists({id}, read, false);
    if (!read.parts.front().found) return false;
    objects.insert(objects.end(), std::make_move_iterator(read.objects.begin()),
                   std::make_move_iterator(read.objects.end()));
    links.insert(links.end(), std::make_move_iterator(read.links.begin()), std::make_move_iterator(read.links.end()));
    return true;
}

ReqSvrStore::ChildLists ReqSvrStore::childLists(const std::vector<StoreObjId>& ids) const {
    ChildLists out;
    readChildLists(ids, out, true);
    return out;
}

void ReqSvrStore::readChildLists(const std::vector<StoreObjId>& ids, ChildLists& out, bool fields) const {
    out = ChildLists();
    out.parts.resize(ids.size());
    if (ids.empty()) return;
    StoreLock lock(*this);
    const size_t slots = batchSlots(ids.size());
    {
        auto& st = conn().cached(overBatch(slots, "SELECT p.k FROM p JOIN objects o ON o.obj_no = p.no AND o.cls_no = p.cls"));
        bindBatch(st, ids);
        while (st.step()) out.parts[static_cast<size_t>(st.int64(0))].found = true;
    }
    // The children of each id in its order, a child reached by two child
    // links listed once (with both links).
    struct Child {
        StoreLink link;
        size_t object;  // in out.objects, or none (npos) when the child is listed already
    };
    std::vector<std::vector<Child>> children(ids.size());
    // Each child's own links, and the first object that lists it: it takes
    // the child's attributes as they are read.
    struct Own {
        std::vector<StoreLink> links;
        size_t object = std::string::npos;
    };
    std::unordered_map<uint64_t, Own> own;
    {
        auto& st = conn().cached(overBatch(
            slots, "SELECT p.k, l.link_type, l.src_no, l.src_cls, l.dst_no, l.dst_cls, l.flags, o.obj_no, o.cls_no,"
                   " o.cid, o.name FROM p JOIN links l ON l.src_no = p.no AND l.src_cls = p.cls"
                   " JOIN objects o ON o.obj_no = l.dst_no AND o.cls_no = l.dst_cls"
                   " WHERE (l.flags & 2) != 0 ORDER BY p.k, o.name, o.cls_no, o.obj_no"));
        bindBatch(st, ids);
        std::unordered_set<uint64_t> seen;
        size_t current = ids.size();
        while (st.step()) {
            const size_t k = static_cast<size_t>(st.int64(0));
            if (!out.parts[k].found) continue;
            if (k != current) {
                current = k;
                seen.clear();
            }
            StoreLink l = linkFrom(st, 1);
            size_t object = std::string::npos;
            if (seen.insert(keyOf(l.dst)).second) {
                object = out.objects.size();
                out.objects.push_back(objectFrom(st, 7));
                Own& o = own[keyOf(l.dst)];
                if (o.object == std::string::npos) o.object = object;
            }
            children[k].push_back({std::move(l), object});
        }
    }
    // What each child links to, read for all the children at once: its first
    // child link (in key order), so that a client knows which children can be
    // expanded before it asks for their children, then the links by which it
    // stands for another object, in key order.
    {
        auto& st = conn().cached(overBatch(
            slots, "SELECT 0, l.link_type, l.src_no, l.src_cls, l.dst_no, l.dst_cls, l.flags FROM c JOIN links l"
                   " ON l.src_no = c.no AND l.src_cls = c.cls AND (l.link_type, l.dst_no, l.dst_cls) ="
                   " (SELECT x.link_type, x.dst_no, x.dst_cls FROM links x"
                   " WHERE x.src_no = c.no AND x.src_cls = c.cls AND (x.flags & 2) != 0 LIMIT 1)"
                   " UNION ALL SELECT 1, l.link_type, l.src_no, l.src_cls, l.dst_no, l.dst_cls, l.flags FROM c"
                   " JOIN links l ON l.src_no = c.no AND l.src_cls = c.cls WHERE (l.flags & 4) != 0"));
        bindBatch(st, ids);
        std::vector<std::pair<uint64_t, StoreLink>> standsFor;
        while (st.step()) {
            StoreLink l = linkFrom(st, 1);
            const uint64_t key = keyOf(l.src);
            auto found = own.find(key);
            if (found == own.end()) continue;  // a child of no id that is there
            if (st.int64(0) == 0) found->second.links.push_back(std::move(l));
            else standsFor.emplace_back(key, std::move(l));
        }
        for (auto& [key, l] : standsFor) own[key].links.push_back(std::move(l));
    }
    // The children's attributes, each child's rows one after the other, in
    // key order (sorted only should that change).
    if (fields) {
        out.fields.resize(out.objects.size());
        auto& st = conn().cached(overBatch(
            slots, "SELECT a.obj_no, a.cls_no, a.attr_id, a.vtype, a.value FROM c JOIN attr_values a"
                   " ON a.obj_no = c.no AND a.cls_no = c.cls"));
        bindBatch(st, ids);
        std::vector<StoreField>* to = nullptr;
        uint64_t current = 0;
        bool first = true;
        while (st.step()) {
            const uint64_t key = keyOf({static_cast<int32_t>(st.int64(0)), static_cast<int16_t>(st.int64(1))});
            if (first || key != current) {
                first = false;
                current = key;
                auto found = own.find(key);
                to = found != own.end() ? &out.fields[found->second.object] : nullptr;
            }
            if (to) to->push_back({static_cast<int32_t>(st.int64(2)), readValue(st, 3, 4)});
        }
        auto byAttr = [](const StoreField& a, const StoreField& b) { return a.attrId < b.attrId; };
        for (auto& [key, o] : own) {
            std::vector<StoreField>& f = out.fields[o.object];
            if (!std::is_sorted(f.begin(), f.end(), byAttr)) std::sort(f.begin(), f.end(), byAttr);
        }
    }
    // Each id's part: the links to its children, then each child's own links
    // in the order of the children; an object that two ids list gets a copy
    // of the attributes of the first.
    for (size_t k = 0; k < ids.size(); ++k) {
        const size_t linksBefore = out.links.size();
        for (const Child& c : children[k]) out.links.push_back(c.link);
        for (const Child& c : children[k]) {
            if (c.object == std::string::npos) continue;
            ++out.parts[k].objects;
            const Own& o = own.at(keyOf(c.link.dst));
            out.links.insert(out.links.end(), o.links.begin(), o.links.end());
            if (fields && o.object != c.object) out.fields[c.object] = out.fields[o.object];
        }
        out.parts[k].links = out.links.size() - linksBefore;
    }
}

std::vector<StoreObject> ReqSvrStore::findDescendents(std::optional<StoreObjId> start,
                                                      const std::vector<std::string>& cids,
                                                      const std::string& namePattern) const {
    StoreLock lock(*this);
    std::vector<StoreObject> out;
    std::set<StoreObjId> visited;
    std::deque<StoreObjId> queue{start.value_or(kRootId)};
    visited.insert(queue.front());
    auto& st = conn().cached(
        "SELECT o.obj_no, o.cls_no, o.cid, o.name FROM links l JOIN objects o"
        " ON o.obj_no = l.dst_no AND o.cls_no = l.dst_cls"
        " WHERE l.src_no = ? AND l.src_cls = ? AND (l.flags & 2) != 0");
    while (!queue.empty()) {
        StoreObjId cur = queue.front();
        queue.pop_front();
        st.reset();
        st.bind(1, cur.no).bind(2, cur.cls);
        while (st.step()) {
            StoreObject o = objectFrom(st, 0);
            if (!visited.insert(o.id).second) continue;
            queue.push_back(o.id);
            bool typeOk = cids.empty();
            for (const auto& c : cids) typeOk = typeOk || c == o.cid;
            bool nameOk = namePattern.empty() || fnmatch(namePattern.c_str(), o.name.c_str(), 0) == 0;
            if (typeOk && nameOk) out.push_back(std::move(o));
        }
    }
    return out;
}

std::optional<StoreObjId> ReqSvrStore::parentOf(StoreObjId id) const {
    StoreLock lock(*this);
    auto& st = conn().cached(
        "SELECT src_no, src_cls FROM links WHERE dst_no = ? AND dst_cls = ? AND (flags & 1) != 0 LIMIT 1");
    st.bind(1, id.no).bind(2, id.cls);
    if (!st.step()) return std::nullopt;
    return StoreObjId{static_cast<int32_t>(st.int64(0)), static_cast<int16_t>(st.int64(1))};
}

// ---------------------------------------------------------------- attributes

std::vector<StoreField> ReqSvrStore::objAttrs(StoreObjId id) const {
    StoreLock lock(*this);
    auto& st = conn().cached("SELECT attr_id, vtype, value FROM attr_values WHERE obj_no = ? AND cls_no = ? ORDER BY attr_id");
    st.bind(1, id.no).bind(2, id.cls);
    std::vector<StoreField> out;
    while (st.step()) out.push_back({static_cast<int32_t>(st.int64(0)), readValue(st, 1, 2)});
    return out;
}

std::map<StoreObjId, std::vector<StoreField>> ReqSvrStore::childAttrs(StoreObjId parent) const {
    ChildLists read = childLists({parent});
    std::map<StoreObjId, std::vector<StoreField>> out;
    for (size_t i = 0; i < read.objects.size(); ++i)
        if (!read.fields[i].empty()) out.emplace(read.objects[i].id, std::move(read.fields[i]));
    return out;
}

std::vector<StoreHistoryEntry> ReqSvrStore::stateHistory(const std::vector<StoreObject>& objects,
                                                         const std::string& from, const std::string& to,
                                                         size_t maxEntries) const {
    StoreLock lock(*this);
    auto& st = conn().cached(
        "SELECT rowid, src_time, current_state, desired_state, alert_state FROM state_history"
        " WHERE obj_no = ? AND cls_no = ? AND (? = '' OR src_time >= ?) AND (? = '' OR src_time <= ?)");
    std::vector<StoreHistoryEntry> out;
    for (const StoreObject& o : objects) {
        st.reset();
        st.bind(1, o.id.no).bind(2, o.id.cls).bind(3, std::string_view(from)).bind(4, std::string_view(from));
        st.bind(5, std::string_view(to)).bind(6, std::string_view(to));
        while (st.step())
            out.push_back({st.int64(0), o.id, st.text(1), st.int64(2), st.int64(3), st.int64(4)});
    }
    std::stable_sort(out.begin(), out.end(), [](const StoreHistoryEntry& a, const StoreHistoryEntry& b) {
        return a.srcTime != b.srcTime ? a.srcTime > b.srcTime : a.seqNo > b.seqNo;
    });
    if (out.size() > maxEntries) out.resize(maxEntries);
    return out;
}

std::optional<StoreValue> ReqSvrStore::objAttr(StoreObjId id, int32_t attrId) const {
    StoreLock lock(*this);
    auto& st = conn().cached("SELECT vtype, value FROM attr_values WHERE obj_no = ? AND cls_no = ? AND attr_id = ?");
    st.bind(1, id.no).bind(2, id.cls).bind(3, attrId);
    if (!st.step()) return std::nullopt;
    return readValue(st, 0, 1);
}

bool ReqSvrStore::setObjAttr(StoreObjId id, const StoreField& field) {
    return change([&](Events& events) {
        if (!objExists(id)) return false;
        doSetObjAttr(id, field, events);
        return true;
    });
}

bool ReqSvrStore::unsetObjAttr(StoreObjId id, int32_t attrId) {
    return change([&](Events& events) {
        if (!objExists(id)) return false;
        doSetObjAttr(id, {attrId, StoreValue()}, events, true);
        return true;
    });
}

void ReqSvrStore::doSetObjAttr(StoreObjId id, const StoreField& field, Events& events, bool keepUnset) {
    const std::array<int32_t, 3>* states = stateAttrIds();
    const bool stateChange = states && std::find(states->begin(), states->end(), field.attrId) != states->end();
    std::optional<StoreValue> before;
    if (stateChange) {
        auto& read = conn().cached("SELECT vtype, value FROM attr_values WHERE obj_no = ? AND cls_no = ? AND attr_id = ?");
        read.bind(1, id.no).bind(2, id.cls).bind(3, field.attrId);
        if (read.step()) before = readValue(read, 0, 1);
        read.reset();
    }
    JournalEntry e;
    e.obj = id;
    e.attrId = field.attrId;
    if (field.value.isNone() && !keepUnset) {
        auto& st = conn().cached("DELETE FROM attr_values WHERE obj_no = ? AND cls_no = ? AND attr_id = ?");
        st.bind(1, id.no).bind(2, id.cls).bind(3, field.attrId).run();
        e.code = JournalEntry::AttrInvalidated;
    } else {
        // An existing value is updated in place: a replacement would delete
        // its row and insert it again.
        auto& st = conn().cached(
            "INSERT INTO attr_values(obj_no, cls_no, attr_id, vtype, value) VALUES(?,?,?,?,?)"
            " ON CONFLICT(obj_no, cls_no, attr_id) DO UPDATE SET vtype = excluded.vtype, value = excluded.value");
        st.bind(1, id.no).bind(2, id.cls).bind(3, field.attrId).bind(4, field.value.type);
        bindValue(st, 5, field.value);
        st.run();
        // Consoles read an attribute that lost its value again.
        e.code = field.value.isNone() ? JournalEntry::AttrInvalidated : JournalEntry::AttrUpdated;
        e.value = field.value;
    }
    journal(e, events);
    const bool changed = before ? field.value.isNone() || !(*before == field.value) : !field.value.isNone();
    if (stateChange && changed) recordStates(id);
}

const std::array<int32_t, 3>* ReqSvrStore::stateAttrIds() {
    if (m_stateAttrs) return &*m_stateAttrs;
    static constexpr const char* kNames[] = {"CurrentState", "DesiredState", "AlertState"};
    std::array<int32_t, 3> ids{};
    auto& st = conn().cached("SELECT attr_id FROM meta_obj_attr WHERE name = ? LIMIT 1");
    for (size_t i = 0; i < ids.size(); ++i) {
        st.reset();
        st.bind(1, std::string_view(kNames[i]));
        const bool found = st.step();
        if (found) ids[i] = static_cast<int32_t>(st.int64(0));
        st.reset();
        if (!found) return nullptr;  // a model without states (yet)
    }
    m_stateAttrs = ids;
    return &*m_stateAttrs;
}

void ReqSvrStore::recordStates(StoreObjId id) {
    const std::array<int32_t, 3>& ids = *m_stateAttrs;
    // Each state by the number of its state object ("…/STTP-31/…", "…/ALRS-3/…"),
    // or the number a class keeps in its place.
    int64_t numbers[3] = {0, 0, 0};
    static constexpr const char* kStateClasses[] = {"STTP", "STTP", "ALRS"};
    auto& read = conn().cached("SELECT vtype, value FROM attr_values WHERE obj_no = ? AND cls_no = ? AND attr_id = ?");
    for (size_t i = 0; i < ids.size(); ++i) {
        read.reset();
        read.bind(1, id.no).bind(2, id.cls).bind(3, ids[i]);
        if (read.step()) {
            const StoreValue v = readValue(read, 0, 1);
            numbers[i] = v.isInteger() ? v.i : v.isText() ? RowTableMethods::stateOfPath(v.s, kStateClasses[i]) : 0;
        }
        read.reset();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    auto& ins = conn().cached(
        "INSERT INTO state_history(obj_no, cls_no, src_time, current_state, desired_state, alert_state)"
        " VALUES(?,?,?,?,?,?)");
    ins.bind(1, id.no).bind(2, id.cls).bind(3, std::string_view(when));
    ins.bind(4, numbers[0]).bind(5, numbers[1]).bind(6, numbers[2]).run();
}

std::optional<StoreValue> ReqSvrStore::objTypeAttr(const std::string& cid, int32_t attrId) const {
    StoreLock lock(*this);
    auto& st = conn().cached("SELECT vtype, value FROM objtype_attrs WHERE cid = ? AND attr_id = ?");
    st.bind(1, std::string_view(cid)).bind(2, attrId);
    if (!st.step()) return std::nullopt;
    return readValue(st, 0, 1);
}

bool ReqSvrStore::setObjTypeAttr(const std::string& cid, const StoreField& field) {
    return change([&](Events& events) {
        if (!classNumber(cid)) return false;
        auto& st = conn().cached("INSERT OR REPLACE INTO objtype_attrs(cid, attr_id, vtype, value) VALUES(?,?,?,?)");
        st.bind(1, std::string_view(cid)).bind(2, field.attrId).bind(3, field.value.type);
        bindValue(st, 4, field.value);
        st.run();
        JournalEntry e;
        e.code = JournalEntry::ObjTypeAttrUpdated;
        e.typeCode = cid;
        e.attrId = field.attrId;
        e.value = field.value;
        journal(e, events);
        return true;
    });
}

std::vector<StoreLink> ReqSvrStore::objTypeAttrLinks(const std::string& cid, int32_t attrId) const {
    StoreLock lock(*this);
    auto& st = conn().cached(
        "SELECT link_type, src_no, src_cls, dst_no, dst_cls, flags FROM objtype_links"
        " WHERE cid = ? AND attr_id = ? ORDER BY rowid");
    st.bind(1, std::string_view(cid)).bind(2, attrId);
    std::vector<StoreLink> out;
    while (st.step()) out.push_back(linkFrom(st, 0));
    return out;
}

void ReqSvrStore::addObjTypeAttrLink(const std::string& cid, int32_t attrId, const StoreLink& l) {
    StoreLock lock(*this, StoreLock::Write);
    auto& st = conn().cached(
        "INSERT INTO objtype_links(cid, attr_id, link_type, src_no, src_cls, dst_no, dst_cls, flags)"
        " VALUES(?,?,?,?,?,?,?,?)");
    st.bind(1, std::string_view(cid)).bind(2, attrId).bind(3, std::string_view(l.type));
    st.bind(4, l.src.no).bind(5, l.src.cls).bind(6, l.dst.no).bind(7, l.dst.cls).bind(8, l.flags).run();
}

// ---------------------------------------------------------------- links

bool ReqSvrStore::createLink(const StoreLink& link) {
    return change([&](Events& events) {
        if (link.type.empty() || !objExists(link.src) || !objExists(link.dst)) return false;
        insertLink(link);
        journal(linkEvent(JournalEntry::LinkCreated, link), events);
        return true;
    });
}

bool ReqSvrStore::deleteLink(const StoreLink& link) {
    return change([&](Events& events) {
        auto& st = conn().cached(
            "DELETE FROM links WHERE link_type = ? AND src_no = ? AND src_cls = ? AND dst_no = ? AND dst_cls = ?");
        st.bind(1, std::string_view(link.type)).bind(2, link.src.no).bind(3, link.src.cls);
        st.bind(4, link.dst.no).bind(5, link.dst.cls).run();
        if (conn().changes() == 0) return false;
        journal(linkEvent(JournalEntry::LinkDeleted, link), events);
        return true;
    });
}

std::optional<StoreLink> ReqSvrStore::findLink(const std::string& type, StoreObjId src, StoreObjId dst) const {
    StoreLock lock(*this);
    auto& st = conn().cached(
        "SELECT link_type, src_no, src_cls, dst_no, dst_cls, flags FROM links"
        " WHERE link_type = ? AND src_no = ? AND src_cls = ? AND dst_no = ? AND dst_cls = ?");
    st.bind(1, std::string_view(type)).bind(2, src.no).bind(3, src.cls).bind(4, dst.no).bind(5, dst.cls);
    if (!st.step()) return std::nullopt;
    return linkFrom(st, 0);
}

std::vector<StoreLink> ReqSvrStore::findLinks(const std::string& type, std::optional<StoreObjId> src,
                                              std::optional<StoreObjId> dst) const {
    StoreLock lock(*this);
    // A statement for each end given, so that the lookup goes by the key
    // (or the index of destinations) instead of through every link.
    static const std::string select = "SELECT link_type, src_no, src_cls, dst_no, dst_cls, flags FROM links WHERE ";
    static const std::string order = " ORDER BY src_cls, src_no, link_type, dst_cls, dst_no";
    auto& st = conn().cached(
        select +
        (src ? "src_no = ?2 AND src_cls = ?3 AND (?1 = '' OR link_type = ?1) AND (?4 IS NULL OR (dst_no = ?4 AND dst_cls = ?5))"
         : dst ? "dst_no = ?4 AND dst_cls = ?5 AND (?1 = '' OR link_type = ?1)"
               : "(?1 = '' OR link_type = ?1)") +
        order);
    st.bind(1, std::string_view(type));
    if (src) st.bind(2, src->no).bind(3, src->cls);
    if (dst) st.bind(4, dst->no).bind(5, dst->cls);
    std::vector<StoreLink> out;
    while (st.step()) out.push_back(linkFrom(st, 0));
    return out;
}

// ---------------------------------------------------------------- meta tables

void ReqSvrStore::insertMetaRow(int tableClass, const std::vector<StoreValue>& row) {
    StoreLock lock(*this, StoreLock::Write);
    const MetaTableDef* t = MetaSchema::byClass(tableClass);
    if (!t) throw StoreError("unknown meta table class " + std::to_string(tableClass));
    if (row.size() != t->columns.size())
        throw StoreError(std::string("wrong column count for meta table ") + t->name);
    std::string sql = "INSERT INTO " + metaTableName(*t) + "(";
    std::string marks;
    for (size_t i = 0; i < t->columns.size(); ++i) {
        sql += (i ? ", " : "") + std::string(t->columns[i].name);
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES(" + marks + ")";
    auto& st = conn().cached(sql);
    for (size_t i = 0; i < row.size(); ++i) {
        const auto& v = row[i];
        int n = static_cast<int>(i + 1);
        if (v.isNone()) st.bindNull(n);
        else if (t->columns[i].kind == MetaColumnKind::Text) st.bind(n, std::string_view(v.s));
        else st.bind(n, v.i);
    }
    st.run();
}

std::vector<std::vector<StoreValue>> ReqSvrStore::metaRows(int tableClass) const {
    StoreLock lock(*this);
    const MetaTableDef* t = MetaSchema::byClass(tableClass);
    if (!t) throw StoreError("unknown meta table class " + std::to_string(tableClass));
    std::string sql = "SELECT ";
    for (size_t i = 0; i < t->columns.size(); ++i) sql += (i ? ", " : "") + std::string(t->columns[i].name);
    sql += " FROM " + metaTableName(*t) + " ORDER BY row_seq";
    auto& st = conn().cached(sql);
    std::vector<std::vector<StoreValue>> rows;
    while (st.step()) {
        std::vector<StoreValue> row;
        for (size_t i = 0; i < t->columns.size(); ++i) {
            const MetaColumn& c = t->columns[i];
            int col = static_cast<int>(i);
            if (st.isNull(col)) row.emplace_back();
            else if (c.kind == MetaColumnKind::Text) row.push_back(StoreValue::ofText(st.text(col)));
            else row.push_back(StoreValue::ofLong(st.int64(col), c.variantType()));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int32_t ReqSvrStore::metaStamp() const {
    StoreLock lock(*this);
    auto& st = conn().cached("SELECT value FROM schema_info WHERE name = 'meta_stamp'");
    return st.step() ? static_cast<int32_t>(st.int64(0)) : 1;
}

template <typename T, typename... Args>
std::optional<T> ReqSvrStore::scalar(const char* sql, const Args&... args) const {
    StoreLock lock(*this);
    auto& st = conn().cached(sql);
    int i = 0;
    (st.bind(++i, args), ...);
    if (!st.step()) return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>) return st.text(0);
    else return static_cast<T>(st.int64(0));
}

std::optional<int16_t> ReqSvrStore::classNumber(const std::string& cid) const {
    return scalar<int16_t>("SELECT cno FROM meta_obj_class WHERE cid = ?", cid);
}

std::optional<std::string> ReqSvrStore::classCode(int16_t cno) const {
    return scalar<std::string>("SELECT cid FROM meta_obj_class WHERE cno = ?", cno);
}

std::optional<std::string> ReqSvrStore::idToString(int32_t id) const {
    return scalar<std::string>(
        "SELECT name FROM meta_obj_attr WHERE attr_id = ?1 UNION ALL"
        " SELECT name FROM meta_obj_static WHERE attr_id = ?1 UNION ALL"
        " SELECT name FROM meta_method WHERE method_id = ?1 LIMIT 1", id);
}

std::optional<int32_t> ReqSvrStore::stringToId(const std::string& text) const {
    return scalar<int32_t>(
        "SELECT attr_id FROM meta_obj_attr WHERE name = ?1 UNION ALL"
        " SELECT attr_id FROM meta_obj_static WHERE name = ?1 UNION ALL"
        " SELECT method_id FROM meta_method WHERE name = ?1 LIMIT 1", text);
}

std::optional<int32_t> ReqSvrStore::methodId(const std::string& name) const {
    return scalar<int32_t>("SELECT method_id FROM meta_method WHERE name = ?", name);
}

std::optional<std::string> ReqSvrStore::methodName(int32_t id) const {
    return scalar<std::string>("SELECT name FROM meta_method WHERE method_id = ?", id);
}

std::optional<int32_t> ReqSvrStore::linkTypeFlags(const std::string& linkType) const {
    return scalar<int32_t>("SELECT flags FROM meta_link_type WHERE link_type = ?", linkType);
}

// ---------------------------------------------------------------- users and sessions

void ReqSvrStore::setUser(const std::string& name, const std::string& password, int authority,
                          unsigned iterations) {
    if (name.empty()) throw StoreError("a user needs a name");
    std::string hash = PasswordHasher::hash(password, iterations ? iterations : PasswordHasher::kDefaultIterations);
    StoreLock lock(*this, StoreLock::Write);
    auto& st = conn().cached("INSERT OR REPLACE INTO users(name, pw_hash, authority) VALUES(?,?,?)");
    st.bind(1, std::string_view(name)).bind(2, std::string_view(hash)).bind(3, authority).run();
}

std::optional<int> ReqSvrStore::checkLogin(const std::string& name, const std::string& password) const {
    std::string hash;
    int authority = 0;
    {
        StoreLock lock(*this);
        auto& st = conn().cached("SELECT pw_hash, authority FROM users WHERE name = ?");
        st.bind(1, std::string_view(name));
        if (!st.step()) return std::nullopt;
        hash = st.text(0);
        authority = static_cast<int>(st.int64(1));
    }
    // The slow hash runs outside the store lock.
    if (!PasswordHasher::verify(password, hash)) return std::nullopt;
    return authority;
}

std::optional<int> ReqSvrStore::userAuthority(const std::string& name) const {
    StoreLock lock(*this);
    auto& st = conn().cached("SELECT authority FROM users WHERE name = ?");
    st.bind(1, std::string_view(name));
    if (!st.step()) return std::nullopt;
    return static_cast<int>(st.int64(0));
}

int64_t ReqSvrStore::openSession(const std::string& user, int authority, const std::string& notifyBinding,
                                 const std::string& multicasterBinding, int64_t now) {
    StoreLock lock(*this, StoreLock::Write);
    SqliteDb::Transaction tx(conn());
    // A console that logs in again with the same endpoint replaces its old
    // session; sessions without an endpoint (tools) are each their own.
    if (!notifyBinding.empty()) {
        auto& del = conn().cached("DELETE FROM sessions WHERE user = ? AND notify_binding = ?");
        del.bind(1, std::string_view(user)).bind(2, std::string_view(notifyBinding)).run();
    }
    auto& st = conn().cached(
        "INSERT INTO sessions(user, authority, notify_binding, multicaster_binding, last_seen) VALUES(?,?,?,?,?)");
    st.bind(1, std::string_view(user)).bind(2, authority).bind(3, std::string_view(notifyBinding));
    st.bind(4, std::string_view(multicasterBinding)).bind(5, now).run();
    int64_t id = conn().lastInsertRowId();
    tx.commit();
    return id;
}

int ReqSvrStore::closeSession(const std::string& user, const std::string& notifyBinding) {
    StoreLock lock(*this, StoreLock::Write);
    auto& st = conn().cached("DELETE FROM sessions WHERE user = ? AND notify_binding = ?");
    st.bind(1, std::string_view(user)).bind(2, std::string_view(notifyBinding)).run();
    return conn().changes();
}

int ReqSvrStore::closeSession(int64_t id) {
    StoreLock lock(*this, StoreLock::Write);
    auto& st = conn().cached("DELETE FROM sessions WHERE id = ?");
    st.bind(1, id).run();
    return conn().changes();
}

void ReqSvrStore::touchSession(int64_t id, int64_t now) {
    StoreLock lock(*this, StoreLock::Write);
    auto& st = conn().cached("UPDATE sessions SET last_seen = ? WHERE id = ? AND last_seen < ?");
    st.bind(1, now).bind(2, id).bind(3, now).run();
}

std::vector<StoreSession> ReqSvrStore::expireSessions(int64_t before) {
    StoreLock lock(*this, StoreLock::Write);
    std::vector<StoreSession> gone;
    for (auto& s : sessions())
        if (s.lastSeen < before) gone.push_back(s);
    auto& st = conn().cached("DELETE FROM sessions WHERE last_seen < ?");
    st.bind(1, before).run();
    return gone;
}

std::vector<StoreSession> ReqSvrStore::sessions() const {
    StoreLock lock(*this);
    auto& st = conn().cached(
        "SELECT id, user, authority, notify_binding, multicaster_binding, last_seen FROM sessions ORDER BY id");
    std::vector<StoreSession> out;
    while (st.step()) {
        StoreSession s;
        s.id = st.int64(0);
        s.user = st.text(1);
        s.authority = static_cast<int>(st.int64(2));
        s.notifyBinding = st.text(3);
        s.multicasterBinding = st.text(4);
        s.lastSeen = st.int64(5);
        out.push_back(std::move(s));
    }
    return out;
}

// ---------------------------------------------------------------- journal

int64_t ReqSvrStore::lastEventNo() const {
    StoreLock lock(*this);
    auto& st = conn().cached("SELECT coalesce(max(event_no), 0) FROM journal");
    return st.step() ? st.int64(0) : 0;
}

std::vector<JournalEntry> ReqSvrStore::journalSince(int64_t eventNo, size_t maxEntries) const {
    StoreLock lock(*this);
    auto& st = conn().cached(
        "SELECT event_no, code, obj_no, obj_cls, other_no, other_cls, attr_id, flags, link_type,"
        " type_code, text, vtype, value FROM journal WHERE event_no > ? ORDER BY event_no LIMIT ?");
    st.bind(1, eventNo).bind(2, static_cast<int64_t>(maxEntries));
    std::vector<JournalEntry> out;
    while (st.step()) {
        JournalEntry e;
        e.eventNo = st.int64(0);
        e.code = static_cast<int>(st.int64(1));
        e.obj = {static_cast<int32_t>(st.int64(2)), static_cast<int16_t>(st.int64(3))};
        e.other = {static_cast<int32_t>(st.int64(4)), static_cast<int16_t>(st.int64(5))};
        e.attrId = static_cast<int32_t>(st.int64(6));
        e.flags = static_cast<int32_t>(st.int64(7));
        e.linkType = st.text(8);
        e.typeCode = st.text(9);
        e.text = st.text(10);
        e.value = readValue(st, 11, 12);
        out.push_back(std::move(e));
    }
    return out;
}
