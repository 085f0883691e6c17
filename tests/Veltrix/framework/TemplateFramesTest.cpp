// Templates with several view classes open in split MDI child frames; the
// LOB tree frame splits into at most two rows and two columns of views.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>

#include "CChildFrame.h"
#include "CCmdUI.h"
#include "CDocument.h"
#include "CFormView.h"
#include "DialogTemplate.h"
#include "CMainFrame.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CSplitterWnd.h"
#include "CView.h"
#include "CWinApp.h"
#include "StringTable.h"
#include "support/UiTestSupport.h"
#include "../app/AppTestSupport.h"

namespace {

// Opens documents through templates in a real main frame and checks the child frames that come of
// it: which panes there are, their order and height, and what is gone after closing. Each test
// adds a template to the fixture's application, opens a document with it and reaches the child
// frame through the document's first view. The plain view classes are empty and are told apart by
// their runtime class alone. The form classes also share one static list, in which their initial
// updates leave their order; it outlives a test, so it has to be cleared before a document is
// opened.
enum : UINT { IDR_FRAMES_DOC = 9800, IDS_FRAMES_TITLE = 9801 };

class CFramesTopView : public CView {
    DECLARE_DYNCREATE(CFramesTopView)
};
IMPLEMENT_DYNCREATE(CFramesTopView, CView)
class CFramesMiddleView : public CView {
    DECLARE_DYNCREATE(CFramesMiddleView)
};
IMPLEMENT_DYNCREATE(CFramesMiddleView, CView)
class CFramesBottomView : public CView {
    DECLARE_DYNCREATE(CFramesBottomView)
};
IMPLEMENT_DYNCREATE(CFramesBottomView, CView)

// Form panes that note the order of their initial updates.
enum : UINT { IDD_FRAMES_FORM = 9802 };
// A static object, so the form's layout is registered before a test creates a view with this id.
const DialogTemplate::Registrar s_framesForm(IDD_FRAMES_FORM, [](DialogTemplate& t) {
    t.BeginColumn();
    t.Static(IDC_STATIC, "Pane");
    t.End();
});
// Has no runtime class of its own, so a template cannot name it; the three classes derived from it
// are the ones created.
class CFramesFormView : public CFormView {
public:
    CFramesFormView() : CFormView(IDD_FRAMES_FORM) {}
    static inline std::vector<const CRuntimeClass*> s_updated;
    void OnInitialUpdate() override
    {
        // GetRuntimeClass is virtual, so this one body notes the class of the actual pane. It is
        // noted ahead of the base call, so the list holds the order in which the updates start.
        s_updated.push_back(GetRuntimeClass());
        CFormView::OnInitialUpdate();
    }
};
class CFramesTopForm : public CFramesFormView {
    DECLARE_DYNCREATE(CFramesTopForm)
};
// Names CFormView and not the direct C++ base, since CFramesFormView declares no runtime class to
// link to.
IMPLEMENT_DYNCREATE(CFramesTopForm, CFormView)
class CFramesMiddleForm : public CFramesFormView {
    DECLARE_DYNCREATE(CFramesMiddleForm)
};
IMPLEMENT_DYNCREATE(CFramesMiddleForm, CFormView)
class CFramesBottomForm : public CFramesFormView {
    DECLARE_DYNCREATE(CFramesBottomForm)
};
IMPLEMENT_DYNCREATE(CFramesBottomForm, CFormView)

class TemplateFramesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
        // Seven fields parted by newlines, as in an MFC document string. A field's position gives
        // its meaning, so the empty ones must keep their newlines.
        StringTable::Add(IDR_FRAMES_DOC, "\nFrames\nFrames\n\n\nQELFrames.Document\nFrames Document");
        StringTable::Add(IDS_FRAMES_TITLE, "Frames for %s: %s");
    }
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create());
        // Gives the panes room: three of them stacked in a maximised child must each be more than
        // 100 pixels high.
        frame.GetWidget()->resize(1000, 800);
        frame.ShowWindow(SW_SHOW);
        app.m_pMainWnd = &frame;
    }
    void TearDown() override
    {
        // Documents close first, while the main frame that holds their child frames still exists.
        // Events are run after each step so that work put off by closing is done before the next
        // one.
        app.CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        frame.DestroyWindow();
        uitest::ProcessEvents();
    }
    // The array behind the list ends with the caller's statement, so the template has to copy the
    // classes to answer GetViewClass later. The new template is handed to the application, and the
    // tests do not delete it.
    CQELMultiDocTemplate* AddTemplate(CRuntimeClass* frameClass, std::initializer_list<CRuntimeClass*> views)
    {
        auto* t = new CQELMultiDocTemplate(IDS_FRAMES_TITLE, IDR_FRAMES_DOC, RUNTIME_CLASS(CDocument), frameClass, views);
        app.AddDocTemplate(t);
        return t;
    }

    CWinApp app;
    CMainFrame frame;
    uitest::PromptRecorder prompts;
};

TEST_F(TemplateFramesTest, ThreeViewClassesStackInEqualPanesInTemplateOrder)
{
    CQELMultiDocTemplate* t = AddTemplate(RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CFramesTopView),
                                          RUNTIME_CLASS(CFramesMiddleView), RUNTIME_CLASS(CFramesBottomView)});
    EXPECT_EQ(t->GetViewClassCount(), 3);
    EXPECT_EQ(t->GetViewClass(1), RUNTIME_CLASS(CFramesMiddleView));
    // Three classes make 0 to 2 the valid indexes; one past the end and -1 both give null.
    EXPECT_EQ(t->GetViewClass(3), nullptr);
    EXPECT_EQ(t->GetViewClass(-1), nullptr);
    EXPECT_EQ(t->GetTitleFormatID(), static_cast<UINT>(IDS_FRAMES_TITLE));
    EXPECT_EQ(t->GetViewClass(), RUNTIME_CLASS(CFramesTopView)) << "the framework's view class is the first";

    CDocument* doc = t->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViews().size(), 3u);
    auto* child = dynamic_cast<CQELMDIChildWnd*>(doc->GetViews()[0]->GetParentFrame());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetSplitter(), nullptr);
    // Maximised so that the heights checked below come from the main frame's size and not from a
    // child's default size.
    child->MDIMaximize();
    uitest::ProcessEvents();

    const CRuntimeClass* order[] = {RUNTIME_CLASS(CFramesTopView), RUNTIME_CLASS(CFramesMiddleView),
                                    RUNTIME_CLASS(CFramesBottomView)};
    CSplitterWnd* splitter = child->GetSplitter();
    EXPECT_EQ(splitter->GetRowCount(), 3);
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    // Starts below 0 so that a first pane at the very top, y = 0, still counts as lower than the
    // last one.
    int lastTop = -1;
    for (int row = 0; row < 3; ++row) {
        CWnd* pane = splitter->GetPane(row, 0);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetRuntimeClass(), order[row]);
        EXPECT_EQ(doc->GetViews()[static_cast<size_t>(row)], pane) << "views join the document in template order";
        QWidget* w = pane->GetWidget();
        int top = w->mapTo(child->GetClientWindow(), QPoint(0, 0)).y();
        EXPECT_GT(top, lastTop);
        lastTop = top;
        // One pixel is allowed because a height need not divide by three: 700 would give 234, 233
        // and 233.
        EXPECT_NEAR(w->height(), splitter->GetPane(0, 0)->GetWidget()->height(), 1);
        EXPECT_GT(w->height(), 100);
    }
}

// The panes' initial updates run top to bottom, and the top pane is the
// active view, where the frame's commands go first.
TEST_F(TemplateFramesTest, FormPanesAreUpdatedInTemplateOrderAndTheTopOneIsActive)
{
    CQELMultiDocTemplate* t = AddTemplate(RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CFramesTopForm),
                                          RUNTIME_CLASS(CFramesMiddleForm), RUNTIME_CLASS(CFramesBottomForm)});
    CFramesFormView::s_updated.clear();
    CDocument* doc = t->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViews().size(), 3u);
    // No events are run in between, so the updates must be finished when OpenDocumentFile returns.
    EXPECT_EQ(CFramesFormView::s_updated,
              (std::vector<const CRuntimeClass*>{RUNTIME_CLASS(CFramesTopForm), RUNTIME_CLASS(CFramesMiddleForm),
                                                  RUNTIME_CLASS(CFramesBottomForm)}));
    CFrameWnd* child = doc->GetViews()[0]->GetParentFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveView(), doc->GetViews()[0]);
    EXPECT_EQ(child->GetViews(), doc->GetViews()) << "top to bottom";
}

TEST_F(TemplateFramesTest, OneViewClassNeedsNoSplitter)
{
    CQELMultiDocTemplate* t = AddTemplate(RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CFramesTopView)});
    CDocument* doc = t->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViews().size(), 1u);
    auto* child = dynamic_cast<CQELMDIChildWnd*>(doc->GetViews()[0]->GetParentFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetSplitter(), nullptr);
    // A single view is the client window's central widget itself, with no splitter in between.
    EXPECT_EQ(child->GetClientWindow()->centralWidget(), doc->GetViews()[0]->GetWidget());
}

TEST_F(TemplateFramesTest, AViewClassNotInTheProgramAbandonsTheFrame)
{
    // The first class is a good one, so the failure concerns the second pane only, and still the
    // frame and the document must both go.
    CQELMultiDocTemplate* t =
        AddTemplate(RUNTIME_CLASS(CQELMDIChildWnd),
                    {RUNTIME_CLASS(CFramesTopView), CRuntimeClass::FromName("CFramesNotBuiltView")});
    EXPECT_EQ(t->OpenDocumentFile(nullptr), nullptr);
    // Lets a removal that was put off take place before the MDI area is checked for leftover
    // windows.
    uitest::ProcessEvents();
    EXPECT_TRUE(t->GetDocuments().empty());
    EXPECT_TRUE(frame.GetMdiArea()->subWindowList().isEmpty());
}

TEST_F(TemplateFramesTest, LobTreeFrameSplitsIntoAtMostTwoByTwoViewsOfOneDocument)
{
    CQELMultiDocTemplate* t = AddTemplate(RUNTIME_CLASS(CChildFrame), {RUNTIME_CLASS(CFramesTopView)});
    CDocument* doc = t->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    auto* child = dynamic_cast<CChildFrame*>(doc->GetViews()[0]->GetParentFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetSplitter().IsDynamic());
    EXPECT_EQ(child->GetSplitter().GetPane(0, 0), doc->GetViews()[0]);

    // The Window menu's Split command: first a second row, then a second column.
    for (int i = 0; i < 3; ++i) frame.OnCmdMsg(ID_WINDOW_SPLIT, nullptr);
    // Three commands end where two would: 1 by 1 becomes 2 by 1, then 2 by 2, and the third
    // changes nothing. The new column gives each row another view, so the document goes from 1
    // view to 2 and then 4.
    EXPECT_EQ(child->GetSplitter().GetRowCount(), 2);
    EXPECT_EQ(child->GetSplitter().GetColumnCount(), 2);
    ASSERT_EQ(doc->GetViews().size(), 4u);
    for (CView* v : doc->GetViews()) {
        EXPECT_EQ(v->GetRuntimeClass(), RUNTIME_CLASS(CFramesTopView));
        EXPECT_EQ(v->GetParentFrame(), child);
    }
    // A QAction starts out enabled, so finding it disabled shows that the update really reached a
    // handler.
    QAction action;
    CCmdUI ui(ID_WINDOW_SPLIT, &action);
    ui.DoUpdate(&frame);
    EXPECT_FALSE(action.isEnabled()) << "nothing more to split";

    // Closing the frame closes the document with all four views.
    child->GetSubWindow()->close();
    // The document, the child frame and its views may be gone after this, so only the template is
    // asked.
    uitest::ProcessEvents();
    EXPECT_TRUE(t->GetDocuments().empty());
}

}  // namespace
