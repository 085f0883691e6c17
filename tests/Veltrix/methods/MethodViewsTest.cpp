// The method views against the stand-in request server (in this process)
// with a console logged in to it: the form view with the demo methods of
// an MVS system (values reaching the server as typed, scalars in declared
// order, the last of two tables, rows with and without objects), the text
// view's worker (one run at a time, a close during a run that does not wait,
// a failure reported at the end of its run), restoring a
// stored view, the method information dialog, the CICSPlex grid's Go To,
// the method views and workspaces opened while the server is away, and a
// picture of a results form.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <map>

#include "CCICSPlexGridWnd.h"
#include "CDialog.h"
#include "CDocTemplate.h"
#include "CGenericObjListCtrl.h"
#include "CMDIChildWnd.h"
#include "CMainFrame.h"
#include "CMethodInfoDlg.h"
#include "CMethodResultsFormView.h"
#include "CMethodResultsTextDoc.h"
#include "CMethodResultsTextView.h"
#include "ListRoom.h"
#include "CQELDocument.h"
#include "CQELMultiDocTemplate.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "DemoMethods.h"
#include "DialogTemplate.h"
#include "IStorage.h"
#include "MethodViews.h"
#include "PrintService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "ViewType.h"
#include "StateListIds.h"
#include "ReqSvrClient.h"
#include "QELClientApp.h"
#include "BatchHistoryIds.h"
#include "StreamIO.h"
#include "WindowMessages.h"
#include "XCMETHOD_PARAMS.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"
#include "../app/AppTestSupport.h"

namespace {

using viewtest::Held;

class MethodViewsTest : public viewtest::AdminConsoleTest {
protected:
    // The console's link to the request server.
    static ReqSvrClient* ConsoleClient()
    {
        auto* session = dynamic_cast<QELClientApp*>(s_app->GetModel()->instance());
        return session ? session->RPCClient() : nullptr;
    }
    // Whatever a test did, the server runs again and the console has it
    // back when the guard goes.
    struct ServerBack {
        ReqSvrClient* client;
        ~ServerBack()
        {
            if (!s_console.server) {
                EXPECT_TRUE(s_console.StartServer());
            }
            EXPECT_TRUE(uitest::ProcessUntil([this] { return client->LinkUp(); }, 10000));
        }
    };
    template <class View>
    static View* Opened(const RPQELLOBObj& obj, const QELString& commandText, bool asText)
    {
        const size_t before = s_app->GetViewTemplate(asText ? kViewMethodResultsText : kViewMethodResultsForm)
                                  ->GetDocuments().size();
        if (!MethodViews::Open(obj, commandText, asText)) return nullptr;
        auto docs = s_app->GetViewTemplate(asText ? kViewMethodResultsText : kViewMethodResultsForm)->GetDocuments();
        if (docs.size() != before + 1) return nullptr;
        auto views = docs.back()->GetViews();
        auto* view = views.empty() ? nullptr : dynamic_cast<View*>(views.front());
        if (view) view->GetParentFrame()->MoveWindow(10, 10, 820, 560);
        return view;
    }
    static CMethodResultsFormView* Form(const char* commandText, const char* system = "SYSA")
    {
        return Opened<CMethodResultsFormView>(Obj("MVSS", system), commandText, false);
    }
    // The texts of a list's rows, "a|b|c" each, in display order.
    static std::vector<QELString> Rows(CGenericObjListCtrl& list)
    {
        std::vector<QELString> rows;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            QELString row;
            for (int c = 0; c < list.GetColDescCount(); ++c) row += (c ? "|" : "") + list.DisplayText(r, c);
            rows.push_back(row);
        }
        return rows;
    }
    static std::vector<QELString> Columns(CGenericObjListCtrl& list)
    {
        std::vector<QELString> names;
        for (int c = 0; c < list.GetColDescCount(); ++c) names.push_back(list.GetColDesc(c)->caption);
        return names;
    }
    static std::vector<QELString> Scalars(COwnerDrawLC& list)
    {
        std::vector<QELString> rows;
        for (int r = 0; r < list.GetItemCount(); ++r) rows.push_back(list.GetItemText(r, 0) + "=" + list.GetItemText(r, 1));
        return rows;
    }

    // For its life the server's Echo declares no output "Received" (its table
    // goes by another name) and so answers single values only.
    class EchoWithoutTable {
    public:
        EchoWithoutTable() { Declare(false); }
        ~EchoWithoutTable() { Declare(true); }
        EchoWithoutTable(const EchoWithoutTable&) = delete;
        EchoWithoutTable& operator=(const EchoWithoutTable&) = delete;

    private:
        static void Declare(bool declared)
        {
            s_store->db().exec(declared ? "UPDATE meta_method_param SET name = 'Received' WHERE method_id = 2233 AND param_no = 7"
                                        : "UPDATE meta_method_param SET name = 'Unanswered' WHERE method_id = 2233 AND param_no = 7");
        }
    };

    uitest::PromptRecorder prompts;
};

TEST_F(MethodViewsTest, TheParameterGridGivesEachNativeTypeItsEditor)
{
    auto* view = Form("MVSS_DemoParameterTypes");
    ASSERT_NE(view, nullptr);
    CMethodGridWnd& grid = view->Grid();
    // Inputs only (the outputs Echo, Total and Received are not offered);
    // every parameter of the sample has a native type: nothing is reported
    // (the grid's own tests report a parameter of none).
    struct Row {
        const char* label;
        GridCellKind kind;
    } expected[] = {{"Count", GridCellKind::Edit},    {"Size", GridCellKind::Edit},
                    {"Name", GridCellKind::Edit},     {"Code", GridCellKind::Edit},
                    {"Start", GridCellKind::DateTime}, {"Amount", GridCellKind::Currency},
                    {"Ratio", GridCellKind::Edit},    {"Level", GridCellKind::ComboList},
                    {"Hint", GridCellKind::Edit}};
    ASSERT_EQ(grid.GetRowCount(), static_cast<int>(std::size(expected)));
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        EXPECT_EQ(grid.GetRowLabel(r + 1), expected[r].label);
        EXPECT_EQ(grid.GetCellKind(r + 1, 1), expected[r].kind) << expected[r].label;
    }
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
}

TEST_F(MethodViewsTest, ValuesReachTheServerAsTypedAndScalarsComeInDeclaredOrder)
{
    auto* view = Form("MVSS_DemoParameterTypes Count=2");
    ASSERT_NE(view, nullptr);
    CMethodGridWnd& grid = view->Grid();
    ASSERT_TRUE(grid.EditCell(3, 1, "O'Brien, \"Jr\"  x"));
    ASSERT_TRUE(grid.EditCell(6, 1, "12.5"));
    ASSERT_TRUE(grid.EditCell(7, 1, "0.125"));
    ASSERT_TRUE(grid.EditCell(8, 1, "High"));
    ASSERT_TRUE(grid.EditCell(5, 1, "2026-03-01 08:15:00"));
    view->OnRefresh();

    CGenericObjListCtrl& list = view->ResultList();
    EXPECT_EQ(Columns(list), (std::vector<QELString>{"Parameter", "Value", "Kind"}));
    EXPECT_EQ(Rows(list), (std::vector<QELString>{"Count|2|integer", "Name|O'Brien, \"Jr\"  x|text",
                                                  "Start|2026-03-01 08:15:00|text", "Amount|12.5|decimal",
                                                  "Ratio|0.125|decimal", "Level|3|integer"}));
    EXPECT_EQ(view->GetDlgItemText(IDC_METHOD_ROW_COUNT), "6");
    EXPECT_EQ(view->GetRowCount(), 6u);
    EXPECT_EQ(Scalars(view->ScalarList()), (std::vector<QELString>{"Echo=O'Brien, \"Jr\"  x", "Total=25"}));
    // Their cells are drawn though the rows have no object.
    QImage cell(200, 20, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter p(&cell);
        list.PaintCell(p, cell.rect(), 1, 1, false, false);
    }
    int dark = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) dark += qGray(cell.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
    // Rows of a table without object ids have no object.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(view->GetCurObj(), nullptr);
    EXPECT_EQ(list.FindObjID(0), ObjID());
    EXPECT_TRUE(prompts.boxes.size() <= 1u);  // the untyped parameter's notice only
}

// Shrinking the form keeps the result rows in sight, and every count the
// view shows (the row count, the compact bar's status) is the rows shown.
TEST_F(MethodViewsTest, ShrinkKeepsTheRowsAndEveryCountSaysHowManyAreShown)
{
    auto* view = Form("MVSS_DemoParameterTypes Count=2");
    ASSERT_NE(view, nullptr);
    view->OnRefresh();
    uitest::ProcessEvents();
    CGenericObjListCtrl& list = view->ResultList();
    const int n = list.GetItemCount();
    ASSERT_GT(n, 0);
    const QString refreshed = QString("%1 items refreshed at ").arg(n);
    EXPECT_EQ(view->GetDlgItemText(IDC_METHOD_ROW_COUNT), std::to_string(n));
    QWidget* rows = list.GetWidget();
    ASSERT_TRUE(rows->isVisible());
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPAND, BN_CLICKED), 0);
    uitest::ProcessEvents();
    ASSERT_FALSE(view->IsExpanded());
    EXPECT_TRUE(rows->isVisible()) << "shrunk, the rows stay";
    EXPECT_GT(rows->height(), 40);
    EXPECT_TRUE(view->GetDlgItem(IDC_STATUS_TEXT)->isVisible());
    EXPECT_TRUE(QString::fromStdString(view->GetDlgItemText(IDC_STATUS_TEXT)).startsWith(refreshed))
        << view->GetDlgItemText(IDC_STATUS_TEXT);
    // The compact bar's refresh runs the method again and counts again.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMPACT_REFRESH, BN_CLICKED), 0);
    uitest::ProcessEvents();
    EXPECT_TRUE(rows->isVisible());
    EXPECT_EQ(list.GetItemCount(), n);
    EXPECT_TRUE(QString::fromStdString(view->GetDlgItemText(IDC_STATUS_TEXT)).startsWith(refreshed))
        << view->GetDlgItemText(IDC_STATUS_TEXT);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPAND, BN_CLICKED), 0);
    uitest::ProcessEvents();
    EXPECT_TRUE(view->IsExpanded());
    EXPECT_TRUE(rows->isVisible());
    EXPECT_EQ(view->GetDlgItemText(IDC_METHOD_ROW_COUNT), std::to_string(n));
}

// Before its first refresh a results form's compact bar says nothing: the
// status text is empty, shrunk and expanded again.
TEST_F(MethodViewsTest, TheCompactBarSaysNothingBeforeTheFirstRefresh)
{
    auto* view = Form("DemoEcho Text=\"SYSA\" Count=1");
    ASSERT_NE(view, nullptr);
    uitest::ProcessEvents();
    for (int shrink = 0; shrink < 2; ++shrink) {
        view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPAND, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_EQ(view->GetDlgItemText(IDC_STATUS_TEXT), "") << "shrunk " << shrink;
    }
}

// A result of single values only (the Echo form without its table): its
// values are its rows, counted in Row Count and in the compact bar, and
// shrunk they stay.
TEST_F(MethodViewsTest, SingleValuesAreTheRowsOfAResultWithoutATableAndStayShrunk)
{
    const EchoWithoutTable singleValues;
    auto* view = Form("DemoEcho Text=\"SYSA, as typed\" Count=3");
    ASSERT_NE(view, nullptr);
    view->OnRefresh();
    uitest::ProcessEvents();
    COwnerDrawLC& values = view->ScalarList();
    const int n = values.GetItemCount();
    ASSERT_GT(n, 0);
    EXPECT_FALSE(view->ResultList().GetWidget()->isVisible());
    EXPECT_EQ(view->GetDlgItemText(IDC_METHOD_ROW_COUNT), std::to_string(n));
    QWidget* rows = values.GetWidget();
    ASSERT_TRUE(rows->isVisible());
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPAND, BN_CLICKED), 0);
    uitest::ProcessEvents();
    ASSERT_FALSE(view->IsExpanded());
    EXPECT_TRUE(rows->isVisible()) << "shrunk, the values stay";
    EXPECT_TRUE(rows->isEnabled());
    EXPECT_TRUE(QString::fromStdString(view->GetDlgItemText(IDC_STATUS_TEXT))
                    .startsWith(QString("%1 items refreshed at ").arg(n)))
        << view->GetDlgItemText(IDC_STATUS_TEXT);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPAND, BN_CLICKED), 0);
    uitest::ProcessEvents();
    EXPECT_TRUE(rows->isVisible());
}

// Echo's form lists the values received as the one row of its table: the
// printout counts that row, as the screen does.
TEST_F(MethodViewsTest, TheEchoFormsPrintoutCountsTheRowOfItsTable)
{
    auto* view = Form("DemoEcho Text=\"SYSA, as typed\" Count=3");
    ASSERT_NE(view, nullptr);
    view->OnRefresh();
    uitest::ProcessEvents();
    CGenericObjListCtrl& table = view->ResultList();
    ASSERT_EQ(table.GetItemCount(), 1);
    EXPECT_EQ(Columns(table), (std::vector<QELString>{"Text", "Count", "Amount", "Ratio"}));
    EXPECT_EQ(Rows(table), std::vector<QELString>{"SYSA, as typed|3|-|-"});
    EXPECT_EQ(view->GetDlgItemText(IDC_METHOD_ROW_COUNT), "1");
    EXPECT_EQ(Scalars(view->ScalarList()), std::vector<QELString>{"Echo=Text=SYSA, as typed;Count=3;Amount=-;Ratio=-"});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("echo.pdf");
    PrintService::SetAnswerer([&](QPrinter& printer, bool) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    view->OnFilePrint();
    PrintService::SetAnswerer(nullptr);
    const QString text = uitest::PdfText(pdf, 1);
    EXPECT_TRUE(text.contains("1 Item(s) of Total 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("SYSA, as typed")) << text.toStdString();
    EXPECT_TRUE(prompts.boxes.empty());
}

// "Save to File" starts in the user's data folder, not in the console's
// working folder.
TEST_F(MethodViewsTest, SaveToFileStartsInTheUsersDataFolder)
{
    const std::string data = std::filesystem::temp_directory_path() / ("veltrix-save-" + std::to_string(getpid()));
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    auto* view = Opened<CMethodResultsTextView>(Obj("MVSS", "SYSA"), "MVSS_DemoSlow Seconds=0", true);
    ASSERT_NE(view, nullptr);
    prompts.fileAnswer = "";  // cancelled
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_METHOD_SAVE_TO_FILE, BN_CLICKED), 0);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_FALSE(prompts.fileRequests[0].open);
    EXPECT_EQ(prompts.fileRequests[0].path, data + "/veltrix/");
    if (before) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(data);
}

TEST_F(MethodViewsTest, TheLastOfTwoTablesIsShownAndTheResultFreedOnce)
{
    auto* view = Form("MVSS_DemoTwoTables");
    ASSERT_NE(view, nullptr);
    for (int run = 0; run < 2; ++run) {
        view->OnRefresh();
        EXPECT_EQ(view->GetShownTable(), 1);
        EXPECT_EQ(Columns(view->ResultList()), (std::vector<QELString>{"Item", "Quantity", "Weight"}));
        EXPECT_EQ(Rows(view->ResultList()),
                  (std::vector<QELString>{"item 1|10|1.5", "item 2|20|3", "item 3|30|4.5"}));
        EXPECT_EQ(view->GetRowCount(), 3u);
    }
    EXPECT_EQ(view->ScalarList().GetItemCount(), 0);
}

TEST_F(MethodViewsTest, AnEnumerationValueIsNamedByItsDescription)
{
    struct Case {
        const char* enumeration;
        int value;
        const char* text;
    } cases[] = {
        {"KeyStatus", 2, "Key job"}, {"AlertStates", 0, "No alert"}, {"FolderTypes", 1, "SMS site"},
        {"KeyStatus", 9, "before"},  {"NoSuchEnumeration", 1, "before"}, {nullptr, 1, "before"},
    };
    for (const Case& c : cases) {
        QELString text = "before";
        CQELMethodView::GetEnumValueName(c.enumeration, c.value, text);
        EXPECT_EQ(text, c.text) << (c.enumeration ? c.enumeration : "(null)") << " " << c.value;
    }
}

TEST_F(MethodViewsTest, ARunKeepsTheOperatorsSortOfTheRows)
{
    auto* view = Form("MVSS_DemoTwoTables");
    ASSERT_NE(view, nullptr);
    view->OnRefresh();
    CGenericObjListCtrl& list = view->ResultList();
    const std::vector<QELString> serverOrder{"item 1|10|1.5", "item 2|20|3", "item 3|30|4.5"};
    ASSERT_EQ(Rows(list), serverOrder);
    // Quantity clicked until it sorts downwards.
    for (int click = 0; click < 2 && Rows(list) == serverOrder; ++click) list.OnColumnClick(1);
    const std::vector<QELString> sorted{"item 3|30|4.5", "item 2|20|3", "item 1|10|1.5"};
    ASSERT_EQ(Rows(list), sorted);
    ASSERT_EQ(list.GetLastClickedColumn(), 1);

    view->OnRefresh();
    EXPECT_EQ(Rows(list), sorted);
    EXPECT_EQ(view->GetRowCount(), 3u);
    s_app->CloseAllDocuments(TRUE);

    // A sort restored with the view, before any data: Quantity downwards,
    // no column clicked. It orders the first run and the next.
    viewtest::Workspace ws;
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    {
        Held<IStream> s(subStream(storage.get(), "CQELMethodListCtrlColumns", 1));
        ASSERT_TRUE(writeStreamUInt32(s.get(), 3));
        ASSERT_TRUE(writeStreamText(s.get(), "0, 1, 2"));
        ASSERT_TRUE(writeStreamText(s.get(), ""));
        ASSERT_TRUE(writeStreamUInt32(s.get(), 1));
        for (const char* text : {"1", "1", "-1"}) ASSERT_TRUE(writeStreamText(s.get(), text));
    }
    auto* restored = Form("MVSS_DemoTwoTables");
    ASSERT_NE(restored, nullptr);
    restored->ResultList().RestoreWorkspace(storage.get());
    for (int run = 0; run < 2; ++run) {
        restored->OnRefresh();
        EXPECT_EQ(Rows(restored->ResultList()), sorted) << "run " << run;
        EXPECT_EQ(restored->ResultList().GetLastClickedColumn(), -1);
    }
    s_app->CloseAllDocuments(TRUE);
}

TEST_F(MethodViewsTest, RowsWithObjectIdsAreTheModelsObjectsWithTheirStateTexts)
{
    auto* view = Form("MVSS_DemoObjectRows");
    ASSERT_NE(view, nullptr);
    view->OnRefresh();
    CGenericObjListCtrl& list = view->ResultList();
    ASSERT_GT(list.GetItemCount(), 0);
    EXPECT_EQ(Columns(list), (std::vector<QELString>{"name", "AlertStateID", "PriorityID", "Ownership"}));
    EXPECT_EQ(list.GetSpecialColumn(CGenericObjListCtrl::AlertStateID), 1);
    EXPECT_EQ(list.GetSpecialColumn(CGenericObjListCtrl::HasOwnershipNote), 3);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    QELLOBObj* obj = view->GetCurObj();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name(), list.DisplayText(0, 0));
}

TEST_F(MethodViewsTest, ColumnWeightsFollowTheDataTypes)
{
    auto* view = Form("MVSS_DemoTwoTables");
    ASSERT_NE(view, nullptr);
    view->OnRefresh();
    CGenericObjListCtrl& list = view->ResultList();
    // Item: text at least 10 wide (its longest value has 6 characters),
    // Quantity an int (8), Weight a float (10).
    EXPECT_EQ(list.GetTextWidths(), (std::vector<int>{10, 0, 0}));
    const double w = list.GetView()->viewport()->width();
    EXPECT_EQ(list.GetColumnWidth(0), static_cast<int>(10 * w / 28));
    EXPECT_EQ(list.GetColumnWidth(1), static_cast<int>(8 * w / 28));
    EXPECT_EQ(list.GetColumnWidth(2), static_cast<int>(10 * w / 28));

    struct Case {
        int type, textWidth, size, weight;
    } cases[] = {{0x26, 0, 4, 8},  {0x38, 0, 4, 8},   {0x27, 23, 255, 23}, {0x2F, 0, 4, 4}, {0x30, 0, 1, 4},
                 {0x34, 0, 2, 6},  {0x3B, 0, 4, 10},  {0x3E, 0, 8, 10},    {0x6D, 0, 8, 10}, {0x3C, 0, 8, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(CGenericObjListCtrl::WeightOfNativeType(c.type, c.textWidth, c.size), c.weight) << c.type;
}

TEST_F(MethodViewsTest, AlertStateTextsSortByRankAsAStrictOrder)
{
    struct Case {
        const char* text;
        int rank;
    } ranks[] = {{"Green", 1}, {"yellow", 2}, {"RED", 3}, {"Blue", 0}, {"", 0}};
    for (const Case& c : ranks) EXPECT_EQ(CGenericObjListCtrl::AlertStateRank(c.text), c.rank) << c.text;

    auto* view = Form("MVSS_DemoTwoTables");
    ASSERT_NE(view, nullptr);
    CGenericObjListCtrl& list = view->ResultList();
    QELString green, unknown, red;
    list.GetAlertStateText(1, green);
    list.GetAlertStateText(99, unknown);
    list.GetAlertStateText(3, red);
    EXPECT_EQ(green, "Green");
    EXPECT_EQ(unknown, "Green");
    EXPECT_EQ(red, "Red");
    QELString priority, none;
    list.GetPriorityText(2, priority);
    list.GetPriorityText(42, none);
    EXPECT_EQ(priority, "High");
    EXPECT_EQ(none, "Unknown");
}

TEST_F(MethodViewsTest, TheTextViewRunsOnceAtATimeAndReportsDone)
{
    auto* view = Opened<CMethodResultsTextView>(Obj("MVSS", "SYSB"), "MVSS_DemoSlow Seconds=1", true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgItemText(IDC_METHOD_TASK_NAME), "DemoSlow");
    // The output has room for a screenful of rows below the parameter grid,
    // in a window given a quarter of a small workspace too.
    auto* output = view->GetDlgItemAs<QPlainTextEdit>(IDC_METHOD_RESULT_TEXT);
    ASSERT_NE(output, nullptr);
    for (QWidget* w = view->GetWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) frame->resize(480, 310);
    uitest::ProcessEvents();
    EXPECT_GE(output->viewport()->height() / output->fontMetrics().lineSpacing(), ListRoom::kRowsWanted);
    const int before = DemoMethods::slowCalls();
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_EQ(view->GetStatusText(), "Running");
    EXPECT_FALSE(view->GetDlgItem(ID_REFRESH)->isEnabled());
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_FALSE(view->Execute());
    // Done while running keeps the window.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return !view->IsRunning(); }, 20000));
    EXPECT_EQ(DemoMethods::slowCalls(), before + 1);
    EXPECT_EQ(view->GetStatusText(), "Done");
    EXPECT_EQ(view->GetResultText(), "1\n");
    EXPECT_TRUE(view->GetDlgItem(ID_REFRESH)->isEnabled());

    // Save to File writes the text; a file that cannot be written is reported.
    QTemporaryDir dir;
    prompts.fileAnswer = (dir.path() + "/result.txt").toStdString();
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_METHOD_SAVE_TO_FILE, BN_CLICKED), 0);
    QFile saved(dir.path() + "/result.txt");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "1\n");
    EXPECT_TRUE(prompts.boxes.empty());
    prompts.fileAnswer = (dir.path() + "/missing/result.txt").toStdString();
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_METHOD_SAVE_TO_FILE, BN_CLICKED), 0);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("could not be written"), QELString::npos);
}

TEST_F(MethodViewsTest, ClosingTheViewDuringARunLetsTheWorkerEndOnItsOwn)
{
    auto* view = Opened<CMethodResultsTextView>(Obj("MVSS", "SYSC"), "MVSS_DemoSlow Seconds=2", true);
    ASSERT_NE(view, nullptr);
    const int before = DemoMethods::slowCalls();
    ASSERT_TRUE(view->Execute());
    ASSERT_TRUE(uitest::ProcessUntil([&] { return DemoMethods::slowCalls() == before + 1; }, 5000));
    // The document refuses to close; the console going away destroys the
    // window, which does not wait for the server's answer.
    s_app->CloseAllDocuments(TRUE);
    EXPECT_TRUE(view->IsRunning());
    EXPECT_EQ(s_app->GetViewTemplate(kViewMethodResultsText)->GetDocuments().size(), 1u);
    QElapsedTimer closing;
    closing.start();
    view->GetParentFrame()->DestroyWindow();
    EXPECT_LT(closing.elapsed(), 1000);
    uitest::ProcessEvents();
    // The document went with its last view; the run's end reaches no window.
    EXPECT_TRUE(s_app->GetViewTemplate(kViewMethodResultsText)->GetDocuments().empty());
    uitest::ProcessUntil([] { return false; }, 2500);  // the worker's end
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(MethodViewsTest, AFailingRunIsReportedAtItsEndAndClosingNeverWaitsForIt)
{
    auto* view = Opened<CMethodResultsTextView>(Obj("MVSS", "SYSA"), "MVSS_DemoFail Reason=\"disk full\"", true);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Execute());
    ASSERT_TRUE(uitest::ProcessUntil([&] { return !view->IsRunning(); }, 10000));
    EXPECT_EQ(view->GetStatusText(), "Done");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // The server's reason, as the console's reporter shows a refusal.
    EXPECT_NE(prompts.boxes[0].text.find("disk full"), QELString::npos) << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[0].text.find("mparams"), QELString::npos) << prompts.boxes[0].text;

    // The worker never waits for the GUI thread, so a window closed while
    // the failure is on its way goes at once, and the report goes with it.
    prompts.boxes.clear();
    ASSERT_TRUE(view->Execute());
    QElapsedTimer closing;
    closing.start();
    view->GetParentFrame()->DestroyWindow();
    EXPECT_LT(closing.elapsed(), 3000);
    uitest::ProcessUntil([] { return false; }, 500);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(s_app->GetViewTemplate(kViewMethodResultsText)->GetDocuments().empty());
}

TEST_F(MethodViewsTest, ResultTextWritesEveryTypeAndEmptyNulls)
{
    QELDBTableBuilder b;
    b.column("Name", 0x27).column("Count", 0x38).column("Empty", 0x27).column("Flag", 0x32).column("Amount", 0x3C)
        .column("Ratio", 0x3E).column("When", 0x3D);
    const tagQELSYSTEMTIME when{2026, 12, 1, 14, 9, 30, 5, 0};
    b.row({QELVariant("a"), QELVariant(int32_t(7)), QELVariant(), QELVariant(uint8_t(1)), QELVariant(12.5),
           QELVariant(0.25), QELVariant::systemTime(when)});
    tagMETHOD_PARAMS* result = viewtest::TableResult(b);
    EXPECT_EQ(CMethodResultsTextView::ResultText(result), "a\t7\t\t1\t12.5000\t0.250000\t2026-12-14 09:30:05\r\n");
    XCMETHOD_PARAMS::release(result);

    QELDBTableBuilder one;
    one.column("Only", 0x27);
    one.row({QELVariant("x")}).row({QELVariant("y")});
    result = viewtest::TableResult(one);
    EXPECT_EQ(CMethodResultsTextView::ResultText(result), "x\r\ny\r\n");
    XCMETHOD_PARAMS::release(result);
    EXPECT_EQ(CMethodResultsTextView::ResultText(nullptr), "");
}

TEST_F(MethodViewsTest, ARestoredViewRunsAgainOnlyAMethodItsClassBinds)
{
    // A workspace (perhaps another operator's) that says the view had run
    // "DemoSlow", bound to MVS systems only.
    struct Case {
        const char* cid;
        const char* name;
        bool runs;
    } cases[] = {{"MVSS", "SYSA", true}, {"CIPX", "PLEXPROD", false}};
    for (const Case& c : cases) {
        viewtest::Workspace ws;
        Held<IStorage> storage(subStorage(ws.root(), "001", 1));
        {
            auto* view = Opened<CMethodResultsFormView>(Obj(c.cid, c.name), "MVSS_DemoSlow Seconds=0", false);
            ASSERT_NE(view, nullptr) << c.cid;
            ASSERT_TRUE(view->StoreWorkspace(storage.get()));
            s_app->CloseAllDocuments(TRUE);
            uitest::ProcessEvents();
            Held<IStream> type(subStream(storage.get(), "DocType", 1));
            ASSERT_TRUE(writeStreamText(type.get(), "Method.Document"));
            Held<IStream> mine(subStream(storage.get(), "CMethodResultsFormView", 1));
            ASSERT_TRUE(writeStreamText(mine.get(), "MVSS_DemoSlow Seconds=0"));
            const uint8_t executed = 1;
            ASSERT_EQ(mine->Write(&executed, 1, nullptr), 0);
        }
        const int before = DemoMethods::slowCalls();
        ASSERT_TRUE(s_app->OpenViewFromStorage(storage.get())) << c.cid;
        auto docs = s_app->GetViewTemplate(kViewMethodResultsForm)->GetDocuments();
        ASSERT_FALSE(docs.empty());
        auto* view = dynamic_cast<CMethodResultsFormView*>(docs.back()->GetViews().front());
        ASSERT_NE(view, nullptr);
        // The stored parameters are shown either way.
        EXPECT_EQ(view->Grid().GetRowLabel(1), "Seconds") << c.cid;
        EXPECT_EQ(view->Grid().GetValue(1, 1), "0") << c.cid;
        EXPECT_EQ(view->IsExecuted(), c.runs) << c.cid;
        EXPECT_EQ(DemoMethods::slowCalls(), before + (c.runs ? 1 : 0)) << c.cid;
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

TEST_F(MethodViewsTest, AStoredColumnOrderIsAppliedOnlyWhenItIsAnOrderOfTheColumns)
{
    struct Case {
        const char* what;
        uint32_t count;
        const char* positions;
        std::vector<int> order;
    } cases[] = {
        {"an order of the three columns", 3, "2, 0, 1", {2, 0, 1}},
        {"a column twice", 3, "0, 0, 1", {0, 1, 2}},
        {"a column that is not there", 3, "0, 1, 7", {0, 1, 2}},
        {"a negative column", 3, "-1, 0, 1", {0, 1, 2}},
        {"fewer columns", 2, "1, 0", {0, 1, 2}},
        {"a count beyond any list", 0xFFFFFFFFu, "2, 0, 1", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        viewtest::Workspace ws;
        Held<IStorage> storage(subStorage(ws.root(), "001", 1));
        {
            Held<IStream> s(subStream(storage.get(), "CQELMethodListCtrlColumns", 1));
            ASSERT_TRUE(writeStreamUInt32(s.get(), c.count));
            ASSERT_TRUE(writeStreamText(s.get(), c.positions));
            ASSERT_TRUE(writeStreamText(s.get(), ""));
            ASSERT_TRUE(writeStreamUInt32(s.get(), 0));
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(writeStreamText(s.get(), ""));
        }
        auto* view = Form("MVSS_DemoTwoTables");
        ASSERT_NE(view, nullptr);
        view->ResultList().RestoreWorkspace(storage.get());
        view->OnRefresh();
        EXPECT_EQ(view->ResultList().GetColumnOrder(), c.order) << c.what;
        s_app->CloseAllDocuments(TRUE);
    }
}

TEST_F(MethodViewsTest, MethodInformationListsEveryParameter)
{
    const QELMetaDatabase& db = s_app->GetModel()->metaDatabase();
    struct Case {
        const char* method;
        std::vector<QELString> params;
    } cases[] = {{"DemoTwoTables", {"First", "Second"}},
                 {"DemoSlow", {"Seconds", "Waited"}},
                 {"GetStatusRows", {"rowLimit", "handle", "matchCount"}}};
    for (const Case& c : cases) {
        const MethodRow* method = db.method(c.method);
        ASSERT_NE(method, nullptr);
        CMethodInfoDlg dlg(method);
        std::vector<QELString> shown;
        QELString caption, description;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            auto& info = dynamic_cast<CMethodInfoDlg&>(d);
            caption = d.GetWindowText();
            description = d.GetDlgItemText(IDC_METHOD_INFO_DESCRIPTION);
            for (int r = 0; r < info.ParamList().GetItemCount(); ++r) shown.push_back(info.ParamList().GetItemText(r, 0));
            d.EndDialog(IDOK);
        });
        dlg.DoModal();
        EXPECT_EQ(caption, c.method);
        EXPECT_EQ(description, method->descr);
        EXPECT_EQ(shown, c.params) << c.method;
    }
}

// A window that keeps the object ids its Go To messages bring.
class GotoHost : public CDialog {
public:
    GotoHost() { AddMessageHandler(QELM_REQUESTOBJCHANGE, [this](WPARAM w, LPARAM) { return Take(w); }); }
    LRESULT Take(WPARAM w)
    {
        std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
        ids.push_back(*id);
        return 0;
    }
    std::vector<ObjID> ids;
};
constexpr UINT IDD_GOTO_HOST = 9970, IDC_GOTO_GRID = 9971;
void BuildGotoHost(DialogTemplate& t)
{
    t.Caption("CICSPlexes");
    t.Frame(IDC_GOTO_GRID, QSize(300, 160));
}
const DialogTemplate::Registrar s_gotoHost(IDD_GOTO_HOST, &BuildGotoHost);

TEST_F(MethodViewsTest, TheCICSPlexGridListsEachObjectOnceInOrderAndGoesToTheRowsObject)
{
    GotoHost host;
    ASSERT_TRUE(host.Create(IDD_GOTO_HOST));
    CCICSPlexGridWnd grid;
    ASSERT_TRUE(grid.InitFromDlgItem(IDC_GOTO_GRID, &host));
    const RPQELLOBObj a = Obj("MVSS", "SYSC"), b = Obj("MVSS", "SYSA"), c = Obj("MVSS", "SYSB");
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(grid.AddCICSPlex(a));
    EXPECT_FALSE(grid.AddCICSPlex(b));
    EXPECT_TRUE(grid.AddCICSPlex(Obj("MVSS", "SYSC")));
    EXPECT_FALSE(grid.AddCICSPlex(c));
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetRowLabel(1), "SYSA");
    EXPECT_EQ(grid.GetRowLabel(2), "SYSB");
    EXPECT_EQ(grid.GetRowLabel(3), "SYSC");
    EXPECT_EQ(grid.GetCellKind(3, 1), GridCellKind::PictureButton);
    EXPECT_EQ(grid.GetHeaderText(0), "CICSPlex");
    EXPECT_EQ(grid.GetHeaderText(1), "Go To");

    host.ShowWindow(SW_SHOW);
    ASSERT_TRUE(grid.ClickCell(3, 1));
    ASSERT_TRUE(uitest::ProcessUntil([&] { return !host.ids.empty(); }));
    EXPECT_EQ(host.ids, (std::vector<ObjID>{a->objID()}));
    host.DestroyWindow();
}

// A parent that has no handler for a Go To but sees one arriving (and frees
// its id, so that a fault shows as a failure rather than a leak).
class PlainHost : public CDialog {
public:
    PlainHost() : CDialog(IDD_GOTO_HOST) {}
    LRESULT DefWindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == QELM_REQUESTOBJCHANGE) {
            delete reinterpret_cast<ObjID*>(w);
            ++unhandled;
        }
        return CDialog::DefWindowProc(message, w, l);
    }
    int unhandled = 0;
};

TEST_F(MethodViewsTest, AGoToIsPostedOnlyToAParentThatTakesIt)
{
    // A parent without a handler would leave the id behind: it gets nothing.
    PlainHost plain;
    ASSERT_TRUE(plain.Create(IDD_GOTO_HOST));
    CCICSPlexGridWnd grid;
    ASSERT_TRUE(grid.InitFromDlgItem(IDC_GOTO_GRID, &plain));
    const RPQELLOBObj sysa = Obj("MVSS", "SYSA");
    ASSERT_TRUE(sysa);
    grid.AddCICSPlex(sysa);
    grid.OnGoTo(1);
    uitest::ProcessEvents();
    EXPECT_EQ(plain.unhandled, 0);
    // The same row goes to the same parent once it takes a Go To.
    std::vector<ObjID> taken;
    plain.AddMessageHandler(QELM_REQUESTOBJCHANGE, [&](WPARAM w, LPARAM) {
        std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
        taken.push_back(*id);
        return LRESULT(0);
    });
    grid.OnGoTo(1);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return !taken.empty(); }));
    EXPECT_EQ(taken, (std::vector<ObjID>{sysa->objID()}));
    EXPECT_EQ(plain.unhandled, 0);
    plain.DestroyWindow();
}

// The windows whose filter boxes the server fills, and those boxes (in
// every pane that has them); whether a workspace keeps their choices.
struct ServerBoxCase {
    const char* what;
    ViewType type;
    const char* cid;
    const char* name;
    std::vector<int> boxes;
    bool kept;
};
const ServerBoxCase kServerBoxCases[] = {
    {"Schedule History", kViewBatchCycleHistory, "BTCY", "TRADING REPORTS",
     {IDC_HISTORY_PERIOD, IDC_CURRENT_STATE, IDC_DESIRED_STATE}, true},
    {"Job History", kViewBatchJobHistory, "BTCY", "PAYROLL NIGHTLY",
     {IDC_HISTORY_PERIOD, IDC_CURRENT_STATE, IDC_DESIRED_STATE}, true},
    {"Batch cycles", kViewBatchCycle, "MVSS", "SYSB", {IDC_CURRENT_STATE, IDC_DESIRED_STATE}, true},
    {"Event History", kViewEventHistory, "MVSS", "SYSA", {IDC_EH_PERIOD}, false},
};

// The boxes of a case's ids in the panes of a window, pane by pane.
std::vector<std::pair<QComboBox*, CQELMethodView*>> ServerBoxes(CDocument& doc, const ServerBoxCase& c)
{
    std::vector<std::pair<QComboBox*, CQELMethodView*>> boxes;
    for (CView* v : doc.GetViews())
        for (int id : c.boxes)
            if (auto* view = dynamic_cast<CQELMethodView*>(v); view && view->GetDlgItemAs<QComboBox>(id))
                boxes.emplace_back(view->GetDlgItemAs<QComboBox>(id), view);
    return boxes;
}

// At 1024x768, maximised and cascaded, every method view of the console
// keeps its list wholly in sight inside its frame (its rows, at least a
// few, and its scroll bars) and a Refresh button on screen; the form never
// scrolls in its pane, the search area gives way instead: cut at the
// pane's edge where the pane is narrow, shrunk where the frame is too low
// for its panes.
TEST_F(MethodViewsTest, EveryMethodViewKeepsItsRowsAndRefreshInSightAt1024x768)
{
    QWidget* main = s_console.frame->GetWidget();
    const QSize before = main->size();
    main->resize(1024, 768);
    uitest::ProcessEvents();
    QMdiArea* area = s_console.frame->GetMdiArea();
    // The objects the views are opened on (an MVS system for the others).
    const std::map<int, std::pair<const char*, const char*>> objects = {
        {kViewFileStatus, {"CICS", "CICSPA1"}},      {kViewCICSStatus, {"CIPX", "PLEXPROD"}},
        {kViewCICSFileStatus, {"CIPX", "PLEXPROD"}}, {kViewCICSTranStatus, {"CIPX", "PLEXPROD"}},
        {kViewTransactionStatus, {"CICS", "CICSPA1"}}, {kViewBatchCycleSet, {"MVSS", "SYSB"}},
        {kViewBatchCycle, {"MVSS", "SYSB"}},         {kViewBatchCycleHistory, {"BTCY", "TRADING REPORTS"}},
        {kViewBatchJobHistory, {"BTCY", "TRADING REPORTS"}}};
    int views = 0;
    for (int type = 0; type < kViewTypeCount; ++type) {
        auto* tmpl = dynamic_cast<CQELMultiDocTemplate*>(s_app->GetViewTemplate(static_cast<ViewType>(type)));
        bool methodView = false;
        for (int i = 0; tmpl && i < tmpl->GetViewClassCount(); ++i)
            if (CRuntimeClass* cls = tmpl->GetViewClass(i)) methodView = methodView || cls->IsDerivedFrom(RUNTIME_CLASS(CQELMethodView));
        if (!methodView) continue;
        const auto it = objects.find(type);
        const auto [cid, name] = it == objects.end() ? std::pair<const char*, const char*>{"MVSS", "SYSA"} : it->second;
        SCOPED_TRACE("view type " + std::to_string(type) + " on " + name);
        ASSERT_TRUE(s_app->OpenViewOfObject(static_cast<ViewType>(type), Obj(cid, name)));
        uitest::ProcessEvents();
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        QMdiSubWindow* sub = area->currentSubWindow();
        ASSERT_TRUE(child && sub && child->GetActiveView());
        CDocument* doc = child->GetActiveView()->GetDocument();
        auto check = [&](const char* how) {
            SCOPED_TRACE(how);
            EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()));
            for (CView* v : doc->GetViews()) {
                auto* view = dynamic_cast<CQELMethodView*>(v);
                if (!view) continue;
                SCOPED_TRACE(view->GetRuntimeClass()->GetName());
                ++views;
                // Narrow, a search area stays as it is; only a frame too low
                // for its panes shrinks them.
                if (doc->GetViews().size() == 1) {
                    EXPECT_TRUE(view->IsExpanded());
                }
                QWidget* form = view->GetWidget();
                auto* pane = qobject_cast<QScrollArea*>(form->parentWidget() ? form->parentWidget()->parentWidget() : nullptr);
                ASSERT_NE(pane, nullptr);
                EXPECT_FALSE(pane->horizontalScrollBar()->isVisible());
                EXPECT_FALSE(pane->verticalScrollBar()->isVisible());
                QWidget* shown = pane->viewport();
                EXPECT_EQ(form->size(), shown->size()) << "the form takes its pane";
                const QRect paneAt(shown->mapTo(sub, QPoint()), shown->size());
                EXPECT_TRUE(sub->contentsRect().contains(paneAt));
                auto inSight = [&](QWidget* w) {
                    const QRect at(w->mapTo(shown, QPoint()), w->size());
                    return shown->rect().contains(at);
                };
                QTableView* list = view->GetListCtrl() ? view->GetListCtrl()->GetView() : nullptr;
                if (list && list->isVisibleTo(form)) {
                    EXPECT_TRUE(inSight(list)) << "the list and its scroll bars";
                    EXPECT_GE(list->viewport()->height(), 3 * list->verticalHeader()->defaultSectionSize());
                    EXPECT_GT(list->viewport()->width(), 0);
                }
                QWidget* refresh = view->GetDlgItem(ID_REFRESH);
                if (!refresh || !refresh->isVisibleTo(form)) refresh = view->GetDlgItem(IDC_COMPACT_REFRESH);
                ASSERT_TRUE(refresh && refresh->isVisible());
                EXPECT_TRUE(inSight(refresh)) << "Refresh";
            }
        };
        child->ShowWindow(SW_SHOWMAXIMIZED);
        uitest::ProcessEvents();
        check("maximised");
        child->ShowWindow(SW_SHOWNORMAL);
        s_console.frame->MDICascade();
        // Among many windows the cascade makes each frame 3/5 of the area.
        sub->resize(area->viewport()->size() * 3 / 5);
        uitest::ProcessEvents();
        check("cascaded");
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    EXPECT_GE(views, 2 * 18);
    main->resize(before);
}

// A workspace reopened at 1024x768 brings each pane of Batch Cycle Sets back
// with its search area as the operator left it, expanded or shrunk, though
// the frame is too low to show every search area at once: its first showing
// changes no pane's choice.
TEST_F(MethodViewsTest, AReopenedWorkspaceKeepsEachPanesSearchAreaExpandedOrShrunk)
{
    QWidget* main = s_console.frame->GetWidget();
    const QSize before = main->size();
    main->resize(1024, 768);
    uitest::ProcessEvents();
    auto panesOf = [](CDocument* doc) {
        std::vector<CQELMethodView*> panes;
        for (CView* v : doc->GetViews())
            if (auto* m = dynamic_cast<CQELMethodView*>(v)) panes.push_back(m);
        return panes;
    };
    const std::vector<bool> cases[] = {{true, true, true}, {false, true, true}, {true, true, false}};
    apptest::TempDir dir;
    const std::string path = dir / "panes.wsp";
    CDocTemplate* tmpl = s_app->GetViewTemplate(kViewBatchCycleSet);
    for (const std::vector<bool>& expanded : cases) {
        SCOPED_TRACE(::testing::PrintToString(expanded));
        ASSERT_TRUE(s_app->OpenViewOfObject(kViewBatchCycleSet, Obj("MVSS", "SYSB")));
        uitest::ProcessEvents();
        ASSERT_EQ(tmpl->GetDocuments().size(), 1u);
        std::vector<CQELMethodView*> panes = panesOf(tmpl->GetDocuments().front());
        ASSERT_EQ(panes.size(), expanded.size());
        for (size_t i = 0; i < panes.size(); ++i) panes[i]->SetExpanded(expanded[i] ? TRUE : FALSE);
        ASSERT_TRUE(s_app->CreateWorkspaceFile(path));
        s_app->OnFileCloseWorkspace();
        uitest::ProcessEvents();
        s_app->OpenWorkspace(path);
        ASSERT_TRUE(uitest::ProcessUntil([&] { return !s_app->IsRestoringWorkspace(); }, 30000));
        ASSERT_EQ(tmpl->GetDocuments().size(), 1u);
        panes = panesOf(tmpl->GetDocuments().front());
        ASSERT_EQ(panes.size(), expanded.size());
        for (size_t i = 0; i < panes.size(); ++i) EXPECT_EQ(bool(panes[i]->IsExpanded()), expanded[i]) << "pane " << i;
        s_app->OnFileCloseWorkspace();
        uitest::ProcessEvents();
    }
    main->resize(before);
}

// A view opened while the request server is away finds the boxes whose
// items come from the server empty; once the server is back, its next
// refresh fills them: Schedule History's periods and states, the state
// boxes of a status view, Event History's periods.
TEST_F(MethodViewsTest, AViewOpenedWhileTheServerIsAwayFillsItsBoxesOnceItIsBack)
{
    ReqSvrClient* client = ConsoleClient();
    ASSERT_NE(client, nullptr);
    ServerBack back{client};
    for (const ServerBoxCase& c : kServerBoxCases) {
        SCOPED_TRACE(c.what);
        RPQELLOBObj obj = Obj(c.cid, c.name);
        ASSERT_TRUE(obj);
        s_console.StopServer();
        ASSERT_TRUE(uitest::ProcessUntil([&] { return !client->LinkUp(); }, 10000));
        ASSERT_TRUE(s_app->OpenViewOfObject(c.type, obj));
        uitest::ProcessEvents();
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        ASSERT_TRUE(child && child->GetActiveView());
        const auto boxes = ServerBoxes(*child->GetActiveView()->GetDocument(), c);
        ASSERT_GE(boxes.size(), c.boxes.size());
        for (auto [box, view] : boxes) EXPECT_EQ(box->count(), 0) << "the server is away";
        ASSERT_TRUE(s_console.StartServer());
        ASSERT_TRUE(uitest::ProcessUntil([&] { return client->LinkUp(); }, 10000));
        for (auto [box, view] : boxes) view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        uitest::ProcessEvents();
        for (auto [box, view] : boxes) {
            EXPECT_GT(box->count(), 0) << box->objectName().toStdString();
            EXPECT_GE(box->currentIndex(), 0);
        }
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

// A workspace reopened while the server is away keeps the periods and
// states chosen in it: saved again during the outage it stores them as they
// were, and once the server is back the boxes fill with them chosen, in
// this workspace and in the one saved during the outage.
TEST_F(MethodViewsTest, AWorkspaceReopenedWhileTheServerIsAwayKeepsTheChoicesOfItsBoxes)
{
    ReqSvrClient* client = ConsoleClient();
    ASSERT_NE(client, nullptr);
    ServerBack back{client};
    apptest::TempDir dir;
    auto shown = [](const ServerBoxCase& c) {
        std::vector<std::pair<QComboBox*, CQELMethodView*>> boxes;
        const auto& docs = s_app->GetViewTemplate(c.type)->GetDocuments();
        if (docs.size() == 1) boxes = ServerBoxes(*docs.front(), c);
        return boxes;
    };
    auto chosen = [&](const ServerBoxCase& c) {
        std::vector<std::string> texts;
        for (auto [box, view] : shown(c)) texts.push_back(box->currentText().toStdString());
        return texts;
    };
    auto reopen = [&](const std::string& path) {
        s_app->OpenWorkspace(path);
        return uitest::ProcessUntil([&] { return !s_app->IsRestoringWorkspace(); }, 30000);
    };
    for (const ServerBoxCase& c : kServerBoxCases) {
        if (!c.kept) continue;
        SCOPED_TRACE(c.what);
        RPQELLOBObj obj = Obj(c.cid, c.name);
        ASSERT_TRUE(obj);
        ASSERT_TRUE(s_app->OpenViewOfObject(c.type, obj));
        uitest::ProcessEvents();
        // Each box chooses an item other than the one it opens with.
        const auto boxes = shown(c);
        ASSERT_GE(boxes.size(), c.boxes.size());
        for (auto [box, view] : boxes) {
            ASSERT_GE(box->count(), 2) << box->objectName().toStdString();
            box->setCurrentIndex(box->currentIndex() == box->count() - 1 ? box->count() - 2 : box->count() - 1);
        }
        const std::vector<std::string> before = chosen(c);
        const std::string saved = dir / (std::string(c.what) + ".wsp"), again = dir / (std::string(c.what) + " again.wsp");
        ASSERT_TRUE(s_app->CreateWorkspaceFile(saved));
        s_app->OnFileCloseWorkspace();
        uitest::ProcessEvents();

        s_console.StopServer();
        ASSERT_TRUE(uitest::ProcessUntil([&] { return !client->LinkUp(); }, 10000));
        ASSERT_TRUE(reopen(saved));
        ASSERT_EQ(shown(c).size(), boxes.size());
        for (auto [box, view] : shown(c)) EXPECT_EQ(box->count(), 0) << "the server is away";
        ASSERT_TRUE(s_app->CreateWorkspaceFile(again));

        ASSERT_TRUE(s_console.StartServer());
        ASSERT_TRUE(uitest::ProcessUntil([&] { return client->LinkUp(); }, 10000));
        for (auto [box, view] : shown(c)) view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_EQ(chosen(c), before) << "the workspace reopened during the outage";
        s_app->OnFileCloseWorkspace();
        uitest::ProcessEvents();
        ASSERT_TRUE(reopen(again));
        EXPECT_EQ(chosen(c), before) << "the workspace saved during the outage";
        s_app->OnFileCloseWorkspace();
        uitest::ProcessEvents();
    }
}

TEST_F(MethodViewsTest, Screenshot)
{
    auto* view = Form("MVSS_DemoParameterTypes Count=3 Name=\"O'Brien\" Amount=12.5 Ratio=0.5 Level=2");
    ASSERT_NE(view, nullptr);
    view->OnRefresh();
    uitest::ProcessEvents();
    const QString path = uitest::SaveScreenshot(view->GetParentFrame()->GetWidget(), "method_results_form");
    EXPECT_FALSE(path.isEmpty());
}

}  // namespace
