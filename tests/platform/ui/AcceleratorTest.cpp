// Keyboard accelerators: tables by resource id, keys pressed in a frame's
// window going the command route with every menu closed, the update
// handlers deciding whether a key does anything, and the active child
// frame's table in place of the main frame's while a document is active.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <string>
#include <vector>

#include "AcceleratorTables.h"
#include "CCmdUI.h"
#include "CDocument.h"
#include "CMDIChildWnd.h"
#include "CMDIFrameWnd.h"
#include "CMultiDocTemplate.h"
#include "CView.h"
#include "CWinApp.h"
#include "CommandState.h"
#include "StringTable.h"
#include "support/UiTestSupport.h"

namespace {

enum : UINT {
    IDR_ACCMAIN = 9750,
    IDR_ACCDOC = 9751,
    IDR_ACCPLAIN = 9752,  // a document resource without a table
    ID_ACC_NEW = 9760,
    ID_ACC_MAINONLY = 9761,
    ID_ACC_DOCONLY = 9762,
    ID_ACC_GUARDED = 9763,
    ID_ACC_UNHANDLED = 9764,
};

const AccelEntry kMainKeys[] = {
    {"Ctrl+N", ID_ACC_NEW},
    {"Ctrl+M", ID_ACC_MAINONLY},
    {"F5", ID_ACC_GUARDED},
    {"Ctrl+K", ID_ACC_UNHANDLED},
};
const AccelEntry kDocKeys[] = {
    {"Ctrl+N", ID_ACC_NEW},
    {"Ctrl+W", ID_ACC_DOCONLY},
};
const AcceleratorTables::Registrar s_main(IDR_ACCMAIN, kMainKeys);
const AcceleratorTables::Registrar s_doc(IDR_ACCDOC, kDocKeys);

std::vector<std::string> g_ran;

class CAccelView : public CView {
    DECLARE_DYNCREATE(CAccelView)
public:
    CAccelView()
    {
        AddCommand(ID_ACC_DOCONLY, [](UINT) { g_ran.push_back("view doc-only"); });
    }
};
IMPLEMENT_DYNCREATE(CAccelView, CView)

class CAccelMainFrame : public uitest::MdiTestFrame {
public:
    CAccelMainFrame()
    {
        AddCommand(ID_ACC_MAINONLY, [](UINT) { g_ran.push_back("frame main-only"); });
    }
    BOOL Create()
    {
        if (!MdiTestFrame::Create()) return FALSE;
        toolBar = qobject_cast<QMainWindow*>(GetWidget())->addToolBar("bar");
        return LoadAccelTable(IDR_ACCMAIN);
    }
    QToolBar* toolBar = nullptr;
};

// How the update handler of the guarded command leaves it.
enum class Guard { Disable, Enable, Leave };

class AcceleratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        uitest::EnsureApplication();
        StringTable::Add(IDR_ACCDOC, "\nAccDoc\nAccDoc\n\n\nQELAccDoc.Document\nAcc Document");
        StringTable::Add(IDR_ACCPLAIN, "\nPlain\nPlain\n\n\nQELPlain.Document\nPlain Document");
    }
    void SetUp() override
    {
        g_ran.clear();
        app.AddCommand(ID_ACC_NEW, [](UINT) { g_ran.push_back("app new"); });
        app.AddCommand(ID_ACC_DOCONLY, [](UINT) { g_ran.push_back("app doc-only"); });
        app.AddCommand(ID_ACC_GUARDED, [](UINT) { g_ran.push_back("app guarded"); });
        app.AddUpdateHandler(ID_ACC_GUARDED, [this](CCmdUI* ui) {
            ++guardUpdates;
            if (guard != Guard::Leave) ui->Enable(guard == Guard::Enable);
        });
        ASSERT_TRUE(frame.Create());
        app.m_pMainWnd = &frame;
        doc = new CMultiDocTemplate(IDR_ACCDOC, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                    RUNTIME_CLASS(CAccelView));
        plain = new CMultiDocTemplate(IDR_ACCPLAIN, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                      RUNTIME_CLASS(CAccelView));
        app.AddDocTemplate(doc);
        app.AddDocTemplate(plain);
    }
    void TearDown() override
    {
        app.CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        frame.DestroyWindow();
        uitest::ProcessEvents();
    }
    // The commands a key pressed in the widget ran.
    static std::vector<std::string> Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        g_ran.clear();
        QTest::keyClick(widget, key, modifiers);
        uitest::ProcessEvents();
        return g_ran;
    }
    static CView* OnlyView(CDocument* d) { return d && d->GetViews().size() == 1 ? d->GetViews().front() : nullptr; }
    int SubWindows() const { return static_cast<int>(frame.GetMdiArea()->subWindowList().size()); }

    using Ran = std::vector<std::string>;
    CWinApp app;
    CAccelMainFrame frame;
    CMultiDocTemplate* doc = nullptr;
    CMultiDocTemplate* plain = nullptr;
    Guard guard = Guard::Enable;
    int guardUpdates = 0;
};

TEST(AcceleratorTableTest, KeyTextsNameOneKeyWithItsModifiers)
{
    struct Case {
        const char* text;
        QKeyCombination key;  // null: not a key
    };
    const Case cases[] = {
        {"Ctrl+O", QKeyCombination(Qt::ControlModifier, Qt::Key_O)},
        {"Ctrl+Shift+F10", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F10)},
        {"Ctrl+Ins", QKeyCombination(Qt::ControlModifier, Qt::Key_Insert)},
        {"Del", QKeyCombination(Qt::Key_Delete)},
        {"", QKeyCombination()},
        {nullptr, QKeyCombination()},
        {"Ctrl+K, Ctrl+L", QKeyCombination()},  // two keys in a row are no accelerator
        {"Ctrl+Nonsense", QKeyCombination()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(AcceleratorTable::ParseKey(c.text), c.key);
    }

    // Entries that are no key, or no command, are left out; keypad keys
    // count as their twins; the first entry of a key wins.
    const AccelEntry entries[] = {{"Ctrl+K, Ctrl+L", 1}, {"Ctrl+O", 0}, {"Ctrl+O", 2}, {"Ctrl+O", 3}, {"Del", 4}};
    AcceleratorTable table(entries);
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(table.Find(QKeyCombination(Qt::ControlModifier, Qt::Key_O)), 2u);
    EXPECT_EQ(table.Find(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_O)), 0u);
    EXPECT_EQ(table.Find(QKeyCombination(Qt::KeypadModifier, Qt::Key_Delete)), 4u);
    EXPECT_EQ(table.Find(QKeyCombination(Qt::Key_O)), 0u);

    EXPECT_TRUE(AcceleratorTables::Load(9799).IsEmpty()) << "no table is registered under the id";
    EXPECT_EQ(AcceleratorTables::Load(IDR_ACCDOC).GetCount(), 2u);
}

TEST_F(AcceleratorTest, KeysOfTheMainFrameRunTheirCommandsAlongTheRoute)
{
    QWidget* window = frame.GetWidget();
    EXPECT_EQ(Press(window, Qt::Key_N, Qt::ControlModifier), Ran{"app new"});
    EXPECT_EQ(Press(window, Qt::Key_M, Qt::ControlModifier), Ran{"frame main-only"});
    // Any widget of the frame's window: the MDI area, a toolbar.
    EXPECT_EQ(Press(frame.GetMdiArea()->viewport(), Qt::Key_N, Qt::ControlModifier), Ran{"app new"});
    EXPECT_EQ(Press(frame.toolBar, Qt::Key_M, Qt::ControlModifier), Ran{"frame main-only"});
    // Keys that are not in the table, and a key of a command nobody handles.
    EXPECT_EQ(Press(window, Qt::Key_N), Ran{});
    EXPECT_EQ(Press(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier), Ran{});
    EXPECT_EQ(Press(window, Qt::Key_W, Qt::ControlModifier), Ran{}) << "a key of the document's table";
    EXPECT_EQ(Press(window, Qt::Key_K, Qt::ControlModifier), Ran{});
}

TEST_F(AcceleratorTest, UpdateHandlerDecidesWhetherTheKeyRunsItsCommand)
{
    struct Case {
        Guard guard;
        Ran ran;
    };
    const Case cases[] = {
        {Guard::Disable, {}},
        {Guard::Enable, {"app guarded"}},
        {Guard::Leave, {"app guarded"}},  // a handler that sets nothing leaves the command enabled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.guard));
        guard = c.guard;
        guardUpdates = 0;
        EXPECT_EQ(Press(frame.GetWidget(), Qt::Key_F5), c.ran);
        EXPECT_EQ(guardUpdates, 1) << "asked once, at the key";
        // Whoever sends the command (a menu item, another window's
        // WM_COMMAND), the update handler decides just the same.
        for (UINT code : {UINT(BN_CLICKED), UINT(1)}) {
            g_ran.clear();
            frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACC_GUARDED, code), 0);
            EXPECT_EQ(g_ran, c.ran) << "sent with code " << code;
        }
    }
    // A command nobody handles is not enabled; one the frame handles is.
    EXPECT_FALSE(CommandState::IsEnabled(frame, ID_ACC_UNHANDLED));
    EXPECT_TRUE(CommandState::IsEnabled(frame, ID_ACC_MAINONLY));
}

TEST_F(AcceleratorTest, ActiveDocumentsTableTakesThePlaceOfTheMainFrames)
{
    CDocument* d = doc->OpenDocumentFile(nullptr);
    CView* view = OnlyView(d);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(frame.MDIGetActive(), nullptr);
    // The view is first on the route; the keys of the main frame's table
    // that the document's lacks do nothing.
    EXPECT_EQ(Press(view->GetWidget(), Qt::Key_W, Qt::ControlModifier), Ran{"view doc-only"});
    EXPECT_EQ(Press(view->GetWidget(), Qt::Key_N, Qt::ControlModifier), Ran{"app new"});
    EXPECT_EQ(Press(view->GetWidget(), Qt::Key_M, Qt::ControlModifier), Ran{});
    // The active child's table holds wherever the key is pressed in the window.
    EXPECT_EQ(Press(frame.toolBar, Qt::Key_W, Qt::ControlModifier), Ran{"view doc-only"});
    // The sub-window's own close key does not take the accelerator's place.
    EXPECT_EQ(SubWindows(), 1);

    // A document whose resource has no table: the main frame's keys.
    CDocument* other = plain->OpenDocumentFile(nullptr);
    ASSERT_NE(OnlyView(other), nullptr);
    ASSERT_EQ(frame.MDIGetActive(), OnlyView(other)->GetParentFrame());
    EXPECT_EQ(Press(OnlyView(other)->GetWidget(), Qt::Key_M, Qt::ControlModifier), Ran{"frame main-only"});
    EXPECT_EQ(Press(OnlyView(other)->GetWidget(), Qt::Key_N, Qt::ControlModifier), Ran{"app new"});

    // With no document left, the main frame's table again.
    app.CloseAllDocuments(TRUE);
    uitest::ProcessEvents();
    ASSERT_EQ(frame.MDIGetActive(), nullptr);
    EXPECT_EQ(Press(frame.GetWidget(), Qt::Key_W, Qt::ControlModifier), Ran{});
    EXPECT_EQ(Press(frame.GetWidget(), Qt::Key_M, Qt::ControlModifier), Ran{"frame main-only"});
}

TEST_F(AcceleratorTest, OtherWindowsKeepTheirKeys)
{
    // A dialog over the frame is a window of its own: its controls get the keys.
    QDialog dialog(frame.GetWidget());
    auto* edit = new QLineEdit(&dialog);
    dialog.show();
    EXPECT_EQ(Press(edit, Qt::Key_N, Qt::ControlModifier), Ran{});
    EXPECT_EQ(Press(&dialog, Qt::Key_M, Qt::ControlModifier), Ran{});
    // A frame without a table of its own has no accelerators.
    CAccelMainFrame bare;
    auto* window = new QMainWindow;
    ASSERT_TRUE(bare.Attach(window, true));
    window->show();
    EXPECT_FALSE(bare.LoadAccelTable(IDR_ACCPLAIN));
    EXPECT_EQ(Press(window, Qt::Key_M, Qt::ControlModifier), Ran{});
    bare.DestroyWindow();
}

TEST_F(AcceleratorTest, ControlNotificationsWithTheAcceleratorsCodeStayNotifications)
{
    // A selection change of a control in the frame carries the code an
    // accelerator carries: its handler gets it, not the command of the id.
    frame.AddNotifyHandler(static_cast<int>(ID_ACC_MAINONLY), CBN_SELCHANGE, [] { g_ran.push_back("selection"); });
    g_ran.clear();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACC_MAINONLY, CBN_SELCHANGE), 0);
    EXPECT_EQ(g_ran, Ran{"selection"});
}

}  // namespace
