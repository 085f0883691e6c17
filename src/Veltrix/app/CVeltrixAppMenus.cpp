// The application's part of the server-supplied object menus: the menu
// cache, building menus from the items, carrying out a chosen item and
// enabling the items.
#include <algorithm>

#include <QAction>
#include <QMenu>

#include "CActiveXCtl.h"
#include "CCmdUI.h"
#include "CMainFrame.h"
#include "CQELObjectView.h"
#include "CountedRef.h"
#include "CVeltrixApp.h"
#include "PageFactories.h"
#include "DynamicMenu.h"
#include "DynamicMenuCache.h"
#include "MenuTables.h"
#include "ObjMacros.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELVField.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

// Turns the items of an object's DynamicMenu into Qt menus and later enables or carries out a
// chosen item. GetDynamicMenu finds or makes the menu for an object, and BuildDynamicMenu walks
// its items and writes refused, programMissing and popup into them. OnUpdateDynamicMenuItem reads
// those marks when a menu asks for its state, so a build has to come first. OnDynamicMenuCommand
// picks the action by the item's flags; for the kinds that open a view it first leaves text in the
// pending fields, which the new view must take while it opens.
enum : UINT {
    IDS_CANNOT_CREATE_WEB_VIEW = 61537,
    IDS_CONTROL_NOT_ALLOWED = 61591,
};

const StringTable::Entries s_strings{
    {IDS_CANNOT_CREATE_WEB_VIEW, "Cannot create Web view for %s: %s"},
    {IDS_CONTROL_NOT_ALLOWED, "The control \"%s\" is not one that this workstation may show."},
};

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

}  // namespace

// ------------------------------------------------------------ the cache

std::shared_ptr<DynamicMenu> CVeltrixApp::GetDynamicMenu(QELLOBObj* obj)
{
    if (!obj) return nullptr;
    ObjID id;
    {
        QELLOBAppLock lock;
        id = obj->objID();
    }
    // Held as a shared pointer, so the caller's menu stays alive even if the cache lets it go.
    // Cached and new menus are both refreshed before use.
    std::shared_ptr<DynamicMenu> menu = m_pMenuCache->Find(id);
    if (!menu) {
        menu = std::make_shared<DynamicMenu>(id);
        m_pMenuCache->Insert(menu);
    }
    menu->Refresh(obj);
    return menu;
}

const NamedCommand* CVeltrixApp::FindNamedCommand(const QELString& name) const
{
    for (const NamedCommand& c : m_namedCommands)
        if (c.name == name) return &c;
    return nullptr;
}

// ------------------------------------------------------------ building

BOOL CVeltrixApp::BuildDynamicMenu(CQELObjectView* view, DynamicMenu* menu, QMenu* target, const char* itemName,
                                   BOOL recurse, BOOL skipMarked)
{
    if (!menu || !view || !target) return FALSE;
    QELLOBObj* obj = view->GetCurObj(nullptr, 0);
    ObjID id;
    if (obj) {
        QELLOBAppLock lock;
        id = obj->objID();
    }
    // Maps a submenu's name to its Qt menu, and an item goes into the menu its Parent() names. A
    // submenu therefore has to come before its children in the list, or they find no popup and are
    // left out.
    std::map<QELString, QMenu*> popups;
    if (itemName) {
        // A build for one submenu starts from the popup an earlier build stored; items under other
        // parents find no entry and are passed over.
        DynamicMenuItem* named = menu->FindItemByName(itemName);
        if (!named || (skipMarked && named->Has(DynamicMenuItem::kNotInContextMenu))) return FALSE;
        popups[itemName] = named->popup;
    } else {
        popups[QELString()] = target;
    }
    CWnd* main = AfxGetMainWnd();
    // The submenus this build made, in order, with the menus they went into.
    std::vector<std::pair<DynamicMenuItem*, QMenu*>> made;
    // Remembers the answer for the last right, so a run of items with the same right asks once:
    // rights A, A, B, A make three queries.
    QELString lastRight;
    bool lastRefused = false;
    bool checked = false;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        DynamicMenuItem* item = menu->GetItem(i);
        // Guarded item by item, so a failure costs one entry and not the rest of the menu.
        try {
            if (skipMarked && item->Has(DynamicMenuItem::kNotInContextMenu)) continue;
            const QELString right = item->Permission();
            // The items live on in the cached menu, so marks of an earlier build are cleared
            // first.
            item->refused = false;
            if (!right.empty()) {
                if (!checked || right != lastRight) {
                    QELLOBApp* model = Model();
                    lastRefused = !model || model->getAuthorization(right.c_str(), nullptr, obj ? &id : nullptr) != 0;
                    lastRight = right;
                    checked = true;
                }
                item->refused = lastRefused;
            }
            // Left out, or kept but greyed if so flagged. When a submenu is left out its name
            // never enters popups, so its children go with it.
            if (item->refused && !item->Has(DynamicMenuItem::kGrayWhenRefused)) continue;
            auto where = popups.find(item->Parent());
            QMenu* popup = where == popups.end() ? nullptr : where->second;
            if (!popup) continue;
            if (item->Has(DynamicMenuItem::kNamedBuilder)) {
                // A builder is given the item alone, so the menu to fill travels in its popup
                // field.
                item->popup = popup;
                const NamedCommand* builder = FindNamedCommand(item->Action());
                if (builder && builder->builder && builder->run) builder->run(item);
            } else if (item->Has(DynamicMenuItem::kSubmenu)) {
                if (!recurse) continue;
                QMenu* sub = popup->addMenu(QString::fromStdString(item->Label()));
                sub->setEnabled(!item->refused);
                // Refreshes the entries' state each time the submenu opens. With sub as context,
                // the connection ends when that menu is deleted.
                QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, main] { MenuTables::UpdateMenu(sub, main); });
                item->popup = sub;
                popups[item->Name()] = sub;
                made.emplace_back(item, popup);
            } else if (item->Has(DynamicMenuItem::kSeparator)) {
                popup->addSeparator();
            } else {
                item->programMissing = false;
                if (item->Has(DynamicMenuItem::kStartProgram)) {
                    const std::vector<QELString> argv = ObjMacros::CommandLine(obj, item->Action());
                    // An empty command line is tested first, since argv[0] exists only otherwise.
                    item->programMissing = argv.empty() || ObjMacros::FindProgram(argv[0]).empty();
                    if (item->programMissing && !item->Has(DynamicMenuItem::kKeepWithoutProgram)) continue;
                }
                QAction* a =
                    MenuTables::AppendItem(popup, item->CommandId(), QString::fromStdString(item->Label()), main);
                a->setEnabled(!item->refused && !item->programMissing);
            }
        } catch (...) {
            Log(4, __LINE__, "CVeltrixApp::BuildDynamicMenu: item " + std::to_string(item->itemId) + " (" +
                                 item->Name() + ") of the menu of " + menu->GetObjID().asString() +
                                 " could not be added; left out.");
        }
    }
    // A submenu that received nothing (no child had its right, a builder
    // found nothing to offer) is not offered; the last made go first, so
    // that a submenu holding only empty ones goes too.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        // If A holds just B and B is empty, B is taken out of A first, and A is then found empty
        // too.
        auto [item, parent] = *it;
        QMenu* sub = item->popup;
        const QList<QAction*> actions = sub->actions();
        if (std::any_of(actions.begin(), actions.end(), [](QAction* a) { return !a->isSeparator(); })) continue;
        parent->removeAction(sub->menuAction());
        // Builder items inside the submenu point to it as well, so all items are searched; a
        // pointer left behind would dangle in the cached menu.
        for (int i = 0; i < menu->GetItemCount(); ++i)
            if (menu->GetItem(i)->popup == sub) menu->GetItem(i)->popup = nullptr;
        delete sub;
    }
    return FALSE;
}

// ------------------------------------------------------------ carrying out

BOOL CVeltrixApp::StartObjectProgram(QELLOBObj* obj, const QELString& templ)
{
    return ObjMacros::StartAllowedProgram(ObjMacros::CommandLine(obj, templ)) ? TRUE : FALSE;
}

// Carries out a chosen item on the object the menu was made for, found by id, and not on the
// current selection. The flags are tested in a fixed order and the first match wins: an item
// marked both kStartProgram and kNamedCommand starts the program.
void CVeltrixApp::OnDynamicMenuCommand(CQELObjectView* view, const ObjID& menuObj, DynamicMenuItem* item)
{
    QELLOBApp* model = GetModel();
    if (!view || !item || !model || menuObj.isNull()) return;
    RPQELLOBObj held;
    {
        QELLOBAppLock lock;
        // The reference is taken under the lock and kept for the whole call, including dialogs it
        // opens.
        held = Counted(dynamic_cast<QELLOBObj*>(model->findObjInMemory(menuObj)));
    }
    QELLOBObj* obj = held.get();
    if (!obj) {
        Log(3, __LINE__, "CVeltrixApp::OnDynamicMenuCommand: the object " + menuObj.asString() +
                             " of the menu is gone; nothing done.");
        return;
    }
    const QELString action = item->Action();
    auto expanded = [&](int flags = 0) {
        QELString out;
        SubstituteObjMacros(obj, out, action.c_str(), flags);
        return out;
    };
    // What a view did not take when it opened (it failed, or no view was
    // made) is not left for the next view of another kind.
    struct DropPending {
        CVeltrixApp* app;
        ~DropPending()
        {
            // Taking the values empties them. This runs on every return from here on, so a view
            // has to take them before its opening call comes back.
            app->TakePendingAdditionalInfo();
            app->TakePendingViewSource();
        }
    } dropPending{this};
    const uint32_t f = item->flags;
    if (f & DynamicMenuItem::kSubmenu) return;
    if (f & DynamicMenuItem::kStartProgram) {
        StartObjectProgram(obj, action);
    } else if (f & DynamicMenuItem::kActiveXDialog) {
        const QELString text = expanded();
        const size_t blank = text.find(' ');
        // The text splits at the first blank: "Vendor.Gauge.1 host=A" gives the control
        // Vendor.Gauge.1 and the rest host=A. The name is checked after macro expansion, in the
        // form that will be opened.
        const QELString progID = text.substr(0, blank);
        if (!CActiveXCtl::IsAllowed(progID)) {
            PromptService::MessageBox(nullptr, FormatStringV(IDS_CONTROL_NOT_ALLOWED, progID.c_str()), QELString(),
                                      MB_ICONERROR);
            return;
        }
        view->OpenActiveXDialog(obj, progID, blank == QELString::npos ? QELString() : text.substr(blank + 1));
    } else if (f & DynamicMenuItem::kNamedCommand) {
        const NamedCommand* command = FindNamedCommand(action);
        if (command && !command->builder && command->run) command->run(item);
    } else if (f & DynamicMenuItem::kWebView) {
        const QELString url = expanded(ObjMacros::kEscapeURL);
        // Tested on the expanded text, as macros may supply the start of the address; rfind at
        // position 0 matches nowhere else.
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            Log(3, __LINE__, "CVeltrixApp::OnDynamicMenuCommand: not an http or https address; refused.");
            return;
        }
        // The second argument tells whether expansion changed the text; an address that comes out
        // unchanged passes false.
        SetPendingViewSource(url, url != action);
        OpenViewOfObject(kViewWeb, IDS_CANNOT_CREATE_WEB_VIEW, obj);
    } else if (f & (DynamicMenuItem::kMethodView | DynamicMenuItem::kHyperView | DynamicMenuItem::kGraphView)) {
        // Set before the view is opened, because the view fetches it while opening.
        SetPendingAdditionalInfo(expanded());
        OpenObjectView(obj, (f & DynamicMenuItem::kMethodView)  ? kViewMethodResultsForm
                            : (f & DynamicMenuItem::kHyperView) ? kViewHyper
                                                                : kViewGraph);
    } else if (f & DynamicMenuItem::kActiveXView) {
        const size_t blank = action.find(' ');
        // Unlike the dialog case, the control's name comes from the unexpanded action; macros are
        // applied to the rest alone.
        const QELString progID = action.substr(0, blank);
        if (!CActiveXCtl::IsAllowed(progID)) {
            PromptService::MessageBox(nullptr, FormatStringV(IDS_CONTROL_NOT_ALLOWED, progID.c_str()), QELString(),
                                      MB_ICONERROR);
            return;
        }
        if (blank != QELString::npos) {
            QELString rest;
            SubstituteObjMacros(obj, rest, action.substr(blank + 1).c_str(), 0);
            SetPendingAdditionalInfo(rest);
        }
        SetPendingViewSource(progID);
        OpenViewOfObject(kViewActiveX, IDS_CANNOT_CREATE_ACTIVEX_VIEW, obj);
    } else if (f & DynamicMenuItem::kMethod) {
        ExecuteMethodOn(obj, action, item->Label(), TRUE, TRUE);
    } else if (f & DynamicMenuItem::kMethodTextView) {
        SetPendingAdditionalInfo(expanded());
        OpenObjectView(obj, kViewMethodResultsText);
    }
}

BOOL CVeltrixApp::OpenViewOfCurrentObject(ViewType viewType, UINT failureId, CQELObjectView* view)
{
    if (!view) view = GetActiveObjectView();
    // Without a view or current object this passes null, and OpenViewOfObject returns FALSE
    // without a message.
    return OpenViewOfObject(viewType, failureId, view ? view->GetCurObj(nullptr, 0) : nullptr);
}

BOOL CVeltrixApp::OpenViewOfObject(ViewType viewType, UINT failureId, QELLOBObj* obj)
{
    CWaitCursor wait;
    if (!obj) return FALSE;
    ObjID id;
    QELString code, name;
    {
        // Copies what the call and the message need, so the view is opened with the lock released.
        QELLOBAppLock lock;
        id = obj->objID();
        name = obj->name();
        if (const ObjType* type = obj->objType()) code = type->asString();
    }
    if (OpenViewByObjID(viewType, id)) return TRUE;
    PromptService::MessageBox(nullptr, FormatStringV(failureId, code.c_str(), name.c_str()), QELString(), MB_OK);
    return FALSE;
}

// ------------------------------------------------------------ enabling

void CVeltrixApp::OnUpdateDynamicMenuItem(CCmdUI* pCmdUI, CQELObjectView* view)
{
    if (!view) view = GetActiveObjectView();
    QELLOBObj* obj = view ? view->GetCurObj(nullptr, 0) : nullptr;
    DynamicMenu* menu = view ? view->GetLoadedMenu() : nullptr;
    DynamicMenuItem* item = obj && menu ? menu->FindItemByCommand(pCmdUI->m_nID) : nullptr;
    if (!item) return;
    // Starts from the marks of the last build; the tests below can turn the item off but not back
    // on.
    BOOL enable = !item->refused && !item->programMissing;
    if (enable && item->Name() == "TakeOwnership") {
        QELLOBAppLock lock;
        QELTreeObj* instance = obj->instance();
        const QELVField* state = instance ? instance->findAttribute("AlertStateID") : nullptr;
        // Greyed when the attribute is a long with the value 1; a missing attribute or another
        // type leaves the item as it was.
        if (state && state->value().type() == QELV_LONG && state->value().asLong() == 1) enable = FALSE;
    }
    // The excluded flags are those OnDynamicMenuCommand tests earlier, so the item is judged by
    // the kind that would actually run.
    if (item->Has(DynamicMenuItem::kNamedCommand) &&
        !item->Has(DynamicMenuItem::kStartProgram | DynamicMenuItem::kActiveXDialog | DynamicMenuItem::kSubmenu)) {
        const NamedCommand* command = FindNamedCommand(item->Action());
        if (!command || command->builder || (command->available && !command->available())) enable = FALSE;
    }
    if (item->Has(DynamicMenuItem::kActiveXDialog) &&
        !item->Has(DynamicMenuItem::kStartProgram | DynamicMenuItem::kSubmenu) && !CQELObjectView::HasActiveXDialogMaker())
        enable = FALSE;
    // A performance monitor's connection may be acted on only when its
    // monitor or resource is ready for it.
    const QELString name = item->Name();
    // Asked for items still enabled, so the answer cannot override a refusal.
    if (enable && (name == "Pavis/390_PerfMonConnect" || name == "Pavis/390_PerfMonDisconnect" ||
                   name == "Pavis/390_PerfMonRecycle"))
        enable = IsMonitorConnectEnabled(obj, item);
    // A view kind without a window in this console.
    const std::pair<uint32_t, ViewType> views[] = {
        {DynamicMenuItem::kWebView, kViewWeb},       {DynamicMenuItem::kMethodView, kViewMethodResultsForm},
        {DynamicMenuItem::kHyperView, kViewHyper},   {DynamicMenuItem::kGraphView, kViewGraph},
        {DynamicMenuItem::kActiveXView, kViewActiveX}, {DynamicMenuItem::kMethodTextView, kViewMethodResultsText}};
    for (const auto& [flag, type] : views)
        if (item->Has(flag) && !item->Has(DynamicMenuItem::kStartProgram | DynamicMenuItem::kActiveXDialog |
                                          DynamicMenuItem::kNamedCommand) &&
            !GetViewTemplate(type))
            enable = FALSE;
    pCmdUI->Enable(enable);
}
