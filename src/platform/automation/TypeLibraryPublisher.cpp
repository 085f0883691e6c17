/*
 * Keeps the process-wide list of type library publishers, which they join on construction and
 * leave on destruction, and finds one by LIBID and exact version. Each publisher builds its shared
 * TypeLib once, while describe makes a new description at every call.
 */
#include "TypeLibraryPublisher.h"

#include <algorithm>
#include <vector>

namespace {
std::mutex& publishersMutex()
{
    // A local static exists from its first use, so publishers that are static objects of other
    // source files can register before this file's own statics are set up.
    static std::mutex m;
    return m;
}
std::vector<TypeLibraryPublisher*>& publishers()
{
    static std::vector<TypeLibraryPublisher*> list;
    return list;
}
}  // namespace

TypeLibraryPublisher::TypeLibraryPublisher(const GUID& libid, WORD major, WORD minor, const char* name,
                                           const char* helpString, Describe describe)
    : m_libid(libid), m_major(major), m_minor(minor), m_name(name), m_help(helpString), m_describe(describe)
{
    std::lock_guard<std::mutex> lock(publishersMutex());
    publishers().push_back(this);
}

TypeLibraryPublisher::~TypeLibraryPublisher()
{
    std::lock_guard<std::mutex> lock(publishersMutex());
    std::erase(publishers(), this);
}

std::unique_ptr<TypeLibrary> TypeLibraryPublisher::describe() const
{
    auto lib = std::make_unique<TypeLibrary>(m_libid, m_major, m_minor, m_name, m_help);
    m_describe(*lib);
    return lib;
}

TypeLib& TypeLibraryPublisher::typeLib()
{
    // Concurrent first callers wait for a single build. If it throws, the flag stays unset and the
    // next call tries again.
    std::call_once(m_built, [this] { m_lib = std::make_unique<TypeLib>(describe()); });
    return *m_lib;
}

TypeLibraryPublisher* TypeLibraryPublisher::find(const GUID& libid, WORD major, WORD minor)
{
    std::lock_guard<std::mutex> lock(publishersMutex());
    for (TypeLibraryPublisher* p : publishers())
        if (p->m_libid == libid && p->m_major == major && p->m_minor == minor)
            return p;
    return nullptr;
}
