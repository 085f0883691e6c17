#pragma once
// The description of a type library, written in code by the library that
// it describes: identity (LIBID and version), name and help string, its
// interfaces and classes. TypeLibraryPublisher makes it known in the
// process; RegisterTypeLib records it on the machine (TypeLibRegistry.h).
#include <deque>
#include <string>

#include "CoClassDescription.h"
#include "InterfaceDescription.h"

class TypeLibrary {
public:
    TypeLibrary(const GUID& libid, WORD major, WORD minor, std::string name, std::string helpString)
        : m_libid(libid), m_major(major), m_minor(minor), m_name(std::move(name)), m_help(std::move(helpString))
    {
    }

    const GUID& libid() const { return m_libid; }
    WORD major() const { return m_major; }
    WORD minor() const { return m_minor; }
    const std::string& name() const { return m_name; }
    const std::string& helpString() const { return m_help; }

    // A dual interface (late-bound calls go through the members' bindings).
    InterfaceDescription& AddInterface(const IID& iid, std::string name)
    {
        return m_interfaces.emplace_back(iid, std::move(name), TKIND_INTERFACE);
    }
    // A dispatch-only interface (events).
    InterfaceDescription& AddDispInterface(const IID& iid, std::string name)
    {
        return m_interfaces.emplace_back(iid, std::move(name), TKIND_DISPATCH);
    }
    CoClassDescription& AddCoClass(const CLSID& clsid, std::string name)
    {
        return m_coclasses.emplace_back(clsid, std::move(name));
    }

    const std::deque<InterfaceDescription>& interfaces() const { return m_interfaces; }
    const std::deque<CoClassDescription>& coclasses() const { return m_coclasses; }
    const InterfaceDescription* findInterface(const IID& iid) const
    {
        for (const auto& i : m_interfaces)
            if (i.iid() == iid)
                return &i;
        return nullptr;
    }

private:
    GUID m_libid;
    WORD m_major;
    WORD m_minor;
    std::string m_name;
    std::string m_help;
    std::deque<InterfaceDescription> m_interfaces;  // stable addresses
    std::deque<CoClassDescription> m_coclasses;
};
