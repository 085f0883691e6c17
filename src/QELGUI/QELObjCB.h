#pragma once
// A combo box of model objects; see QELObjBox.h.
#include "QELObjBox.h"
