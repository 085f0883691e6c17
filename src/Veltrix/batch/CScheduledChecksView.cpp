/*
 * Supplies the scheduled checks view with its two tables and leaves the running to the base class.
 * The setup table, handed over in the constructor, names the server method and the boxes, pattern
 * and time range that make up its parameters. The column table, built later in InitColumns, ties
 * each list column to an attribute and to the way its value becomes text.
 */
#include "CScheduledChecksView.h"

#include "QELAbstractApp.h"
#include "ScheduledCheckIds.h"

IMPLEMENT_DYNCREATE(CScheduledChecksView, CScheduledCheckListView)

namespace {
CScheduledCheckListView::Setup ChecksSetup()
{
    // The values are positional and must follow the order of Setup's fields. The first true puts
    // the pattern ahead of the boxes: pattern "disk" with last run status 3 sends namePattern,
    // then lastRunStatusExpr as "=3". The second true gives the view its evaluation range.
    return {"GetScheduledChecksX",
            CScheduledChecksView::kStreamName,
            {{IDC_CHECK_THRESHOLD_TYPE, "XXXXTypes", "thresholdTypeExpr", "ThreshholdTypeID"},
             {IDC_CHECK_FAIL_ALERT_STATE, "XXXXAlertStates", "failAlertStateExpr", "AlertState"},
             {IDC_CHECK_FAIL_PRIORITY, "XXXXPriorities", "failPriorityExpr", "Priority"},
             {IDC_CHECK_LAST_RUN_STATUS, "XXXXRunStatus", "lastRunStatusExpr", "LastRunStatusID"},
             {IDC_CHECK_OBJ_TYPE, "XXXXTargetTypes", "objTypeExpr", "ObjTypeID"}},
            IDC_CHECK_NAME_PATTERN,
            "namePattern",
            "NamePattern",
            true,
            true,
            IDC_CHECK_LIST};
}

uint32_t AttrId(const char* name)
{
    // Without an application object the column gets kNoID, so the null pointer is not followed.
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}
}  // namespace

CScheduledChecksView::CScheduledChecksView()
    : CScheduledCheckListView(IDD_SCHEDULED_CHECKS, kRegKey, ChecksSetup())
{
    ScheduledCheckResourcesLinked();
}

void CScheduledChecksView::InitColumns()
{
    using F = CQELListCtrl::Formatter;
    CCmdTarget* list = &m_list;
    const F text = F(&CSchedChecksListCtrl::FormatCheckEnum);
    // One attribute may feed several columns: "name" is plain under "Name" but goes through
    // FormatRuleSentence under "Description", and "TargetCID" is read both with and without
    // GetDisplayText_CID. The formatters are list members, so a row that names one also passes the
    // list.
    m_list.InitEx(~0ul, {{"Name", 90, AttrId("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Threshold Type", 110, AttrId("ThresholdType"), 0, QELV_LONG, 0, text, list},
                         {"Comparison", 90, AttrId("Comparison"), 0, QELV_LONG, 0, text, list},
                         {"Evaluation Time", 150, AttrId("NextEvalTime"), 0, QELV_QELSystemTime, 1, nullptr, nullptr},
                         {"FailAlertState", 75, AttrId("FailAlertState"), 0, QELV_LONG, 0, text, list},
                         {"FailPriority", 75, AttrId("FailPriority"), 0, QELV_LONG, 0, text, list},
                         {"Last Evaluation Status", 150, AttrId("LastEvalStatus"), 0, QELV_LONG, 0, text, list},
                         {"Last Evaluation Time", 150, AttrId("LastEvalTime"), 0, QELV_QELSystemTime, 1, nullptr,
                          nullptr},
                         {"Description", 200, AttrId("name"), 0, QELV_QELString, 0,
                          F(&CSchedChecksListCtrl::FormatRuleSentence), list},
                         {"PassAlertState", 78, AttrId("PassAlertState"), 0, QELV_LONG, 0, text, list},
                         {"PassPriority", 78, AttrId("PassPriority"), 0, QELV_LONG, 0, text, list},
                         {"ObjType", 85, AttrId("TargetCID"), 0, QELV_QELString, 0,
                          F(&CQELMethodListCtrl::GetDisplayText_CID), list},
                         {"cid", 50, AttrId("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                         {"id", 50, AttrId("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                         {"TargetCID", 50, AttrId("TargetCID"), 1, QELV_QELString, 0, nullptr, nullptr},
                         {"TargetID", 50, AttrId("TargetID"), 1, QELV_ULONG, 1, nullptr, nullptr}});
}
