// The keys the console's menus show: every shortcut text of a menu has its
// accelerator under the same resource, and the keys run their commands with
// every menu closed, through the main frame's table or, while a document is
// active, through its template's.
#include <QMenu>
#include <map>
#include <set>
#include <QTest>
#include <string>
#include <typeinfo>

#include "AcceleratorTables.h"
#include "CDocument.h"
#include "CMDIChildWnd.h"
#include "CMultiDocTemplate.h"
#include "CNewLob.h"
#include "COpenLob.h"
#include "CCmdUI.h"
#include "CView.h"
#include "MenuTables.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::ConsoleFixture;

class CKeyTestView : public CView {
    DECLARE_DYNCREATE(CKeyTestView)
};
IMPLEMENT_DYNCREATE(CKeyTestView, CView)

struct Shortcut {
    UINT id;
    QString text;  // after the tab: "Ctrl+O"
};

// The items of a menu table that show a shortcut.
std::vector<Shortcut> ShownShortcuts(const MenuEntry* entries)
{
    std::vector<Shortcut> shown;
    for (const MenuEntry* e = entries; e && e->kind != MenuEntry::End; ++e) {
        if (e->kind != MenuEntry::Item || !e->text) continue;
        const QString text = QString::fromUtf8(e->text);
        if (qsizetype tab = text.indexOf('\t'); tab >= 0) shown.push_back({e->id, text.mid(tab + 1)});
    }
    return shown;
}

class MenuAcceleratorsTest : public ConsoleFixture {
protected:
    // The menus the console shows: the main frame's, and each template's.
    std::vector<UINT> MenuResources() const
    {
        std::vector<UINT> ids{IDR_MAINFRAME};
        for (CDocTemplate* t : app->GetDocTemplates()) ids.push_back(t->GetResourceID());
        return ids;
    }
    // The class of the modal dialog that a key pressed in the widget brought
    // up (the dialog is cancelled); "" when no dialog came.
    std::string DialogOfKey(QWidget* widget, const QString& key)
    {
        std::string shown;
        prompts.dialogDrivers.clear();
        prompts.dialogDrivers.push_back([&shown](CDialog& d) {
            shown = typeid(d).name();
            d.EndDialog(IDCANCEL);
        });
        Press(widget, key);
        prompts.dialogDrivers.clear();
        return shown;
    }
    static void Press(QWidget* widget, const QString& key)
    {
        QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
        QTest::keyClick(widget, sequence[0].key(), sequence[0].keyboardModifiers());
        uitest::ProcessEvents();
    }
    bool AnyMenuOpen() const
    {
        for (QMenu* menu : frame.GetWidget()->findChildren<QMenu*>())
            if (menu->isVisible()) return true;
        return false;
    }
};

TEST_F(MenuAcceleratorsTest, EveryShortcutShownInAMenuHasItsAccelerator)
{
    size_t seen = 0;
    for (UINT resource : MenuResources()) {
        SCOPED_TRACE(resource);
        const MenuEntry* menu = MenuTables::FindMenu(resource);
        ASSERT_NE(menu, nullptr);
        const AcceleratorTable keys = AcceleratorTables::Load(resource);
        for (const Shortcut& s : ShownShortcuts(menu)) {
            SCOPED_TRACE(s.text.toStdString());
            QKeyCombination key = AcceleratorTable::ParseKey(s.text.toUtf8().constData());
            ASSERT_NE(key.key(), Qt::Key_unknown) << "the text names no key";
            EXPECT_EQ(keys.Find(key), s.id) << "the key runs another command, or none";
            ++seen;
        }
    }
    EXPECT_GE(seen, 2u + 3u) << "File New and Open in the main menu; and Save Workspace in the documents'";
}

// An operator reaches an item by its underlined letter: within one popup of
// any menu table the console registers (the frame's, each template's, every
// view's context menus), no two items or submenus share it.
TEST_F(MenuAcceleratorsTest, EveryPopupOfEveryConsoleMenuGivesEachItemItsOwnMnemonic)
{
    auto mnemonic = [](const QString& label) -> QChar {
        for (qsizetype i = 0; i + 1 < label.size(); ++i) {
            if (label[i] != '&') continue;
            if (label[i + 1] != '&') return label[i + 1].toLower();
            ++i;  // "&&" is an ampersand
        }
        return {};
    };
    // Pairs whose texts and popup the file status view's row menu is given as
    // they stand: its two toggles.
    const std::set<std::pair<QString, QString>> given{{"&Toggle Registration...", "&Toggle Mark"}};
    int tables = 0;
    for (UINT resource = 0; resource <= 0xFFFF; ++resource) {
        const MenuEntry* menu = MenuTables::FindMenu(resource);
        if (!menu) continue;
        ++tables;
        // The letters taken in each open popup, innermost last; the names of the popups.
        std::vector<std::map<QChar, QString>> taken(1);
        QStringList path{QString::number(resource)};
        for (const MenuEntry* e = menu; e->kind != MenuEntry::End; ++e) {
            if (e->kind == MenuEntry::EndPopup) {
                if (taken.size() > 1) taken.pop_back(), path.removeLast();
                continue;
            }
            if (e->kind != MenuEntry::Item && e->kind != MenuEntry::Popup) continue;
            QString label = e->text ? QString::fromUtf8(e->text) : QString::fromUtf8(LoadString(e->id).c_str());
            label = label.section('\n', 0, 0).section('\t', 0, 0);
            if (const QChar letter = mnemonic(label); !letter.isNull()) {
                const auto [at, fresh] = taken.back().emplace(letter, label);
                EXPECT_TRUE(fresh || given.count({label, at->second}))
                    << path.join(" > ").toStdString() << ": \"" << label.toStdString() << "\" and \""
                    << at->second.toStdString() << "\" share " << QString(letter).toStdString();
            }
            if (e->kind == MenuEntry::Popup) taken.emplace_back(), path << label;
        }
    }
    EXPECT_GE(tables, 20) << "the frame's, the templates' and the views' context menus";
}

TEST_F(MenuAcceleratorsTest, MainFrameKeysRunTheirCommandsWithTheMenusClosed)
{
    struct Case {
        const char* key;
        std::string dialog;
    };
    const Case cases[] = {
        {"Ctrl+N", typeid(CNewLob).name()},
        {"Ctrl+O", typeid(COpenLob).name()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_FALSE(AnyMenuOpen());
        EXPECT_EQ(DialogOfKey(frame.GetWidget(), c.key), c.dialog);
        // From any widget of the window: the MDI area.
        EXPECT_EQ(DialogOfKey(frame.GetMdiArea()->viewport(), c.key), c.dialog);
    }
    // Keys of the documents' table are not the main frame's.
    std::vector<UINT> ran;
    app->AddCommand(ID_FILE_SAVE_WORKSPACE, [&ran](UINT id) { ran.push_back(id); });
    Press(frame.GetWidget(), "Ctrl+W");
    EXPECT_TRUE(ran.empty());
}

TEST_F(MenuAcceleratorsTest, ActiveDocumentsKeysAreItsTemplates)
{
    // A document of an object view's resource (its menu and its keys).
    const UINT resource = app->GetViewTemplate(kViewFileStatus)->GetResourceID();
    auto* tmpl = new CMultiDocTemplate(resource, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                       RUNTIME_CLASS(CKeyTestView));
    app->AddDocTemplate(tmpl);
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViews().size(), 1u);
    CView* view = doc->GetViews().front();
    ASSERT_EQ(frame.MDIGetActive(), view->GetParentFrame());

    // The route goes from the view to the application.
    EXPECT_EQ(DialogOfKey(view->GetWidget(), "Ctrl+O"), typeid(COpenLob).name());

    // Every key the document's menu shows reaches the view first, with its command.
    std::vector<UINT> ran;
    view->AddCommandRange(1, 0xFFFF, [&ran](UINT id) { ran.push_back(id); });
    const std::vector<Shortcut> shown = ShownShortcuts(MenuTables::FindMenu(resource));
    ASSERT_FALSE(shown.empty());
    for (const Shortcut& s : shown) {
        SCOPED_TRACE(s.text.toStdString());
        ran.clear();
        ASSERT_FALSE(AnyMenuOpen());
        Press(view->GetWidget(), s.text);
        EXPECT_EQ(ran, std::vector<UINT>{s.id});
    }

    // Alt+Enter, which the object menus show for Properties, asks the view
    // for the properties of its object (a tree's, a list's), from either Enter key.
    for (const char* key : {"Alt+Return", "Alt+Enter"}) {
        SCOPED_TRACE(key);
        ran.clear();
        Press(view->GetWidget(), key);
        EXPECT_EQ(ran, std::vector<UINT>{ID_OBJ_PROPERTIES});
    }
    for (ViewType type : {kViewLOBTree, kViewCICSStatus}) {
        const AcceleratorTable keys = AcceleratorTables::Load(app->GetViewTemplate(type)->GetResourceID());
        EXPECT_EQ(keys.Find(QKeyCombination(Qt::AltModifier, Qt::Key_Return)), UINT(ID_OBJ_PROPERTIES)) << type;
    }

    // A command the route disables: its key does nothing.
    view->AddUpdateHandler(ID_FILE_OPEN, [](CCmdUI* ui) { ui->Enable(FALSE); });
    ran.clear();
    EXPECT_EQ(DialogOfKey(view->GetWidget(), "Ctrl+O"), "");
    EXPECT_TRUE(ran.empty());

    // Save Workspace's key goes with the document.
    doc->OnCloseDocument();
    uitest::ProcessEvents();
    ASSERT_EQ(frame.MDIGetActive(), nullptr);
    app->AddCommand(ID_FILE_SAVE_WORKSPACE, [&ran](UINT id) { ran.push_back(id); });
    Press(frame.GetWidget(), "Ctrl+W");
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(DialogOfKey(frame.GetWidget(), "Ctrl+O"), typeid(COpenLob).name());
}

}  // namespace
