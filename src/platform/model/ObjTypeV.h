#pragma once
// A list of object types, with the transmit form of their ids.
#include <vector>

#include "ObjType.h"
#include "QELXmitRecords.h"

class ObjTypeV : public std::vector<const ObjType*> {
public:
    // Finds each id among the application's types; false (contents
    // unchanged) when one is unknown or the record is inconsistent.
    bool fromXmitToTarget(const tagOBJTYPEIDV* x);
    bool fromTargetToXmit(tagOBJTYPEIDV* x) const;
    static void freeXmit(tagOBJTYPEIDV* x);
};
