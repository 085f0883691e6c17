#include "CPgBatchCycleJob.h"

#include "CDataExchange.h"
#include "CQELAttributePage.h"
#include "CQELMethodView.h"
#include "CountedRef.h"
#include "DialogTemplate.h"
#include "ObjID.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"

namespace {
using J = CPgBatchCycleJob;
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }
uint32_t Id(const char* name) { return CQELAttributePage::AttrId(name); }

void Build(DialogTemplate& t)
{
    t.Caption("Attributes");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Name:");
    t.Edit(J::IDC_NAME, WS_TABSTOP);
    t.Static(IDC_STATIC, "Desired State:");
    t.Combo(J::IDC_DESIRED_STATE);
    t.Static(IDC_STATIC, "Current State:");
    t.Edit(J::IDC_CURRENT_STATE, ES_READONLY);
    t.Static(IDC_STATIC, "Start Time:");
    t.Edit(J::IDC_START, ES_READONLY);
    t.Static(IDC_STATIC, "Stop Time:");
    t.Edit(J::IDC_STOP, ES_READONLY);
    t.End();
    t.Stretch();
    t.End();
}
const DialogTemplate::Registrar s_template(J::IDD, &Build);

const QELVField* Present(QELLOBObj& obj, const char* name)
{
    const uint32_t id = Id(name);
    const QELVField* f = id ? obj.findAttribute(id) : nullptr;
    return f && !f->isNull() ? f : nullptr;
}

// The state object a job's state number names, or null.
RPQELLOBObj StateObj(uint32_t number)
{
    QELLOBApp* model = Model();
    const ObjClassRow* sttp = model ? model->objClass("STTP") : nullptr;
    if (!sttp || !number) return RPQELLOBObj();
    return Counted(dynamic_cast<QELLOBObj*>(model->findObj(ObjID(number, sttp->cno))));
}
}  // namespace

IMPLEMENT_DYNCREATE(CPgBatchCycleJob, CQELPropertyPage)

CPgBatchCycleJob::CPgBatchCycleJob() : CQELPropertyPage(IDD, 0)
{
    for (auto [id, code] : {std::pair{int(IDC_NAME), UINT(EN_CHANGE)}, {int(IDC_DESIRED_STATE), UINT(CBN_SELCHANGE)}})
        AddNotifyHandler(id, code, [this] {
            if (IsLoaded()) SetPageModified(TRUE);
        });
}

void CPgBatchCycleJob::DoDataExchange(CDataExchange* pDX)
{
    CQELPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

BOOL CPgBatchCycleJob::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    m_cbDesired.Bind(IDC_DESIRED_STATE, this);
    if (!GetSheetObj()) {
        EnableDlgItem(IDC_DESIRED_STATE, FALSE);
        return TRUE;
    }
    Guarded([&]() -> BOOL { return m_cbDesired.Load("BCJ/STCR-1/STTP", Id("State")); });
    return TRUE;
}

BOOL CPgBatchCycleJob::LoadPage()
{
    CQELPropertyPage::LoadPage();
    QELLOBObj* obj = GetSheetObj();
    if (!obj) return FALSE;
    const BOOL result = Guarded([&]() -> BOOL {
        if (const QELVField* f = Present(*obj, "name")) m_strName = f->asString();
        m_strLoadedName = m_strName;
        QELString current;
        if (const QELVField* f = Present(*obj, "currentstate"))
            if (RPQELLOBObj state = StateObj(static_cast<uint32_t>(f->asULong())))
                if (const QELVField* s = Present(*state, "State")) current = s->asString();
        SetDlgItemText(IDC_CURRENT_STATE, current);
        m_nLoadedDesired = 0;
        if (const QELVField* f = Present(*obj, "desiredstate"))
            if (RPQELLOBObj state = StateObj(static_cast<uint32_t>(f->asULong()))) {
                m_cbDesired.SelectItem(*state);
                m_nLoadedDesired = static_cast<uint32_t>(f->asULong());
            }
        for (auto [name, id] : {std::pair{"starttime", IDC_START}, {"stoptime", IDC_STOP}})
            if (const QELVField* f = Present(*obj, name); f && !f->asQELSystemTime().isNull())
                SetDlgItemText(id, CQELMethodView::FormatDateTime(f->asString()));
        return TRUE;
    });
    UpdateData(FALSE);
    return result;
}

BOOL CPgBatchCycleJob::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    QELLOBObj* obj = GetSheetObj();
    if (!obj) return TRUE;
    QELString kept, refused;
    auto note = [](QELString& list, const char* what) { list += (list.empty() ? "" : " and ") + QELString(what); };
    Guarded([&]() -> BOOL {
        const uint32_t nameId = Id("name");
        if (m_strName != m_strLoadedName && nameId && obj->findAttribute(nameId)) {
            QELVField& f = (*obj)[nameId];
            f = QELVariant(m_strName);
            if (f.asString() == m_strName) {
                m_strLoadedName = m_strName;
                note(kept, "the name");
            } else {
                note(refused, "the name");
            }
        }
        QELAbstractObj* state = nullptr;
        const uint32_t desiredId = Id("desiredstate");
        if (m_cbDesired.GetCurItem(state) && state && desiredId && obj->findAttribute(desiredId)) {
            const uint32_t number = state->objID().objNum();
            if (number != m_nLoadedDesired) {
                QELVField& f = (*obj)[desiredId];
                f = QELVariant(number);
                if (f.asULong() == number) {
                    m_nLoadedDesired = number;
                    note(kept, "the desired state");
                } else {
                    note(refused, "the desired state");
                }
            }
        }
        return TRUE;
    });
    if (refused.empty()) return TRUE;
    // What was kept is said too: the sheet stays open on a change that is
    // half in place.
    QELString text = "Operation Failed: the change of " + refused + " was not accepted.";
    if (!kept.empty()) text += " The change of " + kept + " was saved.";
    PromptService::MessageBox(nullptr, text, QELString(), MB_ICONERROR);
    return FALSE;
}
