/*
 * Provides the run-time class data that lets this page be created dynamically.
 */
#include "CPgVeltrixObject.h"

IMPLEMENT_DYNCREATE(CPgVeltrixObject, CPgLineOfBusiness)
