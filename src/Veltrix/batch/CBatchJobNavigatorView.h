#pragma once
// A pane of the batch job navigator: the predecessors (mode 1) or the
// successors (mode 2) of the navigator's job, each list filled by its server
// method on the job ("GetPredecessors", "GetSuccessors"). A double click
// moves the batch job view, and with it both panes, to the job clicked.
//
// A job dragged onto a pane becomes a predecessor of the navigator's job
// (the predecessors pane) or its successor (the successors pane) through
// "AddPredecessor", invoked on the job that gets the predecessor with the
// other's class code ("predCID") and number ("predID"). Only jobs the batch
// job view lists are taken; a job the pane shows already, or the
// navigator's own job, is refused while it is dragged.
#include "CBatchJobNavigatorListCtrl.h"
#include "CFormView.h"
#include "CQELDragDropTarget.h"
#include "RPQELLOBObj.h"

class CBatchJobNavigatorFrame;
class CStatic;
struct tagMETHOD_PARAMS;

class CBatchJobNavigatorView : public CFormView {
    DECLARE_DYNCREATE(CBatchJobNavigatorView)
public:
    enum : int { kPredecessors = 1, kSuccessors = 2 };
    CBatchJobNavigatorView();
    ~CBatchJobNavigatorView() override;

    void SetPaneMode(int mode);
    int GetPaneMode() const { return m_mode; }
    CBatchJobNavigatorListCtrl& GetListCtrl() { return m_list; }
    CBatchJobNavigatorFrame* NavigatorFrame() const;

    // Runs the pane's method on the job and shows the result (no job: an empty list).
    void LoadJob(const RPQELLOBObj& job);
    // Shows a result (the list owns it from now on); null empties the list.
    void ShowResult(tagMETHOD_PARAMS* result);
    // Moves the batch job view to the job of the focused row.
    void OnListDblClk();
    // Makes the dropped job a predecessor (mode 1) or successor (mode 2) of the navigator's job.
    void AddPredecessorFromDrop(const RPQELLOBObj& dropped, int mode);
    // The id of a dragged job this pane takes; the null id when it refuses it.
    ObjID AcceptableDrop(COleDataObject* pDataObject);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point) override;

private:
    int m_mode = 0;
    int m_busy = 0;
    CBatchJobNavigatorListCtrl m_list;
    CQELDragDropTarget m_dropTarget;
};
