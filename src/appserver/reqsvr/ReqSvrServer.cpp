/*
 * Runs the RPC server over a store, with a publisher thread and, if their intervals are set,
 * threads that probe sessions and run scheduled tasks. The store's change listener queues changes;
 * the publisher takes the whole queue, encodes it and sends it to the multicasters named by the
 * sessions. The threads share one mutex, one condition variable and the stop flag, and let go of
 * the mutex while they work. Stop clears the listener, raises the flag and joins the threads, and
 * the destructor calls it.
 */
#include "ReqSvrServer.h"

#include <set>

#include "DemoMethods.h"
#include "ExceptionMethods.h"
#include "FindObjectsMethods.h"
#include "HyperMethods.h"
#include "GraphMethods.h"
#include "MenuMethods.h"
#include "NotificationCalls.h"
#include "QELLog.h"
#include "QELNotifyClient.h"
#include "ReqSvrInterface.h"
#include "StoragePageMethods.h"
#include "RpcBindingString.h"
#include "RpcStatus.h"
#include "BatchMethods.h"
#include "CICSStatusMethods.h"
#include "StatusViewMethods.h"
#include "AttributePageMethods.h"
#include "ScheduledTaskMethods.h"
#include "EventHistoryMethods.h"
#include "BatchHistoryMethods.h"
#include "ScheduledCheckMethods.h"

namespace {
// A multicaster binding as the log shows it: without its publishing object,
// which lets whoever holds it publish.
std::string shown(const std::string& binding) {
    auto b = RpcBindingString::parse(binding);
    // Gives a fixed text instead of the binding, since the publishing object cannot be removed
    // from something that did not parse.
    if (!b) return "(unreadable binding)";
    b->objectUuid.clear();
    return b->compose();
}

// The methods whose long answers are offered by count first.
constexpr const char* kOfferedByCount[] = {"GetEventHistory"};

// Every method of the server; the options get the handles of large results
// when they have none, so that every method shares them.
MethodRegistry serverMethods(ReqSvrServer::Options& o) {
    if (!o.largeResultHandles) o.largeResultHandles = std::make_shared<LargeResultHandles>();
    // The calls nest, so the innermost runs first: the core methods are registered first and the
    // scheduled checks last. withRowTableMethods is given only the registry built inside it, up to
    // the FindObjects methods; layers further out do not pass through it.
    MethodRegistry r = ScheduledCheckMethods::withScheduledCheckMethods(BatchHistoryMethods::withBatchHistoryMethods(GraphMethods::withGraphMethods(EventHistoryMethods::withEventHistoryMethods(ScheduledTaskMethods::withScheduledTaskMethods(ExceptionMethods::withExceptionMethods(BatchMethods::withBatchMethods(DemoMethods::withDemoMethods(
        CICSStatusMethods::withCICSStatusMethods(AttributePageMethods::withAttributePageMethods(
        MenuMethods::withMenuMethods(StatusViewMethods::withStatusViewMethods(
            RowTableMethods::withRowTableMethods(FindObjectsMethods::withFindObjects(HyperMethods::withHyperMethods(
                StoragePageMethods::withStoragePageMethods(MethodRegistry::withCoreMethods()))),
                                                 o.largeResultThreshold, o.largeResultHandles)))))))))))));
    // Wraps a handler that is already registered and puts it back under its name, so this has to
    // follow the chain above.
    for (const char* name : kOfferedByCount)
        r.add(name, RowTableMethods::offeredByCount(r.handler(name), o.largeResultThreshold, o.largeResultHandles));
    return r;
}
}  // namespace

// Members are initialised in the order the class declares them, not in the order listed here.
// m_options must be declared before m_service, because serverMethods reads it and fills in its
// handles.
ReqSvrServer::ReqSvrServer(ReqSvrStore& store, Options options)
    : m_store(store),
      m_options(std::move(options)),
      m_service(store, serverMethods(m_options)),
      m_server("qelreqsvr", this) {}

ReqSvrServer::~ReqSvrServer() { Stop(); }

bool ReqSvrServer::Start() {
    // An empty endpoint leaves its protocol out. A protocol that cannot be added ends the start
    // here, before the listener is set or a thread runs.
    if (!m_options.tcpEndpoint.empty() &&
        !m_server.AddProtocol(RpcBindingString::kTcp, m_options.tcpEndpoint.c_str(), m_options.maxCalls))
        return false;
    if (!m_options.localEndpoint.empty() &&
        !m_server.AddProtocol(RpcBindingString::kLocal, m_options.localEndpoint.c_str(), m_options.maxCalls))
        return false;
    m_server.AddInterface(ReqSvrInterface::make(m_service));
    // Set before Run, so that changes made by the first calls are queued too.
    m_store.setChangeListener([this](const JournalEntry& e) {
        bool first = false;
        {
            std::lock_guard lock(m_mutex);
            first = m_pending.empty();
            m_pending.push_back(e);
        }
        // The publisher waits only for an empty list to fill.
        if (first) m_cv.notify_all();
    });
    m_publisher = std::thread([this] { publishLoop(); });
    if (m_options.probeInterval.count() > 0) m_prober = std::thread([this] { probeLoop(); });
    if (m_options.taskInterval.count() > 0) m_scheduler = std::thread([this] { scheduleLoop(); });
    return m_server.Run(1, m_options.maxCalls, 1);
}

// May be called again, as only joinable threads are joined. The flag is set under the mutex so
// that a thread between testing it and going to sleep cannot miss the wake-up.
void ReqSvrServer::Stop() {
    m_server.Stop();
    m_store.setChangeListener(nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    if (m_publisher.joinable()) m_publisher.join();
    if (m_prober.joinable()) m_prober.join();
    if (m_scheduler.joinable()) m_scheduler.join();
}

QELString ReqSvrServer::BindingString(const char* protseq) const {
    QELString b;
    m_server.GetBindingString(protseq, b);
    return b;
}

// Takes every change committed so far, turns the run into notification
// calls and hands each to every multicaster named by a session.
void ReqSvrServer::publishLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_stop || !m_pending.empty(); });
        // Stopping takes precedence over queued changes, which are then not sent.
        if (m_stop) return;
        std::vector<JournalEntry> batch;
        // Leaves m_pending empty, so the next change notifies again, and lets the sending below go
        // on without the lock that the listener needs.
        batch.swap(m_pending);
        lock.unlock();
        std::vector<NotificationCall> calls;
        // An exception leaving a thread's function would end the process. After a failure `calls`
        // is empty, so nothing of this batch is sent.
        try {
            calls = NotificationCalls::build(batch);
        } catch (const std::exception& e) {
            QELLog::Write(4, __FILE__, __LINE__, std::string("qelreqsvr: notification not encoded: ") + e.what());
        }
        // A set, so that three sessions on the same multicaster cause one delivery and not three.
        std::set<std::string> targets;
        for (const auto& s : m_service.sessions())
            if (!s.multicasterBinding.empty()) targets.insert(s.multicasterBinding);
        for (const auto& binding : targets) {
            // Clients are kept from batch to batch. The lookup inserts an empty entry for a new
            // binding; on failure it is erased, so the next batch tries to connect again. `client`
            // refers into the map and must not be used after the erase.
            auto& client = m_multicasters[binding];
            if (!client) {
                client = MulticasterClient::fromBinding("qelreqsvr", binding.c_str(), 1000, 0);
                if (client && !client->initialize()) client.reset();
            }
            if (!client) {
                QELLog::Write(2, __FILE__, __LINE__, "qelreqsvr: multicaster " + shown(binding) + " cannot be reached");
                m_multicasters.erase(binding);
                continue;
            }
            if (!publishTo(binding, *client, calls)) {
                QELLog::Write(2, __FILE__, __LINE__, "qelreqsvr: multicaster " + shown(binding) + " refused a notification");
                m_multicasters.erase(binding);
                m_oneByOne.erase(binding);  // a multicaster started anew may know more
            }
        }
        lock.lock();
    }
}

// Several calls at a time, in their order; to a multicaster that does not
// know that, one by one.
bool ReqSvrServer::publishTo(const std::string& binding, MulticasterClient& client,
                             const std::vector<NotificationCall>& calls) {
    constexpr size_t kMaxCalls = 512, kMaxBytes = 1u << 20;
    size_t i = 0;
    while (i < calls.size()) {
        error_status_t st = 0;
        if (calls.size() - i > 1 && !m_oneByOne.count(binding)) {
            std::vector<QELNotifyInterfaces::CallRef> refs;
            size_t bytes = 0, items = 0;
            // The first call is taken whatever its size, so a large stub cannot stall the loop.
            // With stubs of 700000, 300000 and 100000 bytes, the first two go together and the
            // third, which would make 1100000, waits for the next round.
            for (size_t j = i; j < calls.size() && refs.size() < kMaxCalls &&
                               (refs.empty() || bytes + calls[j].stub.size() <= kMaxBytes); ++j) {
                refs.push_back({static_cast<uint16_t>(calls[j].target), calls[j].opnum, calls[j].stub});
                bytes += calls[j].stub.size();
                items += calls[j].items;
            }
            bool known = true;
            if (client.PublishSeveral(refs, &st, &known) == QEL_RET_SUCCESS) {
                i += refs.size();
                m_published += items;
                continue;
            }
            // A failure of a known call is a real refusal. Otherwise `i` has not moved, so the
            // same call goes out singly below, and the binding is remembered to spare further
            // attempts.
            if (known) return false;
            m_oneByOne.insert(binding);
        }
        const NotificationCall& c = calls[i++];
        if (client.Publish(c.target, c.opnum, c.stub.data(), c.stub.size(), &st) != QEL_RET_SUCCESS) return false;
        m_published += c.items;
    }
    return true;
}

void ReqSvrServer::ProbeSessions() {
    for (const auto& s : m_service.sessions()) {
        // A tool's session (the change driver's) has no notification
        // endpoint to ask: it lasts until the tool logs out.
        if (s.notifyBinding.empty()) continue;
        bool alive = false;
        for (unsigned attempt = 0; attempt < m_options.probeAttempts && !alive; ++attempt) {
            RpcClientOptions o;
            o.waitTimeMs = 1000;
            o.callTimeoutMs = 5000;
            QELNotifyClient probe(s.notifyBinding, o);
            tagQEL_RET ret = QEL_RET_FAILED;
            error_status_t st = 0;
            // Only the status of the RPC counts, not `ret`: a console that answers at all is
            // alive. probeAttempts must be at least 1, or no session would be asked before it is
            // ended.
            alive = probe.valid() && probe.Probe(0, ret, st) == RpcStatus::Ok;
        }
        if (!alive && m_service.endSession(s.token))
            QELLog::Write(2, __FILE__, __LINE__,
                          "qelreqsvr: session of \"" + s.user + "\" ended: " + s.notifyBinding + " does not answer");
    }
}

// Runs the tasks with a run since the last look, each as its owner. A
// clock set back runs nothing until it has passed the last look again.
void ReqSvrServer::scheduleLoop() {
    using namespace ScheduledTaskMethods;
    // Starts at the present time, so runs that fell due before the server started are not made up
    // for.
    WallTime last = wallTimeOf(std::time(nullptr));
    std::unique_lock lock(m_mutex);
    // wait_for returns the predicate: false after a full interval, which runs the body, and true
    // on stopping. Wake-ups meant for the publisher do not cut the interval short.
    while (!m_cv.wait_for(lock, m_options.taskInterval, [this] { return m_stop; })) {
        // Tasks may change the store, and the change listener needs this mutex.
        lock.unlock();
        const WallTime now = wallTimeOf(std::time(nullptr));
        try {
            for (StoreObjId task : dueTasks(m_store, last, now)) runAsOwner(m_service.methods(), m_store, task, now);
        } catch (const std::exception& e) {
            QELLog::Write(4, __FILE__, __LINE__, std::string("qelreqsvr: scheduled tasks not run: ") + e.what());
        }
        // Moving `last` back with the clock would make tasks that have already run due a second
        // time.
        if (last < now) last = now;
        lock.lock();
    }
}

void ReqSvrServer::probeLoop() {
    std::unique_lock lock(m_mutex);
    while (!m_cv.wait_for(lock, m_options.probeInterval, [this] { return m_stop; })) {
        // Probes can take seconds, and the listener must not wait for them.
        lock.unlock();
        ProbeSessions();
        lock.lock();
    }
}
