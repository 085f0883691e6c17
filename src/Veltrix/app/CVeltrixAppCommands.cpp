// The application's object commands, which act on the active object view,
// its table of named commands for the server-supplied menus, and the
// builders that fill submenus with object types.
#include <QAction>
#include <QMenu>
#include <QPrinter>

#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "CMoveCopyToDlg.h"
#include "CMDIChildWnd.h"
#include "CMDIFrameWnd.h"
#include "CommandState.h"
#include "CDocument.h"
#include "CPsObjProperties.h"
#include "CQELObjectView.h"
#include "CQELRecentFileList.h"
#include "CSimpleNoteDlg.h"
#include "CDocTemplate.h"
#include "CView.h"
#include "CVeltrixApp.h"
#include "DynamicMenu.h"
#include "DynamicMenuCache.h"
#include "MenuTables.h"
#include "ObjType.h"
#include "PrintService.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

namespace {

// Ties the application's commands to the active object view and publishes them by name, so that
// items of a server-supplied menu can reach them through m_namedCommands. The object commands look
// up the active view when they run and do nothing without one. The submenu builders run earlier,
// while a menu is built: they note the object whose types they offer and give a type the command
// id base plus type index. The insert and move handlers subtract the same base and act on the
// noted object. AddObjectCommands must run before the first object menu is built.
enum : UINT {
    IDS_CANNOT_CREATE_FILE_STATUS = 61477,
    IDS_CANNOT_CREATE_CICS_SUMMARY = 61484,
    IDS_CANNOT_CREATE_BATCH_SUMMARY = 61486,
    IDS_CANNOT_CREATE_DATASET_STATUS = 61500,
    IDS_CANNOT_CREATE_LOGVOL_STATUS = 61501,
    IDS_CANNOT_CREATE_CICS_FILE_STATUS = 61502,
    IDS_CANNOT_CREATE_CICS_TRAN_STATUS = 61503,
    IDS_CANNOT_CREATE_CATALOG_STATUS = 61504,
    IDS_CANNOT_CREATE_DATASET_DEPENDENCIES = 61508,
    IDS_CANNOT_CREATE_TRANSACTIONS = 61509,
    IDS_CANNOT_CREATE_ADDRESS_SPACES = 61575,
    IDS_CANNOT_CREATE_RESOURCE_TYPE_MAP = 61580,
};

// Each text takes two strings in the order OpenViewOfObject passes them, type code then name: type
// LOB and name Payroll give "Cannot create the File Status view for LOB: Payroll."
const StringTable::Entries s_strings{
    {IDS_CANNOT_CREATE_FILE_STATUS, "Cannot create the File Status view for %s: %s."},
    {IDS_CANNOT_CREATE_CICS_SUMMARY, "Cannot create the CICS Status Summary view for %s: %s."},
    {IDS_CANNOT_CREATE_BATCH_SUMMARY, "Cannot create the Batch Management Summary view for %s: %s."},
    {IDS_CANNOT_CREATE_DATASET_STATUS, "Cannot create the Dataset Status view for %s: %s."},
    {IDS_CANNOT_CREATE_LOGVOL_STATUS, "Cannot create the Symmetrix Logical Volume / Dataset Status view for %s: %s."},
    {IDS_CANNOT_CREATE_CICS_FILE_STATUS, "Cannot create the CICS / File Status view for %s: %s."},
    {IDS_CANNOT_CREATE_CICS_TRAN_STATUS, "Cannot create the CICS / Transaction Status view for %s: %s."},
    {IDS_CANNOT_CREATE_CATALOG_STATUS, "Cannot create the Catagory Status view for %s: %s."},
    {IDS_CANNOT_CREATE_DATASET_DEPENDENCIES, "Cannot create the Dataset Dependencies view for %s: %s."},
    {IDS_CANNOT_CREATE_TRANSACTIONS, "Cannot create the Transactions view for %s: %s."},
    {IDS_CANNOT_CREATE_ADDRESS_SPACES, "Cannot create the MVS Address Spaces view for %s: %s."},
    {IDS_CANNOT_CREATE_RESOURCE_TYPE_MAP, "Cannot create the Automation Resource Type Map view for %s: %s"},
};

// Added to a type's index in the model to make its command id, and subtracted again in
// OnObjInsert.
constexpr UINT kFirstChildTypeCommand = CQELObjectView::kFirstInsertCommand;
// The range is inclusive, so 41501 to 42001 carries type indexes 0 to 500. A type with index 5
// gets command 41506; an index above 500 would have no handler from this range.
constexpr UINT kFirstParentTypeCommand = 41501;
constexpr UINT kLastParentTypeCommand = 42001;

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// getAuthorization answers 0 for a granted right, and a missing model counts as a refusal. A null
// id asks about the right without naming an object.
bool Granted(const char* right, const ObjID* id)
{
    QELLOBApp* model = Model();
    return model && model->getAuthorization(right, nullptr, id) == 0;
}

void SendCommand(UINT id)
{
    // SendMessage returns after the handler has run, so the command is finished on return.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, id, 0);
}

// Whether the main frame's route leaves the command enabled (the right it
// needs, a window it acts on).
bool CommandEnabled(UINT id)
{
    CWnd* main = AfxGetMainWnd();
    return main && CommandState::IsEnabled(*main, id);
}

}  // namespace

void CVeltrixApp::AddObjectCommands()
{
    // GetDynamicMenu uses the cache without testing it, so it has to exist before an object menu
    // is asked for.
    m_pMenuCache = std::make_unique<DynamicMenuCache>();
    BuildNamedCommands();
    // One handler serves the whole range: it finds the item from the command id when it is called,
    // so a rebuilt menu needs no new registration.
    AddUpdateHandlerRange(DynamicMenuItem::kFirstCommand, DynamicMenuItem::kLastCommand,
                          [this](CCmdUI* ui) { OnUpdateDynamicMenuItem(ui); });
    AddCommand(ID_REFRESH, [this](UINT) { OnRefresh(); });
    AddCommand(ID_EDIT_OBJTYPES, [this](UINT) { OnEditObjectTypes(); });
    AddUpdateHandler(ID_EDIT_OBJTYPES, [this](CCmdUI* ui) { OnUpdateEditObjectTypes(ui); });
    AddCommandRange(kFirstParentTypeCommand, kLastParentTypeCommand, [this](UINT id) { OnObjMoveTo(id); });
    // Enabled when there is a current object and a type at the index the id stands for: 41506 asks
    // for index 5.
    AddUpdateHandlerRange(kFirstParentTypeCommand, kLastParentTypeCommand, [this](CCmdUI* ui) {
        CQELObjectView* view = GetActiveObjectView();
        ui->Enable(view && view->GetCurObj(nullptr, 0) &&
                   view->GetCurObjType(static_cast<int>(ui->m_nID - kFirstParentTypeCommand), nullptr));
    });
    AddCommand(ID_FILE_PRINT_SETUP, [this](UINT) { OnFilePrintSetup(); });
}

// Fills the table that FindNamedCommand searches by an item's action text, so the names here must
// match what the server sends. Entries are appended, so a second call would duplicate them.
void CVeltrixApp::BuildNamedCommands()
{
    // Adapts a function without arguments to the table's form. An entry made without an
    // availability test is not greyed for that reason by OnUpdateDynamicMenuItem.
    auto command = [this](const char* name, std::function<void()> fn, std::function<bool()> available = nullptr) {
        m_namedCommands.push_back(
            NamedCommand{name, false, [fn = std::move(fn)](DynamicMenuItem*) { fn(); }, std::move(available)});
    };
    // Marks the entry as a builder: BuildDynamicMenu runs it to fill a submenu, while
    // OnDynamicMenuCommand refuses to run it as a chosen command.
    auto builder = [this](const char* name, void (CVeltrixApp::*fn)(DynamicMenuItem*)) {
        m_namedCommands.push_back(
            NamedCommand{name, true, [this, fn](DynamicMenuItem* item) { (this->*fn)(item); }, nullptr});
    };
    // Available while a template for the view type exists. Values are captured by copy because the
    // stored functions outlive this call.
    auto view = [this, command](const char* name, ViewType type, UINT failure) {
        command(
            name, [this, type, failure] { OpenViewOfCurrentObject(type, failure, nullptr); },
            [this, type] { return GetViewTemplate(type) != nullptr; });
    };
    // A command of the main frame: offered and run only as its own update handler allows.
    auto forward = [command](const char* name, UINT id) {
        command(name, [id] { SendCommand(id); }, [id] { return CommandEnabled(id); });
    };
    const auto never = [] { return false; };
    builder("AddChildObjTypes", &CVeltrixApp::AddChildObjTypes);
    builder("AddParentObjTypes", &CVeltrixApp::AddParentObjTypes);
    builder("AddRecentWorkspaces", &CVeltrixApp::AddRecentWorkspaces);
    command("OnProperties", [this] { OnProperties(); });
    view("OnViewBatchSchedules", kViewBatchCycleSet, IDS_CANNOT_CREATE_BATCH_SUMMARY);
    view("OnViewBatchSchedule", kViewBatchCycle, IDS_CANNOT_CREATE_BATCH_SUMMARY);
    view("OnViewCICSFileStatus", kViewCICSFileStatus, IDS_CANNOT_CREATE_CICS_FILE_STATUS);
    view("OnViewCICSStatusSummary", kViewCICSStatus, IDS_CANNOT_CREATE_CICS_SUMMARY);
    view("OnViewFileStatus", kViewFileStatus, IDS_CANNOT_CREATE_FILE_STATUS);
    view("OnViewDatasetStatus", kViewDatasetStatus, IDS_CANNOT_CREATE_DATASET_STATUS);
    view("OnViewTransactionStatus", kViewTransactionStatus, IDS_CANNOT_CREATE_TRANSACTIONS);
    view("OnViewLogVolDatasetStatus", kViewLogVolDatasets, IDS_CANNOT_CREATE_LOGVOL_STATUS);
    view("OnViewCICSTranStatus", kViewCICSTranStatus, IDS_CANNOT_CREATE_CICS_TRAN_STATUS);
    view("OnViewCatalogueStatus", kViewCatalogDatasets, IDS_CANNOT_CREATE_CATALOG_STATUS);
    view("OnViewDatasetDependencies", kViewDatasetDependencies, IDS_CANNOT_CREATE_DATASET_DEPENDENCIES);
    command("OnViewNotes", [this] { OnViewNotes(); }, &CQELObjectView::HasNotesDialogMaker);
    view("OnViewMVSAddressSpaces", kViewMVSAddressSpaces, IDS_CANNOT_CREATE_ADDRESS_SPACES);
    view("OnViewAutomationResourceTypeMap", kViewAutomationResourceTypeMap, IDS_CANNOT_CREATE_RESOURCE_TYPE_MAP);
    command("OnInsertNote", [this] { OnInsertNote(); }, &CQELObjectView::HasNoteDialogMaker);
    command("OnEditObjectTypes", [this] { OnEditObjectTypes(); }, &CQELObjectView::HasObjTypesDialogMaker);
    // Needs the same dialog maker as OnInsertNote, since both go through OpenNoteDlg and differ in
    // the note kind they pass.
    command("OnTakeOwnership", [this] { OnTakeOwnership(); }, &CQELObjectView::HasNoteDialogMaker);
    forward("OnRecipientList", ID_RECIPIENT_LIST);
    command("OnRenameObject", [this] { OnRenameObject(); });
    command("OnDeleteObject", [this] { OnDeleteObject(); });
    command("OnRefresh", [this] { OnRefresh(); });
    forward("OnFileNew", ID_FILE_NEW);
    forward("OnFileOpen", ID_FILE_OPEN);
    forward("OnFileSaveWorkspace", ID_FILE_SAVE_WORKSPACE);
    forward("OnFileSaveWorkspaceAs", ID_FILE_SAVE_WORKSPACE_AS);
    forward("OnFileOpenWorkspace", ID_FILE_OPEN_WORKSPACE);
    forward("OnFileCloseWorkspace", ID_FILE_CLOSE_WORKSPACE);
    command("OnFileClose", [this] { OnFileClose(); });
    command("OnFileExit", [this] { OnFileExit(); });
    forward("OnFilePrintSetup", ID_FILE_PRINT_SETUP);
    // Printing is the views' own: from a server menu these do nothing.
    command("OnFilePrint", [] {}, never);
    command("OnFilePrintPreview", [] {}, never);
}

// ------------------------------------------------------------ forwarding

void CVeltrixApp::OnProperties()
{
    if (CQELObjectView* view = GetActiveObjectView()) view->OnProperties();
}

void CVeltrixApp::OnRenameObject()
{
    if (CQELObjectView* view = GetActiveObjectView()) view->OnObjRename();
}

void CVeltrixApp::OnDeleteObject()
{
    if (CQELObjectView* view = GetActiveObjectView()) view->OnObjDelete();
}

void CVeltrixApp::OnRefresh()
{
    if (CQELObjectView* view = GetActiveObjectView()) view->RefreshCurObj();
}

void CVeltrixApp::OnViewNotes()
{
    if (CQELObjectView* view = GetActiveObjectView()) view->OnViewNotes();
}

void CVeltrixApp::OnInsertNote()
{
    if (CQELObjectView* view = GetActiveObjectView()) view->OpenNoteDlg(CQELObjectView::kInsertNote);
}

void CVeltrixApp::OnTakeOwnership()
{
    if (CQELObjectView* view = GetActiveObjectView()) view->OpenNoteDlg(CQELObjectView::kOwnershipNote);
}

// Passes a confirmed ownership note on to the views of all open documents; for another note kind
// it does nothing but log.
LRESULT CVeltrixApp::OnSimpleNoteOnOK(WPARAM wParam, LPARAM lParam)
{
    Log(0, __LINE__, "CVeltrixApp::OnSimpleNoteOnOK: begin.");
    auto* obj = reinterpret_cast<QELLOBObj*>(wParam);
    const auto* dlg = reinterpret_cast<const CSimpleNoteDlg*>(lParam);
    if (obj && dlg && dlg->GetNoteType() == CSimpleNoteDlg::kOwnership) {
        // Sent, not posted: the id and the object are held only for this call.
        RPQELLOBObj held(obj);
        // Supplies the reference that held gives back at the end of the block, so the object
        // outlives the handlers called below.
        obj->AddRef();
        const ObjID id = obj->objID();
        // The window handles are collected first because a handler may open or close views;
        // IsWindow below then skips a view destroyed in the meantime.
        std::vector<HWND> views;
        for (CDocTemplate* tmpl : GetDocTemplates())
            for (CDocument* doc : tmpl->GetDocuments())
                for (CView* view : doc->GetViews()) views.push_back(view->GetSafeHwnd());
        for (HWND view : views)
            if (::IsWindow(view))
                ::SendMessage(view, QELM_OWNERSHIPUPDATE, reinterpret_cast<WPARAM>(&id), reinterpret_cast<LPARAM>(obj));
    }
    Log(0, __LINE__, "CVeltrixApp::OnSimpleNoteOnOK: end.");
    return 1;
}

void CVeltrixApp::OnEditObjectTypes()
{
    // Tested here as well as in the update handler, because the named command OnEditObjectTypes is
    // offered on the dialog maker alone.
    if (!Granted("objTypePropgSettings_modify", nullptr)) return;
    if (CQELObjectView* view = GetActiveObjectView()) view->OnEditObjTypes();
}

void CVeltrixApp::OnUpdateEditObjectTypes(CCmdUI* pCmdUI)
{
    // It acts on the active object view: a status view has none to act on.
    pCmdUI->Enable(IsLoggedIn() && Granted("objTypePropgSettings_modify", nullptr) && GetActiveObjectView());
}

void CVeltrixApp::OnFileClose()
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    if (CDocument* doc = child ? child->GetActiveDocument() : nullptr) doc->OnCloseDocument();
}

void CVeltrixApp::OnFileExit() { SendCommand(ID_APP_EXIT); }

// ------------------------------------------------------------ inserting objects

QELString CVeltrixApp::GetObjTypeDisplayName(const ObjType* type)
{
    if (!type) return QELString();
    QELLOBApp* model = Model();
    const ObjClassRow* row = model ? model->objClass(type->asString().c_str()) : nullptr;
    return row ? row->label : type->descr();
}

void CVeltrixApp::OnObjInsert(UINT id)
{
    CQELObjectView* view = GetActiveObjectView();
    if (!view) return;
    Log(0, __LINE__, "CVeltrixApp::OnObjInsert: begin." + std::to_string(id));
    // The object whose menu offered the type: the view's selection may
    // have moved while the menu was up.
    const RPQELLOBObj held = TypeMenuObj(true);
    QELLOBObj* obj = held.get();
    // Undoes the sum made in AddObjTypeItems: the first id of the range plus 5 gives type index 5.
    ObjType* type = view->GetCurObjType(static_cast<int>(id - kFirstChildTypeCommand), nullptr);
    if (!obj || !type) return;
    ObjID objId;
    {
        // The lock covers the read of the id and is released before the rights query and the modal
        // dialog.
        QELLOBAppLock lock;
        objId = obj->objID();
    }
    // Asked again, since the menu's answer dates from when it was built.
    if (!Granted("object_create", &objId)) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_INSUFFICIENT_PRIVILEGE, MB_OK);
        return;
    }
    CPsObjProperties sheet(nullptr, obj, type, "Insert " + GetObjTypeDisplayName(type), m_pMainWnd, 0);
    if (!sheet.SetupPropertySheet(TRUE)) {
        MessageBeep(MB_OK);
        return;
    }
    sheet.DoModal();
    Log(1, __LINE__, "CVeltrixApp::OnObjInsert: return.");
}

void CVeltrixApp::OnObjMoveTo(UINT id)
{
    CQELObjectView* view = GetActiveObjectView();
    // The subtraction below is unsigned: without this test an id of 41500 would wrap round instead
    // of giving a usable index.
    if (!view || id < kFirstParentTypeCommand) return;
    const RPQELLOBObj obj = TypeMenuObj(false);
    ObjType* type = view->GetCurObjType(static_cast<int>(id - kFirstParentTypeCommand), nullptr);
    if (obj && type) CMoveToDlg::MoveWithDialog(obj.get(), type, view->GetWnd());
}

// Finds again the object noted by the last child or parent type builder. The result is empty when
// none was noted, no model exists or the object is no longer in memory.
RPQELLOBObj CVeltrixApp::TypeMenuObj(bool children) const
{
    const ObjID& id = children ? m_childTypesObj : m_parentTypesObj;
    QELLOBApp* model = Model();
    if (id.isNull() || !model) return RPQELLOBObj();
    QELLOBAppLock lock;
    auto* obj = dynamic_cast<QELLOBObj*>(model->findObjInMemory(id));
    // Counted while the lock is still held, so the object cannot go away between the search and
    // its use by the caller.
    if (obj) obj->AddRef();
    return RPQELLOBObj(obj);
}

// ------------------------------------------------------------ printing

void CVeltrixApp::ApplyDefaultPrintOrientation()
{
    // A print dialog's choice lasts until the default itself changes.
    if (m_appliedPrintOrientation == m_defaultPrintOrientation) return;
    // 1 stands for portrait; another value gives landscape.
    PrintService::SetDefaultOrientation(m_defaultPrintOrientation == 1 ? QPageLayout::Portrait
                                                                         : QPageLayout::Landscape);
    PrintService::ApplyDefaultOrientation();
    m_appliedPrintOrientation = m_defaultPrintOrientation;
}

void CVeltrixApp::OnFilePrintSetup()
{
    ApplyDefaultPrintOrientation();
    if (!PrintService::PageSetup(m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr)) return;
    // An accepted dialog makes its orientation the new default, 1 for portrait and 2 for
    // landscape. The applied value is set with it, or the next ApplyDefaultPrintOrientation would
    // set the printer again.
    m_defaultPrintOrientation =
        PrintService::Printer().pageLayout().orientation() == QPageLayout::Portrait ? 1 : 2;
    m_appliedPrintOrientation = m_defaultPrintOrientation;
    PrintService::SetDefaultOrientation(PrintService::Printer().pageLayout().orientation());
}

// Collects the types under the lock and appends the items after releasing it. Child types need the
// right object_create on the object, parent types object_modify; a refusal adds nothing, and
// BuildDynamicMenu then drops a submenu left empty.
void CVeltrixApp::AddObjTypeItems(DynamicMenuItem* item, bool children)
{
    CQELObjectView* view = GetActiveObjectView();
    QELLOBObj* obj = view ? view->GetCurObj(nullptr, 0) : nullptr;
    QELLOBApp* model = Model();
    if (!item || !item->popup || !obj || !model) return;
    ObjID id;
    {
        QELLOBAppLock lock;
        id = obj->objID();
    }
    if (!Granted(children ? "object_create" : "object_modify", &id)) return;
    (children ? m_childTypesObj : m_parentTypesObj) = id;
    const UINT base = children ? kFirstChildTypeCommand : kFirstParentTypeCommand;
    std::vector<std::pair<UINT, QELString>> entries;
    {
        QELLOBAppLock lock;
        QELLOBObj* physical = obj->GetPhysicalObj();
        const ObjType* physicalType = physical ? physical->objType() : nullptr;
        if (!physicalType) return;
        const bool physicalIsLOB = physicalType->asString() == "LOB";
        const ObjClassRow* ownClass = model->objClass(id.classNum());
        // The class row decides when there is one; otherwise an object that differs from its
        // physical object counts as a member.
        const bool lobMember = ownClass ? ownClass->cid == "LOB" : physical != obj;
        auto offer = [&](const ObjType* type) {
            // A parent type with index 7 gets command 41508, and the label Dataset becomes
            // "Dataset...".
            entries.emplace_back(base + model->objTypeIndex(type), GetObjTypeDisplayName(type) + "...");
        };
        // The physical type's own links are listed unless the object is a member whose physical
        // type is not LOB; such an object is offered LOB alone.
        if (!lobMember || physicalIsLOB) {
            for (const ObjType* t : children ? physicalType->childTypes() : physicalType->parentTypes()) {
                const ObjClassRow* row = model->objClass(t->asString().c_str());
                if (!row) continue;
                if (children) {
                    // Either of the two bits is enough to leave the type out.
                    if (row->flags & 0x300) continue;
                    bool permitted = false;
                    auto links = model->objLinkIterator(nullptr, physicalType->asString().c_str(), t->asString().c_str());
                    // One suitable link is enough. Link flags 0x3 with iflags 0 permit the type;
                    // the same flags with iflags 0x40 do not.
                    while (const ObjLinkRow* link = links())
                        permitted = permitted || ((link->flags & 0x2) && !(link->iflags & 0x40));
                    if (!permitted) continue;
                }
                offer(t);
            }
        } else if (const ObjType* lob = model->findObjType("LOB")) {
            const ObjClassRow* row = model->objClass("LOB");
            // A class flag of 0x200 bars LOB as a child but not as a parent.
            if (row && !(row->flags & (children ? 0x300 : 0x100))) offer(lob);
        }
    }
    CWnd* main = AfxGetMainWnd();
    for (const auto& [command, text] : entries) MenuTables::AppendItem(item->popup, command, QString::fromStdString(text), main);
}

void CVeltrixApp::AddChildObjTypes(DynamicMenuItem* item) { AddObjTypeItems(item, true); }

void CVeltrixApp::AddParentObjTypes(DynamicMenuItem* item) { AddObjTypeItems(item, false); }

void CVeltrixApp::AddRecentWorkspaces(DynamicMenuItem* item)
{
    if (!item || !item->popup || !m_pRecentWorkspaces) return;
    CWnd* main = AfxGetMainWnd();
    const CQELRecentFileList& list = *m_pRecentWorkspaces;
    // Stops at the first empty entry, so the ids have no gaps: the third path gets
    // kRecentWorkspaceFirst + 2.
    for (int i = 0; i < list.GetSize() && i < kRecentWorkspaceCount && !list[i].empty(); ++i)
        MenuTables::AppendItem(item->popup, kRecentWorkspaceFirst + static_cast<UINT>(i),
                               QString::fromStdString(list[i]), main);
}

BOOL CVeltrixApp::ObjHasMethod(QELLOBObj* obj, const char* methodName) const
{
    QELLOBApp* model = Model();
    if (!obj || !methodName || !model) return FALSE;
    QELLOBAppLock lock;
    const ObjType* type = obj->objType();
    if (!type) return FALSE;
    // Resolves the name to a method id, then asks whether the object's type has that method; an
    // unknown name gives FALSE.
    const MethodRow* method = model->method(methodName);
    return method && model->objMethod(type->objTypeID().asString().c_str(), method->id) ? TRUE : FALSE;
}
