#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "DialogTemplate.h"
#include "support/LayoutCheck.h"
#include "support/UiTestSupport.h"

namespace {

enum : int { IDD_PAGE_A = 9300, IDD_PAGE_B = 9301, IDD_PAGE_TALL = 9302, IDD_PAGE_HUGE = 9303, IDC_SHEET_FIELD = 9310 };

void BuildPageA(DialogTemplate& t)
{
    t.Caption("General");
    t.BeginColumn();
    t.Edit(IDC_SHEET_FIELD);
    t.End();
}
void BuildPageB(DialogTemplate& t)
{
    t.Caption("Details");
    t.BeginColumn();
    t.Edit(IDC_SHEET_FIELD);
    t.End();
}
// A page of many fields, taller and wider than the others.
void BuildTallPage(DialogTemplate& t)
{
    t.Caption("Many");
    t.BeginColumn();
    for (int i = 0; i < 14; ++i)
        t.Edit(IDC_SHEET_FIELD + 1 + i)->setMinimumWidth(420);
    t.End();
}
// A page taller than any screen the tests run on.
void BuildHugePage(DialogTemplate& t)
{
    t.Caption("Huge");
    t.BeginColumn();
    for (int i = 0; i < 40; ++i) t.Edit(IDC_SHEET_FIELD + 1 + i);
    t.End();
}
const DialogTemplate::Registrar s_tallPage(IDD_PAGE_TALL, &BuildTallPage);
const DialogTemplate::Registrar s_hugePage(IDD_PAGE_HUGE, &BuildHugePage);
const DialogTemplate::Registrar s_a(IDD_PAGE_A, &BuildPageA);
const DialogTemplate::Registrar s_b(IDD_PAGE_B, &BuildPageB);

// A page that counts what the sheet asks of it.
class CountingPage : public CPropertyPage {
public:
    explicit CountingPage(UINT id = IDD_PAGE_A) : CPropertyPage(id) {}
    BOOL OnInitDialog() override
    {
        ++inits;
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        ++setActive;
        return TRUE;
    }
    BOOL OnKillActive() override
    {
        ++killActive;
        return allowLeave ? TRUE : FALSE;
    }
    BOOL OnApply() override
    {
        ++applies;
        return applyResult ? TRUE : FALSE;
    }
    void OnReset() override { ++resets; }
    BOOL OnHelpInfo(HELPINFO*) override
    {
        ++helps;
        return TRUE;
    }
    int inits = 0, setActive = 0, killActive = 0, applies = 0, resets = 0, helps = 0;
    bool allowLeave = true;
    bool applyResult = true;
};

QPushButton* Button(CWnd& w, int id) { return w.GetDlgItemAs<QPushButton>(id); }

class PropertySheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

TEST_F(PropertySheetTest, PageWindowsAreMadeWhenTheirTabIsFirstShownAndOnlyShownPagesApply)
{
    CountingPage p0, p1, p2(IDD_PAGE_B);
    CPropertySheet sheet("Props");
    for (auto* p : {&p0, &p1, &p2}) sheet.AddPage(p);
    ASSERT_TRUE(sheet.Create());
    QTabWidget* tabs = sheet.GetTabControl();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), "Details");
    EXPECT_EQ(sheet.GetWindowText(), "Props");
    EXPECT_TRUE(p0.IsPageCreated());
    EXPECT_FALSE(p1.IsPageCreated());
    EXPECT_FALSE(p2.IsPageCreated());

    tabs->setCurrentIndex(2);
    EXPECT_EQ(p0.killActive, 1);
    EXPECT_TRUE(p2.IsPageCreated());
    EXPECT_EQ(p2.inits, 1);
    EXPECT_EQ(sheet.GetActivePage(), &p2);

    EXPECT_TRUE(sheet.ApplyChanges());
    EXPECT_EQ(p0.applies, 1);
    EXPECT_EQ(p1.applies, 0);
    EXPECT_EQ(p2.applies, 1);
    EXPECT_EQ(p2.killActive, 1);  // the shown page is asked first
    sheet.DestroyWindow();
}

// The sheet opens as large as its largest page, though only the first is
// made: switching to the tall page and back moves no edge of it.
TEST_F(PropertySheetTest, TheSheetOpensForItsLargestPageAndKeepsItsSizeAcrossTabs)
{
    CountingPage small, tall(IDD_PAGE_TALL);
    CPropertySheet sheet("Props");
    sheet.AddPage(&small);
    sheet.AddPage(&tall);
    ASSERT_TRUE(sheet.Create());
    sheet.ShowWindow(SW_SHOW);
    uitest::ProcessEvents();
    EXPECT_FALSE(tall.IsPageCreated());
    const QRect opened = sheet.GetWidget()->geometry();
    sheet.GetTabControl()->setCurrentIndex(1);
    uitest::ProcessEvents();
    ASSERT_TRUE(tall.IsPageCreated());
    EXPECT_EQ(sheet.GetWidget()->geometry(), opened);
    QWidget* last = tall.GetDlgItem(IDC_SHEET_FIELD + 14);
    ASSERT_NE(last, nullptr);
    EXPECT_GE(last->height(), last->sizeHint().height()) << "the tall page is not squeezed";
    EXPECT_GE(last->width(), 420);
    sheet.GetTabControl()->setCurrentIndex(0);
    uitest::ProcessEvents();
    EXPECT_EQ(sheet.GetWidget()->geometry(), opened);
    sheet.DestroyWindow();
}

// A page that fills itself as it is made, asking for more room than its
// template measured, though it fits in less: three lists of the usual size.
class FillingPage : public CountingPage {
public:
    BOOL OnInitDialog() override
    {
        if (QLayout* layout = GetWidget()->layout())
            for (int i = 0; i < 3; ++i) layout->addWidget(new QListWidget);
        return CountingPage::OnInitDialog();
    }
};

// A page larger when made than its template lays itself out in the room the
// sheet opened with: the sheet neither grows nor moves.
TEST_F(PropertySheetTest, APageFilledAsItIsMadeKeepsTheSheetsSizeAndPlace)
{
    CountingPage first(IDD_PAGE_TALL);
    FillingPage filled;
    CPropertySheet sheet("Props");
    sheet.AddPage(&first);
    sheet.AddPage(&filled);
    ASSERT_TRUE(sheet.Create());
    sheet.ShowWindow(SW_SHOW);
    uitest::ProcessEvents();
    const QRect opened = sheet.GetWidget()->geometry();
    sheet.GetTabControl()->setCurrentIndex(1);
    uitest::ProcessEvents();
    ASSERT_TRUE(filled.IsPageCreated());
    EXPECT_GT(filled.GetWidget()->sizeHint().height(), first.GetWidget()->height()) << "the page asks for more";
    EXPECT_EQ(sheet.GetWidget()->geometry(), opened);
    for (QListWidget* list : filled.GetWidget()->findChildren<QListWidget*>())
        EXPECT_GE(list->height(), list->minimumSizeHint().height());
    sheet.DestroyWindow();
}

// Whether a window manager framed the window with a title bar, and the frame
// it drew, as the platform tells them now.
bool Framed(const QWidget* w)
{
    const QMargins m = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    return m.top() > m.right();
}
QRect Outer(const QWidget* w) { return Framed(w) ? w->windowHandle()->frameGeometry() : uitest::OuterGeometry(w); }

// A sheet whose largest page is taller than its screen opens as large as the
// screen lets it, its frame inside the screen's available area, and keeps
// that size and place as its pages are turned. Before the sheet is framed it
// is measured by the frame the window manager drew around its owner (run
// under one by the test PropertySheetUnderAWindowManager).
TEST_F(PropertySheetTest, ASheetTallerThanItsScreenOpensInsideItAndKeepsItsSizeFromTabToTab)
{
    const bool windowManager = std::getenv("VELTRIX_TEST_WINDOW_MANAGER") != nullptr;
    QWidget ownerWidget;
    ownerWidget.setWindowTitle("Owner");
    ownerWidget.resize(300, 200);
    ownerWidget.show();
    if (windowManager) {
        ASSERT_TRUE(uitest::ProcessUntil([&] { return Framed(&ownerWidget); }, 10000)) << "no window manager";
    }
    CWnd owner;
    owner.Attach(&ownerWidget);
    CountingPage first, huge(IDD_PAGE_HUGE), last(IDD_PAGE_B);
    CPropertySheet sheet("Props", &owner);
    for (auto* p : {&first, &huge, &last}) sheet.AddPage(p);
    ASSERT_TRUE(sheet.Create());
    QWidget* w = sheet.GetWidget();
    if (windowManager) {
        ASSERT_TRUE(uitest::ProcessUntil([&] { return Framed(w); }, 10000));
        // The window manager has placed it once its frame stays put a while.
        QRect last;
        int still = 0;
        uitest::ProcessUntil([&] {
            still = Outer(w) == last ? still + 1 : 0;
            last = Outer(w);
            QTest::qWait(50);
            return still >= 10;
        }, 5000);
    }
    uitest::ProcessEvents();
    const QRect area = w->screen()->availableGeometry();
    const QRect opened = Outer(w);
    EXPECT_TRUE(area.contains(opened)) << "inside its screen";
    EXPECT_GT(opened.height(), area.height() * 9 / 10) << "as tall as its screen lets it";
    for (int i : {1, 2, 0}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(sheet.SetActivePage(i));
        uitest::ProcessUntil([] { return false; }, windowManager ? 300 : 0);
        const QRect now = Outer(w);
        EXPECT_EQ(now, opened) << "from " << opened.width() << "x" << opened.height() << " to " << now.width()
                               << "x" << now.height();
    }
    sheet.DestroyWindow();
    owner.Detach();
}

// What the operator types into a field scrolls in it, and Apply leaves the
// sheet as it was; a value a page sets into a field (its load) still widens
// the field, and the sheet with it.
TEST_F(PropertySheetTest, TypingAndApplyKeepTheSheetsSizeAndALoadedValueWidensIt)
{
    const QString longValue = QString(30, QChar('W'));
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed, then applied" : "set by a load");
        CountingPage p0, p1(IDD_PAGE_B);
        CPropertySheet sheet("Props");
        sheet.AddPage(&p0);
        sheet.AddPage(&p1);
        ASSERT_TRUE(sheet.Create());
        QApplication::setActiveWindow(sheet.GetWidget());
        uitest::ProcessEvents();
        QWidget* w = sheet.GetWidget();
        const QRect opened = w->geometry();
        auto* field = p0.GetDlgItemAs<QLineEdit>(IDC_SHEET_FIELD);
        ASSERT_NE(field, nullptr);
        if (typed) {
            QTest::keyClicks(field, longValue);
            p0.SetModified();
            QTest::mouseClick(Button(sheet, CPropertySheet::ID_APPLY_NOW), Qt::LeftButton);
            EXPECT_EQ(p0.applies, 1);
        } else {
            field->setText(longValue);
            sheet.FitToPage();
        }
        // The layouts settle level by level, from the field up to the sheet.
        for (int i = 0; i < 5; ++i) uitest::ProcessEvents();
        EXPECT_EQ(field->text(), longValue);
        if (typed) {
            EXPECT_EQ(w->geometry(), opened);
        } else {
            EXPECT_GT(w->width(), opened.width());
            EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(longValue)) << "the value whole";
        }
        sheet.DestroyWindow();
    }
}

// A sheet rebuilt while open for another object (its pages taken out, the
// new object's added, some tabs renamed afterwards) widens to show every tab
// whole, no tab behind the tab row's arrows, as far as its screen allows.
TEST_F(PropertySheetTest, ASheetRebuiltWhileOpenShowsItsWholeTabRowOnItsScreen)
{
    struct Case {
        const char* name;
        int pages;
        int captionLength;
        bool fitsOnScreen;
    };
    const Case cases[] = {{"a few long tabs", 6, 8, true}, {"more tabs than the screen holds", 30, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingPage first;
        CPropertySheet sheet("Props");
        sheet.AddPage(&first);
        ASSERT_TRUE(sheet.Create());
        sheet.ShowWindow(SW_SHOW);
        uitest::ProcessEvents();
        QWidget* w = sheet.GetWidget();
        const int opened = w->width();
        sheet.RemovePage(&first);
        std::vector<std::unique_ptr<CountingPage>> pages;
        for (int i = 0; i < c.pages; ++i) {
            pages.push_back(std::make_unique<CountingPage>(i % 2 ? IDD_PAGE_A : IDD_PAGE_B));
            sheet.AddPage(pages.back().get());
        }
        sheet.SetActivePage(0);
        for (int i = 0; i < c.pages; i += 2)
            sheet.SetTabText(i, QELString(static_cast<size_t>(c.captionLength), 'W') + std::to_string(i));
        uitest::ProcessEvents();
        QTabBar* bar = sheet.GetTabControl()->tabBar();
        const QRect area = w->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(uitest::OuterGeometry(w))) << "inside its screen";
        if (c.fitsOnScreen) {
            EXPECT_GT(w->width(), opened);
            EXPECT_GE(bar->width(), bar->sizeHint().width()) << "every tab whole";
        } else {
            EXPECT_EQ(uitest::OuterGeometry(w).width(), area.width()) << "as wide as the screen";
        }
        sheet.DestroyWindow();
    }
}

TEST_F(PropertySheetTest, KillActiveVetoKeepsThePageShown)
{
    CountingPage p0, p1;
    CPropertySheet sheet("Props");
    sheet.AddPage(&p0);
    sheet.AddPage(&p1);
    ASSERT_TRUE(sheet.Create());
    p0.allowLeave = false;
    sheet.GetTabControl()->setCurrentIndex(1);
    EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_FALSE(p1.IsPageCreated());
    EXPECT_FALSE(sheet.SetActivePage(1));
    // A refusing page also stops Apply before any page applies.
    EXPECT_FALSE(sheet.ApplyChanges());
    EXPECT_EQ(p0.applies, 0);
    p0.allowLeave = true;
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(p1.IsPageCreated());
    sheet.DestroyWindow();
}

// The keys that turn the pages work wherever the focus is (a page's field,
// a button), go round past the ends, and go through the shown page's
// kill-active: a page that refuses to be left keeps its tab.
TEST_F(PropertySheetTest, CtrlTabAndCtrlPageKeysTurnThePagesUnlessThePageRefuses)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int from, to;
    };
    const Case cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 0, 1},
        {"Ctrl+Tab past the last", Qt::Key_Tab, Qt::ControlModifier, 2, 0},
        {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1, 2},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, 0},
        {"Ctrl+Shift+Tab past the first", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0, 2},
        {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, 2, 1},
    };
    for (const Case& c : cases) {
        for (bool onButton : {false, true}) {
            for (bool refuse : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (onButton ? " on a button" : " in a field") +
                             (refuse ? ", the page refusing" : ""));
                CountingPage p0, p1, p2(IDD_PAGE_B);
                CountingPage* pages[] = {&p0, &p1, &p2};
                CPropertySheet sheet("Props", nullptr, static_cast<UINT>(c.from));
                for (auto* p : pages) sheet.AddPage(p);
                ASSERT_TRUE(sheet.Create());
                sheet.ShowWindow(SW_SHOW);
                QApplication::setActiveWindow(sheet.GetWidget());
                uitest::ProcessEvents();
                CountingPage* shown = pages[c.from];
                shown->allowLeave = !refuse;
                QWidget* target = onButton ? static_cast<QWidget*>(Button(sheet, IDCANCEL))
                                           : shown->GetDlgItem(IDC_SHEET_FIELD);
                ASSERT_NE(target, nullptr);
                target->setFocus();
                QTest::keyClick(target, c.key, c.mods);
                uitest::ProcessEvents();
                const int expected = refuse ? c.from : c.to;
                EXPECT_EQ(shown->killActive, 1);
                EXPECT_EQ(sheet.GetActiveIndex(), expected);
                EXPECT_EQ(sheet.GetTabControl()->currentIndex(), expected);
                EXPECT_EQ(pages[c.to]->IsPageCreated(), !refuse);
                sheet.DestroyWindow();
            }
        }
    }
}

// F1 in a sheet just opened, before any click into a field (the focus on the
// tabs, on a button or nowhere), gives the shown page's help.
// A sheet opens with the focus on the shown page's first field, so that
// typing at once fills it: the first page, or the start page asked for.
TEST_F(PropertySheetTest, TheSheetOpensWithTheFocusInItsShownPagesFirstField)
{
    for (int start : {0, 1}) {
        SCOPED_TRACE(start);
        CountingPage p0, p1(IDD_PAGE_B);
        CPropertySheet sheet("Props");
        sheet.AddPage(&p0);
        sheet.AddPage(&p1);
        sheet.SetActivePage(start);
        ASSERT_TRUE(sheet.Create());
        sheet.GetWidget()->show();
        QApplication::setActiveWindow(sheet.GetWidget());
        uitest::ProcessEvents();
        CPropertyPage& shown = start == 0 ? static_cast<CPropertyPage&>(p0) : p1;
        auto* field = shown.GetDlgItemAs<QLineEdit>(IDC_SHEET_FIELD);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(QApplication::focusWidget(), "PAYROLL");
        EXPECT_EQ(field->text(), "PAYROLL");
        sheet.DestroyWindow();
    }
}

TEST_F(PropertySheetTest, F1BeforeAnyClickGivesTheShownPagesHelp)
{
    CountingPage p0, p1;
    CPropertySheet sheet("Props");
    sheet.AddPage(&p0);
    sheet.AddPage(&p1);
    ASSERT_TRUE(sheet.Create());
    sheet.GetWidget()->show();
    QApplication::setActiveWindow(sheet.GetWidget());
    uitest::ProcessEvents();
    QTest::keyClick(sheet.GetWidget(), Qt::Key_F1);
    EXPECT_EQ(p0.helps, 1) << "F1 on the sheet itself";
    QTest::keyClick(sheet.GetTabControl()->tabBar(), Qt::Key_F1);
    EXPECT_EQ(p0.helps, 2) << "F1 on the tabs";
    ASSERT_TRUE(sheet.SetActivePage(1));
    QTest::keyClick(Button(sheet, IDOK), Qt::Key_F1);
    EXPECT_EQ(p1.helps, 1) << "F1 on a button, the second page shown";
    EXPECT_EQ(p0.helps, 2);
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, ApplyFollowsTheChangedStateAndAFailedApplyKeepsTheSheetOpen)
{
    CountingPage p0, p1;
    CPropertySheet sheet("Props");
    sheet.AddPage(&p0);
    sheet.AddPage(&p1);
    ASSERT_TRUE(sheet.Create());
    sheet.SetActivePage(1);
    sheet.SetActivePage(0);
    QPushButton* apply = Button(sheet, CPropertySheet::ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->isEnabled());
    p1.SetModified();
    EXPECT_TRUE(apply->isEnabled());

    p1.applyResult = false;
    QTest::mouseClick(Button(sheet, IDOK), Qt::LeftButton);
    EXPECT_NE(sheet.GetWidget(), nullptr);  // still open
    EXPECT_EQ(sheet.GetActivePage(), &p1);  // on the page that failed
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(p1.IsPageModified());

    p1.applyResult = true;
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(p1.IsPageModified());

    // A modeless OK applies each shown page once and ends the sheet.
    const int before0 = p0.applies, before1 = p1.applies;
    QTest::mouseClick(Button(sheet, IDOK), Qt::LeftButton);
    uitest::ProcessEvents();
    EXPECT_EQ(sheet.GetWidget(), nullptr);
    EXPECT_EQ(p0.applies, before0 + 1);
    EXPECT_EQ(p1.applies, before1 + 1);
}

TEST_F(PropertySheetTest, PagesAddedAndRemovedWhileOpen)
{
    CountingPage p0, p1, p2;
    CPropertySheet sheet("Props");
    sheet.AddPage(&p0);
    sheet.AddPage(&p1);
    ASSERT_TRUE(sheet.Create());
    sheet.SetActivePage(1);
    sheet.RemovePage(&p1);  // the shown one
    EXPECT_FALSE(p1.IsPageCreated());
    EXPECT_EQ(p1.GetSheet(), nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetTabControl()->count(), 1);
    EXPECT_EQ(sheet.GetActivePage(), &p0);
    sheet.AddPage(&p2);
    EXPECT_EQ(sheet.GetTabControl()->count(), 2);
    EXPECT_TRUE(sheet.SetActivePage(&p2));
    EXPECT_TRUE(p2.IsPageCreated());
    sheet.RemovePage(0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetActivePage(), &p2);
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, ModalSheetEndsWithOkOrCancel)
{
    struct Case {
        int button;
        INT_PTR result;
        int applies, resets;
    };
    for (const Case& c : {Case{IDOK, IDOK, 1, 0}, Case{IDCANCEL, IDCANCEL, 0, 1}}) {
        CountingPage p0, p1;
        CPropertySheet sheet("Modal", nullptr, 1);
        sheet.AddPage(&p0);
        sheet.AddPage(&p1);
        QELString title;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            title = d.GetWindowText();
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(c.button), Qt::LeftButton);
        });
        EXPECT_EQ(sheet.DoModal(), c.result);
        EXPECT_EQ(title, "Modal");
        EXPECT_EQ(p0.inits, 0);  // never shown
        EXPECT_EQ(p1.applies, c.applies);
        EXPECT_EQ(p1.resets, c.resets);
        EXPECT_EQ(p0.applies + p0.resets, 0);
    }
}

}  // namespace
