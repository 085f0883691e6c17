#pragma once
// A durable file queue: one file of length-prefixed, CRC-checked records that
// producers append to and a consumer (often another process) takes from.
//
// File layout (little-endian):
//   header, 64 bytes: "QELQUEU1", version, maximum entries, cell size, -,
//                     head offset (u64), records taken (u64), records appended (u64)
//   records from offset 64: length (u32), CRC-32C of length and bytes (u32), bytes
//
// Producers append whole batches under an exclusive file lock and make them
// durable with fdatasync before the lock is released (group commit: the
// threads of one process that enqueue at the same moment share one write and
// one sync). The consumer moves the head under the same lock; when it has
// taken everything the file is cut back to its header. A record torn by a
// crash (short, or failing its CRC) is cut off when a producer opens the file.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

enum QELQueueResult {
    QELQ_OK = 0,
    QELQ_FULL,       // the queue holds its maximum number of entries; nothing was taken
    QELQ_TOO_LARGE,  // the record is longer than the cell size; nothing was taken
    QELQ_NOT_OPEN,   // initialize was not called or failed; nothing was taken
    QELQ_IO_ERROR,   // the record was taken but is not on disk yet; commit() again
    QELQ_EMPTY,      // dequeue: nothing to take
};

class QELFileQueue {
public:
    // Third argument of enqueue: 0 leaves the record for the next commit(),
    // any other value (callers pass 0xFFFFFFFF) returns once it is on disk.
    static constexpr uint32_t kDefer = 0;
    static constexpr uint32_t kDurable = 0xFFFFFFFF;
    static constexpr size_t kHeaderSize = 64;
    static constexpr size_t kRecordHead = 8;

    QELFileQueue() = default;
    ~QELFileQueue();
    QELFileQueue(const QELFileQueue&) = delete;
    QELFileQueue& operator=(const QELFileQueue&) = delete;

    // Opens or creates the queue file as a producer: checks the records from
    // the head on and cuts a torn tail. maxEntries and cellSize must not be 0.
    bool initialize(const char* path, uint32_t maxEntries, uint32_t cellSize);
    // Opens an existing queue file as a consumer; limits come from its header.
    bool openExisting(const char* path);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    QELQueueResult enqueue(const void* data, uint32_t length, uint32_t flags = kDurable);
    // Writes and syncs every record taken so far. QELQ_IO_ERROR keeps them for
    // the next call.
    QELQueueResult commit();

    // Takes the record at the head (durably moves the head past it).
    QELQueueResult dequeue(std::string& record);
    // Takes up to max records from the head with one move of the head.
    QELQueueResult dequeue(std::vector<std::string>& records, size_t max);
    // Calls fn for every record from the head on, without taking any; stops
    // when fn returns false. Returns the number of records visited.
    size_t forEach(const std::function<bool(const std::string&)>& fn) const;
    // Records in the queue (appended and not yet taken), pending ones included.
    uint64_t entries() const;

    uint32_t maxEntries() const { return m_maxEntries; }
    uint32_t cellSize() const { return m_cellSize; }
    const std::string& path() const { return m_path; }
    // Text of the last failure (system error included), "" when none.
    std::string lastError() const;

private:
    struct Header {
        uint32_t maxEntries = 0;
        uint32_t cellSize = 0;
        uint64_t head = kHeaderSize;
        uint64_t taken = 0;
        uint64_t appended = 0;
    };
    bool open(const char* path, bool producer, uint32_t maxEntries, uint32_t cellSize);
    bool readHeader(Header& h) const;
    bool writeHeader(const Header& h);
    // Scans records from `from` up to the end; returns the end of the last
    // whole, valid record and counts them.
    bool readRecord(uint64_t off, uint64_t size, std::string& record) const;
    uint64_t scan(uint64_t from, uint64_t size, uint64_t& count) const;
    bool writeBatch(const std::string& batch, uint64_t count);
    QELQueueResult waitDurable(std::unique_lock<std::mutex>& lock, uint64_t seq);
    void fail(const char* what, int err) const;

    int m_fd = -1;
    std::string m_path;
    uint32_t m_maxEntries = 0;
    uint32_t m_cellSize = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::string m_pending;          // encoded records not yet written
    uint64_t m_pendingCount = 0;
    uint64_t m_seqQueued = 0;       // records taken by enqueue in this object
    uint64_t m_seqDurable = 0;      // of those, records on disk
    bool m_committing = false;
    uint64_t m_appended = 0;        // appended total as of the last write (header)
    mutable uint64_t m_takenSeen = 0;  // taken total as last read (only grows)
    mutable std::string m_error;
};
