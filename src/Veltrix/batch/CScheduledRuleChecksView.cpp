/*
 * Describes the scheduled rule checks view to its base class, which creates the boxes, runs the
 * server method and saves the choices from what is given here. The constructor passes the filter
 * table first; the column table follows in InitColumns, when the list member exists. The attribute
 * ids are looked up at that later point too, through the application object.
 */
#include "CScheduledRuleChecksView.h"

#include "QELAbstractApp.h"
#include "ScheduledCheckIds.h"

IMPLEMENT_DYNCREATE(CScheduledRuleChecksView, CScheduledCheckListView)

namespace {
// The two false values send the note pattern after the boxes and leave out the time range: pass
// action code 2 with pattern "night" gives PassActionExpr as "=2", then NotePattern.
CScheduledCheckListView::Setup RuleChecksSetup()
{
    // One enumeration can fill several boxes: "SCTHActions" serves both the pass and the fail
    // action. Their parameter and saved names keep them apart. A saved name must be unique within
    // this table, because it names the box's workspace stream; two boxes sharing one would
    // overwrite each other's choice. Saved choices are found by these exact spellings, so changing
    // one loses them.
    return {"GetScheduledChecks",
            CScheduledRuleChecksView::kStreamName,
            {{IDC_RULE_THRESHOLD_TYPE, "SCTHTypes", "ThresholdTypeExpr", "ThreshholdTypeID"},
             {IDC_RULE_PASS_ACTION, "SCTHActions", "PassActionExpr", "ActionID"},
             {IDC_RULE_PASS_ALERT_STATE, "SCTHAlertStates", "PassAlertStateExpr", "AlertStateID"},
             {IDC_RULE_PASS_PRIORITY, "SCTHPriorities", "PassPriorityExpr", "PriorityID"},
             {IDC_RULE_FAIL_ACTION, "SCTHActions", "FailActionExpr", "FailureActionID"},
             {IDC_RULE_FAIL_ALERT_STATE, "SCTHAlertStates", "FailAlertStateExpr", "FailureAlertStateID"},
             {IDC_RULE_FAIL_PRIORITY, "SCTHPriorities", "FailPriorityExpr", "FailurePriorityID"},
             {IDC_RULE_ENABLED, "YesNo", "EnabledExpr", "EnabledStatusID"},
             {IDC_RULE_MODIFIED, "YesNo", "ModifiedExpr", "ModifiedStatusID"},
             {IDC_RULE_LAST_RUN_STATUS, "SCCKRunStatus", "LastRunStatusExpr", "LastRunStatusID"},
             {IDC_RULE_ELAPSED, "YesNo", "ElapsedExpr", "ElapsedStatusID"}},
            IDC_CHECK_NOTE_PATTERN,
            "NotePattern",
            "NotePattern",
            false,
            false,
            IDC_CHECK_LIST};
}

uint32_t AttrId(const char* name)
{
    // With no application object to ask, the id is kNoID.
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}
}  // namespace

CScheduledRuleChecksView::CScheduledRuleChecksView()
    : CScheduledCheckListView(IDD_SCHEDULED_RULE_CHECKS, kRegKey, RuleChecksSetup())
{
    ScheduledCheckResourcesLinked();
}

// This cannot be done in the base constructor: the override is not reachable there, and m_list is
// constructed only after the base.
void CScheduledRuleChecksView::InitColumns()
{
    using F = CQELListCtrl::Formatter;
    CCmdTarget* list = &m_list;
    // Shared by the byte columns such as "Enabled" and the long codes such as "Fail Action".
    const F text = F(&CSchedRuleChecksListCtrl::FormatRuleCheckEnum);
    auto id = [](const char* name) { return AttrId(name); };
    // Rows without a formatter pass null for its object as well: the times, notes, expressions and
    // ids, and "Flags", which has no enumeration text.
    m_list.InitEx(~0ul, {{"Enabled", 25, id("Enabled"), 0, QELV_BYTE, 0, text, list},
                         {"Elapsed", 25, id("Elapsed"), 0, QELV_BYTE, 0, text, list},
                         {"Threshold Type", 75, id("ThresholdType"), 0, QELV_LONG, 0, text, list},
                         {"Next Run Time", 150, id("NextRunTime"), 0, QELV_QELSystemTime, 1, nullptr, nullptr},
                         {"Last Run Time", 150, id("LastRunTime"), 0, QELV_QELSystemTime, 1, nullptr, nullptr},
                         {"Last Run Status", 75, id("LastRunStatus"), 0, QELV_LONG, 0, text, list},
                         {"Pass AlertState", 21, id("PassAlertState"), 0, QELV_LONG, 0, text, list},
                         {"Pass Priority", 75, id("PassPriority"), 0, QELV_LONG, 0, text, list},
                         {"Pass Action", 75, id("PassAction"), 0, QELV_LONG, 0, text, list},
                         {"Fail AlertState", 21, id("FailAlertState"), 0, QELV_LONG, 0, text, list},
                         {"Fail Priority", 75, id("FailPriority"), 0, QELV_LONG, 0, text, list},
                         {"Fail Action", 75, id("FailAction"), 0, QELV_LONG, 0, text, list},
                         {"Original Run Time", 150, id("OriginalRunTime"), 0, QELV_QELSystemTime, 1, nullptr, nullptr},
                         {"Modified", 25, id("Modified"), 0, QELV_BYTE, 0, text, list},
                         {"Note", 200, id("Note"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"cid", 50, id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                         {"id", 50, id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                         {"ThresholdID", 50, id("ThresholdID"), 1, QELV_ULONG, 1, nullptr, nullptr},
                         {"Category", 75, id("Category"), 0, QELV_LONG, 0, text, list},
                         {"Time Expr", 150, id("TimeExpr"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Int Time Expr", 150, id("IntTimeExpr"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Flags", 75, id("Flags"), 0, QELV_ULONG, 0, nullptr, nullptr}});
}
