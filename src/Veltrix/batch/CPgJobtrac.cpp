/*
 * Edits two text settings of the sheet's object, a source dataset and a destination file name.
 * LoadPage reads them into members and keeps a second copy of each as loaded; SavePage compares
 * the pairs and writes only what differs. Typing or browsing marks the page modified, and a
 * successful load or save clears the mark. Without the permission the texts can be read but not
 * changed.
 */
#include "CPgJobtrac.h"

#include <QLineEdit>
#include <filesystem>

#include "CDataExchange.h"
#include "CQELAttributePage.h"
#include "KeptWrite.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"

namespace {
using P = CPgJobtrac;

// The schedule and datafile utilities have no action yet: shown, not offered.
constexpr DWORD kNotOffered = WS_TABSTOP | WS_DISABLED;

void Build(DialogTemplate& t)
{
    t.Caption("Jobtrac");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Jobtrac Schedule Download Information");
    t.BeginForm();
    // Room for a whole dataset name (44 characters) and a path as long.
    t.Static(IDC_STATIC, "Source File (MVS Dataset):");
    QLineEdit* source = t.Edit(P::IDC_SOURCE);
    source->setMinimumWidth(source->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('N'))));
    t.Static(IDC_STATIC, "Destination File (NT Datafile Pathname):");
    t.Edit(P::IDC_DESTINATION)->setMinimumWidth(source->minimumWidth());
    t.Static(IDC_STATIC, "Current Datafile:");
    t.Edit(P::IDC_CURRENT, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Button(P::IDC_BROWSE, "&Browse...");
    t.End();
    t.BeginGroup(IDC_STATIC, "Jobtrac Schedule Utilities");
    t.BeginRow();
    t.Button(P::IDC_DOWNLOAD, "Download Now", kNotOffered);
    t.Button(P::IDC_LOAD, "Load Schedules", kNotOffered);
    t.Button(P::IDC_RELOAD, "Reload Schedules", kNotOffered);
    t.Stretch();
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Datafile Utilities:");
    t.BeginRow();
    t.Static(IDC_STATIC, "Datafiles:");
    t.Combo(P::IDC_DATAFILES);
    t.Button(P::IDC_REVIEW, "Review File", kNotOffered);
    t.Button(P::IDC_SET_CURRENT, "Set Current Datafile", kNotOffered);
    t.End();
    t.BeginRow();
    t.Button(P::IDC_COMPARE, "Compare To", kNotOffered);
    t.Combo(P::IDC_COMPARE_TO);
    t.Stretch();
    t.End();
    t.ListBox(P::IDC_FILE_LIST);
    t.End();
    t.Stretch();
    t.End();
}
const DialogTemplate::Registrar s_template(P::IDD, &Build);

QELLOBApp* Model() { return CVeltrixApp::Instance() ? CVeltrixApp::Instance()->GetModel() : nullptr; }
}  // namespace

IMPLEMENT_DYNCREATE(CPgJobtrac, CQELPropertyPage)

CPgJobtrac::CPgJobtrac() : CQELPropertyPage(IDD, 0)
{
    for (const char* name : {"MVSDownloadPath", "DataFilePath"}) CQELAttributePage::AttrId(name);
    for (int id : {IDC_SOURCE, IDC_DESTINATION})
        AddNotifyHandler(id, EN_CHANGE, [this] {
            // Change notices also come when the page fills its own fields, so those arriving
            // before the page is loaded must not mark it modified.
            if (IsLoaded()) SetPageModified(TRUE);
        });
    AddNotifyHandler(IDC_BROWSE, BN_CLICKED, [this] { OnBrowse(); });
}

void CPgJobtrac::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SOURCE, m_source);
    DDX_Text(pDX, IDC_DESTINATION, m_destination);
}

BOOL CPgJobtrac::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    QELLOBApp* model = Model();
    // Zero means the right is granted; without a model it counts as refused.
    const bool granted = model && model->getAuthorization("ftp_settings_modify") == 0;
    if (QWidget* browse = GetDlgItem(IDC_BROWSE)) browse->setEnabled(granted);
    // Read-only rather than disabled, so the text can still be selected and copied.
    for (int id : {IDC_SOURCE, IDC_DESTINATION})
        if (auto* edit = GetDlgItemAs<QLineEdit>(id)) edit->setReadOnly(!granted);
    return TRUE;
}

BOOL CPgJobtrac::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    return Guarded([&]() -> BOOL {
        auto text = [&](const char* name, QELString& value) {
            const uint32_t id = CQELAttributePage::AttrId(name);
            // An attribute id of 0 means the name is unknown and skips the lookup. A missing or
            // null field leaves the member unchanged.
            if (const QELVField* f = id ? obj->findAttribute(id) : nullptr; f && !f->isNull()) value = f->asString();
        };
        text("DataFilePath", m_destination);
        text("MVSDownloadPath", m_source);
        // These copies are the baseline SavePage compares with, so they are taken before anyone
        // can edit.
        m_loadedSource = m_source;
        m_loadedDestination = m_destination;
        UpdateData(FALSE);
        // Comes after UpdateData, because filling the fields can itself raise change notices.
        SetPageModified(FALSE);
        return TRUE;
    });
}

BOOL CPgJobtrac::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    // With no object there is nothing to write, and the save counts as done.
    if (!obj) return TRUE;
    const BOOL ok = Guarded([&]() -> BOOL {
        // The members are references, so assigning loaded below updates the page's own baseline
        // and not a copy.
        struct Setting {
            const char* attr;
            const QELString& value;
            QELString& loaded;
            const char* what;
        };
        for (const Setting& s : {Setting{"MVSDownloadPath", m_source, m_loadedSource, "the source dataset"},
                                 Setting{"DataFilePath", m_destination, m_loadedDestination, "the destination file"}}) {
            if (s.value == s.loaded) continue;
            const uint32_t id = CQELAttributePage::AttrId(s.attr);
            if (!id) continue;
            // A refusal is shown with the server's reason; the page stays
            // open with what the operator typed.
            if (!WriteKeptOrSay(*obj, id, s.what, QELVariant(s.value))) return FALSE;
            // The baseline moves with each accepted write. If the source is accepted and the
            // destination refused, the next save sends only the destination.
            s.loaded = s.value;
        }
        return TRUE;
    });
    // The page keeps its modified mark here, so the save can be tried again.
    if (!ok) return FALSE;
    SetPageModified(FALSE);
    return TRUE;
}

void CPgJobtrac::OnBrowse()
{
    // Takes in what was typed first; otherwise the UpdateData(FALSE) below would put an older
    // source text back over it. Picking data/sched.dat then leaves sched.dat as the destination.
    UpdateData(TRUE);
    FileDialogRequest request;
    request.open = true;
    // Cancelling or an empty path ends here, with the fields and the modified mark untouched.
    if (!PromptService::GetFileName(nullptr, request) || request.path.empty()) return;
    // The server keeps its data files in a folder of its own: the name alone.
    m_destination = std::filesystem::path(static_cast<const std::string&>(request.path)).filename().string();
    UpdateData(FALSE);
    SetPageModified(TRUE);
}
