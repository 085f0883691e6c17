/*
 * Helpers for dialogs over model objects: attribute names become ids for writing, a new object is
 * created together with the link to its parent, and a dialog can be closed to input.
 */
#include "ObjectDialogSupport.h"

#include <QWidget>

#include "CWnd.h"
#include "KeptWrite.h"
#include "ObjType.h"
#include "PhysicalTarget.h"
#include "QELLOBApp.h"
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
    // The cast gives null for a missing application as well as for one of another type; both end
    // in false.
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model) return false;
    const ObjType* type = model->findObjType(cid);
    if (!type) return false;
    // Below the object an entry stands for (the model may not have read
    // the entry's link yet: the server is asked then).
    ObjID target = parent.objID();
    if (const RPQELLOBObj physical = PhysicalTarget(&parent)) target = physical->objID();
    QELLinkArgV links;
    links.insert(QELLinkArg(QELString(), QELLinkArg::DST, target, 1));
    return model->createObj(name.c_str(), *type, fields, links) != nullptr;
}

void LookOnly(CWnd& dialog)
{
    // findChildren walks the whole widget tree, so nested controls are disabled too. Cancel is
    // among them, which is why it is enabled after the loop and not before.
    if (QWidget* w = dialog.GetWidget())
        for (QWidget* child : w->findChildren<QWidget*>()) child->setEnabled(false);
    dialog.EnableDlgItem(IDCANCEL, TRUE);
}

}  // namespace ObjectDialogSupport
