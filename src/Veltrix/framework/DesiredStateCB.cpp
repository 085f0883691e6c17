/*
 * Defines DesiredStateCB's constructor and destructor; StateObjCB<1> does the rest.
 */
#include "DesiredStateCB.h"

DesiredStateCB::DesiredStateCB() = default;

DesiredStateCB::~DesiredStateCB() = default;
