/*
 * Adapts the shared state-status view to batch cycles by giving it search options, a column order,
 * print widths and row commands. The options and the list go in through the base constructor, the
 * columns through InitColumns. The history command works on a row's object, while the offset
 * command takes the document's object for this view as its target and the selected rows' ids as
 * what is to be moved. InitColumns and GetSortAttribute share the same zero-based column numbers,
 * so a change to the column order has to be made in both.
 */
#include "CBatchCycleView.h"

#include "BatchInsertCommand.h"
#include "BatchRights.h"
#include "BatchViewIds.h"
#include "CCmdUI.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CRescheduleBatchJobs.h"
#include "CVeltrixApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ViewType.h"

IMPLEMENT_DYNCREATE(CBatchCycleView, CStateStatusView)

namespace {
// A function builds these because the base constructor needs the finished options in the
// initialiser list, before the constructor body runs.
CStateStatusView::Options CycleOptions()
{
    CStateStatusView::Options o;
    o.method = "GetBatchCycles";
    o.streamName = CBatchCycleView::kStreamName;
    o.statePath = "BTCY/STCR-1/STTP";
    o.listId = IDC_BATCH_CYCLE_LIST;
    o.desiredInitial = 0;
    o.currentInitial = 1;
    o.itemCountId = IDC_BATCH_ITEM_COUNT;
    return o;
}
}  // namespace

// m_cycles is constructed after the base class, so while the base constructor runs its address may
// be kept but the list behind it must not be used yet.
CBatchCycleView::CBatchCycleView()
    : CStateStatusView(IDD_BATCH_CYCLE, kRegKey, IDR_BATCH_CYCLE_ROW, IDR_BATCH_CYCLE_BACKGROUND, CycleOptions(),
                       &m_cycles)
{
    BatchViewResourcesLinked();
    BatchInsertCommand::Add(*this, ID_INSERT_BATCH_CYCLE, "BTCY");
    AddCommand(ID_BATCH_SCHEDULE_HISTORY,
               [this](UINT) { OpenViewOnSelectedObj(kViewBatchCycleHistory, IDS_CANNOT_OPEN_CYCLE_HISTORY); });
    // The command is enabled only when there is an application, a row object and a
    // "GetBatchCycleHist" method on that object; if one is lacking it is greyed.
    AddUpdateHandler(ID_BATCH_SCHEDULE_HISTORY, [this](CCmdUI* ui) {
        CVeltrixApp* app = CVeltrixApp::Instance();
        QELLOBObj* row = GetRowObj(-1);
        ui->Enable(app && row && app->ObjHasMethod(row, "GetBatchCycleHist"));
    });
    AddCommand(ID_OFFSET_SCHEDULED_TIMES, [this](UINT) { OnOffsetScheduledTimes(); });
    // Rows without an object give no id, so a selection made up only of such rows keeps the
    // command disabled.
    AddUpdateHandler(ID_OFFSET_SCHEDULED_TIMES, [this](CCmdUI* ui) {
        CQELBusyCursor busy(*this);
        auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
        const RPQELLOBObj target = doc ? doc->GetViewObj(this) : RPQELLOBObj();
        if (!target) return;
        // The server moves the times only for a user who may change the object.
        ui->Enable(BatchRights::MayModify(target.get()) && !SelectedRowIds().empty());
    });
}

void CBatchCycleView::OnOffsetScheduledTimes()
{
    CQELBusyCursor busy(*this);
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    RPQELLOBObj target = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    // The ids are taken now: whatever a refresh does meanwhile, these objects move.
    CRescheduleBatchJobs::Run(this, IDS_OFFSET_TITLE_CYCLES, target, SelectedRowIds());
}

// The order of the pushes decides the column numbers: five columns come first (0 to 4), the nine
// figures take 5 to 13, the desired state is 14 and the id 15.
void CBatchCycleView::InitColumns()
{
    using F = CQELListCtrl::Formatter;
    const Column stateless[] = {{"Schedule", 105, "schedule", 0, QELV_QELString, 0, nullptr}};
    std::vector<Column> columns = {kAlertColumn, kOwnershipColumn, stateless[0], kPriorityColumn};
    columns.push_back({"CurrentState", 75, "CurrentStateID", 0, QELV_LONG, 0,
                       F(&CQELMethodListCtrl::GetDisplayText_StateType)});
    const Column figures[] = {{"StartTime", 132, "StartTime", 0, QELV_QELSystemTime, 1, nullptr},
                              {"StopTime", 132, "StopTime", 0, QELV_QELSystemTime, 1, nullptr},
                              {"Total Runs", 85, "TotalRuns", 0, QELV_LONG, 1, nullptr},
                              {"Good Runs", 85, "GoodRuns", 0, QELV_LONG, 1, nullptr},
                              {"Est.Complete", 85, "CurrEstComplete", 0, QELV_QELSystemTime, 1, nullptr},
                              {"Est.Duration", 85, "EstDuration", 0, QELV_LONG, 1, nullptr},
                              {"Med.StartTime", 132, "MedianStartTime", 0, QELV_QELTime, 1, nullptr},
                              {"Med.StopTime", 132, "MedianStopTime", 0, QELV_QELTime, 1, nullptr},
                              {"Med.Duration", 85, "MedianDuration", 0, QELV_LONG, 1, nullptr}};
    columns.insert(columns.end(), std::begin(figures), std::end(figures));
    columns.push_back(kDesiredStateColumn);
    columns.push_back(kIdColumn);
    // These positions must match the vector built above. One more entry in the figures, for
    // example, would move the desired state from 14 to 15, here and in GetSortAttribute.
    DefineColumns(columns, {.alert = 0, .ownership = 1, .priority = 3, .currentState = 4, .desiredState = 14});
}

// Columns 7, 8, 10 and 13 are the run counts and durations, which get a plain character count and
// leave the sample alone. The four state and ownership columns give their heading as the sample
// text instead. FALSE leaves both outputs untouched.
BOOL CBatchCycleView::GetSortAttribute(int nCol, QELString& sample, int* characters)
{
    switch (nCol) {
    case 0: sample = "AlertState"; return TRUE;
    case 1: sample = "Ownership"; return TRUE;
    case 4: sample = "CurrentState"; return TRUE;
    case 14: sample = "DesiredState"; return TRUE;
    case 7: case 8: case 10: case 13: *characters = 13; return TRUE;
    default: return FALSE;
    }
}

// The list is built anew on each call and holds ids, not row objects, so it stays usable after the
// rows have changed.
std::vector<ObjID> CBatchCycleView::SelectedRowIds()
{
    std::vector<ObjID> ids;
    for (const RPQELLOBObj& obj : SelectedRowObjects())
        if (obj) ids.push_back(obj->objID());
    return ids;
}
