/*
 * Keeps the list of connected event sinks and makes enumerators for connections and connection
 * points. Advise stores a sink under a new cookie, Unadvise removes it by that cookie, and the
 * destructor releases those still connected. Nothing here locks m_sinks.
 */
#include "ConnectionSinks.h"

#include <new>

ConnectionSinks::~ConnectionSinks()
{
    for (CONNECTDATA& c : m_sinks)
        ConnectionItem::release(c);
}

HRESULT ConnectionSinks::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    IUnknown* events = nullptr;
    // The reference QueryInterface gives back is the one the list keeps, so no AddRef follows.
    if (FAILED(sink->QueryInterface(m_iid, reinterpret_cast<void**>(&events))) || !events)
        return CONNECT_E_CANNOTCONNECT;
    m_sinks.push_back(CONNECTDATA{events, ++m_lastCookie});
    *cookie = m_lastCookie;
    return S_OK;
}

HRESULT ConnectionSinks::Unadvise(DWORD cookie)
{
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it)
        if (it->dwCookie == cookie) {
            // Copied and erased before the release, because the release may run the sink's own
            // code, which then finds the list already up to date.
            CONNECTDATA gone = *it;
            m_sinks.erase(it);
            ConnectionItem::release(gone);
            return S_OK;
        }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionSinks::EnumConnections(IEnumConnections** connections) const
{
    if (!connections)
        return E_POINTER;
    auto* e = new (std::nothrow) EnumConnectionsImpl(m_sinks);
    *connections = e;
    if (!e)
        return E_OUTOFMEMORY;
    e->AddRef();
    return S_OK;
}

HRESULT MakeEnumConnectionPoints(const std::vector<IConnectionPoint*>& points, IEnumConnectionPoints** out)
{
    if (!out)
        return E_POINTER;
    auto* e = new (std::nothrow) EnumConnectionPointsImpl(points);
    *out = e;
    if (!e)
        return E_OUTOFMEMORY;
    // This reference belongs to the caller, who ends it with Release.
    e->AddRef();
    return S_OK;
}
