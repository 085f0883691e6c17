// The CICS region status view against the stand-in request server in this
// process: the change of each region's unavailable files between runs and
// its totals, the region name as sent beside the object's own, bold rows,
// the alert state's order, the row commands, the transaction summary's
// totals, and pictures of both views.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QTableView>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <QPainter>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "CCICSStatusView.h"
#include "CCICSTranStatusView.h"
#include "CFileStatusView.h"
#include "CVeltrixApp.h"
#include "ViewType.h"
#include "CListCtrl.h"
#include "CCmdUI.h"
#include "CMDIChildWnd.h"
#include "CQELDocument.h"
#include "QELAuthorization.h"
#include "QELLOBApp.h"
#include "QELAttributeContainer.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "QELVField.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "PrintService.h"
#include "PopupMenu.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

// Drives the status views through a real main frame whose requests are answered by a server in
// this process, and compares what the lists, totals, menus and printed pages show with data set
// straight in that server's store. One console serves the whole suite, so store contents, window
// size, print answerer and note editor carry over from test to test and are put back by the tests
// that change them. The usual path is to prepare the store, open a view, select or refresh, then
// read cells by region name. A view shows a store change only after a refresh, so changes come
// before Open or are followed by Refresh.
class CICSStatusViewTest : public ::testing::Test {
protected:
    // Runs once for the suite. The document templates are registered after Start because the app
    // object belongs to the started console.
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    // Clears this key before each test, so nothing kept there by an earlier test's view can shape
    // the next one.
    void SetUp() override
    {
        QELRegKey workstation(HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation", 1);
        workstation.DeleteKey("CICSStatusViews");
    }
    // The two panes of the CICS / File Status frame.
    static std::pair<CCICSStatusView*, CFileStatusView*> FileFramePanes(CMDIChildWnd* child)
    {
        // The first view of each type is kept. Either pointer stays null when the document has no
        // such view, so callers check both before use.
        CCICSStatusView* regions = nullptr;
        CFileStatusView* files = nullptr;
        for (CView* v : child->GetActiveView()->GetDocument()->GetViews()) {
            if (!regions) regions = dynamic_cast<CCICSStatusView*>(v);
            if (!files) files = dynamic_cast<CFileStatusView*>(v);
        }
        return {regions, files};
    }

    // Closing happens before the next SetUp, so whatever a closing view may still write under the
    // registry key is removed there. The events are then processed to finish pending work before
    // the next test.
    void TearDown() override
    {
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    // Gives null when opening fails, when no child is active, or when the active view is of
    // another type; one ASSERT_NE in the test covers all three. The fixed size keeps the layout
    // independent of earlier windows.
    static CCICSStatusView* Open(const char* cid, const char* name)
    {
        if (!CCICSStatusView::OpenFor(s_console.Obj(cid, name))) return nullptr;
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        if (!child) return nullptr;
        child->MoveWindow(10, 10, 1100, 600);
        return dynamic_cast<CCICSStatusView*>(child->GetActiveView());
    }
    // SendMessage returns after the handler has run, so callers read the new cells directly
    // afterwards.
    static void Refresh(CWnd* view) { view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0); }
    // The row of the region whose object has that name; -1 when not listed.
    static int RowOf(CCICSStatusView* view, const char* name)
    {
        // Compares the name of the row's object, not the cell text, since the region cell holds a
        // path such as PLEXPROD/CICSPB1. Rows without an object are skipped. Sorting or refreshing
        // can move rows, so look the index up again afterwards.
        CQELMethodListCtrl* list = view->GetListCtrl();
        for (int r = 0; r < list->GetItemCount(); ++r)
            if (QELLOBObj* o = view->GetRowObj(r); o && o->name() == name) return r;
        return -1;
    }
    static QELString Cell(CCICSStatusView* view, const char* region, int col)
    {
        // A missing region yields a readable text, so the comparison fails with "(missing)"
        // instead of asking the list for row -1.
        const int r = RowOf(view, region);
        return r < 0 ? QELString("(missing)") : view->GetListCtrl()->DisplayText(r, col);
    }
    // Sets the Status of the file dd among the files linked to the region by FILC. It writes to
    // the store alone, so an open view keeps its old numbers until refreshed. The region must
    // exist; a dd that matches no linked file changes nothing.
    static void SetOpen(const char* region, const char* dd, const char* status)
    {
        auto& store = *s_console.store;
        for (const auto& l : store.findLinks("FILC", store.findObjByName("CICS", region)->id, std::nullopt))
            if (store.findObj(l.dst)->name == dd)
                store.setObjAttr(l.dst, {store.stringToId("Status").value(), StoreValue::ofText(status)});
    }
    static bool Enabled(CWnd* view, UINT id)
    {
        // A new QAction starts enabled, so a false result comes from the view's command update and
        // not from the starting state.
        QAction action;
        CCmdUI ui(id, &action);
        ui.DoUpdate(view);
        return action.isEnabled();
    }
    static void Select(CCICSStatusView* view, int row)
    {
        view->GetListCtrl()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // Made anew for each test, unlike the console below, so recorded boxes belong to the running
    // test alone.
    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole CICSStatusViewTest::s_console;

TEST_F(CICSStatusViewTest, ChangeIsTheDifferenceToTheRunBeforePerRegionAndInTheTotal)
{
    auto& store = *s_console.store;
    // CICSPA1: TRANLOG closed beside its disabled CUSTMST and closed ACCTMST: three unavailable files.
    SetOpen("CICSPA1", "ACCTMST", "CLO");
    SetOpen("CICSPA1", "TRANLOG", "CLO");
    // Opened after the two closes, so the first load already counts three unavailable files in
    // CICSPA1.
    CCICSStatusView* view = Open("CIPX", "PLEXPROD");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 4);
    EXPECT_EQ(view->m_lRegions, 4);
    EXPECT_EQ(Cell(view, "CICSPA1", 4), "3");
    // The first run has nothing to compare with, so CICSPA1 shows 0 and not 3.
    for (const char* region : {"CICSPA1", "CICSPA2", "CICSPB1", "CICSPB2"})
        EXPECT_EQ(Cell(view, region, CCICSStatusView::kChangeColumn), "0") << region;
    EXPECT_EQ(view->m_lChange, 0);
    // The other regions add their own unavailable files to this total, so the test later checks
    // its growth and not a fixed number.
    const long unavailableBefore = view->m_lUnavailable;

    // Two more: RATETAB closed and a new closed file: five.
    SetOpen("CICSPA1", "RATETAB", "CLO");
    const auto pa1 = store.findObjByName("CICS", "CICSPA1")->id;
    // This file is enabled but closed: being closed is enough to count as unavailable.
    // NewIsDestination hangs it below CICSPA1, the same direction in which SetOpen follows FILC.
    auto file = store.createObj("NEWFILE", "FILE",
                                {{store.stringToId("Status").value(), StoreValue::ofText("CLO")},
                                 {store.stringToId("EnableStatus").value(), StoreValue::ofText("ENA")}},
                                {{"FILC", pa1, StoreLinkArg::NewIsDestination, 0}});
    ASSERT_TRUE(file);
    // A region new in this run, with no files.
    auto added = store.createObj("CICSNEW", "CICS", {},
                                 {{"PHYC", store.findObjByName("CIPX", "PLEXPROD")->id, StoreLinkArg::NewIsDestination, LinkContainment}});
    ASSERT_TRUE(added);
    Refresh(view);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 5);
    EXPECT_EQ(Cell(view, "CICSPA1", 4), "5");
    // The earlier run counted 3 and this one 5, with RATETAB and NEWFILE added, so the change is 5
    // - 3 = 2.
    EXPECT_EQ(Cell(view, "CICSPA1", CCICSStatusView::kChangeColumn), "2");
    EXPECT_EQ(Cell(view, "CICSPA2", CCICSStatusView::kChangeColumn), "0");
    // CICSNEW was not listed in the run before and has no files, so it adds nothing to the change.
    EXPECT_EQ(Cell(view, "CICSNEW", CCICSStatusView::kChangeColumn), "0");
    // The total is the sum over the five rows: 2 for CICSPA1 and 0 for the others.
    EXPECT_EQ(view->m_lChange, 2);
    EXPECT_EQ(view->m_lUnavailable, unavailableBefore + 2);
    EXPECT_EQ(view->m_lRegions, 5);
    // The totals stand in the form's edits.
    EXPECT_EQ(view->GetDlgItemAs<QLineEdit>(IDC_CICS_CHANGE)->text(), "2");
    EXPECT_EQ(view->GetDlgItemAs<QLineEdit>(IDC_CICS_REGION_COUNT)->text(), "5");

    // Rows with unavailable files are bold, a row without none.
    CQELMethodListCtrl* list = view->GetListCtrl();
    // Calls the paint hook directly on a scratch image and reads the style back, so no window has
    // to be drawn. The style starts as not bold, so true can only be set by the hook. The image is
    // declared before the painter because it must outlive it.
    auto bold = [&](const char* region) {
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter p(&image);
        CQELMethodListCtrl::RowStyle style{0, 0, false};
        static_cast<CCICSStatusListCtrl*>(list)->OnItemPrePaint(p, QRect(0, 0, 10, 10),
                                                                static_cast<unsigned>(RowOf(view, region)), false, style);
        return style.bold;
    };
    EXPECT_TRUE(bold("CICSPA1"));
    EXPECT_FALSE(bold("CICSNEW"));

    // A third run with nothing changed: 0 again.
    Refresh(view);
    // The comparison is with the run just before, 5 - 5 = 0, not with the first run, which would
    // give 2.
    EXPECT_EQ(Cell(view, "CICSPA1", CCICSStatusView::kChangeColumn), "0");
    EXPECT_EQ(view->m_lChange, 0);

    // Later tests in this suite expect four regions and their files as they were, so the added
    // objects go and the closed files are opened again.
    store.deleteObj(*added);
    store.deleteObj(*file);
    for (const char* dd : {"ACCTMST", "TRANLOG", "RATETAB"}) SetOpen("CICSPA1", dd, "OPE");
}

TEST_F(CICSStatusViewTest, RegionColumnShowsTheNameAsSentAndTheObjectItsLastElement)
{
    CCICSStatusView* view = Open("CIPX", "PLEXPROD");
    ASSERT_NE(view, nullptr);
    // Found by the object's name CICSPB1, while the cell checked next shows the full name as sent.
    const int row = RowOf(view, "CICSPB1");
    ASSERT_GE(row, 0);
    EXPECT_EQ(view->GetListCtrl()->DisplayText(row, 1), "PLEXPROD/CICSPB1");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(row, 2), "Stopping");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(row, 3), "Active");
    // The states arrive as names; red and yellow as the sample says, green else.
    EXPECT_EQ(Cell(view, "CICSPB1", 0), "Red");
    EXPECT_EQ(Cell(view, "CICSPA2", 0), "Yellow");
    EXPECT_EQ(Cell(view, "CICSPA1", 0), "Green");

    // A name ending in '/' stays as it is.
    QELVFieldV fields;
    const uint32_t name = g_theQELAbstractApp->stringToId("name");
    fields.emplace_back(name, QELVariant("PLEX1/"));
    // Calls the row loading step by hand with fields as a reply would carry them; it rewrites the
    // set in place. With nothing after the last slash, cutting "PLEX1/" would leave an empty name.
    view->OnLoadRowFields(0, fields);
    EXPECT_EQ(fields.find(name)->asString(), "PLEX1/");
    // Emptied first, so that the lookups below can find only what the second name produces.
    fields.clear();
    fields.emplace_back(name, QELVariant("PLEX1/REGION7"));
    view->OnLoadRowFields(0, fields);
    // "PLEX1/REGION7" is split: name keeps the last element REGION7, region keeps the whole text,
    // and cid is filled in as CICS although it was not sent.
    EXPECT_EQ(fields.find(name)->asString(), "REGION7");
    EXPECT_EQ(fields.find(g_theQELAbstractApp->stringToId("region"))->asString(), "PLEX1/REGION7");
    EXPECT_EQ(fields.find(g_theQELAbstractApp->stringToId("cid"))->asString(), "CICS");
}

// An operator prints a status view's rows from File › Print and from
// Ctrl+P, and File › Print Preview opens the preview of the same pages.
TEST_F(CICSStatusViewTest, AnOperatorPrintsTheRowsFromTheMenuAndCtrlPAndPreviewsThem)
{
    viewtest::InProcessConsole::LoggedInAs op(s_console, "operator", "operator-pw");
    ASSERT_TRUE(op.ok);
    // The destructor clears the answerer on every way out, including a failed ASSERT, because the
    // answerer set below refers to local variables of this test.
    struct NoAnswerer {
        ~NoAnswerer() { PrintService::SetAnswerer(nullptr); }
    } noAnswerer;
    CCICSStatusView* view = Open("CIPX", "PLEXPROD");
    ASSERT_NE(view, nullptr);
    const int rows = view->GetListCtrl()->GetItemCount();
    ASSERT_GT(rows, 0);
    QMenu* file = nullptr;
    // The ampersand marks the mnemonic and is part of the action's text, so it belongs in the
    // comparison.
    for (QAction* a : s_console.frame->GetMainWindow()->menuBar()->actions())
        if (a->menu() && a->text() == "&File") file = a->menu();
    ASSERT_NE(file, nullptr);
    // Opening the menu by hand would emit this signal; sending it directly lets the menu prepare
    // its items without being shown.
    emit file->aboutToShow();
    for (UINT id : {UINT(ID_FILE_PRINT), UINT(ID_FILE_PRINT_PREVIEW)}) {
        QAction* item = PopupMenu::FindItem(*file, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
    EXPECT_EQ(PopupMenu::FindItem(*file, ID_FILE_PRINT)->text(), "&Print...\tCtrl+P");
    EXPECT_EQ(PopupMenu::FindItem(*file, ID_FILE_PRINT_PREVIEW)->text(), "Print P&review");

    // Each way of printing writes every row into its own file.
    QTemporaryDir dir;
    auto* child = dynamic_cast<CFrameWnd*>(view->GetParentFrame());
    ASSERT_NE(child, nullptr);
    // Both entries must lead to the same printing: the first triggers the menu item, the second
    // hands the key combination to the child frame's accelerator handling.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"menu", [&] { PopupMenu::FindItem(*file, ID_FILE_PRINT)->trigger(); }},
        {"ctrl-p", [&] { child->TranslateAccelerator(QKeyCombination(Qt::ControlModifier, Qt::Key_P)); }},
    };
    for (const auto& [name, print] : ways) {
        // A structured binding cannot be captured by a lambda before C++20, so the name is copied
        // into a plain variable for the answerer.
        const char* way = name;
        const QString pdf = dir.filePath(QString(way) + ".pdf");
        int asked = 0;
        // Takes the place of the print dialog: it sends the output to a PDF of its own for each
        // way, and returns true to let the printing go on. The count shows that one command asks
        // exactly once.
        PrintService::SetAnswerer([&](QPrinter& printer, bool preview) {
            ++asked;
            EXPECT_FALSE(preview) << way;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        print();
        uitest::ProcessEvents();
        // The answerer holds references to asked and pdf, which end with this pass of the loop.
        PrintService::SetAnswerer(nullptr);
        EXPECT_EQ(asked, 1) << way;
        const QString text = uitest::PdfText(pdf);
        // arg replaces both %1 marks with the same number, so four rows give "4 Item(s) of Total
        // 4": all rows were printed, not a selection.
        EXPECT_TRUE(text.contains(QString("%1 Item(s) of Total %1").arg(rows))) << way << ": " << text.toStdString();
        for (const char* region : {"CICSPA1", "CICSPA2", "CICSPB1"})
            EXPECT_TRUE(text.contains(region)) << way << ": " << region;
    }

    // The preview opens on the pages of the rows.
    int previewPages = -1;
    bool previewShown = false;
    // Queued before the trigger below, because the preview is modal and holds that call until it
    // is closed. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        uitest::ProcessUntil(
            [] { return dynamic_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
        auto* preview = dynamic_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // Leaves previewShown false, so the check after the trigger reports a preview that did not
        // appear in time.
        if (!preview) return;
        previewShown = true;
        if (auto* pages = preview->findChild<QPrintPreviewWidget*>()) {
            // The pages may not be laid out yet when the dialog becomes active, so the count is
            // read only once it is above zero or the wait ends.
            uitest::ProcessUntil([&] { return pages->pageCount() > 0; }, 5000);
            previewPages = pages->pageCount();
        }
        // Ends the modal loop, which lets the trigger call return and the test go on.
        preview->reject();
    });
    PopupMenu::FindItem(*file, ID_FILE_PRINT_PREVIEW)->trigger();
    uitest::ProcessEvents();
    EXPECT_TRUE(previewShown);
    EXPECT_GE(previewPages, 1);
}

TEST_F(CICSStatusViewTest, AlertStateSortsByRankNotByName)
{
    CCICSStatusView* view = Open("CIPX", "PLEXPROD");
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    list->SortByColumn(0);
    std::vector<long> codes;
    // Ranks are Green 1, Yellow 2, Red 3. Sorting by name would give Green, Red, Yellow, that is
    // 1, 3, 2, which the sorted check rejects.
    for (int r = 0; r < list->GetItemCount(); ++r) codes.push_back(CCICSStatusListCtrl::AlertCode(list->DisplayText(r, 0)));
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end())) << list->DisplayText(0, 0);
    // The first and last ranks prove that both green and red rows are present; a list of a single
    // state would pass the sorted check without showing anything.
    EXPECT_EQ(codes.front(), 1);
    EXPECT_EQ(codes.back(), 3);
    // Names in any case; anything else is unknown.
    const std::pair<const char*, long> cases[] = {{"GREEN", 1}, {"yellow", 2}, {"Red", 3}, {"Blue", 0}, {"", 0}};
    for (const auto& [text, code] : cases) EXPECT_EQ(CCICSStatusListCtrl::AlertCode(text), code) << text;
}

TEST_F(CICSStatusViewTest, FileStatusAndTakeOwnershipFollowTheSelectedRow)
{
    CCICSStatusView* view = Open("CIPX", "PLEXPROD");
    ASSERT_NE(view, nullptr);
    // No row is selected yet, and both commands act on a row.
    EXPECT_FALSE(Enabled(view, ID_VIEW_FILE_STATUS));
    EXPECT_FALSE(Enabled(view, ID_TAKE_OWNERSHIP));
    // Without a note editor to take it in, no row offers ownership.
    CQELMethodView::SetNoteEditor(nullptr);
    // Read after the editor was cleared, so true means one is still reported; the loop below then
    // skips its check without an editor.
    const bool withoutEditor = CQELMethodView::HasNoteEditor();
    std::vector<QELString> edited;
    // Records each call as "name:text" in place of opening an editor. It refers to the local
    // vector, so it has to be removed before the test ends.
    CQELMethodView::SetNoteEditor([&](const RPQELLOBObj& obj, const QELString& text, CWnd*) {
        edited.push_back(obj->name() + ":" + text);
    });
    struct Row {
        const char* region;
        bool owned;
    };
    // The three rows are green, yellow and red in this order: File Status is offered on each,
    // ownership on the yellow and red ones.
    for (const Row& r : {Row{"CICSPA1", false}, Row{"CICSPA2", true}, Row{"CICSPB1", true}}) {
        Select(view, RowOf(view, r.region));
        EXPECT_TRUE(Enabled(view, ID_VIEW_FILE_STATUS)) << r.region;
        EXPECT_EQ(Enabled(view, ID_TAKE_OWNERSHIP), r.owned) << r.region;
        if (!withoutEditor) {
            // Takes the editor away with the row still selected, so the missing editor is the one
            // thing that differs from the check above. It is set again for the next row.
            CQELMethodView::SetNoteEditor(nullptr);
            EXPECT_FALSE(Enabled(view, ID_TAKE_OWNERSHIP)) << r.region << " without a note editor";
            CQELMethodView::SetNoteEditor([&](const RPQELLOBObj& obj, const QELString& text, CWnd*) {
                edited.push_back(obj->name() + ":" + text);
            });
        }
    }
    // The command opens the editor on the chosen row with an ownership note.
    Select(view, RowOf(view, "CICSPB1"));
    view->SendMessage(WM_COMMAND, ID_TAKE_OWNERSHIP, 0);
    uitest::ProcessEvents();
    // Exactly one entry: the command called the editor once, and asking whether it is enabled did
    // not call it.
    EXPECT_EQ(edited, std::vector<QELString>{"CICSPB1:Ownership"});
    // Without the right a red row offers no ownership either.
    Select(view, RowOf(view, "CICSPB1"));
    s_console.app->GetModel()->authorization()->unAuthorize();
    // Holds the enabled state while unauthorized. The right is given back before the results are
    // checked, and the command must then be offered again on the same row.
    const bool refused = Enabled(view, ID_TAKE_OWNERSHIP);
    s_console.app->GetModel()->authorization()->authorize(2);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(Enabled(view, ID_TAKE_OWNERSHIP));
    CQELMethodView::SetNoteEditor(nullptr);
    // File Status opens the files of the region chosen.
    Select(view, RowOf(view, "CICSPA1"));
    view->SendMessage(WM_COMMAND, ID_VIEW_FILE_STATUS, 0);
    uitest::ProcessEvents();
    CMDIChildWnd* child = s_console.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CQELDocument*>(child->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    // The command made a new child active, so the object is read from that child's view and not
    // from the region view.
    RPQELLOBObj obj = doc->GetViewObj(child->GetActiveView());
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->name(), "CICSPA1");
}

TEST_F(CICSStatusViewTest, TransactionSummaryAddsTheFiveTotalsAfterTheCountsOfTheRows)
{
    ASSERT_TRUE(CCICSTranStatusView::OpenFor(s_console.Obj("CIPX", "PLEXPROD")));
    CMDIChildWnd* child = s_console.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // The summary is the upper of the frame's two views.
    CCICSTranStatusView* view = nullptr;
    for (CView* v : child->GetActiveView()->GetDocument()->GetViews())
        if (!view) view = dynamic_cast<CCICSTranStatusView*>(v);
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 4);
    // No state chosen, "<All>" alerts: no parameter.
    EXPECT_EQ(view->BuildParameters(), CStateStatusView::Parameters{});
    // The sums of the rows' counts (columns 6 to 10), after the base's rows.
    CListCtrl* summary = view->GetSummaryList();
    ASSERT_NE(summary, nullptr);
    // The five totals are the last rows, n - 5 to n - 1. More than five rows are required, so that
    // the base's own rows stand before them.
    const int n = summary->GetItemCount();
    ASSERT_GT(n, 5);
    EXPECT_EQ(summary->GetItemText(0, 0), "NumItems");
    for (int i = 0; i < 5; ++i) {
        unsigned long sum = 0;
        // For i = 0 this sums column 6 for summary row n - 5, for i = 4 column 10 for row n - 1.
        // The cells must hold plain numbers, since stoul throws on text that does not start with
        // one.
        for (int r = 0; r < list->GetItemCount(); ++r) sum += std::stoul(list->DisplayText(r, 6 + i));
        EXPECT_EQ(summary->GetItemText(n - 5 + i, 0), CCICSTranStatusView::kTotals[i]);
        EXPECT_EQ(summary->GetItemText(n - 5 + i, 1), std::to_string(sum)) << CCICSTranStatusView::kTotals[i];
    }
    // Four regions with ten transactions each give 40, a fixed figure beside the sums taken from
    // the list itself.
    EXPECT_EQ(summary->GetItemText(n - 1, 1), "40");  // ten transactions per region
    // Transaction Status needs a row whose type has "GetTransactions": a
    // region's has.
    EXPECT_FALSE(Enabled(view, ID_VIEW_TRANSACTION_STATUS));
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(view->GetRowObj(0));
    EXPECT_EQ(view->GetRowObj(0)->objType()->asString(), "CICS");
    EXPECT_TRUE(Enabled(view, ID_VIEW_TRANSACTION_STATUS));
    child->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    // Checks that a picture was written, not what it looks like.
    EXPECT_TRUE(QFile::exists(uitest::SaveScreenshot(s_console.frame->GetWidget(), "cics-transaction-summary-view")));
}

TEST_F(CICSStatusViewTest, PictureOfTheCICSRegionStatusView)
{
    // Closed before opening, so the picture includes this file among the unavailable ones of
    // CICSPA1; it is opened again at the end for the shared store.
    SetOpen("CICSPA1", "ACCTMST", "CLO");
    CCICSStatusView* view = Open("CIPX", "PLEXPROD");
    ASSERT_NE(view, nullptr);
    Select(view, 1);
    s_console.frame->MDIGetActive()->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    const QString path = uitest::SaveScreenshot(s_console.frame->GetWidget(), "cics-region-status-view");
    EXPECT_TRUE(QFile::exists(path));
    SetOpen("CICSPA1", "ACCTMST", "OPE");
}

TEST_F(CICSStatusViewTest, AnAggregationFolderListsTheRegionsItHolds)
{
    CCICSStatusView* view = Open("CICF", "PAYMENTS");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 4);
    // The region keeps the PLEXPROD path it was sent with, although the view was opened on the
    // folder PAYMENTS.
    EXPECT_EQ(Cell(view, "CICSPB1", 1), "PLEXPROD/CICSPB1");
    EXPECT_TRUE(prompts.boxes.empty());
}

// Regions above, files below. Where the main window is too low for both
// filter areas, the frame opens with the lower pane shrunk to its results;
// where there is room, both open whole. Either way each pane's list shows
// at least three rows, and a shrunk form gives its filter area's room to
// the list.
TEST_F(CICSStatusViewTest, AFrameTooLowForBothFilterAreasShrinksTheLowerPaneSoEachListShowsRows)
{
    CVeltrixApp* app = s_console.app.get();
    QWidget* main = s_console.frame->GetWidget();
    // The main window is shared by the suite, so its size is put back at the end.
    const QSize before = main->size();
    struct Case {
        QSize mainSize;
        bool upperExpanded, lowerExpanded;
    } cases[] = {{{1024, 700}, true, false}, {{1100, 1000}, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mainSize.height());
        // Resized before the frame is opened, because the choice between whole and shrunk panes is
        // checked for a newly opened frame.
        main->resize(c.mainSize);
        uitest::ProcessEvents();
        ASSERT_TRUE(app->OpenViewOfObject(kViewCICSFileStatus, s_console.Obj("CIPX", "PLEXPROD")));
        uitest::ProcessEvents();
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        auto [regions, files] = FileFramePanes(child);
        ASSERT_TRUE(regions && files);
        EXPECT_EQ(bool(regions->IsExpanded()), c.upperExpanded);
        EXPECT_EQ(bool(files->IsExpanded()), c.lowerExpanded);
        for (CQELMethodView* v : {static_cast<CQELMethodView*>(regions), static_cast<CQELMethodView*>(files)}) {
            QTableView* list = v->GetListCtrl()->GetView();
            // The list's rows that the pane shows.
            QWidget* pane = v->GetWidget()->parentWidget();
            // The list can reach beyond its pane, so its viewport is mapped into the pane's
            // coordinates and cut to the pane's area; only the height that is really visible
            // counts.
            const QRect shown = QRect(list->viewport()->mapTo(pane, QPoint()), list->viewport()->size())
                                    .intersected(pane->rect());
            // Three default row heights must be visible, whatever height the rows have on this
            // platform.
            EXPECT_GE(shown.height(), 3 * list->verticalHeader()->defaultSectionSize()) << (v == files ? "files" : "regions");
            if (!v->IsExpanded()) {
                EXPECT_LT(list->mapTo(v->GetWidget(), QPoint()).y(), 40) << "the list moves up to the compact bar";
            }
        }
        // Closed before the next size, so that the second case opens a new frame and does not
        // reuse this one.
        app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    main->resize(before);
}

TEST_F(CICSStatusViewTest, TheCICSFileFrameShowsTheFilesOfTheRegionChosenAbove)
{
    CVeltrixApp* app = s_console.app.get();
    ASSERT_TRUE(app->OpenViewOfObject(kViewCICSFileStatus, s_console.Obj("CIPX", "PLEXPROD")));
    CMDIChildWnd* child = s_console.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto [regions, files] = FileFramePanes(child);
    ASSERT_NE(regions, nullptr);
    ASSERT_NE(files, nullptr);
    const int row = RowOf(regions, "CICSPA2");
    ASSERT_GE(row, 0);
    Select(regions, row);
    // Select only sets the row's state, so the click handler is called as well to pass the chosen
    // region on to the lower pane.
    regions->OnListClick(row);
    uitest::ProcessEvents();
    files->m_bShowIgnore = TRUE;
    files->m_bShowUnregistered = TRUE;
    files->m_strStatusName = "All";
    // FALSE copies the members into the controls, so the filter form shows the wide settings
    // before the refresh and reading it back would not bring the old ones in.
    files->UpdateData(FALSE);
    Refresh(files);
    ASSERT_NE(files->GetViewObject(), nullptr);
    // The refresh above must keep the region chosen in the upper pane as the object of the files
    // view.
    EXPECT_EQ(files->GetViewObject()->name(), "CICSPA2");
}

}  // namespace
