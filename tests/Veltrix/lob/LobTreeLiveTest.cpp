// The LOB tree against the stand-in servers in this process, loaded with
// the sample enterprise: File Open through the directory tree (and again
// along the path this user opened last), expansion that asks for children
// once, and another operator's changes arriving live - a rename shown at
// two places, creations under collapsed and expanded parents, an alert
// state that turns red, counted once and reported once; and a picture of a
// tree with alert overlays (build/screenshots/lob-tree.png).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <deque>
#include <memory>
#include <sstream>
#include <thread>

#include "../../fixtures/SampleModelDb.h"
#include "../app/AppTestSupport.h"
#include "CDialog.h"
#include "CDocTemplate.h"
#include "CFilterDlg.h"
#include "CFrameWnd.h"
#include "CMainFrame.h"
#include "CMoveCopyToDlg.h"
#include "COleDataObject.h"
#include "COpenLob.h"
#include "CVeltrixApp.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "WindowMessages.h"
#include "ClipboardFormats.h"
#include "MulticasterServer.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "QELTreeObjV.h"
#include "ReqSvrClient.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "StgOpen.h"
#include "subStorage.h"
#include "SampleModel.h"
#include "StringTable.h"
#include "support/UiTestSupport.h"

namespace {

using apptest::Argv;
using apptest::TempDir;

// Objects of the sample enterprise.
const ObjID kLinesOfBusiness(1, 11);  // LOBC-1
const ObjID kPayroll(1, 12);          // LOB-1
const ObjID kOnlineBanking(3, 12);    // LOB-3
const ObjID kPayrollSysa(10, 12);     // LOB-10, the entry of SYSA in Payroll
const ObjID kPayrollCics(14, 12);     // LOB-14, the entry of CICSPA1
const ObjID kPlexEntry(30, 12);       // LOB-30, the entry of PLEXPROD in Online Banking
const ObjID kCicsEntry(31, 12);       // LOB-31, the entry of CICSPA2 in Online Banking
const ObjID kSysa(1, 20);             // MVSS-1
const ObjID kCicsPA1(1, 31);          // CICS-1
const ObjID kCicsPA2(2, 31);          // CICS-2
const ObjID kSysb(2, 20);             // MVSS-2
constexpr uint32_t kAlertState = 11;

tagSTRUCT_OBJID X(const ObjID& id)
{
    return tagSTRUCT_OBJID{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())};
}

class LobTreeLiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    void SetUp() override
    {
        ASSERT_TRUE(apptest::UseServerSettings(runtime.path()));
        SampleModelDb::copyTo(data / "model.db");
        store = std::make_unique<ReqSvrStore>(data / "model.db", ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::addUsers(*store, {{"operator", 1, "operator-demo"}, {"admin", 2, "admin-demo"}}, 1000);
        ReqSvrServer::Options o;
        o.localEndpoint = "veltrix-reqsvr";
        o.probeInterval = std::chrono::milliseconds(0);
        reqsvr = std::make_unique<ReqSvrServer>(*store, o);
        ASSERT_TRUE(reqsvr->Start());
        multicaster = std::make_unique<MulticasterServer>(MulticasterServer::Options{});
        ASSERT_TRUE(multicaster->Start());
        QELRegKey alerts(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\Options\\Alerts", 1);
        alerts.SetValue("RedAlerts", 1UL);
        alerts.SetValue("ObjectGroup", 0UL);
        QELRegKey(HKEY_CURRENT_USER, CVeltrixApp::kWorkstationKey, 1).DeleteValue("LastFileOpenObjID");

        app = std::make_unique<CVeltrixApp>(args.argc(), args.argv());
        AnswerLogin();
        ASSERT_TRUE(app->InitInstance());
        CMainFrame* frame = app->GetMainFrame();
        ASSERT_TRUE(uitest::ProcessUntil([&] { return frame->IsStartupComplete(); }, 60000));
        ASSERT_TRUE(app->IsLoggedIn());

        other.SetEndpoint("veltrix-reqsvr");
        ASSERT_TRUE(other.initialize());
        int32_t level = 0;
        char* text = nullptr;
        ASSERT_EQ(other.Login(nullptr, "admin", "admin-demo", "", "", &level, &text, nullptr), QEL_RET_SUCCESS);
        ReqSvrClient::Free(text);
    }
    void TearDown() override
    {
        other.Logout("admin", "", "");
        if (app) {
            if (CMainFrame* frame = app->GetMainFrame(); frame && IsWindow(app->GetMainWnd())) frame->OnClose();
            uitest::ProcessEvents();
            app->ExitInstance();
            app.reset();
        }
        if (multicaster) multicaster->Stop();
        if (reqsvr) reqsvr->Stop();
    }

    // The login dialog of the next start is answered as the operator.
    void AnswerLogin()
    {
        prompts.dialogDrivers.push_back([this](CDialog& d) {
            d.GetDlgItemAs<QLineEdit>(IDC_USERNAME)->setText(QString::fromStdString(user));
            d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD)->setText(QString::fromStdString(user + "-demo"));
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
        });
    }
    QELLOBObj* Find(const ObjID& id)
    {
        QELLOBAppLock lock;
        return dynamic_cast<QELLOBObj*>(app->GetModel()->findObj(id));
    }
    CVeltrixView* Open(const ObjID& id)
    {
        QELLOBObj* obj = Find(id);
        if (!obj || !app->OpenLOBView(obj)) return nullptr;
        uitest::ProcessEvents();
        for (CDocument* d : app->GetViewTemplate(kViewLOBTree)->GetDocuments())
            if (auto* doc = dynamic_cast<CVeltrixDoc*>(d); doc && doc->GetRootObjID() == id)
                return dynamic_cast<CVeltrixView*>(doc->GetViews().front());
        return nullptr;
    }
    static HTREEITEM Item(CVeltrixView* v, const ObjID& id) { return v->GetTreeItemDict().firstItem(id); }
    static HTREEITEM ChildOf(CVeltrixView* v, HTREEITEM parent, const ObjID& id)
    {
        CTreeCtrl& tree = v->GetTreeCtrl();
        for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c))
            if (v->GetTreeItemDict().findObjID(c) == id) return c;
        return nullptr;
    }
    // CICSPA2 below the PLEXPROD entry of Online Banking, that entry
    // expanded; null when it is not there.
    static HTREEITEM RegionBelowPlex(CVeltrixView* v)
    {
        HTREEITEM plex = Item(v, kPlexEntry);
        if (!plex) return nullptr;
        v->GetTreeCtrl().Expand(plex, TVE_EXPAND);
        return ChildOf(v, plex, kCicsPA2);
    }
    static std::vector<QELString> Texts(QListWidget* list)
    {
        std::vector<QELString> texts;
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }
    // The other operator sets an object's alert state (1 to 3).
    tagQEL_RET SetAlertState(const ObjID& obj, int state)
    {
        tagSTRUCT_OBJID id = X(obj);
        tagQELVARIANT value{};
        const QELString path = "GENC/STCR-1/ALRS-" + std::to_string(state) + "/T/Desc";
        QELVariant::fromText(QELV_QELLinkAttribute, path).fromTargetToXmit(&value);
        tagQELVFIELD field{kAlertState, &value};
        const tagQEL_RET r = other.SetObjAttr(&id, &field, 0);
        QELVariant::freeXmit(&value);
        return r;
    }
    // The other operator creates an address space (a batch job) below SYSA.
    ObjID CreateBelowSysa(const char* name)
    {
        char phyc[] = "PHYC";
        tagLINKARG arg{phyc, X(kSysa), 2, 3};
        tagLINKARGV links{1, &arg};
        tagOBJID_CONTEXT context{};
        tagSTRUCT_OBJID made{};
        const int32_t type = app->GetModel()->findObjType("ASID")->objTypeID().id();
        EXPECT_EQ(other.CreateObj(name, type, nullptr, &links, &context, &made), QEL_RET_SUCCESS);
        return ObjID(made);
    }
    // Waits until the posted notices of the other operator's change arrived.
    static bool Until(const std::function<bool()>& pred) { return uitest::ProcessUntil(pred, 15000); }

    TempDir runtime;
    TempDir data;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> reqsvr;
    std::unique_ptr<MulticasterServer> multicaster;
    uitest::PromptRecorder prompts;
    Argv args{"Veltrix", "-n", "S"};
    std::string user = "operator";  // who logs in
    std::unique_ptr<CVeltrixApp> app;
    ReqSvrClient other{nullptr, nullptr, "ncalrpc", 0, 2000, 2};
};

TEST_F(LobTreeLiveTest, FileOpenBrowsesContainersAndReopensTheLastOneForThisUser)
{
    bool first = false;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<COpenLob&>(d);
        CTreeCtrl& tree = dlg.GetTree();
        auto* list = d.GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS);
        // The root, expanded, with its containers; the root and its
        // containers of LOB views and business objects in the list.
        HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(tree.GetItemText(root), "Root");
        EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
        EXPECT_EQ(Texts(list), (std::vector<QELString>{"Enterprise", "Lines of Business", "Root"}));
        HTREEITEM lobc = nullptr;
        for (HTREEITEM c = tree.GetChildItem(root); c; c = tree.GetNextSiblingItem(c))
            if (tree.GetItemText(c) == "Lines of Business") lobc = c;
        ASSERT_NE(lobc, nullptr);
        tree.Expand(lobc, TVE_EXPAND);
        EXPECT_EQ(Texts(list), (std::vector<QELString>{"Online Banking", "Payroll", "Trading"}));
        // Only the path to it stays open: the folder beside it leaves the tree.
        std::vector<QELString> folders;
        for (HTREEITEM c = tree.GetChildItem(root); c; c = tree.GetNextSiblingItem(c)) folders.push_back(tree.GetItemText(c));
        EXPECT_EQ(folders, (std::vector<QELString>{"Lines of Business"}));
        EXPECT_EQ(dlg.GetCurrentContainer(), kLinesOfBusiness);
        list->setCurrentRow(1);
        EXPECT_EQ(d.GetDlgItemText(IDC_OPENLOB_VIEWNAME), "Payroll");
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
        first = true;
    });
    app->OnFileOpen();
    ASSERT_TRUE(first);
    uitest::ProcessEvents();
    auto docs = app->GetViewTemplate(kViewLOBTree)->GetDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs.front()->GetTitle(), "Line of Business: Payroll");
    QELString stored;
    EXPECT_TRUE(QELRegKey(HKEY_CURRENT_USER, CVeltrixApp::kWorkstationKey).GetValue("LastFileOpenObjID", stored));
    EXPECT_EQ(stored, kLinesOfBusiness.asString());
    QELString machine;
    EXPECT_FALSE(QELRegKey(HKEY_LOCAL_MACHINE, CVeltrixApp::kWorkstationKey).GetValue("LastFileOpenObjID", machine));

    // The next File Open starts where this user left: the path to the
    // container, its views listed; choosing HyperView is the caller's.
    bool second = false;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<COpenLob&>(d);
        CTreeCtrl& tree = dlg.GetTree();
        HTREEITEM selected = tree.GetSelectedItem();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(tree.GetItemText(selected), "Lines of Business");
        EXPECT_EQ(tree.GetItemText(tree.GetParentItem(selected)), "Root");
        EXPECT_EQ(tree.GetNextSiblingItem(selected), nullptr) << "only the path";
        EXPECT_EQ(Texts(d.GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS)),
                  (std::vector<QELString>{"Online Banking", "Payroll", "Trading"}));
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        second = true;
    });
    app->OnFileOpen();
    EXPECT_TRUE(second);
}

TEST_F(LobTreeLiveTest, ChildrenAreAskedForOnceAcrossCollapseAndExpand)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM sysa = Item(v, kPayrollSysa);
    ASSERT_NE(sysa, nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(sysa)) << "known before its children are loaded";
    const int asked = v->ChildListRequests();
    ASSERT_TRUE(tree.Expand(sysa, TVE_EXPAND));
    EXPECT_EQ(v->ChildListRequests(), asked + 1);
    ASSERT_NE(tree.GetChildItem(sysa), nullptr);
    int open = -1, openSelected = -1, closed = -1, selected = -1;
    tree.GetItemImage(sysa, open, openSelected);
    tree.Expand(sysa, TVE_COLLAPSE);
    tree.GetItemImage(sysa, closed, selected);
    tree.Expand(sysa, TVE_EXPAND);
    EXPECT_EQ(v->ChildListRequests(), asked + 1);
    EXPECT_EQ(v->GetExpandedList().back(), kPayrollSysa.asString());
    EXPECT_EQ(std::count(v->GetExpandedList().begin(), v->GetExpandedList().end(), kPayrollSysa.asString()), 1);
}

// Expanding an item reads ahead the child lists of the items below it in
// one exchange: expanding one of those next asks the server nothing, and
// shows what was created below it meanwhile (the model keeps the lists it
// loaded up to date) with the children it had, in the server's order.
TEST_F(LobTreeLiveTest, AnExpansionReadsAheadTheItemsBelowAndTheirListsStayLive)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM sysa = Item(v, kPayrollSysa);
    ASSERT_NE(sysa, nullptr);
    HTREEITEM first = tree.GetChildItem(tree.GetParentItem(sysa));
    ASSERT_NE(first, sysa) << "an item above the entry of SYSA";
    std::vector<ObjID> below;
    for (HTREEITEM c = tree.GetNextSiblingItem(first); c; c = tree.GetNextSiblingItem(c))
        below.push_back(v->GetTreeItemDict().findObjID(c));
    ASSERT_TRUE(tree.Expand(first, TVE_EXPAND));
    for (const ObjID& id : below) {
        QELLOBAppLock lock;
        QELLOBObj* entry = Find(id);
        EXPECT_NE(entry->GetPhysicalObj()->instance()->childList(), nullptr) << id.asString();
    }

    // A batch job created below SYSA reaches the read-ahead list.
    const ObjID created = CreateBelowSysa("BATCH01");
    ASSERT_TRUE(Until([&] {
        QELLOBAppLock lock;
        QELTreeObjV* list = Find(kSysa)->instance()->childList();
        return list && std::any_of(list->begin(), list->end(), [&](QELTreeObj* c) { return c->objID() == created; });
    }));

    QELLogCapture log;
    QELLog::SetStream(&log);
    const int level = QELLog::Level();
    QELLog::SetLevel(0);
    const bool expanded = tree.Expand(sysa, TVE_EXPAND);
    QELLog::SetLevel(level);
    QELLog::SetStream(nullptr);
    ASSERT_TRUE(expanded);
    // The model was not asked for a list (its log says so when it is).
    for (const char* asked : {"QELLOBObj::getChildList", "QELClientTreeObj::getChildList", "QELClientApp::getChildLists"})
        EXPECT_EQ(log.str().find(asked), std::string::npos) << asked;
    std::vector<StoreObject> objects;
    std::vector<StoreLink> storeLinks;
    ASSERT_TRUE(store->childList({static_cast<int32_t>(kSysa.objNum()), static_cast<int16_t>(kSysa.classNum())},
                                 objects, storeLinks));
    std::vector<ObjID> shown, onServer;
    for (HTREEITEM c = tree.GetChildItem(sysa); c; c = tree.GetNextSiblingItem(c))
        shown.push_back(v->GetTreeItemDict().findObjID(c));
    for (const StoreObject& o : objects)
        if (ObjID(o.id.no, o.id.cls) != created) onServer.push_back(ObjID(o.id.no, o.id.cls));
    onServer.push_back(created);  // appended, as under an expanded parent
    EXPECT_EQ(shown, onServer);
}

TEST_F(LobTreeLiveTest, ARenameShowsAtEveryPlaceAtOnce)
{
    CVeltrixView* v = Open(kOnlineBanking);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM region = RegionBelowPlex(v);
    HTREEITEM entry = Item(v, kCicsEntry);
    ASSERT_TRUE(region && entry);
    EXPECT_EQ(tree.GetItemText(region), "CICS Region: CICSPA2");
    // At the console's level without a "LogLevel" (results and up), a
    // notice applied is trace only: a live model writes no line for it.
    QELLogCapture log;
    QELLog::SetStream(&log);
    const int level = QELLog::Level();
    QELLog::SetLevel(1);
    tagSTRUCT_OBJID id = X(kCicsPA2);
    const int renamed = other.RenameObj(&id, "CICSPA2X");
    const bool shown = Until([&] { return tree.GetItemText(region) == "CICS Region: CICSPA2X"; });
    QELLog::SetLevel(level);
    QELLog::SetStream(nullptr);
    ASSERT_EQ(renamed, QEL_RET_SUCCESS);
    ASSERT_TRUE(shown);
    EXPECT_EQ(tree.GetItemText(entry), "CICS Region: CICSPA2 (CICSPA2X)");
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);) {
        const bool servers = line.find("ReqSvr") != std::string::npos || line.find("qelreqsvr") != std::string::npos ||
                             line.find("ulticaster") != std::string::npos;  // in this process too
        EXPECT_TRUE(servers) << line;
    }
}

TEST_F(LobTreeLiveTest, ACreationShowsNothingUnderACollapsedParentAndIsAppendedUnderAnExpandedOne)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM sysa = Item(v, kPayrollSysa);
    ASSERT_NE(sysa, nullptr);
    const ObjID hidden = CreateBelowSysa("BATCH01");
    // The creation reaches the model; the collapsed parent shows nothing new.
    ASSERT_TRUE(Until([&] {
        QELLOBAppLock lock;
        return app->GetModel()->findObjInMemory(hidden) != nullptr;
    }));
    uitest::ProcessEvents();
    EXPECT_EQ(tree.GetChildItem(sysa), nullptr);
    EXPECT_FALSE(v->GetTreeItemDict().contains(hidden));

    tree.Expand(sysa, TVE_EXPAND);
    EXPECT_NE(ChildOf(v, sysa, hidden), nullptr);
    const ObjID shown = CreateBelowSysa("BATCH02");
    ASSERT_TRUE(Until([&] { return ChildOf(v, sysa, shown) != nullptr; }));
    HTREEITEM last = nullptr;
    for (HTREEITEM c = tree.GetChildItem(sysa); c; c = tree.GetNextSiblingItem(c)) last = c;
    EXPECT_EQ(v->GetTreeItemDict().findObjID(last), shown) << "appended at the end";
}

TEST_F(LobTreeLiveTest, AnAlertTurningRedIsShownCountedAndReportedOnce)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM entry = Item(v, kPayrollCics);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(tree.GetItemState(entry, TVIS_OVERLAYMASK), 0u);
    const int red = app->AddRedAlertCount(0);
    ASSERT_EQ(SetAlertState(kCicsPA1, 3), QEL_RET_SUCCESS);
    ASSERT_TRUE(Until([&] { return tree.GetItemState(entry, TVIS_OVERLAYMASK) == INDEXTOOVERLAYMASK(3); }));
    EXPECT_EQ(app->AddRedAlertCount(0), red + 1);
    ASSERT_TRUE(Until([&] { return app->GetMainFrame()->GetStatusText().find("has just turned Red") != std::string::npos; }));
    EXPECT_EQ(app->GetMainFrame()->GetStatusText(),
              "Warning: object '" + Find(kCicsPA1)->fullName() + " (" + kCicsPA1.asString() + ")' has just turned Red.");
}

// Another operator's removals, as the server sends them: a containment
// link removed takes the destination's items below its source (at every
// place the source is shown) while its twin below another parent stays and
// is still counted; the object deleted takes its last item, and the red
// alert it counted goes with it; an entry deleted takes its item, and the
// line of business deleted closes its view.
TEST_F(LobTreeLiveTest, ARemovedLinkTakesTheItemsBelowItsSourceAndADeletedObjectItsLastWhileTheCountsFollow)
{
    const ObjID tran(11, 32), sibling(12, 32);  // TRAN-11 ("TA2A") and TRAN-12 of CICSPA2
    ASSERT_EQ(SetAlertState(tran, 3), QEL_RET_SUCCESS);
    // CICSPA1 holds it too.
    char phyc[] = "PHYC";
    tagLINK held{phyc, X(kCicsPA1), X(tran), 3};
    ASSERT_EQ(other.CreateLink(&held), QEL_RET_SUCCESS);

    CVeltrixView* v = Open(kOnlineBanking);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM region = RegionBelowPlex(v);
    HTREEITEM entry = Item(v, kCicsEntry);
    ASSERT_TRUE(region && entry);
    HTREEITEM pa1 = ChildOf(v, tree.GetParentItem(region), kCicsPA1);
    ASSERT_NE(pa1, nullptr);
    for (HTREEITEM item : {region, entry, pa1}) tree.Expand(item, TVE_EXPAND);
    ASSERT_TRUE(ChildOf(v, region, tran) && ChildOf(v, entry, tran) && ChildOf(v, pa1, tran));
    ASSERT_EQ(v->GetTreeItemDict().items(tran).size(), 3u);
    const int red = app->AddRedAlertCount(0);

    tagLINK gone{phyc, X(kCicsPA2), X(tran), 3};
    ASSERT_EQ(other.DeleteLink(&gone), QEL_RET_SUCCESS);
    ASSERT_TRUE(Until([&] { return v->GetTreeItemDict().items(tran).size() == 1; }));
    EXPECT_EQ(ChildOf(v, region, tran), nullptr);
    EXPECT_EQ(ChildOf(v, entry, tran), nullptr);
    EXPECT_NE(ChildOf(v, pa1, tran), nullptr) << "the twin below the other parent stays";
    EXPECT_NE(ChildOf(v, region, sibling), nullptr);
    EXPECT_NE(ChildOf(v, entry, sibling), nullptr);
    EXPECT_EQ(app->AddRedAlertCount(0), red) << "still shown, still counted";

    tagSTRUCT_OBJID id = X(tran);
    ASSERT_EQ(other.DeleteObj(&id), QEL_RET_SUCCESS);
    ASSERT_TRUE(Until([&] { return !v->GetTreeItemDict().contains(tran); }));
    EXPECT_EQ(ChildOf(v, pa1, tran), nullptr);
    EXPECT_EQ(app->AddRedAlertCount(0), red - 1);
    EXPECT_NE(ChildOf(v, region, sibling), nullptr);

    // An entry of the line of business deleted: its item goes, the others stay.
    const ObjID unixEntry(32, 12);  // LOB-32, the entry of unixhost1
    ASSERT_NE(Item(v, unixEntry), nullptr);
    tagSTRUCT_OBJID entryId = X(unixEntry);
    ASSERT_EQ(other.DeleteObj(&entryId), QEL_RET_SUCCESS);
    ASSERT_TRUE(Until([&] { return !v->GetTreeItemDict().contains(unixEntry); }));
    EXPECT_NE(Item(v, kCicsEntry), nullptr);
    EXPECT_NE(Item(v, kPlexEntry), nullptr);

    // The line of business itself deleted: its view closes.
    auto shown = [&] {
        for (CDocument* d : app->GetViewTemplate(kViewLOBTree)->GetDocuments())
            if (auto* doc = dynamic_cast<CVeltrixDoc*>(d); doc && doc->GetRootObjID() == kOnlineBanking) return true;
        return false;
    };
    ASSERT_TRUE(shown());
    tagSTRUCT_OBJID lineId = X(kOnlineBanking);
    ASSERT_EQ(other.DeleteObj(&lineId), QEL_RET_SUCCESS);
    EXPECT_TRUE(Until([&] { return !shown(); }));
}

TEST_F(LobTreeLiveTest, AWorkspaceBringsThreeExpandedLevelsAndTheSelectionBack)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    // Payroll (expanded on opening), its entry of SYSA, a catalog of SYSA,
    // and a dataset of that catalog selected.
    HTREEITEM sysa = Item(v, kPayrollSysa);
    ASSERT_NE(sysa, nullptr);
    tree.Expand(sysa, TVE_EXPAND);
    const ObjID catalog(1, 22);  // MCAT-1, CATALOG.SYSA.MASTER
    HTREEITEM cat = ChildOf(v, sysa, catalog);
    ASSERT_NE(cat, nullptr);
    tree.Expand(cat, TVE_EXPAND);
    HTREEITEM dataset = tree.GetChildItem(cat);
    ASSERT_NE(dataset, nullptr);
    const ObjID chosen = v->GetTreeItemDict().findObjID(dataset);
    tree.SelectItem(dataset);
    TempDir dir;
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile((dir / "views.wsp").c_str(), STGM_CREATE | STGM_READWRITE, &root), 0);
    IStorage* storage = subStorage(root, "001", 1);
    ASSERT_NE(storage, nullptr);
    ASSERT_TRUE(v->StoreWorkspace(storage));
    const std::deque<QELString> expanded = v->GetExpandedList();
    EXPECT_EQ(expanded, (std::deque<QELString>{kPayroll.asString(), kPayrollSysa.asString(), catalog.asString()}));
    app->CloseAllDocuments(TRUE);
    uitest::ProcessEvents();

    ASSERT_TRUE(app->OpenViewFromStorage(storage));
    uitest::ProcessEvents();
    auto* doc = dynamic_cast<CVeltrixDoc*>(app->GetViewTemplate(kViewLOBTree)->GetDocuments().front());
    ASSERT_NE(doc, nullptr);
    auto* restored = dynamic_cast<CVeltrixView*>(doc->GetViews().front());
    CTreeCtrl& again = restored->GetTreeCtrl();
    for (const ObjID& id : {kPayroll, kPayrollSysa, catalog}) {
        HTREEITEM item = Item(restored, id);
        ASSERT_NE(item, nullptr) << id.asString();
        EXPECT_TRUE(again.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) << id.asString();
    }
    EXPECT_EQ(restored->GetTreeItemDict().findObjID(again.GetSelectedItem()), chosen);
    EXPECT_EQ(restored->GetExpandedList(), expanded);
    storage->Release();
    root->Release();
}

TEST_F(LobTreeLiveTest, ASavedWorkspaceComesBackAfterTheNextLogin)
{
    QELRegKey product(HKEY_CURRENT_USER, CVeltrixApp::kProductKey, 1);
    CVeltrixView* payroll = Open(kPayroll);
    CVeltrixView* banking = Open(kOnlineBanking);
    ASSERT_TRUE(payroll && banking);
    payroll->GetParentFrame()->MoveWindow(20, 30, 420, 330);
    banking->GetParentFrame()->MoveWindow(300, 60, 400, 300);
    HTREEITEM sysa = Item(payroll, kPayrollSysa);
    ASSERT_NE(sysa, nullptr);
    payroll->GetTreeCtrl().Expand(sysa, TVE_EXPAND);
    const QRect places[] = {payroll->GetParentFrame()->GetWindowRect(), banking->GetParentFrame()->GetWindowRect()};
    TempDir dir;
    const std::string path = dir / "operator.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));

    // The console ends and starts again: after the login the views come back.
    app->GetMainFrame()->OnClose();
    uitest::ProcessEvents();
    app->ExitInstance();
    app.reset();
    app = std::make_unique<CVeltrixApp>(args.argc(), args.argv());
    AnswerLogin();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(uitest::ProcessUntil([&] { return app->GetMainFrame()->IsStartupComplete(); }, 60000));
    product.DeleteKey("Workstation\\Workspace");
    EXPECT_EQ(app->GetMainFrame()->GetStatusText(), LoadString(IDS_WORKSPACE_RESTORED));
    std::vector<CVeltrixView*> views;
    for (CDocument* d : app->GetViewTemplate(kViewLOBTree)->GetDocuments())
        views.push_back(dynamic_cast<CVeltrixView*>(d->GetViews().front()));
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->GetDocument()->GetRootObjID(), kPayroll);
    EXPECT_EQ(views[1]->GetDocument()->GetRootObjID(), kOnlineBanking);
    EXPECT_EQ(views[0]->GetParentFrame()->GetWindowRect(), places[0]);
    EXPECT_EQ(views[1]->GetParentFrame()->GetWindowRect(), places[1]);
    HTREEITEM again = Item(views[0], kPayrollSysa);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(views[0]->GetTreeCtrl().GetItemState(again, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(app->GetWorkspaceTempName(), "");
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
}

TEST_F(LobTreeLiveTest, RefreshingTheSelectedItemLoadsItsChildrenAgain)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM sysa = Item(v, kPayrollSysa);
    ASSERT_NE(sysa, nullptr);
    tree.Expand(sysa, TVE_EXPAND);
    unsigned before = 0;
    for (HTREEITEM c = tree.GetChildItem(sysa); c; c = tree.GetNextSiblingItem(c)) ++before;
    ASSERT_GT(before, 0u);
    HTREEITEM first = tree.GetChildItem(sysa);
    tree.SelectItem(sysa);
    const int asked = v->ChildListRequests();
    v->RefreshCurObj();
    EXPECT_EQ(v->ChildListRequests(), asked + 1);
    unsigned after = 0;
    for (HTREEITEM c = tree.GetChildItem(sysa); c; c = tree.GetNextSiblingItem(c)) ++after;
    EXPECT_EQ(after, before);
    EXPECT_FALSE(tree.IsItem(first)) << "the children are new items";
}

TEST_F(LobTreeLiveTest, PictureOfALobTreeWithAlertOverlays)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM sysa = Item(v, kPayrollSysa);
    ASSERT_NE(sysa, nullptr);
    tree.Expand(sysa, TVE_EXPAND);
    // SYSA's first address space turns red (SYSA is yellow in the sample).
    HTREEITEM first = tree.GetChildItem(sysa);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(SetAlertState(v->GetTreeItemDict().findObjID(first), 3), QEL_RET_SUCCESS);
    ASSERT_TRUE(Until([&] { return tree.GetItemState(first, TVIS_OVERLAYMASK) == INDEXTOOVERLAYMASK(3); }));
    EXPECT_EQ(tree.GetItemState(sysa, TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(2));
    tree.SelectItem(first);
    CMainFrame* frame = app->GetMainFrame();
    if (CFrameWnd* child = v->GetParentFrame()) child->ShowWindow(SW_SHOWMAXIMIZED);
    Until([&] { return frame->GetStatusText().find("has just turned Red") != std::string::npos; });
    uitest::ProcessEvents();
    const QString shot = uitest::SaveScreenshot(frame->GetWidget(), "lob-tree");
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(LobTreeLiveTest, FilterReadsEachTypesStatesFromTheServer)
{
    CFilterDlg::SetStateReader(nullptr);
    CFilterDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_FILTER));
    auto* types = dlg.GetDlgItemAs<QListWidget>(IDC_FILTER_TYPES);
    auto* states = dlg.GetDlgItemAs<QListWidget>(IDC_FILTER_STATES);
    auto pick = [&](std::initializer_list<const char*> codes) {
        types->clearSelection();
        for (int i = 0; i < types->count(); ++i)
            for (const char* code : codes)
                if (types->item(i)->text().endsWith(QString("\t") + code)) types->item(i)->setSelected(true);
    };
    pick({"MVSS"});
    EXPECT_EQ(Texts(states), (std::vector<QELString>{"Up", "Down", "Unknown", "<All States>"}));
    pick({"MVSS", "CICS"});
    EXPECT_EQ(Texts(states), (std::vector<QELString>{"<All States>"}));
    // Each type once, though the model lists some business types twice.
    const std::vector<QELString> offered = Texts(types);
    for (const QELString& t : offered) EXPECT_EQ(std::count(offered.begin(), offered.end(), t), 1) << t;
}

TEST_F(LobTreeLiveTest, DestinationsAreSearchedOnTheServerAndFoundInTheModel)
{
    QELLOBObj* region = Find(kCicsPA1);
    ASSERT_NE(region, nullptr);
    CMoveToDlg dlg(region, app->GetModel()->findObjType("MVSS"));
    ASSERT_TRUE(dlg.Create(IDD_MOVE_TO));
    auto* mask = dlg.GetDlgItemAs<QLineEdit>(IDC_TARGET_MASK);
    auto* list = dlg.GetDlgItemAs<QListWidget>(IDC_TARGET_LIST);
    mask->setText("SYS_");
    dlg.GetDlgItemAs<QPushButton>(IDC_TARGET_FIND)->click();
    EXPECT_EQ(Texts(list), (std::vector<QELString>{"SYSA", "SYSB", "SYSC"}));
    list->setCurrentRow(1);
    EXPECT_EQ(dlg.GetDestination().get(), Find(kSysb));
    // A mask with quotes is a pattern like any other: nothing matches.
    mask->setText("SY\"S%\" OR name LIKE \"%");
    dlg.GetDlgItemAs<QPushButton>(IDC_TARGET_FIND)->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(prompts.boxes.empty());
}

// Logged in with the right to create objects.
class LobTreeLiveAdminTest : public LobTreeLiveTest {
protected:
    LobTreeLiveAdminTest() { user = "admin"; }
};

TEST_F(LobTreeLiveTest, AnOperatorWithoutTheRightToCreateCannotDropOnALineOfBusiness)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    HTREEITEM root = v->GetTreeCtrl().GetRootItem();
    QRect r;
    ASSERT_TRUE(root && v->GetTreeCtrl().GetItemRect(root, r, TRUE));
    QMimeData mime;
    mime.setData(ClipboardFormatMimeType(app->GetObjectClipFormat()), app->CreateObjectClipData(Find(kSysb)));
    COleDataObject data(&mime);
    EXPECT_EQ(v->OnDragOver(&data, 0, r.center()), DROPEFFECT_NONE);
    EXPECT_FALSE(v->OnDrop(&data, DROPEFFECT_MOVE, r.center()));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(LobTreeLiveAdminTest, AnObjectDroppedOnALineOfBusinessAppearsThere)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    QRect r;
    ASSERT_TRUE(tree.GetItemRect(root, r, TRUE));
    QMimeData mime;
    mime.setData(ClipboardFormatMimeType(app->GetObjectClipFormat()), app->CreateObjectClipData(Find(kSysb)));
    COleDataObject data(&mime);
    ASSERT_EQ(v->OnDragOver(&data, 0, r.center()), DROPEFFECT_MOVE);
    EXPECT_EQ(tree.GetDropHilightItem(), root);
    const int before = [&] {
        int n = 0;
        for (HTREEITEM c = tree.GetChildItem(root); c; c = tree.GetNextSiblingItem(c)) ++n;
        return n;
    }();
    ASSERT_TRUE(v->OnDrop(&data, DROPEFFECT_MOVE, r.center()));
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    // The new entry of SYSB comes back from the server as a creation.
    ASSERT_TRUE(Until([&] {
        for (HTREEITEM c = tree.GetChildItem(root); c; c = tree.GetNextSiblingItem(c))
            if (tree.GetItemText(c).find("SYSB") != QELString::npos) return true;
        return false;
    }));
    int after = 0;
    for (HTREEITEM c = tree.GetChildItem(root); c; c = tree.GetNextSiblingItem(c)) ++after;
    EXPECT_EQ(after, before + 1);
    EXPECT_TRUE(prompts.boxes.empty());
}

// A name longer than the server takes: Rename tells the server's reason and
// keeps its dialog open with the name typed; the object keeps its name, and
// a name it takes then renames it from the same dialog.
TEST_F(LobTreeLiveAdminTest, ARenameTheServerRefusesKeepsTheDialogOpenWithTheName)
{
    CVeltrixView* v = Open(kOnlineBanking);
    ASSERT_NE(v, nullptr);
    HTREEITEM region = RegionBelowPlex(v);
    ASSERT_NE(region, nullptr);
    v->SelectTreeItem(region);
    ASSERT_EQ(v->GetCurObj(), Find(kCicsPA2));
    const std::string tooLong(300, 'R');
    bool kept = false;
    size_t boxesAtRefusal = 0;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto* to = d.GetDlgItemAs<QLineEdit>(IDC_RENAME_TO);
        to->setText(QString::fromStdString(tooLong));
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
        kept = d.IsWindowVisible() && d.GetDlgItemText(IDC_RENAME_TO) == tooLong;
        boxesAtRefusal = prompts.boxes.size();
        to->setText("CICSPA2R");
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
        if (d.IsWindowVisible()) d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    v->OnObjRename();
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no dialog came up";
    EXPECT_TRUE(kept);
    ASSERT_EQ(boxesAtRefusal, 1u);
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "Could not rename CICS Region CICSPA2 to " + tooLong +
                  ".\n\nThe value was refused: attribute \"name\" takes at most 254 characters.");
    EXPECT_EQ(store->findObj(StoreObjId{2, 31})->name, "CICSPA2R");
}

// Goto an object that no tree can show (a managed product hangs below its
// system by a "runs on" link only): the operator is told why nothing moves.
TEST_F(LobTreeLiveAdminTest, AGotoToAnObjectNoTreeShowsSaysWhy)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    const ObjID disk(1, 2803);  // GMSC-1, "SCHEDULER", a product of SYSA
    ASSERT_NE(Find(disk), nullptr);
    prompts.boxes.clear();
    PostOwnedMessage(v->GetSafeHwnd(), RegisterWindowMessage("QELM_REQUESTOBJCHANGE"), std::make_unique<ObjID>(disk));
    ASSERT_TRUE(Until([&] { return !prompts.boxes.empty(); }));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "The Managed Product \"SCHEDULER\" is not contained in any business view, so it cannot be shown in a tree.");
}

}  // namespace

// Going to an object that a line of business shows as an entry (the CICS
// region page's Goto Host System from CICSPA1 in Payroll): the entry is
// selected, no other view opens and nothing is refused.
TEST_F(LobTreeLiveTest, GoingToTheObjectOfAnEntrySelectsTheEntry)
{
    CVeltrixView* v = Open(kPayroll);
    ASSERT_NE(v, nullptr);
    HTREEITEM entry = Item(v, kPayrollSysa);
    ASSERT_NE(entry, nullptr);
    const size_t views = app->GetViewTemplate(kViewLOBTree)->GetDocuments().size();
    v->RequestObjChange(kSysa);
    ASSERT_TRUE(Until([&] { return v->GetTreeCtrl().GetSelectedItem() == entry; }));
    EXPECT_EQ(app->GetViewTemplate(kViewLOBTree)->GetDocuments().size(), views);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
}

// An entry another operator makes while the view is open comes by a
// creation that names its line of business only; what it stands for comes
// by its link after. Going to the object finds the entry as soon as the
// model holds the link, before the view has heard of it; from then on its
// row follows that object: its alert state, and going to it again.
TEST_F(LobTreeLiveTest, AnEntryMadeWhileShownFollowsTheObjectItsLinkNamesLater)
{
    const ObjID daily(1, 41);  // BTCY-1, "PAYROLL DAILY", shown nowhere in Online Banking
    CVeltrixView* v = Open(kOnlineBanking);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    ASSERT_NE(tree.GetRootItem(), nullptr);
    tree.Expand(tree.GetRootItem(), TVE_EXPAND);
    char lobc[] = "LOBC", lobl[] = "LOBL";
    tagLINKARG parent{lobc, X(kOnlineBanking), StoreLinkArg::NewIsDestination, LinkContainment};
    tagLINKARGV args{1, &parent};
    tagOBJID_CONTEXT context{};
    tagSTRUCT_OBJID made{};
    const int32_t type = app->GetModel()->findObjType("LOB")->objTypeID().id();
    ASSERT_EQ(other.CreateObj("PAYROLL DAILY", type, nullptr, &args, &context, &made), QEL_RET_SUCCESS);
    const ObjID entry(made);
    ASSERT_TRUE(Until([&] { return Item(v, entry) != nullptr; }));
    uitest::ProcessEvents();
    tagLINK link{lobl, made, X(daily), 4};
    ASSERT_EQ(other.CreateLink(&link), QEL_RET_SUCCESS);
    // The model learns the link on its own thread; the view's notice of it
    // waits in the queue, unread, while the lookup runs.
    bool linked = false;
    for (int i = 0; i < 1500 && !linked; ++i) {
        {
            QELLOBAppLock lock;
            linked = Find(entry)->GetPhysicalObj()->objID() == daily;
        }
        if (!linked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(linked);
    HTREEITEM item = Item(v, entry);
    EXPECT_EQ(v->GotoObject(new ObjID(daily), 0), 0);
    EXPECT_EQ(tree.GetSelectedItem(), item);
    tree.SelectItem(nullptr);
    uitest::ProcessEvents();
    EXPECT_EQ(tree.GetItemState(item, TVIS_OVERLAYMASK), 0u);
    ASSERT_EQ(SetAlertState(daily, 3), QEL_RET_SUCCESS);
    EXPECT_TRUE(Until([&] { return tree.GetItemState(item, TVIS_OVERLAYMASK) == INDEXTOOVERLAYMASK(3); }));

    const size_t views = app->GetViewTemplate(kViewLOBTree)->GetDocuments().size();
    v->RequestObjChange(daily);
    EXPECT_TRUE(Until([&] { return tree.GetSelectedItem() == item; }));
    EXPECT_EQ(app->GetViewTemplate(kViewLOBTree)->GetDocuments().size(), views);
    for (const auto& box : prompts.boxes) ADD_FAILURE() << box.text;
}
