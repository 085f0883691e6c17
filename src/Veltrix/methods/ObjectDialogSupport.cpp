#include "ObjectDialogSupport.h"

#include <QWidget>

#include "CWnd.h"
#include "KeptWrite.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELVFieldV.h"

namespace ObjectDialogSupport {

uint32_t AttrId(const char* name) { return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : 0; }

bool WriteValue(QELLOBObj& obj, const char* attr, const QELVariant& value)
{
    return WriteKept(obj, AttrId(attr), value);
}

bool CreateBelow(QELLOBObj& parent, const char* cid, const QELString& name, const QELVFieldV& fields)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model) return false;
    const ObjType* type = model->findObjType(cid);
    if (!type) return false;
    ObjID target = parent.objID();
    {
        QELLOBAppLock lock;
        const ObjType* lob = model->objTypeLOB();
        if (lob && parent.objType() == lob)
            if (QELLOBObj* physical = parent.GetPhysicalObj()) target = physical->objID();
    }
    QELLinkArgV links;
    links.insert(QELLinkArg(QELString(), QELLinkArg::DST, target, 1));
    return model->createObj(name.c_str(), *type, fields, links) != nullptr;
}

void LookOnly(CWnd& dialog)
{
    if (QWidget* w = dialog.GetWidget())
        for (QWidget* child : w->findChildren<QWidget*>()) child->setEnabled(false);
    dialog.EnableDlgItem(IDCANCEL, TRUE);
}

}  // namespace ObjectDialogSupport
