#pragma once
// The world of the storm benchmarks: the scaled sample enterprise in a
// store of a temporary folder, the request server and the multicaster in a
// process of their own (BenchServers), and the console logged in as an
// operator (offscreen) in this process, with a LOB tree of the business
// container expanded to a number of items.
//
// It is ended in order, the reverse of its making: the change driver's
// sessions log out, the console closes its views and logs out, the servers
// stop and their process ends, and the folder goes.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BenchServers.h"
#include "ObjID.h"
#include "PromptService.h"

class CDialog;
class CVeltrixApp;
class CVeltrixView;
class QApplication;

class StormWorld {
public:
    struct Size {
        long objects = 100000;  // below the business container, at least
        unsigned items = 50000;  // in the expanded tree
        unsigned maxCalls = 20;  // the request server's calls at once
    };
    // The business container, BUSC-1.
    static const ObjID kEnterprise;

    explicit StormWorld(const Size& size);
    ~StormWorld();
    StormWorld(const StormWorld&) = delete;
    StormWorld& operator=(const StormWorld&) = delete;

    // A new view of the business container, expanded level by level to the
    // size's items; null when it cannot be opened.
    CVeltrixView* OpenExpanded();
    // The tree the storms change: the last one opened, or one opened now.
    CVeltrixView* StormTree();

    // Ends the world in order (see above); false, and why, when a part did
    // not end cleanly. Once only; the destructor calls it when nobody did.
    bool End(std::string& why);

    BenchServers servers;
    std::unique_ptr<CVeltrixApp> app;
    CVeltrixView* view = nullptr;
    unsigned items = 0;
    long objects = 0, storeObjects = 0;
    bool ready = false;
    std::string why;  // what did not start when not ready

private:
    // Answers the login dialog; every other prompt with its default.
    class Prompts : public PromptAnswerer {
    public:
        int MessageBox(const QELString&, const QELString&, UINT) override;
        void DialogShown(CDialog& d) override;
    };

    std::filesystem::path m_dir;
    Prompts m_prompts;
    QApplication* m_qapp = nullptr;
    bool m_ended = false;
};

// Serves the GUI thread's events until `done` or the limit; false at the
// limit. Woken each millisecond, as a console waits for its events.
bool ProcessUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
