/*
 * Lists the results of "GetBatchCycleSets" and sounds an alert when a row's alert state becomes 2
 * or 3. After each result the rows' states are compared with those kept in m_alerts from the
 * result before, and at most one sound is played.
 */
#include "CBatchCycleSetView.h"

#include "BatchInsertCommand.h"
#include "BatchViewIds.h"
#include "CVeltrixApp.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"

IMPLEMENT_DYNCREATE(CBatchCycleSetView, CStateStatusView)

namespace {
CStateStatusView::Options SetOptions()
{
    CStateStatusView::Options o;
    o.method = "GetBatchCycleSets";
    o.streamName = "CBatchCycleSetView";
    o.namePattern = true;
    o.listId = IDC_BATCH_CYCLE_SET_LIST;
    o.itemCountId = IDC_BATCH_ITEM_COUNT;
    return o;
}
}  // namespace

CBatchCycleSetView::CBatchCycleSetView()
    : CStateStatusView(IDD_BATCH_CYCLE_SET, kRegKey, IDR_BATCH_CYCLE_SET_ROW, IDR_BATCH_CYCLE_SET_BACKGROUND,
                       SetOptions())
{
    BatchViewResourcesLinked();
    BatchInsertCommand::Add(*this, ID_INSERT_BATCH_CYCLE_SET, "BCYS");
}

void CBatchCycleSetView::InitColumns()
{
    // The alert, ownership and priority numbers are zero-based positions in this column list, so
    // they must change when columns are moved or inserted.
    DefineColumns({kAlertColumn, kOwnershipColumn, {"ScheduleSet", 105, "scheduleset", 0, QELV_QELString, 0, nullptr},
                   {"Priority", 845, "PriorityID", 0, QELV_LONG, 0,
                    CQELListCtrl::Formatter(&CQELMethodListCtrl::GetDisplayText_ObjectPriority)},
                   kCidColumn, kIdColumn},
                  {.alert = 0, .ownership = 1, .priority = 3});
}

void CBatchCycleSetView::SetMethodResult(long methodId, tagMETHOD_PARAMS* result)
{
    // The base takes the result first, as the loop below reads the rows from the list.
    CStateStatusView::SetMethodResult(methodId, result);
    CQELMethodListCtrl* list = GetListCtrl();
    if (!list || !g_theQELAbstractApp) return;
    const uint32_t alertId = g_theQELAbstractApp->stringToId("AlertStateID");
    std::map<ObjID, long> now;
    long loudest = 0;
    {
        QELLOBAppLock lock;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            const QELAttributeContainer* row = list->AttributeContainer(r);
            const QELVField* f = row ? row->findAttribute(alertId) : nullptr;
            // A missing, null, non-long or unreadable state counts as 0 and stays silent.
            long alert = 0;
            try {
                if (f && !f->value().isNull() && f->value().type() == QELV_LONG) alert = f->value().asLong();
            } catch (...) {
                alert = 0;
            }
            const ObjID id = list->FindObjID(r);
            now[id] = alert;
            auto before = m_alerts.find(id);
            // A row seen for the first time counts as changed: 0 to 2, 3 to 2 or a new row at 3
            // sounds, while 3 to 3 does not.
            if ((alert == 2 || alert == 3) && (before == m_alerts.end() || before->second != alert))
                loudest = std::max(loudest, alert);
        }
    }
    // Replacing the whole map forgets rows no longer listed, so one that returns at 2 or 3 sounds
    // again.
    m_alerts = std::move(now);
    if (CVeltrixApp* app = CVeltrixApp::Instance(); app && loudest)
        app->PlayAppSound(loudest == 3 ? "QELVeltrix_RedAlert" : "QELVeltrix_YellowAlert", nullptr, 0);
}
