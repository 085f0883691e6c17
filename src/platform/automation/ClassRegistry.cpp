/*
 * Finds class factories, makes objects through them and maps between CLSIDs and ProgIDs.
 * CoGetClassObject looks first in the list of factories registered in the process, then reads the
 * library path from the registry, loads that library or reuses the loaded one, and calls its entry
 * point; CoCreateInstance builds on it. The factory list, the map of loaded libraries and the last
 * cookie are shared by all threads under one mutex, while the initialisation count belongs to each
 * thread.
 */
#include "ClassRegistry.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "Bstr.h"
#include "ComPtr.h"
#include "QELRegKey.h"

namespace {

// The two function pointers stay null when the library does not export them. Without canUnloadNow
// the library is never unloaded here.
struct LoadedServer {
    void* handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

// The raw factory pointer owns one reference, taken by CoRegisterClassObject and given back by
// CoRevokeClassObject.
struct RegisteredFactory {
    CLSID clsid;
    IUnknown* factory;
    DWORD cookie;
};

// The mutex is not recursive: code that runs while it is held must not come back into a function
// that locks it.
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}
std::map<std::string, LoadedServer>& loadedServers()
{
    static std::map<std::string, LoadedServer> servers;
    return servers;
}
std::vector<RegisteredFactory>& registeredFactories()
{
    static std::vector<RegisteredFactory> factories;
    return factories;
}
// Guarded by registryMutex(). It is raised before use, so the first cookie is 1.
DWORD g_lastCookie = 0;
thread_local int t_initCount = 0;

QELString clsidKey(REFCLSID clsid) { return QELString("CLSID\\") + GuidToText(clsid); }

}  // namespace

HRESULT CoInitializeEx(void*, DWORD) { return t_initCount++ == 0 ? S_OK : S_FALSE; }

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

// Surplus calls are ignored, which keeps the count from going below zero and spoiling the next
// S_OK.
void CoUninitialize()
{
    if (t_initCount > 0)
        --t_initCount;
}

// Asking for at least one byte makes a null result mean only that memory ran out, even for a size
// of 0.
void* CoTaskMemAlloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void* CoTaskMemRealloc(void* block, size_t bytes) { return std::realloc(block, bytes ? bytes : 1); }
void CoTaskMemFree(void* block) { std::free(block); }

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Takes its own reference under the lock, so the factory stays alive if another thread revokes
    // it before QueryInterface runs below, outside the lock.
    ComPtr<IUnknown> registered;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        for (const RegisteredFactory& f : registeredFactories())
            if (f.clsid == clsid) {
                registered = f.factory;
                break;
            }
    }
    if (registered)
        return registered->QueryInterface(riid, object);

    QELString path;
    QELRegKey server(HKEY_CLASSES_ROOT, clsidKey(clsid) + "\\InprocServer32");
    if (!server.isValid() || !server.GetValue("", path) || path.empty())
        return REGDB_E_CLASSNOTREG;
    DllGetClassObjectFn getClassObject = nullptr;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        // operator[] adds an empty entry for a new path. It is erased again when dlopen fails, so
        // the map keeps opened libraries only and a later call tries afresh.
        LoadedServer& s = loadedServers()[path];
        if (!s.handle) {
            s.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!s.handle) {
                loadedServers().erase(path);
                return CO_E_DLLNOTFOUND;
            }
            s.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(s.handle, "DllGetClassObject"));
            s.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(s.handle, "DllCanUnloadNow"));
        }
        // Copied out because s refers into the guarded map, and the server's code is then called
        // without the mutex.
        getClassObject = s.getClassObject;
    }
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return getClassObject(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Holds the factory just for this call; its reference is released on return, after the new
    // object was made.
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IClassFactory::iid, factory.putVoid());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, riid, object);
}

void CoFreeUnusedLibraries()
{
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& servers = loadedServers();
    for (auto it = servers.begin(); it != servers.end();) {
        // Asked with the mutex held, so a server's DllCanUnloadNow must not call back into the
        // locking functions here.
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            dlclose(it->second.handle);
            it = servers.erase(it);
        } else {
            ++it;
        }
    }
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD, DWORD, DWORD* cookie)
{
    if (!factory || !cookie)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(registryMutex());
    factory->AddRef();
    // The same class may be registered more than once; the search takes the earliest entry until
    // that one is revoked.
    registeredFactories().push_back(RegisteredFactory{clsid, factory, ++g_lastCookie});
    *cookie = g_lastCookie;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    IUnknown* gone = nullptr;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto& factories = registeredFactories();
        for (auto it = factories.begin(); it != factories.end(); ++it)
            if (it->cookie == cookie) {
                gone = it->factory;
                factories.erase(it);
                break;
            }
    }
    if (!gone)
        return E_INVALIDARG;
    // Released after the lock has ended, as this may destroy the factory and run code that calls
    // back here.
    gone->Release();
    return S_OK;
}

std::string ProgIDOfClass(REFCLSID clsid)
{
    QELString progId;
    QELRegKey key(HKEY_CLASSES_ROOT, clsidKey(clsid) + "\\ProgID");
    if (!key.isValid() || !key.GetValue("", progId))
        return std::string();
    return progId;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId)
{
    if (!progId)
        return E_INVALIDARG;
    *progId = nullptr;
    std::string text = ProgIDOfClass(clsid);
    if (text.empty())
        return REGDB_E_CLASSNOTREG;
    std::u16string wide = AnsiToWide(text);
    // One more character for the terminator: a text of 3 characters takes 8 bytes. The caller
    // frees the block with CoTaskMemFree.
    auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
    if (!out)
        return E_OUTOFMEMORY;
    std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
    *progId = out;
    return S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid)
{
    if (!progId || !clsid)
        return E_INVALIDARG;
    QELString text;
    // A missing key, a missing value and a text that is no GUID all give CO_E_CLASSSTRING.
    QELRegKey key(HKEY_CLASSES_ROOT, QELString(WideToAnsi(progId)) + "\\CLSID");
    if (!key.isValid() || !key.GetValue("", text))
        return CO_E_CLASSSTRING;
    return GuidFromText(text, *clsid) ? S_OK : CO_E_CLASSSTRING;
}
