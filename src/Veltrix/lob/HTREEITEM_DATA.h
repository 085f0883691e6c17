#pragma once
// The data of every item of a LOB tree: the ObjID of the item's object.
#include "ObjID.h"
#include "QELObject.h"

class HTREEITEM_DATA : public QELObject {
public:
    explicit HTREEITEM_DATA(const ObjID& id = ObjID()) : QELObject(nullptr), objID(id) {}

    ObjID objID;
};
