#pragma once
// A counted reference to a model object: the handle adds the reference that
// it gives back when it lets the object go (null stays null).
#include "QELLOBObj.h"
#include "RPQELLOBObj.h"

inline RPQELLOBObj Counted(QELLOBObj* obj)
{
    RPQELLOBObj h(obj);
    if (!!h) h->AddRef();
    return h;
}
