/*
 * Lays out a settings page of two lists over a row of buttons. A static registrar supplies the
 * template, the constructor ties the buttons to modal dialogs, and OnInitDialog gives the lists
 * their columns once the controls exist.
 */
#include "CPgSchedule.h"

#include <QTreeWidget>

#include "CListCtrl.h"
#include "CSchedShareAs.h"
#include "CScheduleDetail.h"
#include "DialogTemplate.h"
#include "PromptService.h"

namespace {
using P = CPgSchedule;
const DialogTemplate::Registrar s_template(P::IDD, [](DialogTemplate& t) {
    t.Caption("Schedule");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Currently operating on:");
    t.ListView(P::IDC_OPERATING, DWORD(WS_TABSTOP) | LVS_REPORT);
    t.End();
    t.BeginGroup(IDC_STATIC, "Schedule / Calendar ");
    t.ListView(P::IDC_SCHEDULES, DWORD(WS_TABSTOP) | LVS_REPORT);
    t.BeginRow();
    t.Button(P::IDC_NEW, "New...");
    t.Button(P::IDC_MODIFY, "Modify...");
    t.Button(P::IDC_DELETE, "Delete");
    t.Button(P::IDC_SHARE_AS, "Share As...");
    t.Stretch();
    t.End();
    t.End();
    t.End();
});
}  // namespace

IMPLEMENT_DYNCREATE(CPgSchedule, CQELPropertyPage)

CPgSchedule::CPgSchedule() : CQELPropertyPage(IDD, 0)
{
    // New and Modify run the same handler: the dialog is told neither which button was pressed nor
    // which schedule is meant, and its result is not read.
    for (int id : {IDC_NEW, IDC_MODIFY})
        AddNotifyHandler(id, BN_CLICKED, [] {
            CScheduleDetail detail;
            detail.DoModal();
        });
    AddNotifyHandler(IDC_SHARE_AS, BN_CLICKED, [] {
        CSchedShareAs share;
        share.DoModal();
    });
}

BOOL CPgSchedule::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    // Both lists take the same two columns; an id that yields no tree widget is passed over.
    for (int id : {IDC_OPERATING, IDC_SCHEDULES})
        if (auto* list = GetDlgItemAs<QTreeWidget>(id)) {
            list->setHeaderLabels({"Schedule Name", "Source"});
            list->setColumnWidth(0, 175);
            list->setColumnWidth(1, 100);
        }
    // The lists hold no schedule to delete: Delete is shown, not offered.
    EnableDlgItem(IDC_DELETE, FALSE);
    return TRUE;
}
