#pragma once
// One attribute of one model object: a copy of its value, its name (asked
// of the application once, when first read), its id and its owner, the
// automation wrapper of the model object. Writing Value writes the model
// object's field: the value becomes text, which the field reads by its
// own type.
//
// References: a client's reference on an attribute object keeps its owner
// alive; the reference of the owner's attribute cache does not (the cache
// marks its reference through SetCacheHeld; OwnerHold). So a wrapper whose
// attribute objects were fetched goes when the last client lets go of it
// and of them.
#include "ComBSTR.h"
#include "ComModule.h"
#include "ComVariant.h"
#include "ILOBAttrX.h"
#include "OwnerHold.h"
#include "QELModelCTypeLib.h"

class CLOBObjX;

class CLOBAttrX : public QELDispatch<ILOBAttrX> {
public:
    CLOBAttrX(CLOBObjX* owner, uint32_t id, const VARIANT& value);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT get_Value(VARIANT* value) override;
    HRESULT put_Value(VARIANT value) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT get_ID(LONG* id) override;
    HRESULT get_Object(IDispatch** object) override;
    HRESULT get_AttachedObject(IUnknown** object) override;

    // Replaces the stored value (the field is not touched).
    void SetValue(const VARIANT& value);
    uint32_t id() const { return m_id; }
    // Whether one of the references is the owner's cache's (which does not keep the owner).
    void SetCacheHeld(bool held);
    // The cache gives back its reference.
    void ReleaseFromCache();

private:
    virtual ~CLOBAttrX();

    ULONG m_refs = 0;
    OwnerHold m_hold;  // first: the owner is let go last
    ComModuleLock m_lock;
    CLOBObjX* m_owner;
    IUnknown* m_attached = nullptr;
    uint32_t m_id;
    ComBSTR m_name;
    ComVariant m_value;
};
