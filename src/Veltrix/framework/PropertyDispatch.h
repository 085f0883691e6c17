#pragma once
// A small automation object of named properties for the console's own
// hosted controls: each property has a dispatch id and handlers for put
// and get; names compare without regard to case.
#include <functional>
#include <string>
#include <vector>

#include "IDispatch.h"

class PropertyDispatch final : public IDispatch {
public:
    using Put = std::function<HRESULT(const VARIANT& value)>;
    using Get = std::function<HRESULT(VARIANT* result)>;
    struct Property {
        std::string name;
        DISPID id;
        Put put;
        Get get;
        // A method without arguments (DISPATCH_METHOD).
        std::function<HRESULT()> call = nullptr;
    };
    explicit PropertyDispatch(std::vector<Property> properties) : m_properties(std::move(properties)) {}
    // A get handler's answer of a text.
    static HRESULT TextResult(VARIANT* result, const std::string& text);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

private:
    ~PropertyDispatch() = default;
    std::vector<Property> m_properties;
    ULONG m_refs = 1;
};
