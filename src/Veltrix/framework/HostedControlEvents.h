#pragma once
// The events a hosted control raises to the window that hosts it, through
// one connection point: the sink is an IDispatch that answers the event
// interface's id, and each event is an Invoke of its dispatch id.
//   AttrsChanged (1), no arguments: the control's contents changed (its page
//     enables Apply);
//   OpenView (2), one BSTR "CODE, number": the control asks for a view of
//     that object.
// The host (CActiveXCtl) connects when it makes the control and turns the
// events into QELM_ATTRSCHANGED and QELM_OPENVIEW to its parent window.
// A control embeds a HostedControlEventSource and fires through it.
#include "ConnectionSinks.h"
#include "IConnectionPoint.h"
#include "IDispatch.h"

namespace HostedControlEvents {
inline constexpr IID iid = MakeGuid("5c0e9a62-7d41-4b8f-a3e6-9b21d4f07c35");
enum : DISPID { DISPID_ATTRSCHANGED = 1, DISPID_OPENVIEW = 2 };
}  // namespace HostedControlEvents

class HostedControlEventSource final : public IConnectionPointContainer, public IConnectionPoint {
public:
    // Made with one reference, the control's.
    HostedControlEventSource() : m_sinks(HostedControlEvents::iid) {}

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override { return m_sinks.Advise(sink, cookie); }
    HRESULT Unadvise(DWORD cookie) override { return m_sinks.Unadvise(cookie); }
    HRESULT EnumConnections(IEnumConnections** connections) override { return m_sinks.EnumConnections(connections); }

    void FireAttrsChanged();
    void FireOpenView(const char* objectText);
    size_t Connections() const { return m_sinks.connections().size(); }

private:
    ~HostedControlEventSource() = default;
    void Fire(DISPID id, VARIANT* args, UINT count);

    ConnectionSinks m_sinks;
    ULONG m_refs = 1;
};
