/*
 * Implements arrays whose element type is stored in a hidden record in front of the SAFEARRAY that
 * callers see. SafeArrayCreate makes two zeroed allocations, the record with its bounds and the
 * element data; the other functions recover the type through blockOf and use it to choose how an
 * element is copied or released. Element access goes through SafeArrayPtrOfIndex, which checks the
 * indices. Locks are only a counter, and a nonzero count makes SafeArrayDestroy refuse.
 */
#include "SafeArray.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Bstr.h"
#include "IUnknown.h"

namespace {

// The element type lives just before the array record.
struct Block {
    VARTYPE vt;
    SAFEARRAY array;
};

// Valid only for arrays made by SafeArrayCreate: it steps back from the array member to the start
// of its Block, which is also the address that must be passed to free.
Block* blockOf(SAFEARRAY* a)
{
    return reinterpret_cast<Block*>(reinterpret_cast<char*>(a) - offsetof(Block, array));
}

// A size of 0 marks a type that arrays cannot hold; SafeArrayCreate refuses it.
size_t elementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR: return sizeof(BSTR);
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_UNKNOWN:
    case VT_DISPATCH: return sizeof(void*);
    case VT_EMPTY:
    case VT_NULL:
    case VT_VOID:
    case VT_HRESULT:
    case VT_DECIMAL: return 0;
    default: return VariantValueSize(vt);
    }
}

// These bits describe the array to its users; the code here decides by Block::vt instead.
USHORT featuresOf(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR: return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_VARIANT: return FADF_HAVEVARTYPE | FADF_VARIANT;
    case VT_UNKNOWN: return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_HAVEVARTYPE | FADF_DISPATCH;
    default: return FADF_HAVEVARTYPE;
    }
}

// Releases what the elements own and zeroes them.
void clearElements(SAFEARRAY* a)
{
    const size_t n = SafeArrayElementCount(a);
    const VARTYPE vt = blockOf(a)->vt;
    for (size_t i = 0; i < n; ++i) {
        char* e = static_cast<char*>(a->pvData) + i * a->cbElements;
        switch (vt) {
        case VT_BSTR: SysFreeString(*reinterpret_cast<BSTR*>(e)); break;
        case VT_VARIANT: VariantClear(reinterpret_cast<VARIANT*>(e)); break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
            if (auto* u = *reinterpret_cast<IUnknown**>(e))
                u->Release();
            break;
        default: break;
        }
    }
    // Zero is a null pointer, or VT_EMPTY for a VARIANT, so clearing the elements again would
    // release nothing twice.
    std::memset(a->pvData, 0, n * a->cbElements);
}

// A copy of an element's text; false when memory runs out.
bool copyText(BSTR from, BSTR& to)
{
    // The length is passed explicitly so that embedded null characters survive. A null text stays
    // null and counts as success.
    to = from ? SysAllocStringLen(from, SysStringLen(from)) : nullptr;
    return to || !from;
}

// Offset of an element; false when an index is outside its bounds.
bool offsetOf(SAFEARRAY* a, const LONG* indices, size_t& offset)
{
    // The first index has stride 1 and each later one the product of the sizes before it. With 3
    // elements from 0 and 2 from 1, indices {2, 2} give 2 + (2 - 1) * 3 = 5, which is byte offset
    // 20 for 4-byte elements.
    size_t position = 0;
    size_t stride = 1;
    for (UINT d = 0; d < a->cDims; ++d) {
        const SAFEARRAYBOUND& b = a->rgsabound[a->cDims - 1 - d];
        // Taken in 64 bits, so that an index far below the lower bound comes out negative instead
        // of wrapping into range.
        int64_t k = int64_t(indices[d]) - b.lLbound;
        if (k < 0 || k >= int64_t(b.cElements))
            return false;
        position += size_t(k) * stride;
        stride *= b.cElements;
    }
    offset = position * a->cbElements;
    return true;
}

}  // namespace

// bounds lists the first dimension first. A dimension of zero elements is allowed and gives an
// empty array.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds)
{
    const size_t size = elementSize(vt);
    if (dims == 0 || dims > 64 || !bounds || size == 0)
        return nullptr;
    size_t count = 1;
    for (UINT d = 0; d < dims; ++d) {
        // Dividing instead of multiplying keeps the test itself from overflowing; it guarantees
        // that count * size fits in size_t. The check on cElements avoids a division by zero.
        if (bounds[d].cElements && count > SIZE_MAX / size / bounds[d].cElements)
            return nullptr;
        count *= bounds[d].cElements;
    }
    // Block already contains one bound, so only the remaining ones are added: three dimensions
    // need room for two more.
    const size_t header = sizeof(Block) + (dims - 1) * sizeof(SAFEARRAYBOUND);
    auto* block = static_cast<Block*>(std::calloc(1, header));
    if (!block)
        return nullptr;
    block->vt = vt;
    SAFEARRAY* a = &block->array;
    a->cDims = static_cast<USHORT>(dims);
    a->fFeatures = featuresOf(vt);
    a->cbElements = static_cast<ULONG>(size);
    // The record keeps the bounds in reverse, the last dimension first; offsetOf, SafeArrayCopy
    // and the bound getters all turn the order back.
    for (UINT d = 0; d < dims; ++d)
        a->rgsabound[dims - 1 - d] = bounds[d];
    // At least one element is allocated, because calloc may answer null for a size of zero and
    // that would look like a lack of memory. The zero fill gives every element a valid empty
    // state.
    a->pvData = std::calloc(count ? count : 1, size);
    if (!a->pvData) {
        std::free(block);
        return nullptr;
    }
    return a;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements)
{
    SAFEARRAYBOUND b{elements, lowerBound};
    return SafeArrayCreate(vt, 1, &b);
}

// Null is accepted. The elements must be cleared while both blocks exist, since clearing reads the
// type from one and the data from the other.
HRESULT SafeArrayDestroy(SAFEARRAY* a)
{
    if (!a)
        return S_OK;
    if (a->cLocks)
        return DISP_E_ARRAYISLOCKED;
    clearElements(a);
    std::free(a->pvData);
    std::free(blockOf(a));
    return S_OK;
}

// The product is 0 for an array with an empty dimension, so loops over the elements simply do not
// run.
size_t SafeArrayElementCount(SAFEARRAY* a)
{
    if (!a)
        return 0;
    size_t n = 1;
    for (UINT d = 0; d < a->cDims; ++d)
        n *= a->rgsabound[d].cElements;
    return n;
}

// Makes an independent array with the same type and bounds and no locks, even if the source is
// locked. A null source gives a null copy and S_OK.
HRESULT SafeArrayCopy(SAFEARRAY* a, SAFEARRAY** copy)
{
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    if (!a)
        return S_OK;
    // SafeArrayCreate expects the first dimension first, so the stored order is reversed before it
    // is passed on.
    std::vector<SAFEARRAYBOUND> bounds(a->cDims);
    for (UINT d = 0; d < a->cDims; ++d)
        bounds[d] = a->rgsabound[a->cDims - 1 - d];
    const VARTYPE vt = blockOf(a)->vt;
    SAFEARRAY* c = SafeArrayCreate(vt, a->cDims, bounds.data());
    if (!c)
        return E_OUTOFMEMORY;
    const size_t n = SafeArrayElementCount(a);
    for (size_t i = 0; i < n; ++i) {
        const char* from = static_cast<const char*>(a->pvData) + i * a->cbElements;
        char* to = static_cast<char*>(c->pvData) + i * c->cbElements;
        switch (vt) {
        case VT_BSTR:
            if (!copyText(*reinterpret_cast<const BSTR*>(from), *reinterpret_cast<BSTR*>(to))) {
                // Elements not reached yet are still zero from the allocation, so a half-filled
                // copy can be destroyed in the normal way.
                SafeArrayDestroy(c);
                return E_OUTOFMEMORY;
            }
            break;
        case VT_VARIANT: {
            HRESULT hr = VariantCopy(reinterpret_cast<VARIANT*>(to), reinterpret_cast<const VARIANT*>(from));
            if (FAILED(hr)) {
                SafeArrayDestroy(c);
                return hr;
            }
            break;
        }
        case VT_UNKNOWN:
        case VT_DISPATCH:
            // Both arrays will release this pointer, so the copy needs a reference of its own.
            if (IUnknown* u = *reinterpret_cast<IUnknown* const*>(from))
                u->AddRef();
            std::memcpy(to, from, a->cbElements);
            break;
        default: std::memcpy(to, from, a->cbElements); break;
        }
    }
    *copy = c;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* a) { return a ? a->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* a) { return a ? a->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* a, VARTYPE* vt)
{
    if (!a || !vt)
        return E_INVALIDARG;
    *vt = blockOf(a)->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* a, UINT dim, LONG* bound)
{
    if (!a || !bound)
        return E_INVALIDARG;
    if (dim < 1 || dim > a->cDims)
        return DISP_E_BADINDEX;
    *bound = a->rgsabound[a->cDims - dim].lLbound;
    return S_OK;
}

// The bound is inclusive: a lower bound of 1 with 3 elements gives 3. An empty dimension gives one
// less than its lower bound, such as -1 for 0.
HRESULT SafeArrayGetUBound(SAFEARRAY* a, UINT dim, LONG* bound)
{
    if (!a || !bound)
        return E_INVALIDARG;
    if (dim < 1 || dim > a->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& b = a->rgsabound[a->cDims - dim];
    *bound = static_cast<LONG>(int64_t(b.lLbound) + int64_t(b.cElements) - 1);
    return S_OK;
}

// The pointer leads into the array's own storage: nothing is copied, no reference is added and no
// lock is taken. It must not be used after the array is destroyed.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* a, const LONG* indices, void** element)
{
    if (!a || !indices || !element)
        return E_INVALIDARG;
    size_t offset = 0;
    if (!offsetOf(a, indices, offset))
        return DISP_E_BADINDEX;
    *element = static_cast<char*>(a->pvData) + offset;
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* a, const LONG* indices, void* value)
{
    if (!value)
        return E_INVALIDARG;
    void* e = nullptr;
    HRESULT hr = SafeArrayPtrOfIndex(a, indices, &e);
    if (FAILED(hr))
        return hr;
    switch (blockOf(a)->vt) {
    // The old content of the caller's BSTR is overwritten without being freed, whereas VariantCopy
    // below replaces an initialised VARIANT.
    case VT_BSTR: return copyText(*static_cast<BSTR*>(e), *static_cast<BSTR*>(value)) ? S_OK : E_OUTOFMEMORY;
    case VT_VARIANT: return VariantCopy(static_cast<VARIANT*>(value), static_cast<VARIANT*>(e));
    case VT_UNKNOWN:
    case VT_DISPATCH:
        if (IUnknown* u = *static_cast<IUnknown**>(e))
            u->AddRef();
        std::memcpy(value, e, a->cbElements);
        return S_OK;
    default: std::memcpy(value, e, a->cbElements); return S_OK;
    }
}

// What value means depends on the element type: the BSTR or interface pointer itself, which may be
// null, or else the address of the VARIANT or scalar to copy.
HRESULT SafeArrayPutElement(SAFEARRAY* a, const LONG* indices, void* value)
{
    void* e = nullptr;
    HRESULT hr = SafeArrayPtrOfIndex(a, indices, &e);
    if (FAILED(hr))
        return hr;
    switch (blockOf(a)->vt) {
    case VT_BSTR: {
        BSTR copy = nullptr;
        // The copy is made before the old text is freed, so a failure leaves the element unchanged
        // and an element's own text may be put back into it.
        if (!copyText(static_cast<BSTR>(value), copy))
            return E_OUTOFMEMORY;
        SysFreeString(*static_cast<BSTR*>(e));
        *static_cast<BSTR*>(e) = copy;
        return S_OK;
    }
    case VT_VARIANT:
        if (!value)
            return E_INVALIDARG;
        return VariantCopy(static_cast<VARIANT*>(e), static_cast<VARIANT*>(value));
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        // The new reference is taken before the old one is dropped; otherwise storing the same
        // pointer again could destroy the object in between.
        auto* u = static_cast<IUnknown*>(value);
        if (u)
            u->AddRef();
        if (IUnknown* old = *static_cast<IUnknown**>(e))
            old->Release();
        *static_cast<IUnknown**>(e) = u;
        return S_OK;
    }
    default:
        if (!value)
            return E_INVALIDARG;
        std::memcpy(e, value, a->cbElements);
        return S_OK;
    }
}

// Locks nest: the array can be destroyed only after as many unlocks as locks.
HRESULT SafeArrayLock(SAFEARRAY* a)
{
    if (!a)
        return E_INVALIDARG;
    ++a->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* a)
{
    if (!a)
        return E_INVALIDARG;
    // Without this test the unsigned counter would wrap to a huge value and the array could no
    // longer be destroyed.
    if (a->cLocks == 0)
        return E_UNEXPECTED;
    --a->cLocks;
    return S_OK;
}

// Takes a lock together with the pointer, so each successful call needs one SafeArrayUnaccessData.
HRESULT SafeArrayAccessData(SAFEARRAY* a, void** data)
{
    if (!a || !data)
        return E_INVALIDARG;
    ++a->cLocks;
    *data = a->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* a) { return SafeArrayUnlock(a); }
