// The method-result view base with a test view against the stand-in request
// server (in this process, large results above 100 rows) and a console
// logged in to it: the refresh timer, the large-result dialog and the
// server's handles, the refresh cascade of a three-view template, the state
// summary, settings in the workspace and the registry with damaged values,
// printing to PDF, a command over three rows with a refresh between them,
// and a picture of the view; with the same logged-in console, the object
// types dialog.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <numeric>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QFile>
#include <QGroupBox>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>

#include "CCmdUI.h"
#include "CDialog.h"
#include "CEditObjTypes.h"
#include "COleDataSource.h"
#include "ClipboardFormats.h"
#include "CListCtrl.h"
#include "CPsObjProperties.h"
#include "CMainFrame.h"
#include "CQELAttributePage.h"
#include "CQELDocument.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CQELPropertyPage.h"
#include "CQELToolBar.h"
#include "CActiveXCtl.h"
#include "CActiveXDialog.h"
#include "ControlHost.h"
#include "DemoControl.h"
#include "CQELVMethodListCtrl.h"
#include "CQELVMethodView.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "IStorage.h"
#include "ListCtrlMessages.h"
#include "MenuTables.h"
#include "MetaSchema.h"
#include "ObjClipData.h"
#include "ObjType.h"
#include "MulticasterServer.h"
#include "PopupMenu.h"
#include "PrintService.h"
#include "QELDBTableBuilder.h"
#include "ConsoleRegistration.h"
#include "QELModelCTypeLib.h"
#include "TypeLibRegistry.h"
#include "TypeLibrary.h"
#include "ViewWorkspace.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "RowTableMethods.h"
#include "SampleModel.h"
#include "StatusMethodCall.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "TimerService.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"
#include "../app/AppTestSupport.h"
#include "../../fixtures/ZoneScope.h"
#include "QELLog.h"

namespace {

using viewtest::Held;

enum : UINT {
    IDD_TEST_METHODVIEW = 9950,
    IDC_TEST_SUMMARY = 9951,
    IDC_TEST_LIST = 9952,
    IDR_TEST_ROWS = 9953,
    IDR_TEST_CHAIN = 9954,
    IDS_TEST_TITLE = 9955,
    IDR_TEST_ITEM_MENU = 9956,
    IDR_TEST_BACKGROUND_MENU = 9957,
    IDR_TEST_MULTI_MENU = 9958,
};

const MenuEntry kRowMenu[] = {{MenuEntry::Popup, 0, "Row"}, {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties..."},
                              {MenuEntry::EndPopup, 0, nullptr}, {MenuEntry::End, 0, nullptr}};
const MenuTables::Registrar s_menus[] = {{IDR_TEST_ITEM_MENU, kRowMenu},
                                         {IDR_TEST_BACKGROUND_MENU, kRowMenu},
                                         {IDR_TEST_MULTI_MENU, kRowMenu}};

constexpr const char* kViewKey = "SOFTWARE\\Veltrix Tests\\MethodViews\\Rows";

void BuildTestView(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    QTreeWidget* summary = t.ListView(IDC_TEST_SUMMARY, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT);
    summary->setFixedSize(220, 110);
    t.BeginGroup(IDC_STATIC, "Refresh");
    t.BeginRow();
    t.Static(IDC_STATIC, "Every");
    t.Edit(IDC_REFRESH_INTERVAL)->setFixedWidth(40);
    t.Spin(IDC_REFRESH_SPIN, IDC_REFRESH_INTERVAL);
    t.Static(IDC_STATIC, "minutes");
    t.End();
    t.Edit(IDC_LAST_REFRESH, WS_TABSTOP | ES_READONLY);
    t.Button(ID_REFRESH, "&Refresh");
    t.End();
    t.Stretch();
    t.End();
    t.Frame(IDC_TEST_LIST, QSize(400, 160));
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_TEST_METHODVIEW, &BuildTestView);

// What the test views did, by class name.
std::map<std::string, int> g_runs;

// Lists the objects below its object through "GetStatusRows".
class CTestRowsView : public CQELVMethodView {
    DECLARE_DYNCREATE(CTestRowsView)
public:
    CTestRowsView()
        : CQELVMethodView(IDD_TEST_METHODVIEW, kViewKey, IDR_TEST_ITEM_MENU, IDR_TEST_BACKGROUND_MENU,
                          IDR_TEST_MULTI_MENU)
    {
    }

    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    int GetPrintWidth() override { return printWidth; }
    BOOL GetSortAttribute(int nCol, QELString&, int*) override
    {
        widthAsked.push_back(nCol);
        return FALSE;
    }
    BOOL RunMethod(const ObjID&) override
    {
        ++g_runs[GetRuntimeClass()->GetName()];
        if (throwOnRun) throw std::runtime_error("the method failed");
        if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
            if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
        if (!statusCall) return InvokeViewMethod(method);
        // As the status views run their methods: a refusal is reported, and the run fails.
        long methodId = 0;
        tagMETHOD_PARAMS* result = nullptr;
        if (!GetViewObject() || !StatusMethodCall::Run(*GetViewObject(), method, {}, methodId, result)) return FALSE;
        SetMethodResult(methodId, result);
        return TRUE;
    }
    DROPEFFECT RunDrag(COleDataSource& source) override
    {
        dragged.reset(source.TakeMimeData());
        return DROPEFFECT_COPY;
    }
    bool DeleteRowObject(const RPQELLOBObj& obj) override
    {
        deleted.push_back(obj ? obj->objID() : ObjID());
        if (betweenRows) betweenRows();
        return CQELVMethodView::DeleteRowObject(obj);
    }
    void OnInitialUpdate() override
    {
        PlaceListCtrl(m_list, IDC_TEST_LIST);
        QELAbstractApp* app = g_theQELAbstractApp;
        auto id = [app](const char* name) { return static_cast<unsigned long>(app->stringToId(name)); };
        m_list.InitEx(0, {{"Name", 160, id("name"), 0, QELV_NONE, 0, nullptr, nullptr},
                          {"Class", 60, id("cid"), 0, QELV_NONE, 0, nullptr, nullptr},
                          {"Alert", 60, id("AlertStateID"), 0, QELV_NONE, 1, nullptr, nullptr},
                          {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
        m_summary.SubclassDlgItem(IDC_TEST_SUMMARY, this);
        m_summary.InsertColumn(0, "State", LVCFMT_LEFT, 140);
        m_summary.InsertColumn(1, "Count", LVCFMT_RIGHT, 60);
        SetSummaryList(&m_summary);
        CQELVMethodView::OnInitialUpdate();
        auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
        if (doc) {
            if (IStorage* s = doc->GetViewStorage(this)) RestoreWorkspace(s);
            else if (QELRegKey* k = doc->GetViewRegKey(this); k && k->isValid()) RestoreFromRegistry(*k, 0);
            if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
        }
        UpdateData(FALSE);
        OnRefresh();
    }
    std::vector<QELString> Summary() const
    {
        std::vector<QELString> rows;
        for (int i = 0; i < m_summary.GetItemCount(); ++i)
            rows.push_back(m_summary.GetItemText(i, 0) + "=" + m_summary.GetItemText(i, 1));
        return rows;
    }

    CQELVMethodListCtrl m_list;
    CListCtrl m_summary;
    bool throwOnRun = false;
    bool statusCall = false;               // run as the status views do
    const char* method = "GetStatusRows";  // what a refresh runs
    int printWidth = 60;
    std::vector<int> widthAsked;  // the columns the printing asked the width of
    std::vector<ObjID> deleted;
    std::function<void()> betweenRows;
    std::unique_ptr<QMimeData> dragged;
};
IMPLEMENT_DYNCREATE(CTestRowsView, CQELVMethodView)

// The second and third views of a chain.
class CTestDetailView : public CTestRowsView {
    DECLARE_DYNCREATE(CTestDetailView)
};
IMPLEMENT_DYNCREATE(CTestDetailView, CTestRowsView)
class CTestDetail2View : public CTestRowsView {
    DECLARE_DYNCREATE(CTestDetail2View)
};
IMPLEMENT_DYNCREATE(CTestDetail2View, CTestRowsView)

// A business type marked not to be listed: a class at the end of a physical
// containment whose flags carry 0x100 (the sample model has none).
void AddHiddenKind(ReqSvrStore& store)
{
    using namespace MetaSchema;
    auto T = [](const char* s) { return StoreValue::ofText(s); };
    auto L = [](int64_t v) { return StoreValue::ofLong(v); };
    auto S = [](int64_t v) { return StoreValue::ofLong(v, StoreValue::Short); };
    store.insertMetaRow(ObjClass, {T("HIDN"), S(92), T("hidn"), T("Hidden Kind"), T(""), L(1), T("Hidden Kind"), L(0x100)});
    store.insertMetaRow(ObjLink, {T("PHYC"), T("MVSS"), T("HIDN"), S(0), S(0), L(0), L(3)});
    store.insertMetaRow(IsA, {T("HIDN"), T("ROOT"), L(0)});
    store.insertMetaRow(IsAChain, {T("HIDN"), S(1), T("ROOT"), T("ROOT")});
}

class MethodViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StringTable::Add(IDR_TEST_ROWS, "\nRows\nRows\n\n\nQELTestRows.Document\nRows Document");
        StringTable::Add(IDR_TEST_CHAIN, "\nChain\nChain\n\n\nQELTestChain.Document\nChain Document");
        StringTable::Add(IDS_TEST_TITLE, "Rows of %s: %s");
        // Handles whose clock a test can move on, to let them expire.
        s_handles = std::make_shared<LargeResultHandles>(std::chrono::minutes(10), [] {
            return std::chrono::steady_clock::now() + std::chrono::minutes(s_handleAge.load());
        });
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        setup.addToStore = &AddHiddenKind;
        setup.server.largeResultThreshold = 100;
        setup.server.largeResultHandles = s_handles;
        ASSERT_TRUE(s_console.Start(setup));
        s_store = s_console.store.get();
        s_app = s_console.app.get();
        s_frame = s_console.frame;
        auto add = [](UINT id, std::vector<CRuntimeClass*> classes) {
            auto* t = new CQELMultiDocTemplate(IDS_TEST_TITLE, id, RUNTIME_CLASS(CQELDocument),
                                               RUNTIME_CLASS(CQELMDIChildWnd), std::move(classes));
            s_app->AddDocTemplate(t);
            return t;
        };
        s_rows = add(IDR_TEST_ROWS, {RUNTIME_CLASS(CTestRowsView)});
        s_chain = add(IDR_TEST_CHAIN,
                      {RUNTIME_CLASS(CTestRowsView), RUNTIME_CLASS(CTestDetailView), RUNTIME_CLASS(CTestDetail2View)});
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override
    {
        ASSERT_NE(s_app, nullptr);
        // The object sheet the application installs for its views.
        CQELPropertySheet::SetObjectSheetMaker(&CPsObjProperties::Make);
        g_runs.clear();
        QELRegKey(HKEY_CURRENT_USER, "SOFTWARE\\Veltrix Tests", 1).DeleteKey("MethodViews");
    }
    void TearDown() override
    {
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        TimerService::UseManualClock(false);
        PrintService::SetAnswerer(nullptr);
    }

    // The model object of a sample object, by class and name.
    static RPQELLOBObj Obj(const char* cid, const char* name) { return s_console.Obj(cid, name); }
    template <class View = CTestRowsView>
    View* Open(CQELMultiDocTemplate* tmpl, const RPQELLOBObj& obj, int index = 0)
    {
        s_app->OpenViewOfObject(-1, obj);
        CDocument* doc = tmpl->OpenDocumentFile(nullptr);
        if (!doc) return nullptr;
        auto views = doc->GetViews();
        if (static_cast<size_t>(index) >= views.size()) return nullptr;
        auto* view = dynamic_cast<View*>(views[static_cast<size_t>(index)]);
        if (view) view->GetParentFrame()->MoveWindow(10, 10, 760, 480);
        return view;
    }
    // Objects below an object in the store.
    static size_t Below(const char* cid, const char* name)
    {
        return s_store->findDescendents(s_store->findObjByName(cid, name)->id, {}, "").size();
    }
    // A result of n rows with the columns the view shows.
    static tagMETHOD_PARAMS* Rows(int n)
    {
        QELDBTableBuilder b;
        b.column("cid", 39).column("id", 56).column("name", 39).column("AlertStateID", 56);
        for (int i = 0; i < n; ++i)
            b.row({QELVariant("DSN"), QELVariant(int32_t(i + 1)), QELVariant(("ROW" + std::to_string(i)).c_str()),
                   QELVariant(int32_t(1))});
        return viewtest::TableResult(b);
    }

    // Whether a command is offered for the view's focused row.
    static bool Offered(CQELMethodView* view, UINT id)
    {
        QAction action;
        CCmdUI ui(id, &action);
        ui.DoUpdate(view);
        return action.isEnabled();
    }
    // Selects and focuses the row of an object alone; its row, or -1.
    static int Focus(CQELMethodView* view, const RPQELLOBObj& obj)
    {
        CQELMethodListCtrl* list = view->GetListCtrl();
        int found = -1;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const bool it = obj && list->FindObjID(row) == obj->objID();
            list->SetItemState(row, it ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
            if (it) found = row;
        }
        return found;
    }

    uitest::PromptRecorder prompts;

    static viewtest::InProcessConsole s_console;
    static ReqSvrStore* s_store;
    static std::shared_ptr<LargeResultHandles> s_handles;
    static std::atomic<int> s_handleAge;  // minutes added to the handles' clock
    static CVeltrixApp* s_app;
    static CMainFrame* s_frame;
    static CQELMultiDocTemplate* s_rows;
    static CQELMultiDocTemplate* s_chain;
};
viewtest::InProcessConsole MethodViewTest::s_console;
ReqSvrStore* MethodViewTest::s_store = nullptr;
std::shared_ptr<LargeResultHandles> MethodViewTest::s_handles;
std::atomic<int> MethodViewTest::s_handleAge{0};
CVeltrixApp* MethodViewTest::s_app = nullptr;
CMainFrame* MethodViewTest::s_frame = nullptr;
CQELMultiDocTemplate* MethodViewTest::s_rows = nullptr;
CQELMultiDocTemplate* MethodViewTest::s_chain = nullptr;

TEST_F(MethodViewTest, TheTimerRefreshesAtTheIntervalAndIntervalZeroSetsNone)
{
    TimerService::UseManualClock(true);
    auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetRowCount(), Below("CICS", "CICSPA1"));
    EXPECT_EQ(view->GetRefreshTimer(), 0u);
    const int first = g_runs["CTestRowsView"];

    struct Case {
        const char* typed;
        int interval;
        std::int64_t ms;
    } cases[] = {{"5", 5, 300000}, {"99999999999999", 60, 3600000}, {"-4", 0, 0}, {"abc", 0, 0}, {"0", 0, 0}};
    int runs = first;
    for (const Case& c : cases) {
        view->SetDlgItemText(IDC_REFRESH_INTERVAL, c.typed);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        ++runs;
        EXPECT_EQ(view->GetRefreshInterval(), c.interval) << c.typed;
        EXPECT_EQ(view->GetDlgItemText(IDC_REFRESH_INTERVAL), std::to_string(c.interval)) << c.typed;
        EXPECT_EQ(TimerService::ActiveTimers(view->GetSafeHwnd()), c.ms ? 1 : 0) << c.typed;
        if (c.ms) {
            TimerService::Advance(c.ms - 1);
            EXPECT_EQ(g_runs["CTestRowsView"], runs) << c.typed;
            TimerService::Advance(1);
            EXPECT_EQ(g_runs["CTestRowsView"], ++runs) << c.typed;
        } else {
            TimerService::Advance(3600000);
            EXPECT_EQ(g_runs["CTestRowsView"], runs) << c.typed;
        }
    }
}

TEST_F(MethodViewTest, ALargeResultIsFetchedWithTheChosenCountAndCancelGivesTheHandleBack)
{
    TimerService::UseManualClock(true);
    const size_t matches = Below("BUSC", "Enterprise");
    ASSERT_GT(matches, 100u);
    QELString text, of;
    int ticksDuringDialog = -1;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        text = d.GetDlgItemText(IDC_LARGE_RESULT_TEXT);
        of = d.GetDlgItemText(IDC_LARGE_RESULT_OF);
        EXPECT_EQ(d.GetDlgItemText(IDC_LARGE_RESULT_COUNT), std::to_string(matches));
        EXPECT_EQ(s_handles->outstanding(), 1u);
        d.SetDlgItemText(IDC_LARGE_RESULT_COUNT, "100");
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    auto* view = Open(s_rows, Obj("BUSC", "Enterprise"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text, "The requested result set contains " + std::to_string(matches) +
                        " objects.  Please select the number of objects to be retrieved.");
    EXPECT_EQ(of, "of " + std::to_string(matches) + " objects.");
    EXPECT_EQ(view->GetRowCount(), 100u);
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 100);
    EXPECT_EQ(s_handles->outstanding(), 0u);

    // Nothing fetched: no row of the earlier load stays in the list, nor in
    // what its table shows.
    QTableView* table = view->GetListCtrl()->GetView();
    ASSERT_EQ(table->model()->rowCount(), 100);
    auto expectNoRows = [&] {
        EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 0);
        EXPECT_EQ(table->model()->rowCount(), 0);
        EXPECT_EQ(view->GetListCtrl()->AttributeContainer(0), nullptr);
        EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 0), "");
    };

    // The timer waits while the dialog is up; Cancel loads nothing, leaves
    // the summary as it was and gives the handle back.
    view->SetDlgItemText(IDC_REFRESH_INTERVAL, "1");
    const std::vector<QELString> summary = view->Summary();
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        const int before = g_runs["CTestRowsView"];
        TimerService::Advance(60000 * 3);
        ticksDuringDialog = g_runs["CTestRowsView"] - before;
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_EQ(ticksDuringDialog, 0);
    EXPECT_EQ(view->GetRowCount(), 0u);
    EXPECT_EQ(view->Summary(), summary);
    expectNoRows();
    EXPECT_EQ(s_handles->outstanding(), 0u);
    EXPECT_TRUE(prompts.dialogDrivers.empty());
    // OK with 0 is a cancel too, after rows were loaded again.
    auto answer = [&](const char* count) {
        prompts.dialogDrivers.push_back([count](CDialog& d) {
            d.SetDlgItemText(IDC_LARGE_RESULT_COUNT, count);
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
        });
    };
    view->SetDlgItemText(IDC_REFRESH_INTERVAL, "0");
    answer("100");
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    ASSERT_EQ(table->model()->rowCount(), 100);
    answer("0");
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_EQ(view->GetRowCount(), 0u);
    expectNoRows();
    EXPECT_EQ(s_handles->outstanding(), 0u);
}

TEST_F(MethodViewTest, ARefreshRunsEveryLaterViewOfTheChainOnce)
{
    auto* master = Open(s_chain, Obj("CICS", "CICSPA1"));
    ASSERT_NE(master, nullptr);
    uitest::ProcessEvents();
    auto views = master->GetDocument()->GetViews();
    ASSERT_EQ(views.size(), 3u);
    auto* detail = dynamic_cast<CTestRowsView*>(views[1]);
    g_runs.clear();
    master->OnRefresh();
    uitest::ProcessEvents();
    EXPECT_EQ(g_runs, (std::map<std::string, int>{{"CTestRowsView", 1}, {"CTestDetailView", 1}, {"CTestDetail2View", 1}}));
    g_runs.clear();
    detail->OnRefresh();
    uitest::ProcessEvents();
    EXPECT_EQ(g_runs, (std::map<std::string, int>{{"CTestDetailView", 1}, {"CTestDetail2View", 1}}));
    // A click on a row of the master selects its object for the detail.
    g_runs.clear();
    QTableView* table = master->GetListCtrl()->GetView();
    ASSERT_GT(master->GetListCtrl()->GetItemCount(), 0) << master->GetRowCount();
    ASSERT_NE(master->GetListCtrl()->AttributeContainer(0), nullptr);  // the row's object is made
    emit table->clicked(table->model()->index(0, 0));
    uitest::ProcessEvents();
    EXPECT_EQ(g_runs, (std::map<std::string, int>{{"CTestDetailView", 1}, {"CTestDetail2View", 1}}));
    RPQELLOBObj selected = dynamic_cast<CQELDocument*>(master->GetDocument())->GetSelectedObj(master);
    ASSERT_TRUE(selected.get());
    EXPECT_EQ(selected->objID(), master->GetListCtrl()->FindObjID(0));
}

TEST_F(MethodViewTest, TheSummaryCountsRowsByAlertState)
{
    // Below CICSPB1: its transactions and files, all green by their class's
    // default but the red transaction TB1D.
    auto* view = Open(s_rows, Obj("CICS", "CICSPB1"));
    ASSERT_NE(view, nullptr);
    const size_t below = Below("CICS", "CICSPB1");
    ASSERT_GT(below, 1u);
    EXPECT_EQ(view->Summary(), (std::vector<QELString>{"NumItems=" + std::to_string(below),
                                                       "Green=" + std::to_string(below - 1), "Yellow=0", "Red=1"}));
}

TEST_F(MethodViewTest, SettingsRoundTripThroughTheWorkspaceAndDamagedValuesAreBounded)
{
    auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    view->SetDlgItemText(IDC_REFRESH_INTERVAL, "7");
    view->SetListViewType(LVS_LIST);
    view->OnToggleExpand();
    viewtest::Workspace ws;
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    const ObjID cics = Obj("CICS", "CICSPA1")->objID();

    // Read back into a fresh view of another object.
    auto* other = Open(s_rows, Obj("CICS", "CICSPB1"));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->RestoreWorkspace(storage.get()));
    EXPECT_EQ(other->GetRefreshInterval(), 7);
    EXPECT_EQ(other->GetViewType(), LVS_LIST);
    EXPECT_FALSE(other->IsExpanded());
    EXPECT_EQ(other->GetViewObjID(), cics);

    // Damaged streams: each value out of range is bounded or ignored.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int interval;
        int viewType;
        BOOL expanded;
    };
    auto le = [](std::initializer_list<uint32_t> words) {
        std::vector<uint8_t> b;
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
        return b;
    };
    auto text = [&](const std::string& t) {
        std::vector<uint8_t> b = le({static_cast<uint32_t>(t.size() + 1)});
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
        return b;
    };
    auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string id = cics.asString();
    const Case cases[] = {
        {"huge interval", cat(text(id), le({1, 1, 0xFFFFFFFFu})), 60, 1, TRUE},
        {"unknown view type, expanded 2", cat(text(id), le({9, 2, 3})), 3, 1, FALSE},
        {"a length beyond the stream", le({0x7FFFFFF0u, 1, 1, 1}), 2, 1, TRUE},
        {"cut after the id", text(id), 2, 1, TRUE},
    };
    int n = 0;
    for (const Case& c : cases) {
        Held<IStorage> damaged(subStorage(ws.root(), ("d" + std::to_string(++n)).c_str(), 1));
        Held<IStream> s(subStream(damaged.get(), "CQELMethodView", 1));
        ASSERT_TRUE(s);
        s->Write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), nullptr);
        s->Commit(STGC_DEFAULT);
        s.reset();
        other->SetRefreshInterval(2);
        other->SetExpanded(TRUE);
        other->SetListViewType(LVS_REPORT);
        EXPECT_TRUE(other->RestoreWorkspace(damaged.get())) << c.what;
        EXPECT_EQ(other->GetRefreshInterval(), c.interval) << c.what;
        EXPECT_EQ(other->GetViewType(), c.viewType) << c.what;
        EXPECT_EQ(other->IsExpanded(), c.expanded) << c.what;
    }
}

// The "CQELVMethodView" stream holds the view's selected object: its ObjID
// text after its length (the text's zero byte counted), or the single DWORD 0
// without one. A view that reads it selects the object's row at its refresh,
// and again at every later refresh; an object the model does not know
// restores no selection.
TEST_F(MethodViewTest, TheSelectedObjectIsStoredAndItsRowIsSelectedAgainAtEveryRefresh)
{
    auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    viewtest::Workspace ws;
    auto bytes = [](IStorage* storage) {
        Held<IStream> stream(subStream(storage, "CQELVMethodView", 0));
        std::vector<uint8_t> out;
        uint8_t buf[256];
        uint32_t n = 0;
        while (stream && stream->Read(buf, sizeof buf, &n) == S_OK && n > 0) out.insert(out.end(), buf, buf + n);
        return out;
    };
    auto text = [](const std::string& t) {
        std::vector<uint8_t> b;
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((t.size() + 1) >> (8 * i)));
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
        return b;
    };
    auto selectedRowObj = [](CTestRowsView* v) {
        const int row = v->GetListCtrl()->GetNextItem(-1, LVNI_SELECTED);
        return row < 0 ? ObjID() : v->GetListCtrl()->FindObjID(row);
    };
    Held<IStorage> none(subStorage(ws.root(), "none", 1));
    ASSERT_TRUE(view->StoreWorkspace(none.get()));
    EXPECT_EQ(bytes(none.get()), std::vector<uint8_t>(4, 0));

    QTableView* table = view->GetListCtrl()->GetView();
    ASSERT_GT(view->GetListCtrl()->GetItemCount(), 1);
    ASSERT_NE(view->GetListCtrl()->AttributeContainer(1), nullptr);  // the row's object is made
    emit table->clicked(table->model()->index(1, 0));
    uitest::ProcessEvents();
    RPQELLOBObj selected = dynamic_cast<CQELDocument*>(view->GetDocument())->GetSelectedObj(view);
    ASSERT_TRUE(selected.get());
    const ObjID id = selected->objID();
    Held<IStorage> stored(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(stored.get()));
    EXPECT_EQ(bytes(stored.get()), text(id.asString()));

    auto* other = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(selectedRowObj(other), ObjID());
    ASSERT_TRUE(other->RestoreWorkspace(stored.get()));
    for (int refresh = 0; refresh < 2; ++refresh) {
        other->OnRefresh();
        uitest::ProcessEvents();
        EXPECT_EQ(selectedRowObj(other), id) << refresh;
    }

    // An object the model does not know, and an empty stream: no selection.
    Held<IStorage> unknown(subStorage(ws.root(), "unknown", 1));
    {
        const std::vector<uint8_t> b = text(ObjID(999999u, static_cast<uint16_t>(id.classNum())).asString());
        Held<IStream> s(subStream(unknown.get(), "CQELVMethodView", 1));
        s->Write(b.data(), static_cast<uint32_t>(b.size()), nullptr);
        s->Commit(STGC_DEFAULT);
    }
    for (IStorage* storage : {unknown.get(), none.get()}) {
        auto* fresh = Open(s_rows, Obj("CICS", "CICSPA1"));
        ASSERT_NE(fresh, nullptr);
        ASSERT_TRUE(fresh->RestoreWorkspace(storage));
        fresh->OnRefresh();
        uitest::ProcessEvents();
        EXPECT_FALSE(dynamic_cast<CQELDocument*>(fresh->GetDocument())->GetSelectedObj(fresh).get());
        EXPECT_EQ(selectedRowObj(fresh), ObjID());
    }
}

TEST_F(MethodViewTest, RegistrySettingsAreReadWithinTheirRanges)
{
    auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    const QELString base = "SOFTWARE\\Veltrix Tests\\MethodViews\\Saved";
    struct Case {
        const char* what;
        unsigned long viewType, expanded, interval;
        const char* objID;
        int wantType;
        BOOL wantExpanded;
        int wantInterval;
        bool wantObject;
    } cases[] = {
        {"plain", 2, 1, 5, nullptr, 2, TRUE, 5, true},
        {"interval beyond the range", 3, 0, 0xFFFFFFFFul, nullptr, 3, FALSE, 60, true},
        {"expanded 2 is shrunk; view type 4 is none", 4, 2, 61, "zzzz", 1, FALSE, 60, false},
        {"an ObjID too long", 1, 1, 0, "00000000000000000000000000000000000000000000000000000000000000000000001", 1,
         TRUE, 0, false},
    };
    const ObjID cics = Obj("CICS", "CICSPB2")->objID();
    for (const Case& c : cases) {
        QELRegKey key(HKEY_CURRENT_USER, base + "\\" + c.what, 1);
        key.SetValue("ViewType", c.viewType);
        key.SetValue("ObjID", c.objID ? QELString(c.objID) : cics.asString());
        QELRegKey filter(key, "Filter", 1);
        filter.SetValue("Expanded", c.expanded);
        filter.SetValue("RefreshInterval", c.interval);
        view->SetListViewType(LVS_REPORT);
        view->SetViewObjID(ObjID());
        ASSERT_TRUE(view->RestoreFromRegistry(key, 0)) << c.what;
        EXPECT_EQ(view->GetViewType(), c.wantType) << c.what;
        EXPECT_EQ(view->IsExpanded(), c.wantExpanded) << c.what;
        EXPECT_EQ(view->GetRefreshInterval(), c.wantInterval) << c.what;
        EXPECT_EQ(view->GetViewObjID() == cics, c.wantObject) << c.what;
    }
    // The key of the view class is every such view's: it names no object.
    QELRegKey shared(HKEY_CURRENT_USER, kViewKey);
    shared.SetValue("ObjID", cics.asString());
    auto* second = Open(s_rows, Obj("CICS", "CICSPA2"));
    ASSERT_NE(second, nullptr);
    const ObjID before = second->GetViewObjID();
    ASSERT_TRUE(second->RestoreFromRegistry(shared, 0));
    EXPECT_EQ(second->GetViewObjID(), before);
    EXPECT_NE(before, cics);

    // Without "LastViewType" a new view starts in details mode and writes it.
    unsigned long last = 0;
    EXPECT_TRUE(QELRegKey(HKEY_CURRENT_USER, kViewKey).GetValue("LastViewType", last));
    EXPECT_EQ(last, 1ul);
}

// A frame placed from the registry without its saved place is scaled by
// the application's screen factors, not the main frame's.
TEST_F(MethodViewTest, AFramePlacedFromTheRegistryIsScaledByTheApplicationsScreenFactors)
{
    auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    const double screenX = s_app->GetScreenScaleX(), screenY = s_app->GetScreenScaleY();
    const int useSaved = s_app->UseSavedWindowPositions();
    const double frameX = s_frame->GetScaleX(), frameY = s_frame->GetScaleY();
    s_app->SetScreenScaleX(1.5);
    s_app->SetScreenScaleY(0.5);
    s_frame->SetScale(1.0, 1.0);
    s_app->SetUseSavedWindowPositions(0);
    QELRegKey key(HKEY_CURRENT_USER, "SOFTWARE\\Veltrix Tests\\MethodViews\\Placed", 1);
    QELRegKey position(key, "Position", 1);
    position.SetValue("x", 20UL);
    position.SetValue("y", 40UL);
    position.SetValue("cx", 400UL);
    position.SetValue("cy", 600UL);
    EXPECT_TRUE(view->RestoreFromRegistry(key, 0));
    const ViewWorkspace::Position placed = ViewWorkspace::PositionOf(view->GetParentFrame());
    s_app->SetScreenScaleX(screenX);
    s_app->SetScreenScaleY(screenY);
    s_app->SetUseSavedWindowPositions(useSaved);
    s_frame->SetScale(frameX, frameY);
    EXPECT_EQ(placed[0], 30);
    EXPECT_EQ(placed[1], 20);
    EXPECT_EQ(placed[2], 600);
    EXPECT_EQ(placed[3], 300);
}

TEST_F(MethodViewTest, PrintingPutsEveryRowOnAPageWithHeaderAndFooterAndNoBlankLastPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("rows.pdf");
    PrintService::SetAnswerer([&](QPrinter& printer, bool) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    view->SetMethodResult(0, Rows(150));
    view->widthAsked.clear();
    // The print run itself.
    view->OnFilePrint();
    // The view was asked the printed width of each of its columns, once.
    std::vector<int> columns(static_cast<size_t>(view->GetListCtrl()->GetColDescCount()));
    std::iota(columns.begin(), columns.end(), 0);
    EXPECT_FALSE(columns.empty());
    EXPECT_EQ(view->widthAsked, columns);
    const QString first = uitest::PdfText(pdf, 1);
    EXPECT_TRUE(first.contains("Title:")) << first.toStdString();
    EXPECT_TRUE(first.contains("Sort Order: none (line order)"));
    EXPECT_TRUE(first.contains("ROW0"));
    const QRegularExpression items("(\\d+) Item\\(s\\) of Total 150");
    const auto m = items.match(first);
    ASSERT_TRUE(m.hasMatch()) << first.toStdString();
    const int perPage = m.captured(1).toInt();
    ASSERT_GT(perPage, 5);
    const int pages = uitest::PdfPageCount(pdf);
    EXPECT_EQ(pages, (150 + perPage - 1) / perPage);
    EXPECT_TRUE(first.contains(QString("Page 1 of %1").arg(pages)));
    // The footer names the application as its windows do.
    EXPECT_FALSE(LoadString(IDS_APP_TITLE).empty());
    EXPECT_TRUE(first.contains(QString::fromStdString(LoadString(IDS_APP_TITLE)))) << first.toStdString();

    // Exactly two pages' worth of rows: two pages, the second full.
    view->SetMethodResult(0, Rows(2 * perPage));
    view->OnFilePrint();
    EXPECT_EQ(uitest::PdfPageCount(pdf), 2);
    const QString last = uitest::PdfText(pdf, 2);
    EXPECT_TRUE(last.contains(QString("%1 Item(s) of Total %2").arg(perPage).arg(2 * perPage))) << last.toStdString();
    EXPECT_TRUE(last.contains("Page 2 of 2"));
    EXPECT_TRUE(last.contains(QString("ROW%1").arg(2 * perPage - 1)));

    // No rows: one page with the header and the footer.
    view->SetMethodResult(0, nullptr);
    view->OnFilePrint();
    EXPECT_EQ(uitest::PdfPageCount(pdf), 1);
    EXPECT_TRUE(uitest::PdfText(pdf, 1).contains("0 Item(s) of Total 0"));
}

TEST_F(MethodViewTest, ACommandOverThreeRowsActsOnTheObjectsChosenThoughARefreshRunsBetweenThem)
{
    auto* view = Open(s_rows, Obj("BTCY", "TRADING REPORTS"));
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GE(list->GetItemCount(), 6);
    std::vector<ObjID> chosen;
    for (int row : {1, 3, 5}) {
        // As clicks leave them: each row selected, the last one focused.
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        chosen.push_back(list->FindObjID(row));
    }
    const size_t before = Below("BTCY", "TRADING REPORTS");
    int refreshes = 0;
    view->betweenRows = [&] {
        // A timer tick (or anything) refreshes the list between two rows.
        view->OnRefresh();
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ++refreshes;
    };
    prompts.answers.push_back(IDYES);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_DELETE, BN_CLICKED), 0);
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(view->deleted, chosen);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Delete the selected 3 objects?");
    EXPECT_EQ(Below("BTCY", "TRADING REPORTS"), before - 3);
    for (const ObjID& id : chosen)
        EXPECT_FALSE(s_store->findObj(StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())}));
    // Nothing selected: Delete is not offered, and sent anyway it deletes nothing.
    for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    view->deleted.clear();
    // Not offered: the command, sent anyway, never runs.
    EXPECT_FALSE(Offered(view, ID_OBJ_DELETE));
    const size_t boxes = prompts.boxes.size();
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_DELETE, BN_CLICKED), 0);
    EXPECT_EQ(prompts.boxes.size(), boxes);
    // Run all the same, it says so.
    view->OnTreeobjDel();
    EXPECT_TRUE(view->deleted.empty());
    ASSERT_EQ(prompts.boxes.size(), boxes + 1);
    EXPECT_EQ(prompts.boxes.back().text, "No object is currently selected!");
}

TEST_F(MethodViewTest, AFailingMethodLeavesTheRowsAndTheListDrawsAgain)
{
    auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    const int rows = view->GetListCtrl()->GetItemCount();
    ASSERT_GT(rows, 0);
    const unsigned reported = DispatchGuard::ReportedCount();
    view->throwOnRun = true;
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_EQ(DispatchGuard::ReportedCount(), reported + 1);
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), rows);
    EXPECT_TRUE(view->GetListCtrl()->GetView()->updatesEnabled());
    view->throwOnRun = false;
    view->OnRefresh();
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), rows);
    // A result without column descriptions is not shown (and is freed).
    auto* bare = new tagMETHOD_PARAMS{};
    bare->count = 1;
    bare->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    bare->params[0].id = 1;
    bare->params[0].type = METHOD_PARAM_ROWS;
    bare->params[0].table = QELXmit::alloc<tagQELDBTABLE>(1);
    view->SetMethodResult(0, bare);
    EXPECT_EQ(view->GetRowCount(), 0u);
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 0);
}

// A refresh that fails, whether the method throws or the view's run says
// so after the reporter gave the server's reason, keeps the rows and the
// time of the last good refresh, drawn grey, and says that it failed, in
// the form and in the compact bar; the next good refresh is fresh again.
TEST_F(MethodViewTest, AFailedRefreshKeepsTheLastGoodRowsAndTimeAndSaysItFailed)
{
    struct Case {
        const char* what;
        bool throws;
    } const cases[] = {{"the method throws", true}, {"the status call is refused", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
        ASSERT_NE(view, nullptr);
        CQELMethodListCtrl* list = view->GetListCtrl();
        const int rows = list->GetItemCount();
        ASSERT_GT(rows, 0);
        const COLORREF fresh = list->GetTextColor();
        const QELString good = view->GetDlgItemText(IDC_LAST_REFRESH);
        ASSERT_FALSE(good.empty());
        auto* status = view->GetDlgItemAs<QLabel>(IDC_STATUS_TEXT);
        ASSERT_NE(status, nullptr);
        const QString goodStatus = status->text();
        EXPECT_TRUE(goodStatus.startsWith(QString("%1 items refreshed at ").arg(rows))) << goodStatus.toStdString();
        prompts.boxes.clear();
        const unsigned reported = DispatchGuard::ReportedCount();
        view->statusCall = !c.throws;
        view->throwOnRun = c.throws;
        view->method = "RODMRegister";
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_TRUE(!prompts.boxes.empty() || DispatchGuard::ReportedCount() > reported) << "the failure is reported";
        EXPECT_EQ(list->GetItemCount(), rows);
        EXPECT_EQ(view->GetRowCount(), static_cast<DWORD>(rows));
        const QELString shown = view->GetDlgItemText(IDC_LAST_REFRESH);
        EXPECT_TRUE(shown.starts_with(good + " (refresh failed at ")) << shown;
        EXPECT_TRUE(status->text().startsWith(goodStatus + "; refresh failed at ")) << status->text().toStdString();
        EXPECT_NE(list->GetTextColor(), fresh) << "stale rows are drawn grey";
        // A refresh that runs again is fresh.
        view->throwOnRun = false;
        view->method = "GetStatusRows";
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_EQ(list->GetItemCount(), rows);
        EXPECT_EQ(view->GetDlgItemText(IDC_LAST_REFRESH).find("failed"), std::string::npos);
        EXPECT_FALSE(status->text().contains("failed"));
        EXPECT_EQ(list->GetTextColor(), fresh);
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

// A method the server refuses reaches the operator through the method's
// reporter, with the server's reason: the first call of a refresh (the
// rows stay), and the second call of a large result, whose handle expired
// while the operator chose the count (nothing is loaded).
TEST_F(MethodViewTest, AMethodTheServerRefusesIsReportedWithItsReason)
{
    struct Case {
        const char* what;
        const char* cid;
        const char* name;
        const char* method;
        bool large;
        const char* reason;
    };
    const Case cases[] = {
        {"a method the object cannot run", "CICS", "CICSPA1", "RODMRegister", false,
         "The CICS object cannot execute the method RODMRegister"},
        {"the re-run of a large result", "BUSC", "Enterprise", "GetStatusRows", true, "Unknown or expired result handle"},
    };
    struct Age {
        ~Age() { s_handleAge = 0; }
    } age;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.large)
            prompts.dialogDrivers.push_back([](CDialog& d) {
                d.SetDlgItemText(IDC_LARGE_RESULT_COUNT, "100");
                d.GetDlgItemAs<QPushButton>(IDOK)->click();
            });
        auto* view = Open(s_rows, Obj(c.cid, c.name));
        ASSERT_NE(view, nullptr);
        const unsigned rows = view->GetRowCount();
        ASSERT_GT(rows, 0u);
        prompts.boxes.clear();
        view->method = c.method;
        if (c.large)
            prompts.dialogDrivers.push_back([](CDialog& d) {
                s_handleAge += 11;
                d.SetDlgItemText(IDC_LARGE_RESULT_COUNT, "100");
                d.GetDlgItemAs<QPushButton>(IDOK)->click();
            });
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_TRUE(prompts.dialogDrivers.empty());
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_TRUE(prompts.boxes[0].text.ends_with(c.reason)) << prompts.boxes[0].text;
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(view->GetRowCount(), c.large ? 0u : rows);
        EXPECT_EQ(view->GetListCtrl()->GetItemCount(), static_cast<int>(c.large ? 0u : rows));
        EXPECT_EQ(s_handles->outstanding(), 0u);
    }
}

TEST_F(MethodViewTest, ARightClickTracksTheMenuOfWhatWasHit)
{
    auto* view = Open(s_rows, Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    QTableView* table = list->GetView();
    table->resize(600, 400);
    std::vector<UINT> menus;
    QMenu* tracked = nullptr;
    PopupMenu::SetPicker([&](QMenu& menu, UINT id) -> UINT {
        menus.push_back(id);
        tracked = view->GetTrackedMenu() == &menu && view->GetTrackedMenuId() == id ? &menu : nullptr;
        return 0;
    });
    auto click = [&](QPoint at) {
        view->SendMessage(ListCtrlMessages::WM_QEL_RBUTTONDOWN, 2,
                          static_cast<LPARAM>((at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16)));
    };
    auto selected = [&] {
        std::vector<int> rows;
        for (int r = list->GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list->GetNextItem(r, LVNI_SELECTED))
            rows.push_back(r);
        return rows;
    };
    auto rowAt = [&](int row) { return table->visualRect(table->model()->index(row, 0)).center(); };
    for (int row : {0, 2, 4}) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    click(rowAt(2));  // on one of several selected rows: the selection stays
    EXPECT_EQ(selected(), (std::vector<int>{0, 2, 4}));
    click(rowAt(3));  // on a row outside the selection: it alone is selected
    EXPECT_EQ(selected(), (std::vector<int>{3}));
    EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 3);
    click(QPoint(5, table->viewport()->height() - 3));  // below the rows
    EXPECT_EQ(menus, (std::vector<UINT>{IDR_TEST_MULTI_MENU, IDR_TEST_ITEM_MENU, IDR_TEST_BACKGROUND_MENU}));
    EXPECT_NE(tracked, nullptr);
    EXPECT_EQ(view->GetTrackedMenu(), nullptr);
    EXPECT_EQ(view->GetTrackedMenuId(), 0u);
    PopupMenu::SetPicker(nullptr);
}

TEST_F(MethodViewTest, ObjectTypesListsTheBusinessTypesAndOffersOnlyWhatWorks)
{
    CWnd owner;
    owner.Attach(new QWidget, true);
    int closed = 0;
    owner.AddMessageHandler(WM_QEL_EDITOBJTYPESCLOSED, [&](WPARAM, LPARAM) {
        ++closed;
        return LRESULT(0);
    });
    // The class codes of the listed types, by row.
    auto codes = [](CEditObjTypes& d) {
        std::vector<std::string> out;
        for (int i = 0; i < d.TypeList().GetCount(); ++i) {
            const ObjType* t = nullptr;
            out.push_back(d.TypeList().GetItem(i, t) && t ? t->asString() : "?");
        }
        return out;
    };
    {
        auto* dlg = new CEditObjTypes(&owner);
        ASSERT_TRUE(dlg->Create());
        // "BUSC", "LOBC" and a class marked 0x100 are never listed, and a
        // type both fixed and at the end of a physical containment (a
        // dataset, a transaction) is listed once.
        std::vector<std::string> listed = codes(*dlg);
        std::sort(listed.begin(), listed.end());
        std::string all;
        for (const std::string& c : listed) all += c + " ";
        EXPECT_EQ(listed, (std::vector<std::string>{
            "ASID", "BATC", "BCJ", "BCYS", "BTCY", "BUSO", "CICS", "CIPX", "CMAS", "DASD",
            "DB2", "DBCN", "DSN", "FILE", "IDMR", "IMSR", "IPSG", "IPSN", "JBTC", "LOB",
            "LPAR", "LU", "MACH", "MCAT", "MVSS", "OMEG", "OMGR", "PKGF", "SITF", "SMSC",
            "SMSD", "SMSM", "SMSS", "SNHO", "SYLV", "TAPE", "TNWS", "TRAN", "UNXH", "UXFS",
            "UXPD", "UXPT", "VDG", "VFS", "VMLV", "VPLX", "VSD", "VVM", "VVMD", "VVOL", "WNTH"
        })) << all;
        // Add and Remove do nothing and are not offered; without the type
        // sheet Properties stays off even with a selection.
        EXPECT_FALSE(dlg->GetDlgItem(IDC_OBJTYPES_ADD)->isVisible());
        EXPECT_FALSE(dlg->GetDlgItem(IDC_OBJTYPES_REMOVE)->isVisible());
        EXPECT_FALSE(dlg->GetDlgItem(IDC_OBJTYPES_PROPERTIES)->isEnabled());
        dlg->TypeList().SetCurSel(0);
        EXPECT_FALSE(dlg->GetDlgItem(IDC_OBJTYPES_PROPERTIES)->isEnabled());
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        uitest::ProcessEvents();
        EXPECT_EQ(closed, 1);
    }
    std::vector<QELString> captions;
    CEditObjTypes::SetTypeSheetOpener([&](const ObjType&, const QELString& caption, CWnd*) { captions.push_back(caption); });
    auto* dlg = new CEditObjTypes(&owner);
    ASSERT_TRUE(dlg->Create());
    dlg->OnProperties();  // nothing selected: nothing opens
    EXPECT_TRUE(captions.empty());
    const std::vector<std::string> rows = codes(*dlg);
    const auto cics = std::find(rows.begin(), rows.end(), "CICS");
    ASSERT_NE(cics, rows.end());
    // Each type is listed by its class's description, the text its sheet's caption takes.
    auto* shown = qobject_cast<QAbstractItemView*>(dlg->TypeList().GetWidget());
    ASSERT_NE(shown, nullptr);
    auto textAt = [&](const char* code) {
        const auto at = std::find(rows.begin(), rows.end(), code);
        return at == rows.end() ? QString("(not listed)")
                                : shown->model()->index(int(at - rows.begin()), 0).data().toString();
    };
    EXPECT_EQ(textAt("CICS"), "CICS Region");
    EXPECT_EQ(textAt("MVSS"), "MVS System");
    dlg->TypeList().SetCurSel(static_cast<int>(cics - rows.begin()));
    EXPECT_TRUE(dlg->GetDlgItem(IDC_OBJTYPES_PROPERTIES)->isEnabled());
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OBJTYPES_PROPERTIES, BN_CLICKED), 0);
    EXPECT_EQ(captions, (std::vector<QELString>{"CICS Region: Object Type Properties"}));
    // As the operator chooses: a click on a type, and a key to the next one.
    // Properties is offered exactly while a type is selected.
    dlg->TypeList().SetCurSel(-1);
    EXPECT_FALSE(dlg->GetDlgItem(IDC_OBJTYPES_PROPERTIES)->isEnabled());
    dlg->ShowWindow(SW_SHOW);
    const int mvs = static_cast<int>(std::find(rows.begin(), rows.end(), "MVSS") - rows.begin());
    ASSERT_LT(mvs + 1, static_cast<int>(rows.size()));
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualRect(shown->model()->index(mvs, 0)).center());
    EXPECT_TRUE(dlg->GetDlgItem(IDC_OBJTYPES_PROPERTIES)->isEnabled());
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OBJTYPES_PROPERTIES, BN_CLICKED), 0);
    QTest::keyClick(shown, Qt::Key_Down);
    EXPECT_TRUE(dlg->GetDlgItem(IDC_OBJTYPES_PROPERTIES)->isEnabled());
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OBJTYPES_PROPERTIES, BN_CLICKED), 0);
    EXPECT_EQ(captions, (std::vector<QELString>{"CICS Region: Object Type Properties", "MVS System: Object Type Properties",
                                                textAt(rows[mvs + 1].c_str()).toStdString() + ": Object Type Properties"}));
    CEditObjTypes::SetTypeSheetOpener(nullptr);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    uitest::ProcessEvents();
    EXPECT_EQ(closed, 2);
}

TEST_F(MethodViewTest, NoteCommandsStayOffUntilTheirWindowsExistThenActOnTheFocusedRowsObject)
{
    auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
    ASSERT_NE(view, nullptr);
    const RPQELLOBObj owned = Obj("CICS", "CICSPB1");  // red, with an ownership note
    const RPQELLOBObj plain = Obj("CICS", "CICSPA1");  // no ownership note
    ASSERT_GE(Focus(view, owned), 0);
    ASSERT_GE(Focus(view, plain), 0);

    // This console has neither the note editor nor the note summary view:
    // the commands are there, disabled, and do nothing when sent.
    ASSERT_FALSE(CQELMethodView::HasNoteEditor());
    Focus(view, owned);
    for (UINT id : {ID_OBJ_NOTE, ID_OBJ_NOTES, ID_TAKE_OWNERSHIP}) {
        EXPECT_FALSE(Offered(view, id)) << id;
        view->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(prompts.beeps.empty());

    // With an editor, each runs on the object of the focused row, which
    // stays that object though a refresh replaces every row under the editor.
    struct Run {
        ObjID id;
        QELString name, text;
    };
    std::vector<Run> runs;
    CQELMethodView::SetNoteEditor([&](const RPQELLOBObj& obj, const QELString& text, CWnd* parent) {
        EXPECT_EQ(parent, view);
        view->OnRefresh();
        Focus(view, plain);
        runs.push_back({obj->objID(), obj->name(), text});
    });
    Focus(view, owned);
    EXPECT_TRUE(Offered(view, ID_OBJ_NOTE));
    EXPECT_FALSE(Offered(view, ID_OBJ_NOTES));
    // Ownership is taken of yellow and red objects only (the row's alert state).
    QELVField* alert = owned->findAttribute("AlertStateID");
    ASSERT_NE(alert, nullptr);
    const std::pair<int32_t, bool> states[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}};
    for (auto [state, offered] : states) {
        alert->setValueSilently(QELVariant(state));
        EXPECT_EQ(Offered(view, ID_TAKE_OWNERSHIP), offered) << state;
    }
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_NOTE, BN_CLICKED), 0);
    Focus(view, owned);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TAKE_OWNERSHIP, BN_CLICKED), 0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].id, owned->objID());
    EXPECT_EQ(runs[0].name, "CICSPB1");
    EXPECT_EQ(runs[0].text, "");
    EXPECT_EQ(runs[1].id, owned->objID());
    EXPECT_EQ(runs[1].text, "Ownership");
    // Taking ownership needs an object that keeps ownership notes.
    Focus(view, plain);
    EXPECT_TRUE(Offered(view, ID_OBJ_NOTE));
    EXPECT_FALSE(Offered(view, ID_TAKE_OWNERSHIP));
    // Without a focused row nothing is offered and nothing runs.
    Focus(view, RPQELLOBObj());
    EXPECT_FALSE(Offered(view, ID_OBJ_NOTE));
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_NOTE, BN_CLICKED), 0);
    EXPECT_EQ(runs.size(), 2u);
    CQELMethodView::SetNoteEditor(nullptr);

    // Once a note editor control is there, the note runs in its control
    // dialog, modal, on the row's object.
    ASSERT_EQ(ConsoleRegistration::Register(), S_OK);
    ControlHost::Register("Notes.NoteEditor", [](QWidget* parent) { return new DemoControl(parent); });
    Focus(view, owned);
    EXPECT_FALSE(Offered(view, ID_OBJ_NOTE)) << "a control that is not allowed is not offered";
    CActiveXCtl::AllowBuiltIn("Notes.NoteEditor");
    EXPECT_TRUE(Offered(view, ID_OBJ_NOTE));
    QString shown;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        if (auto* dlg = dynamic_cast<CActiveXDialog*>(&d))
            if (auto* demo = dynamic_cast<DemoControl*>(dlg->Control().GetWidget())) shown = demo->text();
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_NOTE, BN_CLICKED), 0);
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no note dialog came up";
    EXPECT_EQ(shown, "CICSPB1");
}

TEST_F(MethodViewTest, PropertiesOfAnotherRowSwitchTheOpenSheetThoughARefreshRunsFirst)
{
    auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
    ASSERT_NE(view, nullptr);
    const RPQELLOBObj first = Obj("CICS", "CICSPA1"), second = Obj("CICS", "CICSPB1");
    Focus(view, first);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
    CQELPropertySheet* sheet = view->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetObj(), nullptr);
    EXPECT_EQ(sheet->GetObj()->objID(), first->objID());
    // The second row's object reaches the same sheet, though the refresh
    // that runs before the sheet hears of it replaces every row.
    Focus(view, second);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
    view->OnRefresh();
    uitest::ProcessEvents();
    EXPECT_EQ(view->GetPropertySheet(), sheet);
    ASSERT_NE(sheet->GetObj(), nullptr);
    EXPECT_EQ(sheet->GetObj()->objID(), second->objID());
    // Closed, the sheet is forgotten and the next Properties opens a new one.
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    uitest::ProcessEvents();
    EXPECT_EQ(view->GetPropertySheet(), nullptr);
    Focus(view, second);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
    ASSERT_NE(view->GetPropertySheet(), nullptr);
    EXPECT_EQ(view->GetPropertySheet()->GetObj()->objID(), second->objID());
    view->GetPropertySheet()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    uitest::ProcessEvents();
}

// A sheet with edits not yet saved asks before it turns to another row's
// object or reloads its own: Cancel keeps the sheet on its object with the
// edits, No lets them go.
TEST_F(MethodViewTest, ASheetWithEditsAsksBeforeItTurnsToAnotherObjectOrReloads)
{
    auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
    ASSERT_NE(view, nullptr);
    const RPQELLOBObj first = Obj("CICS", "CICSPA1"), second = Obj("CICS", "CICSPB1");
    Focus(view, first);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
    auto* sheet = dynamic_cast<CPsObjProperties*>(view->GetPropertySheet());
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CQELPropertyPage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    auto* description = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
    ASSERT_NE(description, nullptr);
    description->setText("an edit not yet saved");
    uitest::ProcessEvents();
    ASSERT_TRUE(page->IsModified());
    struct Case {
        const char* what;
        const RPQELLOBObj& row;
    };
    for (const Case& c : {Case{"another object", second}, Case{"the same object", first}}) {
        SCOPED_TRACE(c.what);
        Focus(view, c.row);
        prompts.boxes.clear();
        prompts.answers = {IDCANCEL};
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
        uitest::ProcessEvents();
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, "Do you want to save your data before continuing?");
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING));
        ASSERT_EQ(view->GetPropertySheet(), sheet);
        EXPECT_EQ(sheet->GetObj()->objID(), first->objID());
        ASSERT_EQ(sheet->GetPage(0), page);
        EXPECT_EQ(description->text(), "an edit not yet saved");
        EXPECT_TRUE(page->IsModified());
    }
    // No: the edits go and the sheet shows the other object.
    Focus(view, second);
    prompts.boxes.clear();
    prompts.answers = {IDNO};
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
    uitest::ProcessEvents();
    EXPECT_EQ(prompts.boxes.size(), 1u);
    ASSERT_NE(sheet->GetObj(), nullptr);
    EXPECT_EQ(sheet->GetObj()->objID(), second->objID());
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    uitest::ProcessEvents();
}

TEST_F(MethodViewTest, AGoToFromTheSheetSelectsTheRowAndTurnsTheSheet)
{
    auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
    ASSERT_NE(view, nullptr);
    const RPQELLOBObj first = Obj("CICS", "CICSPA1"), second = Obj("CICS", "CICSPB1"), plex = Obj("CIPX", "PLEXPROD");
    ASSERT_GE(Focus(view, first), 0);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
    auto* sheet = dynamic_cast<CPsObjProperties*>(view->GetPropertySheet());
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CQELPropertyPage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    // A page asks for the second row's object: the view selects that row
    // alone, and the sheet shows it.
    page->RequestObjChange(second->objID());
    // Page to sheet to view to sheet: three posted messages.
    uitest::ProcessUntil([&] { return sheet->GetObj() && sheet->GetObj()->objID() == second->objID(); });
    ASSERT_NE(sheet->GetObj(), nullptr);
    EXPECT_EQ(sheet->GetObj()->objID(), second->objID());
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->FindObjID(row), second->objID());
    EXPECT_EQ(list->GetNextItem(row, LVNI_SELECTED), -1);
    // An object that no row shows still reaches the sheet; the rows stay.
    page = dynamic_cast<CQELPropertyPage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    page->RequestObjChange(plex->objID());
    uitest::ProcessUntil([&] { return sheet->GetObj() && sheet->GetObj()->objID() == plex->objID(); });
    ASSERT_NE(sheet->GetObj(), nullptr);
    EXPECT_EQ(sheet->GetObj()->objID(), plex->objID());
    EXPECT_EQ(list->FindObjID(list->GetNextItem(-1, LVNI_SELECTED)), second->objID());
    // The null id is no request.
    EXPECT_EQ(view->OnRequestObjChange(reinterpret_cast<WPARAM>(new ObjID)), -1);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    uitest::ProcessEvents();
}

TEST_F(MethodViewTest, ClosingTheWindowClosesTheOpenSheetFirst)
{
    for (const bool byOperator : {true, false}) {
        SCOPED_TRACE(byOperator ? "the operator closes the window" : "the window is destroyed");
        auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
        ASSERT_NE(view, nullptr);
        ASSERT_GE(Focus(view, Obj("CICS", "CICSPA1")), 0);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
        ASSERT_NE(view->GetPropertySheet(), nullptr);
        const HWND hSheet = view->GetPropertySheet()->GetSafeHwnd(), hView = view->GetSafeHwnd();
        auto* child = dynamic_cast<CQELMDIChildWnd*>(view->GetParentFrame());
        ASSERT_NE(child, nullptr);
        if (byOperator) child->GetSubWindow()->close();
        else child->DestroyWindow();
        uitest::ProcessEvents();
        EXPECT_FALSE(IsWindow(hSheet));
        EXPECT_FALSE(IsWindow(hView));
        EXPECT_TRUE(s_rows->GetDocuments().empty());
    }
}

TEST_F(MethodViewTest, InsertAsksForTheNewObjectUnderTheRowsObjectAndNothingForAnUnknownType)
{
    auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
    ASSERT_NE(view, nullptr);
    Focus(view, RPQELLOBObj());
    EXPECT_EQ(view->OnInsertObj("TRAN", nullptr), nullptr) << "no row, no parent";
    const RPQELLOBObj region = Obj("CICS", "CICSPB1");
    Focus(view, region);
    EXPECT_EQ(view->OnInsertObj("NOSUCH", nullptr), nullptr);
    EXPECT_TRUE(prompts.boxes.empty());
    // A known type: the sheet for a new object comes up; Cancel creates nothing.
    QString title;
    QELLOBObj* parent = nullptr;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        title = d.GetWidget()->windowTitle();
        if (auto* sheet = dynamic_cast<CPsObjProperties*>(&d)) parent = sheet->GetParentObj();
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    const size_t before = Below("CICS", "CICSPB1");
    EXPECT_EQ(view->OnInsertObj("TRAN", nullptr), nullptr);
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no sheet came up";
    EXPECT_EQ(title, "Insert CICS Transaction");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->objID(), region->objID());
    EXPECT_EQ(Below("CICS", "CICSPB1"), before);
}

// A name longer than the server takes: Rename of a row tells the server's
// reason and keeps its dialog open with the name typed; the object keeps
// its name.
TEST_F(MethodViewTest, ARenameTheServerRefusesKeepsTheDialogOpenWithTheName)
{
    auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
    ASSERT_NE(view, nullptr);
    ASSERT_GE(Focus(view, Obj("CICS", "CICSPB1")), 0);
    const std::string tooLong(300, 'R');
    bool kept = false;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        d.GetDlgItemAs<QLineEdit>(IDC_RENAME_TO)->setText(QString::fromStdString(tooLong));
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
        kept = d.IsWindowVisible() && d.GetDlgItemText(IDC_RENAME_TO) == tooLong;
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_RENAME, BN_CLICKED), 0);
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no dialog came up";
    EXPECT_TRUE(kept);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Could not rename CICSPB1 to " + tooLong +
                                         ".\n\nThe value was refused: attribute \"name\" takes at most 254 characters.");
    EXPECT_TRUE(s_store->findObjByName("CICS", "CICSPB1").has_value());
}

TEST_F(MethodViewTest, ARowDraggedOutCarriesTheRecordOfItsObject)
{
    auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
    ASSERT_NE(view, nullptr);
    QTableView* table = view->GetListCtrl()->GetView();
    table->resize(600, 300);
    const RPQELLOBObj obj = Obj("CICS", "CICSPB1");
    const int row = Focus(view, obj);
    ASSERT_GE(row, 0);
    QWidget* rows = table->viewport();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(rows->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(rows, &e);
    };
    auto drag = [&](QPoint from, int distance) {
        view->dragged.reset();
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(distance, distance), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(distance, distance), Qt::LeftButton, Qt::NoButton);
    };
    const QPoint at = table->visualRect(table->model()->index(row, 0)).center();
    drag(at, 1);  // not far enough: no drag
    EXPECT_EQ(view->dragged, nullptr);
    drag(at, QApplication::startDragDistance() + 2);
    ASSERT_NE(view->dragged, nullptr);
    const QString type = ClipboardFormatMimeType(RegisterClipboardFormat(ObjClipData::kFormatName));
    auto record = ObjClipData::Read(view->dragged->data(type));
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "CICSPB1");
    EXPECT_STREQ(record->className, "CICS Region");
    EXPECT_EQ(record->GetObjID(), obj->objID());
    // Pressed beside the columns: the press selects nothing and nothing is dragged.
    ASSERT_LT(table->horizontalHeader()->length(), rows->width() - 20);
    drag(QPoint(rows->width() - 10, at.y()), QApplication::startDragDistance() + 2);
    EXPECT_EQ(view->dragged, nullptr);
}

TEST_F(MethodViewTest, FontTakesTheChosenFontAndColourForTheList)
{
    auto* view = Open(s_rows, Obj("CIPX", "PLEXPROD"));
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    prompts.hasFontAnswer = true;
    prompts.fontAnswer = QFont("Liberation Serif", 15);
    prompts.colorAnswer = RGB(128, 0, 0);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FONTS, BN_CLICKED), 0);
    ASSERT_EQ(prompts.fontColorRequests.size(), 1u);
    EXPECT_EQ(list->GetListFont().family(), "Liberation Serif");
    EXPECT_EQ(list->GetListFont().pointSize(), 15);
    EXPECT_EQ(list->GetTextColor(), RGB(128, 0, 0));
    // Cancel changes nothing.
    prompts.hasFontAnswer = false;
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FONTS, BN_CLICKED), 0);
    EXPECT_EQ(prompts.fontColorRequests.size(), 2u);
    EXPECT_EQ(list->GetTextColor(), RGB(128, 0, 0));
}

TEST_F(MethodViewTest, AHostedControlBarDocksInTheFrameAndShowsTheObjectItIsGiven)
{
    // The model's automation objects, as the console's installation registers them.
    ASSERT_EQ(ConsoleRegistration::Register(), S_OK);
    auto* bar = new CQELToolBar(s_frame, DemoControl::ProgId());
    ASSERT_TRUE(s_frame->AddHostedToolBar(bar));
    auto* dock = qobject_cast<QDockWidget*>(bar->GetWidget());
    ASSERT_NE(dock, nullptr);
    uitest::ProcessEvents();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(s_frame->GetMainWindow()->dockWidgetArea(dock), Qt::TopDockWidgetArea);
    EXPECT_EQ(bar->GetDlgCtrlID(), 1798);
    ASSERT_NE(bar->GetControl(), nullptr);
    auto* demo = dynamic_cast<DemoControl*>(bar->GetControl()->GetWidget());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->geometry(), dock->widget()->rect().adjusted(15, 15, -15, -15));

    // The object travels as an id that the frame frees; the bar's control shows it.
    const RPQELLOBObj obj = Obj("CICS", "CICSPB1");
    PostOwnedMessage(s_frame->GetSafeHwnd(), QELM_SETTOOLBAROBJ, std::make_unique<ObjID>(obj->objID()));
    uitest::ProcessEvents();
    EXPECT_EQ(demo->text(), "CICSPB1");
    EXPECT_EQ(s_frame->SendMessage(QELM_SETTOOLBAROBJ, 0, 0), -1);
    // An object view hands its object over the same way, also when it has
    // only the object: what arrives is the object's id, not the object.
    {
        CVeltrixView lobView;
        lobView.PostToMainFrame(nullptr, Obj("CICS", "CICSPA1").get());
    }
    uitest::ProcessEvents();
    EXPECT_EQ(demo->text(), "CICSPA1");

    // A control that may not be hosted leaves an empty bar that takes no object;
    // a parent without a main window gets no bar.
    auto* empty = new CQELToolBar(s_frame, "No.Such.Control");
    ASSERT_TRUE(s_frame->AddHostedToolBar(empty));
    EXPECT_EQ(empty->GetControl(), nullptr);
    EXPECT_FALSE(empty->SetCurrentObject(nullptr));
    CWnd plain;
    plain.Attach(new QWidget, true);
    EXPECT_FALSE(s_frame->AddHostedToolBar(new CQELToolBar(&plain, DemoControl::ProgId())));
    EXPECT_EQ(s_frame->GetHostedToolBars(), (std::vector<CQELToolBar*>{bar, empty}));

    // A bar whose window goes deletes itself; the frame no longer lists it.
    empty->DestroyWindow();
    delete dock;
    uitest::ProcessEvents();
    EXPECT_TRUE(s_frame->GetHostedToolBars().empty());
    PostOwnedMessage(s_frame->GetSafeHwnd(), QELM_SETTOOLBAROBJ, std::make_unique<ObjID>(obj->objID()));
    uitest::ProcessEvents();
}

TEST_F(MethodViewTest, PictureOfTheViewWithRowsSummaryAndRefreshControls)
{
    auto* view = Open(s_rows, Obj("CICS", "CICSPB1"));
    ASSERT_NE(view, nullptr);
    view->SetDlgItemText(IDC_REFRESH_INTERVAL, "5");
    view->OnRefresh();
    view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    const QString path = uitest::SaveScreenshot(s_frame->GetWidget(), "method-result-view");
    EXPECT_TRUE(QFile::exists(path));
    // The expand button at the top right covers no group (its title least).
    QWidget* expand = view->GetDlgItem(IDC_EXPAND);
    ASSERT_NE(expand, nullptr);
    const QRect button(expand->mapTo(view->GetWidget(), QPoint(0, 0)), expand->size());
    int groups = 0;
    for (QGroupBox* g : view->GetWidget()->findChildren<QGroupBox*>()) {
        if (!g->isVisible()) continue;
        ++groups;
        EXPECT_FALSE(button.intersects(QRect(g->mapTo(view->GetWidget(), QPoint(0, 0)), g->size())))
            << g->title().toStdString();
    }
    EXPECT_GT(groups, 0);
}

// Model times are the server's wall-clock times: shown in the user's
// locale as they are, without a zone, also where the local clocks skip them.
TEST(MethodViewTimesTest, ModelTimesAreShownAsWrittenWithoutAZoneEvenInTheGapOfTheClocks)
{
    ZoneScope zone("Europe/Berlin");  // 2024-03-31 02:00 to 03:00 does not exist there
    struct Locale {
        explicit Locale(const QLocale& l) { QLocale::setDefault(l); }
        ~Locale() { QLocale::setDefault(QLocale::c()); }
    };
    struct Case {
        const char* text;
        QDate date;
        const char* time;  // as the locale writes it
    };
    const Case cases[] = {
        {"03/31/2024 02:30:00", QDate(2024, 3, 31), "02:30:00"},
        {"2024-03-31 02:59:59.500", QDate(2024, 3, 31), "02:59:59"},
        {"10/27/2024 02:30:00:250", QDate(2024, 10, 27), "02:30:00"},  // twice on that day's clocks
        {"2026-01-06 06:00:00", QDate(2026, 1, 6), "06:00:00"},
    };
    for (const QLocale& l : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        Locale locale(l);
        for (const Case& c : cases) {
            SCOPED_TRACE(l.name().toStdString() + " " + c.text);
            const QELString date = QLocale().toString(c.date, QLocale::ShortFormat).toStdString();
            EXPECT_EQ(CQELMethodView::FormatTime(c.text), c.time);
            EXPECT_EQ(CQELMethodView::FormatDate(c.text), date);
            EXPECT_EQ(CQELMethodView::FormatDateTime(c.text), date + " " + c.time);
        }
    }
    for (const char* bad : {"", "2024-02-30 10:00:00", "03/31/2024", "03/31/2024 24:00:00", "yesterday noon"})
        EXPECT_EQ(CQELMethodView::FormatDateTime(bad), "-") << bad;
}

}  // namespace
