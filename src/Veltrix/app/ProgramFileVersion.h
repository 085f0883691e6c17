#pragma once
// The version text of the console program ("R1.1.1-0-1"), set when it is
// built (the CMake cache value VELTRIX_FILE_VERSION). It starts with a
// letter; the numbers follow.
#include "QELString.h"

QELString GetProgramFileVersion();
