#pragma once
// The queue of deferred pointees shared by NdrWriter and NdrReader. Pointees
// run in the order their pointers were met; the pointees that one of them
// queues run right after it, before the next one (depth first, NDR order).
#include <functional>
#include <utility>
#include <vector>

class NdrDeferred {
public:
    template <class F>
    void push(F&& pointee) { m_pending.emplace_back(std::forward<F>(pointee)); }

    void flush()
    {
        if (m_pending.empty()) return;
        std::vector<std::function<void()>> level;
        level.swap(m_pending);
        for (auto& pointee : level) {
            pointee();
            flush();
        }
    }
    void clear() { m_pending.clear(); }

private:
    std::vector<std::function<void()>> m_pending;
};
