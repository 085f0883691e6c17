#pragma once
// The queue of deferred pointees shared by NdrWriter and NdrReader. Pointees
// run in the order their pointers were met; the pointees that one of them
// queues run right after it, before the next one (depth first, NDR order).
//
// A pointee is a small lambda capturing references or pointers; it is kept
// inline (no allocation per pointer). All levels share one vector: a
// pointee's own pointees are queued behind the level being run and taken
// off again once they have run, so the capacity is kept from one construct
// to the next.
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

class NdrDeferred {
public:
    template <class F>
    void push(F&& pointee)
    {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= kCapture && std::is_trivially_copyable_v<Fn>,
                      "a pointee captures at most four references or pointers");
        Item& item = m_pending.emplace_back();
        item.run = [](const void* p) { (*static_cast<const Fn*>(p))(); };
        std::memcpy(item.capture, static_cast<const void*>(&pointee), sizeof(Fn));
    }

    // Runs the pointees queued since the level being run began (all of
    // them outside any pointee), depth first.
    void flush()
    {
        const size_t first = m_floor;
        const size_t end = m_pending.size();
        if (first == end) return;
        struct Restore {
            NdrDeferred& d;
            size_t first;
            ~Restore()
            {
                d.m_pending.resize(first);
                d.m_floor = first;
            }
        } restore{*this, first};
        for (size_t i = first; i < end; ++i) {
            const Item item = m_pending[i];  // the vector may move while it runs
            m_floor = end;
            item.run(item.capture);
            flush();
        }
    }
    bool empty() const { return m_pending.size() == m_floor; }
    void reserve(size_t more) { m_pending.reserve(m_pending.size() + more); }
    void clear()
    {
        m_pending.clear();
        m_floor = 0;
    }

private:
    static constexpr size_t kCapture = 32;
    struct Item {
        void (*run)(const void*);
        alignas(8) unsigned char capture[kCapture];
    };
    std::vector<Item> m_pending;
    size_t m_floor = 0;  // start of the level being run
};
