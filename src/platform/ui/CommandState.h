#pragma once
// Whether a command is enabled, as its route's update handler leaves it,
// and running it only then: a command that is not enabled never runs,
// whoever sends it (a menu, a key, a WM_COMMAND of another window).
#include "UiDefs.h"

class CCmdTarget;

namespace CommandState {
// The state the route's update handler gives the command; a command nobody
// handles is not enabled.
BOOL IsEnabled(CCmdTarget& target, UINT id);
// Runs the command along the route when it is enabled. TRUE when a handler
// took it, or when it has one and was refused for not being enabled.
BOOL RunIfEnabled(CCmdTarget& target, UINT id);
}  // namespace CommandState
