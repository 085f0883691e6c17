/*
 * Implements storage operations on the in-memory tree of a CompoundFile; apart from a root commit,
 * the changes here only alter nodes and mark the file dirty. The public operations take the file's
 * mutex, and the private helpers expect it to be held. Creating and opening go through
 * prepareCreate or prepareOpen, which check modes and names and yield the node that the new object
 * wraps. Objects share the file and their node, so the file lives until the last of them is
 * released, and a removed node answers STG_E_REVERTED.
 */
#include "CompoundStorage.h"

#include "CompoundStream.h"
#include "ElementName.h"

#include <new>

CompoundStorage::CompoundStorage(std::shared_ptr<CompoundFile> file, std::shared_ptr<CompoundNode> node,
                                 uint32_t mode, bool isRoot)
    : file_(std::move(file)), node_(std::move(node)), mode_(mode), isRoot_(isRoot) {
    // This count is what makes prepareOpen refuse a second instance. Instances made by another
    // storage are constructed under the file's mutex.
    ++node_->openCount;
}

CompoundStorage::~CompoundStorage() {
    // The guard is released at the end of this body, before the members go. That order matters:
    // dropping file_ may run the destructor of CompoundFile, which takes the same mutex.
    std::lock_guard<std::mutex> lock(file_->mutex());
    --node_->openCount;
}

uint32_t CompoundStorage::AddRef() { return ++refs_; }

uint32_t CompoundStorage::Release() {
    // The count is kept in a local because the object may be gone by the time it is returned.
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT CompoundStorage::usable(bool forWrite) const {
    if (node_->reverted) return STG_E_REVERTED;
    // Writing needs both this storage and the file to be open for it.
    if (forWrite && ((mode_ & 3) == STGM_READ || !file_->canWrite())) return STG_E_ACCESSDENIED;
    return S_OK;
}

HRESULT CompoundStorage::checkChildMode(uint32_t mode) const {
    const uint32_t unsupported = STGM_TRANSACTED | STGM_CONVERT | STGM_PRIORITY |
                                 STGM_DELETEONRELEASE | STGM_SIMPLE;
    if (mode & unsupported) return STG_E_INVALIDFLAG;
    if ((mode & 3) == 3) return STG_E_INVALIDFLAG;
    // Children can be opened with exclusive sharing only, which matches the single open instance
    // that prepareOpen allows.
    if ((mode & 0x70) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
    // A child cannot gain write access that its parent storage or the file lacks.
    if ((mode & 3) != STGM_READ && ((mode_ & 3) == STGM_READ || !file_->canWrite())) return STG_E_ACCESSDENIED;
    return S_OK;
}

// Adds an empty element under this storage, replacing one of the same name if STGM_CREATE is
// given. The checks come first, so a refused call leaves the tree unchanged.
HRESULT CompoundStorage::prepareCreate(const char* name, uint32_t mode, bool asStorage,
                                       std::shared_ptr<CompoundNode>& out) {
    if (!name) return STG_E_INVALIDPOINTER;
    HRESULT hr = usable(true);
    if (FAILED(hr)) return hr;
    hr = checkChildMode(mode);
    if (FAILED(hr)) return hr;
    if (!isValidElementName(name)) return STG_E_INVALIDNAME;
    if (auto existing = node_->find(name)) {
        if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
        // Replacing is refused while the old element or anything below it is open, unlike
        // DestroyElement, which does not ask.
        if (existing->anyOpen()) return STG_E_ACCESSDENIED;
        node_->remove(name);
    }
    try {
        auto node = std::make_shared<CompoundNode>();
        node->name = name;
        node->isStorage = asStorage;
        node_->children.push_back(node);
        out = std::move(node);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    file_->markDirty();
    return S_OK;
}

HRESULT CompoundStorage::prepareOpen(const char* name, uint32_t mode, bool asStorage,
                                     std::shared_ptr<CompoundNode>& out) {
    if (!name) return STG_E_INVALIDPOINTER;
    HRESULT hr = usable(false);
    if (FAILED(hr)) return hr;
    if (mode & STGM_CREATE) return STG_E_INVALIDFLAG;
    hr = checkChildMode(mode);
    if (FAILED(hr)) return hr;
    auto node = node_->find(name);
    // An element of the other kind counts as not found, so opening a stream as a storage gives
    // STG_E_FILENOTFOUND.
    if (!node || node->isStorage != asStorage) return STG_E_FILENOTFOUND;
    // Only the element itself is tested: a storage can be reopened while a stream inside it is
    // still open.
    if (node->openCount > 0) return STG_E_ACCESSDENIED;
    out = std::move(node);
    return S_OK;
}

HRESULT CompoundStorage::CreateStream(const char* name, uint32_t mode, IStream** stream) {
    if (!stream) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    std::lock_guard<std::mutex> lock(file_->mutex());
    std::shared_ptr<CompoundNode> node;
    const HRESULT hr = prepareCreate(name, mode, false, node);
    if (FAILED(hr)) return hr;
    *stream = new CompoundStream(file_, node, mode & ~STGM_CREATE);
    return S_OK;
}

HRESULT CompoundStorage::OpenStream(const char* name, uint32_t mode, IStream** stream) {
    if (!stream) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    std::lock_guard<std::mutex> lock(file_->mutex());
    std::shared_ptr<CompoundNode> node;
    const HRESULT hr = prepareOpen(name, mode, false, node);
    if (FAILED(hr)) return hr;
    *stream = new CompoundStream(file_, node, mode);
    return S_OK;
}

HRESULT CompoundStorage::CreateStorage(const char* name, uint32_t mode, IStorage** storage) {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    std::lock_guard<std::mutex> lock(file_->mutex());
    std::shared_ptr<CompoundNode> node;
    const HRESULT hr = prepareCreate(name, mode, true, node);
    // The create flag has done its work in prepareCreate and is dropped, so the new object's mode
    // holds no creation request.
    if (FAILED(hr)) return hr;
    *storage = new CompoundStorage(file_, node, mode & ~STGM_CREATE, false);
    return S_OK;
}

HRESULT CompoundStorage::OpenStorage(const char* name, uint32_t mode, IStorage** storage) {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    std::lock_guard<std::mutex> lock(file_->mutex());
    std::shared_ptr<CompoundNode> node;
    const HRESULT hr = prepareOpen(name, mode, true, node);
    if (FAILED(hr)) return hr;
    *storage = new CompoundStorage(file_, node, mode, false);
    return S_OK;
}

HRESULT CompoundStorage::DestroyElement(const char* name) {
    if (!name) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(file_->mutex());
    const HRESULT hr = usable(true);
    if (FAILED(hr)) return hr;
    // Works on open elements too: remove marks the whole subtree reverted, and storages still open
    // on it fail from then on.
    if (!node_->remove(name)) return STG_E_FILENOTFOUND;
    file_->markDirty();
    return S_OK;
}

HRESULT CompoundStorage::RenameElement(const char* oldName, const char* newName) {
    if (!oldName || !newName) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(file_->mutex());
    const HRESULT hr = usable(true);
    if (FAILED(hr)) return hr;
    auto node = node_->find(oldName);
    if (!node) return STG_E_FILENOTFOUND;
    if (!isValidElementName(newName)) return STG_E_INVALIDNAME;
    // Finding the element itself is allowed, so "data" can be renamed to "Data" although the two
    // compare equal.
    if (auto other = node_->find(newName); other && other != node) return STG_E_FILEALREADYEXISTS;
    // The element must be closed throughout its subtree before its name may change.
    if (node->anyOpen()) return STG_E_ACCESSDENIED;
    node->name = newName;
    file_->markDirty();
    return S_OK;
}

// Fills the list with copies taken under the lock, so later changes to the tree do not show in it.
// Storages report size 0.
HRESULT CompoundStorage::EnumElements(std::vector<STATSTG>& elements) {
    elements.clear();
    std::lock_guard<std::mutex> lock(file_->mutex());
    const HRESULT hr = usable(false);
    if (FAILED(hr)) return hr;
    for (const auto& c : node_->children) {
        STATSTG s;
        s.name = c->name;
        s.type = c->isStorage ? STGTY_STORAGE : STGTY_STREAM;
        s.cbSize = c->isStorage ? 0 : c->data.size();
        s.clsid = c->clsid;
        elements.push_back(std::move(s));
    }
    return S_OK;
}

HRESULT CompoundStorage::Commit(uint32_t) {
    std::lock_guard<std::mutex> lock(file_->mutex());
    if (node_->reverted) return STG_E_REVERTED;
    // Only the root writes the file. For a nested storage this succeeds without saving: its
    // changes are already in the shared tree and reach the disk with the root's commit or when the
    // file object is destroyed.
    if (!isRoot_ || !file_->canWrite()) return S_OK;
    return file_->flushLocked();
}

// Undoes nothing, since changes go straight into the tree; it only reports whether this storage
// was removed.
HRESULT CompoundStorage::Revert() {
    std::lock_guard<std::mutex> lock(file_->mutex());
    return node_->reverted ? STG_E_REVERTED : S_OK;
}

HRESULT CompoundStorage::Stat(STATSTG* stat, uint32_t statFlag) {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(file_->mutex());
    if (node_->reverted) return STG_E_REVERTED;
    *stat = STATSTG{};
    // The root answers with the file's path, as its own node carries just the fixed name "Root
    // Entry".
    if (!(statFlag & STATFLAG_NONAME)) stat->name = isRoot_ ? file_->path() : node_->name;
    stat->type = STGTY_STORAGE;
    stat->grfMode = mode_;
    stat->clsid = node_->clsid;
    return S_OK;
}

HRESULT CompoundStorage::SetClass(const StorageClassId& clsid) {
    std::lock_guard<std::mutex> lock(file_->mutex());
    const HRESULT hr = usable(true);
    if (FAILED(hr)) return hr;
    node_->clsid = clsid;
    // The class id is part of the saved image, so setting it alone makes the file due for
    // rewriting.
    file_->markDirty();
    return S_OK;
}
