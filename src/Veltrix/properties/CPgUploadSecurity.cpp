/*
 * Edits four text attributes through one table, kFields, which pairs each control with its
 * attribute. A field's position there is also its index in m_dirty and the argument of OnEdited,
 * so handlers, load and save all run over the same table. LoadPage fills the controls with
 * m_loading set and then clears the marks; OnEdited marks a field once its text is in upper case;
 * SavePage writes the marked fields in table order.
 */
#include "CPgUploadSecurity.h"

#include <QLineEdit>

#include "CQELAttributePage.h"
#include "DialogTemplate.h"
#include "PageValues.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"

namespace {
// What the server answers for a password it keeps.
constexpr const char* kMask = "********";

void Build(DialogTemplate& t)
{
    t.Caption("Pavis/390");
    t.BeginColumn();
    CPgUploadSecurity::BuildMonitorSecurity(t);
    t.BeginGroup(IDC_STATIC, "Pavis/390 Upload Security");
    t.BeginForm();
    t.Static(IDC_STATIC, "User &Name:");
    t.Edit(CPgUploadSecurity::IDC_UPLOAD_USER);
    t.Static(IDC_STATIC, "Passw&ord:");
    t.Edit(CPgUploadSecurity::IDC_UPLOAD_PASSWORD, WS_TABSTOP | ES_PASSWORD);
    t.End();
    t.End();
    t.Stretch();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgUploadSecurity::IDD, &Build);
}  // namespace

const std::array<CPgUploadSecurity::Field, 4> CPgUploadSecurity::kFields = {{{IDC_UPLOAD_USER, "UploadUserID"},
                                                                             {IDC_UPLOAD_PASSWORD, "UploadPassword"},
                                                                             {IDC_MONITOR_USER, "OmegamonUserID"},
                                                                             {IDC_MONITOR_PASSWORD, "OmegamonPassword"}}};

IMPLEMENT_DYNCREATE(CPgUploadSecurity, CQELPropertyPage)

void CPgUploadSecurity::BuildMonitorSecurity(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Performance Monitor Security");
    t.BeginForm();
    t.Static(IDC_STATIC, "Us&er Name:");
    t.Edit(IDC_MONITOR_USER);
    t.Static(IDC_STATIC, "Pass&word:");
    t.Edit(IDC_MONITOR_PASSWORD, WS_TABSTOP | ES_PASSWORD);
    t.End();
    t.End();
}

// setText raises the change notice again from inside this call. Typing "c" after "AB" gives "ABc":
// the first notice turns it into "ABC" and returns true, and the nested one finds nothing to
// change and returns false, which ends the recursion.
bool CPgUploadSecurity::ToUpperCase(CWnd& page, int id)
{
    auto* edit = page.GetDlgItemAs<QLineEdit>(id);
    if (!edit || edit->text() == edit->text().toUpper()) return false;
    // setText moves the cursor to the end, so its place is kept and put back; otherwise typing in
    // the middle of a name would jump.
    const int at = edit->cursorPosition();
    edit->setText(edit->text().toUpper());
    edit->setCursorPosition(at);
    return true;
}

CPgUploadSecurity::CPgUploadSecurity() : CQELPropertyPage(IDD, 0)
{
    for (size_t i = 0; i < kFields.size(); ++i) {
        CQELAttributePage::AttrId(kFields[i].attr);
        AddNotifyHandler(kFields[i].control, EN_CHANGE, [this, i] { OnEdited(i); });
    }
}

BOOL CPgUploadSecurity::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    m_uploadUser.SubclassDlgItem(IDC_UPLOAD_USER, this);
    m_uploadPassword.SubclassDlgItem(IDC_UPLOAD_PASSWORD, this);
    m_monitorUser.SubclassDlgItem(IDC_MONITOR_USER, this);
    m_monitorPassword.SubclassDlgItem(IDC_MONITOR_PASSWORD, this);
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // An authorization result of 0 means allowed. Without a model the fields stay read-only.
    const bool mayModify = model && model->getAuthorization("ftp_settings_modify") == 0;
    for (CEdit* e : {static_cast<CEdit*>(&m_uploadUser), static_cast<CEdit*>(&m_uploadPassword),
                     static_cast<CEdit*>(&m_monitorUser), static_cast<CEdit*>(&m_monitorPassword)}) {
        e->LimitText(kMaxText);
        e->SetReadOnly(!mayModify);
    }
    return TRUE;
}

void CPgUploadSecurity::OnEdited(size_t field)
{
    // Stops here when the text was changed, because the nested notice has already done the
    // marking. It comes before the m_loading test, so a loaded value is also shown in upper case
    // without being marked as edited.
    if (ToUpperCase(*this, kFields[field].control)) return;
    if (m_loading) return;
    m_dirty[field] = true;
    SetPageModified(TRUE);
}

BOOL CPgUploadSecurity::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    m_loading = true;
    const BOOL result = Guarded([&]() -> BOOL {
        // A field whose attribute the object lacks keeps the text its control already has.
        for (const Field& f : kFields) {
            const uint32_t id = CQELAttributePage::AttrId(f.attr);
            if (const QELVField* v = id ? obj->findAttribute(id) : nullptr) SetDlgItemText(f.control, v->asString());
        }
        return TRUE;
    });
    m_loading = false;
    // Comes after the loop so that nothing from filling the controls is left as an edit.
    m_dirty.fill(false);
    SetPageModified(FALSE);
    return result;
}

BOOL CPgUploadSecurity::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return TRUE;
    for (size_t i = 0; i < kFields.size(); ++i) {
        // Unedited fields are passed over, which also keeps a mask shown in a password field from
        // being written back as the password.
        if (!m_dirty[i]) continue;
        const uint32_t id = CQELAttributePage::AttrId(kFields[i].attr);
        const QELString text = GetDlgItemText(kFields[i].control);
        // A value the server did not keep is told and stops the save.
        if (!WriteKeptOrSay(*obj, id, TheValueOf(kFields[i].attr), QELVariant(text))) return FALSE;
        // The model keeps no clear text of a password once it is sent.
        if (kFields[i].control == IDC_MONITOR_PASSWORD || kFields[i].control == IDC_UPLOAD_PASSWORD)
            (*obj)[id].setValueSilently(QELVariant(QELString(kMask)));
        // Cleared field by field: if the user name is kept and the password refused, the next save
        // begins with the password.
        m_dirty[i] = false;
    }
    return TRUE;
}
