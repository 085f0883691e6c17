/*
 * Ties an insert command to a method view: one test, Allowed, decides both whether the item is
 * enabled and whether a chosen command still runs.
 */
#include "BatchInsertCommand.h"

#include "CCmdUI.h"
#include "CQELDocument.h"
#include "CQELMethodView.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"

namespace BatchInsertCommand {

bool Allowed(CQELMethodView& view, const char* classCode)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model) return false;
    // A result other than 0 refuses; with no row the right is not tested here.
    if (QELLOBObj* row = view.GetRowObj(-1))
        if (model->getAuthorization("object_create", nullptr, &row->objID()) != 0) return false;
    QELLOBObj* obj = view.GetViewObject();
    if (!obj || obj->objID().isNull()) return false;
    QELLOBAppLock lock;
    const ObjType* type = obj->objType();
    // Any link type will do.
    return type && model->metaDatabase().objLinkIterator(nullptr, type->asString().c_str(), classCode).entries() > 0;
}

void Add(CQELMethodView& view, unsigned id, const char* classCode)
{
    // Both handlers keep the pointer, not the text, so classCode must outlive them, as a literal
    // does.
    view.AddCommand(id, [&view, classCode](UINT) {
        if (Allowed(view, classCode)) view.OnInsertObj(classCode, view.GetViewObject());
    });
    view.AddUpdateHandler(id, [&view, classCode](CCmdUI* ui) { ui->Enable(Allowed(view, classCode)); });
}

}  // namespace BatchInsertCommand
