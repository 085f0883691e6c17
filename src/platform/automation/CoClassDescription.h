#pragma once
// One class of a type library: its CLSID, name and the interfaces it
// implements with their IMPLTYPEFLAGs (the default interface, the default
// event interface).
#include <string>
#include <vector>

#include "ITypeInfo.h"

class CoClassDescription {
public:
    struct Implemented {
        IID iid;
        INT flags;
    };

    CoClassDescription(const CLSID& clsid, std::string name) : m_clsid(clsid), m_name(std::move(name)) {}

    const CLSID& clsid() const { return m_clsid; }
    const std::string& name() const { return m_name; }
    const std::vector<Implemented>& interfaces() const { return m_interfaces; }

    CoClassDescription& Implements(const IID& iid, INT flags = 0)
    {
        m_interfaces.push_back(Implemented{iid, flags});
        return *this;
    }

private:
    CLSID m_clsid;
    std::string m_name;
    std::vector<Implemented> m_interfaces;
};
