// The LOB tree's object menu against the stand-in servers in this process
// with the sample enterprise: a right click brings the server's items (those
// needing a right the operator lacks greyed or left out, a missing program
// left out or greyed), method items run the demo methods and say so in the
// status bar, a failing method is reported, start-program items start only
// allowed programs with each expanded placeholder one argument, a raised
// menu version brings new rows, a bad row is left out, and a view's menu
// survives the cache's eviction.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <fstream>
#include <thread>

#include "LobLiveFixture.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "CCmdUI.h"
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
constexpr UINT kCommand = DynamicMenuItem::kFirstCommand;

// What a menu showed: each command item's text and whether it was enabled,
// with the path of the popups it is in.
struct Shown {
    std::map<QString, bool> items;  // "Methods/&Ping Server" -> enabled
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
    // and chooses the item of that text path (none: "").
    Shown RightClick(const QString& choose = QString())
    {
        Shown shown;
        PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
            Collect(menu, "", shown);
            for (QAction* a : AllActions(menu))
                if (Path(menu, a) == choose) return MenuTables::CommandId(a);
            return 0;
        });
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
    EXPECT_TRUE(shown.Enabled("Take &Ownership...")) << "a red object, and the note editor";

    // A physical object in the tree gets no LOB entry row.
    CTreeCtrl& tree = view->GetTreeCtrl();
    HTREEITEM entry = view->GetTreeItemDict().firstItem(kPayrollSysa);
    ASSERT_TRUE(tree.Expand(entry, TVE_EXPAND));
    HTREEITEM child = tree.GetChildItem(entry);
    ASSERT_NE(child, nullptr);
    view->SelectTreeItem(child);
    EXPECT_FALSE(RightClick().Has("LOB &Entry Name"));
}

// The server's File menu replaces the frame's while an object view is
// active: the operator still finds every file command there, Exit included.
TEST_F(LobTreeMenuTest, TheFramesFileMenuFromTheServerKeepsTheFileCommands)
{
    std::vector<QString> texts;
    for (QAction* a : app->GetMainFrame()->GetMainWindow()->menuBar()->actions()) {
        if (!a->menu() || a->text() != "&File") continue;
        emit a->menu()->aboutToShow();
        for (QAction* item : a->menu()->actions())
            if (!item->isSeparator()) texts.push_back(item->text());
    }
    for (const char* text : {"&New...\tCtrl+N", "&Open...\tCtrl+O", "&Close", "Open &Workspace...",
                             "&Save Workspace", "Save Workspace &As...", "E&xit"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString(text)), texts.end()) << text;
}

TEST_F(LobTreeMenuTest, MethodItemsRunTheMethodAndSaySo)
{
    RightClick("Methods/&Ping Server");
    EXPECT_EQ(Status(), "Method 'Ping Server' executed successfully.");
    RightClick("Methods/&Echo Name...");
    EXPECT_EQ(Status(), "Method 'Echo Name' executed successfully.");
    EXPECT_TRUE(prompts.boxes.empty());

    RightClick("Methods/&Failing Method");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("disk full"), QELString::npos) << prompts.boxes[0].text;
    // The server's words as an error: not where the console noticed it, nor its parameters.
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_TRUE(prompts.boxes[0].text.ends_with("The demo method failed: disk full")) << prompts.boxes[0].text;
    for (const char* internal : {"RPC error", "mparams", ".cpp,"})
        EXPECT_EQ(prompts.boxes[0].text.find(internal), QELString::npos) << internal;
    EXPECT_EQ(Status(), "Method 'Echo Name' executed successfully.") << "a failure says no success";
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
    } cases[] = {
        {"DemoEcho Text=\"x, y z\" Count=3", true, "Text=x, y z;Count=3;Amount=-;Ratio=-"},
        {"DemoEcho,@Amount=12.5,Ratio=0.25", true, "Text=-;Count=-;Amount=12.5000;Ratio=0.2500"},
        {"DemoEcho Text=\"say \"\"hi\"\"\"", true, "Text=say \"hi\";Count=-;Amount=-;Ratio=-"},
        {"DemoEcho Text=\"%name%\" Count=%id%", true, "Text=a\" b, c;Count=10;Amount=-;Ratio=-"},
        {"DemoEcho Text=\"1\" Echo=\"mine\"", true, "Text=1;Count=-;Amount=-;Ratio=-"},
        {"DemoEcho Count", false, nullptr},
        {"DemoEcho Nothing=1", false, nullptr},
        {"DemoEcho ,Count=1", false, nullptr},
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
            EXPECT_EQ(QELMethodParam(result, 1).value().asLong(), 1) << c.text << ": the output goes once";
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

}  // namespace
