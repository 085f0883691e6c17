// The LOB tree's commands: the object commands it shares with the other
// object views (through the application), its font, printing, the status
// views of the current object, and their enabling rules; and the items the
// tree adds to the frame's File and View menus.
#include <QAction>
#include <QMenu>
#include <algorithm>

#include "CCmdUI.h"
#include "CSchedules.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "LobLog.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "PrintService.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"
#include "ObjType.h"
#include "QELVField.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

// These three failure ids have names because each is used twice, in the command table and in the
// string table below; the other rows carry plain numbers.
enum : UINT {
    IDS_CANNOT_CREATE_EVENT_HISTORY = 61485,
    IDS_CANNOT_CREATE_RULE_CHECKS = 61530,
    IDS_CANNOT_CREATE_SCHEDULED_CHECKS = 61532,
};

// The status views of the current object, in the order of the View menu:
// command, menu text, view kind, failure text and the server method the
// object's type must have.
struct StatusViewCommand {
    UINT id;
    const char* text;
    ViewType type;
    UINT failureId;
    const char* method;
};

// One row feeds both AddViewCommands, which registers the command and its enabling rule, and
// BuildViewMenu, which shows the text, so a new row needs no other change in this file. The last
// two rows name the same method and differ in view kind, so only the view template can enable one
// without the other.
const StatusViewCommand kStatusViewCommands[] = {
    {32845, "&File Status...", kViewFileStatus, 61477, "FindFiles"},
    {32846, "&CICS Status Summary...", kViewCICSStatus, 61484, "CICSStatusSummary"},
    {32874, "&Batch Management Summary...", kViewBatchCycle, 61486, "GetBatchCycleSets"},
    {32905, "&Dataset Status...", kViewDatasetStatus, 61500, "GetDatasets"},
    {32906, "&Logical Volume / Dataset Status...", kViewLogVolDatasets, 61501, "GetLogicalVolumes"},
    {32907, "CIC&S / File Status...", kViewCICSFileStatus, 61502, "CICSStatusSummary"},
    {32908, "CICS / Tra&nsaction Status...", kViewCICSTranStatus, 61503, "CICSTranSummary"},
    {32909, "Catalog / Dataset Stat&us...", kViewCatalogDatasets, 61504, "GetMVSCatalogs"},
    {32911, "&Dataset Dependencies...", kViewDatasetDependencies, 61508, "GetDatasetDependencies"},
    {32912, "&Transaction Status...", kViewTransactionStatus, 61509, "GetTransactions"},
    {32873, "&Event History...", kViewEventHistory, IDS_CANNOT_CREATE_EVENT_HISTORY, "GetEventHistory"},
    {32913, "Scheduled &Rule Checks...", kViewScheduledRuleChecks, IDS_CANNOT_CREATE_RULE_CHECKS, "FindChildEvents"},
    {32914, "Scheduled C&hecks...", kViewScheduledChecks, IDS_CANNOT_CREATE_SCHEDULED_CHECKS, "FindChildEvents"},
};

// Each text has two %s places, so whoever formats it must supply two strings, in this order.
const StringTable::Entries s_strings{
    {IDS_CANNOT_CREATE_EVENT_HISTORY, "Cannot create the Event History view for %s: %s."},
    {IDS_CANNOT_CREATE_RULE_CHECKS, "Cannot create the Scheduled Checks Status view for %s: %s."},
    {IDS_CANNOT_CREATE_SCHEDULED_CHECKS, "Cannot create the Scheduled Checks Status view for %s: %s."},
};

// Null when there is no application object or it is of another kind, so callers test the result.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

bool Granted(const char* right)
{
    QELLOBApp* model = Model();
    // getAuthorization answers 0 for a granted right; without a model every right counts as
    // denied.
    return model && model->getAuthorization(right) == 0;
}

}  // namespace

void CVeltrixView::AddViewCommands()
{
    // The application is looked up when a command runs, not when it is registered, so a command
    // that finds none does nothing.
    auto app = [] { return CVeltrixApp::Instance(); };
    AddCommand(ID_OBJ_DELETE, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnDeleteObject();
    });
    AddCommand(ID_OBJ_RENAME, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnRenameObject();
    });
    AddCommand(ID_OBJ_PROPERTIES, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnProperties();
    });
    InstallInsertCommands(*this);
    AddCommand(ID_FONTS, [this](UINT) { OnFont(); });
    AddCommand(ID_SHARED_SCHEDULES, [](UINT) {
        CSchedules schedules;
        schedules.DoModal();
    });
    AddCommand(ID_FILE_PRINT, [this](UINT) { PrintService::PrintView(*this, false); });
    AddUpdateHandler(ID_FILE_PRINT, [](CCmdUI* ui) { ui->Enable(Granted("document_print")); });

    // Notes and ownership notes: the right, a class that takes notes (a
    // link to notes permitted for the object's class or a class it is a
    // kind of), and the note dialogs of the console.
    auto hasNotes = [](QELLOBObj* obj) {
        QELLOBApp* model = Model();
        if (!obj || !model) return false;
        // Held until the answer is known, because the type and the rows of the meta database are
        // read in place, through a pointer and a reference.
        QELLOBAppLock lock;
        const ObjType* type = obj->objType();
        if (!type) return false;
        const std::vector<IsARow>& bases = model->metaDatabase().isAs();
        QELString cid = type->objTypeID().asString();
        // Climbs from the object's class to its bases. The bound ends the loop even if the rows
        // form a circle, and still reaches the end of the longest chain: with the two rows A to B
        // and B to C, the rounds at depth 0, 1 and 2 test A, B and C.
        for (size_t depth = 0; depth <= bases.size() && !cid.empty(); ++depth) {
            if (model->objLink(nullptr, cid.c_str(), "NOTE")) return true;
            auto base = std::find_if(bases.begin(), bases.end(), [&](const IsARow& r) { return r.cid == cid; });
            // A class without a row of its own has no base; the empty id ends the climb.
            cid = base == bases.end() ? QELString() : base->isaCid;
        }
        return false;
    };
    AddCommand(ID_OBJ_NOTE, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnInsertNote();
    });
    AddUpdateHandler(ID_OBJ_NOTE, [this, hasNotes](CCmdUI* ui) {
        // The cheap tests come first, so the climb through the class's bases runs only when the
        // dialog exists and the right is granted.
        ui->Enable(CQELObjectView::HasNoteDialogMaker() && Granted("notes_create") && hasNotes(GetCurObj(nullptr, 0)));
    });
    AddCommand(ID_OBJ_NOTES, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnViewNotes();
    });
    AddUpdateHandler(ID_OBJ_NOTES, [this, hasNotes](CCmdUI* ui) {
        ui->Enable(CQELObjectView::HasNotesDialogMaker() && Granted("notes_view") && hasNotes(GetCurObj(nullptr, 0)));
    });
    AddCommand(ID_TAKE_OWNERSHIP, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnTakeOwnership();
    });
    AddUpdateHandler(ID_TAKE_OWNERSHIP, [this](CCmdUI* ui) {
        ui->Enable(CQELObjectView::HasNoteDialogMaker() && Granted("notes_create") &&
                   CanTakeOwnership(GetCurObj(nullptr, 0)));
    });

    for (const StatusViewCommand& c : kStatusViewCommands) AddStatusViewCommand(c.id, c.type, c.failureId, c.method);
}

// The update handler keeps the method pointer, not a copy of the text, so it must stay valid as
// long as the handler; the table's string literals do.
void CVeltrixView::AddStatusViewCommand(UINT id, ViewType type, UINT failureId, const char* method)
{
    AddCommand(id, [this, type, failureId](UINT) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->OpenViewOfCurrentObject(type, failureId, this);
    });
    AddUpdateHandler(id, [this, type, method](CCmdUI* ui) {
        CVeltrixApp* app = CVeltrixApp::Instance();
        QELLOBObj* obj = GetCurObj(nullptr, 0);
        // The current object is asked for anew at each update, so the item follows the tree's
        // selection.
        ui->Enable(app && obj && app->GetViewTemplate(type) && app->ObjHasMethod(obj, method));
    });
}

void CVeltrixView::BuildViewMenu(QMenu* popup, UINT index, BOOL bSysMenu)
{
    CQELObjectView::BuildViewMenu(popup, index, bSysMenu);
    if (!popup || !GetCurObj(nullptr, 0)) return;
    // The notes of the current object with the note list beside them, then
    // its status views; each item is enabled by its update handler.
    CWnd* main = AfxGetMainWnd();
    popup->addSeparator();
    MenuTables::AppendItem(popup, ID_OBJ_NOTES, "&Notes...", main);
    MenuTables::AppendItem(popup, ID_NOTE_LIST, "Note &List...", main);
    popup->addSeparator();
    for (const StatusViewCommand& c : kStatusViewCommands) MenuTables::AppendItem(popup, c.id, c.text, main);
}

void CVeltrixView::BuildFileMenu(QMenu* popup, UINT index, BOOL bSysMenu)
{
    CQELObjectView::BuildFileMenu(popup, index, bSysMenu);
    // A menu that already has the print command is left as it is, which prevents a second entry.
    if (!popup || PopupMenu::FindItem(*popup, ID_FILE_PRINT)) return;
    // Printing goes before the print set-up (a server's File menu included).
    QAction* before = nullptr;
    // The first match that is not a submenu wins. Ampersands are dropped from a copy of the text,
    // so "P&rint Setup..." matches and the menu keeps its mnemonic.
    for (QAction* a : popup->actions())
        if (!before && !a->menu() && a->text().remove('&').startsWith("Print Set")) before = a;
    QAction* print = MenuTables::AppendItem(popup, ID_FILE_PRINT, "&Print...\tCtrl+P", AfxGetMainWnd());
    if (before) {
        // AppendItem puts the new item last, so it is taken out and put back before the set-up
        // item; removeAction does not delete the action. Without a set-up item it stays at the
        // end.
        popup->removeAction(print);
        popup->insertAction(before, print);
    }
}

void CVeltrixView::OnFont()
{
    if (!Granted("wkspcFont_modify")) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_INSUFFICIENT_PRIVILEGE, MB_OK);
        return;
    }
    QFont font = GetTreeCtrl().GetFont();
    COLORREF colour = m_textColor;
    // The dialog works on local copies, so cancelling leaves the tree's font and colour untouched.
    if (!PromptService::ChooseFontAndColor(GetWidget(), font, colour)) return;
    m_textColor = colour;
    GetTreeCtrl().SetFont(font);
    Invalidate();
}

BOOL CVeltrixView::CanTakeOwnership(QELLOBObj* obj) const
{
    if (!obj) return FALSE;
    QELLOBAppLock lock;
    QELTreeObj* instance = obj->instance();
    const QELVField* owned = instance ? instance->findAttribute("HasOwnershipNote") : nullptr;
    const QELVField* state = instance ? instance->findAttribute("AlertState") : nullptr;
    // Both attributes must be present and hold a value; for the ownership note, which value it is
    // does not matter.
    if (!owned || owned->value().isNull() || !state || state->value().isNull()) return FALSE;
    const QELString text = state->value().asString();
    // The ALRS-3 text (red) qualifies whatever the setting; ALRS-2 (yellow) does so only while
    // m_yellowOwnership is not 0. Other states answer FALSE.
    return text == "GENC/STCR-1/ALRS-3/T/Desc" || (text == "GENC/STCR-1/ALRS-2/T/Desc" && m_yellowOwnership);
}
