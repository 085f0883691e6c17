/*
 * Turns a command-line switch into registering or unregistering the model's type library and gives
 * the outcome as 0 or 1. FromCommandLine picks the request, and Run carries it out through
 * Register or Unregister, which both drop the loaded type information afterwards.
 */
#include "ConsoleRegistration.h"

#include <strings.h>

#include <cstdio>

#include "QELModelCTypeLib.h"
#include "TypeInfoHolder.h"

ConsoleRegistration::Request ConsoleRegistration::FromCommandLine(int argc, char** argv)
{
    for (int i = 1; argv && i < argc; ++i) {
        // Arguments without a switch sign are passed over, and the first match decides:
        // "-UnregServer -RegServer" unregisters.
        if (!argv[i] || (argv[i][0] != '-' && argv[i][0] != '/')) continue;
        const char* word = argv[i] + 1;
        if (strcasecmp(word, "RegServer") == 0) return Request::Register;
        if (strcasecmp(word, "UnregServer") == 0) return Request::Unregister;
    }
    return Request::None;
}

HRESULT ConsoleRegistration::Register()
{
    const HRESULT hr = RegisterQELModelC();
    // Objects made from here on read the registration as it now stands.
    TypeInfoHolder::ForgetLoaded();
    return hr;
}

HRESULT ConsoleRegistration::Unregister()
{
    const HRESULT hr = UnregisterQELModelC();
    // Runs before hr is looked at, so the loaded information is dropped after a failure too.
    TypeInfoHolder::ForgetLoaded();
    return hr;
}

int ConsoleRegistration::Run(Request request)
{
    if (request == Request::None) return 0;
    const bool add = request == Request::Register;
    const HRESULT hr = add ? Register() : Unregister();
    if (FAILED(hr)) {
        std::fprintf(stderr, "Veltrix: %s failed: 0x%08X\n", add ? "registering" : "unregistering",
                     static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}
