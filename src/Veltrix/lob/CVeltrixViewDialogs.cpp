// The LOB tree's commands that open the filter, query, destination and
// note-list dialogs. What the filter and query dialogs picked is only
// reported: the view is not filtered and no query runs, so they need no
// right (the model's "filter_view" and "queryObjs_exec" are never granted).
// Moving acts on the destination picked (the server checks the right
// again); copying is only reported.
#include <QMenu>

#include "CCmdUI.h"
#include "CFilterDlg.h"
#include "CMoveCopyToDlg.h"
#include "CNoteDlg.h"
#include "CPgOptionsAlerts.h"
#include "CPsOptions.h"
#include "CQueryDlg.h"
#include "CRecipientList.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "LobLog.h"
#include "MenuTables.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"

namespace {

// Binds the tree's dialog commands to handlers, enables them by right and current object, and
// reports or applies what a dialog returned. A move or copy command id stands for a position: its
// distance from the first id of its range is an index into the parent types of the current
// object's type. BuildEditMenu gives out ids by that rule and DestinationTypeOf reads them back
// against the object current by then, so both must count alike.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// The operator's right on the object.
bool Granted(const char* right, QELLOBObj* obj)
{
    QELLOBApp* model = Model();
    if (!model || !obj) return false;
    const ObjID id = obj->objID();
    // 0 means granted; any other answer counts as refused, as does a missing model or object.
    return model->getAuthorization(right, nullptr, &id) == 0;
}

QELString Joined(const std::vector<QELString>& texts)
{
    QELString out;
    // The separator is added only once something is in out: "A" and "B" give "A, B", and an empty
    // list gives "none".
    for (const QELString& t : texts) out += (out.empty() ? "" : ", ") + t;
    return out.empty() ? QELString("none") : out;
}

// The current object with a reference of the caller's own.
RPQELLOBObj Held(QELLOBObj* obj)
{
    if (obj) obj->AddRef();
    return RPQELLOBObj(obj);
}

QELString NameOf(QELLOBObj* obj)
{
    // The returned string is built before the lock goes, so the caller can use the text without
    // holding it.
    QELLOBAppLock lock;
    return obj ? obj->name() : QELString();
}

// The submenu of the popup whose title is `title`; null when none.
QMenu* Submenu(QMenu* popup, const char* title)
{
    // Titles are compared exactly, ampersand included; a submenu titled otherwise is not found and
    // BuildEditMenu leaves it alone.
    for (QAction* a : popup->actions())
        if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
}

}  // namespace

void CVeltrixView::InstallDialogCommands()
{
    AddCommand(ID_FILTER, [this](UINT) { OnFilter(); });
    AddCommand(ID_QUERY, [this](UINT) { OnQuery(); });
    AddCommand(ID_NOTE_LIST, [this](UINT) { OnNoteList(); });
    AddCommand(ID_RECIPIENT_LIST, [this](UINT) { OnRecipientList(); });
    AddCommand(ID_OPTIONS, [this](UINT) { OnOptions(); });
    AddUpdateHandler(ID_OPTIONS, [](CCmdUI* ui) {
        QELLOBApp* model = Model();
        // A right of the user, not of an object: no id is passed, so the selection does not
        // matter.
        ui->Enable(model && model->getAuthorization("userOptions_view") == 0 ? TRUE : FALSE);
    });
    AddCommandRange(ID_MOVE_TO_FIRST, ID_MOVE_TO_LAST, [this](UINT id) { OnMoveTo(id); });
    AddCommandRange(ID_COPY_TO_FIRST, ID_COPY_TO_LAST, [this](UINT id) { OnCopyTo(id); });
    AddUpdateHandler(ID_NOTE_LIST, [this](CCmdUI* ui) { ui->Enable(Granted("notes_view", GetCurObj()) ? TRUE : FALSE); });
    AddUpdateHandlerRange(ID_MOVE_TO_FIRST, ID_MOVE_TO_LAST, [this](CCmdUI* ui) {
        ui->Enable(Granted("object_modify", GetCurObj()) && DestinationTypeOf(ui->m_nID, ID_MOVE_TO_FIRST) ? TRUE
                                                                                                           : FALSE);
    });
    AddUpdateHandlerRange(ID_COPY_TO_FIRST, ID_COPY_TO_LAST, [this](CCmdUI* ui) {
        ui->Enable(GetCurObj() && DestinationTypeOf(ui->m_nID, ID_COPY_TO_FIRST) ? TRUE : FALSE);
    });
}

const ObjType* CVeltrixView::DestinationTypeOf(UINT id, UINT first)
{
    QELLOBObj* obj = GetCurObj();
    // Tested before the subtraction below, as both are unsigned and a smaller id would wrap to a
    // huge index. With id = first + 2 the index is 2, the third parent type.
    if (!obj || id < first) return nullptr;
    QELLOBAppLock lock;
    const ObjType* type = obj->objType();
    const size_t index = id - first;
    return type && index < type->parentTypes().size() ? type->parentTypes()[index] : nullptr;
}

void CVeltrixView::BuildEditMenu(QMenu* popup, UINT index, BOOL bSysMenu)
{
    CQELObjectView::BuildEditMenu(popup, index, bSysMenu);
    if (!popup) return;
    QELLOBObj* obj = GetCurObj();
    const ObjType* type = nullptr;
    if (obj) {
        QELLOBAppLock lock;
        type = obj->objType();
    }
    const std::pair<const char*, UINT> submenus[] = {{"&Move Object To", ID_MOVE_TO_FIRST},
                                                     {"&Copy Object To", ID_COPY_TO_FIRST}};
    for (const auto& [title, first] : submenus) {
        QMenu* sub = Submenu(popup, title);
        if (!sub) continue;
        // Entries of the object that was current before must go: their ids would now be read
        // against another type.
        sub->clear();
        if (!type) continue;
        const ObjTypeList& parents = type->parentTypes();
        // Empty slots are skipped but still counted, so that id and index keep matching: parents
        // A, null, C give first + 0 and first + 2. The bound is the move range's width for both
        // submenus, so the copy range must be at least as wide.
        for (size_t i = 0; i < parents.size() && i <= ID_MOVE_TO_LAST - ID_MOVE_TO_FIRST; ++i)
            if (parents[i])
                MenuTables::AppendItem(sub, first + static_cast<UINT>(i), QString::fromStdString(parents[i]->descr()),
                                       this);
    }
    popup->addSeparator();
    MenuTables::AppendItem(popup, ID_FILTER, "F&ilter...", this);
}

void CVeltrixView::OnFilter()
{
    CFilterDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    MessageBox("Object types picked: " + Joined(dlg.SelectedTypeNames()) + ".\nStates they have in common: " +
                   Joined(dlg.CommonStates()) + ".\nThe view is not filtered: it shows all of its objects.",
               "Filter", MB_OK | MB_ICONINFORMATION);
}

void CVeltrixView::OnQuery()
{
    CQueryDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    QELString attribute = dlg.GetAttribute();
    // Only the part before the first tab is shown. A text without a tab stays whole, and one that
    // starts with a tab becomes empty and shows as "no attribute".
    if (const size_t tab = attribute.find('\t'); tab != QELString::npos) attribute = attribute.substr(0, tab);
    MessageBox("Object types picked: " + Joined(dlg.SelectedTypeNames()) + ".\nCondition: " +
                   (attribute.empty() ? QELString("no attribute") : attribute) + " " + dlg.GetOperator() + " " +
                   dlg.GetValue() + ".\nNo query was run: the view is unchanged.",
               "Query", MB_OK | MB_ICONINFORMATION);
}

void CVeltrixView::OnMoveTo(UINT id)
{
    // The reference keeps the object alive while the dialog is open, even if the tree lets go of
    // it meanwhile.
    RPQELLOBObj source = Held(GetCurObj());
    CMoveToDlg::MoveWithDialog(source, DestinationTypeOf(id, ID_MOVE_TO_FIRST), this);
}

void CVeltrixView::OnCopyTo(UINT id)
{
    RPQELLOBObj source = Held(GetCurObj());
    const ObjType* type = DestinationTypeOf(id, ID_COPY_TO_FIRST);
    if (!source || !type) return;
    CCopyToDlg dlg(source, type, this);
    if (dlg.DoModal() != IDOK) return;
    RPQELLOBObj dest = dlg.GetChosenDestination();
    if (!dest) return;
    MessageBox("Destination picked for " + NameOf(source) + ": " + NameOf(dest) +
                   ".\nNothing was copied: this console does not copy objects.",
               "Copy Object", MB_OK | MB_ICONINFORMATION);
}

void CVeltrixView::OnRecipientList()
{
    QELLOBObj* obj = GetCurObj();
    if (!obj) return;
    // One reference for the whole run of the dialog; dlg is declared later and so destroyed first,
    // before held gives the object up.
    RPQELLOBObj held(obj);
    obj->AddRef();
    CRecipientList dlg(this, held.get());
    dlg.DoModal();
}

void CVeltrixView::OnOptions()
{
    CPsOptions sheet("Options", this, 0);
    if (sheet.DoModal() != IDOK) return;
    // The view's alert notices follow the Alerts page as the operator left it.
    const auto* page = dynamic_cast<const CPgOptionsAlerts*>(sheet.GetAlertsPage());
    if (!page) return;
    // Starting from the current settings keeps any field the page does not set.
    AlertSettings settings = GetAlertSettings();
    settings.redAlerts = page->m_bRedAlerts;
    settings.yellowAlerts = page->m_bYellowAlerts;
    settings.activateApp = page->m_bActiveAppOnAlert;
    settings.sound = page->m_bSound;
    settings.background = page->m_bExecAsBackgroundTask;
    settings.objectGroup = page->m_nObjectGroup;
    settings.exePathname = page->m_strExePathname;
    settings.exeArguments = page->m_strExeArguments;
    SetAlertSettings(settings);
}

void CVeltrixView::OnNoteList()
{
    // Checked again here, so the command does not rely on the menu state. With no current object
    // Granted is false as well, and the same message appears.
    if (!Granted("notes_view", GetCurObj())) {
        MessageBox("Your user id does not have permission to view notes.", "Access Denied", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CNoteDlg dlg(this);
    dlg.DoModal();
}
