// The LOB tree's object menu against the stand-in servers in this process
// with the sample enterprise: a right click brings the server's items (those
// needing a right the operator lacks greyed or left out, a missing program
// left out or greyed), method items run the demo methods and say so in the
// status bar, a failing method is reported, start-program items start only
// allowed programs with each expanded placeholder one argument, a raised
// menu version brings new rows, a bad row is left out, and a view's menu
// survives the cache's eviction.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QMenuBar>
#include <QTest>
#include <QPushButton>

#include <algorithm>
#include <set>

#include <QTreeView>
#include <QLabel>
#include <QListView>
#include <QAction>
#include <QMenu>
#include <fstream>
#include <thread>

#include "LobLiveFixture.h"
#include "ObjectViewMenu.h"
#include "ResourceIds.h"
#include "CEditObjTypes.h"
#include "CommandState.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "CWebView.h"
#include "CActiveXDialog.h"
#include "ConsoleRegistration.h"
#include "HelpService.h"
#include "DemoViewControl.h"
#include "support/LayoutCheck.h"
#include "CCmdUI.h"
#include "CDocTemplate.h"
#include "CMDIChildWnd.h"
#include "CMethodInfoDlg.h"
#include "CMethodResultsFormView.h"
#include "CMethodResultsTextView.h"
#include "CPsObjProperties.h"
#include "CQELAttributePage.h"
#include "CQELDocument.h"
#include "DynamicMenu.h"
#include "DynamicMenuCache.h"
#include "MenuMethods.h"
#include "MethodParams.h"
#include "MenuTables.h"
#include "ObjMacros.h"
#include "PopupMenu.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELRegKey.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "SqliteDb.h"
#include "XCMETHOD_PARAMS.h"

namespace {

std::filesystem::path P(const QELString& s) { return std::filesystem::path(std::string(s)); }

const ObjID kPayroll(1, 12);       // LOB-1
const ObjID kPayrollSysa(10, 12);  // LOB-10, the entry of SYSA in Payroll
const ObjID kSysa(1, 20);          // MVSS-1
const ObjID kTrading(2, 12);       // LOB-2
const ObjID kTradingSysb(20, 12);  // LOB-20, the entry of SYSB in Trading
constexpr UINT kCommand = DynamicMenuItem::kFirstCommand;

// What a menu showed: each command item's text and whether it was enabled,
// with the path of the popups it is in.
struct Shown {
    std::map<QString, bool> items;  // "Methods/&Ping Server" -> enabled
    std::set<QString> submenus;     // "Methods", "Demos", ...
    bool Has(const char* path) const { return items.count(path) != 0; }
    bool Enabled(const char* path) const { return items.count(path) && items.at(path); }
    bool HasUnder(const char* prefix) const
    {
        for (const auto& [path, enabled] : items)
            if (path.startsWith(prefix)) return true;
        return false;
    }
};

void Collect(QMenu& menu, const QString& prefix, Shown& shown)
{
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        if (QMenu* sub = a->menu()) {
            emit sub->aboutToShow();
            shown.submenus.insert(prefix + QString(sub->title()).remove('&'));
            Collect(*sub, prefix + QString(sub->title()).remove('&') + "/", shown);
        } else {
            shown.items[prefix + a->text()] = a->isEnabled();
        }
    }
}

class LobTreeMenuTest : public lobtest::LobLiveFixture {
protected:
    void BeforeConsole() override
    {
        QELRegKey(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\" + ObjMacros::kAllowListKey, 1);
        // Registered as an installation registers the console: hosted
        // controls read the objects they are handed.
        EXPECT_EQ(ConsoleRegistration::Register(), S_OK);
    }
    void AfterLogin() override
    {
        view = Open(kPayroll);
        ASSERT_NE(view, nullptr);
        Select(kPayrollSysa);
    }
    void BeforeStop() override
    {
        PopupMenu::SetPicker(nullptr);
        QELRegKey(HKEY_LOCAL_MACHINE, CVeltrixApp::kProductKey).DeleteKey(ObjMacros::kAllowListKey);
    }
    void Select(const ObjID& id)
    {
        HTREEITEM item = view->GetTreeItemDict().firstItem(id);
        ASSERT_NE(item, nullptr);
        view->SelectTreeItem(item);
    }
    // Right-clicks the selected item; the picker sees the menu, records it
    // and chooses the item of that text path (none: ""). What happens while
    // the menu is up (a live update) runs before the choice.
    Shown RightClick(const QString& choose = QString(), const std::function<void()>& meanwhile = nullptr)
    {
        Shown shown;
        PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
            Collect(menu, "", shown);
            if (meanwhile) meanwhile();
            for (QAction* a : AllActions(menu))
                if (Path(menu, a) == choose) return MenuTables::CommandId(a);
            return 0;
        });
        // A click in a window makes it the active one.
        if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) child->MDIActivate();
        uitest::ProcessEvents();
        CTreeCtrl& tree = view->GetTreeCtrl();
        QRect r;
        tree.GetItemRect(tree.GetSelectedItem(), r, TRUE);
        view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(r.center().x(), r.center().y()));
        PopupMenu::SetPicker(nullptr);
        uitest::ProcessEvents();
        return shown;
    }
    static std::vector<QAction*> AllActions(QMenu& menu)
    {
        std::vector<QAction*> all;
        for (QAction* a : menu.actions()) {
            if (QMenu* sub = a->menu()) {
                for (QAction* s : AllActions(*sub)) all.push_back(s);
            } else if (!a->isSeparator()) {
                all.push_back(a);
            }
        }
        return all;
    }
    static QString Path(QMenu& top, QAction* action)
    {
        QString path = action->text();
        for (QObject* o = action->parent(); o && o != &top; o = o->parent())
            if (auto* m = qobject_cast<QMenu*>(o)) path = QString(m->title()).remove('&') + "/" + path;
        return path;
    }
    // A menu row of the server for every class.
    void AddRow(int seq, const char* name, int itemId, const char* label, const std::string& action, int flags,
                const char* cid = "ROOT")
    {
        store->db()
            .prepare("INSERT INTO menu_item(seq, cid, name, item_id, label, action, flags) VALUES (?,?,?,?,?,?,?)")
            .bind(1, seq)
            .bind(2, cid)
            .bind(3, name)
            .bind(4, itemId)
            .bind(5, label)
            .bind(6, action)
            .bind(7, flags)
            .run();
    }
    // A program that writes its arguments, one a line, to a file.
    QELString Recorder(const char* fileName)
    {
        const QELString script = data / fileName;
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << script
                              << ".args\"\n";
        std::filesystem::permissions(P(script), std::filesystem::perms::owner_all);
        return script;
    }
    static std::vector<QELString> Lines(const QELString& path)
    {
        std::vector<QELString> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static bool WaitForFile(const QELString& path)
    {
        for (int i = 0; i < 200 && !std::filesystem::exists(P(path)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::filesystem::exists(P(path));
    }
    void Allow(const QELString& program)
    {
        QELRegKey(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\" + ObjMacros::kAllowListKey, 1)
            .SetValue(program, 1UL);
    }
    QELString Status() { return app->GetMainFrame()->GetStatusText(); }
    // The pointer comes to the menu bar's item: whether the item is offered.
    bool MenuBarItemOffered(const QString& text)
    {
        QMenuBar* bar = app->GetMainFrame()->GetMainWindow()->menuBar();
        for (QAction* item : bar->actions()) {
            if (item->text() != text) continue;
            QMouseEvent move(QEvent::MouseMove, QPointF(bar->actionGeometry(item).center()),
                             QPointF(bar->mapToGlobal(bar->actionGeometry(item).center())), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(bar, &move);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(bar, &leave);
            return item->isEnabled();
        }
        ADD_FAILURE() << "no menu bar item " << text.toStdString();
        return false;
    }
    std::vector<CDocument*> Docs(ViewType type)
    {
        CDocTemplate* tmpl = app->GetViewTemplate(type);
        return tmpl ? tmpl->GetDocuments() : std::vector<CDocument*>();
    }
    // Chooses the item and answers the document it opened of the view
    // type (null, with a failure, when it opened none or more).
    CQELDocument* Choose(const QString& path, ViewType type)
    {
        const size_t before = Docs(type).size();
        RightClick(path);
        const std::vector<CDocument*> docs = Docs(type);
        if (docs.size() != before + 1) {
            ADD_FAILURE() << path.toStdString() << ": " << docs.size() - before << " windows opened"
                          << (prompts.boxes.empty() ? QELString() : ", told: " + prompts.boxes.back().text);
            return nullptr;
        }
        return dynamic_cast<CQELDocument*>(docs.back());
    }
    template <class View>
    static View* ViewOf(CQELDocument* doc)
    {
        return doc && !doc->GetViews().empty() ? dynamic_cast<View*>(doc->GetViews().front()) : nullptr;
    }
    // The LOB tree stays the active view, as when the operator comes back to it.
    void Close(CDocument* doc)
    {
        if (doc) doc->OnCloseDocument();
        uitest::ProcessEvents();
    }
    // Another operator renames the object; the console hears of it.
    void RenameOnServer(const ObjID& id, const QELString& name)
    {
        ASSERT_TRUE(store->renameObj(StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())},
                                     name));
        ASSERT_TRUE(uitest::ProcessUntil(
            [&] {
                QELLOBObj* obj = Find(id);
                QELLOBAppLock lock;
                return obj && obj->name() == name;
            },
            15000));
    }

    CVeltrixView* view = nullptr;
};

TEST_F(LobTreeMenuTest, ARightClickShowsTheServersItemsByTheOperatorsRights)
{
    const Shown shown = RightClick();
    EXPECT_TRUE(shown.Enabled("&Properties...\tAlt+Enter"));
    EXPECT_TRUE(shown.Has("&Delete...\tDel")) << "greyed, not left out";
    EXPECT_FALSE(shown.Enabled("&Delete...\tDel")) << "the operator may not delete";
    EXPECT_FALSE(shown.Enabled("&Rename...")) << "nor rename";
    EXPECT_TRUE(shown.Enabled("Methods/&Ping Server"));
    EXPECT_TRUE(shown.Enabled("Methods/&Echo Name..."));
    EXPECT_FALSE(shown.Has("Programs/&Absent Tool")) << "a missing program is left out";
    EXPECT_TRUE(shown.Has("Programs/Absent Tool (&kept)"));
    EXPECT_FALSE(shown.Enabled("Programs/Absent Tool (&kept)"));
    EXPECT_TRUE(shown.Has("LOB &Entry Name")) << "the LOB entry's own class row";
    EXPECT_FALSE(shown.HasUnder("File/") || shown.HasUnder("View/")) << "File and View are for the frame's menus";
    EXPECT_TRUE(shown.Has("&Web Page"));
    EXPECT_TRUE(shown.Enabled("Ta&ke Ownership...")) << "a red object, and the note editor";

    // A physical object in the tree gets no LOB entry row.
    CTreeCtrl& tree = view->GetTreeCtrl();
    HTREEITEM entry = view->GetTreeItemDict().firstItem(kPayrollSysa);
    ASSERT_TRUE(tree.Expand(entry, TVE_EXPAND));
    HTREEITEM child = tree.GetChildItem(entry);
    ASSERT_NE(child, nullptr);
    view->SelectTreeItem(child);
    EXPECT_FALSE(RightClick().Has("LOB &Entry Name"));
}

// Empty space under the last item: the small menu, and no item in it that
// would do nothing when chosen.
TEST_F(LobTreeMenuTest, TheEmptySpaceMenuOffersNoItemWithoutAnAction)
{
    Shown shown;
    bool asked = false;
    PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
        asked = true;
        Collect(menu, "", shown);
        return 0;
    });
    if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) child->MDIActivate();
    uitest::ProcessEvents();
    QWidget* viewport = view->GetTreeCtrl().GetTree()->viewport();
    const QPoint below(4, viewport->height() - 4);
    view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(below.x(), below.y()));
    PopupMenu::SetPicker(nullptr);
    uitest::ProcessEvents();
    ASSERT_TRUE(asked) << "no menu on empty space";
    EXPECT_TRUE(shown.Enabled("&Font..."));
    EXPECT_TRUE(shown.Has("&Large Icons")) << "shown as the tree's menu lists it";
    EXPECT_FALSE(shown.Enabled("&Large Icons")) << "a tree has no icon sizes to change";
}

// The server's File menu replaces the frame's while an object view is
// active: the operator still finds every file command there, Exit included,
// in the frame's own order and with its texts (the recent workspaces come
// from the server's builder in place of the frame's entry).
TEST_F(LobTreeMenuTest, TheFramesFileMenuFromTheServerKeepsTheFileCommands)
{
    std::vector<QString> texts;
    for (QAction* a : app->GetMainFrame()->GetMainWindow()->menuBar()->actions()) {
        if (!a->menu() || a->text() != "&File") continue;
        emit a->menu()->aboutToShow();
        for (QAction* item : a->menu()->actions())
            if (!item->isSeparator()) texts.push_back(item->text());
    }
    std::vector<QString> frames;
    for (const MenuEntry* e = kObjectViewMenu; e->kind != MenuEntry::EndPopup; ++e)
        if (e->kind == MenuEntry::Item && e->id != ID_FILE_MRU_FILE1) frames.push_back(e->text);
    ASSERT_GE(frames.size(), 8u);
    auto at = texts.begin();
    for (const QString& text : frames) {
        at = std::find(at, texts.end(), text);
        ASSERT_NE(at, texts.end()) << text.toStdString() << " in the frame's order";
    }
}

TEST_F(LobTreeMenuTest, MethodItemsRunTheMethodAndSaySo)
{
    RightClick("Methods/&Ping Server");
    EXPECT_EQ(Status(), "Method 'Ping Server' executed successfully.");
    EXPECT_TRUE(prompts.boxes.empty());

    RightClick("Methods/&Failing Method");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("disk full"), QELString::npos) << prompts.boxes[0].text;
    // The server's words as an error: not where the console noticed it, nor its parameters.
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(prompts.boxes[0].text, "Could not run the method \"Failing Method\".\n\nThe demo method failed: disk full")
        << "named as the menu reads";
    for (const char* internal : {"RPC error", "mparams", ".cpp,", "DemoFail"})
        EXPECT_EQ(prompts.boxes[0].text.find(internal), QELString::npos) << internal;
    EXPECT_EQ(Status(), "Method 'Ping Server' executed successfully.") << "a failure says no success";
}

TEST_F(LobTreeMenuTest, EchoReceivesEachValueAsTyped)
{
    RenameOnServer(kPayrollSysa, "a\" b, c");
    QELLOBObj* obj = Find(kPayrollSysa);
    ASSERT_NE(obj, nullptr);
    const struct {
        const char* text;
        bool ok;
        const char* echo;
        long outputs;  // values of the output Echo the server received
    } cases[] = {
        {"DemoEcho Text=\"x, y z\" Count=3", true, "Text=x, y z;Count=3;Amount=-;Ratio=-", 1},
        {"DemoEcho,@Amount=12.5,Ratio=0.25", true, "Text=-;Count=-;Amount=12.5000;Ratio=0.2500", 1},
        {"DemoEcho Text=\"say \"\"hi\"\"\"", true, "Text=say \"hi\";Count=-;Amount=-;Ratio=-", 1},
        {"DemoEcho Text=\"%name%\" Count=%id%", true, "Text=a\" b, c;Count=10;Amount=-;Ratio=-", 1},
        // An output the text gives goes with the text's value first, then empty.
        {"DemoEcho Text=\"1\" Echo=\"mine\"", true, "Text=1;Count=-;Amount=-;Ratio=-;Echo=mine", 2},
        {"DemoEcho Count", false, nullptr, 0},
        {"DemoEcho Nothing=1", false, nullptr, 0},
        {"DemoEcho ,Count=1", false, nullptr, 0},
    };
    for (const auto& c : cases) {
        prompts.boxes.clear();
        tagMETHOD_PARAMS* result = nullptr;
        std::vector<const MethodParamRow*> outputs;
        const BOOL ok = app->InvokeMethod(obj, c.text, &result, nullptr, &outputs, obj);
        EXPECT_EQ(ok != FALSE, c.ok) << c.text;
        if (c.ok) {
            ASSERT_NE(result, nullptr) << c.text;
            EXPECT_EQ(QELMethodParam(result, 0).value().asString(), c.echo) << c.text;
            EXPECT_EQ(QELMethodParam(result, 1).value().asLong(), c.outputs) << c.text;
            ASSERT_EQ(outputs.size(), 1u);
            EXPECT_EQ(outputs[0]->name, "Echo");
        } else {
            ASSERT_EQ(prompts.boxes.size(), 1u) << c.text;
            EXPECT_EQ(prompts.boxes[0].text, "Method parameters formatted incorrectly.");
        }
        XCMETHOD_PARAMS::release(result);
    }
    prompts.boxes.clear();
    EXPECT_FALSE(app->InvokeMethod(obj, "NoSuchMethod", nullptr));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Method Not Defined");
}

TEST_F(LobTreeMenuTest, AllowedProgramsStartWithEachPlaceholderOneArgument)
{
    const QELString allowed = Recorder("allowed.sh");
    const QELString refused = Recorder("refused.sh");
    Allow(allowed);
    AddRow(1000, "RunAllowed", 100, "Run &Allowed", allowed + " --name %name% \"%parentname%\" %id%", 2);
    AddRow(1010, "RunRefused", 101, "Run &Refused", refused + " %name%", 2);
    // Program and method both: the program goes first.
    AddRow(1020, "Both", 102, "&Both", allowed + " both", 2 | 0x1000);
    MenuMethods::raiseMenuVersion(*store, "ROOT");
    RenameOnServer(kPayrollSysa, "a\" b");

    RightClick("Run &Allowed");
    ASSERT_TRUE(WaitForFile(allowed + ".args"));
    EXPECT_EQ(Lines(allowed + ".args"), (std::vector<QELString>{"--name", "a\" b", "Payroll", "10"}));

    RightClick("Run &Refused");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("is not one that this workstation may start"), QELString::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(P(refused + ".args")));

    std::filesystem::remove(P(allowed + ".args"));
    const QELString before = Status();
    RightClick("&Both");
    ASSERT_TRUE(WaitForFile(allowed + ".args"));
    EXPECT_EQ(Lines(allowed + ".args"), (std::vector<QELString>{"both"}));
    EXPECT_EQ(Status(), before) << "no method ran";
}

TEST_F(LobTreeMenuTest, AnItemActsOnTheObjectWhoseMenuItCameFromThoughTheSelectionMoved)
{
    const QELString allowed = Recorder("allowed.sh");
    Allow(allowed);
    AddRow(1000, "RunAllowed", 100, "Run &Allowed", allowed + " %id%", 2);
    MenuMethods::raiseMenuVersion(*store, "ROOT");
    // While the menu of SYSA's entry is up the selection moves to the line
    // of business.
    RightClick("Run &Allowed", [&] { Select(kPayroll); });
    ASSERT_TRUE(WaitForFile(allowed + ".args"));
    EXPECT_EQ(Lines(allowed + ".args"), (std::vector<QELString>{"10"}));
    EXPECT_EQ(view->GetCurObj(nullptr, 0), Find(kPayroll)) << "the selection did move";
}

TEST_F(LobTreeMenuTest, ARaisedVersionBringsNewRowsAndABadRowIsLeftOut)
{
    RightClick();  // the console holds the menu of the server's version
    AddRow(1000, "Later", 200, "&Later", "_DemoPing", 0x1000);
    AddRow(1010, "Wraps", 0x1007, "&Wraps", "_DemoPing", 0x1000);  // would take Ping's command
    AddRow(1020, "Twice", 7, "T&wice", "_DemoPing", 0x1000);
    EXPECT_FALSE(RightClick().Has("&Later")) << "the console's version is the server's";
    MenuMethods::raiseMenuVersion(*store, "ROOT");
    const Shown shown = RightClick();
    EXPECT_TRUE(shown.Enabled("&Later"));
    EXPECT_FALSE(shown.Has("&Wraps"));
    EXPECT_FALSE(shown.Has("T&wice"));
    EXPECT_TRUE(shown.Enabled("Methods/&Ping Server"));
    RightClick("Methods/&Ping Server");
    EXPECT_EQ(Status(), "Method 'Ping Server' executed successfully.");
}

TEST_F(LobTreeMenuTest, AViewsMenuOutlivesTheCachesEviction)
{
    RightClick();  // loads the view's menu
    DynamicMenu* loaded = view->GetLoadedMenu();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->FindItemByName("Ping"), nullptr);
    // Eleven other objects' menus push the view's object out of the cache.
    for (uint32_t n = 1; n <= 11; ++n)
        if (QELLOBObj* other = Find(ObjID(n, 11 + (n % 2)))) app->GetDynamicMenu(other);
    app->GetDynamicMenuCache().Clear();
    EXPECT_EQ(view->GetLoadedMenu(), loaded);
    view->SendMessage(WM_COMMAND, loaded->FindItemByName("Ping")->CommandId(), 0);
    EXPECT_EQ(Status(), "Method 'Ping Server' executed successfully.");
}

TEST_F(LobTreeMenuTest, BuildsLeaveOutWhatHasNoPlace)
{
    AddRow(1000, "Orphan", 300, "&Orphan", "_DemoPing", 0x1000);
    store->db().exec("UPDATE menu_item SET parent = 'Nowhere' WHERE name = 'Orphan'");
    MenuMethods::raiseMenuVersion(*store, "ROOT");
    ASSERT_TRUE(view->LoadDynamicMenu());
    DynamicMenu* menu = view->GetLoadedMenu();
    ASSERT_NE(menu, nullptr);
    auto texts = [](QMenu& m) {
        std::vector<QString> t;
        for (QAction* a : m.actions())
            if (!a->isSeparator()) t.push_back(a->menu() ? a->menu()->title() + "/" : a->text());
        return t;
    };
    auto has = [](const std::vector<QString>& t, const char* text) { return std::count(t.begin(), t.end(), text) > 0; };

    // Without submenus their children have no place either; an item whose
    // parent is no submenu never has one.
    QMenu flat;
    app->BuildDynamicMenu(view, menu, &flat, nullptr, FALSE, TRUE);
    const auto top = texts(flat);
    EXPECT_TRUE(has(top, "&Properties...\tAlt+Enter"));
    EXPECT_FALSE(has(top, "&Methods/"));
    EXPECT_FALSE(has(top, "&Ping Server"));
    EXPECT_FALSE(has(top, "&Orphan"));

    // A named submenu for the frame: its children only; not for a context
    // menu when it is marked so.
    DynamicMenuItem* methods = menu->FindItemByName("Methods");
    ASSERT_NE(methods, nullptr);
    QMenu popup;
    methods->popup = &popup;
    app->BuildDynamicMenu(view, menu, &popup, "Methods", TRUE, FALSE);
    EXPECT_EQ(texts(popup), (std::vector<QString>{"&Ping Server", "&Echo Name...", "&Failing Method"}));
    QMenu file;
    menu->FindItemByName("File")->popup = &file;
    app->BuildDynamicMenu(view, menu, &file, "File", TRUE, TRUE);
    EXPECT_TRUE(file.actions().isEmpty());
}

TEST_F(LobTreeMenuTest, ItemsAreEnabledFromWhatTheBuildLearnedWithoutAskingTheServer)
{
    RightClick();
    DynamicMenu* menu = view->GetLoadedMenu();
    ASSERT_NE(menu, nullptr);
    reqsvr->Stop();  // a question to the server now would fail
    const struct {
        const char* name;
        bool enabled;
    } cases[] = {{"Properties", true}, {"Delete", false}, {"Ping", true}, {"AbsentToolKept", false}};
    for (const auto& c : cases) {
        DynamicMenuItem* item = menu->FindItemByName(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        QAction action;
        action.setEnabled(!c.enabled);
        CCmdUI ui(item->CommandId(), &action);
        app->OnUpdateDynamicMenuItem(&ui, view);
        EXPECT_EQ(action.isEnabled(), c.enabled) << c.name;
    }
}

// SYSB under Trading is a LOB entry: its menu has SYSB's own items and
// every kind of item opens what it says, on the entry, through the menu.
TEST_F(LobTreeMenuTest, EveryKindOfItemOnAnEntryOpensWhatItSays)
{
    // The console's own dialog maker, where the application does not install it yet.
    if (!CQELObjectView::HasActiveXDialogMaker()) CQELObjectView::SetActiveXDialogMaker(&CActiveXDialog::MakeModeless);
    view = Open(kTrading);
    ASSERT_NE(view, nullptr);
    Select(kTradingSysb);
    const Shown shown = RightClick();
    for (const char* path : {"&Batch Management Summary...", "Demos/Demo &Web Page", "Demos/Demo &Control View",
                             "Demos/Demo Control &Dialog...", "Status Views/&CICS Status Summary...",
                             "Demos/&Two Tables...", "LOB &Entry Name"})
        EXPECT_TRUE(shown.Enabled(path)) << path;

    // Views, each with the text it works from (the method, the command).
    const struct {
        const char* path;
        ViewType type;
        const char* viewName;  // null: not checked
    } views[] = {
        {"Demos/Demo &Control View", kViewActiveX, "Opened for SYSB"},
        {"&Batch Management Summary...", kViewBatchCycle, nullptr},
        {"Status Views/&CICS Status Summary...", kViewCICSStatus, nullptr},
        {"Status Views/CICS / Tra&nsaction Status...", kViewCICSTranStatus, nullptr},
        {"Status Views/MVS &Address Spaces...", kViewMVSAddressSpaces, nullptr},
        {"Demos/&Two Tables...", kViewMethodResultsForm, "DemoTwoTables"},
        {"Demos/&Objects as Text...", kViewMethodResultsText, "DemoObjectRows"},
        {"&Hyper View", kViewHyper, "GetDescendents"},
        {"Dependen&cies", kViewHyper, "GetDependencies"},
        {"&Graph View", kViewGraph, "GetGraphDescendents"},
        {"LOB &Entry Name", kViewMethodResultsForm, "DemoEcho Text=\"SYSB in Trading\""},
    };
    for (const auto& v : views) {
        CQELDocument* doc = Choose(v.path, v.type);
        ASSERT_NE(doc, nullptr) << v.path;
        EXPECT_EQ(doc->GetViewObjID(), kTradingSysb) << v.path;
        if (v.viewName) {
            EXPECT_EQ(doc->GetViewName(), v.viewName) << v.path;
        }
        Close(doc);
    }
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;

    // Web pages: the demo's own page on this host, for the object. (The
    // browser control is the web library's, which this program lacks.)
    for (const char* path : {"Demos/Demo &Web Page", "&Web Page"}) {
        auto* web = ViewOf<CWebView>(Choose(path, kViewWeb));
        ASSERT_NE(web, nullptr) << path;
        EXPECT_EQ(web->GetURL(), "http://127.0.0.1:8780/demo.html?name=SYSB") << path;
        Close(web->GetDocument());
    }
    prompts.boxes.clear();

    // The system's method runs on the system: the form shows its rows.
    auto* form = ViewOf<CMethodResultsFormView>(Choose("Demos/&Two Tables...", kViewMethodResultsForm));
    ASSERT_NE(form, nullptr);
    form->OnRefresh();
    EXPECT_GT(form->ResultList().GetItemCount(), 0);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
    Close(form->GetDocument());

    // The control in a dialog, owned by the tree view.
    RightClick("Demos/Demo Control &Dialog...");
    const std::vector<CWnd*> dialogs = view->GetActiveXDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0]->GetWindowText().find("SYSB"), QELString::npos) << dialogs[0]->GetWindowText();
    // It opens wide enough for its title and its controls.
    EXPECT_EQ(uitest::Describe(uitest::CheckLayout(dialogs[0]->GetWidget())).toStdString(), "");
    // Its control shows the object the dialog handed it.
    DemoViewControl* control = nullptr;
    for (QWidget* w : dialogs[0]->GetWidget()->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<DemoViewControl*>(w)) control = c;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->ShownObject(), "SYSB");
    // Its own Close button closes it.
    auto* close = dialogs[0]->GetDlgItemAs<QPushButton>(IDCANCEL);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->text(), "&Close");
    close->click();
    uitest::ProcessEvents();
    EXPECT_TRUE(view->GetActiveXDialogs().empty());

    // A method that only runs says so in the status bar and nothing else.
    RightClick("Methods/&Ping Server");
    EXPECT_EQ(Status(), "Method 'Ping Server' executed successfully.");

    // The text view's Help shows the method's parameters.
    auto* text = ViewOf<CMethodResultsTextView>(Choose("Demos/&Slow Method as Text...", kViewMethodResultsText));
    ASSERT_NE(text, nullptr);
    QELString caption;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        if (dynamic_cast<CMethodInfoDlg*>(&d)) caption = d.GetWindowText();
        d.EndDialog(IDOK);
    });
    text->SendMessage(WM_COMMAND, IDC_METHOD_HELP, 0);
    EXPECT_EQ(caption, "DemoSlow");
    Close(text->GetDocument());
}

// Echo answers what it was given; its item shows that answer in a form
// (the values as the server received them), and reports no bare success.
TEST_F(LobTreeMenuTest, EchoShowsWhatTheMethodAnswered)
{
    const QELString before = Status();
    auto* form = ViewOf<CMethodResultsFormView>(Choose("Methods/&Echo Name...", kViewMethodResultsForm));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(dynamic_cast<CQELDocument*>(form->GetDocument())->GetViewName(), "DemoEcho Text=\"SYSA, as typed\" Count=3 Amount=12.5 @Ratio=0.25");
    form->OnRefresh();
    COwnerDrawLC& scalars = form->ScalarList();
    ASSERT_EQ(scalars.GetItemCount(), 1);
    EXPECT_EQ(scalars.GetItemText(0, 0), "Echo");
    EXPECT_EQ(scalars.GetItemText(0, 1), "Text=SYSA, as typed;Count=3;Amount=12.5000;Ratio=0.2500");
    EXPECT_EQ(Status(), before) << "no success without the answer";
    EXPECT_TRUE(prompts.boxes.empty());
}

// A submenu with nothing in it is not offered: the operator may create
// nothing here, so "New" goes; a submenu whose every item needs a right
// the operator lacks goes too; one with a single item stays.
TEST_F(LobTreeMenuTest, ASubmenuWithNothingInItIsNotOffered)
{
    store->db().exec(
        "INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, permission, flags) VALUES"
        " (1000, 'ROOT', 'Guarded', 400, '&Guarded', NULL, NULL, NULL, 8),"
        " (1001, 'ROOT', 'Inner', 401, '&Inner', 'Guarded', NULL, NULL, 8),"
        " (1002, 'ROOT', 'GuardedDelete', 402, '&Delete', 'Inner', 'OnDeleteObject', 'object_delete', 16),"
        " (1003, 'ROOT', 'Kept', 403, '&Kept', NULL, NULL, NULL, 8),"
        " (1004, 'ROOT', 'KeptPing', 404, '&Ping', 'Kept', '_DemoPing', NULL, 4096)");
    MenuMethods::raiseMenuVersion(*store, "ROOT");
    const Shown shown = RightClick();
    EXPECT_FALSE(shown.submenus.count("New")) << "the operator may create nothing";
    EXPECT_FALSE(shown.submenus.count("Move To")) << "nor move";
    EXPECT_FALSE(shown.submenus.count("Guarded"));
    EXPECT_FALSE(shown.submenus.count("Guarded/Inner"));
    EXPECT_TRUE(shown.submenus.count("Kept"));
    EXPECT_TRUE(shown.Enabled("Kept/&Ping"));
    EXPECT_TRUE(shown.submenus.count("Methods"));
    RightClick("Kept/&Ping");
    EXPECT_EQ(Status(), "Method 'Ping' executed successfully.") << "a kept submenu's item still runs";
}

// F1 on the tree, which has no help of its own, opens the help contents as
// Help Topics does: the key is never lost.
TEST_F(LobTreeMenuTest, F1OnTheTreeOpensTheHelpContents)
{
    QTemporaryDir help;
    ASSERT_TRUE(help.isValid());
    QFile index(help.path() + "/index.html");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    const QELString key = "SOFTWARE\\Tests\\TreeHelp";
    ASSERT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, key, 1).SetValue(HelpService::kFolderValue, help.path().toStdString()));
    const QELString kept = HelpService::SettingsKey();
    HelpService::SetSettingsKey(key);
    std::vector<QString> opened;
    HelpService::SetOpener([&](const QUrl& url) {
        opened.push_back(QFileInfo(url.toLocalFile()).fileName());
        return true;
    });
    QTest::keyClick(view->GetTreeCtrl().GetTree(), Qt::Key_F1);
    HelpService::SetOpener({});
    HelpService::SetSettingsKey(kept);
    EXPECT_EQ(opened, std::vector<QString>{"index.html"});
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
}

// The operator may insert nothing: the menu bar does not offer an empty
// Insert menu (the items that are offered keep being offered).
TEST_F(LobTreeMenuTest, AnEmptyInsertMenuIsNotOffered)
{
    if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) child->MDIActivate();
    uitest::ProcessEvents();
    EXPECT_FALSE(MenuBarItemOffered("&Insert"));
    EXPECT_TRUE(MenuBarItemOffered("&View"));
    EXPECT_TRUE(MenuBarItemOffered("&Window"));
}

// Ctrl+F4 closes the active window wherever the focus is in it, a web
// page's browser too, though a browser claims every key it is given for
// its page before a window's shortcuts see it.
TEST_F(LobTreeMenuTest, CtrlF4ClosesTheActiveWindowWhereverTheFocusIsInIt)
{
    auto* web = ViewOf<CWebView>(Choose("&Web Page", kViewWeb));
    ASSERT_NE(web, nullptr);
    uitest::ProcessEvents();
    QWidget* inside = web->GetWidget();
    for (QWidget* w : web->GetWidget()->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) inside = w;
    struct ClaimsKeys : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
            event->accept();
            return true;
        }
    } browser;
    inside->installEventFilter(&browser);
    QTest::keyClick(inside, Qt::Key_F4, Qt::ControlModifier);
    uitest::ProcessEvents();
    EXPECT_TRUE(Docs(kViewWeb).empty()) << "the web view closed";
    EXPECT_FALSE(Docs(kViewLOBTree).empty()) << "only the active window closed";
}

// A control the workstation may not show is refused, and what its item
// would have handed the view is not left for the next view: a hyper view
// opened afterwards runs its own tree method.
TEST_F(LobTreeMenuTest, ARefusedControlLeavesNothingForTheNextView)
{
    AddRow(1000, "Refused", 410, "&Refused Control", "Not.Allowed.Control GetDependencies", 0x400);
    MenuMethods::raiseMenuVersion(*store, "ROOT");
    RightClick("&Refused Control");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("Not.Allowed.Control"), QELString::npos) << prompts.boxes[0].text;
    EXPECT_TRUE(Docs(kViewActiveX).empty());

    QELLOBObj* obj = Find(kPayrollSysa);
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(app->OpenObjectView(obj, kViewHyper));
    ASSERT_EQ(Docs(kViewHyper).size(), 1u);
    EXPECT_EQ(dynamic_cast<CQELDocument*>(Docs(kViewHyper).front())->GetViewName(), "");
}

// Insert › New as an administrator, on a system in a tree of its own: the
// menu offers the classes that may be made below it by hand, and the new
// object, made on the sheet in creation mode, shows in the tree. A class
// marked 0x100 or 0x200 is not offered, nor one whose only permitted link
// is not marked 0x2 or is marked 0x40 as made by the server.
class InsertNewTest : public LobTreeMenuTest {
protected:
    std::pair<const char*, const char*> User() const override { return {"admin", "admin-demo"}; }
    void BeforeConsole() override
    {
        LobTreeMenuTest::BeforeConsole();
        store->db().exec("UPDATE meta_obj_class SET flags = flags | 256 WHERE cid = 'BCYS'");
        store->db().exec("UPDATE meta_obj_class SET flags = flags | 512 WHERE cid = 'VMLV'");
        store->db().exec("UPDATE meta_obj_link SET iflags = iflags | 64 WHERE src_cid = 'MVSS' AND dst_cid = 'SYLV'");
        store->db().exec("UPDATE meta_obj_link SET flags = flags & ~2 WHERE src_cid = 'MVSS' AND dst_cid = 'MCAT'");
    }
};

// The Delete key on the tree does what the menu's "Delete...\tDel" does: it
// asks about the selected object (here the answer is Cancel, so it stays).
TEST_F(InsertNewTest, TheDeleteKeyOnTheTreeAsksToDeleteTheSelectedObject)
{
    view = Open(kSysa);
    ASSERT_NE(view, nullptr);
    Select(kSysa);
    prompts.answers = {IDCANCEL};
    QTest::keyClick(view->GetTreeCtrl().GetTree(), Qt::Key_Delete);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption.rfind("Delete Object: ", 0), 0u) << prompts.boxes[0].caption;
    EXPECT_NE(prompts.boxes[0].caption.find("SYSA"), QELString::npos) << prompts.boxes[0].caption;
    EXPECT_TRUE(store->findObjByName("MVSS", "SYSA")) << "Cancel keeps it";
}

// Object Types acts on the active object view: offered on the tree, where
// it opens the dialog, and not on a status view, where it would do nothing.
TEST_F(InsertNewTest, ObjectTypesIsOfferedOnlyWhereItOpensTheDialog)
{
    CWnd* main = app->GetMainFrame();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(CommandState::IsEnabled(*main, ID_EDIT_OBJTYPES)) << "on the tree";
    CQELDocument* status = Choose("Status Views/&File Status...", kViewFileStatus);
    ASSERT_NE(status, nullptr);
    uitest::ProcessEvents();
    EXPECT_FALSE(CommandState::IsEnabled(*main, ID_EDIT_OBJTYPES)) << "on the status view";
    Close(status);
    if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) child->MDIActivate();
    uitest::ProcessEvents();
    ASSERT_TRUE(CommandState::IsEnabled(*main, ID_EDIT_OBJTYPES));
    EXPECT_TRUE(CommandState::RunIfEnabled(*main, ID_EDIT_OBJTYPES));
    uitest::ProcessEvents();
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CEditObjTypes*>(CWnd::FromWidget(w)); d && w->isVisible()) {
            shown = true;
            // The chosen type's picture, its magenta ground drawn transparent.
            auto* list = w->findChild<QListView*>();
            ASSERT_NE(list, nullptr);
            list->setCurrentIndex(list->model()->index(0, 0));
            uitest::ProcessEvents();
            auto* picture = d->GetDlgItemAs<QLabel>(IDC_OBJ_PICTURE);
            ASSERT_NE(picture, nullptr);
            const QImage drawn = picture->pixmap().toImage();
            ASSERT_FALSE(drawn.isNull());
            int magenta = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) magenta += drawn.pixelColor(x, y) == QColor(255, 0, 255);
            EXPECT_EQ(magenta, 0);
            d->DestroyWindow();
        }
    EXPECT_TRUE(shown) << "the Object Types dialog";
}

TEST_F(InsertNewTest, NewOffersWhatMayBeMadeHereAndTheNewObjectShowsInTheTree)
{
    view = Open(kSysa);
    ASSERT_NE(view, nullptr);
    Select(kSysa);
    const Shown shown = RightClick();
    EXPECT_TRUE(shown.Enabled("New/CICS Region...")) << "a containment link the operator may make";
    EXPECT_TRUE(shown.Enabled("New/Address Space..."));
    for (const char* refused : {"New/Batch Cycle Set...", "New/VM Logical Volume...", "New/Logical Volume...",
                                "New/Catalog..."})
        EXPECT_FALSE(shown.Has(refused)) << refused;
    EXPECT_TRUE(MenuBarItemOffered("&Insert")) << "an administrator may insert below SYSA";

    int pages = 0;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto* sheet = dynamic_cast<CPsObjProperties*>(&d);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetWindowText(), "Insert Address Space");
        auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        QTest::keyClicks(page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_NAME), "NEWAS");
        auto* ok = d.GetDlgItemAs<QPushButton>(IDOK);
        EXPECT_EQ(ok->text().toStdString(), "&Create");
        ok->click();
        uitest::ProcessUntil([&] { return sheet->GetObj() != nullptr; }, 10000);
        pages = sheet->GetPageCount();
        uitest::ProcessUntil([&] { return ok->isEnabled(); });
        ok->click();
    });
    RightClick("New/Address Space...");
    EXPECT_GT(pages, 0) << "the sheet turned to the new object";
    const auto made = store->findObjByName("ASID", "NEWAS");
    ASSERT_TRUE(made);
    const ObjID id(static_cast<uint32_t>(made->id.no), static_cast<uint16_t>(made->id.cls));
    ASSERT_TRUE(uitest::ProcessUntil([&] { return view->GetTreeItemDict().firstItem(id) != nullptr; }, 10000))
        << "the new address space shows below SYSA";
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
}

// Insert › Line of Business on a line of business, as an administrator:
// the new line of business is made on the server below it, under a taken
// name as well as a new one.
TEST_F(InsertNewTest, ALineOfBusinessIsInsertedBelowALineOfBusiness)
{
    view = Open(kPayroll);
    ASSERT_NE(view, nullptr);
    for (const char* name : {"Payroll Reports", "Payroll"}) {
        SCOPED_TRACE(name);
        Select(kPayroll);
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            auto* sheet = dynamic_cast<CPsObjProperties*>(&d);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->GetWindowText(), "Insert Line of Business");
            auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
            ASSERT_NE(page, nullptr);
            QTest::keyClicks(page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_NAME), name);
            auto* ok = d.GetDlgItemAs<QPushButton>(IDOK);
            ok->click();
            uitest::ProcessUntil([&] { return sheet->GetObj() != nullptr; }, 10000);
            if (sheet->GetObj()) {
                uitest::ProcessUntil([&] { return ok->isEnabled(); });
                ok->click();
            } else {
                d.EndDialog(IDCANCEL);
            }
        });
        const size_t before = store->findDescendents(StoreObjId{1, 12}, {"LOB"}, name).size();
        RightClick("New/Line of Business...");
        EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
        prompts.boxes.clear();
        EXPECT_EQ(store->findDescendents(StoreObjId{1, 12}, {"LOB"}, name).size(), before + 1)
            << "made below Payroll";
    }
}

}  // namespace
