#pragma once
// The child-event thresholds (or counts) of an owner: a propagation-settings
// table of its own class, bound to the owner's "ChildEventMatrix".
#include "PropgSettingsTable.h"

class ChildEventSettingsTable : public PropgSettingsTable {
public:
    ChildEventSettingsTable();
    ~ChildEventSettingsTable() override;
};
