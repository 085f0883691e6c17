/*
 * Shows the state history of one job, or of a whole cycle's jobs, and adds a job type filter to
 * the shared history view. LoadFilters binds the combo box, BuildHistoryParameters turns the
 * view's object and the chosen type into query parameters, and the Extra methods save and restore
 * the choice. They all depend on the box being bound, so each checks for its widget first.
 */
#include "CBatchCycleJobHistView.h"

#include <QComboBox>

#include "BatchHistoryIds.h"
#include "BatchViewIds.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"

IMPLEMENT_DYNCREATE(CBatchCycleJobHistView, CBatchHistoryView)

CBatchCycleJobHistView::CBatchCycleJobHistView()
    : CBatchHistoryView(IDD_BATCH_JOB_HISTORY, kRegKey, kStreamName, HistoryOptions("GetBatchCycleJobHist", "BATC/STCR-1/STTP"), &m_jobs)
{
}

void CBatchCycleJobHistView::LoadFilters()
{
    if (!g_theQELAbstractApp || !m_jobType.SubclassDlgItem(IDC_BATCH_JOB_TYPE, this)) return;
    if (m_jobType.Combo()) m_jobType.Combo()->setModel(&m_jobType.Model());
    {
        QELLOBAppLock lock;
        const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
        // The entry for all types is loaded ahead of the real types, so that SetCurSel(0) below
        // can start on it.
        m_jobType.LoadEnumValues(meta.enumeration("MethodParamAllValue"), TRUE);
        m_jobType.LoadEnumValues(meta.enumeration("BATCTypeMasks"), FALSE);
    }
    m_jobType.SetCurSel(0);
}

CBatchHistoryView::TypedParameters CBatchCycleJobHistView::BuildHistoryParameters()
{
    TypedParameters params;
    if (QELLOBObj* job = GetViewObject()) {
        const ObjType* type = job->objType();
        const QELString cid = type ? type->asString() : QELString();
        const QELString expr = "=" + std::to_string(job->objID().objNum());
        // A cycle sends no job id: the history is of all its jobs.
        if (cid == "BATC") params.emplace_back("keyJobIDExpr", QELVariant(expr));
        else if (cid == "BCJ") params.emplace_back("nonkeyJobIDExpr", QELVariant(expr));
    }
    AppendSearch(params);
    const EnumValueRow* type = nullptr;
    // A type with a negative value sends no mask, which leaves the job type unrestricted; the
    // value is checked before the cast to unsigned.
    if (m_jobType.GetWidget() && m_jobType.GetCurItem(type) && type && type->value >= 0)
        params.emplace_back("jobTypeMask", QELVariant(static_cast<uint32_t>(type->value)));
    return params;
}

void CBatchCycleJobHistView::InitColumns()
{
    // The job type after the alert state shifts the later columns by one.
    std::vector<Column> columns = HistoryColumns();
    columns.insert(columns.begin() + 1, {"Job Type", 25, "obj_cid", 0, QELV_QELString, 0,
                                         CQELListCtrl::Formatter(&CBatchCycleJobHistListCtrl::GetDisplayText_JobType)});
    // Compared with the cycle history, places 3, 4, 5 and 9 become 4, 5, 6 and 10, while the alert
    // state stays at 0.
    DefineColumns(columns, {.alert = 0, .priority = 10, .currentState = 4, .desiredState = 5, .classLabel = 6});
}

void CBatchCycleJobHistView::StoreExtra(IStorage* pStorage)
{
    if (m_jobType.GetWidget()) StoreComboSelection(m_jobType, pStorage, "JobTypeID");
}

void CBatchCycleJobHistView::RestoreExtra(IStorage* pStorage)
{
    if (m_jobType.GetWidget()) RestoreComboSelection(m_jobType, pStorage, "JobTypeID");
}

void CBatchCycleJobHistView::RestoreExtraFromRegistry(QELRegKey& filter)
{
    if (m_jobType.GetWidget()) RestoreComboSelectionFromRegistry(m_jobType, filter, "JobTypeID");
}
