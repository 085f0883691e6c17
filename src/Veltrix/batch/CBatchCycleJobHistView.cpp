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
    if (m_jobType.GetWidget() && m_jobType.GetCurItem(type) && type && type->value >= 0)
        params.emplace_back("jobTypeMask", QELVariant(static_cast<uint32_t>(type->value)));
    return params;
}

void CBatchCycleJobHistView::InitColumns()
{
    using F = CQELListCtrl::Formatter;
    const F state = F(&CQELMethodListCtrl::GetDisplayText_StateType);
    DefineColumns({{"AlertState", 21, "AlertStateID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_AlertState)},
                   {"Job Type", 25, "obj_cid", 0, QELV_QELString, 0, F(&CBatchCycleJobHistListCtrl::GetDisplayText_JobType)},
                   {"Name", 75, "name", 0, QELV_QELString, 0, nullptr},
                   {"Source Time", 150, "srctime", 0, QELV_QELSystemTime, 1, nullptr},
                   {"CurrentState", 75, "CurrentStateID", 0, QELV_LONG, 0, state},
                   {"DesiredState", 75, "DesiredStateID", 0, QELV_LONG, 0, state},
                   {"EventType", 75, "EventCID", 0, QELV_QELString, 0, F(&CQELMethodListCtrl::GetDisplayText_CID)},
                   {"EventName", 75, "eventName", 0, QELV_QELString, 0, nullptr},
                   {"EventDetail", 200, "eventDetail", 0, QELV_QELString, 0, nullptr},
                   {"Seq.Num", 75, "seqno", 0, QELV_QELString, 0, nullptr},
                   {"Priority", 75, "PriorityID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_Priority)},
                   {"eventID", 50, "eventID", 1, QELV_ULONG, 1, nullptr},
                   {"id", 50, "id", 1, QELV_ULONG, 1, nullptr},
                   {"parent_cid", 75, "parent_cid", 1, QELV_QELString, 0, nullptr},
                   {"parent_id", 75, "parent_id", 1, QELV_ULONG, 1, nullptr},
                   {"ctime", 150, "ctime", 1, QELV_QELSystemTime, 1, nullptr}},
                  {.alert = 0, .priority = 10, .currentState = 4, .desiredState = 5});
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
