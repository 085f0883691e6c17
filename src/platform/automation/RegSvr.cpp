// regsvr: registers or unregisters a self-registering library by calling
// its DllRegisterServer or DllUnregisterServer.
//
//   regsvr [-u] LIBRARY
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "IClassFactory.h"

// The exit code is 0 when the entry point succeeds, 2 for a wrong command line, and 1 when
// loading, lookup or the call itself fails.
int main(int argc, char** argv)
{
    bool unregister = false;
    const char* path = nullptr;
    // -u may stand before or after the library. A second path clears path and ends the loop, so
    // two libraries give the usage text instead of registering one of them.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (!path)
            path = argv[i];
        else
            path = nullptr, i = argc;
    }
    if (!path) {
        std::fprintf(stderr, "usage: regsvr [-u] LIBRARY\n");
        return 2;
    }
    std::string file = path;
    if (file.find('/') == std::string::npos)
        file = "./" + file;  // a bare name means the file here, not a search
    // RTLD_NOW resolves the library's functions at load, so an undefined one is reported here and
    // not halfway through registration.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "regsvr: %s\n", dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(library, entry));
    if (!fn) {
        std::fprintf(stderr, "regsvr: %s has no %s\n", path, entry);
        return 1;
    }
    HRESULT hr = fn();
    if (FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s of %s failed: 0x%08X\n", entry, path, static_cast<unsigned>(hr));
        return 1;
    }
    std::printf("%s of %s succeeded.\n", entry, path);
    return 0;
}
