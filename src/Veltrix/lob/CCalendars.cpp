/*
 * Shows the calendars dialog and, on New or Modify, a four-page detail sheet. Both commands lead
 * to one handler, which builds the pages and the sheet as locals and runs the sheet modally, so
 * nothing remains of them afterwards. Initialization hands the Delete button and the note to
 * ShowAsReadOnly.
 */
#include "CCalendars.h"

#include "CCalendarDetail.h"
#include "CCalendarDetailPg1.h"
#include "CCalendarDetailPg2.h"
#include "CCalendarDetailPg3.h"
#include "CCalendarDetailPg4.h"
#include "StringTable.h"
#include "DialogTemplate.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

namespace {

const StringTable::Entries s_strings{{IDS_CALENDAR_DETAIL, "Calendar Detail"}};

void BuildCalendars(DialogTemplate& t)
{
    t.Caption("Calendars");
    t.BeginRow();
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "C&alendars");
    t.BeginRow();
    t.ListBox(IDC_CALENDARS_LIST);
    ButtonColumn(t, {{IDC_CALENDARS_NEW, "&New..."}, {IDC_CALENDARS_MODIFY, "&Modify..."}, {IDC_CALENDARS_DELETE, "&Delete"}});
    t.End();
    t.End();
    t.Static(IDC_STATIC, "&Schedules:");
    t.ListBox(IDC_CALENDARS_SCHEDULES);
    // Left empty here; OnInitDialog supplies kReadOnlyNote as its text.
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
    OkCancelColumn(t, "&OK", "&Cancel");
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_CALENDARS, &BuildCalendars);

}  // namespace

const tagHELPTOPIC_ENTRY CCalendars::m_HelpTopicEntries[] = {
    {IDC_CALENDARS_LIST, 4501}, {IDC_CALENDARS_SCHEDULES, 4504}, {IDC_CALENDARS_NEW, 4505},
    {IDC_CALENDARS_MODIFY, 4506}, {IDC_CALENDARS_DELETE, 4507}, {0, 0}};
const tagHELPTOPIC_MAP CCalendars::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, CCalendars::m_HelpTopicEntries};

CCalendars::CCalendars(CWnd* pParentWnd) : CQELDialog(IDD_CALENDARS, pParentWnd, nullptr, nullptr)
{
    AddCommand(IDC_CALENDARS_NEW, [this](UINT) { OnNewOrModify(); });
    AddCommand(IDC_CALENDARS_MODIFY, [this](UINT) { OnNewOrModify(); });
}

void CCalendars::OnNewOrModify()
{
    // The pages belong to this command and outlive the sheet.
    CCalendarDetailPg1 entries;
    CCalendarDetailPg2 every;
    CCalendarDetailPg3 dayOfWeek;
    CCalendarDetailPg4 dayOfMonth;
    // Declared after the pages because locals are destroyed in reverse order: the sheet goes
    // first, while the pages it points to still exist.
    CCalendarDetail sheet(IDS_CALENDAR_DETAIL, nullptr, 0);
    // The casts give the braced list a single element type, without which it would not compile.
    // The tabs follow this order.
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(&entries), static_cast<CPropertyPage*>(&every),
                                static_cast<CPropertyPage*>(&dayOfWeek), static_cast<CPropertyPage*>(&dayOfMonth)})
        sheet.AddPage(page);
    sheet.DoModal();
}

BOOL CCalendars::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    ShowAsReadOnly(*this, {IDC_CALENDARS_DELETE}, IDC_READONLY_NOTE, kReadOnlyNote);
    return TRUE;
}
