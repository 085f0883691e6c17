#pragma once
// Most-recently-used object cache with its own purge thread.
//
// The cache keeps references (a handle type T that holds its object alive:
// copyable, movable, comparable with ==, hashed by std::hash<T>) in the order
// of their last use. Its purge thread wakes every UpdateInterval ms and
//   1. drops the least recently used while there are more than MaxEntries,
//   2. then drops those unused for longer than ExpirationInterval ms while
//      more than MinEntries remain (an age exactly at the limit is kept).
// Each drop is announced under purgeObjCallback, then removeObjCallback, on
// the purge thread with the cache locked; the data is a copy of the entry's
// reference, so a listener may remove the entry itself. A cache that grows
// past twice MaxEntries between two wake-ups wakes its thread at once.
//
//   QELMRUCache<RPQELLOBObj> cache(nullptr, 64, 100, 1000, 30000, 30000);
//   cache.setReleaser([](std::vector<RPQELLOBObj>& refs) { QELLOBAppLock l; refs.clear(); });
//   cache.updateObj(&ref);
//
// The references a pass drops are handed to the releaser after the cache's
// lock is given back, so that releasing an object may take other locks (the
// model lock) without ever waiting while the cache is held. Without a
// releaser they are released right there, on the dropping thread.
//
// The lock is re-entrant: an owner may hold it (lock()) around its own work
// and call the cache inside. Owners that keep references of their own take
// their lock and the cache's together (std::scoped_lock), never the cache's
// while holding their own.
//
// With a registry key base, the values "MinEntries", "MaxEntries",
// "ExpirationInterval" and "UpdateInterval" under its "Settings\MRU" override
// the limits; updateRegistryCallback (for a QELRegistryUpdater) re-reads them.
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <initializer_list>
#include <list>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <vector>

#include "QELException.h"
#include "QELLog.h"
#include "QELMRUCacheBase.h"
#include "QELRegKey.h"

template <class T>
class QELMRUCache : public QELMRUCacheBase {
public:
    using Releaser = std::function<void(std::vector<T>&)>;

    // keyBase may be null (built-in limits for the cache's whole life). A
    // clock may be given (tests); startThread false leaves purging to
    // purgePass (tests drive passes themselves).
    QELMRUCache(const QELRegKey* keyBase, unsigned buckets, unsigned long minEntries, unsigned long maxEntries,
                unsigned long expirationMs, unsigned long updateMs, Clock clock = {}, bool startThread = true)
        : m_min(minEntries),
          m_max(maxEntries),
          m_expiration(expirationMs),
          m_update(updateMs),
          m_clock(clock ? std::move(clock) : Clock(&QELMRUCacheBase::MonotonicMs)),
          m_index(buckets ? buckets : 64)
    {
        if (keyBase) m_key = std::make_unique<QELRegKey>(*keyBase, "Settings\\MRU", 1);
        log(0, __LINE__, "QELMRUCache() begin.");
        if (keyBase && !keyBase->isValid())
            throw QELException(__FILE__, __LINE__, "QELMRUCache", "QELMRUCache", "Supplied registry key is invalid.");
        if (m_key && m_key->isValid()) updateRegistry();
        if (startThread) {
            try {
                m_thread = std::thread([this] { memMgrThreadProc(); });
                std::ostringstream os;
                os << "QELMRUCache() created MemMgrThreadProc threadID: " << std::hex << m_thread.get_id();
                log(0, __LINE__, os.str());
            } catch (const std::system_error& e) {
                log(4, __LINE__, QELString("QELMRUCache() failed to create MemMgrThreadProc thread. error=") +
                                     std::to_string(e.code().value()));
            }
        }
        log(0, __LINE__, "QELMRUCache() return.");
    }

    ~QELMRUCache() override
    {
        log(0, __LINE__, "~QELMRUCache() begin.");
        stopPurgeThread();
        std::vector<T> left;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            callCallbacks(deletedCallback, this);
            log(0, __LINE__, QELString("~QELMRUCache(): number of objects left in the cache=") +
                                 std::to_string(static_cast<long>(m_index.size())));
            left = takeAllLocked();
        }
        release(left);
        log(0, __LINE__, "~QELMRUCache() return.");
    }

    // Ends the purge thread and waits for it (a pass in progress finishes
    // first). Owners call it before they free anything the purge callbacks
    // use; the destructor calls it too. Never call it from a purge callback.
    void stopPurgeThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_wakeMutex);
            if (m_stop) return;
            m_stop = true;
        }
        log(0, __LINE__, "~QELMRUCache() signaling memMgrThreadProc thread to exit.");
        m_wake.notify_all();
        if (m_thread.joinable()) {
            log(0, __LINE__, "~QELMRUCache() waiting for memMgrThreadProc thread to exit...");
            m_thread.join();
        }
    }

    bool hasPurgeThread() const { return m_thread.joinable(); }

    // Hands dropped references to `releaser` (see above); set before use.
    void setReleaser(Releaser releaser)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_releaser = std::move(releaser);
    }

    std::recursive_mutex& lockable() const { return m_mutex; }

    // Touches each reference: a new one gets an entry, a known one moves to
    // the front; either way its last use becomes now.
    virtual void updateObj(std::initializer_list<T*> refs)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (refs.size() == 0) return;
        callCallbacks(updateObjCallback, *refs.begin());
        const std::uint64_t now = m_clock();
        for (T* ref : refs) {
            if (!ref) break;
            touch(*ref, now);
        }
        // Twice over the limit (fast scrolling between two wake-ups): the
        // purge thread runs a pass now, so memory stays bounded.
        if (m_index.size() > 2 * static_cast<size_t>(m_max.load())) wakeEarly();
    }
    void updateObj(T* ref) { updateObj({ref}); }

    // Removes the entry of a reference and hands its kept reference to the
    // caller; null when there was none (removeObjCallback fires either way).
    virtual std::unique_ptr<T> removeObj(T* ref)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        callCallbacks(removeObjCallback, ref);
        if (!ref) return nullptr;
        auto it = m_index.find(ref);
        if (it == m_index.end()) return nullptr;
        auto node = it->second;
        m_index.erase(it);
        auto out = std::make_unique<T>(std::move(node->ref));
        m_recency.erase(node);
        return out;
    }

    // Drops every entry on request (removeObjCallback for each, no purge
    // callbacks); the references go to the releaser once the lock is given back.
    virtual void clearAndDestroy()
    {
        std::vector<T> refs = takeAll();
        release(refs);
        log(0, __LINE__, "clearAndDestroy(): return.");
    }

    // Empties the cache and gives its references to the caller, who releases
    // them (owners that must release outside their own locks).
    std::vector<T> takeAll()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        log(0, __LINE__, QELString("clearAndDestroy(): purging ") + std::to_string(static_cast<long>(m_index.size())) +
                             " entries from the cache on request.");
        return takeAllLocked();
    }

    virtual void updateRegistry()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_key || !m_key->isValid()) return;
        log(0, __LINE__, "updateRegistry() updating registry values.");
        readLimit("MinEntries", m_min);
        readLimit("MaxEntries", m_max);
        readLimit("ExpirationInterval", m_expiration);
        readLimit("UpdateInterval", m_update);
    }

    // For QELRegistryUpdater: data is the updater's key.
    void updateRegistryCallback(unsigned long, void* data, QELCallbackObj*)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const auto* base = static_cast<const QELRegKey*>(data);
        if (!m_key && base && base->isValid()) m_key = std::make_unique<QELRegKey>(*base, "Settings\\MRU", 1);
        updateRegistry();
    }

    // One purge pass now, as the purge thread runs it at each wake-up.
    // Answers the number of entries dropped.
    unsigned long purgePass()
    {
        std::vector<T> victims;
        {
            std::unique_lock<std::recursive_mutex> lock(m_mutex);
            const unsigned long minE = m_min, maxE = m_max, expiration = m_expiration;
            unsigned long n = static_cast<unsigned long>(m_index.size());
            if (n == minE)
                log(0, __LINE__, QELString("memMgrThreadProc() #objects==MinEntries==") + std::to_string(long(n)));
            else
                log(0, __LINE__, QELString("memMgrThreadProc() #objects=") + std::to_string(long(n)));

            unsigned long i = n;
            while (i > maxE && !m_recency.empty()) {
                victims.push_back(purgeLeastRecent());
                --i;
            }
            if (n - i)
                log(0, __LINE__, QELString("memMgrThreadProc() purged ") + std::to_string(long(n - i)) +
                                     " objects because over configured " + std::to_string(long(maxE)) + " entries.");

            const std::uint64_t now = m_clock();
            n = i = static_cast<unsigned long>(m_index.size());
            while (i > minE && !m_recency.empty()) {
                const std::uint64_t last = m_recency.back().lastUse;
                if (now < last || now - last <= expiration) break;  // every other entry is younger
                victims.push_back(purgeLeastRecent());
                --i;
            }
            if (n - i)
                log(0, __LINE__, QELString("memMgrThreadProc() purged ") + std::to_string(long(n - i)) +
                                     " objects because more than " + std::to_string(long(expiration)) +
                                     " milliseconds old.");
        }
        const unsigned long dropped = static_cast<unsigned long>(victims.size());
        release(victims);
        return dropped;
    }

    unsigned long entries() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return static_cast<unsigned long>(m_index.size());
    }
    // The least recently used reference (a copy), or an empty T.
    T leastRecent() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_recency.empty() ? T() : m_recency.back().ref;
    }
    bool contains(const T& ref) const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_index.count(&ref) != 0;
    }

    unsigned long minEntries() const { return m_min; }
    unsigned long maxEntries() const { return m_max; }
    unsigned long expirationInterval() const { return m_expiration; }
    unsigned long updateInterval() const { return m_update; }

protected:
    virtual unsigned int memMgrThreadProc()
    {
        log(0, __LINE__, "memMgrThreadProc() thread has started.");
        for (;;) {
            const unsigned long wait = m_update;
            if (QELLog::ShouldOutput(0)) {
                std::ostringstream os;
                os << "memMgrThreadProc() sleeping for " << wait << " milliseconds.  MinEntries=" << m_min
                   << ", MaxEntries=" << m_max << ", ExpirationInterval=" << m_expiration << " milliseconds...";
                log(0, __LINE__, os.str());
            }
            {
                std::unique_lock<std::mutex> lock(m_wakeMutex);
                m_wake.wait_for(lock, std::chrono::milliseconds(wait), [this] { return m_stop || m_early; });
                if (m_stop) break;
                m_early = false;
            }
            purgePass();
        }
        log(0, __LINE__, "memMgrThreadProc() thread has exited");
        return 0;
    }

private:
    struct Entry {
        T ref;
        std::uint64_t lastUse = 0;
    };
    using Recency = std::list<Entry>;
    // The index points into the recency list's entries: no second reference is kept.
    struct RefHash {
        size_t operator()(const T* r) const { return std::hash<T>{}(*r); }
    };
    struct RefEqual {
        bool operator()(const T* a, const T* b) const { return *a == *b; }
    };

    static void log(int level, int line, const QELString& text)
    {
        if (QELLog::ShouldOutput(level)) QELLog::Write(level, "qelmrucache", line, text);
    }

    void wakeEarly()
    {
        {
            std::lock_guard<std::mutex> lock(m_wakeMutex);
            if (m_early || !m_thread.joinable()) return;
            m_early = true;
        }
        m_wake.notify_all();
    }

    void touch(const T& ref, std::uint64_t now)
    {
        auto it = m_index.find(&ref);
        if (it != m_index.end()) {
            m_recency.splice(m_recency.begin(), m_recency, it->second);
            it->second->lastUse = now;
            return;
        }
        m_recency.push_front(Entry{ref, now});
        m_index.emplace(&m_recency.front().ref, m_recency.begin());
    }

    // Announces and removes the least recently used entry and answers its
    // reference (for the releaser).
    T purgeLeastRecent() { return removeLeastRecent(purgeObjCallback); }

    std::vector<T> takeAllLocked()
    {
        std::vector<T> refs;
        refs.reserve(m_index.size());
        while (!m_recency.empty()) refs.push_back(removeLeastRecent(nullptr));
        m_index.clear();
        return refs;
    }

    // The key is a copy taken before any listener runs: a listener may remove
    // the entry itself, and with it the reference the recency list held. The
    // copy's count never falls to zero here: either the entry's reference is
    // handed out, or (the listener took the entry) the copy itself is.
    T removeLeastRecent(const char* announce)
    {
        T key = m_recency.back().ref;
        if (announce) callCallbacks(announce, &key);
        if (std::unique_ptr<T> kept = removeObj(&key)) return std::move(*kept);
        // An entry the index does not know cannot go any other way.
        if (!m_recency.empty() && m_index.find(&m_recency.back().ref) == m_index.end()) m_recency.pop_back();
        return key;
    }

    void release(std::vector<T>& refs)
    {
        if (refs.empty()) return;
        Releaser releaser;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            releaser = m_releaser;
        }
        if (releaser) releaser(refs);
        refs.clear();
    }

    void readLimit(const char* name, std::atomic<unsigned long>& target)
    {
        unsigned long v = target;
        if (m_key->GetValue(name, v)) target = v;
    }

    mutable std::recursive_mutex m_mutex;
    std::atomic<unsigned long> m_min;
    std::atomic<unsigned long> m_max;
    std::atomic<unsigned long> m_expiration;
    std::atomic<unsigned long> m_update;
    Clock m_clock;
    std::unique_ptr<QELRegKey> m_key;
    std::unordered_map<const T*, typename Recency::iterator, RefHash, RefEqual> m_index;
    Recency m_recency;
    Releaser m_releaser;

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_early = false;
    std::thread m_thread;
};
