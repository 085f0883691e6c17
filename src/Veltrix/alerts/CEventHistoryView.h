#pragma once
// The event history of an object ("GetEventHistory"): one row per event,
// with its status, alert state, ownership, time, object, event type, name,
// detail, state and priority. The period box lists the time periods of the
// model ("GENC/STCR-1/TIMP"); the chosen period's range is shown in the
// two time fields (disabled where the period has no bound) and sent with
// each run, so the list holds the events of the period it shows. The other
// filter controls of the form are shown and not used.
#include <vector>

#include "CEventHistoryListCtrl.h"
#include "CQELVMethodView.h"
#include "QELObjCB.h"
#include "RPQELLOBObj.h"

class SGSDateTimeCtrl;
class QComboBox;

class CEventHistoryView : public CQELVMethodView {
    DECLARE_DYNCREATE(CEventHistoryView)
public:
    static constexpr const char* kRegKey =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\EventHistoryViews";
    static constexpr const char* kMethodName = "GetEventHistory";

    CEventHistoryView();
    ~CEventHistoryView() override;

    // Shows the chosen period's range in the two time fields.
    void OnPeriodChange();
    // The parameters of the next run: the range of the chosen period, each
    // bound as "YYYY-MM-DD hh:mm:ss" or empty.
    std::vector<std::pair<QELString, QELString>> BuildParameters() const;
    QComboBox* PeriodBox() const;
    SGSDateTimeCtrl* TimeField(bool maximum) const;

    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    CEventHistoryListCtrl& GetEventList() { return m_list; }
    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return 100; }
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;
    void OnInitialUpdate() override;

protected:
    // The time periods (kTimePeriodsPath), shown by their "Label".
    bool LoadServerBoxes() override;

private:
    void LoadAlertStates();
    // The chosen period's bounds (null times for none).
    bool PeriodRange(QELSystemTime& from, QELSystemTime& to) const;

    CEventHistoryListCtrl m_list;
    QELObjCB m_period;  // the time periods, by their "Label"
};
