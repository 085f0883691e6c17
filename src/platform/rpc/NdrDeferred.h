#pragma once
// The queue of deferred pointees shared by NdrWriter and NdrReader. Pointees
// run in the order their pointers were met; the pointees that one of them
// queues run right after it, before the next one (depth first, NDR order).
//
// A pointee is a small lambda capturing references or pointers; it is kept
// inline (no allocation per pointer).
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
        Item item;
        item.run = [](const void* p) { (*static_cast<const Fn*>(p))(); };
        std::memcpy(item.capture, static_cast<const void*>(&pointee), sizeof(Fn));
        m_pending.push_back(item);
    }

    void flush()
    {
        if (m_pending.empty()) return;
        std::vector<Item> level;
        level.swap(m_pending);
        for (const Item& pointee : level) {
            pointee.run(pointee.capture);
            flush();
        }
        if (m_pending.empty()) {
            level.clear();
            m_pending.swap(level);  // keep the capacity for the next construct
        }
    }
    void clear() { m_pending.clear(); }

private:
    static constexpr size_t kCapture = 32;
    struct Item {
        void (*run)(const void*);
        alignas(8) unsigned char capture[kCapture];
    };
    std::vector<Item> m_pending;
};
