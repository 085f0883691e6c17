#pragma once
// One "changed" flag of a DirtyFlagV, keyed by the field's id.
#include "UiDefs.h"

class DirtyFlagV;
struct DirtyFlagEntry;

using DirtyFlagNotify = void (*)(DirtyFlagV* set, DirtyFlagEntry* entry, BOOL newState);

struct DirtyFlagEntry {
    DirtyFlagV* set;
    BOOL flag;
    int id;
    DirtyFlagNotify notify;   // told of every change of the flag

    // Sets the flag (notifying when it was clear); returns the previous flag.
    BOOL Set();
    // Clears the flag (notifying when it was set); returns the previous flag.
    BOOL Clear();
    BOOL IsSet() const { return flag; }
};
