// The forms of the batch history views.
#include <QComboBox>

#include "BatchHistoryIds.h"
#include "BatchViewIds.h"
#include "DateTimePickerWidget.h"
#include "DialogTemplate.h"
#include "HistoryBoundField.h"
#include "ResourceIds.h"
#include "StateListIds.h"

namespace {

// Lays out one form for both history views; jobs adds only the Type combo. Each End closes the
// innermost open Begin, so the calls must stay paired: the last two close the row and then the
// column.
void BuildHistoryForm(DialogTemplate& t, bool jobs)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Time Range:");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Period:");
    t.Combo(IDC_HISTORY_PERIOD)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "Mi&nimum:");
    t.Control(HistoryBoundField::Create(), IDC_HISTORY_MINIMUM, WS_TABSTOP);
    t.Static(IDC_STATIC, "Ma&ximum:");
    t.Control(HistoryBoundField::Create(), IDC_HISTORY_MAXIMUM, WS_TABSTOP);
    t.End();
    t.End();
    t.BeginForm();
    if (jobs) {
        t.Static(IDC_STATIC, "&Type:");
        t.Combo(IDC_BATCH_JOB_TYPE)->setMinimumWidth(160);
    }
    t.Static(IDC_STATIC, "&Desired State:");
    t.Combo(IDC_DESIRED_STATE)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "&Current State:");
    t.Combo(IDC_CURRENT_STATE)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "&Alert State:");
    t.Combo(IDC_ALERT_STATE)->setMinimumWidth(160);
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    // Comes after the row's End, so the list goes into the column below the fields, not beside
    // them.
    t.Frame(IDC_BATCH_CYCLE_LIST, QSize(600, 220));
    t.End();
}

const DialogTemplate::Registrar s_forms[] = {
    {IDD_BATCH_CYCLE_HISTORY, [](DialogTemplate& t) { BuildHistoryForm(t, false); }},
    {IDD_BATCH_JOB_HISTORY, [](DialogTemplate& t) { BuildHistoryForm(t, true); }}};

}  // namespace

// A call from elsewhere pulls this object file out of a static library, and with it the registrars
// above, which no other file can name.
bool BatchHistoryResourcesLinked() { return true; }
