#pragma once
// The exception thresholds (or counts) of an owner: a propagation-settings
// table of its own class, bound to the owner's "ExceptionMatrix".
#include "PropgSettingsTable.h"

class ExceptionSettingsTable : public PropgSettingsTable {
public:
    ExceptionSettingsTable();
    ~ExceptionSettingsTable() override;
};
