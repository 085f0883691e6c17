/*
 * Adds a desired-state box to the attribute page and writes the operator's choice back as a link
 * path. A selection change sets a dirty flag, LoadPage selects the state the object links to and
 * clears the flag, and SavePage writes only while the flag is set. Set-up, load and save run the
 * base page's step first, and a base load or save that fails ends the call.
 */
#include "CPgJob.h"

#include "CDataExchange.h"
#include "DialogTemplate.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkAttribute.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t, nullptr, true, CPgJob::IDC_DESIRED_STATE_CB); }
const DialogTemplate::Registrar s_template(CPgJob::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgJob, CQELAttributePage)

CPgJob::CPgJob() : CPgJob(IDD) {}

CPgJob::CPgJob(UINT nIDTemplate) : CQELAttributePage(nIDTemplate, 0)
{
    AttrId("Desc");
    AttrId("DesiredState");
    AttrId("State");
    AddNotifyHandler(IDC_DESIRED_STATE_CB, CBN_SELCHANGE, [this] { DirtyFlags().GetFlag(FLAG_DESIRED_STATE)->Set(); });
}

// Type code "X" and state number 3 give "X/STCR-1/STTP-3/T/State".
QELString CPgJob::DesiredStatePath(const QELString& typeCode, uint32_t stateNumber)
{
    return typeCode + "/STCR-1/STTP-" + std::to_string(stateNumber) + "/T/State";
}

QELString CPgJob::TypeCode() const
{
    const ObjType* type = GetSheetObjType();
    return type ? type->asString() : QELString();
}

void CPgJob::DoDataExchange(CDataExchange* pDX) { CQELAttributePage::DoDataExchange(pDX); }

BOOL CPgJob::OnInitDialog()
{
    CQELAttributePage::OnInitDialog();
    m_cbDesiredState.Bind(IDC_DESIRED_STATE_CB, this);
    DirtyFlags().GetFlag(FLAG_DESIRED_STATE)->Clear();
    const QELString code = TypeCode();
    // Without an object, a type code or the attribute there is nothing to choose from or write to,
    // so the box is disabled and left unfilled.
    if (!GetSheetObj() || code.empty() || !AttrId("DesiredState")) {
        EnableDlgItem(IDC_DESIRED_STATE_CB, FALSE);
        return TRUE;
    }
    Guarded([&]() -> BOOL { return m_cbDesiredState.Load((code + "/STCR-1/STTP").c_str(), AttrId(DesiredStateText())); });
    return TRUE;
}

BOOL CPgJob::LoadPage()
{
    if (!CQELAttributePage::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    const BOOL result = Guarded([&]() -> BOOL {
        // Cleared first, so that an object with no state link, or with a state the model does not
        // find, shows no selection instead of an earlier one.
        m_cbDesiredState.SetCurSel(-1);
        const uint32_t id = AttrId("DesiredState");
        const QELVField* f = id ? obj->findAttribute(id) : nullptr;
        if (!f) return TRUE;
        const ObjID state = QELLinkAttribute(f->asString()).refID();
        if (state == OBJID_ROOT) return TRUE;
        auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
        if (QELAbstractObj* found = model ? model->findObj(state) : nullptr) m_cbDesiredState.SelectItem(*found);
        return TRUE;
    });
    UpdateData(FALSE);
    // What the page just showed is no choice of the operator's.
    DirtyFlags().GetFlag(FLAG_DESIRED_STATE)->Clear();
    return result;
}

BOOL CPgJob::SavePage()
{
    CWaitCursor wait;
    if (!CQELAttributePage::SavePage()) return FALSE;
    if (!GetSheetObj()) return TRUE;
    DirtyFlagEntry* flag = DirtyFlags().GetFlag(FLAG_DESIRED_STATE);
    if (!flag->IsSet()) return TRUE;
    QELAbstractObj* state = nullptr;
    if (m_cbDesiredState.GetCurItem(state) && state) {
        // A refused write returns before the flag is cleared, so the choice stays pending for the
        // next save.
        if (!WriteText(AttrId("DesiredState"), DesiredStatePath(TypeCode(), state->objID().objNum())))
            return ReportRefused("the desired state");
    }
    flag->Clear();
    return TRUE;
}
