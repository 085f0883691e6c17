/*
 * Asks the model for the right, where 0 means granted; a missing model, object or id refuses.
 */
#include "BatchRights.h"

#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"

namespace BatchRights {

bool MayModify(const ObjID& id)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    return model && !id.isNull() && model->getAuthorization("object_modify", nullptr, &id) == 0;
}

bool MayModify(const QELLOBObj* obj)
{
    if (!obj) return false;
    ObjID id;
    {
        // Held only while the id is copied; the check runs after release.
        QELLOBAppLock lock;
        id = obj->objID();
    }
    return MayModify(id);
}

}  // namespace BatchRights
