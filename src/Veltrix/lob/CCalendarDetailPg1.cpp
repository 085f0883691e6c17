#include "CCalendarDetailPg1.h"

#include <QCalendarWidget>

#include "DialogTemplate.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

namespace {

void Build(DialogTemplate& t)
{
    t.Caption("Calendar ");
    t.BeginColumn();
    t.Control(new QCalendarWidget, IDC_CALENDAR_CONTROL, WS_TABSTOP);
    t.BeginGroup(IDC_STATIC, "Entries");
    t.BeginRow();
    t.ListBox(IDC_CALENDAR_ENTRIES);
    ButtonColumn(t, {{IDC_CALENDAR_ADD, "&Add"}, {IDC_CALENDAR_DELETE_ENTRY, "&Delete"}});
    t.End();
    t.End();
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_CALENDAR_ENTRIES, &Build);

}  // namespace

IMPLEMENT_DYNCREATE(CCalendarDetailPg1, CCalendarDetailPage)

CCalendarDetailPg1::CCalendarDetailPg1() : CCalendarDetailPage(IDD_CALENDAR_ENTRIES) {}
