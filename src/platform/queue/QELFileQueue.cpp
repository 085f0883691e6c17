/*
 * Appends records to a file in batches and takes them from a head offset kept in the file's
 * header. enqueue encodes a record into m_pending; waitDurable lets one thread swap that buffer
 * out and pass it to writeBatch while others wait on m_cv. dequeue walks records with readRecord,
 * then stores the new head. m_mutex guards counters and pending bytes between threads, while flock
 * orders access between separate openings of the file. open must succeed first, and it resets the
 * counters.
 */
#include "QELFileQueue.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

#include "Crc32c.h"

namespace {
constexpr char kMagic[8] = {'Q', 'E', 'L', 'Q', 'U', 'E', 'U', '1'};
constexpr uint32_t kVersion = 1;

// Shifting byte by byte gives little-endian order on any host: 0x01020304 is stored as 04 03 02
// 01.
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }

// CRC over the length field and the bytes, so that a torn length fails too.
uint32_t RecordCrc(const uint8_t* lengthField, const void* data, uint32_t length)
{
    return Crc32c(Crc32c(0, lengthField, 4), data, length);
}

// Moves all n bytes at `off` with pread or pwrite, across short transfers.
template <typename Buf, typename Io>
bool TransferAll(int fd, Buf* buf, size_t n, uint64_t off, Io io)
{
    auto* p = reinterpret_cast<std::conditional_t<std::is_const_v<Buf>, const uint8_t, uint8_t>*>(buf);
    while (n > 0) {
        ssize_t r = io(fd, p, n, off_t(off));
        if (r < 0 && errno == EINTR)
            continue;
        // pread returns 0 at the end of the file. That counts as failure, because callers need all
        // n bytes.
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
        off += uint64_t(r);
    }
    return true;
}
bool ReadAll(int fd, void* buf, size_t n, uint64_t off) { return TransferAll(fd, buf, n, off, ::pread); }
bool WriteAll(int fd, const void* buf, size_t n, uint64_t off) { return TransferAll(fd, buf, n, off, ::pwrite); }

// Holds the exclusive (or shared) advisory lock of the queue file.
class FileLock {
public:
    // An flock lock belongs to the open file description: it holds off other openings of the file,
    // not threads sharing this descriptor.
    FileLock(int fd, int op) : m_fd(fd)
    {
        while (flock(m_fd, op) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() { flock(m_fd, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

// Magic (8), version, maximum entries, cell size and an unused word (4 each) add up to 24. Head,
// taken (at 32) and appended (at 40) follow, 8 bytes each.
constexpr size_t kHeadOffset = 24;
constexpr size_t kAppendedOffset = 40;
}

QELFileQueue::~QELFileQueue()
{
    if (m_fd >= 0) {
        // Deferred records exist only in memory, and writing them needs the descriptor, so commit
        // comes before close.
        commit();
        close();
    }
}

// Locks m_mutex itself, so a caller must not hold it: std::mutex is not recursive.
void QELFileQueue::fail(const char* what, int err) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_error = std::string(what) + " [" + m_path + "]";
    if (err)
        m_error += std::string(": ") + std::strerror(err);
}

std::string QELFileQueue::lastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

bool QELFileQueue::initialize(const char* path, uint32_t maxEntries, uint32_t cellSize)
{
    if (maxEntries == 0 || cellSize == 0) {
        // Set before fail, which puts the path into its message.
        m_path = path ? path : "";
        fail("maximum entries and cell size must not be 0", 0);
        return false;
    }
    return open(path, true, maxEntries, cellSize);
}

bool QELFileQueue::openExisting(const char* path) { return open(path, false, 0, 0); }

bool QELFileQueue::open(const char* path, bool producer, uint32_t maxEntries, uint32_t cellSize)
{
    close();
    m_path = path ? path : "";
    int fd = ::open(m_path.c_str(), (producer ? O_RDWR | O_CREAT : O_RDWR) | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("cannot open the queue file", errno);
        return false;
    }
    m_fd = fd;
    // Held across the header check, the scan and the cut. Without it, a batch that another process
    // is still appending could look like a torn tail.
    FileLock lock(m_fd, LOCK_EX);
    struct stat st;
    if (fstat(m_fd, &st) != 0) {
        fail("cannot read the queue file's size", errno);
        close();
        return false;
    }
    Header h;
    if (uint64_t(st.st_size) < kHeaderSize) {
        if (!producer) {
            fail("not a queue file", 0);
            close();
            return false;
        }
        // New (or cut before its header was whole): start empty.
        h.maxEntries = maxEntries;
        h.cellSize = cellSize;
        if (ftruncate(m_fd, 0) != 0 || !writeHeader(h) || fdatasync(m_fd) != 0) {
            fail("cannot write the queue header", errno);
            close();
            return false;
        }
        // The file is now just its header, so the scan below starts and ends at 64 and counts 0
        // records.
        st.st_size = kHeaderSize;
    } else if (!readHeader(h)) {
        fail("not a queue file", 0);
        close();
        return false;
    }
    if (producer) {
        // Settings may have changed since the file was made: the caller's hold.
        h.maxEntries = maxEntries;
        h.cellSize = cellSize;
        // A head outside the file points at no record, so scanning restarts right after the
        // header. A head equal to the size is valid and means an empty queue.
        if (h.head < kHeaderSize || h.head > uint64_t(st.st_size))
            h.head = kHeaderSize, h.taken = h.appended = 0;
        uint64_t count = 0;
        uint64_t end = scan(h.head, uint64_t(st.st_size), count);
        if (end < uint64_t(st.st_size) && ftruncate(m_fd, off_t(end)) != 0) {
            fail("cannot cut the torn tail", errno);
            close();
            return false;
        }
        // Recomputed from the records found, not taken from the stored total: with 5 taken and 2
        // valid records left, appended becomes 7.
        h.appended = h.taken + count;
        if (!writeHeader(h) || fdatasync(m_fd) != 0) {
            fail("cannot write the queue header", errno);
            close();
            return false;
        }
    }
    std::lock_guard<std::mutex> g(m_mutex);
    m_maxEntries = h.maxEntries;
    m_cellSize = h.cellSize;
    m_appended = h.appended;
    m_takenSeen = h.taken;
    m_pending.clear();
    // Sequence numbers count within one opening, so queued and durable restart together. Bytes
    // still pending from an earlier opening are dropped.
    m_pendingCount = m_seqQueued = m_seqDurable = 0;
    m_error.clear();
    return true;
}

// Writes nothing, so commit must run first if deferred records matter. A second call does nothing.
void QELFileQueue::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool QELFileQueue::readHeader(Header& h) const
{
    uint8_t b[kHeaderSize];
    if (!ReadAll(m_fd, b, sizeof b, 0) || std::memcmp(b, kMagic, 8) != 0 || Get32(b + 8) != kVersion)
        return false;
    // h changes only after length, magic and version have passed, so a failed read leaves the
    // caller's values alone.
    h.maxEntries = Get32(b + 12);
    h.cellSize = Get32(b + 16);
    h.head = Get64(b + kHeadOffset);
    h.taken = Get64(b + 32);
    h.appended = Get64(b + kAppendedOffset);
    return true;
}

bool QELFileQueue::writeHeader(const Header& h)
{
    // Zeroed first, so that the unused bytes 20 to 23 and 48 to 63 are written as zeros.
    uint8_t b[kHeaderSize] = {};
    std::memcpy(b, kMagic, 8);
    Put32(b + 8, kVersion);
    Put32(b + 12, h.maxEntries);
    Put32(b + 16, h.cellSize);
    Put64(b + kHeadOffset, h.head);
    Put64(b + 32, h.taken);
    Put64(b + kAppendedOffset, h.appended);
    return WriteAll(m_fd, b, sizeof b, 0);
}

bool QELFileQueue::readRecord(uint64_t off, uint64_t size, std::string& record) const
{
    uint8_t head[kRecordHead];
    if (off + kRecordHead > size || !ReadAll(m_fd, head, sizeof head, off))
        return false;
    uint32_t len = Get32(head);
    // The check above ensures the subtraction cannot wrap. With size 100 and off 64, 28 bytes
    // remain for data, so a length of 29 is refused before anything is allocated.
    if (len > size - off - kRecordHead)
        return false;
    record.resize(len);
    if (len && !ReadAll(m_fd, record.data(), len, off + kRecordHead))
        return false;
    return RecordCrc(head, record.data(), len) == Get32(head + 4);
}

// Stops at the first bad record, since its length cannot be relied on to find the next one. When
// the first is already bad, it returns from with count 0.
uint64_t QELFileQueue::scan(uint64_t from, uint64_t size, uint64_t& count) const
{
    count = 0;
    std::string rec;
    uint64_t off = from;
    while (readRecord(off, size, rec)) {
        off += kRecordHead + rec.size();
        ++count;
    }
    return off;
}

QELQueueResult QELFileQueue::enqueue(const void* data, uint32_t length, uint32_t flags)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return QELQ_NOT_OPEN;
    if (length > m_cellSize)
        return QELQ_TOO_LARGE;
    // A stale m_takenSeen only makes the queue look fuller, so the file is read just when the
    // limit seems reached. With maximum 100, appended 150 and 50 seen taken it looks full; if the
    // header says 80 taken, 70 remain and the record fits.
    if (m_appended + m_pendingCount - m_takenSeen >= m_maxEntries) {
        // Looks full: see how far the consumer has come.
        uint8_t b[8];
        {
            FileLock fl(m_fd, LOCK_SH);
            if (ReadAll(m_fd, b, 8, 32))
                m_takenSeen = std::max(m_takenSeen, Get64(b));
        }
        if (m_appended + m_pendingCount - m_takenSeen >= m_maxEntries)
            return QELQ_FULL;
    }
    uint8_t head[kRecordHead];
    Put32(head, length);
    Put32(head + 4, RecordCrc(head, data, length));
    m_pending.append(reinterpret_cast<const char*>(head), sizeof head);
    m_pending.append(static_cast<const char*>(data), length);
    ++m_pendingCount;
    // This record's sequence number; it is on disk once m_seqDurable reaches it.
    uint64_t seq = ++m_seqQueued;
    if (flags == kDefer)
        return QELQ_OK;
    return waitDurable(lock, seq);
}

QELQueueResult QELFileQueue::commit()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return m_pendingCount ? QELQ_NOT_OPEN : QELQ_OK;
    return waitDurable(lock, m_seqQueued);
}

// Called with lock held; returns with it held, but releases it while writing or waiting. Example:
// while thread A writes record 1, B and C queue 2 and 3. B then writes both as one batch, and C
// finds its number durable and returns.
QELQueueResult QELFileQueue::waitDurable(std::unique_lock<std::mutex>& lock, uint64_t seq)
{
    while (m_seqDurable < seq) {
        if (m_committing) {
            m_cv.wait(lock);
            continue;
        }
        // This thread writes everything taken so far, for itself and for the
        // threads waiting behind it.
        m_committing = true;
        std::string batch;
        batch.swap(m_pending);
        uint64_t count = m_pendingCount;
        // Noted before unlocking: records queued during the write get higher numbers and belong to
        // the next batch.
        uint64_t last = m_seqQueued;
        m_pendingCount = 0;
        // Lets other threads go on queueing, and writeBatch needs to lock m_mutex itself.
        lock.unlock();
        bool ok = writeBatch(batch, count);
        lock.lock();
        m_committing = false;
        if (!ok) {
            // Keep the records, in order, ahead of any taken meanwhile.
            batch.append(m_pending);
            m_pending.swap(batch);
            m_pendingCount += count;
            // m_seqDurable has not moved, so a woken waiter becomes the next writer and retries
            // these records.
            m_cv.notify_all();
            return QELQ_IO_ERROR;
        }
        m_seqDurable = last;
        m_cv.notify_all();
    }
    return QELQ_OK;
}

bool QELFileQueue::writeBatch(const std::string& batch, uint64_t count)
{
    FileLock fl(m_fd, LOCK_EX);
    struct stat st;
    if (fstat(m_fd, &st) != 0) {
        fail("cannot read the queue file's size", errno);
        return false;
    }
    uint64_t end = uint64_t(st.st_size);
    uint8_t b[8];
    if (!ReadAll(m_fd, b, 8, kAppendedOffset)) {
        fail("cannot read the queue header", errno);
        return false;
    }
    // Starts from the total in the file, not m_appended, because other producers may have added
    // records since.
    uint64_t appended = Get64(b) + count;
    Put64(b, appended);
    if (!WriteAll(m_fd, batch.data(), batch.size(), end) || !WriteAll(m_fd, b, 8, kAppendedOffset) ||
        fdatasync(m_fd) != 0) {
        // Saved because the undo calls below may overwrite errno.
        int err = errno;
        // Take the partial batch back out; it is written again whole.
        if (ftruncate(m_fd, off_t(end)) == 0) {
            // The total must not count records that were just cut off.
            Put64(b, appended - count);
            WriteAll(m_fd, b, 8, kAppendedOffset);
        }
        fail("cannot write records to the queue", err);
        return false;
    }
    std::lock_guard<std::mutex> g(m_mutex);
    m_appended = appended;  // the header's total, other producers included
    return true;
}

QELQueueResult QELFileQueue::dequeue(std::string& record)
{
    std::vector<std::string> one;
    QELQueueResult r = dequeue(one, 1);
    if (r == QELQ_OK)
        record.swap(one.front());
    return r;
}

QELQueueResult QELFileQueue::dequeue(std::vector<std::string>& records, size_t max)
{
    records.clear();
    if (m_fd < 0)
        return QELQ_NOT_OPEN;
    FileLock fl(m_fd, LOCK_EX);
    Header h;
    struct stat st;
    if (!readHeader(h) || fstat(m_fd, &st) != 0) {
        fail("cannot read the queue header", errno);
        return QELQ_IO_ERROR;
    }
    uint64_t size = uint64_t(st.st_size);
    std::string rec;
    // A short or failing record is a torn tail; the producer cuts it when it opens.
    while (records.size() < max && readRecord(h.head, size, rec)) {
        h.head += kRecordHead + rec.size();
        h.taken += 1;
        records.push_back(std::move(rec));
    }
    if (records.empty())
        return QELQ_EMPTY;
    // Holds only if no torn bytes follow the last record. The exclusive lock keeps a batch from
    // landing between fstat and this cut.
    if (h.head == size) {
        // Everything taken: cut the file back to its header.
        if (ftruncate(m_fd, off_t(kHeaderSize)) == 0)
            h.head = kHeaderSize;
    }
    // Head and taken are adjacent at 24 and 32, so one 16-byte write updates both and leaves the
    // appended total alone.
    uint8_t b[16];
    Put64(b, h.head);
    Put64(b + 8, h.taken);
    if (!WriteAll(m_fd, b, sizeof b, kHeadOffset) || fdatasync(m_fd) != 0) {
        fail("cannot move the queue head", errno);
        records.clear();
        return QELQ_IO_ERROR;
    }
    std::lock_guard<std::mutex> g(m_mutex);
    m_takenSeen = std::max(m_takenSeen, h.taken);
    return QELQ_OK;
}

size_t QELFileQueue::forEach(const std::function<bool(const std::string&)>& fn) const
{
    if (m_fd < 0)
        return 0;
    // Stays held while fn runs, so other openings of the file cannot append or take until the walk
    // ends.
    FileLock fl(m_fd, LOCK_SH);
    Header h;
    struct stat st;
    if (!readHeader(h) || fstat(m_fd, &st) != 0)
        return 0;
    uint64_t size = uint64_t(st.st_size);
    uint64_t off = h.head;
    size_t visited = 0;
    std::string rec;
    while (readRecord(off, size, rec)) {
        off += kRecordHead + rec.size();
        // Counted before fn runs, so the record at which fn stops is included.
        ++visited;
        if (!fn(rec))
            break;
    }
    return visited;
}

uint64_t QELFileQueue::entries() const
{
    if (m_fd < 0)
        return 0;
    Header h;
    {
        FileLock fl(m_fd, LOCK_SH);
        if (!readHeader(h))
            return 0;
    }
    std::lock_guard<std::mutex> g(m_mutex);
    m_takenSeen = std::max(m_takenSeen, h.taken);
    // Pending records are not in either total yet. With 10 appended, 7 taken and 2 pending, the
    // result is 5.
    uint64_t appended = std::max(h.appended, m_appended) + m_pendingCount;
    return appended > h.taken ? appended - h.taken : 0;
}
