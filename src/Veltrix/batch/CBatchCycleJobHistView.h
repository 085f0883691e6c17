#pragma once
// The batch job history view: the state history of a job (a key job's
// batch job, "keyJobIDExpr", or a cycle's own entry, "nonkeyJobIDExpr",
// each "=" and the job's number) or of every job of a cycle (no job id),
// listed by "GetBatchCycleJobHist" with the search of the history views and
// "jobTypeMask" (1 non-key, 2 key jobs; an unsigned long, sent when a type
// is chosen). Opened by view type 6 on a job or a cycle.
//
// Besides the common stream, the job type is kept in the stream
// "JobTypeID" and under "JobTypeID" in the registry's "Filter".
#include "CBatchHistoryListCtrl.h"
#include "CBatchHistoryView.h"
#include "CQELMetaDataCB.h"

class CBatchCycleJobHistView : public CBatchHistoryView {
    DECLARE_DYNCREATE(CBatchCycleJobHistView)
public:
    static constexpr const char* kRegKey =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\BatchCycleJobHistViews";
    static constexpr const char* kStreamName = "CBatchCycleJobHistView";

    CBatchCycleJobHistView();
    TypedParameters BuildHistoryParameters() override;

    CQELMetaDataCB& JobTypeBox() { return m_jobType; }
    CBatchCycleJobHistListCtrl& JobList() { return m_jobs; }

protected:
    void InitColumns() override;
    void LoadFilters() override;
    void StoreExtra(IStorage* pStorage) override;
    void RestoreExtra(IStorage* pStorage) override;
    void RestoreExtraFromRegistry(QELRegKey& filter) override;

private:
    CBatchCycleJobHistListCtrl m_jobs;
    CQELMetaDataCB m_jobType;
};
