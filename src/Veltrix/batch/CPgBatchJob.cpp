/*
 * Extends the job page with an initiating and a terminating priority, each from 0 to 100. Loading,
 * exchanging and saving call CPgJob first and then handle the priorities, so a failure there ends
 * the step before they are touched. The loaded copies record what the object is known to hold, and
 * SavePage writes just the priorities that differ from them.
 */
#include "CPgBatchJob.h"

#include <QLineEdit>

#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "DialogTemplate.h"
#include "KeptWrite.h"
#include "PromptService.h"
#include "QELLOBObj.h"

namespace {
using J = CPgBatchJob;
// BuildTemplate receives this as the page's own part of the shared attribute layout. The spins are
// added after the form is closed and refer to their edits by id.
void Own(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "Initiating Priority:");
    // Priorities read as numbers: right-aligned.
    t.Edit(J::IDC_INITIATING, WS_TABSTOP | ES_NUMBER)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t.Static(IDC_STATIC, "Terminating Priority:");
    t.Edit(J::IDC_TERMINATING, WS_TABSTOP | ES_NUMBER)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t.End();
    t.Spin(J::IDC_INITIATING_SPIN, J::IDC_INITIATING, UDS_WRAP);
    t.Spin(J::IDC_TERMINATING_SPIN, J::IDC_TERMINATING, UDS_WRAP);
    t.End();
}
const DialogTemplate::Registrar s_template(J::IDD, [](DialogTemplate& t) {
    CQELAttributePage::BuildTemplate(t, &Own, true, CPgJob::IDC_DESIRED_STATE_CB);
});
}  // namespace

IMPLEMENT_DYNCREATE(CPgBatchJob, CPgJob)

CPgBatchJob::CPgBatchJob() : CPgJob(IDD)
{
    AttrId("InitiatingPriority");
    AttrId("TerminatingPriority");
    for (int id : {IDC_INITIATING, IDC_TERMINATING})
        AddNotifyHandler(id, EN_CHANGE, [this] {
            if (IsLoaded()) SetPageModified(TRUE);
        });
}

void CPgBatchJob::DoDataExchange(CDataExchange* pDX)
{
    CPgJob::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INITIATING, m_nInitiating);
    // The same 0 to 100 is set on the spins in OnInitDialog; the two must agree.
    DDV_MinMaxUInt(pDX, m_nInitiating, 0, 100);
    DDX_Text(pDX, IDC_TERMINATING, m_nTerminating);
    DDV_MinMaxUInt(pDX, m_nTerminating, 0, 100);
}

BOOL CPgBatchJob::OnInitDialog()
{
    CPgJob::OnInitDialog();
    for (int id : {IDC_INITIATING_SPIN, IDC_TERMINATING_SPIN})
        if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(id))) spin->setRange(0, 100);
    return TRUE;
}

BOOL CPgBatchJob::LoadPage()
{
    const BOOL result = CPgJob::LoadPage();
    if (!result) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    Guarded([&]() -> BOOL {
        for (auto [name, value] : {std::pair{"InitiatingPriority", &m_nInitiating}, {"TerminatingPriority", &m_nTerminating}})
            if (const QELVField* f = obj->findAttribute(AttrId(name)); f && !f->isNull())
                *value = static_cast<unsigned>(f->asULong());
        return TRUE;
    });
    // Taken after the reading, whatever its outcome, so a priority the object lacks equals its
    // copy and is not seen as changed.
    m_nLoadedInitiating = m_nInitiating;
    m_nLoadedTerminating = m_nTerminating;
    UpdateData(FALSE);
    return result;
}

BOOL CPgBatchJob::SavePage()
{
    CWaitCursor wait;
    if (!CPgJob::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return TRUE;
    // Declared outside the lambda so that a refusal can be reported after Guarded returns.
    bool kept = true;
    Guarded([&]() -> BOOL {
        for (auto [name, value, loaded] :
             {std::tuple{"InitiatingPriority", m_nInitiating, &m_nLoadedInitiating},
              {"TerminatingPriority", m_nTerminating, &m_nLoadedTerminating}}) {
            // Suppose both were loaded as 50 and are now 60 and 70. If 60 is kept and 70 refused,
            // 60 becomes the loaded value and the next save sends only 70.
            if (value == *loaded || !HasAttribute(*obj, AttrId(name))) continue;
            // The first value refused stops the save: the server's reason is its own.
            kept = WriteKept(*obj, AttrId(name), QELVariant(static_cast<uint32_t>(value)));
            if (!kept) return FALSE;
            *loaded = value;
        }
        return TRUE;
    });
    if (!kept) return ReportRefused("the priorities");
    return TRUE;
}
