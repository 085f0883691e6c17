/*
 * Carries the commands and menus of a view that shows a model object: delete, rename, properties,
 * notes, type editing and drops. InstallObjectViewHandlers ties a window's messages and commands
 * to the methods here, which take their object from GetCurObj. A popup about to open goes through
 * InitMenuPopup, where LoadDynamicMenu puts the object's menu into m_pLoadedMenu; the Build
 * methods then fill or trim the popup, and a chosen dynamic item comes back through
 * OnDynamicMenuCommand. Open modeless dialogs are remembered by window handle until a closing
 * message or RemoveActiveXDialog forgets them.
 */
#include "CQELObjectView.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <memory>

#include "CCmdUI.h"
#include "CMainFrame.h"
#include "CQELPropertySheet.h"
#include "CRenameObjDlg.h"
#include "CVeltrixApp.h"
#include "CWinApp.h"
#include "CountedRef.h"
#include "DynamicMenu.h"
#include "PopupMenu.h"
#include "MenuTables.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELClientApp.h"
#include "ReqSvrClient.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELMetaRows.h"
#include "QELVFieldV.h"
#include "ReportedCall.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

namespace {

// Registering the same text yields the same message id, so a sender of these messages must
// register exactly these strings.
const UINT WM_QEL_VIEWNOTESCLOSED = RegisterWindowMessage("WM_QEL_VIEWNOTESCLOSED");
const UINT WM_QEL_SIMPLENOTECLOSED = RegisterWindowMessage("WM_QEL_SIMPLENOTECLOSED");
const UINT WM_QEL_SIMPLENOTEONOK = RegisterWindowMessage("WM_QEL_SIMPLENOTEONOK");
const UINT WM_QEL_EDITOBJTYPESCLOSED = RegisterWindowMessage("WM_QEL_EDITOBJTYPESCLOSED");

enum : UINT { IDS_DELETE_WARNING = 61456, IDS_DELETE_CONFIRM = 61457, IDS_DELETE_CAPTION = 61458 };

const StringTable::Entries s_strings{
    {IDS_DELETE_WARNING,
     "This operation will delete this object and all child objects of %s: %s.\n\nThis object and its children will "
     "also be removed from any Line of Business views that contain it.\n\nDo you want to cancel this operation?"},
    {IDS_DELETE_CONFIRM, "Are you sure that you want to delete object %s: %s?"},
    {IDS_DELETE_CAPTION, "Delete Object: %s %s"},
};

// The dialogs are built by functions set from outside. While one of them is unset, the command
// that needs it just beeps.
struct Makers {
    CQELObjectView::NotesDialogMaker notes;
    CQELObjectView::NoteDialogMaker note;
    CQELObjectView::ObjTypesDialogMaker objTypes;
    CQELObjectView::ActiveXDialogMaker activeX;
};

Makers& TheMakers()
{
    // Built at the first call, so a maker can be set even while other static objects are still
    // being constructed.
    static Makers m;
    return m;
}

// Null both when there is no application model and when it is of another class; callers check for
// either with one test.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

void LogLine(int level, int line, const QELString& text) { CVeltrixApp::Log(level, line, text); }

// The display text of a type: its class row's, else its description.
QELString TypeDisplayText(const ObjType* type)
{
    // Null gives an empty text, so a caller may pass an object's type without checking it first.
    if (!type) return QELString();
    QELLOBApp* model = Model();
    const ObjClassRow* row = model ? model->objClass(type->asString().c_str()) : nullptr;
    return row ? row->label : type->descr();
}

// ---- menu popups edited by command id and position

bool RemoveCommand(QMenu* popup, UINT id)
{
    // Separators and items that open a submenu are passed over, so a submenu cannot be removed by
    // its id. The result tells whether something was really removed, which the menu builders rely
    // on before they remove a neighbour by position.
    for (QAction* a : popup->actions()) {
        if (!a->isSeparator() && !a->menu() && MenuTables::CommandId(a) == id) {
            popup->removeAction(a);
            return true;
        }
    }
    return false;
}

// A position outside the popup removes nothing and returns false, so a popup shorter than expected
// does no harm.
bool RemoveAt(QMenu* popup, int position)
{
    const QList<QAction*> actions = popup->actions();
    if (position < 0 || position >= actions.size()) return false;
    popup->removeAction(actions[position]);
    return true;
}

QString TextAt(QMenu* popup, int position)
{
    const QList<QAction*> actions = popup->actions();
    return position >= 0 && position < actions.size() ? actions[position]->text() : QString();
}

void RemoveAll(QMenu* popup)
{
    // actions() returns a list of its own, so removing from the popup does not disturb the loop.
    for (QAction* a : popup->actions()) popup->removeAction(a);
}

// Only the two ends are trimmed; separators between items stay, even two in a row. The actions are
// read again on each turn because RemoveAt shortens the list, and the emptiness test keeps front()
// and back() off an empty one.
void TrimSeparators(QMenu* popup)
{
    while (!popup->actions().isEmpty() && popup->actions().front()->isSeparator()) RemoveAt(popup, 0);
    while (!popup->actions().isEmpty() && popup->actions().back()->isSeparator())
        RemoveAt(popup, static_cast<int>(popup->actions().size()) - 1);
}

// Asks silently, for building menus; CheckRight is the form that tells the user. An authorization
// result of 0 means granted, and without a model every right counts as refused. With an id the
// question is about that object, with null it names none.
bool Refused(const char* right, const ObjID* id = nullptr)
{
    QELLOBApp* model = Model();
    return !model || model->getAuthorization(right, nullptr, id) != 0;
}

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The session lost its request server and has not had it back: a call
// could not reach it and no probe has reached it since (the status bar says
// the console is reconnecting). Asks nothing.
bool ServerAway()
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    const QELClientApp* client = app && app->GetModel() ? app->GetModel()->clientApp() : nullptr;
    const ReqSvrClient* rpc = client ? client->RPCClient() : nullptr;
    // Without an application, model or client there is no link that could have been lost, so the
    // answer is false.
    return rpc && !rpc->LinkUp();
}

}  // namespace

// The makers are shared by all the views, and setting one again replaces the earlier function for
// the next dialog opened.
void CQELObjectView::SetNotesDialogMaker(NotesDialogMaker maker) { TheMakers().notes = std::move(maker); }
void CQELObjectView::SetNoteDialogMaker(NoteDialogMaker maker) { TheMakers().note = std::move(maker); }
void CQELObjectView::SetObjTypesDialogMaker(ObjTypesDialogMaker maker) { TheMakers().objTypes = std::move(maker); }
void CQELObjectView::SetActiveXDialogMaker(ActiveXDialogMaker maker) { TheMakers().activeX = std::move(maker); }

bool CQELObjectView::HasNotesDialogMaker() { return static_cast<bool>(TheMakers().notes); }
bool CQELObjectView::HasNoteDialogMaker() { return static_cast<bool>(TheMakers().note); }
bool CQELObjectView::HasObjTypesDialogMaker() { return static_cast<bool>(TheMakers().objTypes); }
bool CQELObjectView::HasActiveXDialogMaker() { return static_cast<bool>(TheMakers().activeX); }

CQELObjectView::CQELObjectView() = default;

CQELObjectView::~CQELObjectView() = default;

// Picks the type by the first of three that applies: an index other than -1, then a given type id,
// then the current object's type. So (3, id) looks at index 3 and ignores the id, while (-1,
// nullptr) takes the current object.
ObjType* CQELObjectView::TypeAtIndexOrOfCurObj(int index, const ObjTypeID* typeID)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model) return nullptr;
    QELLOBAppLock lock;
    if (index != -1) return const_cast<ObjType*>(model->findObjTypeAt(static_cast<unsigned>(index)));
    if (typeID) return model->findObjType(typeID->id());
    // GetCurObj runs here with the model lock held, so it must not wait for another thread that
    // needs the lock.
    QELLOBObj* obj = GetCurObj(nullptr, 0);
    return obj ? model->findObjType(obj->objTypeID().id()) : nullptr;
}

void CQELObjectView::InstallInsertCommands(CWnd& view)
{
    // The handler captures no view and passes the command id straight to the application, which
    // picks the meaning of the id.
    view.AddCommandRange(kFirstInsertCommand, kLastInsertCommand, [](UINT id) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->OnObjInsert(id);
    });
}

// The handlers capture this object, so it has to live for as long as the window can still dispatch
// messages and commands to them.
void CQELObjectView::InstallObjectViewHandlers(CWnd& view)
{
    // The sender gets this pointer back as a number and must cast it to CQELObjectView*, not to a
    // window class: with several base classes the two addresses can differ.
    view.AddMessageHandler(QELM_SETCURRENTVIEW, [this](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(this); });
    view.AddMessageHandler(WM_INITMENUPOPUP, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        // wParam carries the popup itself; lParam packs the index in its low word and the system
        // menu flag in its high word. For example 0x00010002 is index 2 with the flag set.
        InitMenuPopup(reinterpret_cast<QMenu*>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    });
    // Zeroing the handle lets the next OnViewNotes open a new dialog instead of looking for the
    // closed one. The note and type dialogs below work the same way.
    view.AddMessageHandler(WM_QEL_VIEWNOTESCLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        m_hNotesDlg = 0;
        return 0;
    });
    view.AddMessageHandler(WM_QEL_SIMPLENOTECLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        m_hNoteDlg = 0;
        return 0;
    });
    // An accepted note is the application's business, so both parameters go on unchanged and its
    // answer is returned; without an application the answer is 0.
    view.AddMessageHandler(WM_QEL_SIMPLENOTEONOK, [](WPARAM wParam, LPARAM lParam) -> LRESULT {
        CVeltrixApp* app = CVeltrixApp::Instance();
        return app ? app->OnSimpleNoteOnOK(wParam, lParam) : 0;
    });
    view.AddMessageHandler(WM_QEL_EDITOBJTYPESCLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        m_hObjTypesDlg = 0;
        return 0;
    });
    view.AddMessageHandler(WM_QEL_PROPERTYSHEET_CLOSED, [this](WPARAM, LPARAM lParam) -> LRESULT {
        ForgetPropertySheet(lParam);
        return 0;
    });
    view.AddCommand(ID_VIEW_OBJTYPE_NAMES, [this](UINT) { ToggleShowTypeNames(); });
    view.AddCommandRange(DynamicMenuItem::kFirstCommand, DynamicMenuItem::kLastCommand,
                         [this](UINT id) { OnDynamicMenuCommand(id); });
    view.AddUpdateHandlerRange(DynamicMenuItem::kFirstCommand, DynamicMenuItem::kLastCommand, [this](CCmdUI* ui) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->OnUpdateDynamicMenuItem(ui, this);
    });
    // The item stays enabled without a current object, since the switch belongs to the view and
    // not to an object.
    view.AddUpdateHandler(ID_VIEW_OBJTYPE_NAMES, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetCheck(m_bShowTypeNames ? 1 : 0);
    });
}

// The pointer is only compared, not followed. A message about an earlier sheet therefore leaves
// the handle of the present one alone.
void CQELObjectView::ForgetPropertySheet(LPARAM sheet)
{
    if (reinterpret_cast<CWnd*>(sheet) == GetPropertySheet()) m_hPropertySheet = 0;
}

// A handle is looked up at each use instead of keeping a pointer, and the callers take null to
// mean that no such dialog is open.
CWnd* CQELObjectView::GetNotesDialog() const { return CWnd::FromHandle(m_hNotesDlg); }
CWnd* CQELObjectView::GetNoteDialog() const { return CWnd::FromHandle(m_hNoteDlg); }
CWnd* CQELObjectView::GetPropertySheet() const { return CWnd::FromHandle(m_hPropertySheet); }
CWnd* CQELObjectView::GetObjTypesDialog() const { return CWnd::FromHandle(m_hObjTypesDlg); }

// Gives the dialogs in the order they were opened. A handle that no longer leads to a window is
// left out of the result but stays in the list.
std::vector<CWnd*> CQELObjectView::GetActiveXDialogs() const
{
    std::vector<CWnd*> open;
    for (HWND h : m_activeXDialogs)
        if (CWnd* w = CWnd::FromHandle(h)) open.push_back(w);
    return open;
}

// Works on a copy of the handles with the member list already cleared, so a dialog that calls
// RemoveActiveXDialog while it is destroyed cannot upset the loop. Each handle is looked up just
// before its turn, which skips a dialog that went away together with an earlier one.
void CQELObjectView::DestroyOwnedDialogs()
{
    std::vector<HWND> dialogs{m_hNotesDlg, m_hNoteDlg, m_hPropertySheet, m_hObjTypesDlg};
    dialogs.insert(dialogs.end(), m_activeXDialogs.begin(), m_activeXDialogs.end());
    m_activeXDialogs.clear();
    for (HWND h : dialogs)
        if (CWnd* w = CWnd::FromHandle(h)) w->DestroyWindow();
    m_hNotesDlg = m_hNoteDlg = m_hPropertySheet = m_hObjTypesDlg = 0;
}

// For commands the user has started: a refusal beeps and shows a message, so the caller only has
// to return.
BOOL CQELObjectView::CheckRight(const char* right, const ObjID* id)
{
    if (!Refused(right, id)) return TRUE;
    MessageBeep(MB_OK);
    AfxMessageBox(IDS_INSUFFICIENT_PRIVILEGE, MB_OK);
    return FALSE;
}

// Returns FALSE when there is no such window, which tells the caller to make the dialog. Showing
// comes first because raising and activating do not make a hidden window visible.
BOOL CQELObjectView::ActivateOpen(HWND dialog)
{
    CWnd* w = CWnd::FromHandle(dialog);
    if (!w || !w->GetWidget()) return FALSE;
    w->ShowWindow(SW_SHOW);
    w->GetWidget()->raise();
    w->GetWidget()->activateWindow();
    return TRUE;
}

// ------------------------------------------------------------ object commands

void CQELObjectView::OnObjDelete()
{
    // Deleting takes the right, a known type and two answers from the user before the server is
    // asked. The texts are put together beforehand, so both boxes name the object as it was when
    // the command began.
    LogLine(0, __LINE__, "CQELObjectView::OnObjDelete: begin.");
    CWaitCursor wait;
    // Held across the boxes below: a change of the model meanwhile cannot free it.
    const RPQELLOBObj obj = Counted(GetCurObj(nullptr, 0));
    if (!obj) return;
    const ObjID id = obj->objID();
    if (!CheckRight("object_delete", &id)) return;
    ObjType* type = GetCurObjType(-1, nullptr);
    if (!type) return;
    const QELString typeText = TypeDisplayText(type);
    const QELString name = obj->name();
    const QELString warning = FormatStringV(IDS_DELETE_WARNING, typeText.c_str(), name.c_str());
    const QELString confirm = FormatStringV(IDS_DELETE_CONFIRM, typeText.c_str(), name.c_str());
    const QELString caption = FormatStringV(IDS_DELETE_CAPTION, typeText.c_str(), name.c_str());
    const UINT style = MB_ICONWARNING | MB_YESNOCANCEL;
    // The two questions point in opposite ways: the first asks whether to cancel, so No goes on,
    // and the second asks for confirmation, so Yes goes on. Any other answer, Cancel included,
    // leaves the object as it is.
    if (PromptService::MessageBox(nullptr, warning, caption, style) == IDNO &&
        PromptService::MessageBox(nullptr, confirm, caption, style) == IDYES) {
        LogLine(0, __LINE__, "CQELObjectView::OnObjDelete: begin. started deleting " + id.asString() + ", " + name);
        // Clears what an earlier call left behind, so the result read after a refusal belongs to
        // this delete.
        QELCallResult::Clear();
        if (!obj->deleteObj()) ReportServerRefusal("delete " + typeText + " " + name);
        LogLine(0, __LINE__, "CQELObjectView::OnObjDelete:: end. completed deleting of " + id.asString());
    }
    LogLine(1, __LINE__, "CQELObjectView::OnObjDelete: return.");
}

void CQELObjectView::OnObjRename()
{
    // Held across the dialog: a change of the model meanwhile cannot free it.
    const RPQELLOBObj obj = Counted(GetCurObj(nullptr, 0));
    if (!obj) return;
    const ObjID id = obj->objID();
    if (!CheckRight("object_rename", &id)) return;
    CWaitCursor wait;
    CRenameObjDlg dlg;
    dlg.m_strOldName = obj->name();
    // The function holds obj and dlg by reference, which works because DoModal returns before
    // either goes out of scope. It returns false after reporting a refusal, so the dialog learns
    // that the name was not taken.
    dlg.m_rename = [&obj, &dlg](const QELString& newName) {
        QELCallResult::Clear();
        if (obj->renameObj(newName.c_str())) return true;
        ReportServerRefusal("rename " + TypeDisplayText(obj->objType()) + " " + dlg.m_strOldName + " to " + newName);
        return false;
    };
    dlg.DoModal();
}

// A deleted object of type text "File" named "A" gives "Deleted File Properties: A". A null object
// leaves the name empty, and a null type leaves the type text empty.
QELString CQELObjectView::PropertySheetTitle(QELLOBObj* obj, const ObjType* type)
{
    QELString title = obj && obj->isInstanceDeleted() ? "Deleted " : "";
    return title + TypeDisplayText(type) + " Properties: " + (obj ? obj->name() : QELString());
}

// Follows the current object with a single sheet per view: one already open is pointed at the new
// object, otherwise a sheet is made.
void CQELObjectView::OnProperties()
{
    CWnd* wnd = GetWnd();
    if (!wnd) return;
    QELLOBObj* obj = GetCurObj(nullptr, 0);
    QELLOBApp* model = Model();
    ObjType* type = obj && model ? model->findObjType(obj->objTypeID().id()) : nullptr;
    if (!obj || !type) {
        // With nothing to show, the sheet is hidden and not destroyed. Its handle stays valid, so
        // a later call finds the same sheet again.
        if (CWnd* sheet = GetPropertySheet()) sheet->ShowWindow(SW_HIDE);
        return;
    }
    const ObjID id = obj->objID();
    if (!CheckRight("object_view", &id)) return;
    if (CWnd* sheet = GetPropertySheet()) {
        // The sheet gets its own copy of the id with the message, so nothing depends on the object
        // still existing when the message is handled.
        PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(id));
        return;
    }
    LogLine(0, __LINE__, "CQELObjectView::OnProperties: begin. displaying property sheet..");
    // The cast gives null when the parent is missing or is not a QELLOBObj, so the sheet has to
    // accept an object without a parent.
    QELLOBObj* parent = const_cast<QELLOBObj*>(dynamic_cast<const QELLOBObj*>(obj->parent()));
    std::unique_ptr<CQELPropertySheet> sheet =
        CQELPropertySheet::MakeObjectSheet(obj, parent, type, PropertySheetTitle(obj, type), wnd, FALSE);
    // Until Create succeeds the unique_ptr owns the sheet, so a failure destroys it on the way out
    // and ends in the beep below.
    if (sheet && sheet->Create(wnd)) {
        // A modeless sheet deletes itself when its window ends.
        m_hPropertySheet = sheet.release()->GetSafeHwnd();
        LogLine(1, __LINE__, "CVeltrixApp::OnTreeobjProperties: return.");
        return;
    }
    MessageBeep(MB_OK);
}

// A view has one notes dialog at a time, so an open one is brought to the front. The maker
// receives the current object unchecked and must cope with null; it may return null itself when it
// makes no dialog.
void CQELObjectView::OnViewNotes()
{
    if (ActivateOpen(m_hNotesDlg)) return;
    CWaitCursor wait;
    CWnd* dlg = TheMakers().notes ? TheMakers().notes(GetCurObj(nullptr, 0), GetWnd()) : nullptr;
    if (!dlg) {
        MessageBeep(MB_OK);
        return;
    }
    m_hNotesDlg = dlg->GetSafeHwnd();
}

// While a note dialog is open, noteKind has no effect: that dialog comes to the front with the
// kind it was opened for.
void CQELObjectView::OpenNoteDlg(int noteKind)
{
    if (ActivateOpen(m_hNoteDlg)) return;
    CWaitCursor wait;
    CWnd* dlg = TheMakers().note ? TheMakers().note(GetCurObj(nullptr, 0), noteKind, GetWnd()) : nullptr;
    if (!dlg) {
        MessageBeep(MB_OK);
        return;
    }
    m_hNoteDlg = dlg->GetSafeHwnd();
}

// Takes no object, unlike the notes dialogs, so it also opens when nothing is current.
void CQELObjectView::OnEditObjTypes()
{
    if (ActivateOpen(m_hObjTypesDlg)) return;
    CWaitCursor wait;
    CWnd* dlg = TheMakers().objTypes ? TheMakers().objTypes(GetWnd()) : nullptr;
    if (!dlg) {
        MessageBeep(MB_OK);
        return;
    }
    m_hObjTypesDlg = dlg->GetSafeHwnd();
}

// There is no search for an open dialog here: each call makes another one, and their handles
// gather in the list until RemoveActiveXDialog or DestroyOwnedDialogs. The maker gets this view
// itself, not its window.
void CQELObjectView::OpenActiveXDialog(QELLOBObj* obj, const QELString& progID, const QELString& additionalInfo)
{
    CWnd* dlg = TheMakers().activeX ? TheMakers().activeX(progID, obj, additionalInfo, this) : nullptr;
    if (!dlg) {
        MessageBeep(MB_OK);
        return;
    }
    m_activeXDialogs.push_back(dlg->GetSafeHwnd());
}

// The entry is found by handle, so the dialog must call this while it still has its window. A
// dialog that is not in the list changes nothing.
void CQELObjectView::RemoveActiveXDialog(CWnd* dialog)
{
    if (!dialog) return;
    const HWND h = dialog->GetSafeHwnd();
    m_activeXDialogs.erase(std::remove(m_activeXDialogs.begin(), m_activeXDialogs.end(), h), m_activeXDialogs.end());
}

// A target that stands for another object of type LOB is replaced by that object; every other
// target is its own parent. OnDropLOBObj calls this with the model lock already held, so the lock
// must allow the same thread to take it twice.
QELLOBObj* CQELObjectView::DropParent(QELLOBObj* target)
{
    if (!target) return nullptr;
    QELLOBAppLock lock;
    QELLOBObj* physical = target->GetPhysicalObj();
    const ObjType* type = physical && physical != target ? physical->objType() : nullptr;
    return type && type->asString() == "LOB" ? physical : target;
}

// Creates a new object of type LOB that bears the dropped object's name and is linked to the
// target's parent object and to the dropped object's physical one. The dropped object itself is
// not moved.
BOOL CQELObjectView::OnDropLOBObj(QELLOBObj* dropped, QELLOBObj* target)
{
    LogLine(0, __LINE__, "CQELObjectView::OnDropLOBObj: begin.");
    QELLOBApp* model = Model();
    const ObjType* lobType = model ? model->findObjType("LOB") : nullptr;
    if (!lobType) {
        PromptService::MessageBox(nullptr, FormatStringV(IDS_CANNOT_FIND_OBJTYPE, "LOB"), QELString(), MB_ICONERROR);
        return FALSE;
    }
    const QELString name = dropped ? dropped->name() : QELString();
    bool made = false;
    if (dropped && target) {
        try {
            QELLinkArgV links;
            {
                QELLOBAppLock lock;
                QELLOBObj* physical = dropped->GetPhysicalObj();
                QELLOBObj* parent = DropParent(target);
                // If either end is missing the links stay empty, the server is not asked, and the
                // drop ends in the error message below.
                if (physical && parent) {
                    links.push_back(QELLinkArg("LOBC", QELLinkArg::DST, parent->objID(), 3));
                    links.push_back(QELLinkArg("LOBL", QELLinkArg::SRC, physical->objID(), 4));
                }
            }
            // The server is asked without the model lock: notices keep coming meanwhile.
            if (!links.empty()) {
                QELVFieldV fields;
                QELCallResult::Clear();
                made = model->createObj(name.c_str(), *lobType, fields, links) != nullptr;
            }
        } catch (...) {
            // An exception counts as a failed creation and must not escape into the drop handling;
            // the user sees the same message as for a refusal.
            made = false;
        }
    }
    if (!made) {
        PromptService::MessageBox(nullptr, WithServerReason(FormatStringV(IDS_CANNOT_CREATE_OBJECT, name.c_str())),
                                  QELString(), MB_ICONERROR);
        return FALSE;
    }
    LogLine(0, __LINE__, "CQELObjectView::OnDropLOBObj: end.");
    return TRUE;
}

void CQELObjectView::PostToMainFrame(const ObjID* id, QELLOBObj* obj)
{
    // The frame receives a copy of the id, which it frees, never an object
    // that may be gone by the time the message arrives.
    CWnd* main = AfxGetMainWnd();
    // The id wins when both are given; the object is read only when there is no id.
    if (!main || (!id && !obj)) return;
    PostOwnedMessage(main->GetSafeHwnd(), QELM_SETTOOLBAROBJ, std::make_unique<ObjID>(id ? *id : obj->objID()));
}

// ------------------------------------------------------------ menus

void CQELObjectView::InitContextMenu(QMenu*, UINT, BOOL) {}

// Fetches the menu of the current object into m_pLoadedMenu and returns TRUE only when one is
// there. The old menu is dropped first, so no failure leaves the menu of an earlier object behind.
BOOL CQELObjectView::LoadDynamicMenu()
{
    QELLOBObj* obj = GetCurObj(nullptr, 0);
    m_pLoadedMenu.reset();
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!obj || !app) return FALSE;
    ObjID id;
    {
        QELLOBAppLock lock;
        id = obj->objID();
    }
    // Checked before the call, so opening a menu does not try a server already known to be away.
    if (ServerAway()) return FALSE;
    const QELString prefix =
        "Please report the following error to the system administrator:\nObject: " + id.asString() +
        " Function: GetMenuItems";
    QELString failure;
    try {
        m_pLoadedMenu = app->GetDynamicMenu(obj);
        if (!m_pLoadedMenu) return FALSE;
        m_pLoadedMenu->ResetPopups();
        return TRUE;
    } catch (const QELException& e) {
        // Only the first message of the exception is shown, below the line that names the object
        // and the function.
        failure = prefix + "\n" + (e.messages().empty() ? QELString() : e.messages().front().text);
    } catch (...) {
        failure = prefix;
    }
    // The exception may have come after the menu was assigned, so a menu that was not fully
    // prepared is dropped here.
    m_pLoadedMenu.reset();
    // A call that found the server gone: the status bar says so, the menu too.
    if (!ServerAway()) PromptService::MessageBox(nullptr, failure, QELString(), MB_ICONERROR);
    return FALSE;
}

// Adds a disabled line, and only while the server is away, so a caller may use it after any failed
// load. The result tells whether the line was added.
BOOL CQELObjectView::AppendServerAwayItem(QMenu* menu) const
{
    if (!menu || !ServerAway()) return FALSE;
    menu->addAction(QString::fromUtf8(QELClientApp::kReconnectingText))->setEnabled(false);
    return TRUE;
}

// Works on what the last LoadDynamicMenu left, so that call has to come first. A null itemName is
// used for the whole object menu, a name such as "File" for the part under that item.
void CQELObjectView::AppendDynamicMenu(QMenu* menu, const char* itemName, BOOL recurse, BOOL skipMarked)
{
    if (CVeltrixApp* app = CVeltrixApp::Instance())
        app->BuildDynamicMenu(this, m_pLoadedMenu.get(), menu, itemName, recurse, skipMarked);
}

void CQELObjectView::AddChildObjTypes(DynamicMenuItem* item)
{
    if (CVeltrixApp* app = CVeltrixApp::Instance()) app->AddChildObjTypes(item);
}

void CQELObjectView::AddParentObjTypes(DynamicMenuItem* item)
{
    if (CVeltrixApp* app = CVeltrixApp::Instance()) app->AddParentObjTypes(item);
}

void CQELObjectView::ShowObjectMenu(QPoint screenPos)
{
    QMenu popup;
    const BOOL loaded = LoadDynamicMenu();
    // The menu stays alive while its command runs, whatever the cache does.
    std::shared_ptr<DynamicMenu> menu = m_pLoadedMenu;
    // A TRUE from LoadDynamicMenu guarantees that the menu is not null, so the item count can be
    // asked without another test.
    if (loaded && menu->GetItemCount() > 0) AppendDynamicMenu(&popup, nullptr, TRUE, TRUE);
    if (!loaded) AppendServerAwayItem(&popup);
    if (popup.actions().isEmpty()) return;
    // Remembering the shown popup lets InitMenuPopup tell it from the menus of the bar and hand it
    // to InitContextMenu.
    PopupMenu::TrackMenu(popup, screenPos, AfxGetMainWnd(), [this](QMenu* shown) { m_pContextPopup = shown; });
}

void CQELObjectView::OnDynamicMenuCommand(UINT id)
{
    // The menu the command was chosen from, kept alive for the command.
    std::shared_ptr<DynamicMenu> menu = m_pLoadedMenu;
    // An id the loaded menu does not hold, or no loaded menu, makes the command do nothing.
    DynamicMenuItem* item = menu ? menu->FindItemByCommand(id) : nullptr;
    CVeltrixApp* app = CVeltrixApp::Instance();
    // It acts on the object whose menu it is: the current object may have
    // moved while the menu was up.
    if (item && app) app->OnDynamicMenuCommand(this, menu->GetObjID(), item);
}

// Runs when a popup is about to open. The context popup was filled by ShowObjectMenu and is only
// passed on; for other popups the object menu is loaded anew, because the current object or its
// menu may have changed since the last opening.
void CQELObjectView::InitMenuPopup(QMenu* popup, UINT index, BOOL bSysMenu)
{
    if (!popup) return;
    if (popup == m_pContextPopup) {
        InitContextMenu(popup, index, bSysMenu);
        return;
    }
    LoadDynamicMenu();
    CMainFrame* main = MainFrame();
    QMenuBar* bar = main && main->GetMainWindow() ? main->GetMainWindow()->menuBar() : nullptr;
    if (bar) {
        using Builder = void (CQELObjectView::*)(QMenu*, UINT, BOOL);
        // The popup is found on the bar by its pointer and its builder by the exact item text,
        // ampersand included. Renaming a bar item therefore means changing this table too; an item
        // not listed here only has its outer separators trimmed.
        static const std::pair<const char*, Builder> kPopups[] = {
            {"&File", &CQELObjectView::BuildFileMenu},   {"&Edit", &CQELObjectView::BuildEditMenu},
            {"&View", &CQELObjectView::BuildViewMenu},   {"&Insert", &CQELObjectView::BuildInsertMenu},
            {"&Tools", &CQELObjectView::BuildToolsMenu}};
        bool built = false;
        for (QAction* item : bar->actions()) {
            if (built || item->menu() != popup) continue;
            for (const auto& [text, build] : kPopups) {
                if (item->text() == text) {
                    (this->*build)(popup, index, bSysMenu);
                    built = true;
                    break;
                }
            }
        }
    }
    TrimSeparators(popup);
}

void CQELObjectView::BuildFileMenu(QMenu* popup, UINT, BOOL)
{
    // A server-supplied File menu replaces the popup's items.
    DynamicMenuItem* file = m_pLoadedMenu ? m_pLoadedMenu->FindItemByName("File") : nullptr;
    // Without a "File" item the popup keeps the items it has.
    if (!file) return;
    RemoveAll(popup);
    file->popup = popup;
    AppendDynamicMenu(popup, "File", TRUE, FALSE);
}

void CQELObjectView::BuildInsertMenu(QMenu* popup, UINT, BOOL)
{
    // Emptied before the lookup, so without an "Insert" item this popup stays empty, unlike the
    // File popup.
    RemoveAll(popup);
    if (CMainFrame* main = MainFrame(); main && main->GetMainWindow()) main->GetMainWindow()->menuBar()->update();
    if (DynamicMenuItem* insert = m_pLoadedMenu ? m_pLoadedMenu->FindItemByName("Insert") : nullptr) {
        insert->popup = popup;
        AppendDynamicMenu(popup, "Insert", TRUE, FALSE);
    }
}

void CQELObjectView::BuildViewMenu(QMenu* popup, UINT, BOOL)
{
    // Built from nothing at each opening, so the check marks show the bars and the type name
    // switch as they are now.
    RemoveAll(popup);
    CMainFrame* main = MainFrame();
    auto add = [&](UINT id, const char* text, bool checked) {
        QAction* a = MenuTables::AppendItem(popup, id, text, main);
        a->setCheckable(true);
        a->setChecked(checked);
    };
    add(ID_VIEW_TOOLBAR, "&Toolbar", main && main->IsToolBarVisible());
    add(ID_VIEW_STATUS_BAR, "&Status Bar", main && main->IsStatusBarVisible());
    popup->addSeparator();
    add(ID_VIEW_OBJTYPE_NAMES, "&Object Type Names", m_bShowTypeNames);
    // With no current object there is no object menu to add; the authorization command takes its
    // place if the right is granted.
    if (!GetCurObj(nullptr, 0)) {
        if (!Refused("security_view")) MenuTables::AppendItem(popup, ID_VIEW_AUTHORIZATION, "&Authorization...", main);
        return;
    }
    DynamicMenuItem* view = m_pLoadedMenu ? m_pLoadedMenu->FindItemByName("View") : nullptr;
    if (!view) return;
    popup->addSeparator();
    view->popup = popup;
    AppendDynamicMenu(popup, "View", TRUE, FALSE);
}

void CQELObjectView::BuildEditMenu(QMenu* popup, UINT, BOOL)
{
    QELLOBObj* obj = GetCurObj(nullptr, 0);
    // Without a current object, or one with a physical object, the popup is left untouched.
    if (!obj || !obj->GetPhysicalObj()) return;
    const ObjID id = obj->objID();

    // The fixed positions used in this method run downwards from 15 to 2, so a removal further
    // down the menu does not shift the places still to come. A position is cleared only if a
    // command was really removed this time: at the next opening the command is already gone, and
    // nothing more must go with it.
    if (Refused("object_view") && RemoveCommand(popup, ID_OBJ_PROPERTIES)) RemoveAt(popup, 15);
    if (Refused("objTypePropgSettings_view") && RemoveCommand(popup, ID_EDIT_OBJTYPES)) RemoveAt(popup, 13);

    bool removed = false;
    int refused = 0;
    for (auto [right, command] : {std::pair<const char*, UINT>{"wkspcFont_modify", ID_FONTS}, {"gotoObj_exec", ID_GOTO},
                                  {"sortObjs_exec", ID_SORT}}) {
        if (!Refused(right)) continue;
        ++refused;
        // RemoveCommand stands before the ||, since the other way round an earlier success would
        // skip the removal.
        removed = RemoveCommand(popup, command) || removed;
    }
    // Position 9 goes only when the whole group is refused. With fonts and goto refused but
    // sorting allowed, refused is 2 and the position stays.
    if (removed && refused == 3) RemoveAt(popup, 9);

    const bool copyRefused = Refused("object_copy", &id);
    const bool moveRefused = Refused("object_move", &id);
    removed = Refused("queryObjs_exec") && RemoveCommand(popup, ID_QUERY);
    // These two are found by place and text instead of by command id; the text test protects
    // another item that has come to stand there. Copy at 6 goes before Move at 5, so that the
    // place of Move still holds.
    if (copyRefused && TextAt(popup, 6) == "&Copy Object To") removed = RemoveAt(popup, 6) || removed;
    if (moveRefused && TextAt(popup, 5) == "&Move Object To") removed = RemoveAt(popup, 5) || removed;
    if (removed && copyRefused && moveRefused) RemoveAt(popup, 4);

    const bool renameRefused = Refused("object_rename", &id);
    const bool deleteRefused = Refused("object_delete", &id);
    removed = renameRefused && RemoveCommand(popup, ID_OBJ_RENAME);
    removed = (deleteRefused && RemoveCommand(popup, ID_OBJ_DELETE)) || removed;
    // With only one of the two rights refused, the other command remains and so does the item at
    // position 2.
    if (removed && renameRefused && deleteRefused) RemoveAt(popup, 2);
}

void CQELObjectView::BuildToolsMenu(QMenu* popup, UINT, BOOL)
{
    // Follows the scheme of the Edit menu: higher positions first, and a neighbour goes only
    // together with a command removed at this opening.
    if (Refused("userOptions_view") && RemoveCommand(popup, ID_OPTIONS)) RemoveAt(popup, 4);
    const bool calendarsRefused = Refused("calendars_view");
    const bool schedulesRefused = Refused("schedules_view");
    bool removed = calendarsRefused && RemoveCommand(popup, ID_CALENDARS);
    removed = (schedulesRefused && RemoveCommand(popup, ID_SHARED_SCHEDULES)) || removed;
    // Position 1 goes when both calendars and schedules are refused; if one of them remains, it
    // stays.
    if (removed && calendarsRefused && schedulesRefused) RemoveAt(popup, 1);
    if (Refused("discovery_view")) RemoveCommand(popup, ID_DISCOVER);
}
