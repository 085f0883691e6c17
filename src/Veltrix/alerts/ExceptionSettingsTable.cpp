/*
 * Both members are defaulted; the behaviour comes from PropgSettingsTable.
 */
#include "ExceptionSettingsTable.h"

ExceptionSettingsTable::ExceptionSettingsTable() = default;

ExceptionSettingsTable::~ExceptionSettingsTable() = default;
