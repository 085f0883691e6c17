#pragma once
// The batch job view: the jobs that "GetBatchCycleJobs" lists for a cycle
// (the row chosen in the cycle view above it), searched by a name pattern,
// whether the job is scheduled, whether it is a key job, its desired and
// current state and the day of its estimated start. Key jobs stand for
// their batch job objects: a key job row's object is the batch job itself.
//
// Parameters go in this order, each only when it has a value: "targetDate"
// (month/day/year, never the locale's form), "namePattern",
// "schedStatusMask" (1 unscheduled, 2 scheduled), "jobTypeMask" (1 non-key,
// 2 key), "currentStateExpr", "desiredStateExpr".
//
// The search is kept in the workspace stream "CBatchCycleJobView": the
// pattern, the schedule status text, the current and desired state's object
// id texts and the job type text, each a 32-bit count and the text with its
// zero (a count of 0 for none); every count read is checked against the
// bytes there and a maximum.
#include <QComboBox>

#include "CBatchCycleJobListCtrl.h"
#include "CStateStatusView.h"
#include "QELSystemTime.h"
#include "QELVariant.h"

class CBatchCycleJobView : public CStateStatusView {
    DECLARE_DYNCREATE(CBatchCycleJobView)
public:
    static constexpr const char* kRegKey =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\BatchCycleJobViews";
    static constexpr const char* kStreamName = "CBatchCycleJobView";
    static constexpr const char* kScheduleItems[] = {"<All>", "Scheduled Jobs", "Unscheduled Jobs"};
    static constexpr const char* kTypeItems[] = {"<All>", "Key", "Non-Key"};
    using TypedParameters = std::vector<std::pair<QELString, QELVariant>>;

    CBatchCycleJobView();

    // The parameters of the next run, in the order they are sent.
    TypedParameters BuildJobParameters();
    // "MM/DD/YYYY" of a date; "" for a null one.
    static QELString TargetDateText(const QELSystemTime& date);

    QComboBox* ScheduleStatusBox() const;
    QComboBox* JobTypeBox() const;
    CBatchCycleJobListCtrl& JobList() { return m_jobs; }
    QELSystemTime m_targetDate;

    BOOL RunMethod(const ObjID& target) override;
    QELLOBObj* GetRowObj(int nRow = -1) override;
    int GetPrintWidth() override { return IsExtraColumnMode() ? 342 : 326; }
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;

protected:
    void InitColumns() override;

private:
    static void SelectText(QComboBox* box, const QELString& text);
    CBatchCycleJobListCtrl m_jobs;
    uint16_t m_batcClass = 0;
    RPQELLOBObj m_keyJob;  // the key job a row stands for, held while it is the row's object
};
