#pragma once
// A combo box of object types; see QELObjTypeBox.h.
#include "QELObjTypeBox.h"
