#pragma once
// Finding and making objects of registered classes.
//
// An in-process server is a shared object registered under
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 (its default value is the
// file's full path); CoGetClassObject loads it with dlopen (once per path,
// kept loaded until CoFreeUnusedLibraries finds its DllCanUnloadNow
// answering S_OK) and asks its exported DllGetClassObject for the class
// factory. A class factory registered in the process with
// CoRegisterClassObject is found first (a host or a test providing a class
// without a library). ProgIDs map to CLSIDs through
// HKEY_CLASSES_ROOT\<progid>\CLSID and HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID.
//
// Threads: these functions may be called from any thread. Objects are
// called directly on the caller's thread whatever their registered
// threading model (there is no marshalling); CoInitializeEx and
// CoUninitialize only count per thread.
#include <string>

#include "Guid.h"
#include "IClassFactory.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// S_OK the first time on a thread, S_FALSE after.
HRESULT CoInitializeEx(void* reserved, DWORD flags);
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

void* CoTaskMemAlloc(size_t bytes);
void* CoTaskMemRealloc(void* block, size_t bytes);
void CoTaskMemFree(void* block);

// REGDB_E_CLASSNOTREG when the class has no InprocServer32 path,
// CO_E_DLLNOTFOUND when the file cannot be loaded, CO_E_ERRORINDLL when it
// has no DllGetClassObject, else what DllGetClassObject answers.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID riid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object);
// Unloads the loaded servers whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Registers a class factory in this process (one reference is kept) and
// answers a cookie for CoRevokeClassObject.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags, DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);

// CoTaskMem text of the ProgID registered for the class; REGDB_E_CLASSNOTREG without one.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// The same in the system code page: "" when none is registered.
std::string ProgIDOfClass(REFCLSID clsid);
