// The file status view against the stand-in request server (in this
// process) with the sample enterprise, and a console logged in to it: the
// filter clause and what the server receives, marks, registration and
// priorities acting on the chosen files while the refresh timer runs
// between them, refusals for an operator, the "Set Priority" menu, the
// workspace stream, and a picture of the view.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QMenu>
#include <QTableView>
#include <algorithm>
#include <mutex>
#include <thread>
#include <set>

#include "StatusRowMarks.h"
#include "CCmdUI.h"
#include "CDialog.h"
#include "CFileStatusView.h"
#include "CMainFrame.h"
#include "CMDIChildWnd.h"
#include "CQELDocument.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CVeltrixApp.h"
#include "IStorage.h"
#include "KeyState.h"
#include "MulticasterServer.h"
#include "PopupMenu.h"
#include "QELAuthorization.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "SampleModel.h"
#include "StatusViewIds.h"
#include "StringTable.h"
#include "TimerService.h"
#include "ListCtrlMessages.h"
#include "MenuTables.h"
#include "QELLog.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"
#include "../app/AppTestSupport.h"

namespace {

using viewtest::Held;

constexpr UINT IDR_TEST_FILES = 9960;
constexpr UINT IDS_TEST_FILES_TITLE = 9961;
constexpr const char* kWorkstation = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation";

// The file status view with a look between the objects a command writes.
class CTestFileStatusView : public CFileStatusView {
    DECLARE_DYNCREATE(CTestFileStatusView)
public:
    std::vector<std::pair<ObjID, QELString>> written;
    std::function<void()> betweenObjects;

protected:
    bool WriteObjectAttribute(const RPQELLOBObj& obj, const char* attr, const QELVariant& value) override
    {
        if (betweenObjects && !written.empty()) betweenObjects();
        written.emplace_back(obj ? obj->objID() : ObjID(), QELString(attr) + "=" + value.asString());
        return CFileStatusView::WriteObjectAttribute(obj, attr, value);
    }
};
IMPLEMENT_DYNCREATE(CTestFileStatusView, CFileStatusView)

class FileStatusViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StringTable::Add(IDR_TEST_FILES, "\nTestFiles\nTestFiles\n\n\nQELTestFiles.Document\nTest Files Document");
        StringTable::Add(IDS_TEST_FILES_TITLE, "Files of %s: %s");
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        s_store = s_console.store.get();
        s_app = s_console.app.get();
        s_frame = s_console.frame;
        s_app->RegisterDocTemplates();
        s_files = new CQELMultiDocTemplate(IDS_TEST_FILES_TITLE, IDR_TEST_FILES, RUNTIME_CLASS(CQELDocument),
                                           RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CTestFileStatusView)});
        s_app->AddDocTemplate(s_files);
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    static void Login(const char* user, const char* password) { ASSERT_TRUE(s_console.Login(user, password)); }
    // Ends a test that signed in as someone else as the administrator again.
    struct AdminAgain {
        ~AdminAgain()
        {
            s_app->CloseAllDocuments(TRUE);
            s_app->GetModel()->logout();
            Login("admin", "admin-pw");
        }
    };
    void SetUp() override
    {
        ASSERT_NE(s_app, nullptr);
        QELRegKey(HKEY_CURRENT_USER, kWorkstation, 1).DeleteKey("FileViews");
    }
    void TearDown() override
    {
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        TimerService::UseManualClock(false);
        KeyState::SetOverride(nullptr);
        PopupMenu::SetPicker(nullptr);
    }

    static RPQELLOBObj Obj(const char* cid, const char* name) { return s_console.Obj(cid, name); }
    static CTestFileStatusView* Open(const RPQELLOBObj& obj)
    {
        s_app->OpenViewOfObject(-1, obj);
        CDocument* doc = s_files->OpenDocumentFile(nullptr);
        if (!doc || doc->GetViews().empty()) return nullptr;
        auto* view = dynamic_cast<CTestFileStatusView*>(doc->GetViews()[0]);
        if (view) view->GetParentFrame()->MoveWindow(10, 10, 1000, 560);
        return view;
    }
    // The status types of the view's key, written before a view opens.
    static void StatusTypes(std::initializer_list<std::pair<const char*, const char*>> types)
    {
        QELRegKey key(HKEY_CURRENT_USER, QELString(kWorkstation) + "\\FileViews\\StatusTypes", 1);
        for (const auto& [name, clause] : types) key.SetValue(name, clause);
    }
    static void Check(CFileStatusView* v, std::initializer_list<std::pair<UINT, bool>> boxes)
    {
        for (auto [id, on] : boxes) v->GetDlgItemAs<QCheckBox>(id)->setChecked(on);
    }
    static void SelectStatus(CFileStatusView* v, const char* name)
    {
        auto* combo = v->GetDlgItemAs<QComboBox>(IDC_FILE_STATUS_COMBO);
        combo->setCurrentIndex(combo->findText(name));
    }
    // Status "All" with every box checked: every file.
    static void ShowAll(CFileStatusView* v)
    {
        SelectStatus(v, "All");
        Check(v, {{IDC_SHOW_CRITICAL, 1}, {IDC_SHOW_HIGH, 1}, {IDC_SHOW_MEDIUM, 1}, {IDC_SHOW_LOW, 1},
                  {IDC_SHOW_IGNORE, 1}, {IDC_SHOW_REGISTERED, 1}, {IDC_SHOW_UNREGISTERED, 1}});
    }
    static std::vector<ObjID> SelectRows(CQELMethodListCtrl* list, std::initializer_list<int> rows)
    {
        std::vector<ObjID> ids;
        for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int r : rows) {
            list->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
            ids.push_back(list->FindObjID(r));
        }
        return ids;
    }
    static std::string Stored(const ObjID& id, const char* attr)
    {
        auto v = s_store->objAttr(StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())},
                                  s_store->stringToId(attr).value_or(-1));
        return v ? v->s : std::string();
    }
    // The files of a region in the store.
    static size_t FilesOf(const char* region)
    {
        return s_store->findLinks("FILC", s_store->findObjByName("CICS", region)->id, std::nullopt).size();
    }
    static void Send(CWnd* w, UINT id) { w->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Whether the view's update handler enables the command.
    static bool Offered(CWnd* view, UINT id)
    {
        QAction action;
        CCmdUI ui(id, &action);
        ui.DoUpdate(view);
        return action.isEnabled();
    }
    // Logged in afresh as the user, the region's file view opened.
    static CTestFileStatusView* OpenAs(const char* user, const char* password)
    {
        s_app->CloseAllDocuments(TRUE);
        s_app->GetModel()->logout();
        Login(user, password);
        return Open(Obj("CICS", "CICSPA1"));
    }

    uitest::PromptRecorder prompts;

    static viewtest::InProcessConsole s_console;
    static ReqSvrStore* s_store;
    static CVeltrixApp* s_app;
    static CMainFrame* s_frame;
    static CQELMultiDocTemplate* s_files;
};
viewtest::InProcessConsole FileStatusViewTest::s_console;
ReqSvrStore* FileStatusViewTest::s_store = nullptr;
CVeltrixApp* FileStatusViewTest::s_app = nullptr;
CMainFrame* FileStatusViewTest::s_frame = nullptr;
CQELMultiDocTemplate* FileStatusViewTest::s_files = nullptr;

TEST_F(FileStatusViewTest, TheWhereClauseFollowsTheFilterAndTheServerGetsNoneForAnEmptyOne)
{
    // A status type of the operator's own, with an "or" at its top level.
    StatusTypes({{"NOT Open/Enabled", "(f._Open<>'OPE' or f._Enabled<>'ENA')"},
                 {"All", ""},
                 {"Closed or disabled", "f._Open='CLO' or f._Enabled='DIS'"}});
    auto* view = Open(Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgItemAs<QComboBox>(IDC_FILE_STATUS_COMBO)->currentText(), "NOT Open/Enabled");
    constexpr UINT C = IDC_SHOW_CRITICAL, H = IDC_SHOW_HIGH, M = IDC_SHOW_MEDIUM, L = IDC_SHOW_LOW,
                   I = IDC_SHOW_IGNORE, R = IDC_SHOW_REGISTERED, U = IDC_SHOW_UNREGISTERED;
    struct Case {
        const char* status;
        std::initializer_list<std::pair<UINT, bool>> boxes;
        const char* where;
    } cases[] = {
        {"NOT Open/Enabled", {{C, 1}, {H, 1}, {M, 1}, {L, 1}, {I, 0}, {R, 1}, {U, 0}},
         "(((f._Open<>'OPE' or f._Enabled<>'ENA') and f._PriorityID>=1 and f._PriorityID<=4) and "
         "f._DISCOVERY_IND='MON')"},
        {"All", {{C, 1}, {H, 0}, {M, 0}, {L, 1}, {I, 0}, {R, 0}, {U, 0}},
         "(f._PriorityID>=1 and f._PriorityID<=4 and f._PriorityID<>3 and f._PriorityID<>2)"},
        {"All", {{C, 0}, {H, 1}, {M, 0}, {L, 0}, {I, 1}, {R, 0}, {U, 0}},
         "(f._PriorityID>=2 and f._PriorityID<=5 and f._PriorityID<>4 and f._PriorityID<>3 and f._PriorityID<>1)"},
        {"All", {{C, 0}, {H, 0}, {M, 0}, {L, 0}, {I, 1}, {R, 1}, {U, 1}},
         "((f._PriorityID>=5 and f._PriorityID<=5 and f._PriorityID<>4 and f._PriorityID<>3 and f._PriorityID<>2 and "
         "f._PriorityID<>1) and f._DISCOVERY_IND in ('MON', 'AUTO'))"},
        // The operator's clause is bracketed before "and" joins it.
        {"Closed or disabled", {{C, 1}, {H, 1}, {M, 1}, {L, 1}, {I, 1}, {R, 0}, {U, 1}},
         "(((f._Open='CLO' or f._Enabled='DIS') and f._PriorityID>=1 and f._PriorityID<=5) and "
         "f._DISCOVERY_IND='AUTO')"},
        {"All", {{C, 0}, {H, 0}, {M, 0}, {L, 0}, {I, 0}, {R, 0}, {U, 0}}, ""},
    };
    for (const Case& c : cases) {
        SelectStatus(view, c.status);
        Check(view, c.boxes);
        view->UpdateData(TRUE);
        EXPECT_EQ(view->BuildWhereClause(), c.where) << c.status;
        // What the server lists is what the clause says (a clause it refused lists nothing).
        Send(view, ID_REFRESH);
        EXPECT_EQ(view->GetDlgItemText(IDC_FILE_ITEM_COUNT), std::to_string(view->GetRowCount())) << c.where;
    }
    // No clause: no "where" at all, and every file of the region comes (the
    // server refuses a "where" that is sent empty).
    EXPECT_EQ(view->GetRowCount(), FilesOf("CICSPA1"));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(FileStatusViewTest, AStatusNameNoLongerDefinedIsReportedAndTheViewListsEveryFile)
{
    QELRegKey(HKEY_CURRENT_USER, QELString(kWorkstation) + "\\FileViews\\Filter", 1).SetValue("Status", "Gone away");
    QELRegKey(HKEY_CURRENT_USER, QELString(kWorkstation) + "\\FileViews\\Filter", 1).SetValue("Ignore", 1ul);
    auto* view = Open(Obj("CICS", "CICSPA2"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("\"Gone away\""), QELString::npos) << prompts.boxes[0].text;
    EXPECT_EQ(view->GetDlgItemAs<QComboBox>(IDC_FILE_STATUS_COMBO)->currentIndex(), -1);
    EXPECT_EQ(view->BuildWhereClause(), "");
    EXPECT_EQ(view->GetRowCount(), FilesOf("CICSPA2"));
    EXPECT_TRUE(view->m_bShowIgnore);
    // The defaults were written once, as the key had none.
    QELRegKey types(HKEY_CURRENT_USER, QELString(kWorkstation) + "\\FileViews\\StatusTypes");
    ASSERT_TRUE(types.isValid());
    QELString clause;
    EXPECT_TRUE(types.GetValue("NOT Open/Enabled", clause));
    EXPECT_EQ(clause, "(f._Open<>'OPE' or f._Enabled<>'ENA')");
}

TEST_F(FileStatusViewTest, MarksSurviveARefreshFollowClicksAndWriteNothing)
{
    auto* view = Open(Obj("MVSS", "SYSA"));
    ASSERT_NE(view, nullptr);
    ShowAll(view);
    Send(view, ID_REFRESH);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GE(list->GetItemCount(), 6);
    const int64_t events = s_store->lastEventNo();
    const std::vector<ObjID> marked = SelectRows(list, {1, 3});
    Send(view, ID_MARK);
    EXPECT_EQ(view->GetSelectionMarkState(), 1);
    // A click in the mark column toggles that row; with Shift, the selection follows it.
    QTableView* table = list->GetView();
    emit table->clicked(table->model()->index(5, 0));
    EXPECT_EQ(view->IsRowMarked(5), 1);
    emit table->clicked(table->model()->index(5, 2));  // not the mark column
    EXPECT_EQ(view->IsRowMarked(5), 1);
    const ObjID fifth = list->FindObjID(5);
    SelectRows(list, {0, 1, 2});
    KeyState::SetOverride([](KeyState::Key k) { return k == KeyState::Shift; });
    emit table->clicked(table->model()->index(1, 0));  // 1 was marked: all three unmarked
    KeyState::SetOverride(nullptr);
    for (int r : {0, 1, 2}) EXPECT_EQ(view->IsRowMarked(r), 0) << r;
    EXPECT_EQ(view->IsRowMarked(3), 1);

    // The list comes again in another order: the marks stay with the files.
    list->SortByColumn(1);
    Send(view, ID_REFRESH);
    std::set<std::string> shown;
    for (int r = 0; r < list->GetItemCount(); ++r)
        if (view->IsRowMarked(r)) shown.insert(list->FindObjID(r).asString());
    EXPECT_EQ(shown, (std::set<std::string>{marked[1].asString(), fifth.asString()}));
    const int row = list->FindItem(marked[1]);
    ASSERT_GE(row, 0);
    const QELVField* checked = list->AttributeContainer(row)->findAttribute(s_app->GetModel()->stringToId("checked"));
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->value().asLong(), 1);
    // Nothing of this reached the server.
    EXPECT_EQ(s_store->lastEventNo(), events);
}

// Shift and Ctrl held while the view opens: its list has the extra columns
// "id" and "Path" and it prints wider, for the view's whole life; either
// key alone changes nothing.
TEST_F(FileStatusViewTest, ShiftAndCtrlHeldAtOpeningAddTheExtraColumnsAndAWiderPrint)
{
    struct Case {
        const char* what;
        bool shift, control, extra;
    };
    const Case cases[] = {
        {"no key", false, false, false},
        {"Shift alone", true, false, false},
        {"Ctrl alone", false, true, false},
        {"Shift and Ctrl", true, true, true},
    };
    const std::vector<QELString> plain = {"", "DD Name", "DS Name", "Status", "Last Update", "Priority", "Registration"};
    std::vector<QELString> extra = plain;
    extra.insert(extra.end(), {"id", "Path"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyState::SetOverride([c](KeyState::Key k) {
            return (k == KeyState::Shift && c.shift) || (k == KeyState::Control && c.control);
        });
        CTestFileStatusView* view = Open(Obj("MVSS", "SYSA"));
        // Let go of the keys: the mode stays.
        KeyState::SetOverride(nullptr);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(!!view->IsExtraColumnMode(), c.extra);
        EXPECT_EQ(view->GetPrintWidth(), c.extra ? 176 : 126);
        CQELMethodListCtrl* list = view->GetListCtrl();
        std::vector<QELString> captions;
        for (int i = 0; i < list->GetColDescCount(); ++i) captions.push_back(list->GetColDesc(i)->caption);
        EXPECT_EQ(captions, c.extra ? extra : plain);
        Send(view, ID_REFRESH);
        EXPECT_EQ(view->GetPrintWidth(), c.extra ? 176 : 126) << "after a refresh";
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

TEST_F(FileStatusViewTest, MarksAndShownFieldsAreWrittenIntoTheirRowsUnderTheModelLock)
{
    // A row's object is the model's, which model threads change under the
    // model lock: the mark and the shown fields (a click, the mark commands,
    // a row refreshed) go in holding it too.
    struct ProbeRow : QELAttributeContainer {
        std::vector<bool> locked;
        bool insertAttribute(QELVField* field) override
        {
            bool free = false;
            std::thread([&] {
                std::recursive_mutex& model = s_app->GetModel()->mutex();
                free = model.try_lock();
                if (free) model.unlock();
            }).join();
            locked.push_back(!free);
            return QELAttributeContainer::insertAttribute(field);
        }
    } row;
    StatusRowMarks::PutDisplayField(row, "checked", QELVariant(uint8_t(1)));
    StatusRowMarks::PutDisplayField(row, "priority", QELVariant("High"));
    EXPECT_EQ(row.locked, (std::vector<bool>{true, true}));
    ASSERT_NE(row.findAttribute(s_app->GetModel()->stringToId("priority")), nullptr);
}

TEST_F(FileStatusViewTest, RegisterAndSetPriorityWriteTheChosenFilesWhileTheTimerRefreshesBetweenThem)
{
    TimerService::UseManualClock(true);
    auto* view = Open(Obj("MVSS", "SYSA"));
    ASSERT_NE(view, nullptr);
    SelectStatus(view, "All");
    Check(view, {{IDC_SHOW_CRITICAL, 1}, {IDC_SHOW_HIGH, 1}, {IDC_SHOW_MEDIUM, 1}, {IDC_SHOW_LOW, 1},
                 {IDC_SHOW_IGNORE, 1}, {IDC_SHOW_REGISTERED, 0}, {IDC_SHOW_UNREGISTERED, 1}});
    view->SetDlgItemText(IDC_REFRESH_INTERVAL, "1");
    Send(view, ID_REFRESH);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GE(list->GetItemCount(), 3) << "unregistered files of SYSA";
    const int runs = list->GetItemCount();
    int refreshes = 0;
    view->betweenObjects = [&] {
        // The refresh timer fires; the refreshed list drops the registered
        // files, and the selection moves to the top row.
        TimerService::Advance(60000);
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ++refreshes;
    };
    const std::vector<ObjID> chosen = SelectRows(list, {1, list->GetItemCount() - 2, list->GetItemCount() - 1});
    prompts.answers.push_back(IDYES);
    Send(view, ID_REGISTER);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "Are you sure that you want to Register this object(s) for monitoring by Quillon?");
    EXPECT_EQ(refreshes, 2);
    std::vector<ObjID> written;
    for (const auto& [id, what] : view->written) written.push_back(id);
    EXPECT_EQ(written, chosen);
    for (const ObjID& id : chosen) EXPECT_EQ(Stored(id, "DISCOVERY_IND"), "MON") << id.asString();
    // The last refresh came before the last file was written: it listed the unregistered ones then.
    EXPECT_EQ(list->GetItemCount(), runs - 2);

    // Priority 1 on two other files, again with a tick between them.
    view->written.clear();
    refreshes = 0;
    const std::vector<ObjID> two = SelectRows(list, {0, 1});
    EXPECT_TRUE(view->SetSelectedPriority(1));
    EXPECT_EQ(refreshes, 1);
    for (const ObjID& id : two) EXPECT_EQ(Stored(id, "Priority"), "GENC/STCR-1/OPRI-1/T/Priority") << id.asString();
    ASSERT_EQ(view->written.size(), 2u);
    EXPECT_EQ(view->written[0].first, two[0]);
    EXPECT_EQ(view->written[1].first, two[1]);
    // The registration and priority commands changed no display-only field on the server.
    for (const ObjID& id : chosen)
        for (const char* shown : {"priority", "RegistrationStatus", "checked"}) EXPECT_EQ(Stored(id, shown), "") << shown;
    // Register on files that are all registered asks nothing and does nothing.
    view->betweenObjects = nullptr;
    SelectStatus(view, "All");
    Check(view, {{IDC_SHOW_REGISTERED, 1}, {IDC_SHOW_UNREGISTERED, 0}});
    Send(view, ID_REFRESH);
    SelectRows(list, {0, 1});
    view->written.clear();
    Send(view, ID_REGISTER);
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(view->written.empty());
}

TEST_F(FileStatusViewTest, SetPriorityFromTheMenuSetsThePriorityChosenAndTheListStopsAtIgnore)
{
    auto* view = Open(Obj("CICS", "CICSPB1"));
    ASSERT_NE(view, nullptr);
    ShowAll(view);
    Send(view, ID_REFRESH);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GT(list->GetItemCount(), 1);
    QTableView* table = list->GetView();
    table->resize(800, 300);
    const ObjID target = list->FindObjID(1);
    std::vector<QString> offered;
    PopupMenu::SetPicker([&](QMenu& menu, UINT id) -> UINT {
        if (id != IDR_FILE_STATUS_ROW) return 0;
        for (QAction* a : menu.actions())
            if (a->menu() && a->text() == "&Set Priority")
                for (QAction* p : a->menu()->actions()) offered.push_back(p->text());
        // The operator chooses "Low" by its text, wherever it stands.
        for (QAction* a : menu.actions())
            if (a->menu())
                for (QAction* p : a->menu()->actions())
                    if (p->text() == "&Low") return MenuTables::CommandId(p);
        return 0;
    });
    const QPoint at = table->visualRect(table->model()->index(1, 1)).center();
    view->SendMessage(ListCtrlMessages::WM_QEL_RBUTTONDOWN, 2,
                      static_cast<LPARAM>((at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16)));
    EXPECT_EQ(offered, (std::vector<QString>{"&Critical", "&High", "&Medium", "&Low", "&Ignore"}));
    EXPECT_EQ(Stored(target, "Priority"), "GENC/STCR-1/OPRI-4/T/Priority");
    const int row = list->FindItem(target);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->DisplayText(row, CFileStatusView::kPriorityColumn), "Low");
}

TEST_F(FileStatusViewTest, AnOperatorIsRefusedWithoutACrashAndNothingChanges)
{
    s_app->GetModel()->logout();
    Login("operator", "operator-pw");
    AdminAgain relogin;
    auto* view = Open(Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    SelectStatus(view, "All");
    Check(view, {{IDC_SHOW_REGISTERED, 1}, {IDC_SHOW_UNREGISTERED, 1}});
    Send(view, ID_REFRESH);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GT(list->GetItemCount(), 1);
    const std::vector<ObjID> ids = SelectRows(list, {0, 1});
    std::vector<std::string> before;
    for (const ObjID& id : ids) before.push_back(Stored(id, "DISCOVERY_IND") + Stored(id, "Priority"));
    const int64_t events = s_store->lastEventNo();
    // Not offered, so nothing is asked; a write that gets through anyway is
    // refused with the right the user lacks.
    Send(view, ID_TOGGLE_REGISTRATION);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_FALSE(view->SetSelectedPriority(2));
    EXPECT_EQ(s_store->lastEventNo(), events);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Stored(ids[i], "DISCOVERY_IND") + Stored(ids[i], "Priority"), before[i]);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(std::string(prompts.boxes[0].text).rfind(
                  "The change was refused for one or more of the selected objects; they keep their values.\n\nThe "
                  "user",
                  0),
              0u);
    EXPECT_TRUE(std::string(prompts.boxes[0].text).ends_with(" does not hold the right \"object_modify\"."));
    EXPECT_FALSE(prompts.beeps.empty());
}

// A write the server did not carry out is never reported done, also when it
// was of the value the row holds already: Register over registered files the
// server refuses, and Set Priority to the priority a file has while the
// server is away, each say why and answer that nothing was done.
TEST_F(FileStatusViewTest, AWriteOfTheValueARowHoldsIsReportedWhenRefusedOrNeverSent)
{
    AdminAgain relogin;
    struct Case {
        const char* what;
        std::function<void()> before;  // what the server is at when the command runs
        std::function<bool(CTestFileStatusView&, const ObjID&)> command;
        const char* attr;
        const char* reason;  // how the report ends
        std::function<void()> after;
    };
    const Case cases[] = {
        {"register, refused",
         [] {
             s_app->GetModel()->logout();
             Login("operator", "operator-pw");
             s_app->GetModel()->authorization()->authorize(2);  // offered what the server refuses
         },
         [](CTestFileStatusView& v, const ObjID&) { return v.RegisterSelectedRows(1); }, "DISCOVERY_IND",
         " does not hold the right \"object_modify\".", [] {}},
        {"set priority, server away", [] { s_console.StopServer(); },
         [](CTestFileStatusView& v, const ObjID& id) {
             const std::string link = Stored(id, "Priority");  // "GENC/STCR-1/OPRI-<n>/T/Priority"
             const size_t at = link.find("OPRI-");
             return v.SetSelectedPriority(at == std::string::npos ? 0 : std::stoul(link.substr(at + 5)));
         },
         "Priority", "", [] { ASSERT_TRUE(s_console.RestartServer()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* view = Open(Obj("CICS", "CICSPA1"));
        ASSERT_NE(view, nullptr);
        SelectStatus(view, "All");
        Check(view, {{IDC_SHOW_CRITICAL, 1}, {IDC_SHOW_HIGH, 1}, {IDC_SHOW_MEDIUM, 1}, {IDC_SHOW_LOW, 1},
                     {IDC_SHOW_IGNORE, 1}, {IDC_SHOW_REGISTERED, 1}, {IDC_SHOW_UNREGISTERED, 0}});
        Send(view, ID_REFRESH);
        CQELMethodListCtrl* list = view->GetListCtrl();
        ASSERT_GT(list->GetItemCount(), 0) << "registered files of CICSPA1";
        const ObjID id = SelectRows(list, {0}).front();
        const std::string stored = Stored(id, c.attr);
        ASSERT_FALSE(stored.empty());
        c.before();
        prompts.boxes.clear();
        EXPECT_FALSE(c.command(*view, id));
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(std::string(prompts.boxes[0].text)
                      .rfind("The change was refused for one or more of the selected objects; they keep their values.", 0),
                  0u)
            << prompts.boxes[0].text;
        EXPECT_TRUE(std::string(prompts.boxes[0].text).ends_with(c.reason)) << prompts.boxes[0].text;
        c.after();
        EXPECT_EQ(Stored(id, c.attr), stored);
        s_app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

// The two users of the sample: the operator may look, the admin may change.
struct UserCase {
    const char* user;
    const char* password;
    bool mayChange;
};
const UserCase kOperatorAndAdmin[] = {{"operator", "operator-pw", false}, {"admin", "admin-pw", true}};

// Registration and priority are offered only to whom may change the files:
// greyed for the operator, before any question.
TEST_F(FileStatusViewTest, RegistrationAndPriorityAreOfferedOnlyWithTheRightToModify)
{
    AdminAgain relogin;
    for (const UserCase& c : kOperatorAndAdmin) {
        SCOPED_TRACE(c.user);
        auto* view = OpenAs(c.user, c.password);
        ASSERT_NE(view, nullptr);
        ShowAll(view);
        Send(view, ID_REFRESH);
        ASSERT_GT(view->GetListCtrl()->GetItemCount(), 1);
        SelectRows(view->GetListCtrl(), {0, 1});
        for (UINT id : {UINT(ID_REGISTER), UINT(ID_UNREGISTER), UINT(ID_TOGGLE_REGISTRATION), UINT(ID_SET_PRIORITY_FIRST)})
            EXPECT_EQ(Offered(view, id), c.mayChange) << id;
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

// Rights taken away on the server while the console still offers the
// commands: Delete and Rename of a row's object tell the server's reason as
// an error, and the object stays as the server has it.
TEST_F(FileStatusViewTest, ARefusedDeleteOrRenameOfARowShowsTheServersReason)
{
    s_app->GetModel()->logout();
    Login("operator", "operator-pw");
    AdminAgain relogin;
    s_app->GetModel()->authorization()->authorize(2);  // the console offers what the server refuses
    auto* view = Open(Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    ShowAll(view);
    Send(view, ID_REFRESH);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GT(list->GetItemCount(), 0);
    struct Case {
        const char* command;
        UINT id;
        const char* operation;  // what the report says could not be done
        const char* right;
    };
    for (const Case& c : {Case{"delete", ID_OBJ_DELETE, "Could not delete ", "object_delete"},
                          Case{"rename", ID_OBJ_RENAME, "Could not rename ", "object_rename"}}) {
        SCOPED_TRACE(c.command);
        const ObjID id = SelectRows(list, {0}).front();
        list->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
        const StoreObjId stored{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())};
        const std::string name = s_store->findObj(stored)->name;
        prompts.boxes.clear();
        prompts.answers = {IDYES};
        // A refused rename keeps its dialog open with the name typed.
        bool kept = false;
        prompts.dialogDrivers.push_back([&kept](CDialog& d) {
            d.GetDlgItemAs<QLineEdit>(IDC_RENAME_TO)->setText("RENAMED");
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
            kept = d.IsWindowVisible() && d.GetDlgItemText(IDC_RENAME_TO) == "RENAMED";
            if (d.IsWindowVisible()) d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        const int64_t events = s_store->lastEventNo();
        Send(view, c.id);
        prompts.dialogDrivers.clear();
        EXPECT_EQ(kept, c.id == ID_OBJ_RENAME);
        ASSERT_FALSE(prompts.boxes.empty());
        const uitest::AskedBox& report = prompts.boxes.back();
        EXPECT_EQ(report.type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(report.text.rfind(c.operation, 0), 0u) << report.text;
        EXPECT_TRUE(report.text.ends_with("The user \"operator\" does not hold the right \"" + std::string(c.right) +
                                          "\"."))
            << report.text;
        EXPECT_EQ(s_store->lastEventNo(), events);
        ASSERT_TRUE(s_store->findObj(stored));
        EXPECT_EQ(s_store->findObj(stored)->name, name);
    }
}

// Insert > File is offered only to whom may create objects in the region.
TEST_F(FileStatusViewTest, InsertFileIsOfferedOnlyWithTheRightToCreate)
{
    AdminAgain relogin;
    for (const UserCase& c : kOperatorAndAdmin) {
        SCOPED_TRACE(c.user);
        auto* view = OpenAs(c.user, c.password);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Offered(view, ID_INSERT_FILE), c.mayChange);
    }
}

TEST_F(FileStatusViewTest, TheFilterIsKeptInTheWorkspaceStreamAndReadBackWithinBounds)
{
    auto* view = Open(Obj("CICS", "CICSPA1"));
    ASSERT_NE(view, nullptr);
    SelectStatus(view, "All");
    Check(view, {{IDC_SHOW_CRITICAL, 0}, {IDC_SHOW_IGNORE, 1}, {IDC_SHOW_UNREGISTERED, 1}});
    viewtest::Workspace ws;
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    Held<IStream> stream(subStream(storage.get(), "CFileStatusView", 0));
    ASSERT_TRUE(stream);
    std::vector<uint8_t> bytes(64);
    uint32_t got = 0;
    stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
    bytes.resize(got);
    const std::vector<uint8_t> want = {4, 0, 0, 0, 'A', 'l', 'l', 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                       1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(bytes, want);
    stream.reset();

    auto* other = Open(Obj("CICS", "CICSPA2"));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->RestoreWorkspace(storage.get()));
    EXPECT_EQ(other->m_strStatusName, "All");
    EXPECT_EQ(other->GetDlgItemAs<QComboBox>(IDC_FILE_STATUS_COMBO)->currentText(), "All");
    EXPECT_FALSE(other->m_bShowCritical);
    EXPECT_TRUE(other->m_bShowIgnore && other->m_bShowUnregistered);

    // A damaged stream: a name longer than the stream keeps the name and
    // the flags after it are not read from its bytes; a short one keeps the rest.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* name;
        int critical;
    } cases[] = {
        {"a length beyond the stream", {0xF0, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, "All", 0},
        {"cut after the name", {4, 0, 0, 0, 'A', 'l', 'l', 0}, "All", 0},
        {"another name, then Critical", {5, 0, 0, 0, 'N', 'O', 'T', ' ', 0, 1, 0, 0, 0}, "NOT ", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        Held<IStorage> damaged(subStorage(ws.root(), ("d" + std::to_string(++n)).c_str(), 1));
        Held<IStream> s(subStream(damaged.get(), "CFileStatusView", 1));
        s->Write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), nullptr);
        s->Commit(STGC_DEFAULT);
        s.reset();
        other->m_strStatusName = "All";
        other->m_bShowCritical = FALSE;
        other->RestoreWorkspace(damaged.get());
        EXPECT_EQ(other->m_strStatusName, c.name) << c.what;
        EXPECT_EQ(other->m_bShowCritical, c.critical) << c.what;
    }
}

TEST_F(FileStatusViewTest, PictureOfTheFileStatusViewWithFilesInSeveralStates)
{
    const RPQELLOBObj system = Obj("MVSS", "SYSA");
    ASSERT_TRUE(CFileStatusView::OpenFor(system));
    CMDIChildWnd* child = s_frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<CFileStatusView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    const QELString title = view->GetDocument()->GetTitle();
    EXPECT_TRUE(title.starts_with("File Status for ") && title.ends_with(": SYSA")) << title;
    ShowAll(view);
    view->SetDlgItemText(IDC_REFRESH_INTERVAL, "5");
    Send(view, ID_REFRESH);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 8);
    SelectRows(list, {1, 4});
    Send(view, ID_MARK);
    SelectRows(list, {4});
    child->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    std::set<QELString> statuses, registrations;
    bool stale = false;
    for (int r = 0; r < list->GetItemCount(); ++r) {
        statuses.insert(list->DisplayText(r, 3));
        registrations.insert(list->DisplayText(r, CFileStatusView::kRegistrationColumn));
        stale = stale || list->DisplayText(r, 4).find("(Stale)") != QELString::npos;
    }
    EXPECT_GE(statuses.size(), 2u);
    EXPECT_EQ(registrations, (std::set<QELString>{"Registered", "Unregistered"}));
    EXPECT_TRUE(stale);
    const QString path = uitest::SaveScreenshot(s_frame->GetWidget(), "file-status-view");
    EXPECT_TRUE(QFile::exists(path));
}


TEST_F(FileStatusViewTest, LastUpdateIsFormattedOnceFromTheValueInTheUsersLocale)
{
    struct Locale {
        Locale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
        ~Locale() { QLocale::setDefault(QLocale::c()); }
    } german;
    auto* view = Open(Obj("CICS", "CICSPA2"));
    ASSERT_NE(view, nullptr);
    ShowAll(view);
    Send(view, ID_REFRESH);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GT(list->GetItemCount(), 0);
    for (int r = 0; r < list->GetItemCount(); ++r) {
        // The sample's files were last updated on day 1 + number % 28 of March 2026, at number % 24 h 15 min 30 s.
        const ObjID id = list->FindObjID(r);
        const QDateTime when(QDate(2026, 3, 1 + static_cast<int>(id.objNum() % 28)),
                             QTime(static_cast<int>(id.objNum() % 24), 15, 30));
        const QString date = QLocale().toString(when.date(), QLocale::ShortFormat);
        const QString text = QString::fromStdString(list->DisplayText(r, 4));
        EXPECT_TRUE(text.startsWith(date + " ")) << text.toStdString() << " / " << date.toStdString();
        EXPECT_TRUE(text.contains(when.time().toString("HH:mm:ss"))) << text.toStdString();
        EXPECT_EQ(text.endsWith(" (Stale)"), id.objNum() % 4 == 1) << text.toStdString();
    }
}

}  // namespace
