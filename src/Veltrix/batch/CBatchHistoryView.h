#pragma once
// The common part of the batch history views: the state history of a cycle
// or of jobs that a server method lists, searched by desired, current and
// alert state and by a time range. The range comes from the chosen time
// period ("GENC/STCR-1/TIMP", by its "Label"), whose bounds are read from
// the server again whenever the period is chosen and before every run, so
// a rolling period moves on with every refresh. The bounds are shown in the
// user's locale and sent as "minTime" and "maxTime" in the one form
// "YYYY-MM-DD hh:mm:ss" of the server's naive time, never as the text the
// fields display. A null bound locks its field and is not sent.
//
// The search is kept in the view's workspace stream: the period's, the
// current state's and the desired state's object id text, each a 32-bit
// count and the text with its zero (a count of 0 for none); the alert
// state in the stream "AlertState". Registry values under "Filter":
// "TimePeriod_objID", "CurrentState_objID", "DesiredState_objID" and
// "AlertState".
#include <utility>
#include <vector>

#include "CStateStatusView.h"
#include "QELObjCB.h"
#include "QELSystemTime.h"
#include "QELVariant.h"

class DateTimePickerWidget;

class CBatchHistoryView : public CStateStatusView {
    DECLARE_DYNAMIC(CBatchHistoryView)
public:
    using TypedParameters = std::vector<std::pair<QELString, QELVariant>>;

    // Shows the chosen period's bounds as the server has them now.
    void OnPeriodChange();
    // The parameters of the next run, in the order they are sent.
    virtual TypedParameters BuildHistoryParameters() = 0;

    QELObjCB& PeriodBox() { return m_period; }
    DateTimePickerWidget* BoundField(bool maximum) const;
    // The bound a field holds; null for none.
    QELSystemTime Bound(bool maximum) const;

    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return IsExtraColumnMode() ? 208 : 159; }
    // The printed alert column is as wide as its heading.
    BOOL GetSortAttribute(int nCol, QELString& sample, int*) override
    {
        if (nCol != 0) return FALSE;
        sample = "AlertState";
        return TRUE;
    }
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;

protected:
    CBatchHistoryView(UINT nIDTemplate, const char* pszRegKey, const char* streamName, const Options& options,
                      CStateStatusListCtrl* list);
    // The options of a history view of the method, with states of the path.
    static Options HistoryOptions(const char* method, const char* statePath);
    // The columns both history views show, in order: the alert state first,
    // the priority tenth, the current and desired states fourth and fifth.
    static std::vector<Column> HistoryColumns();
    // Loads the view's own filter boxes of the meta database, once, before
    // anything reads them.
    virtual void LoadFilters();
    // Appends "desiredStateExpr", "currentStateExpr", "minTime", "maxTime"
    // and "alertStateExpr", each when it has a value.
    void AppendSearch(TypedParameters& params);
    // Extra settings of a derived view in the workspace and the registry.
    virtual void StoreExtra(IStorage*) {}
    virtual void RestoreExtra(IStorage*) {}
    virtual void RestoreExtraFromRegistry(QELRegKey&) {}

    // The periods and the state boxes from the server.
    bool LoadServerBoxes() override;

private:
    // Sets the filter boxes up (once) and fills those not filled yet.
    void EnsureFilters();
    void SetUpFilters();
    const char* m_streamName;
    QELObjCB m_period;
    bool m_filtersSetUp = false;
    bool m_periodsFilled = false;
};
