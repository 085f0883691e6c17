#pragma once
// The objects an owner-data list has made for its rows: a map from result
// row to object and back, kept alive by a most-recently-used cache whose
// purge thread drops them again (a dropped object leaves both maps and is
// made anew the next time its row is needed).
//
// Locks: the purge thread holds the cache's lock and then takes the map
// lock (through the purge callback); the owner's thread takes the map lock
// alone and gives it back before it touches the cache, or takes both at once
// (std::lock) and gives the map lock back before the cache runs its callbacks. References are never released under either lock: what
// the purge thread, remove or clear drop goes to the releaser, called with
// neither lock held; the list's releaser takes the model lock, so an object
// is never destroyed while a painting thread that holds the model lock
// still uses it.
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QELCallbackObj.h"
#include "QELMRUCache.h"

template <class Ref>
class VirtualRowObjects {
public:
    using Cache = QELMRUCache<Ref>;
    using Releaser = std::function<void(std::vector<Ref>&)>;

    VirtualRowObjects(std::unique_ptr<Cache> cache, Releaser releaser)
        : m_cache(std::move(cache)), m_release(std::move(releaser)), m_sink(this)
    {
        m_cache->setReleaser([this](std::vector<Ref>& victims) { releaseDropped(victims); });
        m_cache->addCallback(QELMRUCacheBase::purgeObjCallback, &m_sink, &PurgeSink::onPurge, 0);
    }

    // The purge thread ends before anything it uses goes.
    ~VirtualRowObjects()
    {
        m_cache->stopPurgeThread();
        m_cache->removeCallback(QELMRUCacheBase::purgeObjCallback, &m_sink, &PurgeSink::onPurge, 0);
        clear();
        m_cache.reset();
    }
    VirtualRowObjects(const VirtualRowObjects&) = delete;
    VirtualRowObjects& operator=(const VirtualRowObjects&) = delete;

    Cache& cache() { return *m_cache; }

    // The object made for a result row, or an empty reference.
    Ref find(int row) const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_rowToObj.find(row);
        return it == m_rowToObj.end() ? Ref() : it->second;
    }

    // The result row of an object, or -1; on success the argument becomes
    // the reference held in the map.
    int rowOf(Ref& ref) const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_objToRow.find(ref);
        if (it == m_objToRow.end()) return -1;
        ref = it->first;
        return it->second;
    }

    // Makes the object the most recently used.
    void touch(Ref& ref) { m_cache->updateObj(&ref); }

    // Enters a made object (nothing happens when it is mapped already). A row
    // that had another object loses that one from both maps.
    void add(int row, Ref& ref)
    {
        std::vector<Ref> dropped;
        {
            std::unique_lock<std::recursive_mutex> maps(m_mutex, std::defer_lock);
            std::unique_lock<std::recursive_mutex> cache(m_cache->lockable(), std::defer_lock);
            std::lock(maps, cache);
            if (m_objToRow.count(ref)) return;
            auto old = m_rowToObj.find(row);
            if (old != m_rowToObj.end()) takeObject(Ref(old->second), dropped);
            m_rowToObj[row] = ref;
            m_objToRow[ref] = row;
            // The cache's callbacks run under its callback lock, which the
            // purge thread holds when it takes the map lock: the map lock goes
            // first. Holding the cache keeps the purge out until the object is in.
            maps.unlock();
            m_cache->updateObj(&ref);
        }
        release(dropped);
    }

    // Removes an object from both maps (the cache keeps it until it goes).
    void remove(const Ref& ref)
    {
        std::vector<Ref> dropped;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            takeObject(ref, dropped);
        }
        release(dropped);
    }
    void removeRow(int row)
    {
        std::vector<Ref> dropped;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            auto it = m_rowToObj.find(row);
            if (it != m_rowToObj.end()) takeObject(Ref(it->second), dropped);
        }
        release(dropped);
    }

    // Forgets every object, in the maps and in the cache, without purge callbacks.
    void clear()
    {
        std::vector<Ref> dropped;
        {
            std::unique_lock<std::recursive_mutex> maps(m_mutex, std::defer_lock);
            std::unique_lock<std::recursive_mutex> cache(m_cache->lockable(), std::defer_lock);
            std::lock(maps, cache);
            dropped.reserve(m_rowToObj.size() * 2 + m_dropped.size());
            for (auto& [row, ref] : m_rowToObj) dropped.push_back(std::move(ref));
            m_rowToObj.clear();
            while (!m_objToRow.empty()) dropped.push_back(std::move(m_objToRow.extract(m_objToRow.begin()).key()));
            for (auto& r : m_dropped) dropped.push_back(std::move(r));
            m_dropped.clear();
            maps.unlock();  // as in add: no cache callbacks under the map lock
            for (auto& r : m_cache->takeAll()) dropped.push_back(std::move(r));
        }
        release(dropped);
    }

    size_t size() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_rowToObj.size();
    }

private:
    struct PurgeSink : QELCallbackObj {
        explicit PurgeSink(VirtualRowObjects* owner) : owner(owner) {}
        // On the purge thread, the cache locked: data is the dropped reference.
        void onPurge(unsigned long, void* data, QELCallbackObj*)
        {
            std::lock_guard<std::recursive_mutex> lock(owner->m_mutex);
            owner->takeObject(*static_cast<const Ref*>(data), owner->m_dropped);
        }
        VirtualRowObjects* owner;
    };

    // Map lock held: moves the map's references of an object out, uncounted.
    void takeObject(const Ref& ref, std::vector<Ref>& out)
    {
        auto it = m_objToRow.find(ref);
        if (it == m_objToRow.end()) return;
        auto row = m_rowToObj.find(it->second);
        if (row != m_rowToObj.end() && row->second == ref) {
            out.push_back(std::move(row->second));
            m_rowToObj.erase(row);
        }
        out.push_back(std::move(m_objToRow.extract(it).key()));
    }

    // The cache's releaser: what a pass dropped, with what the sink took out
    // of the maps; neither lock is held here.
    void releaseDropped(std::vector<Ref>& victims)
    {
        std::vector<Ref> all = std::move(victims);
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            for (auto& r : m_dropped) all.push_back(std::move(r));
            m_dropped.clear();
        }
        release(all);
    }

    void release(std::vector<Ref>& refs)
    {
        if (refs.empty()) return;
        if (m_release) m_release(refs);
        refs.clear();
    }

    std::unique_ptr<Cache> m_cache;
    Releaser m_release;
    PurgeSink m_sink;
    mutable std::recursive_mutex m_mutex;
    std::unordered_map<int, Ref> m_rowToObj;
    std::unordered_map<Ref, int> m_objToRow;
    std::vector<Ref> m_dropped;  // taken out by the purge sink, released after the pass
};
