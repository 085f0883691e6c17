#pragma once
// The pictures of the hyper view's buttons (IDI_HYPER_...), among the
// application's icons.
#include <QIcon>

#include "UiDefs.h"

QIcon HyperViewButtonIcon(UINT id);
