/*
 * Keeps one heap-allocated entry per class name in a mutex-guarded map, so lookup by name and
 * registration, in either order, reach the same object.
 */
#include "CRuntimeClass.h"

#include <map>
#include <memory>
#include <mutex>

#include "CObject.h"

struct RuntimeClassRegistry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<CRuntimeClass>> classes;

    static RuntimeClassRegistry& Instance()
    {
        // Built on the first call, so registrations run by static initialisers in other source
        // files find it ready.
        static RuntimeClassRegistry r;
        return r;
    }

    // The caller holds the mutex.
    CRuntimeClass* Entry(const char* name)
    {
        auto& slot = classes[name ? name : ""];
        if (!slot) slot.reset(new CRuntimeClass(name ? name : ""));
        return slot.get();
    }
};

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (!base) return false;
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    RuntimeClassRegistry& r = RuntimeClassRegistry::Instance();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.Entry(name);
}

CRuntimeClass* CRuntimeClass::Register(const char* name, const CRuntimeClass* base, Maker maker)
{
    RuntimeClassRegistry& r = RuntimeClassRegistry::Instance();
    // The mutex is not recursive: the IMPLEMENT_ macros evaluate the base class, itself a
    // registration, as an argument before this lock is taken.
    std::lock_guard<std::mutex> lock(r.mutex);
    CRuntimeClass* cls = r.Entry(name);
    // Filled in place, so pointers handed out earlier by FromName see the base and maker too.
    cls->m_pBaseClass = base;
    cls->m_pfnCreateObject = maker;
    return cls;
}
