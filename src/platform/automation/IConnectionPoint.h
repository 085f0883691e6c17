/*
 * Declares the contracts by which a client finds an event source and connects to it. The path runs
 * from the container, through FindConnectionPoint or EnumConnectionPoints, to a connection point,
 * where Advise yields the cookie that Unadvise later needs. GetConnectionPointContainer leads back
 * the other way. The destructors are protected and not virtual, so an object cannot be deleted
 * through these interfaces and its lifetime goes through Release.
 */
#pragma once
// Outgoing interfaces (events): an object that raises events is a
// connection-point container with one connection point per event interface;
// a client connects its sink with Advise (getting a cookie back) and
// disconnects it with Unadvise.
#include "IUnknown.h"

// Declared ahead because the enumerator below names connection points before their definition, and
// points and containers refer to each other.
struct IConnectionPoint;
struct IConnectionPointContainer;

// A plain pair with no destructor: copying it does not count a reference on pUnk, so whoever keeps
// or drops a copy must call AddRef and Release itself.
struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

struct IEnumConnections : IUnknown {
    static constexpr IID iid = MakeGuid("b196b287-bab4-101a-b69c-00aa00341d07");
    virtual HRESULT Next(ULONG count, CONNECTDATA* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** copy) = 0;

protected:
    ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : IUnknown {
    static constexpr IID iid = MakeGuid("b196b285-bab4-101a-b69c-00aa00341d07");
    virtual HRESULT Next(ULONG count, IConnectionPoint** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

struct IConnectionPoint : IUnknown {
    static constexpr IID iid = MakeGuid("b196b286-bab4-101a-b69c-00aa00341d07");
    // The parameter hides the static member iid; it receives the IID of the event interface, not
    // that of IConnectionPoint.
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr IID iid = MakeGuid("b196b284-bab4-101a-b69c-00aa00341d07");
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};
