/*
 * Defines CurrentStateCB's constructor and destructor; StateObjCB<2> does the rest.
 */
#include "CurrentStateCB.h"

CurrentStateCB::CurrentStateCB() = default;

CurrentStateCB::~CurrentStateCB() = default;
