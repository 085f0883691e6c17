// A console without a window, for the storm benchmarks: a session of the
// model library that logs in, loads the objects below one object level by
// level (as an expanded tree holds them) and applies the notifications the
// multicaster pushes to it, counting them.
//
//   veltrix_storm_console KEY USER PASSWORD OBJNUM CLASSNUM OBJECTS
//
// KEY is the workstation settings key (the registry and the run directory
// come from the environment, as the console's). Prints "ready N" once it
// holds N objects; then answers each line read ("count") with the number of
// notification elements applied so far, and logs out at the end of its input.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ObjID.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "QELXmitRecords.h"

namespace {

std::atomic<uint64_t> g_applied{0};

// Each notification call names its elements first; the library applies them
// under the model lock once the callbacks have run.
template <class Record>
void counted(unsigned long, void* data, QELCallbackObj*)
{
    if (data) g_applied += static_cast<const Record*>(data)->count;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::cerr << "usage: veltrix_storm_console KEY USER PASSWORD OBJNUM CLASSNUM OBJECTS\n";
        return 2;
    }
    QELLog::SetLevel(4);
    const ObjID top(static_cast<uint32_t>(std::atol(argv[4])), static_cast<uint16_t>(std::atoi(argv[5])));
    const size_t wanted = static_cast<size_t>(std::atol(argv[6]));

    auto* app = new QELLOBApp;  // ends with the process, as the console's
    g_theQELAbstractApp = app;
    char name[] = "Veltrix";
    char* args[] = {name, nullptr};
    int32_t level = 0;
    QELString message;
    if (!app->initialize(argv[1], 1, args, QELRegKey(HKEY_LOCAL_MACHINE)) ||
        !app->login(nullptr, argv[2], argv[3], level, message) || level <= 0) {
        std::cerr << "veltrix_storm_console: cannot log in: " << message.c_str() << "\n";
        return 1;
    }
    app->addCallback(QELLOBApp::NotifyCreateObjCallback, &counted<tagCREATEOBJNOTIFYV>, 0);
    app->addCallback(QELLOBApp::NotifyDeleteObjCallback, &counted<tagOBJIDV>, 0);
    app->addCallback(QELLOBApp::NotifyRenameObjCallback, &counted<tagRENAMEOBJNOTIFYV>, 0);
    app->addCallback(QELLOBApp::NotifyCreateLinksCallback, &counted<tagLINKV>, 0);
    app->addCallback(QELLOBApp::NotifyDeleteLinksCallback, &counted<tagLINKV>, 0);
    app->addCallback(QELLOBApp::NotifyObjAttrsChangeCallback, &counted<tagOBJATTRCHANGEV>, 0);

    // The objects below the top, breadth first, as far as the count allows.
    size_t held = 0;
    {
        QELLOBAppLock lock;
        std::vector<QELTreeObj*> level{app->findObj(top) ? static_cast<QELTreeObj*>(app->findObj(top)) : nullptr};
        if (!level.front()) {
            std::cerr << "veltrix_storm_console: no object " << top.asString().c_str() << "\n";
            return 1;
        }
        while (!level.empty() && held < wanted) {
            std::vector<QELTreeObj*> next;
            for (QELTreeObj* o : level) {
                QELTreeObjV* children = nullptr;
                if (held >= wanted || !o->getChildList(children) || !children) continue;
                for (QELTreeObj* c : *children) next.push_back(c);
                held += children->size();
            }
            level = std::move(next);
        }
    }
    std::printf("ready %zu\n", held);
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        std::printf("%llu\n", static_cast<unsigned long long>(g_applied.load()));
        std::fflush(stdout);
    }
    app->logout();
    return 0;
}
