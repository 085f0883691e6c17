#pragma once
// The batch schedule history view: the state history of one cycle,
// listed by "GetBatchCycleHist" with "batchCycleIDExpr" ("=" and the
// cycle's number) and the search of the history views. Opened by the batch
// cycle view's "Schedule &History..." on the chosen cycle (view type 5).
#include "CBatchHistoryListCtrl.h"
#include "CBatchHistoryView.h"

class CBatchCycleHistView : public CBatchHistoryView {
    DECLARE_DYNCREATE(CBatchCycleHistView)
public:
    static constexpr const char* kRegKey =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\BatchCycleHistViews";
    static constexpr const char* kStreamName = "CBatchCycleHistView";

    CBatchCycleHistView();
    TypedParameters BuildHistoryParameters() override;

protected:
    void InitColumns() override;

private:
    CBatchHistoryListCtrl m_events;
};
