/*
 * Lays out the day-of-month page and pairs its controls with help topics; the builder is
 * registered under the page's dialog ID during static initialization, so the constructor passes
 * only that ID to its base.
 */
#include "CCalendarDetailPg4.h"

#include "DialogTemplate.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

namespace {

void Build(DialogTemplate& t)
{
    // Each Begin call needs its own End: the date form closes before the month checks are added,
    // and the last End closes the column.
    t.Caption("Day of Month");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Date &Range:");
    t.BeginForm();
    t.Static(IDC_STATIC, "Start Date:");
    DateField(t, IDC_MONTHDAYS_START);
    t.Static(IDC_STATIC, "End Date:");
    DateField(t, IDC_MONTHDAYS_END);
    t.End();
    MonthChecks(t, IDC_MONTHDAYS_MONTH_ALL);
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "Move Weekend Occurrences:");
    t.Combo(IDC_MONTHDAYS_WEEKEND);
    t.End();
    t.BeginRow();
    t.Button(IDC_MONTHDAYS_DAY, "Day");
    t.Combo(IDC_MONTHDAYS_DAY_LIST);
    t.Button(IDC_MONTHDAYS_LAST, "Last day of month");
    t.Button(IDC_MONTHDAYS_ALL, "All days of month");
    t.End();
    t.Stretch();
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_CALENDAR_DAY_OF_MONTH, &Build);

}  // namespace

// Pairs of control ID and help topic, ended by {0, 0}. Controls may share a topic: 2122 to 2133
// each give 4609.
const tagHELPTOPIC_ENTRY CCalendarDetailPg4::m_HelpTopicEntries[] = {
    {210, 4610}, {2098, 4611}, {2099, 4612}, {2122, 4609}, {2123, 4609}, {2124, 4609}, {2125, 4609},
    {2126, 4609}, {2127, 4609}, {2128, 4609}, {2129, 4609}, {2130, 4609}, {2131, 4609}, {2132, 4609},
    {2133, 4609}, {2196, 4609}, {2434, 4613}, {2037, 4614}, {2038, 4615}, {2119, 4613}, {2068, 4603}, {0, 0}};
const tagHELPTOPIC_MAP CCalendarDetailPg4::m_HelpTopicMap = {&QELDialogUtil::m_HelpTopicMap, CCalendarDetailPg4::m_HelpTopicEntries};

IMPLEMENT_DYNCREATE(CCalendarDetailPg4, CCalendarDetailPage)

CCalendarDetailPg4::CCalendarDetailPg4() : CCalendarDetailPage(IDD_CALENDAR_DAY_OF_MONTH) {}
