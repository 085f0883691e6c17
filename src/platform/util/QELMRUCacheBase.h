#pragma once
// Base of the most-recently-used object cache (QELMRUCache): a reference
// counted object with named callback lists, and the names its listeners use.
//
//   purgeObjCallback   the purge thread drops an object (data: the reference)
//   updateObjCallback  an object is touched (data: the first reference)
//   removeObjCallback  an object is removed (data: the reference asked for)
//   deletedCallback    the cache is being destroyed (data: the cache)
//
// Ages are kept on a monotonic millisecond clock, never on the wall clock,
// so that a change of the system time neither empties nor freezes a cache.
// Tests give a cache a clock of their own.
#include <chrono>
#include <cstdint>
#include <functional>

#include "QELCallbackObj.h"

class QELMRUCacheBase : public QELCallbackObj {
public:
    static constexpr const char* purgeObjCallback = "QELMRUCacheBase::purgeObjCallback";
    static constexpr const char* updateObjCallback = "QELMRUCacheBase::updateObjCallback";
    static constexpr const char* removeObjCallback = "QELMRUCacheBase::removeObjCallback";
    static constexpr const char* deletedCallback = "QELMRUCacheBase::deletedCallback";

    // Milliseconds on a clock that never goes back.
    using Clock = std::function<std::uint64_t()>;
    static std::uint64_t MonotonicMs()
    {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    QELMRUCacheBase() = default;
    QELMRUCacheBase(const QELMRUCacheBase&) = delete;
    QELMRUCacheBase& operator=(const QELMRUCacheBase&) = delete;
};
