#pragma once
// A re-entrant lock for the many small objects that each guard their own
// state (every model object and each of its attribute fields): twelve bytes
// where std::recursive_mutex takes forty. The thread that holds it may lock
// it again and must unlock it as often; other threads sleep in the kernel
// while it is held. Meets BasicLockable and Lockable (std::lock_guard,
// std::unique_lock, std::scoped_lock).
#include <atomic>
#include <cstdint>

// Under the thread sanitizer the lock tells it what it does, so that it sees
// the order of every lock taken with it and what each holder wrote before.
#if defined(__SANITIZE_THREAD__)
#define QEL_TSAN_LOCKS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QEL_TSAN_LOCKS 1
#endif
#endif

class QELRecursiveLock {
public:
#ifdef QEL_TSAN_LOCKS
    QELRecursiveLock();
    ~QELRecursiveLock();
#else
    QELRecursiveLock() = default;
#endif
    QELRecursiveLock(const QELRecursiveLock&) = delete;
    QELRecursiveLock& operator=(const QELRecursiveLock&) = delete;

    void lock();
    bool try_lock();
    void unlock();

private:
    // 0 free, 1 held, 2 held and a thread may be waiting.
    std::atomic<uint32_t> m_state{0};
    // The holder's thread number (0: none); written only by the holder.
    std::atomic<uint32_t> m_owner{0};
    // How often the holder locked it; read and written only by the holder.
    uint32_t m_depth = 0;
};
