// The forms of the scheduled checks views.
#include <QComboBox>
#include <QLineEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLocale>

#include "DateTimePickerWidget.h"
#include "DialogTemplate.h"
#include "HistoryBoundField.h"
#include "ResourceIds.h"
#include "CScheduledCheckListView.h"
#include "ScheduledCheckIds.h"
#include "StateListIds.h"
#include "SystemTimeConversion.h"

namespace {

// Date and time fields are the same kind of widget here and differ only in the locale format they
// show, so each end of the range needs two of them.
QWidget* Picker(bool date)
{
    DateTimePickerWidget* field = HistoryBoundField::Create();
    field->Edit()->setDisplayFormat(date ? LocaleDateFormat() : LocaleTimeFormat());
    return field;
}

// The label goes in before its combo box, the same order BuildChecksForm uses for the name pattern
// and its edit, so the form pairs them row by row.
void Box(DialogTemplate& t, UINT id, const char* label)
{
    t.Static(IDC_STATIC, label);
    t.Combo(id)->setMinimumWidth(115);
}

// Each Begin call is closed by one End, innermost first, so moving a line across an End puts its
// control into a different container.
void BuildChecksForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginForm();
    t.Static(IDC_STATIC, "Name Pattern:");
    t.Edit(IDC_CHECK_NAME_PATTERN)->setMinimumWidth(115);
    Box(t, IDC_CHECK_OBJ_TYPE, "Object Type:");
    Box(t, IDC_CHECK_THRESHOLD_TYPE, "Threshhold Type:");
    t.End();
    t.BeginForm();
    Box(t, IDC_CHECK_FAIL_ALERT_STATE, "Failure Alert State:");
    Box(t, IDC_CHECK_FAIL_PRIORITY, "Failure Priority:");
    Box(t, IDC_CHECK_LAST_RUN_STATUS, "Last Run Status:");
    t.End();
    t.BeginGroup(IDC_STATIC, "Evaluation Date/Time Range");
    t.BeginColumn();
    QLabel* labels[2] = {};
    // The flag also serves as the array index: false fills labels[0] with the minimum row, true
    // fills labels[1] with the maximum row.
    for (bool maximum : {false, true}) {
        t.BeginRow();
        labels[maximum] = t.Static(IDC_STATIC, maximum ? "Maximum:" : "Minimum:");
        t.Control(Picker(true), maximum ? CScheduledCheckListView::IDC_MAX_DATE : CScheduledCheckListView::IDC_MIN_DATE,
                  WS_TABSTOP);
        t.Control(Picker(false), maximum ? CScheduledCheckListView::IDC_MAX_TIME : CScheduledCheckListView::IDC_MIN_TIME,
                  WS_TABSTOP);
        t.End();
    }
    // Both labels one width, so the pickers line up.
    DialogTemplate::AlignLabelWidths({labels[0], labels[1]}, 60);
    t.Stretch();
    t.End();
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    // The criteria row is closed by now, so the list frame lands in the outer column, below the
    // boxes.
    t.Frame(IDC_CHECK_LIST, QSize(700, 220));
    t.End();
}

// Several ids mean something else here than in BuildChecksForm: 2360 is the failure alert state
// there but the success alert state here, and 2362 is the object type there but the failure alert
// state here. Code that looks up a box by id must know which form it has.
void BuildRuleChecksForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Search criteria");
    t.BeginForm();
    Box(t, IDC_RULE_THRESHOLD_TYPE, "Threshhold Type:");
    Box(t, IDC_RULE_ENABLED, "Enabled Status:");
    Box(t, IDC_RULE_MODIFIED, "Modified Status:");
    Box(t, IDC_RULE_LAST_RUN_STATUS, "Last Run Status:");
    Box(t, IDC_RULE_ELAPSED, "Elapsed Status:");
    t.Static(IDC_STATIC, "Note Pattern:");
    t.Edit(IDC_CHECK_NOTE_PATTERN)->setMinimumWidth(140);
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Success Action");
    t.BeginForm();
    Box(t, IDC_RULE_PASS_ACTION, "Action Type");
    Box(t, IDC_RULE_PASS_ALERT_STATE, "&Alert State:");
    Box(t, IDC_RULE_PASS_PRIORITY, "Priority");
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Failure Action");
    t.BeginForm();
    Box(t, IDC_RULE_FAIL_ACTION, "Action Type");
    Box(t, IDC_RULE_FAIL_ALERT_STATE, "&Alert State:");
    Box(t, IDC_RULE_FAIL_PRIORITY, "Priority");
    t.End();
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    t.Frame(IDC_CHECK_LIST, QSize(700, 220));
    t.End();
}

// These entries are constructed during static initialization, and each ties a form id to the
// function that builds it.
const DialogTemplate::Registrar s_forms[] = {{IDD_SCHEDULED_CHECKS, &BuildChecksForm},
                                             {IDD_SCHEDULED_RULE_CHECKS, &BuildRuleChecksForm}};

}  // namespace

// Calling this from another file makes the linker keep this object file when it comes from a
// static library, and s_forms with it, which no other code names.
bool ScheduledCheckResourcesLinked() { return true; }
