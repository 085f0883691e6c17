#pragma once
// The sinks of one connection point: the part of a standard connection
// point that an object embeds (the object implements IConnectionPoint by
// forwarding here, sharing its own reference count).
//
// Advise asks the sink for the event interface (CONNECT_E_CANNOTCONNECT
// without it), keeps that reference and answers a cookie that is never
// reused; Unadvise drops the sink of a cookie (CONNECT_E_NOCONNECTION for
// a cookie not in use). Sinks are kept in the order they connected.
#include <vector>

#include "ComEnum.h"
#include "IConnectionPoint.h"

struct ConnectionItem {
    static CONNECTDATA copy(const CONNECTDATA& c)
    {
        if (c.pUnk)
            c.pUnk->AddRef();
        return c;
    }
    static void release(CONNECTDATA& c)
    {
        if (c.pUnk)
            c.pUnk->Release();
    }
};
using EnumConnectionsImpl = ComEnum<IEnumConnections, CONNECTDATA, ConnectionItem>;
using EnumConnectionPointsImpl = ComEnum<IEnumConnectionPoints, IConnectionPoint*, InterfaceItem<IConnectionPoint>>;

class ConnectionSinks {
public:
    explicit ConnectionSinks(const IID& eventIid) : m_iid(eventIid) {}
    ~ConnectionSinks();
    ConnectionSinks(const ConnectionSinks&) = delete;
    ConnectionSinks& operator=(const ConnectionSinks&) = delete;

    const IID& eventIid() const { return m_iid; }
    HRESULT Advise(IUnknown* sink, DWORD* cookie);
    HRESULT Unadvise(DWORD cookie);
    HRESULT EnumConnections(IEnumConnections** connections) const;
    // The connected sinks (each the event interface), in connection order.
    const std::vector<CONNECTDATA>& connections() const { return m_sinks; }

private:
    IID m_iid;
    std::vector<CONNECTDATA> m_sinks;
    DWORD m_lastCookie = 0;
};

// A connection-point enumerator over the given points (for containers).
HRESULT MakeEnumConnectionPoints(const std::vector<IConnectionPoint*>& points, IEnumConnectionPoints** out);
