#pragma once
// The console's registration on the machine, as an installation makes it:
// `Veltrix -RegServer` (or "/RegServer", in any case) registers what the
// console needs from its libraries in the machine hive and ends, and
// `Veltrix -UnregServer` takes it back. What is registered: the type
// library of the model library's automation objects, through which a hosted
// control reads the object it is handed (its name, its attributes). The
// console's own hosted controls are made in the process and need nothing on
// the machine. scripts/demo runs the step at each start; tests that host
// controls run the same step in their own registry.
#include "AutomationTypes.h"

class ConsoleRegistration {
public:
    enum class Request { None, Register, Unregister };

    // The registration asked for on a command line: "RegServer" or
    // "UnregServer" after a dash or a slash, in any case.
    static Request FromCommandLine(int argc, char** argv);

    static HRESULT Register();
    static HRESULT Unregister();

    // Carries the request out: 0 when done, else 1 with the reason on
    // standard error.
    static int Run(Request request);
};
