// The transaction status view against the stand-in request server in this
// process: the parameters its search panel sends, a quoted name pattern
// found as the value it is, no query without a current state, the
// aggregates, the texts of states and registrations, the right click into
// a selection, a row's object menu for an administrator and an operator,
// the lower view of the CICS / transaction frame, and a picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <map>

#include "CCICSTranStatusView.h"
#include "CListCtrl.h"
#include "CQELPropertySheet.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "CMDIChildWnd.h"
#include "CQELDocument.h"
#include "CTransactionStatusView.h"
#include "ListCtrlMessages.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "QELVField.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "subStorage.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

using Parameters = CTransactionStatusView::Parameters;
using viewtest::Held;
using Bytes = std::vector<uint8_t>;

// A workspace DWORD, and a text as its length with the terminating zero,
// then its characters and the zero.
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes Text(const std::string& t)
{
    Bytes out = U32(static_cast<uint32_t>(t.size() + 1));
    out.insert(out.end(), t.begin(), t.end());
    out.push_back(0);
    return out;
}
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class TransactionStatusViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        // A transaction of CICSPB1 whose name holds a quote, and TB1B yellow
        // beside the red TB1D.
        setup.addToStore = [](ReqSvrStore& store) {
            auto id = [&](const char* name) { return store.stringToId(name).value(); };
            store.setObjAttr(store.findObjByName("TRAN", "TB1B")->id,
                             {id("AlertState"), StoreValue::ofText("GENC/STCR-1/ALRS-2/T/Desc")});
            store.createObj("OBRIEN", "TRAN",
                            {{id("TName"), StoreValue::ofText("O'BRIEN1")},
                             {id("RegStatus"), StoreValue::ofLong(0)},
                             {id("CurrentState"), StoreValue::ofText("TRAN/STCR-1/STTP-14/T/State")}},
                            {{"PHYC", store.findObjByName("CICS", "CICSPB1")->id, StoreLinkArg::NewIsDestination,
                              LinkContainment}});
        };
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override
    {
        QELRegKey workstation(HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation", 1);
        workstation.DeleteKey("TransactionStatusView");
    }
    void TearDown() override
    {
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    static CTransactionStatusView* Open(const char* region)
    {
        if (!CTransactionStatusView::OpenFor(s_console.Obj("CICS", region))) return nullptr;
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        if (!child) return nullptr;
        child->MoveWindow(10, 10, 1100, 600);
        return dynamic_cast<CTransactionStatusView*>(child->GetActiveView());
    }
    // Selects the items of an enumeration list whose texts are given.
    static void SelectStates(CQELEnumListCtrl& list, std::initializer_list<const char*> texts)
    {
        for (int i = 0; i < list.GetItemCount(); ++i) {
            bool chosen = false;
            for (const char* t : texts) chosen = chosen || list.GetItemText(i, 0) == t;
            list.SetItemState(i, chosen ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED);
        }
    }
    // Puts the members into the form and refreshes as the button does.
    static void Refresh(CTransactionStatusView* view)
    {
        view->UpdateData(FALSE);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    }
    static std::vector<QELString> Column(CTransactionStatusView* view, int col)
    {
        std::vector<QELString> texts;
        for (int r = 0; r < view->GetListCtrl()->GetItemCount(); ++r)
            texts.push_back(view->GetListCtrl()->DisplayText(r, col));
        return texts;
    }

    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole TransactionStatusViewTest::s_console;

TEST_F(TransactionStatusViewTest, SearchPanelSendsOnlyWhatIsChosenInTheOrderOfTheMethod)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->CurrentStates().GetItemCount(), 2);
    // Registered, green and red, the current state of value 2, nothing else.
    view->m_bRegistered = view->m_bGreen = view->m_bRed = TRUE;
    SelectStates(view->CurrentStates(), {"Disabled"});
    Parameters params;
    ASSERT_TRUE(view->BuildParameters(params));
    EXPECT_EQ(params, (Parameters{{"currentStateList", "2"}, {"RegStatusList", "1"}, {"alertStateList", "1,3"}}));

    // Everything, in the method's order; the patterns' quotes doubled.
    view->m_strTransaction = "O'BRIEN%";
    view->m_strProgram = "PGM%";
    view->m_strClass = "DFH'";
    view->m_strFrom = "3";
    view->m_strTo = "7";
    view->m_bUnregistered = view->m_bYellow = TRUE;
    SelectStates(view->CurrentStates(), {"Enabled", "Disabled"});
    SelectStates(view->DesiredStates(), {"Enabled"});
    ASSERT_TRUE(view->BuildParameters(params));
    EXPECT_EQ(params, (Parameters{{"namePattern", "LIKE 'O''BRIEN%'"},
                                  {"ProgramClause", "LIKE 'PGM%'"},
                                  {"TClassClause", "LIKE 'DFH'''"},
                                  {"desiredStateList", "1"},
                                  {"currentStateList", "1,2"},
                                  {"RegStatusList", "0,1"},
                                  {"alertStateList", "1,2,3"},
                                  {"TPriorityClause", "BETWEEN 3 AND 7"}}));

    // No query without a current state, a registration or an alert state.
    SelectStates(view->CurrentStates(), {});
    EXPECT_FALSE(view->BuildParameters(params));
    SelectStates(view->CurrentStates(), {"Enabled"});
    view->m_bRegistered = view->m_bUnregistered = FALSE;
    EXPECT_FALSE(view->BuildParameters(params));
    view->m_bRegistered = TRUE;
    view->m_bGreen = view->m_bYellow = view->m_bRed = FALSE;
    EXPECT_FALSE(view->BuildParameters(params));

    // The priority bounds: a bound that is not an unsigned number is none.
    const struct {
        const char *from, *to, *clause;
    } bounds[] = {{"3", "", ">=3"}, {"", "7", "<=7"}, {"3", "7", "BETWEEN 3 AND 7"}, {"3X", "", ""},
                  {"3X", "7", "<=7"}, {"-1", "", ""}, {"", "", ""}, {"1 OR 1", "", ""}};
    for (const auto& b : bounds)
        EXPECT_EQ(CTransactionStatusView::PriorityClause(b.from, b.to), b.clause) << b.from << "/" << b.to;
}

TEST_F(TransactionStatusViewTest, AQuotedNamePatternFindsTheNameItSaysAndNoStateMeansNoQuery)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    // The search starts cleared: nothing asked, nothing listed, nothing reported.
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 0);
    view->m_bRegistered = view->m_bUnregistered = view->m_bGreen = view->m_bYellow = view->m_bRed = TRUE;
    SelectStates(view->CurrentStates(), {"Enabled", "Disabled"});
    Refresh(view);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 11);
    CListCtrl* summary = view->GetSummaryList();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetItemText(0, 0), "Total");
    EXPECT_EQ(summary->GetItemText(0, 1), "11");
    std::map<QELString, QELString> counts;
    for (int r = 1; r < summary->GetItemCount(); ++r) counts[summary->GetItemText(r, 0)] = summary->GetItemText(r, 1);
    EXPECT_EQ(counts["Green"], "9");
    EXPECT_EQ(counts["Yellow"], "1");
    EXPECT_EQ(counts["Red"], "1");

    // O'BRIEN% reaches the server as a value: the one name it matches.
    view->m_strTransaction = "O'BRIEN%";
    Refresh(view);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 6), "O'BRIEN1");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 1), "PLEXPROD/CICSPB1");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 2), "Enabled");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 10), "Unregistered");
    EXPECT_EQ(summary->GetItemText(0, 1), "1");
    // Alert states without rows show 0.
    counts.clear();
    for (int r = 1; r < summary->GetItemCount(); ++r) counts[summary->GetItemText(r, 0)] = summary->GetItemText(r, 1);
    EXPECT_EQ(counts["Green"], "1");
    EXPECT_EQ(counts["Yellow"], "0");
    EXPECT_EQ(counts["Red"], "0");
    EXPECT_TRUE(prompts.boxes.empty());

    // Without a current state the list empties and no query is asked: the
    // server would have answered the same rows.
    view->m_strTransaction.clear();
    SelectStates(view->CurrentStates(), {});
    Refresh(view);
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 0);
    EXPECT_EQ(summary->GetItemCount(), 0);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(TransactionStatusViewTest, StatesAndRegistrationsShowTheirTexts)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    view->m_bRegistered = view->m_bUnregistered = view->m_bGreen = view->m_bYellow = view->m_bRed = TRUE;
    SelectStates(view->CurrentStates(), {"Disabled"});
    Refresh(view);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);  // TB1D
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 2), "Disabled");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 3), "Enabled");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 6), "TB1D");
    EXPECT_EQ(view->GetListCtrl()->DisplayText(0, 11), "Medium");
    const uint32_t reg = g_theQELAbstractApp->stringToId("RegStatus");
    const uint32_t cur = g_theQELAbstractApp->stringToId("CurrentStateID");
    const struct {
        QELVariant value;
        const char* text;
    } regs[] = {{QELVariant(int32_t(0)), "Unregistered"}, {QELVariant(int32_t(1)), "Registered"}, {QELVariant(int32_t(2)), ""},
                {QELVariant("x"), "as made"}};
    for (const auto& r : regs) {
        QELString text = "as made";
        const QELVField field(reg, r.value);
        view->FormatRegistration(0, 10, text, nullptr, &field);
        EXPECT_EQ(text, r.text);
    }
    // A state value the enumeration does not hold keeps the list's text.
    QELString text = "7";
    const QELVField unknown(cur, QELVariant(int32_t(7)));
    view->FormatCurrentState(0, 2, text, nullptr, &unknown);
    EXPECT_EQ(text, "7");
}

TEST_F(TransactionStatusViewTest, RightClickIntoASelectionOfSeveralRowsChangesNothing)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    view->m_bRegistered = view->m_bUnregistered = view->m_bGreen = view->m_bYellow = view->m_bRed = TRUE;
    SelectStates(view->CurrentStates(), {"Enabled"});
    Refresh(view);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GE(list->GetItemCount(), 4);
    for (int r : {0, 1, 2}) list->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    QTableView* table = list->GetView();
    ASSERT_NE(table, nullptr);
    const QRect cell = table->visualRect(table->model()->index(3, 1));
    const LPARAM at = MAKELPARAM(cell.center().x(), cell.center().y());
    EXPECT_EQ(view->SendMessage(ListCtrlMessages::WM_QEL_RBUTTONDOWN, 0, at), 0);
    std::vector<int> selected;
    for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
        selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 2}));
    // The selected row's object is the view's current object: the model's
    // object of the row's ObjID.
    list->SetItemState(1, 0, LVIS_SELECTED);
    list->SetItemState(2, 0, LVIS_SELECTED);
    QELLOBObj* current = view->GetCurObj();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->objID(), list->FindObjID(0));
    EXPECT_EQ(current, s_console.app->GetModel()->findObjInMemory(list->FindObjID(0)));
}

// A transaction row's own menu, for an administrator and for an operator:
// the items the user's rights refuse are greyed, and Properties opens the
// sheet of that transaction.
TEST_F(TransactionStatusViewTest, ARowsMenuActsOnTheTransactionAndGreysWhatTheUserLacks)
{
    struct Case {
        const char* user;
        const char* password;
        bool mayChange;  // rename and delete
    };
    struct NoPicker {
        ~NoPicker() { PopupMenu::SetPicker(nullptr); }
    } noPicker;
    for (const Case& c : {Case{"admin", "admin-pw", true}, Case{"operator", "operator-pw", false}}) {
        SCOPED_TRACE(c.user);
        viewtest::InProcessConsole::LoggedInAs as(s_console, c.user, c.password);
        ASSERT_TRUE(as.ok);
        CTransactionStatusView* view = Open("CICSPB1");
        ASSERT_NE(view, nullptr);
        view->m_bRegistered = view->m_bUnregistered = view->m_bGreen = view->m_bYellow = view->m_bRed = TRUE;
        SelectStates(view->CurrentStates(), {"Enabled", "Disabled"});
        Refresh(view);
        CQELMethodListCtrl* list = view->GetListCtrl();
        ASSERT_GE(list->GetItemCount(), 4);
        const ObjID row = list->FindObjID(3);
        ASSERT_FALSE(row.isNull());
        QTableView* table = list->GetView();
        const QRect cell = table->visualRect(table->model()->index(3, 1));

        std::map<QString, bool> shown;  // item text, enabled
        UINT properties = 0;
        PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
            for (QAction* a : menu.actions()) {
                if (a->isSeparator()) continue;
                shown[a->text()] = a->isEnabled();
                if (a->text().startsWith("&Properties...")) properties = MenuTables::CommandId(a);
            }
            return properties;
        });
        view->SendMessage(ListCtrlMessages::WM_QEL_RBUTTONDOWN, 0, MAKELPARAM(cell.center().x(), cell.center().y()));
        PopupMenu::SetPicker(nullptr);
        uitest::ProcessEvents();
        EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 3);
        ASSERT_NE(properties, 0u) << "the row's menu offers Properties";
        EXPECT_TRUE(shown["&Properties...\tAlt+Enter"]);
        ASSERT_TRUE(shown.count("&Rename...") && shown.count("&Delete...\tDel"));
        EXPECT_EQ(shown["&Rename..."], c.mayChange);
        EXPECT_EQ(shown["&Delete...\tDel"], c.mayChange);

        // Properties opened the sheet of the row's transaction.
        auto* sheet = dynamic_cast<CQELPropertySheet*>(static_cast<CQELObjectView*>(view)->GetPropertySheet());
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->GetObj(), nullptr);
        EXPECT_EQ(sheet->GetObj()->objID(), row);
        EXPECT_TRUE(sheet->GetWidget() && sheet->GetWidget()->isVisible());
    }
}

TEST_F(TransactionStatusViewTest, TitleNamesTheRegionAndTheSummaryFrameShowsTheTransactionsBelow)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetTitle(), "Transaction Summary for CICS Region: CICSPB1");
    s_console.app->CloseAllDocuments(TRUE);
    uitest::ProcessEvents();

    // The summary above, the transactions of the chosen region below.
    ASSERT_TRUE(CCICSTranStatusView::OpenFor(s_console.Obj("CIPX", "PLEXPROD")));
    CMDIChildWnd* child = s_console.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CQELDocument*>(child->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    CCICSTranStatusView* summary = nullptr;
    CTransactionStatusView* lower = nullptr;
    for (CView* v : doc->GetViews()) {
        if (!summary) summary = dynamic_cast<CCICSTranStatusView*>(v);
        if (!lower) lower = dynamic_cast<CTransactionStatusView*>(v);
    }
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(doc->GetTitle(), "CICS / Transaction Status for CICSPlex: PLEXPROD");
    int row = -1;
    for (int r = 0; r < summary->GetListCtrl()->GetItemCount(); ++r)
        if (QELLOBObj* o = summary->GetRowObj(r); o && o->name() == "CICSPB1") row = r;
    ASSERT_GE(row, 0);
    summary->GetListCtrl()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    summary->OnListClick(row);
    uitest::ProcessEvents();
    lower->m_bRegistered = lower->m_bUnregistered = lower->m_bGreen = lower->m_bYellow = lower->m_bRed = TRUE;
    SelectStates(lower->CurrentStates(), {"Enabled", "Disabled"});
    Refresh(lower);
    ASSERT_NE(lower->GetViewObject(), nullptr);
    EXPECT_EQ(lower->GetViewObject()->name(), "CICSPB1");
    EXPECT_EQ(lower->GetListCtrl()->GetItemCount(), 11);
    EXPECT_EQ(doc->GetTitle(), "CICS / Transaction Status for CICSPlex: PLEXPROD");
}

// Shrunk, each pane of the CICS / transaction frame gives the room of its
// search panel to its list: the list starts just below the pane's compact bar.
// (The frame is high enough for both search panels: a lower one shrinks the
// lower panel itself.)
TEST_F(TransactionStatusViewTest, ShrunkPanesGiveTheirRoomToTheLists)
{
    ASSERT_TRUE(CCICSTranStatusView::OpenFor(s_console.Obj("CIPX", "PLEXPROD")));
    CMDIChildWnd* child = s_console.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    child->MoveWindow(0, 0, 1000, 720);
    uitest::ProcessEvents();
    auto* doc = dynamic_cast<CQELDocument*>(child->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    std::vector<CQELMethodView*> panes;
    for (CView* v : doc->GetViews())
        if (auto* pane = dynamic_cast<CQELMethodView*>(v)) panes.push_back(pane);
    ASSERT_EQ(panes.size(), 2u);
    std::vector<int> expandedHeights;
    for (CQELMethodView* pane : panes) expandedHeights.push_back(pane->GetListCtrl()->GetWidget()->height());
    for (CQELMethodView* pane : panes) pane->OnToggleExpand();
    uitest::ProcessEvents();
    for (size_t i = 0; i < panes.size(); ++i) {
        CQELMethodView* pane = panes[i];
        SCOPED_TRACE(pane->GetRuntimeClass()->GetName());
        ASSERT_FALSE(pane->IsExpanded());
        QWidget* form = pane->GetWidget();
        QWidget* list = pane->GetListCtrl()->GetWidget();
        QWidget* bar = pane->GetDlgItem(IDC_COMPACT_REFRESH);
        ASSERT_TRUE(bar && bar->isVisible());
        const QRect shown(list->mapTo(form, QPoint(0, 0)), list->size());
        const int barBottom = bar->mapTo(form, QPoint(0, bar->height())).y();
        EXPECT_GE(shown.top(), barBottom) << "the list stays below the bar";
        EXPECT_LE(shown.top(), barBottom + 8) << "no empty band above the list";
        EXPECT_GT(list->height(), expandedHeights[i]) << "the list took the panel's room";
    }
}

// The search panel goes to the workspace as its twelve fields and comes
// back in another view; a stream cut short keeps the fields it does not reach.
TEST_F(TransactionStatusViewTest, TheSearchPanelIsKeptInTheWorkspaceStreamAndAShortStreamKeepsTheRest)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    int disabled = -1;
    for (int i = 0; i < view->CurrentStates().GetItemCount(); ++i)
        if (view->CurrentStates().GetItemText(i, 0) == "Disabled") disabled = i;
    ASSERT_GE(disabled, 0);
    SelectStates(view->CurrentStates(), {"Disabled"});
    SelectStates(view->DesiredStates(), {});
    view->m_strTransaction = "TB%";
    view->m_strProgram = "DFH%";
    view->m_strClass = "C1";
    view->m_bRegistered = view->m_bRed = view->m_bGreen = TRUE;
    view->m_strFrom = "3";
    view->m_strTo = "7";
    view->UpdateData(FALSE);
    viewtest::Workspace ws;
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    // Positions of the selected states (none: a zero alone), the three
    // patterns, registered, unregistered, red, yellow, green, From, To.
    const Bytes stored = Join({Text(std::to_string(disabled)), U32(0), Text("TB%"), Text("DFH%"), Text("C1"), U32(1),
                               U32(0), U32(1), U32(0), U32(1), Text("3"), Text("7")});
    EXPECT_EQ(viewtest::StreamBytes(storage.get(), "CTransactionStatusView"), stored);

    // Two bytes into the program pattern's text.
    const size_t cut = Text(std::to_string(disabled)).size() + 4 + Text("TB%").size() + 6;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* transaction;
        const char* program;
        int registered;
        const char* to;
    };
    const Case cases[] = {
        {"the whole stream", stored, "TB%", "DFH%", TRUE, "7"},
        {"cut inside the program pattern", Bytes(stored.begin(), stored.begin() + static_cast<long>(cut)), "TB%", "",
         FALSE, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Held<IStorage> s(subStorage(ws.root(), ("r" + std::to_string(++n)).c_str(), 1));
        viewtest::WriteStream(s.get(), "CTransactionStatusView", c.bytes);
        CTransactionStatusView* other = Open("CICSPA1");
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(other->RestoreWorkspace(s.get()));
        EXPECT_EQ(other->CurrentStates().GetNextItem(-1, LVNI_SELECTED), disabled);
        EXPECT_EQ(other->DesiredStates().GetNextItem(-1, LVNI_SELECTED), -1);
        EXPECT_EQ(other->m_strTransaction, c.transaction);
        EXPECT_EQ(other->GetDlgItemText(IDC_TRAN_NAME_PATTERN), c.transaction) << "the controls show it";
        EXPECT_EQ(other->m_strProgram, c.program);
        EXPECT_EQ(other->m_bRegistered, c.registered);
        EXPECT_EQ(other->m_strTo, c.to);
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

// The program and class patterns a view was left with come back from the
// view's registry key; a key without them leaves the patterns empty.
TEST_F(TransactionStatusViewTest, TheProgramAndClassPatternsComeBackFromTheRegistry)
{
    const char* key = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\TransactionStatusView";
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_strProgram, "");
    EXPECT_EQ(view->m_strClass, "");
    s_console.app->CloseAllDocuments(TRUE);
    uitest::ProcessEvents();

    QELRegKey filter(QELRegKey(HKEY_CURRENT_USER, key, 1), "Filter", 1);
    filter.SetValue("ProgramName", QELString("DFHPGM%"));
    filter.SetValue("TransClass", QELString("CLS1"));
    view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_strProgram, "DFHPGM%");
    EXPECT_EQ(view->m_strClass, "CLS1");
    EXPECT_EQ(view->GetDlgItemText(IDC_TRAN_PROGRAM_PATTERN), "DFHPGM%");
    EXPECT_EQ(view->GetDlgItemText(IDC_TRAN_CLASS_PATTERN), "CLS1");
    EXPECT_EQ(view->m_strTransaction, "") << "not kept in the registry";
}

// A double click on a row opens the properties of its transaction.
TEST_F(TransactionStatusViewTest, ADoubleClickOnARowOpensItsTransactionsProperties)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    view->m_bRegistered = view->m_bUnregistered = view->m_bGreen = view->m_bYellow = view->m_bRed = TRUE;
    SelectStates(view->CurrentStates(), {"Enabled", "Disabled"});
    Refresh(view);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GE(list->GetItemCount(), 3);
    const ObjID row = list->FindObjID(2);
    QTableView* table = list->GetView();
    auto* mixin = static_cast<CQELObjectView*>(view);
    ASSERT_EQ(mixin->GetPropertySheet(), nullptr);
    // The first click selects the row, the second press is the double click.
    uitest::ClickCell(table, 2, 1);
    emit table->doubleClicked(table->model()->index(2, 1));
    uitest::ProcessEvents();
    auto* sheet = dynamic_cast<CQELPropertySheet*>(mixin->GetPropertySheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetObj(), nullptr);
    EXPECT_EQ(sheet->GetObj()->objID(), row);
}

// A search the server refuses says the server's reason; the rows of the
// last search stay, marked as those of a refresh that failed since.
TEST_F(TransactionStatusViewTest, ARefusedSearchShowsTheServersReasonAndKeepsTheLastRowsMarkedStale)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    view->m_bRegistered = view->m_bUnregistered = view->m_bGreen = view->m_bYellow = view->m_bRed = TRUE;
    SelectStates(view->CurrentStates(), {"Enabled", "Disabled"});
    Refresh(view);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 11);
    // A bound of more digits than the server takes.
    view->m_strFrom = "1234567890123456789";
    Refresh(view);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("GetTransactions: TPriority refused: a number of more than 18 digits"),
              QELString::npos)
        << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 11);
    EXPECT_TRUE(view->IsStale());
    EXPECT_NE(view->GetDlgItemText(IDC_LAST_REFRESH).find("refresh failed at"), QELString::npos);
}

TEST_F(TransactionStatusViewTest, PictureOfTheTransactionStatusView)
{
    CTransactionStatusView* view = Open("CICSPB1");
    ASSERT_NE(view, nullptr);
    view->m_bRegistered = view->m_bUnregistered = view->m_bGreen = view->m_bYellow = view->m_bRed = TRUE;
    SelectStates(view->CurrentStates(), {"Enabled", "Disabled"});
    Refresh(view);
    view->GetListCtrl()->SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s_console.frame->MDIGetActive()->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    // The picture shows every transaction of the region in sight, the one
    // chosen marked, and the totals beside them.
    QTableView* table = view->GetListCtrl()->GetView();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 11);
    for (int r = 0; r < 11; ++r)
        EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->model()->index(r, 0)))) << r;
    EXPECT_EQ(view->GetListCtrl()->GetNextItem(-1, LVNI_SELECTED), 3);
    CListCtrl* summary = view->GetSummaryList();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->GetWidget()->isVisible());
    EXPECT_EQ(summary->GetItemText(0, 1), "11");
    EXPECT_TRUE(QFile::exists(uitest::SaveScreenshot(s_console.frame->GetWidget(), "transaction-status-view")));
}

}  // namespace
