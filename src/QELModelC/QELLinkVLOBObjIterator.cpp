#include "QELLinkVLOBObjIterator.h"

#include "QELAbstractApp.h"

QELObject* QELLinkVLOBObjIterator::operator()()
{
    auto* obj = dynamic_cast<QELAbstractObj*>(QELLinkVObjIterator::operator()());
    if (!obj || !g_theQELAbstractApp)
        return nullptr;
    // The application's object for the id: its facade when the application
    // is the facade.
    return g_theQELAbstractApp->findObj(obj->objID());
}
