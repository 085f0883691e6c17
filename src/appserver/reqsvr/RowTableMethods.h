#pragma once
// The status rows of an object ("GetStatusRows"): one row per object below
// it (class, number, name, alert state, current state), for the console's
// method-result views, with the protocol for results too large to send at
// once.
//
// Above the threshold (0: none) a call without a handle gets a notice
// instead of rows: parameter 1 without a value, then "matchCount" (3), then
// "handle" (2). The caller asks again with "rowLimit" (1) and that handle
// and gets at most rowLimit rows; a rowLimit of 0 only gives the handle
// back (the operator cancelled). A handle is random, good once, only for
// the session, object and method it was given for, and expires after a
// while; any other use is refused.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "MethodRegistry.h"
#include "StoreTypes.h"

class LargeResultHandles {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit LargeResultHandles(std::chrono::milliseconds lifetime = std::chrono::minutes(10), Clock clock = nullptr);

    // A new handle for the session's call on the object, keeping the
    // call's inputs.
    uint32_t issue(const std::string& session, StoreObjId obj, int32_t methodId, MethodParams inputs = {});
    // Takes the handle back: true when it was given for this session, object
    // and method and has not expired (it is gone either way, unless it
    // belongs to another session).
    bool redeem(uint32_t handle, const std::string& session, StoreObjId obj, int32_t methodId);
    // The same, with the inputs of the call it was given for.
    std::optional<MethodParams> take(uint32_t handle, const std::string& session, StoreObjId obj, int32_t methodId);
    size_t outstanding() const;

private:
    struct Entry {
        std::string session;
        StoreObjId obj;
        int32_t methodId;
        std::chrono::steady_clock::time_point expires;
        MethodParams inputs;
    };
    void pruneLocked(std::chrono::steady_clock::time_point now);

    std::chrono::milliseconds m_lifetime;
    Clock m_clock;
    mutable std::mutex m_mutex;
    std::map<uint32_t, Entry> m_entries;
};

namespace RowTableMethods {
constexpr const char* kMethodName = "GetStatusRows";
enum Param : int { RowLimit = 1, Handle = 2, MatchCount = 3 };

// Adds "GetStatusRows"; threshold 0 sends every result whole. Without
// handles the method keeps its own.
MethodRegistry withRowTableMethods(MethodRegistry registry, uint32_t threshold,
                                   std::shared_ptr<LargeResultHandles> handles = nullptr);

// A method whose answer is a table offered by count above the threshold (0:
// never), by the method's own parameters "rowLimit", "handle" and
// "matchCount" as above: the handle keeps the first call's inputs, so that
// the second call fetches at most rowLimit rows of what the first one
// found. A method that does not declare the three runs as it is.
MethodRegistry::Handler offeredByCount(MethodRegistry::Handler handler, uint32_t threshold,
                                       std::shared_ptr<LargeResultHandles> handles);

// The number of the state object of a class on a link path to it
// ("GENC/STCR-1/ALRS-3/T/Desc" gives 3 for "ALRS"); 0 for any other text.
int64_t stateOfPath(const std::string& path, const std::string& stateClass);
}  // namespace RowTableMethods
