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
// A batch job dragged onto the list is filed under the listed cycle by the
// link the model defines from the cycle's class to the job's; the job is
// linked, never copied into a new object. An object already listed (or
// listed through its key job entry), or one that no link may file there,
// is refused while it is dragged.
//
// Rows offer notes and ownership for key jobs only; "&Key Batch Job..."
// inserts a batch job ("BATC") and "&Non-Key Batch Job..." one of the
// cycle's own job entries ("BCJ"); "&Toggle Key/Non-key" turns the selected
// job into the other kind through "SetKeyStatus" ("newKeyStatus" 1: to
// non-key, 2: to key); "&Offset Scheduled Time(s)..." shifts the schedules
// of the selected key jobs, given as the entries the rows list.
//
// The batch job navigator is made at its first opening, follows the
// selected job (after each run and click) and moves the view's selection
// when a job is double-clicked in it; it goes with the view's window.
//
// "&History..." opens the batch job history of the selected job, or of the
// whole cycle with "&All Jobs" chosen, by view type: whichever view is
// registered for the batch job history shows it.
//
// The search is kept in the workspace stream "CBatchCycleJobView": the
// pattern, the schedule status text, the current and desired state's object
// id texts and the job type text, each a 32-bit count and the text with its
// zero (a count of 0 for none); every count read is checked against the
// bytes there and a maximum.
#include <QComboBox>
#include <deque>

#include "CBatchCycleJobListCtrl.h"
#include "CBatchJobNavigatorFrame.h"
#include "CQELDragDropTarget.h"
#include <memory>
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
    int m_historyScope = 0;  // the history of: 0 the selected job, 1 all jobs of the cycle

    // Whether the object (the selected row's without one) is a key job.
    bool IsKeyJob(QELLOBObj* object = nullptr);
    // Turns the selected job into the other kind, on the server.
    void OnToggleKeyJob();
    // Opens the navigator (made at the first call) on the selected job.
    void OnBatchJobNavigator();
    CBatchJobNavigatorFrame* GetNavigator() const { return m_navigator.get(); }
    // Moves the navigator to a job; from another window, the selection too.
    void SetNewObject(HWND source, const RPQELLOBObj& job);
    // The ids of the selected rows' own objects (the key job's entry, not its batch job).
    std::vector<ObjID> SelectedEntryIds();
    void OnOffsetScheduledTimes();
    void OnListClick(int row) override;
    void OnDestroy() override;

    // "&History...": the history of the selected job or of the cycle, as the radios say.
    void OnHistory();
    // The link that would file a dragged object under the view's object: its
    // type, and the id of the dragged object; empty when it may not be dropped here.
    struct DropLink {
        QELString linkType;
        ObjID dropped;
        QELString name;
    };
    DropLink AcceptableDrop(COleDataObject* pDataObject);

    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point) override;

    BOOL RunMethod(const ObjID& target) override;
    QELLOBObj* GetRowObj(int nRow = -1) override;
    int GetPrintWidth() override { return IsExtraColumnMode() ? 342 : 326; }
    BOOL GetSortAttribute(int nCol, QELString& sample, int* characters) override;
    // "Batch Job Summary for <type>: <name>" of the view object; "Unknown" without one.
    QELString GetViewTitle() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;

protected:
    void InitColumns() override;

private:
    static void SelectText(QComboBox* box, const QELString& text);
    // Invokes "SetKeyStatus" on the job (key: it is a key job now) and refreshes.
    void SetKeyStatus(const RPQELLOBObj& job, bool key);
    CBatchCycleJobListCtrl m_jobs;
    std::deque<QELString> m_captions;  // the captions loaded from the string table
    uint16_t m_batcClass = 0;
    RPQELLOBObj m_keyJob;  // the key job a row stands for, held while it is the row's object
    CQELDragDropTarget m_dropTarget;
    std::unique_ptr<CBatchJobNavigatorFrame> m_navigator;  // made at its first opening
};
