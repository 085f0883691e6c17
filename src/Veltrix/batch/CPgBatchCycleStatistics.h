#pragma once
// The "Statistics" page of batch cycles: how far the current run has come
// against its estimates, the run counts and the historical aggregates. The
// operator may override the current and daily estimated durations and the
// two estimated start times; each is written only when it changed, and a
// start time keeps its date (only the time of day is the operator's).
#include "CQELPropertyPage.h"
#include "QELString.h"
#include "QELSystemTime.h"

class CPgBatchCycleStatistics : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgBatchCycleStatistics)
public:
    enum : UINT { IDD = 412 };
    enum : int {
        IDC_STATE = 2375, IDC_COMPLETE_TEXT = 2391, IDC_PROGRESS = 2376, IDC_CURR_EST_START = 2382,
        IDC_SCHEDTIME = 2329, IDC_START = 2323, IDC_STOP = 2328, IDC_CURR_EST_COMPLETE = 2324,
        IDC_INIT_EST_COMPLETE = 2326, IDC_DEVIATION = 2379, IDC_RUNNING = 2327, IDC_REMAINING = 2377,
        IDC_CURR_EST_DURATION = 2383, IDC_CURR_EST_DURATION_SPIN = 2330, IDC_EST_START = 2374,
        IDC_EST_DURATION = 2380, IDC_EST_DURATION_SPIN = 2325, IDC_GOOD_RUNS = 2279, IDC_BAD_RUNS = 2280,
        IDC_TOTAL_RUNS = 2247, IDC_AGGREGATES = 2381
    };
    CPgBatchCycleStatistics();

    // "0 minutes", "%+d minutes" (predicted minus scheduled, whole minutes
    // towards zero), or "N/A" when either time is missing.
    static QELString DeviationText(const QELSystemTime& predicted, const QELSystemTime& scheduled);
    // The estimate less the minutes run, never below 0; 0 once completed.
    static unsigned RemainingMinutes(bool completed, unsigned estimated, unsigned running);
    // Minutes run against the estimate in percent (0 without an estimate,
    // 100 at least once completed); may exceed 100.
    static float CompletionPercent(bool completed, unsigned estimated, unsigned running);
    // The progress bar's position for a percentage: 0 to 100.
    static int ProgressValue(float percent);
    // Whether a state names the completed state: "COMPLETED" in any case,
    // alone or after the class's code ("BTCY_COMPLETED").
    static bool IsCompletedState(const QELString& state, const QELString& classCode);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

private:
    bool Completed() const;
    void ShowCompletion();
    void Show(int id, unsigned value);

    QELString m_state;
    QELString m_classCode;  // of the sheet's object, which names its states
    unsigned m_nCurrEstDuration = 0, m_nEstDuration = 0, m_nRunning = 0;
    unsigned m_nLoadedCurrEstDuration = 0, m_nLoadedEstDuration = 0;
    QELSystemTime m_currEstStart, m_estStart;
    QELSystemTime m_loadedCurrEstStart, m_loadedEstStart;
};
