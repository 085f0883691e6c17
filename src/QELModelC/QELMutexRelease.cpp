#include "QELMutexRelease.h"

#include <pthread.h>
#include <unistd.h>

// std::recursive_mutex is a recursive pthread mutex; the C library keeps its
// owner's thread id and the owner's hold count in the mutex itself.
unsigned QELMutexRelease::holdsOfThisThread(std::recursive_mutex& mutex)
{
    pthread_mutex_t* m = mutex.native_handle();
    if (m->__data.__owner != static_cast<int>(gettid()))
        return 0;
    return m->__data.__count;
}

QELMutexRelease::QELMutexRelease(std::recursive_mutex& mutex) : m_mutex(mutex), m_holds(holdsOfThisThread(mutex))
{
    for (unsigned i = 0; i < m_holds; ++i)
        m_mutex.unlock();
}

QELMutexRelease::~QELMutexRelease()
{
    for (unsigned i = 0; i < m_holds; ++i)
        m_mutex.lock();
}
