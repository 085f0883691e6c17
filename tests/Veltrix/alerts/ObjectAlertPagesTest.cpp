// An object's exceptions and child-events pages against the stand-in
// request server (in this process) with the sample enterprise: the region
// CICSPA1 with its exceptions and counts, the CICSPlex that counts the
// region's events as child events, and the exception detail dialog.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTime>

#include "CQELGroupBox.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "CExceptionDetail.h"
#include "SystemTimeConversion.h"
#include "CExcpMsgListCtrl.h"
#include "CPgChildEvents.h"
#include "CPgDefineMsgs.h"
#include "CPsObjProperties.h"
#include "QELLOBAppLock.h"
#include "CPgExceptions.h"
#include "CPgLineOfBusiness.h"
#include "QELClientTreeObj.h"
#include "CQELAttributePage.h"
#include "CountedRef.h"
#include "KeyState.h"
#include "AlertPagesFixture.h"

namespace {

using Page = CPgObjPropgThreshholds;

class ObjectAlertPagesTest : public alerttest::AlertPagesTest {
protected:
    static QString Text(CWnd& page, int id) { return CWnd::TextOf(page.GetDlgItem(id)).c_str(); }
    // The row of the list whose column shows the text.
    static int RowOf(CQELListCtrl& list, unsigned long attr, const char* text)
    {
        for (int i = 0; i < list.GetItemCount(); ++i) {
            const QELVField* f = list.AttributeContainer(i)->findAttribute(uint32_t(attr));
            if (f && f->asString() == text) return i;
        }
        return -1;
    }
    static void DoubleClick(CQELListCtrl& list, int row)
    {
        list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        emit list.GetView()->doubleClicked(list.GetView()->model()->index(row, 0));
        uitest::ProcessEvents();
    }
};

TEST_F(ObjectAlertPagesTest, TheExceptionsPageListsTheObjectsExceptionsUnderItsTypesThresholdsAndItsCounts)
{
    CPgExceptions page;
    Sheet sheet = Open(page, Obj("CICS", 1));
    EXPECT_TRUE(page.LoadSucceeded());
    CExceptionListCtrl& list = *page.GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 4);
    struct Case {
        int id;
        const char* shown;
    };
    for (const Case& c : {// the type's thresholds, read-only
                          Case{Page::IDC_RED_HIGH, "5"}, {Page::IDC_YELLOW_HIGH, "2"}, {Page::IDC_RED_IGNORE, "* * *"},
                          // the region's counts
                          {Page::CountId(0, 1), "1"}, {Page::CountId(1, 1), "2"}, {Page::CountId(0, 2), "0"}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Text(page, c.id), c.shown);
    }
    EXPECT_TRUE(page.GetDlgItemAs<QLineEdit>(Page::IDC_RED_HIGH)->isReadOnly());
    EXPECT_FALSE(page.IsModified());

    // Each count sits in a frame that takes the mouse itself.
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned c = 0; c < 5; ++c)
            EXPECT_NE(dynamic_cast<CQELGroupBox*>(CWnd::FromWidget(page.GetDlgItem(Page::FrameId(r, c)))), nullptr)
                << r << "," << c;
    // Hovering over the red High count marks exactly the red High rows.
    QELString tip;
    page.OnToolTipText(Page::FrameId(0, 1), tip);
    EXPECT_EQ(tip, "Red, High Count of Exception Occurrences.");
    uitest::ProcessEvents();
    const unsigned long name = CQELAttributePage::AttrId("EXCP_NAME");
    for (int i = 0; i < list.GetItemCount(); ++i)
        EXPECT_EQ(list.IsHighlighted(list.AttributeContainer(i)), i == RowOf(list, name, "DFHAC2206")) << i;
}

TEST_F(ObjectAlertPagesTest, AnObjectWithoutAMatrixShowsNothingAndLoadsAndOneWithoutExceptionsFails)
{
    {
        // The partition TESTLP1: a managed object of a class with no exceptions, so no matrix.
        CPgExceptions page;
        Sheet sheet = Open(page, Obj("LPAR", 2));
        EXPECT_TRUE(page.LoadSucceeded());
        EXPECT_EQ(page.GetListCtrl()->GetItemCount(), 0);
        EXPECT_EQ(Text(page, Page::CountId(0, 1)), "* * *");
        EXPECT_FALSE(page.IsModified());
        EXPECT_FALSE(sheet->GetDlgItem(CPropertySheet::ID_APPLY_NOW)->isEnabled());
    }
    {
        // The state-types root is no managed object: no "Exceptions".
        CPgExceptions page;
        Sheet sheet = Open(page, Obj("STCR", 1));
        EXPECT_FALSE(page.LoadSucceeded());
    }
}

// Without an alert state the detail dialogs say "Info" for the lowest
// priority (5) alone, where the lists say it for any priority but 0.
TEST(DetailAlertState, InfoOnlyForPriorityFive)
{
    const struct {
        uint32_t priority;
        const char* detail;
        const char* list;
    } cases[] = {{5, "Info", "Info"}, {3, "Unknown", "Info"}, {1, "Unknown", "Info"}, {0, "Unknown", "Unknown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.priority);
        EXPECT_EQ(CExcpMsgListCtrl::DetailAlertStateText(0, c.priority), c.detail);
        EXPECT_EQ(CExcpMsgListCtrl::AlertStateText(0, c.priority), c.list);
    }
}

TEST_F(ObjectAlertPagesTest, TheExceptionDetailShowsARowAndStepsThroughTheList)
{
    CPgExceptions page;
    Sheet sheet = Open(page, Obj("CICS", 1));
    CExceptionListCtrl& list = *page.GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 4);
    // No row: a beep, no dialog.
    emit list.GetView()->doubleClicked(QModelIndex());
    uitest::ProcessEvents();
    EXPECT_EQ(page.GetDetail(), nullptr);

    const unsigned long name = CQELAttributePage::AttrId("EXCP_NAME");
    const int info = RowOf(list, name, "DFHPA1927");
    ASSERT_GE(info, 0);
    DoubleClick(list, info);
    CExceptionDetail* detail = page.GetDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_NAME), "DFHPA1927");
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_CATEGORY), "Unknown");
    // No alert state: "Info" for priority 5 alone; the list says "Info" for any priority.
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_ALERT_STATE), "Info");
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_PRIORITY), "Ignore");
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_DESCRIPTION), "System initialisation parameters changed");
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_SEQUENCE), "100");
    // The server keeps the date and time as text ("2026-12-14", "07:00:00");
    // the operator reads them in the user's forms.
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_DATE).toStdString(),
              QLocale().toString(QDate(2026, 12, 14), LocaleDateFormat()).toStdString());
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_TIME).toStdString(),
              QLocale().toString(QTime(7, 0), LocaleTimeFormat()).toStdString());

    // Next and Previous by the row's place in the list.
    struct Case {
        int row;
        bool next, previous;
    };
    for (const Case& c : {Case{0, true, false}, {1, true, true}, {3, false, true}}) {
        SCOPED_TRACE(c.row);
        list.SetItemState(c.row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        emit list.GetView()->clicked(list.GetView()->model()->index(c.row, 0));
        uitest::ProcessEvents();
        EXPECT_EQ(detail->GetDlgItem(CQELDetailDlg::IDC_NEXT)->isEnabled(), c.next);
        EXPECT_EQ(detail->GetDlgItem(CQELDetailDlg::IDC_PREVIOUS)->isEnabled(), c.previous);
        EXPECT_EQ(detail->GetRow(), list.AttributeContainer(c.row));
    }
    // A second double click re-uses the dialog; after Close a new one comes.
    DoubleClick(list, 1);
    EXPECT_EQ(page.GetDetail(), detail);
    detail->GetDlgItemAs<QPushButton>(IDOK)->click();
    uitest::ProcessEvents();
    EXPECT_EQ(page.GetDetail(), nullptr);
    DoubleClick(list, 2);
    ASSERT_NE(page.GetDetail(), nullptr);
    // The sheet closes with the dialog open: the dialog goes first.
    sheet.reset();
    EXPECT_EQ(page.GetDetail(), nullptr);
}

TEST_F(ObjectAlertPagesTest, AnExceptionTheServerDeletesStaysReadableUnderTheListAndItsDetail)
{
    CPgExceptions page;
    Sheet sheet = Open(page, Obj("CICS", 1));
    CExceptionListCtrl& list = *page.GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 4);
    const unsigned long name = CQELAttributePage::AttrId("EXCP_NAME");
    const int at = RowOf(list, name, "DFHPA1927");
    ASSERT_GE(at, 0);
    auto* row = dynamic_cast<QELLOBObj*>(list.AttributeContainer(at));
    ASSERT_NE(row, nullptr);
    DoubleClick(list, at);
    ASSERT_NE(page.GetDetail(), nullptr);
    // The row is clicked (a message on its way to the detail), then the
    // server's deletion drops the object from the model.
    list.SetItemState(at, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    emit list.GetView()->clicked(list.GetView()->model()->index(at, 0));
    RPQELLOBObj probe = Counted(row);
    {
        QELLOBAppLock lock;
        ASSERT_TRUE(s_console.app->GetModel()->deleteObjInMemory(row));
        // Nobody in the model holds it any more.
        EXPECT_EQ(probe->refCount(), 3u) << "the probe, the page's rows and the detail hold it";
    }
    uitest::ProcessEvents();
    CExceptionDetail* detail = page.GetDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetRow(), row);
    EXPECT_EQ(Text(*detail, CExceptionDetail::IDC_NAME), "DFHPA1927");
}

TEST_F(ObjectAlertPagesTest, TheChildEventsPageListsTheChildrensEventsAndMovesTheSheet)
{
    CPgChildEvents page;
    Sheet sheet = Open(page, Obj("CIPX", 1), Obj("MVSS", 1));
    EXPECT_TRUE(page.LoadSucceeded());
    CChildEventListCtrl& list = page.List();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetColDescCount(), 7);
    EXPECT_EQ(list.GetHeaderCaption(2), "Child Type");
    EXPECT_EQ(Text(page, Page::CountId(0, 1)), "1");
    EXPECT_FALSE(page.GetDlgItem(Page::IDC_RATIO)->isEnabled());

    DoubleClick(list, 0);
    ASSERT_EQ(sheet->requested.size(), 1u);
    const ObjClassRow* cics = s_console.app->GetModel()->objClass("CICS");
    ASSERT_NE(cics, nullptr);
    EXPECT_EQ(sheet->requested[0], ObjID(1, cics->cno));
    // The button is its picture; its text is its tooltip.
    auto* back = page.GetDlgItemAs<QPushButton>(Page::IDC_BACK_ONE_LEVEL);
    EXPECT_TRUE(back->text().isEmpty());
    EXPECT_FALSE(back->icon().isNull());
    EXPECT_EQ(back->toolTip(), "BACKONELEVEL");
    back->click();
    uitest::ProcessEvents();
    ASSERT_EQ(sheet->requested.size(), 2u);
    EXPECT_EQ(sheet->requested[1], Obj("MVSS", 1)->objID());
}

// A line-of-business entry stands for another object (LOB-14 for the
// region CICSPA1, LOB-30 for the CICSPlex): its pages show that object.
TEST_F(ObjectAlertPagesTest, OnALineOfBusinessEntryThePagesShowTheObjectItStandsFor)
{
    {
        CPgExceptions page;
        Sheet sheet = Open(page, Obj("LOB", 14));
        EXPECT_TRUE(page.LoadSucceeded());
        EXPECT_EQ(page.GetListCtrl()->GetItemCount(), 4);
        for (auto [id, shown] : {std::pair<int, const char*>{Page::IDC_RED_HIGH, "5"}, {Page::IDC_YELLOW_HIGH, "2"},
                                 {Page::CountId(0, 1), "1"}, {Page::CountId(1, 1), "2"}}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(Text(page, id), shown);
        }
        EXPECT_TRUE(page.GetDlgItemAs<QLineEdit>(Page::IDC_RED_HIGH)->isReadOnly());
        EXPECT_FALSE(page.IsModified());
        EXPECT_FALSE(sheet->GetDlgItem(CPropertySheet::ID_APPLY_NOW)->isEnabled());
        // Nothing was edited: an OK writes nothing, neither on the entry nor on the region.
        const int64_t before = s_console.store->lastEventNo();
        EXPECT_TRUE(sheet->ApplyPages());
        EXPECT_TRUE(s_console.store->journalSince(before, 10).empty());
    }
    {
        CPgChildEvents page;
        Sheet sheet = Open(page, Obj("LOB", 30));
        EXPECT_TRUE(page.LoadSucceeded());
        EXPECT_EQ(page.List().GetItemCount(), 2);
        EXPECT_EQ(Text(page, Page::CountId(0, 1)), "1");
        EXPECT_FALSE(page.IsModified());
        EXPECT_FALSE(sheet->GetDlgItem(CPropertySheet::ID_APPLY_NOW)->isEnabled());
    }
    // The region's current messages, as on the region's own sheet.
    int messages[2] = {-1, -2};
    for (int i : {0, 1}) {
        CPgDefineMsgs page;
        Sheet sheet = Open(page, i == 0 ? Obj("CICS", 1) : Obj("LOB", 14));
        messages[i] = page.GetMessages().GetItemCount();
        EXPECT_FALSE(sheet->GetDlgItem(CPropertySheet::ID_APPLY_NOW)->isEnabled());
    }
    EXPECT_GT(messages[0], 0);
    EXPECT_EQ(messages[1], messages[0]);
}

// Each update of the general page reads the object afresh from the server:
// on an entry, the object it stands for, so that its events box lists what
// the server holds even when no notice of a change reached the console.
TEST_F(ObjectAlertPagesTest, TheGeneralPagesUpdateReadsTheObjectAnEntryStandsForAfresh)
{
    CPgLineOfBusiness page;
    Sheet sheet = Open(page, Obj("LOB", 14));
    RPQELLOBObj region = Obj("CICS", 1);
    ASSERT_TRUE(region);
    auto* regionTree = dynamic_cast<QELClientTreeObj*>(region->instance());
    ASSERT_NE(regionTree, nullptr);
    const uint32_t desc = CQELAttributePage::AttrId("Desc");
    auto held = [&] {
        QELLOBAppLock lock;
        const QELVField* f = regionTree->findAttribute(desc);
        return f ? f->asString() : QELString("(none)");
    };
    const QELString before = held();
    const QELString changed = before + " (moved to LPAR 3)";
    ASSERT_TRUE(s_console.store->setObjAttr(StoreObjId{1, *s_console.store->classNumber("CICS")},
                                            {int32_t(desc), StoreValue::ofText(changed)}));
    EXPECT_EQ(held(), before) << "no notice of the change came";
    EXPECT_TRUE(page.LoadPage());
    EXPECT_EQ(held(), changed);
    EXPECT_FALSE(page.IsModified());
    ASSERT_TRUE(s_console.store->setObjAttr(StoreObjId{1, *s_console.store->classNumber("CICS")},
                                            {int32_t(desc), StoreValue::ofText(before)}));
}

// The object sheet forgets the exception links it read when it closes, so
// that the next one reads them afresh; on an entry they are those of the
// object it stands for.
TEST_F(ObjectAlertPagesTest, ASheetOnAnEntryForgetsTheExceptionLinksOfItsObjectWhenItCloses)
{
    QELLOBApp* model = s_console.app->GetModel();
    const ObjClassRow* excp = model->objClass("EXCP");
    ASSERT_NE(excp, nullptr);
    RPQELLOBObj region = Obj("CICS", 1);
    auto exceptionLinks = [&] {
        QELLOBAppLock lock;
        int n = 0;
        for (const QELLinkPtr& link : region->sourceLinks())
            if (link && link->dst().classNum() == excp->cno) ++n;
        return n;
    };
    RPQELLOBObj entry = Obj("LOB", 14);
    auto* sheet = new CPsObjProperties(entry.get(), nullptr, Type("CICS"), "Properties", nullptr, 0);
    ASSERT_GT(sheet->SetupPropertySheet(FALSE), 0);
    ASSERT_TRUE(sheet->Create(nullptr));
    CPgExceptions* page = nullptr;
    for (int i = 0; i < sheet->GetPageCount() && !page; ++i) page = dynamic_cast<CPgExceptions*>(sheet->GetPage(i));
    ASSERT_NE(page, nullptr);
    sheet->SetActivePage(page);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    EXPECT_EQ(page->GetListCtrl()->GetItemCount(), 4);
    EXPECT_EQ(exceptionLinks(), 4);
    sheet->DestroyWindow();  // the sheet deletes itself
    uitest::ProcessEvents();
    EXPECT_EQ(exceptionLinks(), 0);
}

TEST_F(ObjectAlertPagesTest, ShiftAndCtrlShowTheRawChildEventColumns)
{
    KeyState::SetOverride([](KeyState::Key) { return true; });
    CPgChildEvents page;
    KeyState::SetOverride(nullptr);
    Sheet sheet = Open(page, Obj("CIPX", 1));
    EXPECT_TRUE(page.List().IsRawMode());
    EXPECT_EQ(page.List().GetColDescCount(), 14);
    EXPECT_EQ(page.List().GetHeaderCaption(2), "LinkedCID");
}

}  // namespace

namespace {

TEST_F(ObjectAlertPagesTest, PictureOfAnObjectsExceptionsPage)
{
    CPgExceptions page;
    Sheet sheet = Open(page, Obj("CICS", 1));
    // The red High rows marked, as when the mouse rests on their count.
    page.GetListCtrl()->SendMessage(WM_QEL_DISPLAY_ALERTSTATE_PRIORITY, 0, MAKELPARAM(3, 2));
    uitest::ProcessEvents();
    // The picture shows the type's thresholds, the region's counts and its
    // exceptions, the red High one marked.
    EXPECT_EQ(Text(page, Page::IDC_RED_HIGH), "5");
    EXPECT_EQ(Text(page, Page::CountId(1, 1)), "2");
    CExceptionListCtrl& list = *page.GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 4);
    const unsigned long name = CQELAttributePage::AttrId("EXCP_NAME");
    for (int i = 0; i < list.GetItemCount(); ++i)
        EXPECT_EQ(list.IsHighlighted(list.AttributeContainer(i)), i == RowOf(list, name, "DFHAC2206")) << i;
    EXPECT_TRUE(QFile::exists(uitest::SaveScreenshot(sheet->GetWidget(), "object-exceptions-page")));
}

}  // namespace
