/*
 * Extends the base login page by text fields and a switch, each tied to an attribute of the object
 * and to a dirty flag. The rows of kTexts drive the change handlers, the length limits, the
 * loading and the saving. Edits and clicks set flags, and SaveResourceValues writes the flagged
 * values, clearing each flag after its write. Loading runs the base class first, while saving runs
 * it last.
 */
#include "CPgUploadOSOmegamonLogin.h"

#include "CDataExchange.h"
#include "CPgUploadSecurity.h"
#include "CQELAttributePage.h"
#include "DialogTemplate.h"
#include "QELLOBObj.h"

namespace {
// What the server answers for a password it keeps.
constexpr const char* kMask = "********";
constexpr size_t kMaxHost = 255;

void Build(DialogTemplate& t)
{
    using P = CPgUploadOSOmegamonLogin;
    t.Caption("Pavis/390");
    t.BeginColumn();
    CPgUploadOmegamonLogin::BuildSettings(t);
    CPgUploadSecurity::BuildMonitorSecurity(t);
    t.BeginGroup(IDC_STATIC, "Pavis/390 Upload Security");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "User &Name:");
    t.Edit(P::IDC_UPLOAD_USER);
    t.Static(IDC_STATIC, "Passw&ord:");
    t.Edit(P::IDC_UPLOAD_PASSWORD, WS_TABSTOP | ES_PASSWORD);
    t.Static(IDC_STATIC, "Alternate &Hostname:");
    t.Edit(P::IDC_UPLOAD_HOST);
    t.End();
    t.Check(P::IDC_UPLOAD_ENABLED, "Pavis/390 Upload Ena&bled");
    t.End();
    t.End();
    t.Stretch();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgUploadOSOmegamonLogin::IDD, &Build);
}  // namespace

// Each row gives control, attribute, dirty flag and longest text. The flags must differ from each
// other, from FLAG_UPLOAD_ENABLED (7) and from the 8 and 9 that the constructor gives the base
// class.
const CPgUploadOSOmegamonLogin::Text CPgUploadOSOmegamonLogin::kTexts[5] = {
    {IDC_UPLOAD_USER, "UploadUserID", 3, CPgUploadSecurity::kMaxText},
    {IDC_UPLOAD_PASSWORD, "UploadPassword", 4, CPgUploadSecurity::kMaxText},
    {IDC_UPLOAD_HOST, "UploadHost", 10, kMaxHost},
    {IDC_MONITOR_USER, "OmegamonUserID", 5, CPgUploadSecurity::kMaxText},
    {IDC_MONITOR_PASSWORD, "OmegamonPassword", 6, CPgUploadSecurity::kMaxText}};

IMPLEMENT_DYNCREATE(CPgUploadOSOmegamonLogin, CPgUploadOmegamonLogin)

void CPgUploadOSOmegamonLogin::CHostNameEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // These three characters go straight to CEdit, past the filter of CAlphaNumEditCtrl. In
    // "host-1.net" only '-' and '.' take this branch.
    if (nChar == '.' || nChar == '-' || nChar == ':') CEdit::OnChar(nChar, nRepCnt, nFlags);
    else CAlphaNumEditCtrl::OnChar(nChar, nRepCnt, nFlags);
}

CPgUploadOSOmegamonLogin::CPgUploadOSOmegamonLogin() : CPgUploadOmegamonLogin(IDD)
{
    // Numbers for the base class's own flags, chosen beside those of kTexts and
    // FLAG_UPLOAD_ENABLED so that no two values share one.
    m_rowsFlag = 8;
    m_forceLogonFlag = 9;
    for (const Text& text : kTexts) {
        CQELAttributePage::AttrId(text.attr);
        // Holding text by reference works because it names an element of the static table, which
        // outlives the loop.
        AddNotifyHandler(text.control, EN_CHANGE, [this, &text] {
            // When ToUpperCase answers true the handler ends before the flag is set. The host name
            // skips the conversion and keeps its case.
            if (text.control != IDC_UPLOAD_HOST && CPgUploadSecurity::ToUpperCase(*this, text.control)) return;
            SetDirty(text.flag);
        });
    }
    CQELAttributePage::AttrId("UploadEnabled");
    AddNotifyHandler(IDC_UPLOAD_ENABLED, BN_CLICKED, [this] { SetDirty(FLAG_UPLOAD_ENABLED); });
}

BOOL CPgUploadOSOmegamonLogin::OnInitDialog()
{
    CPgUploadOmegamonLogin::OnInitDialog();
    m_uploadUser.SubclassDlgItem(IDC_UPLOAD_USER, this);
    m_uploadPassword.SubclassDlgItem(IDC_UPLOAD_PASSWORD, this);
    m_host.SubclassDlgItem(IDC_UPLOAD_HOST, this);
    m_monitorUser.SubclassDlgItem(IDC_MONITOR_USER, this);
    m_monitorPassword.SubclassDlgItem(IDC_MONITOR_PASSWORD, this);
    // Same order as kTexts: edits[2], the host, gets the limit of kTexts[2], 255 characters. A new
    // row there needs its edit at the same place here.
    CEdit* edits[] = {&m_uploadUser, &m_uploadPassword, &m_host, &m_monitorUser, &m_monitorPassword};
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        edits[i]->LimitText(int(kTexts[i].maxChars));
        edits[i]->SetReadOnly(m_readOnly);
    }
    EnableDlgItem(IDC_UPLOAD_ENABLED, !m_readOnly);
    return TRUE;
}

void CPgUploadOSOmegamonLogin::DoDataExchange(CDataExchange* pDX)
{
    CPgUploadOmegamonLogin::DoDataExchange(pDX);
    // Loading and saving use only m_uploadEnabled; the check box shows and delivers its state
    // through this exchange.
    DDX_Check(pDX, IDC_UPLOAD_ENABLED, m_uploadEnabled);
}

void CPgUploadOSOmegamonLogin::LoadResourceValues(QELLOBObj& obj)
{
    CPgUploadOmegamonLogin::LoadResourceValues(obj);
    for (const Text& text : kTexts) {
        const uint32_t id = CQELAttributePage::AttrId(text.attr);
        if (const QELVField* f = id ? obj.findAttribute(id) : nullptr) SetDlgItemText(text.control, f->asString());
    }
    const uint32_t enabled = CQELAttributePage::AttrId("UploadEnabled");
    // A null value counts as off, and a number other than 0 becomes 1.
    if (const QELVField* f = enabled ? obj.findAttribute(enabled) : nullptr)
        m_uploadEnabled = !f->isNull() && f->asLong() ? 1 : 0;
}

bool CPgUploadOSOmegamonLogin::SaveResourceValues(QELLOBObj& obj)
{
    for (const Text& text : kTexts) {
        if (!IsDirty(text.flag)) continue;
        // A failed write ends the save at once: its flag and those of later rows stay set, while
        // earlier rows are already written and cleared.
        if (!Write(obj, text.attr, QELVariant(GetDlgItemText(text.control)))) return false;
        // The model keeps no clear text of a password once it is sent.
        if (text.control == IDC_UPLOAD_PASSWORD || text.control == IDC_MONITOR_PASSWORD)
            obj[CQELAttributePage::AttrId(text.attr)].setValueSilently(QELVariant(QELString(kMask)));
        ClearFlag(text.flag);
    }
    if (IsDirty(FLAG_UPLOAD_ENABLED)) {
        if (!Write(obj, "UploadEnabled", QELVariant(uint8_t(m_uploadEnabled ? 1 : 0)))) return false;
        ClearFlag(FLAG_UPLOAD_ENABLED);
    }
    // Reached only when no write above failed.
    return CPgUploadOmegamonLogin::SaveResourceValues(obj);
}
