/*
 * Defaults construction and destruction, leaving the behaviour to PropgSettingsTable.
 */
#include "ChildEventSettingsTable.h"

ChildEventSettingsTable::ChildEventSettingsTable() = default;

ChildEventSettingsTable::~ChildEventSettingsTable() = default;
