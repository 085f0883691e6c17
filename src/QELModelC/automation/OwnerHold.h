#pragma once
// The hold that a part of a model object's wrapper (CLOBObjX) has on the
// wrapper: its attribute collection, and the attribute objects filed
// there. The wrapper's own reference on the part does not keep the wrapper
// (that would be a cycle); every other reference does. So what a client
// keeps of a wrapper (obj.Attributes, an attribute object, an enumerator's
// items) keeps the wrapper it reaches, and once no client holds the wrapper
// or any part of it, all of it goes.
#include "IUnknown.h"

class OwnerHold {
public:
    explicit OwnerHold(IUnknown* owner) : m_owner(owner) {}
    ~OwnerHold()
    {
        if (m_held)
            m_owner->Release();
    }
    OwnerHold(const OwnerHold&) = delete;
    OwnerHold& operator=(const OwnerHold&) = delete;

    IUnknown* Owner() const { return m_owner; }
    // Whether one of the part's references is the owner's own.
    void SetOwnersOwn(bool own) { m_ownersOwn = own; }
    // Holds the owner exactly while the part has a reference besides the
    // owner's own. Call it last: letting the owner go may take the part
    // with it.
    void Follow(ULONG refs)
    {
        const bool wanted = refs > (m_ownersOwn ? 1u : 0u);
        if (wanted == m_held)
            return;
        m_held = wanted;
        if (wanted)
            m_owner->AddRef();
        else
            m_owner->Release();
    }

private:
    IUnknown* m_owner;
    bool m_ownersOwn = false;
    bool m_held = false;
};
