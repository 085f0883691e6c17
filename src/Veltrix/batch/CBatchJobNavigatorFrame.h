#pragma once
// The batch job navigator: a small floating window beside the batch job
// view that shows, for one job, the jobs it waits for (left pane) and the
// jobs that wait for it (right pane). The batch job view makes it once,
// owns it, lends it its list and hands it the job to show whenever the
// selection changes. Closing the window only hides it; a job handed over
// while it is hidden is loaded when it is shown again.
//
// The caption names the job: "Batch Job Navigator: <empty>" without one,
// else the job's name after the context text the view gives (the
// schedule of the cycle it lists) and a '/'.
#include "CFrameWnd.h"
#include "CSplitterWnd.h"
#include "RPQELLOBObj.h"

class CBatchJobNavigatorView;
class CQELMethodListCtrl;

class CBatchJobNavigatorFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CBatchJobNavigatorFrame)
public:
    static constexpr const char* kTitle = "Batch Job Navigator";
    static constexpr int kWidth = 375, kHeight = 310;

    CBatchJobNavigatorFrame();
    ~CBatchJobNavigatorFrame() override;

    // Makes the window, hidden, with its two panes, beside the owner (the batch job view).
    BOOL Create(CWnd* owner);
    // The job to show now (an empty one for none), from the window `source`.
    void SetJob(CWnd* source, const QELString& context, const RPQELLOBObj& job);
    RPQELLOBObj GetJob() const { return m_job; }
    const QELString& GetContext() const { return m_context; }
    void SetJobListCtrl(CQELMethodListCtrl* list) { m_jobList = list; }
    CQELMethodListCtrl* GetJobListCtrl() const { return m_jobList; }
    // The batch job view that owns the navigator.
    HWND GetOwnerView() const { return m_hOwner; }
    // The live object of a job the batch job view lists; false when it lists none of that class and number.
    BOOL FindJobInJobList(const char* classCode, unsigned long objectNumber, RPQELLOBObj& out) const;
    // 1: the predecessors, 2: the successors.
    CBatchJobNavigatorView* Pane(int mode) const;

    // Shown: both panes load the job of now.
    BOOL ShowWindow(int nCmdShow) override;
    void OnClose() override;

protected:
    QWidget* CreateFrameWidget(CWnd* pParentWnd) override;
    // Escape in the window closes (hides) it, as its close button does.
    bool FilterEvent(QObject* watched, QEvent* event) override;
    BOOL OnCreateClient(CCreateContext* pContext) override;

private:
    // Takes the job, sends it on to the panes while the window is visible, and names it in the caption.
    void SetNewObject(HWND source, const RPQELLOBObj& job);
    void PostToPanes(HWND source);

    CSplitterWnd m_splitter;
    RPQELLOBObj m_job;
    CQELMethodListCtrl* m_jobList = nullptr;  // the batch job view's, which outlives the navigator
    QELString m_context;
    HWND m_hOwner = 0;
};
