#pragma once
// The propagation table of an object's current counts: shown like the
// settings table, never written.
#include "PropgSettingsTable.h"

class PropgCountsTable : public PropgSettingsTable {
public:
    // Writes nothing, even when cells changed; TRUE.
    int Apply() override;
};
