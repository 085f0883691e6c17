/*
 * Resolves the object to act on from the one that was opened. An object of class "LOB" is followed
 * through its "LOBL" links to the first destination that can be held; any other is returned
 * itself, as a counted reference.
 */
#include "PhysicalTarget.h"

#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "KeptWrite.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkV.h"

RPQELLOBObj PhysicalTarget(QELLOBObj* obj)
{
    QELLOBObj* physical = obj ? obj->GetPhysicalObj() : nullptr;
    QELLOBApp* model = CVeltrixApp::Instance() ? CVeltrixApp::Instance()->GetModel() : nullptr;
    const ObjClassRow* lob = model ? model->objClass("LOB") : nullptr;
    // An entry shows the type of its object; its number is the entry's own.
    if (physical && lob && physical->objID().classNum() == lob->cno) {
        QELLinkV links;
        // Drops a refusal left by an earlier call, so that it is not taken for this one's.
        QELCallResult::Clear();
        if (!model->findLinks("LOBL", physical->objID().asString().c_str(), nullptr, links)) {
            ReportNotDone("find the object that the entry " + physical->name() + " stands for");
            return RPQELLOBObj();
        }
        for (const auto& link : links)
            if (RPQELLOBObj found = HeldObj(*model, link.dst())) return found;
        // Links were read but none led to an object: null, without a message.
        return RPQELLOBObj();
    }
    return Counted(physical ? physical : obj);
}
