#include "CBatchCycleSetView.h"

#include "BatchInsertCommand.h"
#include "BatchViewIds.h"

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
    DefineColumns({kAlertColumn, kOwnershipColumn, {"ScheduleSet", 105, "scheduleset", 0, QELV_QELString, 0, nullptr},
                   {"Priority", 845, "PriorityID", 0, QELV_LONG, 0,
                    CQELListCtrl::Formatter(&CQELMethodListCtrl::GetDisplayText_ObjectPriority)},
                   kCidColumn, kIdColumn},
                  {.alert = 0, .ownership = 1, .priority = 3});
}
