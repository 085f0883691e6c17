#pragma once
// Gives back, for a scope, every hold that the calling thread has on a
// re-entrant mutex, and takes them again (as many as before) when the scope
// ends. The model uses it to wait for the operator or a retry time without
// holding the model and client locks, however deeply its callers took them.
//
// Release mutexes in the reverse of the lock order (client lock, then model
// lock), so that they are taken again in the lock order.
#include <mutex>

class QELMutexRelease {
public:
    explicit QELMutexRelease(std::recursive_mutex& mutex);
    ~QELMutexRelease();
    QELMutexRelease(const QELMutexRelease&) = delete;
    QELMutexRelease& operator=(const QELMutexRelease&) = delete;

    // How many holds were given back.
    unsigned released() const { return m_holds; }
    // How many holds the calling thread has on the mutex.
    static unsigned holdsOfThisThread(std::recursive_mutex& mutex);

private:
    std::recursive_mutex& m_mutex;
    unsigned m_holds;
};
