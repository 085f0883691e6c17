/*
 * Defines the callback key under which tree nodes report modified-state changes.
 */
#include "QELCtrlObject.h"

const char* const QELCtrlObject::updateCallback = "ucb";
