/*
 * Lays out a date range and three groups of check boxes for ordinals, weekdays and months. Build
 * runs through the registrar's dialog id, and the labels come from the two arrays, whose order
 * must match that of the control ids.
 */
#include "CCalendarDetailPg3.h"

#include "DialogTemplate.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

namespace {

constexpr const char* kOrdinals[] = {"1st", "2nd", "3rd", "4th", "Last"};
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

void Build(DialogTemplate& t)
{
    t.Caption("Day of Week");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Start Date:");
    DateField(t, IDC_WEEKDAYS_START);
    t.Static(IDC_STATIC, "&End Date:");
    DateField(t, IDC_WEEKDAYS_END);
    t.End();
    t.BeginGroup(IDC_STATIC, "Ordinality");
    t.BeginRow();
    // The ids must be consecutive: "Last" is entry 4 and gets IDC_ORDINAL_FIRST + 4. The bound 5
    // is the array's length and changes with it.
    for (int i = 0; i < 5; ++i) t.Check(IDC_ORDINAL_FIRST + i, kOrdinals[i]);
    t.Check(IDC_ORDINAL_ALL, "Check All");
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Day(s) of Week");
    t.BeginRow();
    // Counted from Sunday, so "Sat" gets IDC_WEEKDAY_SUN + 6.
    for (int i = 0; i < 7; ++i) t.Check(IDC_WEEKDAY_SUN + i, kWeekdays[i]);
    t.Check(IDC_WEEKDAY_ALL, "Check All");
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Month(s)");
    MonthChecks(t, IDC_WEEKDAYS_MONTH_ALL);
    t.End();
    t.Stretch();
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_CALENDAR_DAY_OF_WEEK, &Build);

}  // namespace

// Several controls can share a topic: 2070 to 2074 and 2195 all lead to 4607.
const tagHELPTOPIC_ENTRY CCalendarDetailPg3::m_HelpTopicEntries[] = {
    {207, 4604}, {2097, 4605}, {2098, 4606}, {2070, 4607}, {2071, 4607}, {2072, 4607}, {2073, 4607},
    {2074, 4607}, {2195, 4607}, {2075, 4608}, {2076, 4608}, {2077, 4608}, {2078, 4608}, {2079, 4608},
    {2080, 4608}, {2081, 4608}, {2075, 4608}, {2196, 4608}, {2122, 4609}, {2123, 4609}, {2124, 4609},
    {2125, 4609}, {2126, 4609}, {2127, 4609}, {2128, 4609}, {2129, 4609}, {2130, 4609}, {2131, 4609},
    {2132, 4609}, {2133, 4609}, {2197, 4609}, {0, 0}};
const tagHELPTOPIC_MAP CCalendarDetailPg3::m_HelpTopicMap = {&QELDialogUtil::m_HelpTopicMap, CCalendarDetailPg3::m_HelpTopicEntries};

IMPLEMENT_DYNCREATE(CCalendarDetailPg3, CCalendarDetailPage)

CCalendarDetailPg3::CCalendarDetailPg3() : CCalendarDetailPage(IDD_CALENDAR_DAY_OF_WEEK) {}
