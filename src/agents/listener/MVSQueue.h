#pragma once
// The file queue of one MVS host instance. A queue that cannot be opened at
// start (its folder missing, its disk not mounted yet) is opened again when
// an event is put on it, so the instance takes events as soon as its file
// can be opened. A change between open and not open is logged once, not
// once per attempt.
//
// Enqueue and Commit may be called from several client threads at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "QELFileQueue.h"

class MVSQueue {
public:
    MVSQueue(std::string instance, std::string path, uint32_t maxEntries, uint32_t cellSize);
    MVSQueue(const MVSQueue&) = delete;
    MVSQueue& operator=(const MVSQueue&) = delete;

    // Opens the queue unless it is open; true when it is open afterwards.
    bool Open();
    bool IsOpen() const { return m_open.load(std::memory_order_acquire); }

    // Takes the record for the next Commit, opening the queue first when it
    // is not open (QELQ_NOT_OPEN when it still cannot be opened).
    QELQueueResult Enqueue(const void* data, uint32_t length);
    // Makes every record taken so far durable; QELQ_OK when none is waiting.
    QELQueueResult Commit();

    const std::string& Instance() const { return m_instance; }
    const std::string& Path() const { return m_path; }
    std::string LastError() const;

private:
    const std::string m_instance;
    const std::string m_path;
    const uint32_t m_maxEntries;
    const uint32_t m_cellSize;

    // Until m_open is set, only the holder of m_openMutex touches m_queue.
    std::mutex m_openMutex;
    std::atomic<bool> m_open{false};
    bool m_failureLogged = false;
    QELFileQueue m_queue;
};
