/*
 * Serves reads, writes and seeks on the bytes held in a shared CompoundNode. Calls that touch the
 * node take the file's mutex first and then check that the node has not been reverted, so streams
 * and storages of one file can be used from several threads. Changes go straight into the node and
 * mark the file dirty, which leaves Commit and Revert here with nothing to save or undo.
 */
#include "CompoundStream.h"

#include <cstring>
#include <new>

CompoundStream::CompoundStream(std::shared_ptr<CompoundFile> file, std::shared_ptr<CompoundNode> node,
                               uint32_t mode)
    : file_(std::move(file)), node_(std::move(node)), mode_(mode) {
    // Counts this object as an opener of the node; the destructor takes the count back. No lock is
    // taken here because the caller already holds the mutex, which is not recursive.
    ++node_->openCount;
}

CompoundStream::~CompoundStream() {
    // The lock ends with this body, before the members are destroyed. It must, because dropping
    // file_ may destroy the file together with its mutex. Release therefore must not be called by
    // a thread that holds this mutex.
    std::lock_guard<std::mutex> lock(file_->mutex());
    --node_->openCount;
}

uint32_t CompoundStream::AddRef() { return ++refs_; }

uint32_t CompoundStream::Release() {
    // The count is kept in a local because refs_ no longer exists after the delete.
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT CompoundStream::usable(bool forWrite) const {
    if (node_->reverted) return STG_E_REVERTED;
    // The low two bits hold the access mode: 0x12, read-write with exclusive sharing, gives 2,
    // which passes both checks below.
    const uint32_t access = mode_ & 3;
    if (forWrite && (access == STGM_READ || !file_->canWrite())) return STG_E_ACCESSDENIED;
    if (!forWrite && access == STGM_WRITE) return STG_E_ACCESSDENIED;
    return S_OK;
}

HRESULT CompoundStream::Read(void* pv, uint32_t cb, uint32_t* pcbRead) {
    if (pcbRead) *pcbRead = 0;
    if (!pv && cb > 0) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(file_->mutex());
    const HRESULT hr = usable(false);
    if (FAILED(hr)) return hr;
    const uint64_t size = node_->data.size();
    // The first test keeps the unsigned subtraction from wrapping when the position lies past the
    // end. With size 100, position 95 and cb 10, n is 5.
    const uint64_t n = position_ >= size ? 0 : std::min<uint64_t>(cb, size - position_);
    if (n > 0) std::memcpy(pv, node_->data.data() + position_, static_cast<size_t>(n));
    position_ += n;
    if (pcbRead) *pcbRead = static_cast<uint32_t>(n);
    return S_OK;
}

HRESULT CompoundStream::Write(const void* pv, uint32_t cb, uint32_t* pcbWritten) {
    if (pcbWritten) *pcbWritten = 0;
    if (!pv && cb > 0) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(file_->mutex());
    const HRESULT hr = usable(true);
    if (FAILED(hr)) return hr;
    if (cb == 0) return S_OK;
    // A position past the end is allowed: with 10 bytes held and position 15, writing 4 bytes
    // gives end 19, and the resize also creates the gap at 10 to 14.
    const uint64_t end = position_ + cb;
    if (end > kMaxSize) return STG_E_MEDIUMFULL;
    try {
        if (end > node_->data.size()) node_->data.resize(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
        // position_ and the dirty mark are still unchanged at this point.
        return STG_E_INSUFFICIENTMEMORY;
    }
    std::memcpy(node_->data.data() + position_, pv, cb);
    position_ = end;
    file_->markDirty();
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
}

HRESULT CompoundStream::Seek(int64_t move, uint32_t origin, uint64_t* newPosition) {
    std::lock_guard<std::mutex> lock(file_->mutex());
    // Moving the pointer touches no data, so it needs neither read nor write access.
    if (node_->reverted) return STG_E_REVERTED;
    int64_t base;
    switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<int64_t>(position_); break;
    case STREAM_SEEK_END: base = static_cast<int64_t>(node_->data.size()); break;
    default: return STG_E_INVALIDFUNCTION;
    }
    int64_t target;
    // The builtin also catches signed overflow of base plus move. A target past the end is
    // accepted.
    if (__builtin_add_overflow(base, move, &target) || target < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<uint64_t>(target);
    if (newPosition) *newPosition = position_;
    return S_OK;
}

HRESULT CompoundStream::SetSize(uint64_t newSize) {
    std::lock_guard<std::mutex> lock(file_->mutex());
    const HRESULT hr = usable(true);
    if (FAILED(hr)) return hr;
    if (newSize > kMaxSize) return STG_E_MEDIUMFULL;
    if (newSize == node_->data.size()) return S_OK;
    try {
        node_->data.resize(static_cast<size_t>(newSize));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    // position_ stays where it was even when the stream shrinks; a Read from beyond the new end
    // then returns zero bytes.
    file_->markDirty();
    return S_OK;
}

HRESULT CompoundStream::Commit(uint32_t) {
    std::lock_guard<std::mutex> lock(file_->mutex());
    return node_->reverted ? STG_E_REVERTED : S_OK;
}

HRESULT CompoundStream::Revert() {
    std::lock_guard<std::mutex> lock(file_->mutex());
    return node_->reverted ? STG_E_REVERTED : S_OK;
}

HRESULT CompoundStream::Stat(STATSTG* stat, uint32_t statFlag) {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(file_->mutex());
    if (node_->reverted) return STG_E_REVERTED;
    *stat = STATSTG{};
    if (!(statFlag & STATFLAG_NONAME)) stat->name = node_->name;
    stat->type = STGTY_STREAM;
    stat->cbSize = node_->data.size();
    stat->grfMode = mode_;
    return S_OK;
}
