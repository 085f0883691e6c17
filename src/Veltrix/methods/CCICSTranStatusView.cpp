/*
 * Sets up a state view for CICS regions and adds transaction totals to its summary list. The
 * constructor gives the base class the method to run and wires the command that opens a row's
 * transactions; InitColumns describes the columns, and UpdateStatusSummary extends the base
 * class's summary from each result. kTotals ties the last two together, being both column
 * attributes and summary labels.
 */
#include "CCICSTranStatusView.h"

#include <QWidget>

#include "CCmdUI.h"
#include "CListCtrl.h"
#include "CVeltrixApp.h"
#include "QELMethodParam.h"
#include "StatusViewIds.h"
#include "ViewType.h"

IMPLEMENT_DYNCREATE(CCICSTranStatusView, CStateStatusView)

CCICSTranStatusView::CCICSTranStatusView()
    : CStateStatusView(IDD_CICS_TRAN_STATUS, kRegKey, IDR_CICS_TRAN_ROW, IDR_STATE_BACKGROUND,
                       {"CICSTranSummary", "CCICSTranStatusView", "CICS/STCR-1/STTP", false, nullptr})
{
    CICSStatusResourcesLinked();
    AddCommand(ID_VIEW_TRANSACTION_STATUS,
               [this](UINT) { OpenViewOnSelectedObj(kViewTransactionStatus, IDS_CANNOT_OPEN_TRANSACTIONS); });
    AddUpdateHandler(ID_VIEW_TRANSACTION_STATUS, [this](CCmdUI* ui) {
        CVeltrixApp* app = CVeltrixApp::Instance();
        QELLOBObj* row = GetRowObj(-1);
        // Enabled only for a selected row whose object has the method "GetTransactions".
        ui->Enable(app && row && app->ObjHasMethod(row, "GetTransactions"));
    });
}

BOOL CCICSTranStatusView::OpenFor(const RPQELLOBObj& obj) { return OpenOn(kViewCICSTranStatus, obj); }

void CCICSTranStatusView::InitColumns()
{
    std::vector<Column> columns = {kAlertColumn, kOwnershipColumn, {"Name", 75, "name", 0, QELV_QELString, 0, nullptr},
                                   kPriorityColumn, kCurrentStateColumn, kDesiredStateColumn};
    for (const char* total : kTotals) columns.push_back({total, 100, total, 0, QELV_LONG, 1, nullptr});
    columns.push_back(kCidColumn);
    columns.push_back(kIdColumn);
    // These are positions in the vector above, with the name at 2. The totals stand behind them,
    // so a longer kTotals does not shift them.
    DefineColumns(columns, {.alert = 0, .ownership = 1, .priority = 3, .currentState = 4, .desiredState = 5});
}

void CCICSTranStatusView::UpdateStatusSummary(tagMETHOD_PARAMS* result)
{
    // The base class goes first; the totals are appended after its lines.
    CStateStatusView::UpdateStatusSummary(result);
    CListCtrl* summary = GetSummaryList();
    if (!result || !summary || !summary->GetWidget()) return;
    QWidget* w = summary->GetWidget();
    // Painting is off while lines are added. The catch below swallows every exception, so painting
    // is switched on again even after a failed read.
    w->setUpdatesEnabled(false);
    try {
        const QELMethodParam rows(result, 0);
        for (const char* total : kTotals) {
            const int col = rows.columnDescriptionIndex(total);
            unsigned long sum = 0;
            // Null cells are skipped: 3, null, 4 gives 7. A missing column still gets its line,
            // with 0.
            for (uint32_t r = 0; col >= 0 && r < rows.entries(); ++r) {
                const QELVariant v = rows.cell(r, static_cast<uint32_t>(col));
                if (!v.isNull()) sum += static_cast<unsigned long>(v.asLong());
            }
            const int item = summary->InsertItem(summary->GetItemCount(), total);
            summary->SetItemText(item, 1, std::to_string(sum).c_str());
        }
    } catch (...) {
        // the totals as far as they got
    }
    w->setUpdatesEnabled(true);
    w->update();
}
