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
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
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
    };
    static constexpr double kMaxRate = 10000;
    // A run ends after this many changes in a row that the server did not
    // accept (a server that went away).
    static constexpr uint64_t kMaxFailuresInARow = 10;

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
    // that is not on this machine, a rate, count or duration of zero or out
    // of bounds.
    static bool check(const Options& o, std::string& why);

    // Logs in and learns the model; false with the reason.
    bool connect(std::string& why);
    // Makes changes until the count or the time is reached, stop() is
    // called or the server stops answering; answers what it did.
    Counts run();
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

    // Values of attributes by name, and the fields made of them (those of
    // attributes the model has), freed with it.
    using Values = std::vector<std::pair<const char*, StoreValue>>;
    struct Fields {
        Fields(ChangeDriver& driver, const Values& values);
        ~Fields();
        Fields(const Fields&) = delete;
        Fields& operator=(const Fields&) = delete;
        std::vector<tagQELVARIANT> variants;
        std::vector<tagQELVFIELD> fields;
    };
    // Makes an object of the type with the values, held by n (ATRC); false when refused.
    bool createAttached(const Node& n, const std::string& name, int32_t type, const Values& values,
                        tagSTRUCT_OBJID& made);

    bool login();
    bool learn(std::string& why);
    int32_t attr(const char* name);
    bool hasMatrix(const tagSTRUCT_OBJID& id);  // its exceptions page can list what explains its state
    bool setAttr(const tagSTRUCT_OBJID& id, int32_t attr, const tagQELVARIANT& value);
    bool setText(const tagSTRUCT_OBJID& id, int32_t attr, const std::string& text, int type);
    bool change(Kind k);
    bool changeAlertState();
    // Gives the node an exception that explains its new alert state (why),
    // or takes ours away when it is green; false when the server refused.
    bool explain(Node& n, const std::string& why);
    bool changePriority();
    bool changeOwnership();
    bool changeName();
    bool createEntry();
    bool deleteEntry();
    int pick(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(m_random)); }

    Options m_options;
    std::unique_ptr<ReqSvrClient> m_client;
    std::mt19937 m_random;
    std::atomic<bool> m_stop{false};
    std::vector<Node> m_nodes;             // the physical objects below the business container
    std::vector<int> m_managed;            // those whose state it changes
    std::vector<tagSTRUCT_OBJID> m_lines;  // the lines of business
    std::vector<tagSTRUCT_OBJID> m_entries;  // entries we created
    std::map<std::string, int32_t> m_attrs;
    int32_t m_lobType = 0, m_noteType = 0, m_exceptionType = 0;
};
