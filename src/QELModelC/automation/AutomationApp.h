#pragma once
// The model application the automation objects work on: the process's one
// QELLOBApp, reached through g_theQELAbstractApp (null when there is none).
#include "QELLOBApp.h"

inline QELLOBApp* AutomationApp() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }
