/*
 * Shows the state history of one batch cycle by giving the shared history view its query method,
 * the parameters and the places of its special columns.
 */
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
    // Cycle number 42 is sent as "=42"; without a view object the expression is left out.
    if (QELLOBObj* cycle = GetViewObject())
        params.emplace_back("batchCycleIDExpr", QELVariant(QELString("=" + std::to_string(cycle->objID().objNum()))));
    AppendSearch(params);
    return params;
}

void CBatchCycleHistView::InitColumns()
{
    DefineColumns(HistoryColumns(), {.alert = 0, .priority = 9, .currentState = 3, .desiredState = 4, .classLabel = 5});
}
