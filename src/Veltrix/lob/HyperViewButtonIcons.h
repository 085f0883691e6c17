#pragma once
// The pictures of the hyper view's buttons and alert states (IDI_HYPER_...),
// among the application's icons.
#include <QIcon>

#include "UiDefs.h"

QIcon HyperViewButtonIcon(UINT id);

// The pictures beside the alert-state check boxes of its filter area: a lamp
// of the state's colour.
enum : UINT { IDI_HYPER_STATE_YELLOW = 576, IDI_HYPER_STATE_RED = 577, IDI_HYPER_STATE_GREEN = 578 };
