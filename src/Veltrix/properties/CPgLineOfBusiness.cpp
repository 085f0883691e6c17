/*
 * Extends the attribute page with a group that tells what a deleted object was. The group is built
 * into the template hidden and disabled, and OnInitDialog reveals it in place of the events only
 * when the sheet's object is marked as a deleted instance. Its fields are then filled from the
 * attributes that the object still carries about its former self.
 */
#include "CPgLineOfBusiness.h"

#include <QGroupBox>
#include <cstdlib>

#include "DialogTemplate.h"
#include "ListCellText.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"

namespace {

void BuildDeleted(DialogTemplate& t)
{
    QGroupBox* group = t.BeginGroup(CPgLineOfBusiness::IDC_DELETED_GROUP, "Deleted Object Information");
    t.BeginRow();
    t.BeginForm();
    t.Static(2264, "&Name");
    t.Edit(CPgLineOfBusiness::IDC_DELETED_NAME, WS_TABSTOP | ES_READONLY);
    t.Static(2265, "ID:");
    t.Edit(CPgLineOfBusiness::IDC_DELETED_ID, WS_TABSTOP | ES_READONLY);
    t.Static(2266, "Deleted &At:");
    t.Edit(CPgLineOfBusiness::IDC_DELETED_AT, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Picture(CPgLineOfBusiness::IDC_DELETED_PICTURE);
    t.End();
    t.End();
    group->hide();
    group->setEnabled(false);
}
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t, &BuildDeleted); }
const DialogTemplate::Registrar s_template(CPgLineOfBusiness::IDD, &Build);

// An attribute name without an ID and an attribute the object lacks both give an empty string, so
// a caller need only test for empty.
QELString Text(QELLOBObj& obj, const char* name)
{
    const uint32_t id = CQELAttributePage::AttrId(name);
    QELVField* f = id ? obj.findAttribute(id) : nullptr;
    return f ? f->asString() : QELString();
}

}  // namespace

IMPLEMENT_DYNCREATE(CPgLineOfBusiness, CQELAttributePage)

CPgLineOfBusiness::CPgLineOfBusiness() : CQELAttributePage(IDD, 0) {}

BOOL CPgLineOfBusiness::OnInitDialog()
{
    CQELAttributePage::OnInitDialog();
    QELLOBObj* obj = GetSheetObj();
    if (!obj || !obj->isInstanceDeleted()) return TRUE;
    // What the entry stood for takes the place of the current events.
    ShowDlgItem(IDC_EVENTS_LABEL, SW_HIDE);
    if (QWidget* events = EventsCtl().GetWidget()) events->hide();
    if (auto* group = GetDlgItemAs<QGroupBox>(IDC_DELETED_GROUP)) {
        group->show();
        group->setEnabled(true);
    }
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const QELString cid = Text(*obj, "DeletedCID");
    // Stays null without a model, a class ID or a matching class row. The ID is then shown as a
    // bare number and no picture is placed.
    const ObjClassRow* cls = model && !cid.empty() ? model->objClass(cid.c_str()) : nullptr;
    const QELString number = Text(*obj, "DeletedID");
    // An absent number leaves the field empty.
    if (!number.empty()) {
        // Read as decimal, so "42" becomes 42; text that does not start with a number becomes 0.
        // With a known class the value is shown as an object ID of that class, otherwise as plain
        // "42".
        const unsigned long value = std::strtoul(number.c_str(), nullptr, 10);
        SetDlgItemText(IDC_DELETED_ID,
                       cls ? ObjID(static_cast<uint32_t>(value), cls->cno).asString() : std::to_string(value));
    }
    SetDlgItemText(IDC_DELETED_NAME, Text(*obj, "DeletedName"));
    // When it went, in the user's own date and time form (a time stamp is never shown raw).
    if (const uint32_t id = AttrId("DeletedTime"))
        if (const QELVField* when = obj->findAttribute(id)) {
            const QELString text = ListCellText::FieldText(*when, QELV_NONE);
            // The formatter's lone "-" is replaced by an empty field, matching how an absent ID is
            // shown.
            SetDlgItemText(IDC_DELETED_AT, text == "-" ? QELString() : text);
        }
    // The picture of the class the object had.
    if (ObjType* type = cls && model ? model->findObjType(cid.c_str()) : nullptr) PlacePicture(IDC_DELETED_PICTURE, type);
    return TRUE;
}
