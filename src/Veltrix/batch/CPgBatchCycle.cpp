/*
 * Adds a reorder delay and a synchronised flag to the job page it derives from, whose own step
 * runs before this page's part in loading, exchanging and saving. LoadPage reads both values from
 * the sheet's target and keeps a second copy of each as loaded. SavePage compares the two and
 * moves the loaded copy on after each accepted write, so a repeated save writes only what is still
 * outstanding.
 */
#include "CPgBatchCycle.h"

#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "DialogTemplate.h"
#include "KeptWrite.h"
#include "PromptService.h"
#include "QELLOBObj.h"

namespace {
void Own(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "&Reorder Details");
    t.BeginRow();
    t.Static(IDC_STATIC, "Reorder Delay (minutes):");
    t.Edit(CPgBatchCycle::IDC_REORDER_DELAY, WS_TABSTOP | ES_NUMBER);
    t.Spin(CPgBatchCycle::IDC_REORDER_SPIN, CPgBatchCycle::IDC_REORDER_DELAY, UDS_WRAP);
    t.Check(CPgBatchCycle::IDC_ORDER_SYNCED, "Order is Synchronized");
    t.Stretch();
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgBatchCycle::IDD, [](DialogTemplate& t) {
    CQELAttributePage::BuildTemplate(t, &Own, true, CPgJob::IDC_DESIRED_STATE_CB);
});
}  // namespace

IMPLEMENT_DYNCREATE(CPgBatchCycle, CPgJob)

CPgBatchCycle::CPgBatchCycle() : CPgJob(IDD)
{
    AttrId("ReorderDelayMinutes");
    AttrId("OrderSynced");
    // Text put into the field before the page counts as loaded does not mark it as modified.
    AddNotifyHandler(IDC_REORDER_DELAY, EN_CHANGE, [this] {
        if (IsLoaded()) SetPageModified(TRUE);
    });
    AddNotifyHandler(IDC_ORDER_SYNCED, BN_CLICKED, [this] { SetPageModified(TRUE); });
}

void CPgBatchCycle::DoDataExchange(CDataExchange* pDX)
{
    CPgJob::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REORDER_DELAY, m_nDelay);
    // Stands directly behind the DDX_Text of its field, as MFC ties a check to the control
    // exchanged last. It catches a typed 75, which the range of the spin button alone would not.
    DDV_MinMaxUInt(pDX, m_nDelay, 0, 60);
    DDX_Check(pDX, IDC_ORDER_SYNCED, m_bSynced);
}

BOOL CPgBatchCycle::OnInitDialog()
{
    CPgJob::OnInitDialog();
    // The same range as the check in DoDataExchange; as the template asks for UDS_WRAP, a step up
    // from 60 arrives at 0.
    if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(IDC_REORDER_SPIN))) spin->setRange(0, 60);
    return TRUE;
}

BOOL CPgBatchCycle::LoadPage()
{
    const BOOL result = CPgJob::LoadPage();
    if (!result) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    // An attribute that is absent or null leaves its member as it was, which is 0 on a first load.
    Guarded([&]() -> BOOL {
        if (const QELVField* f = obj->findAttribute(AttrId("ReorderDelayMinutes")); f && !f->isNull())
            m_nDelay = static_cast<unsigned>(f->asULong());
        if (const QELVField* f = obj->findAttribute(AttrId("OrderSynced")); f && !f->isNull())
            m_bSynced = f->asLong() != 0 ? 1 : 0;
        return TRUE;
    });
    m_nLoadedDelay = m_nDelay;
    m_bLoadedSynced = m_bSynced;
    UpdateData(FALSE);
    return result;
}

BOOL CPgBatchCycle::SavePage()
{
    CWaitCursor wait;
    if (!CPgJob::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return TRUE;
    // Each value through the shared save path; the first one refused stops
    // the save, so that what is recorded as loaded is what was written.
    bool kept = true;
    Guarded([&]() -> BOOL {
        // With 15 loaded and 20 entered, 20 is written and becomes the loaded value; should the
        // flag then be refused, the next save skips the delay and tries the flag alone.
        if (m_nDelay != m_nLoadedDelay && HasAttribute(*obj, AttrId("ReorderDelayMinutes"))) {
            kept = WriteKept(*obj, AttrId("ReorderDelayMinutes"), QELVariant(static_cast<uint32_t>(m_nDelay)));
            if (!kept) return FALSE;
            m_nLoadedDelay = m_nDelay;
        }
        if (m_bSynced != m_bLoadedSynced && HasAttribute(*obj, AttrId("OrderSynced"))) {
            kept = WriteKept(*obj, AttrId("OrderSynced"), QELVariant(static_cast<uint8_t>(m_bSynced ? 1 : 0)));
            if (!kept) return FALSE;
            m_bLoadedSynced = m_bSynced;
        }
        return TRUE;
    });
    if (!kept) return ReportRefused("the reorder details");
    return TRUE;
}
