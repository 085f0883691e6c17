#pragma once
// An alert-state change that a view reports to the main frame: posted as a
// heap record, owned by the frame from the moment it arrives. The alert
// options are those of the reporting view (the user's "Options\Alerts").
#include <cstdint>

#include "ObjID.h"
#include "QELString.h"

struct AlertNotificationData {
    enum : uint32_t { LevelValid = 0x1 };

    QELString warningText;     // what the status bar shows
    int32_t alertLevel = 0;    // 2 yellow, 3 red
    uint32_t flags = 0;        // LevelValid: alertLevel holds a level
    ObjID objID;               // the object whose state changed

    // Alert options.
    bool activateApp = false;      // "ActiveAppOnAlert"
    bool sound = false;            // "Sound"
    bool background = false;       // "ExecAsBackgroundTask"
    QELString exePathname;         // "ExePathname"
    QELString exeArguments;        // "ExeArguments"
};
