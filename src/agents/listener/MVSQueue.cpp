/*
 * Wraps a file queue so that it is opened once, by whichever thread needs it first. Enqueue goes
 * through Open and hands the record over deferred; Commit writes out what was taken.
 */
#include "MVSQueue.h"

#include "ListenerLog.h"

MVSQueue::MVSQueue(std::string instance, std::string path, uint32_t maxEntries, uint32_t cellSize)
    : m_instance(std::move(instance)), m_path(std::move(path)), m_maxEntries(maxEntries), m_cellSize(cellSize)
{
}

bool MVSQueue::Open()
{
    if (IsOpen())
        return true;
    std::lock_guard<std::mutex> lock(m_openMutex);
    // Another thread may have opened the queue while this one waited for the lock.
    if (IsOpen())
        return true;
    if (!m_queue.initialize(m_path.c_str(), m_maxEntries, m_cellSize)) {
        if (!m_failureLogged)
            ZRN_LOG(4, "ERROR: could not open the queue of instance [" << m_instance << "]: " << m_queue.lastError()
                                                                       << "; it is tried again with its next event");
        m_failureLogged = true;
        return false;
    }
    if (m_failureLogged)
        ZRN_LOG(2, "The queue of instance [" << m_instance << "] is open now [" << m_path << "]");
    m_failureLogged = false;
    // Set last, with release order, so a thread that sees it true also sees the initialized queue.
    m_open.store(true, std::memory_order_release);
    return true;
}

QELQueueResult MVSQueue::Enqueue(const void* data, uint32_t length)
{
    if (!Open())
        return QELQ_NOT_OPEN;
    return m_queue.enqueue(data, length, QELFileQueue::kDefer);
}

QELQueueResult MVSQueue::Commit()
{
    // A queue that is not open has taken no record, so there is nothing to write.
    return IsOpen() ? m_queue.commit() : QELQ_OK;
}

std::string MVSQueue::LastError() const
{
    return m_queue.lastError();
}
