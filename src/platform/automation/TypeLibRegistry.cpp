/*
 * Records type libraries in the registry, removes them, and turns a record back into a usable
 * ITypeLib. Registering and loading build the version key with the same helper, so both reach the
 * same entry. Loading reads the registry first and needs the entry even when the library's
 * publisher is already present in the process.
 */
#include "TypeLibRegistry.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

#include "QELRegKey.h"
#include "TypeLibraryPublisher.h"

namespace {

QELString versionKey(REFGUID libid, WORD major, WORD minor)
{
    // The version is written in hexadecimal, so version 10.2 becomes "a.2". UnRegisterTypeLib
    // formats it separately and must stay in step.
    return QELString("TypeLib\\") + GuidToText(libid) + "\\" + QELString::format("%x.%x", unsigned(major), unsigned(minor));
}

QELString directoryOf(const std::string& path)
{
    // "/opt/app/lib.so" gives "/opt/app"; a path without a slash gives an empty text.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? QELString() : QELString(path.substr(0, slash));
}

}  // namespace

HRESULT RegisterTypeLib(const TypeLibrary& lib, const char* modulePath)
{
    if (!modulePath || !*modulePath)
        return E_INVALIDARG;
    QELRegKey version(HKEY_CLASSES_ROOT, versionKey(lib.libid(), lib.major(), lib.minor()), 1);
    if (!version.isValid())
        return REGDB_E_WRITEREGDB;
    bool ok = version.SetValue("", QELString(lib.helpString()));
    // The write stands before "&& ok" so that it runs even after an earlier one failed. One
    // failure is enough for the error result, and the values already written stay.
    ok = QELRegKey(version, "0\\linux", 1).SetValue("", QELString(modulePath)) && ok;
    ok = QELRegKey(version, "FLAGS", 1).SetValue("", QELString("0")) && ok;
    ok = QELRegKey(version, "HELPDIR", 1).SetValue("", directoryOf(modulePath)) && ok;
    const QELString libid = GuidToText(lib.libid());
    const QELString versionText = QELString::format("%x.%x", unsigned(lib.major()), unsigned(lib.minor()));
    for (const InterfaceDescription& itf : lib.interfaces()) {
        QELRegKey key(HKEY_CLASSES_ROOT, QELString("Interface\\") + GuidToText(itf.iid()), 1);
        ok = key.SetValue("", QELString(itf.name())) && ok;
        QELRegKey typeLib(key, "TypeLib", 1);
        ok = typeLib.SetValue("", libid) && ok;
        ok = typeLib.SetValue("Version", versionText) && ok;
    }
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT UnRegisterTypeLib(const TypeLibrary& lib)
{
    QELRegKey libKey(HKEY_CLASSES_ROOT, QELString("TypeLib\\") + GuidToText(lib.libid()));
    if (!libKey.isValid())
        return TYPE_E_LIBNOTREGISTERED;
    // Only this version goes. The LIBID key above it is removed once no other version is left
    // under it.
    libKey.DeleteKey(QELString::format("%x.%x", unsigned(lib.major()), unsigned(lib.minor())));
    if (libKey.SubKeyNames().empty())
        QELRegKey(HKEY_CLASSES_ROOT, "TypeLib").DeleteKey(GuidToText(lib.libid()));
    QELRegKey interfaces(HKEY_CLASSES_ROOT, "Interface");
    const QELString libid = GuidToText(lib.libid());
    for (const InterfaceDescription& itf : lib.interfaces()) {
        QELString owner;
        const QELString name = GuidToText(itf.iid());
        // An interface key is deleted only if it still names this library, so one taken over by
        // another library survives.
        if (QELRegKey(interfaces, name + "\\TypeLib").GetValue("", owner) && owner.equalsNoCase(libid))
            interfaces.DeleteKey(name);
    }
    return S_OK;
}

HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID, ITypeLib** lib)
{
    if (!lib)
        return E_INVALIDARG;
    *lib = nullptr;
    QELString path;
    QELRegKey module(HKEY_CLASSES_ROOT, versionKey(libid, major, minor) + "\\0\\linux");
    if (!module.isValid() || !module.GetValue("", path) || path.empty())
        return TYPE_E_LIBNOTREGISTERED;
    TypeLibraryPublisher* publisher = TypeLibraryPublisher::find(libid, major, minor);
    if (!publisher) {
        // Loading the registered object publishes its description; it stays loaded.
        if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return TYPE_E_CANTLOADLIBRARY;
        // dlopen runs the static constructors of the shared object, and a publisher joins the list
        // in its constructor. The first find has released the list's mutex by then; holding it
        // across dlopen would deadlock there.
        publisher = TypeLibraryPublisher::find(libid, major, minor);
        if (!publisher)
            return TYPE_E_CANTLOADLIBRARY;
    }
    TypeLib& loaded = publisher->typeLib();
    // This reference belongs to the caller.
    loaded.AddRef();
    *lib = &loaded;
    return S_OK;
}

std::string ModuleFileOf(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return std::string();
    char resolved[PATH_MAX];
    // The resolved path is preferred; when it cannot be resolved, the name reported by the loader
    // is returned unchanged.
    if (realpath(info.dli_fname, resolved))
        return resolved;
    return info.dli_fname;
}
