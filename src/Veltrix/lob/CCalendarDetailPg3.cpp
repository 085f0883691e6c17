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
    for (int i = 0; i < 5; ++i) t.Check(IDC_ORDINAL_FIRST + i, kOrdinals[i]);
    t.Check(IDC_ORDINAL_ALL, "Check All");
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Day(s) of Week");
    t.BeginRow();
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

IMPLEMENT_DYNCREATE(CCalendarDetailPg3, CCalendarDetailPage)

CCalendarDetailPg3::CCalendarDetailPg3() : CCalendarDetailPage(IDD_CALENDAR_DAY_OF_WEEK) {}
