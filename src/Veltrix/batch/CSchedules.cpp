/*
 * Registers the layout of the shared schedules dialog during static initialisation and opens the
 * schedule detail dialog from two of its buttons.
 */
#include "CSchedules.h"

#include "CScheduleDetail.h"
#include "DialogTemplate.h"

namespace {
using S = CSchedules;
const DialogTemplate::Registrar s_template(S::IDD, [](DialogTemplate& t) {
    t.Caption("Shared Schedules");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Schedules");
    t.BeginRow();
    t.ListBox(S::IDC_SCHEDULES);
    t.BeginColumn();
    t.Button(S::IDC_NEW, "New...");
    t.Button(S::IDC_MODIFY, "Modify...");
    // No schedule is listed to delete: shown, not offered.
    t.Button(S::IDC_DELETE, "Delete", WS_TABSTOP | WS_DISABLED);
    t.Stretch();
    // These three close the button column, the row and the group, innermost first; what follows
    // belongs to the outer column.
    t.End();
    t.End();
    t.End();
    t.Static(2059, "Objects in schedule VAR:");
    t.ListBox(S::IDC_OBJECTS);
    t.Static(IDC_STATIC, "Calendars linked to schedule VAR:");
    t.ListBox(S::IDC_CALENDARS);
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.End();
    t.End();
});
}  // namespace

CSchedules::CSchedules(CWnd* pParent) : CQELDialog(IDD, pParent, nullptr, nullptr)
{
    // Both buttons do the same: each click gets a fresh detail dialog, and its result is not used.
    for (int id : {IDC_NEW, IDC_MODIFY})
        AddNotifyHandler(id, BN_CLICKED, [] {
            CScheduleDetail detail;
            detail.DoModal();
        });
}
