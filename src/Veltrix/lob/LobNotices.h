#pragma once
// What the LOB tree's model callbacks copy and post to their view: the
// registration key, the object the key stands for, and the data of the
// change, by value.
#include <cstdint>

#include "MaintenanceNotifyData.h"
#include "ObjID.h"
#include "QELString.h"
#include "QELVariant.h"

// An attribute that changed (or was loaded): its id and value, and the
// object whose attribute it is.
struct LobFieldNotice {
    unsigned long key = 0;
    ObjID watched;
    uint32_t attrID = 0;
    ObjID owner;
    QELVariant value;
};

struct LobMaintenanceNotice {
    unsigned long key = 0;
    ObjID watched;
    MaintenanceNotifyData record;
};

// A link made (op LINK_CREATE) or dropped (LINK_DELETE).
struct LobLinkNotice {
    unsigned long key = 0;
    ObjID watched;
    int32_t op = 0;
    QELString linkType;
    ObjID src;
    ObjID dst;
    int32_t flags = 0;
};
