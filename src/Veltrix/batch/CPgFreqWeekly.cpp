/*
 * Edits a week interval and a set of weekdays. The interval passes through m_nWeeks and
 * DoDataExchange, while the days live only in the check boxes and are turned into a bit mask by
 * DayMask. Building, loading and saving share the kDays table, so a day's control and bit are
 * paired in one place.
 */
#include "CPgFreqWeekly.h"

#include <QLineEdit>

#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "DialogTemplate.h"
#include "PromptService.h"
#include "QELLOBObj.h"
#include "RPQELLOBObj.h"
#include "TaskFields.h"

namespace {
struct Day {
    int id;
    const char* label;
    int32_t bit;
};
// Rows stand in display order, Monday first, while the bits start with Sunday. Monday, Wednesday
// and Friday together give 2 + 8 + 32 = 42.
constexpr Day kDays[] = {{CPgFreqWeekly::IDC_MON, "Mon ", 2},   {CPgFreqWeekly::IDC_TUE, "Tue ", 4},
                         {CPgFreqWeekly::IDC_WED, "Wed ", 8},   {CPgFreqWeekly::IDC_THU, "Thur ", 16},
                         {CPgFreqWeekly::IDC_FRI, "Fri ", 32},  {CPgFreqWeekly::IDC_SAT, "Sat ", 64},
                         {CPgFreqWeekly::IDC_SUN, "Sun ", 1}};

void Build(DialogTemplate& t)
{
    t.SetChild();
    t.BeginRow();
    t.Static(IDC_STATIC, "E&very");
    t.Edit(CPgFreqWeekly::IDC_WEEKS, WS_TABSTOP | ES_NUMBER);
    t.Spin(CPgFreqWeekly::IDC_WEEKS_SPIN, CPgFreqWeekly::IDC_WEEKS);
    t.Static(IDC_STATIC, " Week(s) on:");
    t.Stretch();
    t.End();
    t.BeginRow();
    for (const Day& d : kDays) t.Check(d.id, d.label);
    t.Stretch();
    t.End();
    t.Stretch();
}
const DialogTemplate::Registrar s_template(CPgFreqWeekly::IDD, &Build);
}  // namespace

CPgFreqWeekly::CPgFreqWeekly(CWnd* pParent) : CQELDlgPage(IDD, pParent) {}

BOOL CPgFreqWeekly::OnInitDialog()
{
    CQELDlgPage::OnInitDialog();
    if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(IDC_WEEKS_SPIN))) spin->setRange(1, 52);
    // Starts with one day checked, so an untouched form passes the empty-week test in SaveToObj.
    CheckDlgButton(IDC_SUN, 1);
    UpdateData(FALSE);
    return TRUE;
}

void CPgFreqWeekly::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_WEEKS, m_nWeeks);
    DDV_MinMaxUInt(pDX, m_nWeeks, 1, 52);
}

int32_t CPgFreqWeekly::DayMask() const
{
    int32_t mask = 0;
    for (const Day& d : kDays)
        if (IsDlgButtonChecked(d.id)) mask |= d.bit;
    return mask;
}

BOOL CPgFreqWeekly::LoadFromObj(RPQELLOBObj& obj)
{
    if (!obj) return FALSE;
    if (auto n = TaskFields::Number(*obj, "freqrecurrencefactor"); n && *n > 0) m_nWeeks = static_cast<unsigned>(*n);
    // A stored mask sets and clears all seven boxes, so 42 also removes the initial Sunday.
    // Without a mask the boxes stay as they are.
    if (auto mask = TaskFields::Number(*obj, "freqinterval"))
        for (const Day& d : kDays) CheckDlgButton(d.id, (*mask & d.bit) ? 1 : 0);
    UpdateData(FALSE);
    return TRUE;
}

bool CPgFreqWeekly::SaveToObj(QELVFieldV& fields)
{
    if (!UpdateData(TRUE)) return false;
    const int32_t mask = DayMask();
    // The test comes before the first Append, so a refused form leaves the caller's fields
    // untouched.
    if (mask == 0) {
        PromptService::MessageBox(nullptr, "Choose at least one day of the week on which the task runs.", QELString(),
                                  MB_ICONEXCLAMATION);
        return false;
    }
    TaskFields::Append(fields, "freqrecurrencefactor", static_cast<int32_t>(m_nWeeks));
    TaskFields::Append(fields, "freqinterval", mask);
    return true;
}

void CPgFreqWeekly::SetFocusFirst()
{
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_WEEKS)) {
        edit->setFocus();
        edit->selectAll();
    }
}
