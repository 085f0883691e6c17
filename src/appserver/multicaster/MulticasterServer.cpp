/*
 * Takes notification calls from publishers over RPC and fans them out to the consoles logged in. A
 * publish handler decodes the calls and hands them to publish, which puts the same shared objects
 * into the queue of each Relay; the relay's own thread then sends them on. The server's m_mutex
 * guards the map of relays and may be held while a relay's m_mutex is taken, not the other way
 * round. Destroying a relay joins its thread, so relays are moved out of the map under the lock
 * and destroyed after it is released.
 */
#include "MulticasterServer.h"

#include "NdrError.h"
#include "QELLog.h"
#include "QELNotifyInterfaces.h"
#include "RpcBindingString.h"
#include "RpcStatus.h"

namespace {
constexpr error_status_t kAccessDenied = 5;
constexpr error_status_t kInvalidParameter = 87;
// What one call to a console carries at most: enough to spare the round
// trips, little enough that a slow console answers well within its time-out.
constexpr size_t kMaxBatchCalls = 64;
// 262144 bytes of stub data; a single larger call still goes out, alone.
constexpr size_t kMaxBatchBytes = 256u << 10;
}  // namespace

// One console: its queue of calls and the thread that makes them.
class MulticasterServer::Relay {
public:
    // The relay keeps a reference to its owner and reads its options and counter from the thread,
    // so the owner must outlive it.
    Relay(MulticasterServer& owner, std::string user, std::string binding)
        : m_owner(owner), m_user(std::move(user)), m_binding(std::move(binding)) {
        RpcClientOptions o;
        o.waitTimeMs = static_cast<int>(owner.m_options.consoleWait.count());
        o.callTimeoutMs = static_cast<int>(owner.m_options.callTimeout.count());
        m_model = std::make_unique<RpcBindingHandle>(m_binding, QELNotifyInterfaces::ModelNotificationsId(), o);
        m_invalidations = std::make_unique<RpcBindingHandle>(m_binding, QELNotifyInterfaces::InvalidationsId(), o);
        // Started last, because run uses both binding handles at once when a call is queued.
        m_thread = std::thread([this] { run(); });
    }

    ~Relay() {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock so that the thread cannot test the flag, miss the notification
            // and then sleep on.
            m_stop = true;
        }
        m_cv.notify_all();
        // Waits for an RPC in progress to return; calls still queued are discarded.
        m_thread.join();
    }

    void push(const std::vector<std::shared_ptr<const Call>>& calls) {
        {
            std::lock_guard lock(m_mutex);
            if (m_dropped) return;
            // All or nothing: with 99990 calls waiting and a limit of 100000, a group of 20 is not
            // cut to fit but drops the console, queue included.
            if (m_queue.size() + calls.size() > m_owner.m_options.maxQueued) {
                drop("its queue overflowed");
                return;
            }
            m_queue.insert(m_queue.end(), calls.begin(), calls.end());
        }
        m_cv.notify_one();
    }

    bool dropped() const {
        std::lock_guard lock(m_mutex);
        return m_dropped;
    }
    // Needs no lock, as the name does not change after construction.
    const std::string& user() const { return m_user; }

private:
    // Only marks the relay. It cannot remove itself, since its destructor joins the very thread
    // that may be running here; reapDropped takes it out at a later login.
    void drop(const char* why) {  // m_mutex held
        m_dropped = true;
        m_queue.clear();
        QELLog::Write(2, __FILE__, __LINE__, "Multicaster: dropping console " + m_binding + ": " + why);
    }

    // `taken`, when asked for, tells whether the console knew the procedure.
    bool deliver(const Call& c, bool* taken = nullptr) {
        RpcBindingHandle& h = c.target == MulticasterClient::Invalidations ? *m_invalidations : *m_model;
        // With 3 attempts and a pause of 100 ms, an unreachable console costs up to three calls
        // and two pauses; none follows the last attempt.
        for (unsigned attempt = 1; attempt <= m_owner.m_options.attempts; ++attempt) {
            RpcReply reply;
            uint32_t st = h.Call(c.opnum, c.stub.data(), c.stub.size(), reply);
            // Transport failures also set this to true, so it means something only when deliver
            // returns true.
            if (taken) *taken = st != RpcStatus::OpRangeError;
            // A console that answers with a fault received the call; it is
            // not tried again.
            if (st == RpcStatus::Ok || st == RpcStatus::BadStubData || st == RpcStatus::OpRangeError) return true;
            if (attempt < m_owner.m_options.attempts) {
                std::unique_lock lock(m_mutex);
                // push notifies the same condition variable, so the predicate looks at m_stop
                // alone: new calls do not shorten the pause, a stop ends it at once.
                if (m_cv.wait_for(lock, m_owner.m_options.retryPause, [this] { return m_stop; })) return false;
            }
        }
        return false;
    }

    // Calls that queued up while one was relayed go together in one call,
    // in their order, to a console that takes several at once.
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            std::vector<std::shared_ptr<const Call>> calls;
            size_t bytes = 0;
            // The first call is taken whatever its size, which keeps an oversized one from
            // blocking the queue. After that, stubs of 200000 and 100000 bytes would make 300000,
            // over the limit, so the second waits for the next round.
            do {
                bytes += m_queue.front()->stub.size();
                calls.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            } while (!m_queue.empty() && !m_oneByOne && calls.size() < kMaxBatchCalls &&
                     bytes + m_queue.front()->stub.size() <= kMaxBatchBytes);
            // The RPC runs without the lock; otherwise push, and with it every publisher, would
            // wait for a slow console.
            lock.unlock();
            bool ok = calls.size() == 1 ? deliver(*calls.front()) : deliverSeveral(calls);
            lock.lock();
            if (ok) {
                // Counts the single calls, not the batches that carried them.
                m_owner.m_delivered += calls.size();
            } else if (!m_stop) {
                // Reached only when the failure was not caused by stopping. The thread ends here,
                // and push ignores whatever comes later for this console.
                drop("it does not answer");
                return;
            }
        }
    }

    // Several calls in one; a console without that call gets them one by one
    // (and from then on each alone).
    bool deliverSeveral(const std::vector<std::shared_ptr<const Call>>& calls) {
        std::vector<QELNotifyInterfaces::CallRef> refs;
        size_t bytes = 0;
        for (const auto& c : calls) {
            refs.push_back({c->target == MulticasterClient::Invalidations ? QELNotifyInterfaces::InvalidationsCall
                                                                           : QELNotifyInterfaces::ModelNotificationsCall,
                            c->opnum, c->stub});
            bytes += c->stub.size() + 12;
        }
        // The batch goes through the model notifications handle even when it holds invalidations;
        // each entry names its own interface.
        Call batch{MulticasterClient::ModelNotifications, QELNotifyInterfaces::kSeveralCalls, {}};
        NdrWriter w(bytes + 8);
        w.param([&] { QELNotifyInterfaces::writeSeveralCalls(w, refs); });
        batch.stub = w.take();
        bool taken = false;
        // No answer at all: the caller drops the console, and sending the calls singly is not
        // attempted.
        if (!deliver(batch, &taken)) return false;
        if (taken) return true;
        {
            // The console answered that it has no such procedure, so nothing in the batch was
            // carried out and all of it can be sent again singly. run reads the flag under this
            // lock when it collects calls.
            std::lock_guard lock(m_mutex);
            m_oneByOne = true;
        }
        // Keeps the queue order; the first call that fails gives up the rest.
        for (const auto& c : calls)
            if (!deliver(*c)) return false;
        return true;
    }
    MulticasterServer& m_owner;
    std::string m_user;
    std::string m_binding;
    std::unique_ptr<RpcBindingHandle> m_model;
    std::unique_ptr<RpcBindingHandle> m_invalidations;
    // Guards the queue and the three flags below; the handles are used by the relay's thread alone
    // once it runs.
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::shared_ptr<const Call>> m_queue;
    bool m_stop = false;
    bool m_dropped = false;
    bool m_oneByOne = false;  // the console takes no several calls at once
    std::thread m_thread;
};

// The publishing UUID is new for each instance, so a binding handed out by an earlier one does not
// publish here.
MulticasterServer::MulticasterServer(Options options)
    : m_options(std::move(options)), m_server("Multicaster", this), m_publisher(RpcUuid::random()) {}

MulticasterServer::~MulticasterServer() { Stop(); }

bool MulticasterServer::Start() {
    if (!m_server.AddProtocol(RpcBindingString::kLocal, m_options.localEndpoint.c_str(), m_options.maxCalls) ||
        !m_server.AddProtocol(RpcBindingString::kTcp, m_options.tcpEndpoint.c_str(), m_options.maxCalls))
        return false;
    // Registered before Run, so that the operations are in place when the first request arrives.
    m_server.AddInterface(makeInterface());
    return m_server.Run(1, m_options.maxCalls, 1);
}

void MulticasterServer::Stop() {
    // The server stops before the relays are taken: a login handled after the swap would add a
    // relay that is missed here.
    m_server.Stop();
    // Declared outside the locked block, so the relays are destroyed, and their threads joined,
    // when the function returns and m_mutex is free.
    std::map<std::string, std::unique_ptr<Relay>> relays;
    {
        std::lock_guard lock(m_mutex);
        relays.swap(m_relays);
    }
}

QELString MulticasterServer::BindingString(const char* protseq) const {
    QELString b;
    m_server.GetBindingString(protseq, b);
    return b;
}

// Empty when the TCP binding cannot be parsed; OpGetBindingString reports that as a failure.
QELString MulticasterServer::PublishBinding() const {
    auto b = RpcBindingString::parse(BindingString(RpcBindingString::kTcp));
    if (!b) return QELString();
    b->objectUuid = m_publisher.toString();
    return b->compose();
}

bool MulticasterServer::mayPublish(const RpcCallContext& call) const {
    // Local peers are of this user (the endpoint admits no other); over TCP
    // only who was handed the publishing binding.
    return call.protseq == RpcBindingString::kLocal || (call.hasObject && call.object == m_publisher);
}

// A dropped relay stays in the map until a later login clears it out, so it has to be filtered
// here.
std::vector<std::string> MulticasterServer::Consoles() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [binding, relay] : m_relays)
        if (!relay->dropped()) out.push_back(binding);
    return out;
}

void MulticasterServer::reapDropped() {
    std::vector<std::unique_ptr<Relay>> gone;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_relays.begin(); it != m_relays.end();)
            if (it->second->dropped()) {
                gone.push_back(std::move(it->second));
                it = m_relays.erase(it);
            } else {
                ++it;
            }
    }
    // Their threads are joined here, outside the lock.
}

tagQEL_RET MulticasterServer::login(const RpcCallContext& call, const char* user, const char* binding,
                                    error_status_t& status) {
    auto b = RpcBindingString::parse(binding ? binding : "");
    if (call.protseq != RpcBindingString::kLocal) {
        status = kAccessDenied;
        return QEL_RET_FAILED;
    }
    if (!user || !b || b->protseq != RpcBindingString::kLocal) {
        status = kInvalidParameter;
        return QEL_RET_FAILED;
    }
    reapDropped();
    // Built before the lock is taken, so creating its handles and thread does not hold up
    // publishers.
    auto relay = std::make_unique<Relay>(*this, user, binding);
    std::unique_ptr<Relay> old;
    {
        std::lock_guard lock(m_mutex);
        // The key is the binding, so logging in again with the same one replaces the relay, and
        // calls still queued in the old one are lost. For a new binding operator[] makes an empty
        // entry and old stays null. The old relay is destroyed on return, outside the lock.
        old = std::move(m_relays[binding]);
        m_relays[binding] = std::move(relay);
    }
    QELLog::Write(1, __FILE__, __LINE__, std::string("Multicaster: console logged in for ") + user);
    status = 0;
    return QEL_RET_SUCCESS;
}

tagQEL_RET MulticasterServer::logout(const char* user, const char* binding, error_status_t& status) {
    std::unique_ptr<Relay> gone;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_relays.find(binding ? binding : "");
        // An unknown binding, a null user and a user other than the one who logged in all get the
        // same answer.
        if (it == m_relays.end() || !user || it->second->user() != user) {
            status = kInvalidParameter;
            return QEL_RET_FAILED;
        }
        gone = std::move(it->second);
        m_relays.erase(it);
    }
    status = 0;
    return QEL_RET_SUCCESS;
}

void MulticasterServer::publish(std::vector<std::shared_ptr<const Call>> calls) {
    // Held over the whole round, so calls from concurrent publishers reach all queues in the same
    // order. push only copies shared pointers and makes no RPC, which keeps this short.
    std::lock_guard lock(m_mutex);
    for (auto& [binding, relay] : m_relays) relay->push(calls);
}

RpcInterface MulticasterServer::makeInterface() {
    // Each reply ends with the status and then the return value, each a parameter of its own.
    auto finish = [](NdrWriter& out, error_status_t status, tagQEL_RET ret) {
        out.param([&] { out.u32(status); });
        out.param([&] { out.u16(ret); });
    };
    // Tells a null pointer (false) from an empty string (true); login refuses a null user but
    // accepts an empty one.
    auto text = [](NdrReader& r, std::string& s) {
        bool present = false;
        r.param([&] { present = r.uniqueString(s); });
        return present;
    };
    // The position in the vector is the procedure number, hence the named indices.
    std::vector<RpcOperation> ops(MulticasterClient::OpCount);
    ops[MulticasterClient::OpAlive] = [finish](NdrReader&, NdrWriter& out, RpcCallContext&) {
        finish(out, 0, QEL_RET_SUCCESS);
    };
    ops[MulticasterClient::OpGetBindingString] = [this, finish, text](NdrReader& in, NdrWriter& out,
                                                                      RpcCallContext& call) {
        std::string protseq;
        text(in, protseq);
        // The consoles of this user learn the binding they hand to the
        // request server, which publishes through it.
        QELString b = protseq == RpcBindingString::kTcp && call.protseq == RpcBindingString::kLocal
                          ? PublishBinding()
                          : BindingString(protseq.c_str());
        // An empty binding goes back as a null pointer, together with the invalid parameter
        // status.
        out.param([&] { out.uniqueString(b.empty() ? nullptr : b.c_str()); });
        finish(out, b.empty() ? kInvalidParameter : 0, b.empty() ? QEL_RET_FAILED : QEL_RET_SUCCESS);
    };
    ops[MulticasterClient::OpLogin] = [this, finish, text](NdrReader& in, NdrWriter& out, RpcCallContext& call) {
        std::string user, password, binding;
        bool hasUser = text(in, user);
        // Read even though it is not used, because the binding comes after it in the request.
        text(in, password);  // the request server checked it; the multicaster keeps no users
        bool hasBinding = text(in, binding);
        error_status_t status = 0;
        tagQEL_RET ret = login(call, hasUser ? user.c_str() : nullptr, hasBinding ? binding.c_str() : nullptr, status);
        finish(out, status, ret);
    };
    ops[MulticasterClient::OpLogout] = [this, finish, text](NdrReader& in, NdrWriter& out, RpcCallContext&) {
        std::string user, binding;
        bool hasUser = text(in, user);
        bool hasBinding = text(in, binding);
        error_status_t status = 0;
        tagQEL_RET ret = logout(hasUser ? user.c_str() : nullptr, hasBinding ? binding.c_str() : nullptr, status);
        finish(out, status, ret);
    };
    ops[MulticasterClient::OpPublish] = [this, finish](NdrReader& in, NdrWriter& out, RpcCallContext& call) {
        // Decided before any of the request is decoded.
        if (!mayPublish(call)) {
            finish(out, kAccessDenied, QEL_RET_FAILED);
            return;
        }
        auto c = std::make_shared<Call>();
        in.param([&] {
            uint16_t target = in.u16();
            // Checked before the cast, as deliver would treat any other value as a model
            // notification. The exception leaves the handler before publish, so nothing is
            // relayed.
            if (target > MulticasterClient::Invalidations) throw NdrError("unknown notification interface");
            c->target = static_cast<MulticasterClient::Target>(target);
            c->opnum = in.u16();
            // The array's conformance comes first, then the length field; the two must agree
            // before that many bytes are taken.
            uint32_t max = in.count(1);
            uint32_t n = in.u32();
            if (n != max) throw NdrError("count does not match the conformance");
            const uint8_t* p = in.take(n);
            // Copied, because the relay threads use the stub after this handler has returned.
            c->stub.assign(p, p + n);
        });
        publish({std::move(c)});
        // Success means the call was queued for the consoles, not that they received it.
        finish(out, 0, QEL_RET_SUCCESS);
    };
    ops[MulticasterClient::OpPublishSeveral] = [this, finish](NdrReader& in, NdrWriter& out, RpcCallContext& call) {
        if (!mayPublish(call)) {
            finish(out, kAccessDenied, QEL_RET_FAILED);
            return;
        }
        // Collected first and published in one go: a bad entry throws before any call is queued,
        // and the group stays together in each console's queue.
        std::vector<std::shared_ptr<const Call>> calls;
        in.param([&] {
            for (const QELNotifyInterfaces::CallRef& r : QELNotifyInterfaces::readSeveralCalls(in)) {
                if (r.iface > MulticasterClient::Invalidations) throw NdrError("unknown notification interface");
                calls.push_back(std::make_shared<const Call>(
                    Call{static_cast<MulticasterClient::Target>(r.iface), r.opnum, {r.stub.begin(), r.stub.end()}}));
            }
        });
        publish(std::move(calls));
        finish(out, 0, QEL_RET_SUCCESS);
    };
    // The handlers capture this, so the server object must outlive its use of the interface.
    return RpcInterface{MulticasterClient::Interface(), "multicaster", std::move(ops)};
}
