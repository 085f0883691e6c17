#pragma once
// The change driver of the stand-in: logs in to a request server on this
// machine as an administrator and changes the model at a given rate, so that
// consoles have something to follow: alert states going up and down the
// physical tree (each container takes the worst state of its children), each
// red or yellow object carrying an exception that says why (gone again when
// it turns green),
// priorities, ownership notes taken and given back, renames, and entries of
// lines of business created and deleted again. It changes only what it
// learned at the start (at most maxObjects objects) and deletes only what it
// created. Bounded in count and in time.
//
// Several changers can make the changes at once, each in a session of its
// own, for rates that one session waiting on each durable change cannot
// reach; each owns a share of the objects (an object and the containers
// whose states follow it are one changer's) and they take their turns from
// one schedule, so that the rate and the count are those of the whole run.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "QELXmitRecords.h"
#include "StoreTypes.h"

class ReqSvrClient;

class ChangeDriver {
public:
    struct Options {
        std::string binding;            // "ncacn_ip_tcp:127.0.0.1[7730]" or "ncalrpc:[name]"
        std::string user = "admin";
        std::string password;
        double rate = 5;                // changes per second
        uint64_t count = 1000;          // at most this many changes ...
        std::chrono::milliseconds duration{std::chrono::minutes(10)};  // ... and for at most this long
        uint32_t seed = 1;
        size_t maxObjects = 5000;
        std::chrono::milliseconds callWait{3000};  // for one call, before it counts as failed
        unsigned changers = 1;          // sessions making changes at once
    };
    static constexpr double kMaxRate = 10000;
    static constexpr unsigned kMaxChangers = 192;
    // A run ends after this many changes in a row that the server did not
    // accept (a server that went away).
    static constexpr uint64_t kMaxFailuresInARow = 10;
    // The most entries it keeps in one line of business at a time.
    static constexpr size_t kMaxEntriesPerLine = 3;

    enum Kind { AlertState, Priority, OwnershipNote, Rename, Creation, Deletion, kKinds };
    static const char* kindName(Kind k);

    struct Counts {
        uint64_t made[kKinds] = {};
        uint64_t refused = 0;  // changes the server did not accept
        uint64_t total() const;
    };

    explicit ChangeDriver(Options options);
    ~ChangeDriver();

    // False, with the reason, for options it does not run with: a binding
    // that is not on this machine, a rate, count, duration or number of
    // changers of zero or out of bounds.
    static bool check(const Options& o, std::string& why);

    // Logs in (each changer) and learns the model; false with the reason.
    bool connect(std::string& why);
    // Makes changes until the count or the time is reached, stop() is
    // called or the server stops answering; answers what it did.
    Counts run();
    // The changers connect() logged in: fewer than asked when the objects
    // do not make that many shares.
    size_t changers() const { return m_changers.size(); }
    // Ends run() after the change in hand (from any thread).
    void stop() { m_stop = true; }

private:
    struct Node {
        tagSTRUCT_OBJID id{};
        std::string cid;
        std::string name;
        int parent = -1;               // index, -1 for a top object
        std::vector<int> children;
        int alert = 1;                 // 1 green, 2 yellow, 3 red
        bool renamed = false;
        tagSTRUCT_OBJID note{};        // the ownership note it holds from us, if any
        tagSTRUCT_OBJID event{};       // the exception it carries from us, if any
        bool managed = false;          // it has an alert state (settings objects have none)
    };

    // One session making changes, with the objects it owns (indices into
    // m_nodes) and the entries it created.
    struct Changer {
        std::unique_ptr<ReqSvrClient> client;
        std::mt19937 random;
        std::vector<int> nodes;
        std::vector<int> managed;  // those of its nodes whose state it changes
        struct Entry {
            tagSTRUCT_OBJID id{};
            size_t line = 0;     // index into m_lines
            uint64_t shows = 0;  // key of the object it stands for
        };
        std::vector<Entry> entries;
        Counts counts;
        int pick(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(random)); }
    };

    // Values of attributes by name, and the fields made of them (those of
    // attributes the model has), freed with it.
    using Values = std::vector<std::pair<const char*, StoreValue>>;
    struct Fields {
        Fields(ChangeDriver& driver, Changer& c, const Values& values);
        ~Fields();
        Fields(const Fields&) = delete;
        Fields& operator=(const Fields&) = delete;
        std::vector<tagQELVARIANT> variants;
        std::vector<tagQELVFIELD> fields;
    };
    // Makes an object of the type with the values, held by n (ATRC); false when refused.
    bool createAttached(Changer& c, const Node& n, const std::string& name, int32_t type, const Values& values,
                        tagSTRUCT_OBJID& made);

    bool login(Changer& c);
    // Learns the objects with the first changer's session; `managed` gets
    // those whose states change.
    bool learn(Changer& c, std::vector<int>& managed, std::string& why);
    // Gives each of the first `changers` changers its share of the objects
    // (none: only counts); answers how many shares hold objects of
    // `managed`, the most changers that can have one each.
    size_t share(const std::vector<int>& managed, size_t changers);
    void runChanger(Changer& c);
    int32_t attr(Changer& c, const char* name);
    bool hasMatrix(Changer& c, const tagSTRUCT_OBJID& id);  // its exceptions page can list what explains its state
    bool setAttr(Changer& c, const tagSTRUCT_OBJID& id, int32_t attr, const tagQELVARIANT& value);
    bool setText(Changer& c, const tagSTRUCT_OBJID& id, int32_t attr, const std::string& text, int type);
    bool change(Changer& c, Kind k);
    bool changeAlertState(Changer& c);
    // Gives the node an exception that explains its new alert state (why),
    // or takes ours away when it is green; false when the server refused.
    bool explain(Changer& c, Node& n, const std::string& why);
    bool changePriority(Changer& c);
    bool changeOwnership(Changer& c);
    bool changeName(Changer& c);
    bool createEntry(Changer& c);
    bool deleteEntry(Changer& c);
    // The line no longer shows the object through an entry of ours.
    void forget(size_t line, uint64_t shows);

    Options m_options;
    std::vector<std::unique_ptr<Changer>> m_changers;
    std::atomic<bool> m_stop{false};
    // The run's schedule: the number of the next change due, and whether a
    // changer ended the run (the server stopped answering it).
    std::chrono::steady_clock::time_point m_start;
    std::atomic<uint64_t> m_next{0};
    std::atomic<bool> m_ended{false};
    std::vector<Node> m_nodes;             // the physical objects below the business container
    // A line of business, the objects its entries stand for (keyOf) and how
    // many of its entries are ours: a line shows an object once, and gets
    // at most kMaxEntriesPerLine of ours, so that its tree stays still
    // enough to read.
    struct Line {
        tagSTRUCT_OBJID id{};
        std::set<uint64_t> shown;
        size_t ours = 0;
    };
    std::mutex m_linesMutex;
    std::vector<Line> m_lines;  // under m_linesMutex once the changers run
    std::mutex m_attrMutex;
    std::map<std::string, int32_t> m_attrs;  // under m_attrMutex
    int32_t m_lobType = 0, m_noteType = 0, m_exceptionType = 0;
};
