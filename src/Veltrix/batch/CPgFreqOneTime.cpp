/*
 * Edits one date and one time that live only in the two Qt fields, with no member copies.
 * OnInitDialog offers the current moment, LoadFromObj replaces it with the task's stored start,
 * and SaveToObj packs the fields back into integers.
 */
#include "CPgFreqOneTime.h"

#include <QDateTime>

#include "DateTimeField.h"
#include "DialogTemplate.h"
#include "SystemTimeConversion.h"
#include "QELLOBObj.h"
#include "RPQELLOBObj.h"
#include "TaskFields.h"

namespace {
void Build(DialogTemplate& t)
{
    t.SetChild();
    t.BeginForm();
    t.Static(IDC_STATIC, "On Date");
    auto* date = new DateTimeField(LocaleDateFormat());
    date->setCalendarPopup(true);
    t.Control(date, CPgFreqOneTime::IDC_ON_DATE, WS_TABSTOP);
    t.Static(IDC_STATIC, "At Time");
    auto* time = new DateTimeField("HH:mm:ss");
    t.Control(time, CPgFreqOneTime::IDC_AT_TIME, WS_TABSTOP);
    t.End();
    t.Stretch();
}
const DialogTemplate::Registrar s_template(CPgFreqOneTime::IDD, &Build);
}  // namespace

CPgFreqOneTime::CPgFreqOneTime(CWnd* pParent) : CQELDlgPage(IDD, pParent) {}

BOOL CPgFreqOneTime::OnInitDialog()
{
    CQELDlgPage::OnInitDialog();
    const QDateTime now = QDateTime::currentDateTime();
    if (auto* date = GetDlgItemAs<QDateTimeEdit>(IDC_ON_DATE)) date->setDate(now.date());
    // The time is rebuilt from hour, minute and second to drop the milliseconds, which the field
    // does not show.
    if (auto* time = GetDlgItemAs<QDateTimeEdit>(IDC_AT_TIME)) time->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return TRUE;
}

BOOL CPgFreqOneTime::LoadFromObj(RPQELLOBObj& obj)
{
    if (!obj) return FALSE;
    // Date and time are tested separately: a missing or invalid number leaves its own field as it
    // was, and the other is still loaded.
    if (auto d = TaskFields::Number(*obj, "activestartdate"); d && TaskFields::DateOf(*d).isValid())
        GetDlgItemAs<QDateTimeEdit>(IDC_ON_DATE)->setDate(TaskFields::DateOf(*d));
    if (auto t = TaskFields::Number(*obj, "activestarttimeofday"); t && TaskFields::TimeOf(*t).isValid())
        GetDlgItemAs<QDateTimeEdit>(IDC_AT_TIME)->setTime(TaskFields::TimeOf(*t));
    return TRUE;
}

bool CPgFreqOneTime::SaveToObj(QELVFieldV& fields)
{
    if (!UpdateData(TRUE)) return false;
    // Each value is packed into decimal digits, so 14:30:00 is written as 143000.
    TaskFields::Append(fields, "activestartdate", TaskFields::YYYYMMDD(GetDlgItemAs<QDateTimeEdit>(IDC_ON_DATE)->date()));
    TaskFields::Append(fields, "activestarttimeofday", TaskFields::HHMMSS(GetDlgItemAs<QDateTimeEdit>(IDC_AT_TIME)->time()));
    // The end is fixed rather than taken from a control, so each save writes the same one.
    TaskFields::Append(fields, "activeenddate", TaskFields::kNoEndDate);
    TaskFields::Append(fields, "activeendtimeofday", TaskFields::kEndOfDay);
    return true;
}
