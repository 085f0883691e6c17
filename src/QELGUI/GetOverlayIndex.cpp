#include "QELGUIImage.h"

#include "QELRegKey.h"

#include <atomic>

namespace {

// The library's strings: the console's settings key and the value name.
const char* const kSettingsKey = "Software\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation";
const char* const kMultipleOverlaysValue = "MultipleOverlaysEnabled";

// -1 while not settled, else 0 or 1. The automation layer calls from its own
// thread, hence atomic.
std::atomic<int> s_multipleOverlays{-1};

bool multipleOverlaysEnabled() {
    int setting = s_multipleOverlays.load();
    if (setting >= 0) return setting != 0;
    QELRegKey key(HKEY_CURRENT_USER, kSettingsKey, 1);
    if (key.isValid()) {
        unsigned long value = 0;
        if (key.GetValue(kMultipleOverlaysValue, value)) {
            setting = value != 0 ? 1 : 0;
            int unsettled = -1;
            s_multipleOverlays.compare_exchange_strong(unsettled, setting);
            return s_multipleOverlays.load() != 0;
        }
        key.SetValue(kMultipleOverlaysValue, 1UL);  // settled by a later call
    }
    return true;
}

}  // namespace

unsigned int GetOverlayIndex(unsigned long state, bool owned) {
    const bool multiple = multipleOverlaysEnabled();
    switch (state) {
    case 1: return owned ? 229 : 0;
    case 2: return owned && multiple ? 644 : 114;
    case 3: return owned && multiple ? 643 : 113;
    default: return 0;
    }
}
