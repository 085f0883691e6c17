#include "LinkVectors.h"

#include "ObjType.h"
#include "QELClientApp.h"
#include "QELClientTreeObj.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"

QELLinkVAttribute* TypeLinkVector(ObjType& type, uint32_t attrId)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!attrId || !model || !model->clientApp() || !type.findAttribute(attrId)) return nullptr;
    return model->clientApp()->objTypeLinkVAttribute(type, attrId);
}

QELLinkVAttribute* ObjLinkVector(QELLOBObj& obj, uint32_t attrId)
{
    QELLOBObj* physical = obj.GetPhysicalObj();
    auto* tree = physical ? dynamic_cast<QELClientTreeObj*>(physical->instance()) : nullptr;
    if (!attrId || !tree || !obj.findAttribute(attrId)) return nullptr;
    return tree->linkVAttribute(attrId);
}
