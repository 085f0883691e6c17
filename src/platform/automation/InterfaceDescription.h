#pragma once
// One interface of a type library: its IID, name and kind (a dual
// interface, or a dispatch-only interface such as an event interface), and
// its members in order with their dispatch ids, invocation kinds,
// parameter names and, for dual interfaces, the binding that calls them.
//
//   lib.AddInterface(IID_IMine, "IMine")
//       .PropGet("Name", 1, &IMine::get_Name)
//       .PropPut("Name", 1, &IMine::put_Name, {"Name"})
//       .Method("Send", 2, &IMine::Send, {"Data", "Size"}).Optional(ComVariant::Long(-1))
//       .PropGet("_NewEnum", DISPID_NEWENUM, &IMine::get__NewEnum);
#include <optional>
#include <string>
#include <vector>

#include "DispatchBinding.h"
#include "ITypeInfo.h"

struct MemberDescription {
    std::string name;
    DISPID id = 0;
    WORD kind = DISPATCH_METHOD;  // one of DISPATCH_METHOD, _PROPERTYGET, _PROPERTYPUT, _PROPERTYPUTREF
    std::vector<std::string> params;  // names of the in-parameters (may be fewer than inCount)
    size_t inCount = 0;
    // Per in-parameter: the value an absent optional argument takes.
    std::vector<std::optional<ComVariant>> defaults;
    MemberInvoker invoke;  // empty for members of dispatch-only interfaces
};

class InterfaceDescription {
public:
    InterfaceDescription(const IID& iid, std::string name, TYPEKIND kind) : m_iid(iid), m_name(std::move(name)), m_kind(kind) {}

    const IID& iid() const { return m_iid; }
    const std::string& name() const { return m_name; }
    TYPEKIND kind() const { return m_kind; }
    const std::vector<MemberDescription>& members() const { return m_members; }
    // The member of that id answering the invocation kind, or null.
    const MemberDescription* find(DISPID id, WORD kind) const;

    // Copies the members of an interface this one extends.
    InterfaceDescription& Inherit(const InterfaceDescription& base);

    template <class Itf, class... A>
    InterfaceDescription& Method(std::string name, DISPID id, HRESULT (Itf::*fn)(A...), std::vector<std::string> params = {})
    {
        return add<Itf, A...>(std::move(name), id, DISPATCH_METHOD, fn, std::move(params));
    }
    template <class Itf, class... A>
    InterfaceDescription& PropGet(std::string name, DISPID id, HRESULT (Itf::*fn)(A...), std::vector<std::string> params = {})
    {
        return add<Itf, A...>(std::move(name), id, DISPATCH_PROPERTYGET, fn, std::move(params));
    }
    template <class Itf, class... A>
    InterfaceDescription& PropPut(std::string name, DISPID id, HRESULT (Itf::*fn)(A...), std::vector<std::string> params = {})
    {
        return add<Itf, A...>(std::move(name), id, DISPATCH_PROPERTYPUT, fn, std::move(params));
    }
    // A member of a dispatch-only interface (an event): names only.
    InterfaceDescription& Event(std::string name, DISPID id, std::vector<std::string> params);
    // Makes the last in-parameter of the member added last optional, with
    // this value when absent.
    InterfaceDescription& Optional(const ComVariant& value);

private:
    template <class Itf, class... A>
    InterfaceDescription& add(std::string name, DISPID id, WORD kind, HRESULT (Itf::*fn)(A...), std::vector<std::string> params)
    {
        using B = dispatch_binding::Binder<Itf, A...>;
        MemberDescription m;
        m.name = std::move(name);
        m.id = id;
        m.kind = kind;
        m.params = std::move(params);
        m.inCount = B::kIn;
        m.defaults.resize(B::kIn);
        m.invoke = B::make(fn);
        m_members.push_back(std::move(m));
        return *this;
    }

    IID m_iid;
    std::string m_name;
    TYPEKIND m_kind;
    std::vector<MemberDescription> m_members;
};
