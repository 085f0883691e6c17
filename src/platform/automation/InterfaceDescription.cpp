/*
 * Builds an interface's member list in call order and looks members up by id and kind; the
 * builders return the object so that calls chain.
 */
#include "InterfaceDescription.h"

const MemberDescription* InterfaceDescription::find(DISPID id, WORD kind) const
{
    for (const MemberDescription& m : m_members)
        if (m.id == id && m.kind == kind)
            return &m;
    return nullptr;
}

InterfaceDescription& InterfaceDescription::Inherit(const InterfaceDescription& base)
{
    m_members.insert(m_members.end(), base.m_members.begin(), base.m_members.end());
    return *this;
}

// invoke stays empty, which makes TypeInfo::Invoke answer DISP_E_MEMBERNOTFOUND for an event.
InterfaceDescription& InterfaceDescription::Event(std::string name, DISPID id, std::vector<std::string> params)
{
    MemberDescription m;
    m.name = std::move(name);
    m.id = id;
    m.kind = DISPATCH_METHOD;
    m.inCount = params.size();
    m.params = std::move(params);
    m.defaults.resize(m.inCount);
    m_members.push_back(std::move(m));
    return *this;
}

InterfaceDescription& InterfaceDescription::Optional(const ComVariant& value)
{
    // defaults holds one entry per in-parameter, so back() exists only when inCount is above zero;
    // otherwise the call changes nothing.
    if (!m_members.empty() && m_members.back().inCount > 0)
        m_members.back().defaults.back() = value;
    return *this;
}
