#include "CBatchCycleHistView.h"

#include "BatchHistoryIds.h"
#include "BatchViewIds.h"
#include "QELLOBObj.h"

IMPLEMENT_DYNCREATE(CBatchCycleHistView, CBatchHistoryView)

CBatchCycleHistView::CBatchCycleHistView()
    : CBatchHistoryView(IDD_BATCH_CYCLE_HISTORY, kRegKey, kStreamName, HistoryOptions("GetBatchCycleHist", "BTCY/STCR-1/STTP"), &m_events)
{
}

CBatchHistoryView::TypedParameters CBatchCycleHistView::BuildHistoryParameters()
{
    TypedParameters params;
    if (QELLOBObj* cycle = GetViewObject())
        params.emplace_back("batchCycleIDExpr", QELVariant(QELString("=" + std::to_string(cycle->objID().objNum()))));
    AppendSearch(params);
    return params;
}

void CBatchCycleHistView::InitColumns()
{
    using F = CQELListCtrl::Formatter;
    const F state = F(&CQELMethodListCtrl::GetDisplayText_StateType);
    DefineColumns({{"AlertState", 21, "AlertStateID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_AlertState)},
                   {"Name", 75, "name", 0, QELV_QELString, 0, nullptr},
                   {"Source Time", 150, "srctime", 0, QELV_QELSystemTime, 1, nullptr},
                   {"CurrentState", 75, "CurrentStateID", 0, QELV_LONG, 0, state},
                   {"DesiredState", 75, "DesiredStateID", 0, QELV_LONG, 0, state},
                   {"EventType", 75, "EventCID", 0, QELV_QELString, 0, F(&CQELMethodListCtrl::GetDisplayText_CID)},
                   {"EventName", 75, "eventName", 0, QELV_QELString, 0, nullptr},
                   {"EventDetail", 200, "eventDetail", 0, QELV_QELString, 0, nullptr},
                   {"Seq.Num", 75, "seqno", 0, QELV_QELString, 0, nullptr},
                   {"Priority", 75, "PriorityID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_Priority)},
                   {"eventID", 50, "eventID", 1, QELV_ULONG, 1, nullptr},
                   {"id", 50, "id", 1, QELV_ULONG, 1, nullptr},
                   {"parent_cid", 75, "parent_cid", 1, QELV_QELString, 0, nullptr},
                   {"parent_id", 75, "parent_id", 1, QELV_ULONG, 1, nullptr},
                   {"ctime", 150, "ctime", 1, QELV_QELSystemTime, 1, nullptr}},
                  {.alert = 0, .priority = 9, .currentState = 3, .desiredState = 4});
}
