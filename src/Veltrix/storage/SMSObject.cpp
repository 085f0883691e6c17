/*
 * Defines the root destructor; closing the handle is left to derived classes.
 */
#include "SMSObject.h"

SMSObject::~SMSObject() = default;
