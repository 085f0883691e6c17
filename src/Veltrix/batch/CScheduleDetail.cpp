/*
 * Describes the controls of a schedule dialog and registers that layout under the dialog's id. The
 * constructor passes the same id to the base, which is the link between the class and its layout.
 * There are no handlers or data exchange here, so what is typed stays in the controls.
 */
#include "CScheduleDetail.h"

#include "DialogTemplate.h"

namespace {
// Begin and End calls nest, and an End closes the innermost open block, so moving a control also
// means keeping the pairs balanced.
void Build(DialogTemplate& t)
{
    t.Caption("Create Schedule");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Name:");
    t.Edit(CScheduleDetail::IDC_NAME);
    t.End();
    t.BeginGroup(IDC_STATIC, "Source ");
    t.BeginRow();
    // WS_GROUP starts a set of radio buttons here; "Day" and "Week" follow as members of the same
    // set.
    t.Radio(1910, "24 X 7", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.Radio(1089, "Day");
    t.Radio(2043, "Week");
    t.Static(IDC_STATIC, "Calendar:");
    t.Combo(2177);
    t.End();
    t.End();
    t.BeginGroup(2049, "Entry");
    t.BeginForm();
    t.Static(IDC_STATIC, "Start Day:");
    t.Combo(2046);
    t.Static(IDC_STATIC, "Start Time:");
    t.Edit(2012);
    t.Static(IDC_STATIC, "End Day:");
    t.Combo(2051);
    t.Static(IDC_STATIC, "End Time:");
    t.Edit(2016);
    t.Static(IDC_STATIC, "Predecessor:");
    t.Combo(2142);
    t.Static(IDC_STATIC, "Successor:");
    t.Combo(1118);
    t.Static(IDC_STATIC, "Action:");
    t.Combo(1021);
    t.Static(IDC_STATIC, "Value:");
    t.Combo(2047);
    t.Static(IDC_STATIC, "Duration:");
    t.Edit(2060);
    t.End();
    // The second id names the edit a spin belongs to: 2012 is the start time, 2016 the end time
    // and 2060 the duration.
    t.Spin(2058, 2012);
    t.Spin(1098, 2016);
    t.Spin(2061, 2060);
    t.BeginRow();
    t.Check(2087, "Repeat Entry across ");
    t.Combo(2065);
    t.Static(IDC_STATIC, "days");
    t.Stretch();
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Entries");
    t.BeginRow();
    t.ListBox(CScheduleDetail::IDC_ENTRIES);
    t.BeginColumn();
    // An entry has nowhere to go either, and none is listed to delete: Add
    // and Delete are shown, not offered.
    t.Button(CScheduleDetail::IDC_ADD, "&Add ", WS_TABSTOP | WS_DISABLED);
    t.Button(CScheduleDetail::IDC_DELETE, "&Delete", WS_TABSTOP | WS_DISABLED);
    t.Stretch();
    t.End();
    t.End();
    t.End();
    t.BeginRow();
    t.Stretch();
    // Nothing here is kept yet: the button is shown, not offered.
    t.Button(CScheduleDetail::IDC_DETAIL_OK, "OK", WS_TABSTOP | WS_DISABLED);
    t.Button(IDCANCEL, "Cancel");
    t.End();
    t.End();
}
// A static object, so the layout is registered during start-up, before a dialog asks for it.
const DialogTemplate::Registrar s_template(CScheduleDetail::IDD, &Build);
}  // namespace

CScheduleDetail::CScheduleDetail(CWnd* pParent) : CQELDialog(IDD, pParent, nullptr, nullptr) {}
