#pragma once
// Watches a registry key, with everything below it, at an interval and tells
// its registered callbacks when a value there changed (also when another
// process changed it). The callbacks run on the updater's own thread under
// the name QELRegistryUpdater::changedCallback, with (registration word, the
// watched key as a QELRegKey*, the updater).
//
//   auto* updater = new QELRegistryUpdater(settingsKey, 30000);
//   updater->insert(cache, &QELMRUCache::updateRegistryCallback);
//   ...
//   updater->remove(cache, &QELMRUCache::updateRegistryCallback);
//   updater->Release();          // the last reference stops the thread
//
// A callback must not give back the updater's last reference (the thread
// cannot wait for itself). A key that did not exist when the updater was made is opened again at
// each look until it exists.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "QELCallbackObj.h"
#include "QELRegKey.h"

class QELRegistryUpdater : public QELCallbackObj {
public:
    static const char* const changedCallback;

    QELRegistryUpdater(const QELRegKey& key, unsigned long intervalMs);
    ~QELRegistryUpdater() override;
    QELRegistryUpdater(const QELRegistryUpdater&) = delete;
    QELRegistryUpdater& operator=(const QELRegistryUpdater&) = delete;

    int insert(QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word = 0);
    int remove(QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word = 0);
    template <class T>
    int insert(T* obj, void (T::*fn)(unsigned long, void*, QELCallbackObj*), unsigned long word = 0)
    {
        return insert(static_cast<QELCallbackObj*>(obj), static_cast<QELCallbackMemberFunc>(fn), word);
    }
    template <class T>
    int remove(T* obj, void (T::*fn)(unsigned long, void*, QELCallbackObj*), unsigned long word = 0)
    {
        return remove(static_cast<QELCallbackObj*>(obj), static_cast<QELCallbackMemberFunc>(fn), word);
    }

    const QELRegKey& key() const { return m_key; }
    unsigned long interval() const { return m_interval; }

    // Looks at the key now; calls the callbacks when it changed since the
    // last look. True when it did.
    bool update();

private:
    void run();

    QELRegKey m_key;
    const HKEY m_root;
    const QELString m_path;
    const unsigned long m_interval;
    QELString m_last;
    std::mutex m_updateMutex;  // one look at a time
    std::mutex m_stopMutex;
    std::condition_variable m_stopCv;
    bool m_stop = false;
    std::thread m_thread;
};
