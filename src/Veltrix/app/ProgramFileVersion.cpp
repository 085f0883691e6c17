/*
 * Returns the version text fixed at compile time, empty by default.
 */
#include "ProgramFileVersion.h"

#ifndef VELTRIX_FILE_VERSION
#define VELTRIX_FILE_VERSION ""
#endif

QELString GetProgramFileVersion() { return QELString(VELTRIX_FILE_VERSION); }
