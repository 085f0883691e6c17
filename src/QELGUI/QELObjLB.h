#pragma once
// A list box of model objects; see QELObjBox.h.
#include "QELObjBox.h"
