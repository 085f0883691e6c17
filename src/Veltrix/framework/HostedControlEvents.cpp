#include "HostedControlEvents.h"

#include <vector>

#include "Bstr.h"
#include "ComPtr.h"

HRESULT HostedControlEventSource::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<IConnectionPointContainer, IConnectionPoint>(this, riid, object);
}

ULONG HostedControlEventSource::Release()
{
    const ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
}

HRESULT HostedControlEventSource::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    return MakeEnumConnectionPoints({static_cast<IConnectionPoint*>(this)}, points);
}

HRESULT HostedControlEventSource::FindConnectionPoint(REFIID riid, IConnectionPoint** point)
{
    if (!point) return E_POINTER;
    *point = nullptr;
    if (riid != HostedControlEvents::iid) return CONNECT_E_NOCONNECTION;
    *point = this;
    AddRef();
    return S_OK;
}

HRESULT HostedControlEventSource::GetConnectionInterface(IID* iid)
{
    if (!iid) return E_POINTER;
    *iid = HostedControlEvents::iid;
    return S_OK;
}

HRESULT HostedControlEventSource::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container) return E_POINTER;
    *container = this;
    AddRef();
    return S_OK;
}

void HostedControlEventSource::Fire(DISPID id, VARIANT* args, UINT count)
{
    // A sink may disconnect while it is called: call a copy of the list, and
    // keep the source alive meanwhile.
    ComPtr<IConnectionPoint> self(static_cast<IConnectionPoint*>(this));
    std::vector<ComPtr<IDispatch>> sinks;
    for (const CONNECTDATA& c : m_sinks.connections()) sinks.emplace_back(static_cast<IDispatch*>(c.pUnk));
    DISPPARAMS params{args, nullptr, count, 0};
    for (const auto& sink : sinks) sink->Invoke(id, IID_NULL, 9, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

void HostedControlEventSource::FireAttrsChanged() { Fire(HostedControlEvents::DISPID_ATTRSCHANGED, nullptr, 0); }

void HostedControlEventSource::FireOpenView(const char* objectText)
{
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = AnsiToBstr(objectText ? objectText : "");
    Fire(HostedControlEvents::DISPID_OPENVIEW, &text, 1);
    VariantClear(&text);
}
