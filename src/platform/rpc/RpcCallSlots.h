#pragma once
// Bounds the calls that run at once: a call takes a slot before its
// operation runs and gives it back after. Waiting callers are released with
// false when the slots are closed (the server stops).
#include <condition_variable>
#include <mutex>

class RpcCallSlots {
public:
    explicit RpcCallSlots(unsigned slots) : m_free(slots ? slots : 1), m_size(m_free) {}

    bool acquire()
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_free > 0 || m_closed; });
        if (m_closed) return false;
        --m_free;
        return true;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_free;
        }
        m_cv.notify_one();
    }
    void close()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_cv.notify_all();
    }
    unsigned size() const { return m_size; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    unsigned m_free;
    unsigned m_size;
    bool m_closed = false;
};
