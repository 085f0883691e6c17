// The main frame's Window menu: it lists the open windows, the active one
// checked, and choosing one brings it forward; Cascade leaves every window
// large enough to use, also one whose view asks for no size.
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "CDocument.h"
#include "CMDIChildWnd.h"
#include "CMultiDocTemplate.h"
#include "CView.h"
#include "ResourceIds.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::ConsoleFixture;

// A view that asks for no size, as a browser does.
class CSizelessTestView : public CView {
    DECLARE_DYNCREATE(CSizelessTestView)
};
IMPLEMENT_DYNCREATE(CSizelessTestView, CView)

class WindowMenuTest : public ConsoleFixture {
protected:
    CDocument* Open(const char* title)
    {
        if (!tmpl) {
            const UINT resource = app->GetViewTemplate(kViewFileStatus)->GetResourceID();
            tmpl = new CMultiDocTemplate(resource, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                         RUNTIME_CLASS(CSizelessTestView));
            app->AddDocTemplate(tmpl);
        }
        CDocument* doc = tmpl->OpenDocumentFile(nullptr);
        if (doc) doc->SetTitle(title);
        uitest::ProcessEvents();
        return doc;
    }
    // The Window menu as it opens.
    QMenu* WindowMenu()
    {
        for (QAction* a : frame.GetMainWindow()->menuBar()->actions())
            if (a->menu() && a->text() == "&Window") {
                emit a->menu()->aboutToShow();
                return a->menu();
            }
        return nullptr;
    }
    // The listed windows: their texts, with "*" after the checked one.
    std::vector<std::string> Listed(QMenu* menu)
    {
        std::vector<std::string> out;
        for (QAction* a : menu->actions())
            if (a->text().startsWith('&') && a->text().size() > 1 && a->text()[1].isDigit())
                out.push_back(a->text().toStdString() + (a->isChecked() ? "*" : ""));
        return out;
    }
    QAction* Item(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    CMultiDocTemplate* tmpl = nullptr;
};

TEST_F(WindowMenuTest, TheOpenWindowsAreListedAndTheChosenOneComesForward)
{
    CDocument* first = Open("Payroll");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Open("R&D systems"), nullptr);
    QMenu* menu = WindowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Listed(menu), (std::vector<std::string>{"&1 Payroll", "&2 R&&D systems*"}));
    // The menu is built afresh each time it opens.
    menu = WindowMenu();
    EXPECT_EQ(Listed(menu).size(), 2u);

    QAction* item = Item(menu, "&1 Payroll");
    ASSERT_NE(item, nullptr);
    item->trigger();
    uitest::ProcessEvents();
    EXPECT_EQ(frame.MDIGetActive(), first->GetViews().front()->GetParentFrame());
    EXPECT_EQ(Listed(WindowMenu()), (std::vector<std::string>{"&1 Payroll*", "&2 R&&D systems"}));

    // A closed window leaves the list.
    first->OnCloseDocument();
    uitest::ProcessEvents();
    EXPECT_EQ(Listed(WindowMenu()), (std::vector<std::string>{"&1 R&&D systems*"}));
}

TEST_F(WindowMenuTest, AtMostNineWindowsAreListed)
{
    for (int i = 1; i <= 11; ++i) ASSERT_NE(Open(("Window " + std::to_string(i)).c_str()), nullptr);
    const std::vector<std::string> listed = Listed(WindowMenu());
    ASSERT_EQ(listed.size(), 9u);
    EXPECT_EQ(listed.front(), "&1 Window 1");
    EXPECT_EQ(listed.back(), "&9 Window 9");
}

TEST_F(WindowMenuTest, CascadedWindowsShowEveryTitleWithTheActiveOneInFrontAndAreLargeEnoughToUse)
{
    CDocument* first = Open("One");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Open("Two"), nullptr);
    ASSERT_NE(Open("Three"), nullptr);
    frame.MDIActivate(first->GetViews().front()->GetParentFrame());
    uitest::ProcessEvents();
    frame.SendMessage(WM_COMMAND, ID_WINDOW_CASCADE, 0);
    uitest::ProcessEvents();
    const QSize area = frame.GetMdiArea()->viewport()->size();
    const QList<QMdiSubWindow*> stack = frame.GetMdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 3);
    // Back to front: each below and right of the one behind, whose title
    // bar stays in sight; the active window in front.
    EXPECT_EQ(stack.back(), frame.GetMdiArea()->activeSubWindow());
    EXPECT_EQ(stack.back()->windowTitle().toStdString(), "One");
    const int titleBar = stack.front()->height() - stack.front()->widget()->height();
    for (int i = 0; i < stack.size(); ++i) {
        SCOPED_TRACE(stack[i]->windowTitle().toStdString());
        EXPECT_GE(stack[i]->width(), area.width() / 2);
        EXPECT_GE(stack[i]->height(), area.height() / 2);
        EXPECT_LE(stack[i]->geometry().bottom(), area.height());
        EXPECT_LE(stack[i]->geometry().right(), area.width());
        if (i == 0) continue;
        EXPECT_GE(stack[i]->pos().y() - stack[i - 1]->pos().y(), titleBar / 2);
        EXPECT_GT(stack[i]->pos().x(), stack[i - 1]->pos().x());
    }
}

}  // namespace
