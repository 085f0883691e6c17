#include "PhysicalTarget.h"

#include "CVeltrixApp.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkV.h"

QELLOBObj* PhysicalTarget(QELLOBObj* obj)
{
    QELLOBObj* physical = obj ? obj->GetPhysicalObj() : nullptr;
    QELLOBApp* model = CVeltrixApp::Instance() ? CVeltrixApp::Instance()->GetModel() : nullptr;
    const ObjClassRow* lob = model ? model->objClass("LOB") : nullptr;
    // An entry shows the type of its object; its number is the entry's own.
    if (physical && lob && physical->objID().classNum() == lob->cno) {
        QELLinkV links;
        if (model->findLinks("LOBL", physical->objID().asString().c_str(), nullptr, links))
            for (const auto& link : links)
                if (auto* found = dynamic_cast<QELLOBObj*>(model->findObj(link.dst()))) return found;
        return nullptr;
    }
    return physical ? physical : obj;
}
