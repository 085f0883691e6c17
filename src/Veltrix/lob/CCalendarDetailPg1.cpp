/*
 * Lays out a calendar above a list of entries with its buttons. Build is registered under the
 * dialog id that the constructor passes to the base.
 */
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
    // Empty here; its id is the one CCalendarDetailPage hands to ShowPageAsReadOnly.
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_CALENDAR_ENTRIES, &Build);

}  // namespace

// The pair of zeros ends the table, so new topics go before it.
const tagHELPTOPIC_ENTRY CCalendarDetailPg1::m_HelpTopicEntries[] = {
    {206, 4590}, {2060, 4596}, {2063, 4593}, {3, 4594}, {4, 4595}, {0, 0}};
const tagHELPTOPIC_MAP CCalendarDetailPg1::m_HelpTopicMap = {&QELDialogUtil::m_HelpTopicMap, CCalendarDetailPg1::m_HelpTopicEntries};

IMPLEMENT_DYNCREATE(CCalendarDetailPg1, CCalendarDetailPage)

CCalendarDetailPg1::CCalendarDetailPg1() : CCalendarDetailPage(IDD_CALENDAR_ENTRIES) {}
