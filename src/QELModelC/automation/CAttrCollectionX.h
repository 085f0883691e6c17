#pragma once
// The attribute objects (CLOBAttrX) of one model object's automation
// wrapper, filed by attribute id in 64 buckets (bucket = id modulo 64),
// iterated bucket by bucket. Item takes an id, a name (mapped to its id by
// the application object's StringToID) or an object (its default
// property); an id not yet filed is fetched through the owner, which files
// what it made here.
//
// The owner holds the collection. The owner's reference does not keep the
// owner alive, nor does the collection's reference on a filed attribute
// object; a client's reference on either does (OwnerHold). So what a
// script keeps of obj.Attributes still answers after it let obj go, and
// once no client holds the owner, the collection or one of its attribute
// objects, all of them go.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "CCollectionX.h"
#include "OwnerHold.h"

class CLOBObjX;

class CAttrCollectionX : public CCollectionXBase {
public:
    explicit CAttrCollectionX(CLOBObjX* owner);

    // Files an attribute object (ILOBAttrX) under the id it reports, with one
    // reference; an object filed under that id before is dropped.
    void Add(IDispatch* object);
    // The filed VARIANT (VT_DISPATCH) of an id, or null.
    VARIANT* Find(uint32_t id);
    size_t size() const;

    HRESULT get_Count(LONG* count) override;
    HRESULT get_Item(VARIANT index, VARIANT* item) override;
    HRESULT get__NewEnum(IUnknown** enumerator) override;

    // Order of two attribute objects by their ids (an object that is none: all bits set).
    static bool Equal(IDispatch* a, IDispatch* b);
    static bool Less(IDispatch* a, IDispatch* b);

protected:
    ~CAttrCollectionX() override;
    void RefsChanged(ULONG refs) override;

private:
    static constexpr size_t kBuckets = 64;
    static uint32_t idOf(IDispatch* object);
    // get_Item with `depth` objects already passed by their default properties.
    HRESULT itemOf(const VARIANT& index, VARIANT* item, int depth);
    void drop(VARIANT& entry);

    OwnerHold m_hold;  // first: the owner is let go last
    CLOBObjX* m_owner;
    std::array<std::vector<std::pair<uint32_t, VARIANT>>, kBuckets> m_buckets;
};
