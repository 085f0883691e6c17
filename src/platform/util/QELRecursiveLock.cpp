#include "QELRecursiveLock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifdef QEL_TSAN_LOCKS
#include <sanitizer/tsan_interface.h>
#endif

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the futex calls take the lock word's address as a 32-bit word");

namespace {
// Sleeps while the word holds `expected` (any wake-up may be spurious).
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void FutexWakeOne(std::atomic<uint32_t>& word)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// A number per thread, never 0, handed out on the thread's first lock.
uint32_t ThreadNumber()
{
    static std::atomic<uint32_t> next{1};
    thread_local const uint32_t number = [] {
        uint32_t n = next.fetch_add(1, std::memory_order_relaxed);
        while (n == 0)
            n = next.fetch_add(1, std::memory_order_relaxed);
        return n;
    }();
    return number;
}
} // namespace

#ifdef QEL_TSAN_LOCKS
// The sanitizer counts the holder's nesting itself: each lock and unlock is
// told, the nested ones too.
QELRecursiveLock::QELRecursiveLock() { __tsan_mutex_create(this, __tsan_mutex_write_reentrant); }

QELRecursiveLock::~QELRecursiveLock() { __tsan_mutex_destroy(this, __tsan_mutex_write_reentrant); }
#define QEL_TSAN(call) call
#else
#define QEL_TSAN(call)
#endif

void QELRecursiveLock::lock()
{
    QEL_TSAN(__tsan_mutex_pre_lock(this, 0));
    const uint32_t me = ThreadNumber();
    // Only this thread ever stores its own number here, so a stale read
    // can never match it by mistake.
    if (m_owner.load(std::memory_order_relaxed) == me) {
        ++m_depth;
        QEL_TSAN(__tsan_mutex_post_lock(this, 0, 0));
        return;
    }
    uint32_t state = 0;
    if (!m_state.compare_exchange_strong(state, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        if (state != 2)
            state = m_state.exchange(2, std::memory_order_acquire);
        while (state != 0) {
            FutexWait(m_state, 2);
            state = m_state.exchange(2, std::memory_order_acquire);
        }
    }
    m_owner.store(me, std::memory_order_relaxed);
    m_depth = 1;
    QEL_TSAN(__tsan_mutex_post_lock(this, 0, 0));
}

bool QELRecursiveLock::try_lock()
{
    QEL_TSAN(__tsan_mutex_pre_lock(this, __tsan_mutex_try_lock));
    const uint32_t me = ThreadNumber();
    bool gained = true;
    if (m_owner.load(std::memory_order_relaxed) == me) {
        ++m_depth;
    } else if (uint32_t state = 0;
               m_state.compare_exchange_strong(state, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        m_owner.store(me, std::memory_order_relaxed);
        m_depth = 1;
    } else {
        gained = false;
    }
    QEL_TSAN(__tsan_mutex_post_lock(this, __tsan_mutex_try_lock | (gained ? 0 : __tsan_mutex_try_lock_failed), 0));
    return gained;
}

void QELRecursiveLock::unlock()
{
    QEL_TSAN(__tsan_mutex_pre_unlock(this, 0));
    if (--m_depth == 0) {
        m_owner.store(0, std::memory_order_relaxed);
        if (m_state.exchange(0, std::memory_order_release) == 2)
            FutexWakeOne(m_state);
    }
    QEL_TSAN(__tsan_mutex_post_unlock(this, 0));
}
