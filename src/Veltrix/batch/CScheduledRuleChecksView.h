#pragma once
// The scheduled rule checks view: the scheduled rule checks of an object
// that "GetScheduledChecks" lists, searched by eleven enumeration boxes and
// a note pattern, under the parameter names this method takes
// ("ThresholdTypeExpr" ... "NotePattern"); it has no time range (view
// type 15).
#include "CSchedRuleChecksListCtrl.h"
#include "CScheduledCheckListView.h"

class CScheduledRuleChecksView : public CScheduledCheckListView {
    DECLARE_DYNCREATE(CScheduledRuleChecksView)
public:
    static constexpr const char* kRegKey =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\ScheduledRuleChecksViews";
    static constexpr const char* kStreamName = "CScheduledRuleChecksView";

    CScheduledRuleChecksView();
    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    CSchedRuleChecksListCtrl& RuleList() { return m_list; }

protected:
    void InitColumns() override;

private:
    CSchedRuleChecksListCtrl m_list;
};
