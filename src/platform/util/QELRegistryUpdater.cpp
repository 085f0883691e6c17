/*
 * Finds changes under a registry key by comparing the key's subtree text with the text kept from
 * the last look. The constructor starts a thread that calls update() after each interval, and
 * m_updateMutex makes direct calls take turns with it. The destructor sets m_stop and wakes the
 * wait, so the thread ends without sitting out the interval.
 */
#include "QELRegistryUpdater.h"

#include <chrono>

const char* const QELRegistryUpdater::changedCallback = "QELRegistryUpdater::changedCallback";

QELRegistryUpdater::QELRegistryUpdater(const QELRegKey& key, unsigned long intervalMs)
    : m_key(key), m_root(key.root()), m_path(key.path()), m_interval(intervalMs ? intervalMs : 1)
{
    // Taken before the thread starts, because update() compares against it.
    m_last = m_key.SubtreeText();
    m_thread = std::thread([this] { run(); });
}

QELRegistryUpdater::~QELRegistryUpdater()
{
    {
        std::lock_guard<std::mutex> lock(m_stopMutex);
        m_stop = true;
    }
    m_stopCv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

int QELRegistryUpdater::insert(QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word)
{
    return addCallback(changedCallback, obj, fn, word);
}

int QELRegistryUpdater::remove(QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word)
{
    return removeCallback(changedCallback, obj, fn, word);
}

bool QELRegistryUpdater::update()
{
    std::lock_guard<std::mutex> lock(m_updateMutex);
    if (!m_key.isValid()) {
        m_key = QELRegKey(m_root, m_path);
        if (!m_key.isValid())
            return false;
    }
    QELString now = m_key.SubtreeText();
    if (now == m_last)
        return false;
    m_last = std::move(now);
    // m_updateMutex is still held here, so a callback must not call update() itself.
    callCallbacks(changedCallback, &m_key);
    return true;
}

void QELRegistryUpdater::run()
{
    std::unique_lock<std::mutex> lock(m_stopMutex);
    while (!m_stop) {
        if (m_stopCv.wait_for(lock, std::chrono::milliseconds(m_interval), [this] { return m_stop; }))
            break;
        // Released during the look so that the destructor can set m_stop meanwhile.
        lock.unlock();
        update();
        lock.lock();
    }
}
