/*
 * Lets the user choose which alerts to be told of and how, and keeps the choices under the current
 * user's registry key. LoadPage reads the registry into the members and UpdateData carries them to
 * the controls; SavePage goes the opposite way and writes only if the page was marked modified.
 * The red and yellow boxes govern the rest of the page: with both off, the other settings are
 * disabled but keep their values.
 */
#include "CPgOptionsAlerts.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "CDataExchange.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "PromptService.h"
#include "QELRegKey.h"
#include "ResourceIds.h"

namespace {

void BuildOptionsAlerts(DialogTemplate& t)
{
    t.Caption("Alerts");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "&Notify On:");
    t.BeginRow();
    t.BeginColumn();
    t.Check(IDC_ALERTS_RED, "&Red Alerts");
    t.Check(IDC_ALERTS_YELLOW, "&Yellow Alerts");
    t.End();
    t.BeginGroup(IDC_STATIC, "&Which Objects?");
    // WS_GROUP starts the radio group here, and DDX_Radio counts from this button: m_nObjectGroup
    // is 0 for this choice and 1 for the next one. Changing the order would change the meaning of
    // stored values.
    t.Radio(IDC_ALERTS_ALL_OBJECTS, "&All Objects Previously Opened.", static_cast<DWORD>(BS_AUTORADIOBUTTON) | WS_GROUP);
    t.Radio(IDC_ALERTS_OBJECTS_IN_VIEW, "All Open Objects Cur&rently in view.");
    t.End();
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Pro&gram to Run:");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Pathname:");
    t.Edit(IDC_ALERTS_PATHNAME);
    t.Static(IDC_STATIC, "Ar&guments:");
    t.Edit(IDC_ALERTS_ARGUMENTS);
    t.End();
    t.BeginGroup(IDC_STATIC, "Substitution Parameters:");
    t.BeginRow();
    t.BeginColumn();
    // These are labels to read only. The page stores the arguments as typed, with the % codes
    // still in them.
    for (const char* p : {"%M - Message Text", "%T - Timestamp", "%O - Object ID", "%N - Object Name"})
        t.Static(IDC_STATIC, p);
    t.End();
    t.BeginColumn();
    for (const char* p : {"%F - Full Object Name", "%A - Alert State", "%H - Hostname", "%U - Username"})
        t.Static(IDC_STATIC, p);
    t.End();
    t.End();
    t.End();
    t.Check(IDC_ALERTS_BACKGROUND, "&Execute in Background");
    t.End();
    t.Check(IDC_ALERTS_SOUND, "&Sound");
    t.Check(IDC_ALERTS_ACTIVATE, "&Activate Application on Alert");
    t.Stretch();
    t.End();
}
// Registers the layout under the dialog ID during static initialisation, so it is known before a
// page with that ID is built.
const DialogTemplate::Registrar s_template(IDD_OPTIONS_ALERTS, &BuildOptionsAlerts);

constexpr const char* kSubkey = "Options\\Alerts";

}  // namespace

CPgOptionsAlerts::CPgOptionsAlerts() : CQELPropertyPage(IDD_OPTIONS_ALERTS, 0)
{
    // The two alert boxes need their own handler because they also enable or disable the other
    // controls; the rest only mark the page as modified.
    AddCommand(IDC_ALERTS_RED, [this](UINT) { OnNotifyOn(); });
    AddCommand(IDC_ALERTS_YELLOW, [this](UINT) { OnNotifyOn(); });
    for (int id : {IDC_ALERTS_ACTIVATE, IDC_ALERTS_SOUND, IDC_ALERTS_BACKGROUND, IDC_ALERTS_ALL_OBJECTS,
                   IDC_ALERTS_OBJECTS_IN_VIEW})
        AddCommand(id, [this](UINT) { OnChanged(); });
}

// The holder owns the key, so the returned pointer is good only as long as the caller keeps the
// holder. Null means the key could not be opened.
QELRegKey* CPgOptionsAlerts::OpenKey(std::unique_ptr<QELRegKey>& holder)
{
    holder = std::make_unique<QELRegKey>(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\" + kSubkey, 1);
    return holder->isValid() ? holder.get() : nullptr;
}

void CPgOptionsAlerts::DoDataExchange(CDataExchange* pDX)
{
    CQELPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ALERTS_ALL_OBJECTS, m_nObjectGroup);
    DDX_Check(pDX, IDC_ALERTS_ACTIVATE, m_bActiveAppOnAlert);
    DDX_Check(pDX, IDC_ALERTS_RED, m_bRedAlerts);
    DDX_Check(pDX, IDC_ALERTS_YELLOW, m_bYellowAlerts);
    DDX_Check(pDX, IDC_ALERTS_SOUND, m_bSound);
    DDX_Check(pDX, IDC_ALERTS_BACKGROUND, m_bExecAsBackgroundTask);
    DDX_Text(pDX, IDC_ALERTS_PATHNAME, m_strExePathname);
    DDX_Text(pDX, IDC_ALERTS_ARGUMENTS, m_strExeArguments);
}

BOOL CPgOptionsAlerts::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    // Only what the operator types marks the page; filling it does not.
    for (int id : {IDC_ALERTS_PATHNAME, IDC_ALERTS_ARGUMENTS})
        if (auto* edit = GetDlgItemAs<QLineEdit>(id))
            QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { DispatchGuard::Run([&] { OnChanged(); }); });
    // The boxes must be filled first, because UpdateEnabling reads their state from the controls.
    UpdateData(FALSE);
    UpdateEnabling();
    return TRUE;
}

BOOL CPgOptionsAlerts::LoadPage()
{
    CWaitCursor wait;
    // Asks only from the second load on. Cancel or a failed save leaves the page as it is; No goes
    // on, and the stored values then replace the edits.
    if (m_bEverLoaded && IsModified()) {
        switch (PromptService::MessageBox(GetWidget(), "Do you want to save your data before continuing?", QELString(),
                                          MB_YESNOCANCEL | MB_ICONWARNING)) {
        case IDCANCEL: return FALSE;
        case IDYES:
            if (!SavePage()) return FALSE;
            break;
        default: break;
        }
    }
    m_bEverLoaded = true;
    std::unique_ptr<QELRegKey> holder;
    // Without a key, or for a value missing from it, the member keeps what it had, so a first run
    // shows the values the members started with.
    if (QELRegKey* key = OpenKey(holder)) {
        auto number = [key](const char* name, int& into) {
            unsigned long v = 0;
            // Going through int32_t brings back negative numbers: a stored 4294967295 becomes -1,
            // which for the object group means that neither radio button is set.
            if (key->GetValue(name, v)) into = static_cast<int>(static_cast<int32_t>(v));
        };
        number("ObjectGroup", m_nObjectGroup);
        number("RedAlerts", m_bRedAlerts);
        number("YellowAlerts", m_bYellowAlerts);
        number("ActiveAppOnAlert", m_bActiveAppOnAlert);
        number("Sound", m_bSound);
        QELString text;
        if (key->GetValue("ExePathname", text)) m_strExePathname = text;
        if (key->GetValue("ExeArguments", text)) m_strExeArguments = text;
        number("ExecAsBackgroundTask", m_bExecAsBackgroundTask);
    }
    UpdateData(FALSE);
    UpdateEnabling();
    return CQELPropertyPage::LoadPage();
}

BOOL CPgOptionsAlerts::SavePage()
{
    CWaitCursor wait;
    // Has to come before the writing, which takes its values from the members; if the exchange
    // fails, nothing is saved.
    if (!UpdateData(TRUE)) return FALSE;
    if (!IsModified()) return CQELPropertyPage::SavePage();  // nothing changed: nothing is written
    std::unique_ptr<QELRegKey> holder;
    QELRegKey* key = OpenKey(holder);
    if (!key) {
        PromptService::MessageBox(GetWidget(), "The alert options could not be saved.", QELString(),
                                  MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The chain stops at the first value that fails. Those before it are already in the registry,
    // but the page stays marked as modified, so another attempt writes all of them again.
    const bool written =
        key->SetValue("ObjectGroup", static_cast<unsigned long>(m_nObjectGroup)) &&
        key->SetValue("RedAlerts", static_cast<unsigned long>(m_bRedAlerts)) &&
        key->SetValue("YellowAlerts", static_cast<unsigned long>(m_bYellowAlerts)) &&
        key->SetValue("ActiveAppOnAlert", static_cast<unsigned long>(m_bActiveAppOnAlert)) &&
        key->SetValue("Sound", static_cast<unsigned long>(m_bSound)) && key->SetValue("ExePathname", m_strExePathname) &&
        key->SetValue("ExeArguments", m_strExeArguments) &&
        key->SetValue("ExecAsBackgroundTask", static_cast<unsigned long>(m_bExecAsBackgroundTask));
    if (!written) {
        PromptService::MessageBox(GetWidget(), "The alert options could not be saved.", QELString(),
                                  MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The mark is cleared only after the last value has been written, so that a failed save can be
    // repeated.
    SetPageModified(FALSE);
    return CQELPropertyPage::SavePage();
}

void CPgOptionsAlerts::OnNotifyOn()
{
    OnChanged();
    UpdateEnabling();
}

void CPgOptionsAlerts::OnChanged() { SetPageModified(TRUE); }

// Reads the boxes themselves and not the members, which still hold the old state until the next
// UpdateData(TRUE). One checked box is enough: red off and yellow on leaves everything enabled.
void CPgOptionsAlerts::UpdateEnabling()
{
    const bool on = IsDlgButtonChecked(IDC_ALERTS_RED) || IsDlgButtonChecked(IDC_ALERTS_YELLOW);
    for (int id : {IDC_ALERTS_ALL_OBJECTS, IDC_ALERTS_OBJECTS_IN_VIEW, IDC_ALERTS_SOUND, IDC_ALERTS_ACTIVATE,
                   IDC_ALERTS_PATHNAME, IDC_ALERTS_ARGUMENTS, IDC_ALERTS_BACKGROUND})
        EnableDlgItem(id, on);
}
