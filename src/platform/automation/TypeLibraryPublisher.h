#pragma once
// Makes a library's type library description known in the process: a
// static object of the library that describes it. The description is built
// on first use (LoadRegTypeLib) and dropped when the publisher goes (the
// library is unloaded).
//
//   static void Describe(TypeLibrary& lib) { lib.AddInterface(...)...; }
//   static TypeLibraryPublisher s_publisher(LIBID_Mine, 1, 0, "MineLib", "Mine 1.0 Type Library", &Describe);
#include <memory>
#include <mutex>

#include "TypeLib.h"

class TypeLibraryPublisher {
public:
    using Describe = void (*)(TypeLibrary& lib);

    TypeLibraryPublisher(const GUID& libid, WORD major, WORD minor, const char* name, const char* helpString,
                         Describe describe);
    ~TypeLibraryPublisher();
    TypeLibraryPublisher(const TypeLibraryPublisher&) = delete;
    TypeLibraryPublisher& operator=(const TypeLibraryPublisher&) = delete;

    const GUID& libid() const { return m_libid; }
    WORD major() const { return m_major; }
    WORD minor() const { return m_minor; }
    // The loaded library (built now when it was not), owned by the publisher.
    TypeLib& typeLib();
    // A description of its own (for registration).
    std::unique_ptr<TypeLibrary> describe() const;

    // The publisher of a library in this process, or null.
    static TypeLibraryPublisher* find(const GUID& libid, WORD major, WORD minor);

private:
    GUID m_libid;
    WORD m_major;
    WORD m_minor;
    const char* m_name;
    const char* m_help;
    Describe m_describe;
    std::once_flag m_built;
    std::unique_ptr<TypeLib> m_lib;
};
