#pragma once
// A counted reference to a model object: the handle adds the reference that
// it gives back when it lets the object go (null stays null).
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "RPQELLOBObj.h"

inline RPQELLOBObj Counted(QELLOBObj* obj)
{
    RPQELLOBObj h(obj);
    if (!!h) h->AddRef();
    return h;
}

// The model's object of the id, found under the model lock and held there,
// so that a deletion on the model's threads cannot free it before the
// caller holds it; null when there is none.
inline RPQELLOBObj HeldObj(QELLOBApp& model, const ObjID& id)
{
    QELLOBAppLock lock;
    return Counted(dynamic_cast<QELLOBObj*>(model.findObj(id)));
}
