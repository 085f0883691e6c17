#pragma once
// A hosted control's persistent state in one stream (the "Data" stream of
// the view that hosts it): IPersistStream, and PersistStreamOf, a counted
// object whose Load and Save are a control's functions. The control detaches
// its functions when it goes, so that a reference the host still holds
// reaches nothing.
#include <functional>

#include "IStream.h"
#include "IUnknown.h"
#include "UiDefs.h"

struct IPersistStream : IUnknown {
    static constexpr IID iid = MakeGuid("00000109-0000-0000-c000-000000000046");
    // S_OK when the state changed since it was last saved, else S_FALSE.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;

protected:
    ~IPersistStream() = default;
};

class PersistStreamOf final : public IPersistStream {
public:
    using Transfer = std::function<HRESULT(IStream* stream)>;
    // Made with one reference, the control's.
    PersistStreamOf(Transfer load, Transfer save) : m_load(std::move(load)), m_save(std::move(save)) {}

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        return QueryInterfaceOf<IPersistStream>(this, riid, object);
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG n = --m_refs;
        if (n == 0) delete this;
        return n;
    }
    HRESULT IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    HRESULT Load(IStream* stream) override
    {
        if (!stream) return E_POINTER;
        if (!m_load) return E_UNEXPECTED;
        const HRESULT hr = m_load(stream);
        if (SUCCEEDED(hr)) m_dirty = false;
        return hr;
    }
    HRESULT Save(IStream* stream, BOOL clearDirty) override
    {
        if (!stream) return E_POINTER;
        if (!m_save) return E_UNEXPECTED;
        const HRESULT hr = m_save(stream);
        if (SUCCEEDED(hr) && clearDirty) m_dirty = false;
        return hr;
    }
    void SetDirty() { m_dirty = true; }
    void Detach()
    {
        m_load = nullptr;
        m_save = nullptr;
    }

private:
    ~PersistStreamOf() = default;
    Transfer m_load, m_save;
    bool m_dirty = false;
    ULONG m_refs = 1;
};
