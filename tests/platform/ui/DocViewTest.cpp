// The document/view layer: run-time classes made by name, templates that
// open documents in MDI child frames, the command route from the view to
// the application, frames that close their documents, and splitters.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QToolBar>
#include <QListWidget>
#include <QMouseEvent>
#include <QApplication>
#include <QSplitter>
#include <string>
#include <vector>

#include "CCmdUI.h"
#include "CCreateContext.h"
#include "CDialog.h"
#include "CDocument.h"
#include "CFormView.h"
#include "CFrameWnd.h"
#include "CMDIChildWnd.h"
#include "CMDIFrameWnd.h"
#include "CMultiDocTemplate.h"
#include "CSplitterWnd.h"
#include "CView.h"
#include "CWinApp.h"
#include "DialogTemplate.h"
#include "MenuTables.h"
#include "StringTable.h"
#include "WindowMessages.h"
#include "support/LayoutCheck.h"
#include "support/UiTestSupport.h"

namespace {

enum : UINT { IDR_TESTDOC = 9700, ID_TEST_CMD = 9701, ID_OTHER_CMD = 9702 };

std::vector<std::string> g_events;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc() { ++s_alive; }
    ~CTestDoc() override { --s_alive; }
    BOOL OnNewDocument() override
    {
        g_events.push_back("new document, views " + std::to_string(GetViews().size()));
        return s_accept ? CDocument::OnNewDocument() : FALSE;
    }
    static int s_alive;
    static bool s_accept;
};
int CTestDoc::s_alive = 0;
bool CTestDoc::s_accept = true;
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    CTestView() { ++s_alive; }
    ~CTestView() override { --s_alive; }
    void OnInitialUpdate() override { g_events.push_back("initial update"); }
    static int s_alive;
};
int CTestView::s_alive = 0;
IMPLEMENT_DYNCREATE(CTestView, CView)

// A modeless dialog owned by a view: it tells, as it ends, whether its
// owner (known by its handle) is still there.
enum : UINT { IDD_OWNED_BY_VIEW = 9703 };
void BuildOwnedByView(DialogTemplate& t) { t.Button(IDCANCEL, "Close"); }
const DialogTemplate::Registrar s_ownedByView(IDD_OWNED_BY_VIEW, &BuildOwnedByView);

class COwnedByView : public CDialog {
public:
    explicit COwnedByView(CWnd* owner) : CDialog(static_cast<UINT>(IDD_OWNED_BY_VIEW), owner), m_hOwner(owner->GetSafeHwnd()) {}
    void PostNcDestroy() override
    {
        g_events.push_back(IsWindow(m_hOwner) ? "dialog ended, owner there" : "dialog ended, owner gone");
        delete this;
    }

private:
    HWND m_hOwner;
};

// A view that opens such a dialog; with s_closesDialog it closes the dialog
// as it goes, otherwise it leaves the dialog to the framework.
class COwnerView : public CView {
    DECLARE_DYNCREATE(COwnerView)
public:
    void OnInitialUpdate() override
    {
        auto* dlg = new COwnedByView(this);
        if (dlg->Create(IDD_OWNED_BY_VIEW, this)) m_hDialog = dlg->GetSafeHwnd();
        else delete dlg;
    }
    void OnDestroy() override
    {
        g_events.push_back("view destroyed");
        if (CWnd* dlg = s_closesDialog ? CWnd::FromHandle(m_hDialog) : nullptr) dlg->DestroyWindow();
        CView::OnDestroy();
    }
    static bool s_closesDialog;

private:
    HWND m_hDialog = 0;
};
bool COwnerView::s_closesDialog = true;
IMPLEMENT_DYNCREATE(COwnerView, CView)

// A form taller than a third of a small frame: a name field over a list.
enum : UINT { IDD_DOC_TALL_FORM = 9704, IDC_DOC_TALL_NAME = 9705, IDC_DOC_TALL_LIST = 9706 };
void BuildTallForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Name Pattern:");
    t.Edit(IDC_DOC_TALL_NAME);
    t.End();
    t.Frame(IDC_DOC_TALL_LIST, QSize(200, 150));
    t.End();
}
const DialogTemplate::Registrar s_tallForm(IDD_DOC_TALL_FORM, &BuildTallForm);

class CTallForm : public CFormView {
    DECLARE_DYNCREATE(CTallForm)
public:
    CTallForm() : CFormView(IDD_DOC_TALL_FORM) {}
};
IMPLEMENT_DYNCREATE(CTallForm, CFormView)

// A form wider than a tile of the test's workspace.
enum : UINT { IDD_DOC_WIDE_FORM = 9707, IDC_DOC_WIDE_AREA = 9708 };
void BuildWideForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.Frame(IDC_DOC_WIDE_AREA, QSize(700, 300));
    t.End();
}
const DialogTemplate::Registrar s_wideForm(IDD_DOC_WIDE_FORM, &BuildWideForm);

class CWideForm : public CFormView {
    DECLARE_DYNCREATE(CWideForm)
public:
    CWideForm() : CFormView(IDD_DOC_WIDE_FORM) {}
};
IMPLEMENT_DYNCREATE(CWideForm, CFormView)

class DocViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        uitest::EnsureApplication();
        StringTable::Add(IDR_TESTDOC, "\nTestDoc\nTestDoc\n\n\nQELTest.Document\nTest Document");
    }
    void SetUp() override
    {
        g_events.clear();
        CTestDoc::s_accept = true;
        ASSERT_TRUE(frame.Create());
        app.m_pMainWnd = &frame;
        tmpl = new CMultiDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                     RUNTIME_CLASS(CTestView));
        app.AddDocTemplate(tmpl);
    }
    void TearDown() override
    {
        app.CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        frame.DestroyWindow();
        uitest::ProcessEvents();
        EXPECT_EQ(CTestDoc::s_alive, 0);
        EXPECT_EQ(CTestView::s_alive, 0);
    }
    int SubWindows() const { return static_cast<int>(frame.GetMdiArea()->subWindowList().size()); }
    // A template of documents shown in the wide form.
    CMultiDocTemplate* AddWideFormTemplate()
    {
        auto* wide = new CMultiDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CWideForm));
        app.AddDocTemplate(wide);
        return wide;
    }
    // A document kept by the test and a child frame of the test's frame,
    // with a splitter that makes views of the test's view class for it.
    struct SplitFrame {
        explicit SplitFrame(DocViewTest& test) : doc(test.tmpl->CreateNewDocument()), child(new CMDIChildWnd)
        {
            if (doc) doc->m_bAutoDelete = FALSE;
            child->m_bAutoDelete = TRUE;
            child->LoadFrame(IDR_TESTDOC, 0, &test.frame, nullptr);
            context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
            context.m_pCurrentDoc = doc;
        }
        CDocument* doc;
        CMDIChildWnd* child;
        CCreateContext context;
        CSplitterWnd splitter;
    };

    CWinApp app;
    uitest::MdiTestFrame frame;
    CMultiDocTemplate* tmpl = nullptr;
};

TEST_F(DocViewTest, ClassesAreMadeByNameAndKnowWhatTheyAre)
{
    CRuntimeClass* cls = CRuntimeClass::FromName("CTestView");
    EXPECT_EQ(cls, RUNTIME_CLASS(CTestView));
    EXPECT_STREQ(cls->GetName(), "CTestView");
    std::unique_ptr<CObject> made(cls->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CView)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CDocument)));

    // A class the program does not contain has a name but cannot be made.
    CRuntimeClass* absent = CRuntimeClass::FromName("CNotInThisProgramView");
    EXPECT_EQ(absent, CRuntimeClass::FromName("CNotInThisProgramView"));
    EXPECT_FALSE(absent->IsCreatable());
    EXPECT_EQ(absent->CreateObject(), nullptr);
    EXPECT_FALSE(made->IsKindOf(absent));
}

TEST_F(DocViewTest, OpeningMakesDocumentFrameAndViewInOrder)
{
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    // The view exists when the document is made new, and its initial update follows.
    EXPECT_EQ(g_events, (std::vector<std::string>{"new document, views 1", "initial update"}));
    EXPECT_EQ(doc->GetDocTemplate(), tmpl);
    EXPECT_EQ(doc->GetTitle(), "TestDoc1");
    ASSERT_EQ(doc->GetViews().size(), 1u);
    CView* view = doc->GetViews().front();
    EXPECT_EQ(view->GetDocument(), doc);

    auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveView(), view);
    EXPECT_EQ(child->GetMDIFrame(), &frame);
    EXPECT_EQ(frame.MDIGetActive(), child);
    EXPECT_EQ(SubWindows(), 1);
    EXPECT_EQ(child->GetSubWindow()->windowTitle(), "TestDoc1");
    doc->SetTitle("Renamed");
    EXPECT_EQ(child->GetSubWindow()->windowTitle(), "Renamed");

    CDocTemplate::DocStringIndex index = CDocTemplate::regFileTypeId;
    QELString text;
    EXPECT_TRUE(tmpl->GetDocString(text, index));
    EXPECT_EQ(text, "QELTest.Document");
    EXPECT_TRUE(tmpl->GetDocString(text, CDocTemplate::windowTitle));
    EXPECT_EQ(text, "");
}

TEST_F(DocViewTest, PartsThatCannotBeMadeLeaveNothingBehind)
{
    auto* noView = new CMultiDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                         CRuntimeClass::FromName("CNotInThisProgramView"));
    app.AddDocTemplate(noView);
    auto* noFrame = new CMultiDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc),
                                          CRuntimeClass::FromName("CNotInThisProgramFrame"), RUNTIME_CLASS(CTestView));
    app.AddDocTemplate(noFrame);
    auto* noDoc = new CMultiDocTemplate(IDR_TESTDOC, CRuntimeClass::FromName("CNotInThisProgramDoc"),
                                        RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTestView));
    app.AddDocTemplate(noDoc);
    for (CMultiDocTemplate* t : {noView, noFrame, noDoc}) {
        EXPECT_EQ(t->OpenDocumentFile(nullptr), nullptr);
        uitest::ProcessEvents();
        EXPECT_TRUE(t->GetDocuments().empty());
    }
    EXPECT_EQ(SubWindows(), 0);
    EXPECT_EQ(CTestDoc::s_alive, 0);

    // A document that refuses to be made new takes its frame with it.
    CTestDoc::s_accept = false;
    EXPECT_EQ(tmpl->OpenDocumentFile(nullptr), nullptr);
    uitest::ProcessEvents();
    EXPECT_EQ(SubWindows(), 0);
    EXPECT_EQ(CTestDoc::s_alive, 0);
    EXPECT_EQ(CTestView::s_alive, 0);
    // A child frame needs an MDI area.
    app.m_pMainWnd = nullptr;
    CTestDoc::s_accept = true;
    EXPECT_EQ(tmpl->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(CTestDoc::s_alive, 0);
}

TEST_F(DocViewTest, ClosingTheLastFrameClosesTheDocument)
{
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    CDocument* second = tmpl->OpenDocumentFile(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTitle(), "TestDoc2");
    EXPECT_EQ(tmpl->GetDocuments().size(), 2u);
    EXPECT_EQ(CTestDoc::s_alive, 2);

    // The operator closes the first child window.
    QMdiSubWindow* sub = dynamic_cast<CMDIChildWnd*>(doc->GetViews().front()->GetParentFrame())->GetSubWindow();
    sub->close();
    uitest::ProcessEvents();
    EXPECT_EQ(CTestDoc::s_alive, 1);
    EXPECT_EQ(tmpl->GetDocuments(), std::vector<CDocument*>{second});
    EXPECT_EQ(SubWindows(), 1);

    // File Close closes the active document, and with it its frame.
    EXPECT_TRUE(frame.OnCmdMsg(ID_FILE_CLOSE, nullptr));
    uitest::ProcessEvents();
    EXPECT_EQ(CTestDoc::s_alive, 0);
    EXPECT_EQ(SubWindows(), 0);
    EXPECT_EQ(frame.MDIGetActive(), nullptr);
}

TEST_F(DocViewTest, ClosingAFrameRunsItsViewsDestroyAndTheirDialogsGoFirst)
{
    auto* owners = new CMultiDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                         RUNTIME_CLASS(COwnerView));
    app.AddDocTemplate(owners);
    struct Case {
        const char* how;
        bool viewClosesDialog;
        bool byOperator;  // the child window closed, else the frame destroyed (the console going)
    };
    for (const Case& c : {Case{"operator, view closes", true, true}, Case{"operator, framework closes", false, true},
                          Case{"destroyed, view closes", true, false}, Case{"destroyed, framework closes", false, false}}) {
        SCOPED_TRACE(c.how);
        COwnerView::s_closesDialog = c.viewClosesDialog;
        CDocument* doc = owners->OpenDocumentFile(nullptr);
        ASSERT_NE(doc, nullptr);
        uitest::ProcessEvents();
        auto* child = dynamic_cast<CMDIChildWnd*>(doc->GetViews().front()->GetParentFrame());
        ASSERT_NE(child, nullptr);
        g_events.clear();
        if (c.byOperator) child->GetSubWindow()->close();
        else child->DestroyWindow();
        uitest::ProcessEvents();
        EXPECT_EQ(g_events, (std::vector<std::string>{"view destroyed", "dialog ended, owner there"}));
        EXPECT_TRUE(owners->GetDocuments().empty());
    }
    COwnerView::s_closesDialog = true;
}

TEST_F(DocViewTest, CommandsGoFromViewToDocumentTemplateFramesAndApplication)
{
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    CView* view = doc->GetViews().front();
    CFrameWnd* child = view->GetParentFrame();
    std::vector<std::string> ran;
    CCmdTarget* targets[] = {&app, &frame, child, tmpl, doc, view};
    const char* names[] = {"app", "main frame", "child frame", "template", "document", "view"};
    // Each target in turn takes the command, from the end of the route to its start.
    for (int i = 0; i < 6; ++i) {
        targets[i]->AddCommand(ID_TEST_CMD, [&ran, i, &names](UINT) { ran.push_back(names[i]); });
        EXPECT_TRUE(frame.OnCmdMsg(ID_TEST_CMD, nullptr));
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"app", "main frame", "child frame", "template", "document", "view"}));

    // Update handlers follow the same route; a command nobody handles is disabled.
    QAction action;
    bool allowed = false;
    doc->AddUpdateHandler(ID_OTHER_CMD, [&allowed](CCmdUI* ui) { ui->Enable(allowed); });
    CCmdUI ui(ID_OTHER_CMD, &action);
    ui.DoUpdate(&frame);
    EXPECT_FALSE(action.isEnabled());
    allowed = true;
    ui.DoUpdate(&frame);
    EXPECT_TRUE(action.isEnabled());
    CCmdUI none(ID_OTHER_CMD + 1, &action);
    none.DoUpdate(&frame);
    EXPECT_FALSE(action.isEnabled());
}

TEST_F(DocViewTest, DynamicSplitterGrowsToItsMaximumWithViewsOfTheSameDocument)
{
    SplitFrame split(*this);
    ASSERT_TRUE(split.doc && split.child->GetWidget());
    CDocument* doc = split.doc;
    CMDIChildWnd* child = split.child;
    CSplitterWnd& splitter = split.splitter;
    ASSERT_TRUE(splitter.Create(child, 2, 2, QSize(10, 10), &split.context));
    EXPECT_TRUE(splitter.IsDynamic());
    EXPECT_EQ(child->GetClientWindow()->centralWidget(), splitter.GetWidget());
    EXPECT_EQ(doc->GetViews().size(), 1u);

    g_events.clear();
    EXPECT_TRUE(splitter.SplitRow(50));
    EXPECT_FALSE(splitter.SplitRow(50)) << "two rows at most";
    EXPECT_TRUE(splitter.SplitColumn(50));
    EXPECT_FALSE(splitter.SplitColumn(50)) << "two columns at most";
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    ASSERT_EQ(doc->GetViews().size(), 4u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* view = dynamic_cast<CTestView*>(splitter.GetPane(r, c));
            ASSERT_NE(view, nullptr) << r << "," << c;
            EXPECT_EQ(view->GetDocument(), doc);
            EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST) + r * 16 + c);
        }
    // Every new pane's view was brought up to date.
    EXPECT_EQ(g_events.size(), 3u);

    EXPECT_TRUE(splitter.DeleteRow(1));
    EXPECT_TRUE(splitter.DeleteColumn(0));
    EXPECT_FALSE(splitter.DeleteColumn(0)) << "the last pane stays";
    uitest::ProcessEvents();
    EXPECT_EQ(doc->GetViews().size(), 1u);
    EXPECT_EQ(CTestView::s_alive, 1);
    child->DestroyWindow();
    uitest::ProcessEvents();
    delete doc;
}

TEST_F(DocViewTest, AClickInAPaneMakesItTheActiveViewWithoutTheFocus)
{
    SplitFrame split(*this);
    ASSERT_TRUE(split.doc && split.child->GetWidget());
    CDocument* doc = split.doc;
    CMDIChildWnd* child = split.child;
    CSplitterWnd& splitter = split.splitter;
    ASSERT_TRUE(splitter.Create(child, 2, 1, QSize(10, 10), &split.context));
    ASSERT_TRUE(splitter.SplitRow(50));
    auto* top = dynamic_cast<CView*>(splitter.GetPane(0, 0));
    auto* bottom = dynamic_cast<CView*>(splitter.GetPane(1, 0));
    ASSERT_TRUE(top && bottom);
    child->SetActiveView(top, FALSE);
    // A list inside the lower pane, as a form view holds one.
    auto* list = new QListWidget(bottom->GetWidget());
    list->addItem("row");
    list->setFocusPolicy(Qt::NoFocus);
    auto press = [](QWidget* w, Qt::MouseButton button) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, button,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    press(list->viewport(), Qt::RightButton);
    EXPECT_EQ(child->GetActiveView(), bottom);
    press(top->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(child->GetActiveView(), top);
    // A click outside every view changes nothing.
    press(child->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(child->GetActiveView(), top);
    child->DestroyWindow();
    uitest::ProcessEvents();
    delete doc;
}

// Three forms in a frame too small for them: each pane scrolls, and no
// form squeezes its controls over each other.
TEST_F(DocViewTest, AFormInAPaneTooSmallForItScrolls)
{
    SplitFrame split(*this);
    ASSERT_TRUE(split.doc && split.child->GetWidget());
    CDocument* doc = split.doc;
    CMDIChildWnd* child = split.child;
    CSplitterWnd& splitter = split.splitter;
    ASSERT_TRUE(splitter.CreateStatic(child, 3, 1, 0, AFX_IDW_PANE_FIRST));
    for (int r = 0; r < 3; ++r)
        ASSERT_TRUE(splitter.CreateView(r, 0, RUNTIME_CLASS(CTallForm), QSize(300, 60), &split.context));
    QMdiSubWindow* sub = frame.GetMdiArea()->subWindowList().constLast();
    sub->show();
    sub->resize(360, 300);
    uitest::ProcessEvents();
    for (int r = 0; r < 3; ++r) {
        QWidget* form = splitter.GetPane(r, 0)->GetWidget();
        auto* pane = qobject_cast<QScrollArea*>(form->parentWidget() ? form->parentWidget()->parentWidget() : nullptr);
        ASSERT_NE(pane, nullptr) << "row " << r;
        EXPECT_LT(pane->height(), form->minimumSizeHint().height()) << "row " << r << ": the frame is too small";
        EXPECT_GE(form->height(), form->minimumSizeHint().height()) << "row " << r;
    }
    const auto offences = uitest::CheckLayout(sub);
    for (const auto& o : offences) EXPECT_FALSE(o.what.contains("lies over")) << o.control.toStdString() << o.what.toStdString();
    // The pane goes with its view.
    QPointer<QWidget> pane = splitter.GetPane(2, 0)->GetWidget()->parentWidget()->parentWidget();
    splitter.GetPane(2, 0)->DestroyWindow();
    uitest::ProcessEvents();
    EXPECT_TRUE(pane.isNull());
    child->DestroyWindow();
    uitest::ProcessEvents();
    delete doc;
}

// Tiled windows share the workspace, each wholly inside it, also one whose
// view asks for more than a tile (a wide form) and one that was maximised:
// every frame and its buttons stay in sight, and the main frame keeps its
// size.
TEST_F(DocViewTest, TiledWindowsShareTheWorkspaceEachWhollyInsideIt)
{
    CMultiDocTemplate* wide = AddWideFormTemplate();
    QWidget* main = frame.GetWidget();
    const QSize before = main->size();
    QMdiArea* area = frame.GetMdiArea();
    for (int n : {1, 2, 3, 5}) {
        SCOPED_TRACE(n);
        ASSERT_NE(wide->OpenDocumentFile(nullptr), nullptr);
        for (int i = 1; i < n; ++i) ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
        uitest::ProcessEvents();
        area->subWindowList().constLast()->showMaximized();
        frame.MDITile();
        uitest::ProcessEvents();
        EXPECT_EQ(main->size(), before);
        const QRect room = area->viewport()->rect();
        const QList<QMdiSubWindow*> tiles = area->subWindowList();
        ASSERT_EQ(tiles.size(), n);
        int covered = 0;
        for (QMdiSubWindow* tile : tiles) {
            EXPECT_FALSE(tile->isMaximized());
            EXPECT_TRUE(room.contains(tile->geometry())) << tile->geometry().x() << "," << tile->geometry().y() << " "
                                                         << tile->width() << "x" << tile->height();
            for (QMdiSubWindow* other : tiles) {
                if (other != tile) {
                    EXPECT_FALSE(tile->geometry().intersects(other->geometry()));
                }
            }
            covered += tile->width() * tile->height();
        }
        // The tiles fill the workspace, less the rounding of their sizes.
        EXPECT_GT(covered, room.width() * room.height() * 95 / 100);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        app.CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

// A form frame opened in a main window too small for the form lies inside
// the MDI area, and the form, whole, scrolls in its pane: the area scrolls
// nothing, nothing of the pane is cut off by its frame. Where the area has
// room the frame opens showing the whole form and nothing scrolls. The same
// holds maximised, and a frame made smaller than its form afterwards keeps
// that size.
TEST_F(DocViewTest, AFormFrameStaysInsideASmallWorkspaceAndOnlyItsFormScrolls)
{
    CMultiDocTemplate* wide = AddWideFormTemplate();
    QWidget* main = frame.GetWidget();
    const QSize before = main->size();
    QMdiArea* area = frame.GetMdiArea();
    const struct {
        const char* name;
        QSize main;
        bool wideEnough, highEnough;
    } cases[] = {{"small", {480, 300}, false, false},
                 {"narrow", {480, 700}, false, true},
                 {"low", {1000, 300}, true, false},
                 {"roomy", {1000, 700}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->resize(c.main);
        uitest::ProcessEvents();
        CDocument* doc = wide->OpenDocumentFile(nullptr);
        ASSERT_NE(doc, nullptr);
        uitest::ProcessEvents();
        QMdiSubWindow* sub = area->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        QWidget* form = doc->GetViews().front()->GetWidget();
        auto* pane = qobject_cast<QScrollArea*>(form->parentWidget() ? form->parentWidget()->parentWidget() : nullptr);
        ASSERT_NE(pane, nullptr);
        auto check = [&](bool wideEnough, bool highEnough) {
            const QRect room = area->viewport()->rect();
            EXPECT_TRUE(room.contains(sub->geometry())) << sub->width() << "x" << sub->height() << " in "
                                                        << room.width() << "x" << room.height();
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(area->verticalScrollBar()->isVisible());
            const QRect paneAt(pane->mapTo(sub, QPoint()), pane->size());
            EXPECT_TRUE(sub->contentsRect().contains(paneAt));
            EXPECT_GE(form->width(), form->minimumSizeHint().width());
            EXPECT_GE(form->height(), form->minimumSizeHint().height());
            EXPECT_EQ(pane->horizontalScrollBar()->isVisible(), !wideEnough);
            EXPECT_EQ(pane->verticalScrollBar()->isVisible(), !highEnough);
        };
        check(c.wideEnough, c.highEnough);
        // Maximised, the frame takes the area, not the form's size.
        sub->showMaximized();
        uitest::ProcessEvents();
        EXPECT_TRUE(sub->size() == area->viewport()->size()) << sub->width() << "x" << sub->height();
        check(c.wideEnough, c.highEnough);
        sub->showNormal();
        uitest::ProcessEvents();
        if (c.wideEnough && c.highEnough) {
            sub->resize(200, 150);
            uitest::ProcessEvents();
            EXPECT_TRUE(sub->size() == QSize(200, 150)) << sub->width() << "x" << sub->height();
            check(false, false);
        }
        app.CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    main->resize(before);
}

// Closing the active window brings forward the one activated before it
// (not the next one made), maximised when the closed one was.
TEST_F(DocViewTest, ClosingTheActiveWindowActivatesTheOneBeforeItAsMaximisedAsItWas)
{
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        std::vector<CDocument*> docs;
        for (int i = 0; i < 3; ++i) docs.push_back(tmpl->OpenDocumentFile(nullptr));
        ASSERT_EQ(SubWindows(), 3);
        auto sub = [&](int i) { return frame.GetMdiArea()->subWindowList(QMdiArea::CreationOrder)[i]; };
        // Activated in the order 0, 2, 1, 2: the one before the last is
        // neither the first made nor the next in the stack.
        for (int i : {0, 2, 1, 2}) frame.GetMdiArea()->setActiveSubWindow(sub(i));
        if (maximised) sub(2)->showMaximized();
        uitest::ProcessEvents();
        QMdiSubWindow* before = sub(1);
        QMdiSubWindow* other = sub(0);
        sub(2)->close();
        uitest::ProcessEvents();
        ASSERT_EQ(SubWindows(), 2);
        EXPECT_EQ(frame.GetMdiArea()->currentSubWindow(), before);
        EXPECT_EQ(before->isMaximized(), maximised);
        EXPECT_FALSE(other->isMaximized());
        BOOL zoomed = FALSE;
        EXPECT_EQ(frame.MDIGetActive(&zoomed), dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(before)));
        EXPECT_EQ(zoomed != FALSE, maximised);
        app.CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

// The child that commands act on is the one the operator sees active: never
// one that is minimised, hidden or covered by another, also while the frame
// itself is not the active window (a sheet had the focus a moment ago).
TEST_F(DocViewTest, TheActiveChildIsOneInSightNeverAMinimisedHiddenOrCoveredOne)
{
    struct Case {
        const char* name;
        std::function<void(QMdiSubWindow* front, QMdiSubWindow* back)> apply;
        bool frontIsActive;  // else no child, or the back one
    };
    const Case cases[] = {
        {"both in sight", [](QMdiSubWindow*, QMdiSubWindow*) {}, true},
        {"the active one minimised", [](QMdiSubWindow* front, QMdiSubWindow*) { front->showMinimized(); }, false},
        {"the active one hidden", [](QMdiSubWindow* front, QMdiSubWindow*) { front->hide(); }, false},
        {"the frame in the background",
         [](QMdiSubWindow*, QMdiSubWindow*) {
             auto* sheet = new QWidget(nullptr, Qt::Window);
             sheet->setAttribute(Qt::WA_DeleteOnClose);
             sheet->show();
             QApplication::setActiveWindow(sheet);
             uitest::ProcessEvents();
             sheet->close();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 2; ++i) tmpl->OpenDocumentFile(nullptr);
        ASSERT_EQ(SubWindows(), 2);
        QMdiArea* area = frame.GetMdiArea();
        QApplication::setActiveWindow(frame.GetWidget());
        QMdiSubWindow* back = area->subWindowList(QMdiArea::CreationOrder)[0];
        QMdiSubWindow* front = area->subWindowList(QMdiArea::CreationOrder)[1];
        area->setActiveSubWindow(back);
        area->setActiveSubWindow(front);
        uitest::ProcessEvents();
        c.apply(front, back);
        uitest::ProcessEvents();
        CMDIChildWnd* active = frame.MDIGetActive();
        if (c.frontIsActive) {
            EXPECT_EQ(active, dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(front)));
        } else {
            EXPECT_NE(active, dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(front)));
        }
        if (active) {
            QMdiSubWindow* sub = active->GetSubWindow();
            EXPECT_TRUE(sub->isVisible() && !sub->isMinimized());
        }
        app.CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

TEST_F(DocViewTest, RestoredPopupLosesWhatWasAddedAndRemoved)
{
    static const MenuEntry kMenu[] = {
        {MenuEntry::Item, ID_TEST_CMD, "&First"}, {MenuEntry::Separator, 0, nullptr},
        {MenuEntry::Item, ID_OTHER_CMD, "&Second"}, {MenuEntry::End, 0, nullptr}};
    QMenu menu;
    MenuTables::BuildMenu(&menu, kMenu, &app);
    ASSERT_EQ(menu.actions().size(), 3);
    menu.removeAction(menu.actions()[0]);
    menu.addAction("Added");
    MenuTables::RestorePopup(&menu, &app);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(MenuTables::CommandId(menu.actions()[0]), ID_TEST_CMD);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(MenuTables::CommandId(menu.actions()[2]), ID_OTHER_CMD);

    MenuTables::RegisterMenu(IDR_TESTDOC, kMenu);
    EXPECT_EQ(tmpl->GetMenu(), kMenu);
    EXPECT_EQ(MenuTables::FindMenu(IDR_TESTDOC + 100), nullptr);
}

TEST_F(DocViewTest, AWindowThatACommandDestroysOutlivesTheMenuAtWork)
{
    // The command of a menu item or toolbar button destroys the window that
    // holds the menu bar and toolbar, as File Exit does; the menu and the
    // toolbar are still inside their event handling when the command
    // returns, so the widgets go only after it.
    static const MenuEntry kMenu[] = {{MenuEntry::Popup, 0, "&File"}, {MenuEntry::Item, ID_TEST_CMD, "E&xit"},
                                      {MenuEntry::EndPopup, 0, nullptr}, {MenuEntry::End, 0, nullptr}};
    static const ToolBarButton kButtons[] = {{ID_TEST_CMD, 0}};
    for (const char* from : {"menu", "toolbar"}) {
        SCOPED_TRACE(from);
        CFrameWnd window;
        auto* main = new QMainWindow;
        ASSERT_TRUE(window.Attach(main, true));
        MenuTables::BuildMenuBar(main->menuBar(), kMenu, &window);
        QToolBar* bar = main->addToolBar("Standard");
        MenuTables::BuildToolBar(bar, 0, kButtons, 1, &window);
        window.AddCommand(ID_TEST_CMD, [&window](UINT) { window.DestroyWindow(); });
        QPointer<QMainWindow> widget(main);
        QMenu* file = main->menuBar()->actions().front()->menu();
        QPointer<QWidget> atWork = std::string(from) == "menu" ? static_cast<QWidget*>(file) : bar;
        QAction* item = std::string(from) == "menu" ? file->actions().front() : bar->actions().front();

        item->trigger();
        EXPECT_EQ(window.GetWidget(), nullptr);
        EXPECT_FALSE(widget.isNull());
        EXPECT_FALSE(atWork.isNull());
        EXPECT_TRUE(widget->isHidden());
        uitest::ProcessEvents();
        EXPECT_TRUE(widget.isNull());
        EXPECT_TRUE(atWork.isNull());
    }
}

}  // namespace
