/*
 * Shows a job of a batch cycle, saves changes to its name and desired state, or creates the job
 * when the sheet has no object yet. Whether GetSheetObj gives an object decides between the two:
 * OnInitDialog prepares the controls accordingly, and OnApply takes the base class's way or calls
 * CreateJob, which posts the new id to the sheet. LoadPage remembers the name and the state number
 * it read, and SavePage writes only what differs from them. The list of states is filled in
 * OnInitDialog, so that LoadPage can select the job's state in it.
 */
#include "CPgBatchCycleJob.h"

#include <QLineEdit>
#include <memory>

#include "QELCallResult.h"
#include "ReportedCall.h"
#include "CDataExchange.h"
#include "CQELAttributePage.h"
#include "CQELPropertySheet.h"
#include "CountedRef.h"
#include "DateTimeExchange.h"
#include "DialogTemplate.h"
#include "KeptWrite.h"
#include "ObjID.h"
#include "ObjType.h"
#include "PhysicalTarget.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"
#include "SGSDateTimeCtrl.h"
#include "StringTable.h"
#include "SystemTimeConversion.h"
#include "WindowMessages.h"

namespace {
using J = CPgBatchCycleJob;
// Null while there is no application object or it is of another class; StateObj tests for that.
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
    t.Control(new SGSDateTimeCtrl, J::IDC_START);
    t.Static(IDC_STATIC, "Stop Time:");
    t.Control(new SGSDateTimeCtrl, J::IDC_STOP);
    t.End();
    t.Stretch();
    t.End();
}
const DialogTemplate::Registrar s_template(J::IDD, &Build);

// Folds three cases into null: a name without an attribute id, an object without the field, and a
// field holding null. A caller that gets a pointer can read the value at once.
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
    // A job holds only the number of its state, and an ObjID needs the class as well: a field
    // value of 12 looks up object 12 of the class STTP. The number 0 was turned away above as no
    // state.
    return Counted(dynamic_cast<QELLOBObj*>(model->findObj(ObjID(number, sttp->cno))));
}

}  // namespace

const tagHELPTOPIC_ENTRY CPgBatchCycleJob::m_HelpTopicEntries[] = {
    {2135, 4552}, {2357, 4554}, {2186, 4555}, {0, 0}};
const tagHELPTOPIC_MAP CPgBatchCycleJob::m_HelpTopicMap = {&QELDialogUtil::m_HelpTopicMap, CPgBatchCycleJob::m_HelpTopicEntries};

IMPLEMENT_DYNCREATE(CPgBatchCycleJob, CQELPropertyPage)

CPgBatchCycleJob::CPgBatchCycleJob() : CQELPropertyPage(IDD, 0)
{
    AddNotifyHandler(IDC_NAME, EN_CHANGE, [this] { OnNameChanged(); });
    AddNotifyHandler(IDC_DESIRED_STATE, CBN_SELCHANGE, [this] {
        if (IsLoaded()) SetPageModified(TRUE);
    });
}

void CPgBatchCycleJob::DoDataExchange(CDataExchange* pDX)
{
    CQELPropertyPage::DoDataExchange(pDX);
    // The two times pass through the exchange with the name, but SavePage writes neither of them.
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_SGSDateTime(pDX, IDC_START, m_start);
    DDX_SGSDateTime(pDX, IDC_STOP, m_stop);
}

void CPgBatchCycleJob::OnNameChanged()
{
    // For an existing job, text set while the page loads is no change; without an object, any
    // change of the name counts, loaded or not.
    if (IsLoaded() || !GetSheetObj()) SetPageModified(TRUE);
    EnableOK();
}

void CPgBatchCycleJob::EnableOK()
{
    // Goes by the text in the control, since m_strName follows only at the next UpdateData. A
    // sheet that can only be closed keeps its button as it is.
    if (CQELPropertySheet* sheet = GetQELSheet(); sheet && !sheet->IsCloseOnly())
        sheet->EnableDlgItem(IDOK, GetDlgItemText(IDC_NAME).empty() ? FALSE : TRUE);
}

BOOL CPgBatchCycleJob::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    m_cbDesired.Bind(IDC_DESIRED_STATE, this);
    // The run's times are the scheduler's: never edited here.
    for (int id : {IDC_START, IDC_STOP})
        if (auto* field = dynamic_cast<SGSDateTimeCtrl*>(GetDlgItem(id))) {
            field->SetProperty(SGSDateTimeCtrl::Value, QDateTime());
            field->SetProperty(SGSDateTimeCtrl::Locked, true);
        }
    if (!GetSheetObj()) {
        // A new job: a name only.
        if (auto* name = GetDlgItemAs<QLineEdit>(IDC_NAME)) name->setReadOnly(false);
        // CreateJob hands over a name and a type and nothing else, so a state could not be chosen
        // before the job exists; the combo is not filled either.
        EnableDlgItem(IDC_DESIRED_STATE, FALSE);
        EnableOK();
        return TRUE;
    }
    // A cycle job's states hang under the state root by the link type of its
    // own class, and its "currentstate" and "desiredstate" hold their
    // numbers; a batch job's states ("BATC") are not states a cycle job has.
    Guarded([&]() -> BOOL { return m_cbDesired.Load("BCJ/STCR-1/STTP", Id("State")); });
    return TRUE;
}

BOOL CPgBatchCycleJob::OnApply()
{
    if (GetSheetObj()) return CQELPropertyPage::OnApply();
    // The sheet learns of the new object by a posted message, so GetSheetObj can still be null
    // after a successful create. Without this test a second Apply would make a second job.
    if (m_bCreated) return TRUE;
    CWaitCursor wait;
    if (!UpdateData(TRUE)) return FALSE;
    return CreateJob() ? TRUE : FALSE;
}

bool CPgBatchCycleJob::CreateJob()
{
    QELLOBObj* parent = GetSheetParentObj();
    ObjType* type = GetSheetObjType();
    // Stays null for an empty name, a missing parent or type, and a createChild that returns
    // nothing, so the one test below reports all of these.
    ObjID made;
    if (!m_strName.empty())
        Guarded([&]() -> BOOL {
            // Under an entry of a line of business the job goes to the
            // object the entry stands for: hung on the entry itself, it
            // would leave the entry standing for two objects.
            RPQELLOBObj under = parent ? PhysicalTarget(parent) : RPQELLOBObj();
            // Falls back to the parent itself when no physical object was found for it.
            if (!under) under = Counted(parent);
            if (!under || !type) return FALSE;
            // Clears the result of earlier calls, so that whatever stands there afterwards comes
            // from this createChild.
            QELCallResult::Clear();
            QELTreeObj* child = under->createChild(m_strName.c_str(), *type);
            if (child) made = child->objID();
            return child ? TRUE : FALSE;
        });
    if (made.isNull()) {
        PromptService::MessageBox(nullptr, WithServerReason(FormatStringV(IDS_CANNOT_CREATE_OBJECT, m_strName.c_str())),
                                  QELString(), MB_ICONERROR);
        return false;
    }
    m_bCreated = true;
    // Nothing on the page is left to save. The id travels in a posted message that owns it, so the
    // sheet can turn to the new job after this call has returned.
    SetPageModified(FALSE);
    // After Apply the sheet goes on with the new job; after OK it is gone.
    if (CQELPropertySheet* sheet = GetQELSheet())
        PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(made));
    return true;
}

BOOL CPgBatchCycleJob::LoadPage()
{
    CQELPropertyPage::LoadPage();
    // Comes before the test for a target, so that the OK button is also set on a page that has
    // none.
    EnableOK();
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    const BOOL result = Guarded([&]() -> BOOL {
        if (const QELVField* f = Present(*obj, "name")) m_strName = f->asString();
        m_strLoadedName = m_strName;
        if (DiagnosticDisplay()) {
            if (auto* name = GetDlgItemAs<QLineEdit>(IDC_NAME)) name->setReadOnly(true);
            if (CQELPropertySheet* sheet = GetQELSheet()) {
                // The plain caption is kept from the first load only: a later load would otherwise
                // read back a caption already carrying an id and append another.
                if (!m_bCaptionKnown) {
                    m_strBaseCaption = sheet->GetWindowText();
                    m_bCaptionKnown = true;
                }
                sheet->SetWindowText(m_strBaseCaption + " (" + obj->objID().asString() + " )");
            }
        }
        // Two steps lead to the text: the job's number finds the state object, and that object's
        // "State" holds the name. If either step finds nothing, the field is shown empty.
        QELString current;
        if (const QELVField* f = Present(*obj, "currentstate"))
            if (RPQELLOBObj state = StateObj(static_cast<uint32_t>(f->asULong())))
                if (const QELVField* s = Present(*state, "State")) current = s->asString();
        SetDlgItemText(IDC_CURRENT_STATE, current);
        // Since 0 is no state's number, it stands for a job whose state is unset or was not found,
        // and any state chosen then differs from it and is written.
        m_nLoadedDesired = 0;
        if (const QELVField* f = Present(*obj, "desiredstate"))
            if (RPQELLOBObj state = StateObj(static_cast<uint32_t>(f->asULong()))) {
                m_cbDesired.SelectItem(*state);
                m_nLoadedDesired = static_cast<uint32_t>(f->asULong());
            }
        // Both times are emptied first, so that a job without a start or stop does not show the
        // times of an earlier load.
        m_start = m_stop = QDateTime();
        for (auto [name, time] : {std::pair{"starttime", &m_start}, {"stoptime", &m_stop}})
            if (const QELVField* f = Present(*obj, name)) *time = SystemTimeToQDateTime(f->asQELSystemTime(), Qt::UTC);
        return TRUE;
    });
    // Runs whether or not the reading succeeded, and before EnableOK, which looks at the name in
    // the control.
    UpdateData(FALSE);
    EnableOK();
    return result;
}

BOOL CPgBatchCycleJob::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return TRUE;
    // A refused value is reported with the server's reason and stops the
    // save: the page stays open with the operator's values (a value kept
    // before it stays kept, and is not written again).
    return Guarded([&]() -> BOOL {
        // An id of 0, or a job without the attribute, skips the write and does not fail the save.
        const uint32_t nameId = Id("name");
        if (m_strName != m_strLoadedName && nameId && obj->findAttribute(nameId)) {
            if (!WriteKeptOrSay(*obj, nameId, "the name", QELVariant(m_strName))) return FALSE;
            m_strLoadedName = m_strName;
        }
        QELAbstractObj* state = nullptr;
        const uint32_t desiredId = Id("desiredstate");
        // With no state selected, the job's desired state is left alone.
        if (m_cbDesired.GetCurItem(state) && state && desiredId && obj->findAttribute(desiredId)) {
            const uint32_t number = state->objID().objNum();
            // Compares object numbers, which is what the attribute holds: with 3 loaded, choosing
            // state 5 writes 5, while going back to 3 before saving writes nothing.
            if (number != m_nLoadedDesired) {
                if (!WriteKeptOrSay(*obj, desiredId, "the desired state", QELVariant(number))) return FALSE;
                m_nLoadedDesired = number;
            }
        }
        return TRUE;
    });
}
