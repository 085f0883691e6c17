// The console's menus as an operator uses them, against the stand-in
// servers in this process with the sample enterprise: a LOB view is opened,
// an object selected, the frame's menu opened (its items built by the view
// and updated along the command route), an item found by its text, checked
// enabled or greyed for the administrator and for the operator, chosen, and
// the window that opens checked for the model's data.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>

#include "CDialog.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CEditObjTypes.h"
#include "CMDIChildWnd.h"
#include "CMethodInfoDlg.h"
#include "CMethodResultsFormView.h"
#include "CQELMethodListCtrl.h"
#include <QTableView>
#include "ListCtrlMessages.h"
#include "CMethodResultsTextView.h"
#include "CMoveCopyToDlg.h"
#include "CNoteDlg.h"
#include "CQELMethodView.h"
#include "CQELObjectView.h"
#include "CPsObjProperties.h"
#include "CActiveXDialog.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "CViewNotes.h"
#include "DynamicMenu.h"
#include "MenuTables.h"
#include "ObjType.h"
#include "PopupMenu.h"
#include "PrintService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "SqliteDb.h"
#include "ViewType.h"
#include "../InProcessConsole.h"

namespace {

// One console per suite, logged in as the suite's user, with the sample
// enterprise and a few menu rows of the test's own.
template <const char* const* User>
class ConsoleMenus : public ::testing::Test {
protected:
    // Runs once for each user's suite, not once per test. The server data and the console then
    // stay up for the whole suite, so a change one test makes to the model, such as the dataset
    // moved to another catalog, is still there for the tests that run after it.
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"operator", 1, "operator-pw"}, {"admin", 2, "admin-pw"}};
        // User points to a two-element array, name first and password second. The pair has to
        // match one of the accounts listed just above, or the suite has nobody to log in as.
        setup.user = User[0];
        setup.password = User[1];
        setup.addToStore = [](ReqSvrStore& store) { AddMenuRows(store); };
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    // The tests of a suite share one console, so whatever a test opened is closed here. Otherwise
    // the active window, the document counts and the dialogs found by the next test would depend
    // on which test ran before it.
    void TearDown() override
    {
        // The print test's answerers capture a local vector of that test by reference, so none may
        // stay installed once the test has ended.
        PrintService::SetAnswerer(nullptr);
        s_console.app->CloseAllDocuments(TRUE);
        // Closing the documents need not close dialogs, which are top-level windows of their own.
        // Widgets without a CWnd, and windows that are not a CDialog, are passed over, which
        // leaves the frame standing for the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (CWnd* wnd = CWnd::FromWidget(w); wnd && dynamic_cast<CDialog*>(wnd))
                wnd->DestroyWindow();
        uitest::ProcessEvents();
    }

    // Rows of the server's menu table for the MVS systems: the method views
    // as form and as text, and a hosted-control dialog.
    static void AddMenuRows(ReqSvrStore& store)
    {
        // The tests find these items by their label, ampersand included, so a label changed here
        // has to change in the tests too. The last row has no label of its own and hangs under the
        // row before it by naming TestMoveTo as its parent.
        struct Row {
            int seq;
            const char* cid;
            const char* name;
            int itemId;
            const char* label;
            const char* parent;
            const char* action;
            int flags;
        } rows[] = {
            {9901, "MVSS", "TestMethodForm", 3991, "Test Object &Rows (form)", nullptr, "MVSS_DemoObjectRows", 0x200},
            {9902, "MVSS", "TestMethodText", 3992, "Test Object Rows (&text)", nullptr, "MVSS_DemoObjectRows", 0x10000},
            {9903, "MVSS", "TestControlDialog", 3993, "Test &Control Dialog", nullptr, "Veltrix.DemoPage %name%",
             0x4},
            {9904, "ROOT", "TestMoveTo", 3994, "&Move To", nullptr, nullptr, 0x8},
            {9905, "ROOT", "TestMoveToTypes", 3995, nullptr, "TestMoveTo", "AddParentObjTypes", 0x20},
        };
        // The bind numbers follow the order of the column list. A further column needs a place in
        // that list, a question mark, a bind call and a field in Row.
        for (const Row& r : rows)
            store.db()
                .prepare("INSERT INTO menu_item(seq, cid, name, item_id, label, parent, action, flags) "
                         "VALUES (?,?,?,?,?,?,?,?)")
                .bind(1, r.seq)
                .bind(2, r.cid)
                .bind(3, r.name)
                .bind(4, r.itemId)
                .bind(5, r.label)
                .bind(6, r.parent)
                .bind(7, r.action)
                .bind(8, r.flags)
                .run();
    }

    // The lock covers only the lookup. The counted reference handed back keeps the object alive
    // after the lock is released, but reading the object's changing state later, such as its
    // parent, needs the lock again.
    static RPQELLOBObj Obj(const char* cid, const char* name)
    {
        QELLOBAppLock lock;
        return s_console.Obj(cid, name);
    }
    static CVeltrixApp* App() { return s_console.app.get(); }

    // A LOB view on the object (the active window); null when none opened.
    static CVeltrixView* OpenLOB(const char* cid, const char* name)
    {
        // Null stands for three cases: the object is not in the model, the view was refused, or
        // the active window holds another kind of view. Callers assert on the result before they
        // use the tree.
        RPQELLOBObj root = Obj(cid, name);
        if (!root || !App()->OpenLOBView(root.get())) return nullptr;
        uitest::ProcessEvents();
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        return child ? dynamic_cast<CVeltrixView*>(child->GetActiveView()) : nullptr;
    }
    // Selects the object's item, expanding the tree level by level until
    // it shows.
    static bool Select(CVeltrixView* view, const RPQELLOBObj& obj)
    {
        if (!view || !obj) return false;
        CTreeCtrl& tree = view->GetTreeCtrl();
        std::vector<HTREEITEM> level{tree.GetRootItem()};
        // A walk by levels with a bound. Depth 0 looks for the object and then expands the root,
        // depth 1 looks again and expands the root's children, and so on. The last look, at depth
        // 4, comes after four rounds of expanding, so in a freshly opened tree an object five
        // levels below the root is not found.
        for (int depth = 0; depth < 5 && !level.empty(); ++depth) {
            // The lookup goes by object id in the view's own dictionary and comes before the
            // expanding, so an object that already shows is selected without opening the tree any
            // further. If the object has several items, the first one is taken.
            if (HTREEITEM item = view->GetTreeItemDict().firstItem(obj->objID())) {
                view->SelectTreeItem(item);
                return true;
            }
            std::vector<HTREEITEM> next;
            for (HTREEITEM item : level) {
                tree.Expand(item, TVE_EXPAND);
                for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) next.push_back(c);
            }
            uitest::ProcessEvents();
            level = std::move(next);
        }
        return false;
    }

    // The frame's top-level popup, opened as the operator opens it.
    static QMenu* OpenPopup(const QString& title)
    {
        for (QAction* a : s_console.frame->GetMainWindow()->menuBar()->actions())
            if (a->menu() && a->text() == title) {
                // Emitting the signal by hand has the items built and updated without putting a
                // popup on the screen. It happens on each call, so the actions returned match the
                // selection at that moment and not the one at an earlier opening.
                emit a->menu()->aboutToShow();
                return a->menu();
            }
        return nullptr;
    }
    // The item of that text in the popup or its submenus (opened as shown).
    static QAction* Item(QMenu* menu, const QString& text)
    {
        // Passing null through lets callers hand over the result of OpenPopup unchecked: a missing
        // popup then reads as a missing item.
        if (!menu) return nullptr;
        for (QAction* a : menu->actions()) {
            // A submenu is searched depth first and its own title is not compared, so only items
            // that can be chosen are found. Texts must match exactly, with ampersand and shortcut,
            // as in "&Print...\tCtrl+P". The signal comes before the search because a submenu may
            // be filled only when it opens.
            if (QMenu* sub = a->menu()) {
                emit sub->aboutToShow();
                if (QAction* found = Item(sub, text)) return found;
            } else if (!a->isSeparator() && a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }
    // The item of the frame's menu; an empty string when it is not there,
    // else "on" or "off".
    static std::string State(const QString& popup, const QString& text)
    {
        // A popup title that matches nothing also gives the empty string, so a test that expects
        // an item to be absent should check another item of the same popup as well.
        QAction* a = Item(OpenPopup(popup), text);
        return a ? (a->isEnabled() ? "on" : "off") : "";
    }
    // Chooses the item of the frame's menu; false when it is missing or greyed.
    static bool Choose(const QString& popup, const QString& text)
    {
        QAction* a = Item(OpenPopup(popup), text);
        if (!a || !a->isEnabled()) return false;
        // A modal dialog runs inside trigger(), which returns only after the dialog has closed. A
        // test that expects one must therefore queue its driver in prompts.dialogDrivers before
        // calling Choose.
        a->trigger();
        uitest::ProcessEvents();
        return true;
    }
    // Right-clicks the selected item and chooses the item of that text.
    static bool ChooseFromContextMenu(CVeltrixView* view, const QString& text)
    {
        // True means the item was there and enabled, and so was picked; it says nothing about what
        // the command then did. Returning 0 from the picker chooses nothing, so a greyed item
        // sends no command.
        bool found = false;
        RightClickSelected(view, [&](QMenu& menu, UINT) -> UINT {
            QAction* a = Item(&menu, text);
            found = a && a->isEnabled();
            return found ? MenuTables::CommandId(a) : 0;
        });
        return found;
    }
    // Right-clicks the selected item; the picker chooses from its menu.
    template <class Picker>
    static void RightClickSelected(CVeltrixView* view, Picker picker)
    {
        // The picker answers in place of a user at the popup and is called while the button
        // message is being handled. That is why pickers may capture the caller's locals by
        // reference, and why the picker is removed again before further events run.
        PopupMenu::SetPicker(picker);
        CTreeCtrl& tree = view->GetTreeCtrl();
        QRect r;
        // TRUE asks for the rectangle of the item's text only, as in MFC, so the click at its
        // centre lands on the label. The message carries that point packed into its second
        // parameter.
        tree.GetItemRect(tree.GetSelectedItem(), r, TRUE);
        view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(r.center().x(), r.center().y()));
        PopupMenu::SetPicker(nullptr);
        uitest::ProcessEvents();
    }
    // The active window's view, of the class asked for.
    template <class View>
    static View* ActiveView()
    {
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        return child ? dynamic_cast<View*>(child->GetActiveView()) : nullptr;
    }
    static QELString ActiveTitle()
    {
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        CDocument* doc = child ? child->GetActiveDocument() : nullptr;
        return doc ? doc->GetTitle() : QELString();
    }
    // The open top-level dialog of the class; null when none.
    template <class Dialog>
    static Dialog* OpenDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<Dialog*>(CWnd::FromWidget(w)); d && w->isVisible())
                return d;
        return nullptr;
    }

    // Being a static of a class template, this exists once per user: the administrator's and the
    // operator's suites each start and stop their own console.
    static inline viewtest::InProcessConsole s_console;
    // GoogleTest makes a new fixture object for each test, so the boxes, beeps and queued dialog
    // drivers start out empty every time, although the console is shared.
    uitest::PromptRecorder prompts;
};

// Name, then password, as SetUpTestSuite reads them. The arrays are template arguments, which
// requires static storage; a further user needs an array here, an alias below and an account in
// the setup.
const char* const kAdmin[] = {"admin", "admin-pw"};
const char* const kOperator[] = {"operator", "operator-pw"};
using AdminConsoleMenus = ConsoleMenus<kAdmin>;
using OperatorConsoleMenus = ConsoleMenus<kOperator>;

}  // namespace

namespace {

// The status views of the View menu: the object they are chosen on, the
// view kind that opens and an object of a type without the method, for
// which the item is greyed.
struct StatusCase {
    const char* text;
    const char* cid;
    const char* name;
    ViewType type;
    // Null when there is no object to try the greyed state on; the test then checks only that the
    // item is enabled on the first object.
    const char* otherCid;
    const char* otherName;
};
const StatusCase kStatusCases[] = {
    {"&File Status...", "MVSS", "SYSA", kViewFileStatus, "MCAT", "CATALOG.SYSA.MASTER"},
    {"&Dataset Status...", "MCAT", "CATALOG.SYSA.MASTER", kViewDatasetStatus, "CIPX", "PLEXPROD"},
    {"&Logical Volume / Dataset Status...", "MVSS", "SYSA", kViewLogVolDatasets, "CICS", "CICSPA1"},
    {"Catalog / Dataset Stat&us...", "MVSS", "SYSA", kViewCatalogDatasets, "CICS", "CICSPA1"},
    {"&Dataset Dependencies...", "DSN", "PAY.SYSA.MASTER.FILE", kViewDatasetDependencies, "MVSS", "SYSA"},
    {"Scheduled &Rule Checks...", "MVSS", "SYSA", kViewScheduledRuleChecks, nullptr, nullptr},
    {"Scheduled C&hecks...", "MVSS", "SYSA", kViewScheduledChecks, nullptr, nullptr},
};
// Items enabled on these objects whose windows do not yet show the sample's
// rows when opened this way.
const StatusCase kEnabledOnlyCases[] = {
    {"&CICS Status Summary...", "CIPX", "PLEXPROD", kViewCICSStatus, "CICS", "CICSPA1"},
    {"&Batch Management Summary...", "MVSS", "SYSA", kViewBatchCycle, "CIPX", "PLEXPROD"},
    {"CIC&S / File Status...", "CIPX", "PLEXPROD", kViewCICSFileStatus, "MCAT", "CATALOG.SYSA.MASTER"},
    {"CICS / Tra&nsaction Status...", "CIPX", "PLEXPROD", kViewCICSTranStatus, "MCAT", "CATALOG.SYSA.MASTER"},
    {"&Transaction Status...", "CICS", "CICSPA1", kViewTransactionStatus, "MVSS", "SYSA"},
    {"&Event History...", "MVSS", "SYSA", kViewEventHistory, nullptr, nullptr},
};

TEST_F(AdminConsoleMenus, EachStatusViewOpensFromTheViewMenuOnAnObjectWhoseTypeHasItsMethod)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    // The object that lacks the method is selected first and the right one after it, so the same
    // item has to go from greyed to enabled. A menu that kept its state from the previous
    // selection would fail here.
    for (const StatusCase& c : kEnabledOnlyCases) {
        SCOPED_TRACE(c.text);
        if (c.otherCid) {
            ASSERT_TRUE(Select(tree, Obj(c.otherCid, c.otherName))) << c.otherName;
            EXPECT_EQ(State("&View", c.text), "off") << c.otherName;
        }
        ASSERT_TRUE(Select(tree, Obj(c.cid, c.name))) << c.name;
        EXPECT_EQ(State("&View", c.text), "on");
    }
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that a box reported below belongs to this menu item and not to
        // an earlier one.
        prompts.boxes.clear();
        if (c.otherCid) {
            ASSERT_TRUE(Select(tree, Obj(c.otherCid, c.otherName))) << c.otherName;
            EXPECT_EQ(State("&View", c.text), "off") << c.otherName;
        }
        RPQELLOBObj obj = Obj(c.cid, c.name);
        ASSERT_TRUE(Select(tree, obj)) << c.name;
        EXPECT_EQ(State("&View", c.text), "on");
        // Views opened by earlier cases stay open until TearDown, so the check is for one document
        // more than before and not for a fixed number.
        const size_t before = App()->GetViewTemplate(c.type)->GetDocuments().size();
        ASSERT_TRUE(Choose("&View", c.text));
        ASSERT_EQ(App()->GetViewTemplate(c.type)->GetDocuments().size(), before + 1)
            << (prompts.boxes.empty() ? "" : prompts.boxes.back().text);
        EXPECT_NE(ActiveTitle().find(c.name), QELString::npos) << ActiveTitle();
        auto* view = ActiveView<CQELMethodView>();
        ASSERT_NE(view, nullptr);
        // The rows need not be there when the view opens. Events are processed until the first row
        // shows, for at most 20 seconds.
        EXPECT_TRUE(uitest::ProcessUntil([&] { return view->GetListCtrl()->GetItemCount() > 0; }, 20000))
            << "the view lists the model's rows";
        EXPECT_TRUE(prompts.boxes.empty()) << (prompts.boxes.empty() ? "" : prompts.boxes[0].text);
        // Back to the tree for the next item.
        s_console.frame->MDIActivate(tree->GetParentFrame());
        uitest::ProcessEvents();
    }
}

TEST_F(AdminConsoleMenus, WithoutACurrentObjectTheViewMenuOffersNoStatusView)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    tree->SelectTreeItem(nullptr);
    // The empty string means the item is left out of the menu altogether, which is different from
    // the greyed "off" seen when an object of another type is selected.
    for (const StatusCase& c : kStatusCases) EXPECT_EQ(State("&View", c.text), "") << c.text;
    for (const StatusCase& c : kEnabledOnlyCases) EXPECT_EQ(State("&View", c.text), "") << c.text;
    // Shows that the View menu itself was found and filled, so the empty answers above stand for
    // missing items and not for a missing menu.
    EXPECT_EQ(State("&View", "&Authorization..."), "on");
}

TEST_F(AdminConsoleMenus, PrintStandsInTheFileMenuGreyedWhileNoLevelHasItsRight)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(Select(tree, Obj("MVSS", "SYSA")));
    QMenu* file = OpenPopup("&File");
    ASSERT_NE(file, nullptr);
    QAction* print = Item(file, "&Print...\tCtrl+P");
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());
    // It stands before the print set-up of the server's File menu.
    const QList<QAction*> items = file->actions();
    // Item also searches submenus, while indexOf looks only at the File menu's own entries and
    // gives -1 for anything else. The next assertion thus proves that Print stands directly in
    // this menu.
    const auto at = items.indexOf(print);
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, items.size());
    EXPECT_EQ(items[at + 1]->text().remove('&'), "Print Setup...");
}

TEST_F(AdminConsoleMenus, NotesAndTheNoteListOpenFromTheViewMenu)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(Select(tree, Obj("MVSS", "SYSA")));
    ASSERT_TRUE(Choose("&View", "&Notes..."));
    // This dialog is modeless: Choose has returned and the dialog is still open, so it can be
    // examined directly. The note list below is modal and has to be read from a driver queued
    // beforehand.
    auto* notes = dynamic_cast<CViewNotes*>(tree->GetNotesDialog());
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->GetWidget()->isVisible());

    QELString caption;
    int rows = 0;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        caption = d.GetWindowText();
        // The count stays 0 if some other dialog comes up, so the expected 3 proves the dialog's
        // class as well as the rows the sample has for SYSA.
        if (auto* list = dynamic_cast<CNoteDlg*>(&d)) rows = list->GetHistoryList().GetItemCount();
        d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(Choose("&View", "Note &List..."));
    EXPECT_EQ(caption, "Note");
    EXPECT_EQ(rows, 3);
}

TEST_F(AdminConsoleMenus, AHostedControlItemOpensItsDialogOnTheObject)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(Select(tree, Obj("MVSS", "SYSB")));
    ASSERT_TRUE(ChooseFromContextMenu(tree, "Test &Control Dialog"));
    EXPECT_TRUE(prompts.beeps.empty());
    const std::vector<CWnd*> dialogs = tree->GetActiveXDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    // The menu row's action carries %name%, and the tree is rooted at Enterprise. SYSB in the
    // title ties the dialog to the item that was clicked and not to the tree's root.
    EXPECT_NE(dialogs[0]->GetWindowText().find("SYSB"), QELString::npos) << dialogs[0]->GetWindowText();
}

TEST_F(AdminConsoleMenus, MoveToListsTheParentTypesAndMovesUnderTheDestinationPicked)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    RPQELLOBObj dataset = Obj("DSN", "PAY.SYSA.MASTER.FILE");
    ASSERT_TRUE(Select(tree, dataset));
    QELString picked, title;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        title = d.GetWindowText();
        d.GetDlgItemAs<QLineEdit>(IDC_TARGET_MASK)->setText("CATALOG.SYSA.USER");
        // The order matters: Find fills the list from the mask, choosing row 0 sets the selected
        // name, and the name is read before OK because the dialog closes on it.
        d.GetDlgItemAs<QPushButton>(IDC_TARGET_FIND)->click();
        d.GetDlgItemAs<QListWidget>(IDC_TARGET_LIST)->setCurrentRow(0);
        picked = d.GetDlgItemText(IDC_TARGET_SELECTED);
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    ASSERT_TRUE(ChooseFromContextMenu(tree, "Catalog..."));
    EXPECT_EQ(title, "Move Dataset: PAY.SYSA.MASTER.FILE");
    EXPECT_EQ(picked, "CATALOG.SYSA.USER");
    EXPECT_TRUE(prompts.boxes.empty()) << (prompts.boxes.empty() ? "" : prompts.boxes[0].text);
    EXPECT_TRUE(uitest::ProcessUntil(
        [&] {
            // Taken anew on each poll and released in between, so that the change can be applied
            // to the model while the test waits. The parent read here may also be null for a
            // moment.
            QELLOBAppLock lock;
            const QELAbstractObj* parent = dataset->parent();
            return parent && parent->name() == "CATALOG.SYSA.USER";
        },
        15000));
}

// A live change moves the tree's selection while the object's menu is up:
// Insert > New and Move To act on the object whose menu it was.
TEST_F(AdminConsoleMenus, InsertAndMoveToActOnTheObjectWhoseMenuItWas)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    const RPQELLOBObj dataset = Obj("DSN", "PAY.SYSA.MASTER.FILE"), system = Obj("MVSS", "SYSA");
    struct Case {
        const char* submenu;
        const RPQELLOBObj& menuObj;
        const RPQELLOBObj& selectedMeanwhile;
    };
    // The two objects swap roles between the rounds, so a command that followed the current
    // selection would report the wrong one in both. Case holds references, so dataset and system
    // have to outlive the loop.
    for (const Case& c : {Case{"&New", system, dataset}, Case{"Mo&ve To", dataset, system}}) {
        SCOPED_TRACE(c.submenu);
        ASSERT_TRUE(Select(tree, c.menuObj));
        bool offered = false;
        ObjID actedOn;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            // One driver serves both commands: the property sheet of a new object tells its
            // parent, the move dialog its source. If neither comes up, actedOn keeps its initial
            // value and the comparison at the end fails. Cancelling leaves the model unchanged for
            // the second round.
            if (auto* sheet = dynamic_cast<CPsObjProperties*>(&d); sheet && sheet->GetParentObj())
                actedOn = sheet->GetParentObj()->objID();
            if (auto* move = dynamic_cast<CMoveToDlg*>(&d); move && move->GetSource())
                actedOn = move->GetSource()->objID();
            d.EndDialog(IDCANCEL);
        });
        RightClickSelected(tree, [&](QMenu& menu, UINT) -> UINT {
            for (QAction* a : menu.actions())
                if (QMenu* sub = a->menu(); sub && a->text() == c.submenu) {
                    emit sub->aboutToShow();
                    for (QAction* type : sub->actions())
                        if (!type->isSeparator() && type->isEnabled()) {
                            offered = true;
                            // The selection moves before the choice is made.
                            Select(tree, c.selectedMeanwhile);
                            return MenuTables::CommandId(type);
                        }
                }
            return 0;
        });
        ASSERT_TRUE(offered);
        EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no dialog came up";
        // A driver left over from a round without a dialog would hold references to that round's
        // variables and would answer the next round's dialog first.
        prompts.dialogDrivers.clear();
        // Confirms that the selection really moved while the menu was up; without that, the
        // comparison below would prove nothing.
        ASSERT_EQ(tree->GetCurObj()->objID(), c.selectedMeanwhile->objID());
        EXPECT_EQ(actedOn, c.menuObj->objID());
    }
}

TEST_F(AdminConsoleMenus, PrintSetUpFromTheMenusKeepsTheOrientationChosen)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(Select(tree, Obj("MVSS", "SYSA")));
    // The printer starts in the default, landscape; the set-up turns it.
    std::vector<QPageLayout::Orientation> seen;
    PrintService::SetAnswerer([&](QPrinter& printer, bool) {
        seen.push_back(printer.pageLayout().orientation());
        printer.setPageOrientation(QPageLayout::Portrait);
        return true;
    });
    ASSERT_TRUE(Choose("&File", "Print Set&up..."));
    ASSERT_EQ(seen.size(), 1u);
    // Expects the application's starting value, so no earlier test of this suite may have changed
    // the orientation. The portrait setting accepted here stays with the shared application
    // afterwards.
    EXPECT_EQ(seen[0], QPageLayout::Landscape);
    EXPECT_EQ(App()->GetDefaultPrintOrientation(), 1);
    // A cancelled set-up changes nothing.
    PrintService::SetAnswerer([&](QPrinter& printer, bool) {
        seen.push_back(printer.pageLayout().orientation());
        printer.setPageOrientation(QPageLayout::Landscape);
        return false;
    });
    ASSERT_TRUE(Choose("&File", "Print Set&up..."));
    ASSERT_EQ(seen.size(), 2u);
    // The second set-up opens in portrait, the choice accepted the first time. Its answerer turns
    // the printer to landscape but returns false, which counts as a cancel, so the application
    // still reports 1 as before.
    EXPECT_EQ(seen[1], QPageLayout::Portrait);
    EXPECT_EQ(App()->GetDefaultPrintOrientation(), 1);
}

TEST_F(AdminConsoleMenus, MethodViewsOpenFromTheObjectsMenuAsFormAndAsTextWithTheMethodsHelp)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(Select(tree, Obj("MVSS", "SYSA")));
    ASSERT_TRUE(ChooseFromContextMenu(tree, "Test Object &Rows (form)"));
    auto* form = ActiveView<CMethodResultsFormView>();
    ASSERT_NE(form, nullptr);
    EXPECT_NE(ActiveTitle().find("SYSA"), QELString::npos) << ActiveTitle();
    {
        // A right click on a row gives the row's object its own menu from
        // the server.
        form->OnRefresh();
        CQELMethodListCtrl* list = form->GetListCtrl();
        // The rows are expected straight after OnRefresh, with no waiting as in the status views.
        // The click below needs a row 0 to aim at.
        ASSERT_GT(list->GetItemCount(), 0);
        QTableView* table = list->GetView();
        const QRect cell = table->visualRect(table->model()->index(0, 1));
        QStringList shown;
        PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
            for (QAction* a : menu.actions())
                if (!a->isSeparator()) shown << a->text();
            return 0;
        });
        form->SendMessage(ListCtrlMessages::WM_QEL_RBUTTONDOWN, 0, MAKELPARAM(cell.center().x(), cell.center().y()));
        PopupMenu::SetPicker(nullptr);
        EXPECT_TRUE(shown.contains("&Rename...")) << shown.join(" | ").toStdString();
        EXPECT_FALSE(shown.contains("&Notes...")) << "not the fixed row menu";
        // Insert › New's commands open the sheet of a new child of the row's object.
        QELLOBApp* model = s_console.app->GetModel();
        int index = 0;
        // The insert commands are numbered by the position of the type in the model. The walk
        // stops at CICS or, when null comes back, past the last type; with CICS at position 4, the
        // command sent below is kFirstInsertCommand + 4.
        while (const ObjType* t = model->findObjTypeAt(static_cast<unsigned>(index))) {
            if (t->asString() == "CICS") break;
            ++index;
        }
        // Null here means the walk ran past the end without meeting CICS, and the command number
        // would then stand for no type.
        ASSERT_NE(model->findObjTypeAt(static_cast<unsigned>(index)), nullptr);
        QELString inserted;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            inserted = d.GetWindowText();
            d.EndDialog(IDCANCEL);
        });
        form->SendMessage(WM_COMMAND, MAKEWPARAM(CQELObjectView::kFirstInsertCommand + index, 0), 0);
        uitest::ProcessEvents();
        EXPECT_EQ(inserted, "Insert CICS Region");
    }

    s_console.frame->MDIActivate(tree->GetParentFrame());
    uitest::ProcessEvents();
    ASSERT_TRUE(ChooseFromContextMenu(tree, "Test Object Rows (&text)"));
    auto* text = ActiveView<CMethodResultsTextView>();
    ASSERT_NE(text, nullptr);
    // The menu row's action is MVSS_DemoObjectRows; the view shows the method's name without the
    // class in front.
    EXPECT_EQ(text->GetDlgItemText(IDC_METHOD_TASK_NAME), "DemoObjectRows");
    // Help tells what the method does and lists its parameters.
    QELString caption, description;
    // Stays -1 unless the dialog is a CMethodInfoDlg, so the check for 0 or more proves the class
    // while accepting a method without parameters.
    int params = -1;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        caption = d.GetWindowText();
        description = d.GetDlgItemText(IDC_METHOD_INFO_DESCRIPTION);
        if (auto* info = dynamic_cast<CMethodInfoDlg*>(&d)) params = info->ParamList().GetItemCount();
        d.EndDialog(IDOK);
    });
    text->GetDlgItemAs<QPushButton>(IDC_METHOD_HELP)->click();
    uitest::ProcessEvents();
    EXPECT_EQ(caption, "DemoObjectRows");
    EXPECT_EQ(description, "Lists the objects below an MVS system");
    EXPECT_GE(params, 0);
}

// ------------------------------------------------------------ the operator

TEST_F(OperatorConsoleMenus, TheOperatorHasTheStatusViewsButNotTheAdministratorsCommands)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(Select(tree, Obj("MVSS", "SYSA")));
    EXPECT_EQ(State("&View", "&Batch Management Summary..."), "on");
    EXPECT_EQ(State("&View", "&Notes..."), "on");
    EXPECT_EQ(State("&View", "Note &List..."), "on");
    EXPECT_EQ(State("&File", "&Print...\tCtrl+P"), "off");
    // Expects "off" and not an empty string: the command remains listed for the operator, only
    // greyed.
    EXPECT_EQ(State("&Edit", "Object &Types..."), "off");
    ASSERT_TRUE(Choose("&View", "Catalog / Dataset Stat&us..."));
    auto* view = ActiveView<CQELMethodView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(uitest::ProcessUntil([&] { return view->GetListCtrl()->GetItemCount() > 0; }, 20000));
}

TEST_F(OperatorConsoleMenus, TheOperatorIsOfferedNoMoveDestinations)
{
    CVeltrixView* tree = OpenLOB("BUSC", "Enterprise");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(Select(tree, Obj("DSN", "PAY.SYSA.MASTER.FILE")));
    // The administrator's suite picks this same item on the same dataset. False covers both an
    // item that is missing and one that is greyed, and in either case no command is sent.
    EXPECT_FALSE(ChooseFromContextMenu(tree, "Catalog..."));
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
