#include "QELTreeObjV.h"

#include <algorithm>

#include "QELTreeObj.h"

QELTreeObj* QELTreeObjV::findValue(const ObjID& id) const
{
    for (QELTreeObj* o : *this)
        if (o && o->objID() == id)
            return o;
    return nullptr;
}

bool QELTreeObjV::remove(const QELTreeObj* obj)
{
    auto it = std::find(begin(), end(), obj);
    if (it == end())
        return false;
    erase(it);
    return true;
}

void QELTreeObjV::clearAndDestroy()
{
    std::vector<QELTreeObj*> members;
    members.swap(*this);
    for (QELTreeObj* o : members)
        if (o)
            o->Release();
}
