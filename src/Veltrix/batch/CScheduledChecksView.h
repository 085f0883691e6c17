#pragma once
// The scheduled checks view: the scheduled threshold checks of an object
// that "GetScheduledChecksX" lists, searched by a name pattern, the
// threshold type, the failure alert state and priority, the last run
// status and the target's type, and by a range of next evaluations. Each
// check is written out as a rule sentence; a check due within 450 seconds
// either way is painted grey (view type 16).
#include "CSchedChecksListCtrl.h"
#include "CScheduledCheckListView.h"

class CScheduledChecksView : public CScheduledCheckListView {
    DECLARE_DYNCREATE(CScheduledChecksView)
public:
    static constexpr const char* kRegKey =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\ScheduledChecksViews";
    static constexpr const char* kStreamName = "CScheduledChecksView";

    CScheduledChecksView();
    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    CSchedChecksListCtrl& CheckList() { return m_list; }

protected:
    void InitColumns() override;

private:
    CSchedChecksListCtrl m_list;
};
