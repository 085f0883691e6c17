#pragma once
// The batch cycle view: the cycles that "GetBatchCycles" lists for a system
// or a cycle set, searched by desired and current state (a filter state
// sends nothing, a real one "=n"), with their runs, estimates and medians.
// The upper view of the batch summary: the row clicked becomes the object
// of the job view below it. Rows insert cycles, open a cycle's schedule
// history and offset the scheduled times of the selected cycles.
//
// The search is kept in the workspace stream "CBatchCylceView" (the name
// the workspace files carry): the current and then the desired state's
// object id text, each as a 32-bit count and the text with its zero.
#include "CBatchCycleListCtrl.h"
#include "CStateStatusView.h"

class CBatchCycleView : public CStateStatusView {
    DECLARE_DYNCREATE(CBatchCycleView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\BatchCycleViews";
    static constexpr const char* kStreamName = "CBatchCylceView";

    CBatchCycleView();

    int GetPrintWidth() override { return IsExtraColumnMode() ? 228 : 220; }
    BOOL GetSortAttribute(int nCol, QELString& sample, int* characters) override;
    // The ids of the selected rows' objects, in list order; rows without one are skipped.
    std::vector<ObjID> SelectedRowIds();
    // Offers the selected rows' objects to the offset dialog, on the view's object.
    void OnOffsetScheduledTimes();

protected:
    void InitColumns() override;

private:
    CBatchCycleListCtrl m_cycles;
};
