// Veltrix: the operator console.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <iostream>

#include "CVeltrixApp.h"
#include "ConsoleRegistration.h"
#include "WebEngineBrowser.h"

int main(int argc, char** argv)
{
    // An installation's registration step runs without a display and ends.
    if (const auto request = ConsoleRegistration::FromCommandLine(argc, argv);
        request != ConsoleRegistration::Request::None)
        return ConsoleRegistration::Run(request);
    WebEngineBrowser::PrepareProcess();
    QApplication qt(argc, argv);
    WebEngineBrowser::Install();
    QApplication::setQuitOnLastWindowClosed(false);
    int rc = 1;
    {
        CVeltrixApp app(argc, argv);
        rc = app.Run();
        if (app.InitializationThreadRunning()) {
            // A login blocked on the network: end without waiting for it.
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            _exit(rc);
        }
    }
    return rc;
}
