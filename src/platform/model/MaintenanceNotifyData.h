#pragma once
// The data of a QELAbstractObj::maintenanceNotify callback: what happened
// to which object. Built on the stack of the announcing operation; a
// receiver that keeps it copies it.
#include <cstdint>

#include "ObjID.h"
#include "QELString.h"

enum : int32_t { OBJA_DELETE = 0, OBJA_RENAME = 3, OBJA_CREATE = 4 };

struct MaintenanceNotifyData {
    int32_t action = 0;                          // OBJA_DELETE, OBJA_RENAME, OBJA_CREATE
    int32_t size = sizeof(MaintenanceNotifyData); // size of the record in bytes
    ObjID obj;                                   // the object concerned
    ObjID reserved1;                             // not set by the model
    ObjID reserved2;                             // not set by the model
    ObjID otherObj;                              // the second object of the action, or the null id
    QELString text;                              // the new name of a rename, else empty
};
