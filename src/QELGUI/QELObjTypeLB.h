#pragma once
// A list box of object types; see QELObjTypeBox.h.
#include "QELObjTypeBox.h"
