/*
 * Lists the aggregation rules of a CICSPlex, runs the commands on them and edits the auto-delete
 * box. LoadPage sets the box from the stored value and calls LoadRules, which fetches the rule
 * rows and hands them to the list; Refresh, a deletion and the rule dialog's closing notice call
 * LoadRules again. m_loadedAutoDelete is the value that clicks and saves are compared with, while
 * MOD_AUTO_DELETE marks an unsaved click. m_ruleDlg limits the page to one rule dialog, and
 * m_closing silences that dialog's notice once the page is going.
 */
#include "CPgCICSPlexAggregationRules.h"

#include <QAbstractButton>
#include <QTableView>
#include <QWidget>

#include "CCreateCICSPlexAggrRuleDlg.h"
#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "ListCellText.h"
#include "ObjType.h"
#include "PageLists.h"
#include "PageValues.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "QELMethodParamV.h"
#include "ReportedCall.h"
#include "StringTable.h"
#include "WindowMessages.h"
#include "XCMETHOD_PARAMS.h"

namespace {
enum : UINT {
    IDS_DELETE_OBJECT = 61457,
    IDS_DELETE_OBJECT_CAPTION = 61458,
    IDS_INSUFFICIENT_PRIVILEGE = 61463,
    IDS_METHOD_NOT_DEFINED = 61489,
    IDS_NEVER = 61543,
    IDS_NO_OBJECT = 61604,
};
// Two kinds of placeholder are in use: the %s texts go through FormatStringV, the %1 text through
// AfxFormatString1. A text moved from one call to the other needs its placeholders changed. The
// entries under the command ids are the tooltips that OnInitDialog looks up by button id.
const StringTable::Entries s_strings{
    {IDS_DELETE_OBJECT, "Are you sure that you want to delete object %s: %s?"},
    {IDS_DELETE_OBJECT_CAPTION, "Delete Object: %s %s"},
    {IDS_INSUFFICIENT_PRIVILEGE, "Insufficient Privilege to perform operation."},
    {IDS_METHOD_NOT_DEFINED, "Error: the method '%1' is not defined.  Please contact your System Administrator."},
    {IDS_NEVER, "Never"},
    {IDS_NO_OBJECT, "The CICSPlex is not created yet: there are no rules to apply."},
    {CPgCICSPlexAggregationRules::ID_RULE_NEW, "Create a new aggregation rule"},
    {CPgCICSPlexAggregationRules::ID_RULE_DELETE, "Delete the currently selected aggregation rule"},
    {CPgCICSPlexAggregationRules::ID_RULE_EDIT, "Edit the currently selected aggregation rule"},
    {CPgCICSPlexAggregationRules::ID_RULE_REFRESH, "Refresh the list of aggregation rules"},
    {CPgCICSPlexAggregationRules::ID_RULE_REAPPLY, "Reapply all aggregation rules in the CICSPlex"},
};


// One button of the command row; its id is also the string id of its tooltip, so a new command
// needs an entry in s_strings as well.
struct Command {
    int id;
    const char* caption;
};
// The order here is the order of the buttons in the row.
constexpr Command kCommands[] = {
    {CPgCICSPlexAggregationRules::ID_RULE_NEW, "New"},
    {CPgCICSPlexAggregationRules::ID_RULE_DELETE, "Delete"},
    {CPgCICSPlexAggregationRules::ID_RULE_EDIT, "Edit"},
    {CPgCICSPlexAggregationRules::ID_RULE_REFRESH, "Refresh"},
    {CPgCICSPlexAggregationRules::ID_RULE_REAPPLY, "Reapply"},
};

void Build(DialogTemplate& t)
{
    t.Caption("Aggregation");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Last Updated:");
    t.Edit(CPgCICSPlexAggregationRules::IDC_LAST_UPDATED, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Check(CPgCICSPlexAggregationRules::IDC_AUTO_DELETE, "&Automaticallly Delete Empty Folders",
            WS_TABSTOP | BS_AUTOCHECKBOX);
    t.BeginRow();
    t.Static(IDC_STATIC, "Aggregation Rules:");
    t.Stretch();
    for (const Command& c : kCommands) t.Button(c.id, c.caption, WS_TABSTOP | BS_PUSHBUTTON);
    t.End();
    // Single selection matters to the commands: GetRowObj(-1) takes the first selected row as the
    // one meant.
    t.ListView(CPgCICSPlexAggregationRules::IDC_RULES,
               DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    t.End();
}
const DialogTemplate::Registrar s_template(CPgCICSPlexAggregationRules::IDD, &Build);

unsigned long Id(const char* name) { return CQELAttributePage::AttrId(name); }

// Null when there is no application object or it is of another type; the callers test for that.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// The rule dialog, which deletes itself when its window goes.
CWnd* MakeRuleDialog(CWnd& page, QELLOBObj& plex, QELLOBObj* rule)
{
    auto* dialog = new CCreateCICSPlexAggrRuleDlg(&page);
    // The page keeps its own reference to the CICSPlex, so the count is raised for the one the
    // dialog's RPQELLOBObj holds. The same goes for the rule below.
    plex.AddRef();
    dialog->SetParentObj(RPQELLOBObj(&plex));
    if (rule) {
        rule->AddRef();
        dialog->SetRule(RPQELLOBObj(rule));
    }
    // A dialog whose window was not created has no window whose end could delete it, so it is
    // deleted here. The null result leaves m_ruleDlg empty and the next command can try again.
    if (!dialog->Create()) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

CPgCICSPlexAggregationRules::RuleDialogOpener& Opener()
{
    // One opener serves all pages; it is built at the first call and replaced through
    // SetRuleDialogOpener.
    static CPgCICSPlexAggregationRules::RuleDialogOpener opener = &MakeRuleDialog;
    return opener;
}

// Runs a method of the object without parameters; the result, or null
// after the message of a method the meta data lacks. Exceptions go on.
tagMETHOD_PARAMS* Run(QELLOBObj& obj, const char* name)
{
    QELLOBApp* model = Model();
    const MethodRow* method = model ? model->metaDatabase().method(name) : nullptr;
    if (!method) {
        PromptService::MessageBox(nullptr, AfxFormatString1(IDS_METHOD_NOT_DEFINED, name), QELString(), MB_OK);
        return nullptr;
    }
    QELMethodParamV in;
    tagMETHOD_PARAMS* sent = in.toXmit();
    // Frees the sent parameters on every way out, also when invokeMethod throws.
    const ReleasedOnExit freeSent{sent};
    tagMETHOD_PARAMS* result = nullptr;
    // The result passes to the caller: ReapplyRules releases it, LoadRules gives it to the list.
    obj.invokeMethod(static_cast<uint32_t>(method->id), sent, &result);
    return result;
}
}  // namespace

IMPLEMENT_DYNCREATE(CPgCICSPlexAggregationRules, CQELPropertyPage)

void CPgCICSPlexAggregationRules::SetRuleDialogOpener(RuleDialogOpener opener)
{
    Opener() = opener ? std::move(opener) : RuleDialogOpener(&MakeRuleDialog);
}

CPgCICSPlexAggregationRules::CPgCICSPlexAggregationRules() : CQELPropertyPage(IDD, 0)
{
    for (const char* name : {"LastAggrRuleUpdate", "AutoDeleteEmptyFolders", "cid", "id", "name", "description",
                             "DescPattern", "Enabled", "Exclusive", "FolderName", "NumRegions", "Priority",
                             "RegionNamePattern", "SystemNamePattern", "TypeMask"})
        Id(name);
    AddNotifyHandler(IDC_AUTO_DELETE, BN_CLICKED, [this] {
        // The bit follows the difference from the loaded value, not the click itself. With a
        // loaded value of false the first click sets the bit, and a second one, which restores the
        // box, clears it again.
        if (GetSheetObj()) SetModFlag(MOD_AUTO_DELETE, (IsDlgButtonChecked(IDC_AUTO_DELETE) != 0) != m_loadedAutoDelete);
    });
    AddNotifyHandler(ID_RULE_NEW, BN_CLICKED, [this] { NewRule(); });
    AddNotifyHandler(ID_RULE_DELETE, BN_CLICKED, [this] { DeleteRule(); });
    AddNotifyHandler(ID_RULE_EDIT, BN_CLICKED, [this] { EditRule(); });
    AddNotifyHandler(ID_RULE_REFRESH, BN_CLICKED, [this] { LoadRules(); });
    AddNotifyHandler(ID_RULE_REAPPLY, BN_CLICKED, [this] { ReapplyRules(); });
    AddMessageHandler(WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        // The page that closes the dialog itself is going: nothing to reload.
        if (m_closing) return 0;
        // The dialog deletes itself, so the pointer is dropped before anything else runs; the next
        // New or Edit then opens a fresh dialog.
        m_ruleDlg = nullptr;
        LoadRules();
        return 0;
    });
}

// Covers a page that goes without OnDestroy. After OnDestroy the pointer is null already and no
// window is destroyed twice.
CPgCICSPlexAggregationRules::~CPgCICSPlexAggregationRules() { CloseRuleDialog(); }

BOOL CPgCICSPlexAggregationRules::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    for (const Command& c : kCommands)
        if (QWidget* button = GetDlgItem(c.id)) button->setToolTip(QString::fromStdString(LoadString(UINT(c.id))));
    if (PlacePageList(*this, m_rules, IDC_RULES, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS)) {
        // GetRowObj finds the object of a row by the cid and id attributes, so the rule rows must
        // go on carrying both. The entry with the null title closes the table.
        m_rules.InitEx(~0ul, {{"Enabled", 50, Id("Enabled"), 0, QELV_BYTE, 0, nullptr, nullptr},
                              {"Exclusive", 55, Id("Exclusive"), 0, QELV_BYTE, 0, nullptr, nullptr},
                              {"Priority", 45, Id("Priority"), 0, QELV_BYTE, 0, nullptr, nullptr},
                              {"# Regions", 60, Id("NumRegions"), 0, QELV_QELString, 1, nullptr, nullptr},
                              {"Rule Name", 100, Id("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                              {"Folder Name", 148, Id("FolderName"), 0, QELV_QELString, 0, nullptr, nullptr},
                              {"cid", 50, Id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                              {"id", 50, Id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                              {nullptr, -1, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
        // A double click on a row edits its rule; one below the last row opens nothing.
        if (QTableView* view = m_rules.GetView())
            QObject::connect(view, &QTableView::doubleClicked, view, [this](const QModelIndex& i) {
                if (!i.isValid()) return;
                DispatchGuard::Run([&] { EditRule(); });
            });
    }
    return TRUE;
}

bool CPgCICSPlexAggregationRules::StoredAutoDelete() const
{
    const RPQELLOBObj obj = GetSheetTarget();
    const uint32_t id = static_cast<uint32_t>(Id("AutoDeleteEmptyFolders"));
    const QELVField* f = obj && id ? obj->findAttribute(id) : nullptr;
    // No target, an unknown attribute, a missing field and a null field all count as false; any
    // value other than 0 counts as true.
    return f && !f->isNull() && f->asLong() != 0;
}

BOOL CPgCICSPlexAggregationRules::LoadPage()
{
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj || !CQELPropertyPage::LoadPage()) return FALSE;
    // A full load drops an unsaved click, unlike LoadRules, which keeps it. The bit has to go
    // first, or LoadRules would take the box for edited.
    SetModFlag(MOD_AUTO_DELETE, false);
    // Done here although LoadRules does it too, because LoadRules can return before it reaches the
    // box, for instance when the list method is not defined.
    LoadAutoDelete();
    return LoadRules();
}

void CPgCICSPlexAggregationRules::LoadAutoDelete()
{
    // Box and compared value are set together; if they differed, the next save would write a
    // change nobody made.
    m_loadedAutoDelete = StoredAutoDelete();
    CheckDlgButton(IDC_AUTO_DELETE, m_loadedAutoDelete ? 1 : 0);
}

BOOL CPgCICSPlexAggregationRules::LoadRules()
{
    CWaitCursor wait;
    // On an entry's sheet, the rules of the CICSPlex the entry stands for.
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    // Rights are asked for at each reload, so a right granted or withdrawn meanwhile shows after a
    // refresh.
    EnableCommands();
    QELLOBApp* model = Model();
    // Tested before anything on the page changes. Run makes the same test, but only after the time
    // and the box would have been updated.
    if (!model || !model->metaDatabase().method("GetCICSPlexAggrRules")) {
        PromptService::MessageBox(nullptr, AfxFormatString1(IDS_METHOD_NOT_DEFINED, "GetCICSPlexAggrRules"), QELString(),
                                  MB_OK);
        return FALSE;
    }
    return Guarded([&]() -> BOOL {
        const uint32_t updated = static_cast<uint32_t>(Id("LastAggrRuleUpdate"));
        const QELVField* f = updated ? obj->findAttribute(updated) : nullptr;
        // The year test is for a time that is present but was never set. The null tests stand
        // before it because f is dereferenced there and in FieldText.
        const bool never = !f || f->isNull() || f->asQELSystemTime().year() == 0;
        SetDlgItemText(IDC_LAST_UPDATED, never ? LoadString(IDS_NEVER) : ListCellText::FieldText(*f, QELV_NONE));
        // An unsaved click of the box stays; without one the box shows the
        // value as it stands now (another console may have changed it).
        if (!(m_modFlags & MOD_AUTO_DELETE)) LoadAutoDelete();
        tagMETHOD_PARAMS* result = Run(*obj, "GetCICSPlexAggrRules");
        // Without a list widget nobody takes the result over, so it is released here.
        if (!result || !m_rules.GetWidget()) {
            XCMETHOD_PARAMS::release(result);
            return FALSE;
        }
        // The list owns the result from here on.
        m_rules.LoadMethod(result, this);
        return TRUE;
    });
}

BOOL CPgCICSPlexAggregationRules::SavePage()
{
    CWaitCursor wait;
    const BOOL result = CQELPropertyPage::SavePage();
    const RPQELLOBObj obj = GetSheetTarget();
    // A failed base save ends the work before the box is written. Without an object there is
    // nothing to write to, and the base result stands.
    if (!result || !obj) return result;
    // Only a change of the box is written: a value another console set
    // meanwhile stays when the operator did not touch the box.
    const bool checked = IsDlgButtonChecked(IDC_AUTO_DELETE) != 0;
    if (checked != m_loadedAutoDelete) {
        const BOOL written = Guarded([&]() -> BOOL {
            return WriteKeptOrSay(*obj, static_cast<uint32_t>(Id("AutoDeleteEmptyFolders")),
                                  TheValueOf("AutoDeleteEmptyFolders"), QELVariant(static_cast<uint8_t>(checked ? 1 : 0)))
                       ? TRUE
                       : FALSE;
        });
        // The compared value and the modification bit stay as they were, so the page still counts
        // as changed and the next save writes the box again.
        if (!written) return FALSE;
        // Moved only after the write went through. From now on a click back to the former value
        // counts as a change.
        m_loadedAutoDelete = checked;
    }
    SetModFlag(MOD_AUTO_DELETE, false);
    return result;
}

void CPgCICSPlexAggregationRules::SetModFlag(uint32_t bit, bool set)
{
    // The page counts as modified as long as at least one bit is left, so clearing one bit does
    // not hide another.
    m_modFlags = set ? (m_modFlags | bit) : (m_modFlags & ~bit);
    SetPageModified(m_modFlags != 0 ? TRUE : FALSE);
}

bool CPgCICSPlexAggregationRules::Granted(const char* right, const ObjID* obj) const
{
    QELLOBApp* model = Model();
    // An authorization result of 0 means granted. Without a model no right counts as granted, so
    // the commands are greyed and refused.
    return model && model->getAuthorization(right, nullptr, obj) == 0;
}

void CPgCICSPlexAggregationRules::EnableCommands()
{
    // What the user holds no right for is greyed, not refused after the
    // click.
    const BOOL modify = Granted("scheduled_tasks_modify") ? TRUE : FALSE;
    // Refresh is not in the list because it asks for no right. Only the general rights are tested
    // here; the right to delete a certain rule is asked for in DeleteRule, when the rule is known.
    for (int id : {int(ID_RULE_NEW), int(ID_RULE_DELETE), int(ID_RULE_REAPPLY)}) EnableDlgItem(id, modify);
    EnableDlgItem(ID_RULE_EDIT, Granted("scheduled_tasks_view") ? TRUE : FALSE);
}

bool CPgCICSPlexAggregationRules::Refused(const char* right, const ObjID* obj)
{
    // The commands ask again although their buttons are greyed: a double click on a row reaches
    // EditRule without a button, and rights may have changed since the last LoadRules. A true
    // result means the operator has been told and the caller must stop.
    if (Granted(right, obj)) return false;
    PromptService::MessageBeep(MB_OK);
    PromptService::MessageBox(nullptr, LoadString(IDS_INSUFFICIENT_PRIVILEGE), QELString(), MB_OK);
    return true;
}

RPQELLOBObj CPgCICSPlexAggregationRules::GetRowObj(int row) const
{
    // With no row selected GetNextItem gives -1, and the result is an empty reference.
    const int index = row >= 0 ? row : m_rules.GetNextItem(-1, LVNI_SELECTED);
    const QELAttributeContainer* c = index >= 0 ? m_rules.AttributeContainer(index) : nullptr;
    QELLOBApp* model = Model();
    if (!c || !model) return RPQELLOBObj();
    const QELVField* cid = c->findAttribute(static_cast<uint32_t>(Id("cid")));
    const QELVField* id = c->findAttribute(static_cast<uint32_t>(Id("id")));
    // The row names its class by text, while an ObjID needs the class number, so the meta data
    // translates one into the other. An unknown class, a missing id or an object the model does
    // not find gives an empty reference.
    const ObjClassRow* cls = cid ? model->metaDatabase().objClass(cid->asString().c_str()) : nullptr;
    auto* obj = cls && id ? dynamic_cast<QELLOBObj*>(model->findObj(ObjID(id->asULong(), cls->cno))) : nullptr;
    // Raised for the reference returned, which the caller then holds by itself.
    if (obj) obj->AddRef();
    return RPQELLOBObj(obj);
}

void CPgCICSPlexAggregationRules::OpenRuleDialog(QELLOBObj* rule)
{
    // An open dialog is only brought to the front and the rule passed in is not used: asking to
    // edit a second rule while the first is open shows the first again.
    if (m_ruleDlg) {
        if (QWidget* w = m_ruleDlg->GetWidget()) {
            w->raise();
            w->activateWindow();
        }
        return;
    }
    const RPQELLOBObj plex = GetSheetTarget();
    if (!plex || !Opener()) return;
    CWaitCursor wait;
    // Null when the opener failed, which leaves the page ready for another try.
    m_ruleDlg = Opener()(*this, *plex, rule);
}

void CPgCICSPlexAggregationRules::CloseRuleDialog()
{
    // Forgotten first: its closing notice finds no dialog of this page.
    CWnd* dialog = m_ruleDlg;
    m_ruleDlg = nullptr;
    // Must be set before DestroyWindow, during which the closing notice can arrive. Nothing sets
    // it back, so this method is only for a page that is going.
    m_closing = true;
    if (dialog) dialog->DestroyWindow();
}

void CPgCICSPlexAggregationRules::OnDestroy()
{
    // Before the base class, while the page window that owns the dialog is still being taken down.
    CloseRuleDialog();
    CQELPropertyPage::OnDestroy();
}

void CPgCICSPlexAggregationRules::NewRule()
{
    if (Refused("scheduled_tasks_modify")) return;
    OpenRuleDialog(nullptr);
}

void CPgCICSPlexAggregationRules::EditRule()
{
    // Viewing is enough to open the dialog on a rule; New, Delete and Reapply ask for the modify
    // right.
    if (Refused("scheduled_tasks_view")) return;
    RPQELLOBObj rule = GetRowObj(-1);
    if (rule) OpenRuleDialog(rule.get());
}

void CPgCICSPlexAggregationRules::DeleteRule()
{
    CVeltrixApp::Log(0, __LINE__, "CPgCICSPlexAggregationRules::OnTreeobjDel: begin.");
    if (Refused("scheduled_tasks_modify")) return;
    // Held by a counted reference across the question.
    RPQELLOBObj rule = GetRowObj(-1);
    // The second right is asked for this one rule. The test for an empty reference stands first
    // because objID is called on the rule.
    if (!rule || Refused("object_delete", &rule->objID())) return;
    const ObjType* type = rule->objType();
    QELLOBApp* model = Model();
    if (!type || !model) return;
    const ObjClassRow* cls = model->metaDatabase().objClass(type->asString().c_str());
    // The kind shown is the class description, else its label, else the bare type name when the
    // meta data has no such class.
    const QELString kind = cls ? (cls->descr.empty() ? cls->label : cls->descr) : type->asString();
    const int answer = PromptService::MessageBox(
        nullptr, FormatStringV(IDS_DELETE_OBJECT, kind.c_str(), rule->name().c_str()),
        FormatStringV(IDS_DELETE_OBJECT_CAPTION, kind.c_str(), rule->name().c_str()), MB_YESNOCANCEL | MB_ICONWARNING);
    // No and Cancel both leave the rule alone and skip the reload.
    if (answer == IDYES) {
        // Taken before the deletion because the log line after it still needs the id.
        const QELString id = rule->objID().asString();
        CVeltrixApp::Log(0, __LINE__,
                         "CPgCICSPlexAggregationRules::OnObjDelete: begin. started deleting " + id + ", " + rule->name());
        QELCallResult::Clear();
        bool refused = false;  // an exception is reported by Guarded
        // A false result of deleteObj sets refused, while an exception leaves it false. That way
        // one failure is not reported twice.
        Guarded([&]() -> BOOL { return (refused = !rule->deleteObj()) ? FALSE : TRUE; });
        if (refused)
            ReportServerRefusal("delete " + kind + " " + rule->name());
        else
            CVeltrixApp::Log(0, __LINE__, "CPgCICSPlexAggregationRules::OnObjDelete: end. completed deleting of " + id);
        // Reloaded after a refusal too, so the list shows what the server holds.
        LoadRules();
    }
    CVeltrixApp::Log(1, __LINE__, "CPgCICSPlexAggregationRules::OnObjDelete: return.");
}

void CPgCICSPlexAggregationRules::ReapplyRules()
{
    if (Refused("scheduled_tasks_modify")) return;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) {
        PromptService::MessageBox(nullptr, LoadString(IDS_NO_OBJECT), QELString(), MB_OK | MB_ICONWARNING);
        return;
    }
    CWaitCursor wait;
    Guarded([&]() -> BOOL {
        tagMETHOD_PARAMS* result = Run(*obj, "RunCICSPlexAggrRules");
        // Nothing in the result is read, so it is released at once.
        XCMETHOD_PARAMS::release(result);
        return TRUE;
    });
}
