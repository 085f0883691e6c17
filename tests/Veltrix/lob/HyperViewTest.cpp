// The hyper view against the stand-in servers in this process, with the
// sample enterprise: a line of business with red and yellow objects drawn
// in the disk, titles, the filter, search, spacing, expansion on demand,
// a focus change, a root that cannot run the method, and the mouse on a
// node: its object's menu and its properties.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDockWidget>
#include <QDragMoveEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QMenu>
#include <QSlider>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>

// First: its automation types come before the storage macros.
#include "../InsertNewSupport.h"

#include "CDocTemplate.h"
#include "CHyperView.h"
#include "CHyperViewData.h"
#include "CHyperViewDataItem.h"
#include "CHyperViewChildWnd.h"
#include "CHyperViewDialogBar.h"
#include "CMainFrame.h"
#include "CQELDocument.h"
#include "CQELPropertySheet.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "QELLOBAppLock.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "StreamIO.h"
#include "TreeBrowser.h"
#include "subStorage.h"
#include "subStream.h"
#include "ViewType.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

class HyperViewTest : public viewtest::AdminConsoleTest {
protected:
    static CHyperView* Open(const RPQELLOBObj& obj, const QELString& method = QELString(), bool resize = true)
    {
        if (!obj) return nullptr;
        const size_t before = s_app->GetViewTemplate(kViewHyper)->GetDocuments().size();
        s_app->SetPendingAdditionalInfo(method);
        if (!s_app->OpenViewOfObject(kViewHyper, obj)) return nullptr;
        auto docs = s_app->GetViewTemplate(kViewHyper)->GetDocuments();
        if (docs.size() != before + 1) return nullptr;
        auto views = docs.back()->GetViews();
        auto* view = views.empty() ? nullptr : dynamic_cast<CHyperView*>(views.front());
        if (view) {
            if (resize) view->GetParentFrame()->MoveWindow(10, 10, 900, 760);
            view->Control()->SetAnimated(false);
            uitest::ProcessEvents();
        }
        return view;
    }
    // The node of the visible item named `name`; 0 when not shown.
    static int NodeNamed(CHyperView* v, const char* name)
    {
        for (int node : v->Control()->Nodes())
            if (CHyperViewDataItem* item = v->ItemOfNode(node); item && item->name() == name) return node;
        return 0;
    }

    uitest::PromptRecorder prompts;
};

TEST_F(HyperViewTest, ALineOfBusinessIsDrawnWithItsStatesAndFocusMovesInTheDisk)
{
    // At the size the view opens, as its pictures show it.
    CHyperView* v = Open(Obj("LOB", "Online Banking"), QELString(), false);
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    EXPECT_EQ(v->MethodName(), "GetDescendents");
    EXPECT_EQ(v->StructureUpdates(), 1);
    EXPECT_EQ(v->GetDocument()->GetTitle().rfind("HyperView - ", 0), 0u) << v->GetDocument()->GetTitle();
    // The root is the line of business; its entries below it.
    CHyperViewDataItem* root = v->ItemOfNode(tb->Root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Online Banking");
    const int plex = NodeNamed(v, "PLEXPROD"), region = NodeNamed(v, "CICSPA2");
    ASSERT_NE(plex, 0);
    ASSERT_NE(region, 0);
    EXPECT_EQ(tb->Parent(plex), tb->Root());
    EXPECT_EQ(tb->FillColor(plex), 0x0000FFu) << "red";
    EXPECT_EQ(tb->FillColor(region), 0x00FFFFu) << "yellow";
    EXPECT_TRUE(tb->TypeLabel(plex).startsWith("CICSPlex"));
    uitest::SaveScreenshot(v->GetParentFrame()->GetWidget(), "hyper-view");

    // A left click with Ctrl makes the node current and brings it to the centre.
    QPoint at = tb->NodeRect(plex).center().toPoint();
    QTest::mouseClick(tb, Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_EQ(v->CurrentNode(), v->ItemOfNode(plex));
    EXPECT_NEAR(std::abs(tb->DiskPosition(plex)), 0.0, 1e-9);
    EXPECT_GT(std::abs(tb->DiskPosition(tb->Root())), 0.1);
    EXPECT_EQ(v->GetCurObj(), Obj("LOB", "PLEXPROD").get());
    uitest::SaveScreenshot(v->GetParentFrame()->GetWidget(), "hyper-view-focus");
}

// The alert-state boxes are labelled by the states' pictures, beside each
// box, not by texts: red, yellow and green, in that order from the top.
TEST_F(HyperViewTest, TheAlertStateBoxesAreLabelledByTheStatesPictures)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    uitest::ProcessEvents();
    struct Case {
        int picture, check;
        const char* name;
        int hue;  // of the picture's most coloured pixel, in degrees
    };
    int above = -1;
    for (const Case& c : {Case{2580, IDC_HYPER_SHOW_RED, "Red", 0}, Case{2581, IDC_HYPER_SHOW_YELLOW, "Yellow", 50},
                          Case{2582, IDC_HYPER_SHOW_GREEN, "Green", 128}}) {
        SCOPED_TRACE(c.name);
        auto* picture = qobject_cast<QLabel*>(v->GetDlgItem(c.picture));
        auto* box = qobject_cast<QCheckBox*>(v->GetDlgItem(c.check));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(box->toolTip(), c.name);
        const QImage image = picture->pixmap().toImage();
        ASSERT_FALSE(image.isNull());
        QColor most;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor px = image.pixelColor(x, y); px.alpha() > 200 && px.saturation() > most.saturation())
                    most = px;
        const int hue = most.hue();
        EXPECT_LE(std::min(std::abs(hue - c.hue), 360 - std::abs(hue - c.hue)), 25) << hue;
        // The picture stands beside its box, the rows one below the other.
        const QRect p = picture->geometry(), b = box->geometry();
        EXPECT_TRUE(p.top() < b.bottom() && b.top() < p.bottom());
        EXPECT_GT(p.top(), above);
        above = p.bottom();
    }
}

TEST_F(HyperViewTest, TheFilterHidesRedNodesUnlessTheyLeadToShownOnes)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    const int before = v->Control()->NodeCount();
    // Red PLEXPROD leads to its regions below; green and yellow stay.
    v->SetFilterFlag(CHyperViewData::kShowRed, false);
    EXPECT_EQ(v->IsDlgButtonChecked(IDC_HYPER_SHOW_RED), 0);
    for (int node : v->Control()->Nodes()) {
        CHyperViewDataItem* item = v->ItemOfNode(node);
        if (!item || item->alertState() != 3) continue;
        EXPECT_TRUE(v->VisibleTable()->HasChildInTable(item)) << item->name() << " is red and shows nothing below";
    }
    EXPECT_LT(v->Control()->NodeCount(), before);
    v->SetFilterFlag(CHyperViewData::kShowRed, true);
    EXPECT_EQ(v->Control()->NodeCount(), before);
    EXPECT_NE(NodeNamed(v, "PLEXPROD"), 0);
}

TEST_F(HyperViewTest, SearchMarksMatchesInAnyCaseAndSpacingStepsByATenth)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    v->SetDlgItemText(IDC_HYPER_NAME_SEARCH, "cics");
    v->ApplySearch();
    int found = 0;
    for (int node : v->Control()->Nodes())
        if (v->Control()->IsFound(node)) {
            ++found;
            EXPECT_NE(QString::fromStdString(v->ItemOfNode(node)->name()).toUpper().indexOf("CICS"), -1);
        }
    EXPECT_GT(found, 0);
    EXPECT_TRUE(v->Control()->IsFound(NodeNamed(v, "CICSPA2")));
    v->SetDlgItemText(IDC_HYPER_NAME_SEARCH, QELString(300, 'x'));
    v->ApplySearch();
    EXPECT_FALSE(v->Control()->IsFound(NodeNamed(v, "CICSPA2")));

    // "Object Type Names" off: the nodes show their names alone, and back.
    const int plex = NodeNamed(v, "PLEXPROD");
    ASSERT_TRUE(v->Control()->ShownText(plex).startsWith("CICSPlex"));
    v->SendMessage(WM_COMMAND, ID_VIEW_OBJTYPE_NAMES, 0);
    EXPECT_EQ(v->Control()->ShownText(plex).trimmed(), "PLEXPROD");
    EXPECT_FALSE(v->GetShowTypeNames());
    v->SendMessage(WM_COMMAND, ID_VIEW_OBJTYPE_NAMES, 0);
    EXPECT_TRUE(v->Control()->ShownText(plex).startsWith("CICSPlex"));

    v->SetNodeSpacing(5);
    EXPECT_NEAR(v->SpacingFactor(), std::pow(1.1, 5), 1e-12);
    EXPECT_NEAR(v->Control()->Spacing(), std::pow(1.1, 5), 1e-12);
    v->SetNodeSpacing(0);
    EXPECT_NEAR(v->SpacingFactor(), 1.0, 1e-12);
}

TEST_F(HyperViewTest, ExpandingANodeLoadsItsChildrenOnce)
{
    CHyperView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    // Nodes at the loaded depth whose objects have children wait collapsed
    // with a placeholder.
    int waiting = 0;
    for (int node : tb->Nodes())
        if (CHyperViewDataItem* item = v->ItemOfNode(node); item && item->placeholderNodeId()) {
            waiting = node;
            break;
        }
    ASSERT_NE(waiting, 0);
    EXPECT_FALSE(tb->IsExpanded(waiting));
    const QString key = tb->Key(waiting);
    const size_t children = tb->Children(waiting).size();
    EXPECT_EQ(children, 1u) << "the placeholder";
    tb->SetExpanded(waiting, true);
    CHyperViewDataItem* item = v->ItemOfNode(waiting);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->placeholderNodeId(), 0);
    EXPECT_TRUE(item->childrenLoaded());
    std::vector<int> loaded = tb->Children(waiting);
    ASSERT_FALSE(loaded.empty());
    for (int c : loaded) {
        ASSERT_NE(v->ItemOfNode(c), nullptr);
        EXPECT_EQ(tb->Key(c).section('.', 0, -2), key);
    }
    // Collapsing and expanding again asks nothing more and adds nothing.
    tb->SetExpanded(waiting, false);
    tb->SetExpanded(waiting, true);
    EXPECT_EQ(tb->Children(waiting).size(), loaded.size());
}

TEST_F(HyperViewTest, ARequestedObjectBelowNodesNotYetOpenedIsReachedSelectedAndFocused)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    // An object two levels below a node whose children are not loaded yet.
    auto idOf = [](const StoreObject& o) {
        return ObjID(static_cast<uint32_t>(o.id.no), static_cast<uint16_t>(o.id.cls));
    };
    auto childrenOf = [&](const ObjID& id) {
        std::vector<StoreObject> objects;
        std::vector<StoreLink> links;
        s_store->childList(StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())},
                           objects, links);
        return objects;
    };
    CHyperViewDataItem* waiting = nullptr;
    ObjID target;
    std::string targetName;
    for (int node : tb->Nodes()) {
        CHyperViewDataItem* item = v->ItemOfNode(node);
        if (!item || !item->placeholderNodeId()) continue;
        const ObjID of = item->StandsFor().isNull() ? item->GetObjID() : item->StandsFor();
        for (const StoreObject& child : childrenOf(of)) {
            std::vector<StoreObject> below = childrenOf(idOf(child));
            if (below.empty()) continue;
            waiting = item;
            target = idOf(below.front());
            targetName = below.front().name;
            // The model knows the parents on the way up, as after loading
            // the objects' parent links.
            QELLOBAppLock lock;
            QELLOBApp* model = s_app->GetModel();
            QELAbstractObj* t = model->findObj(target);
            QELAbstractObj* c = model->findObj(idOf(child));
            QELAbstractObj* o = model->findObj(of);
            ASSERT_TRUE(t && c && o);
            t->setParent(c);
            c->setParent(o);
            break;
        }
        if (waiting) break;
    }
    ASSERT_NE(waiting, nullptr) << "the sample has an object two levels below a node not yet opened";
    ASSERT_EQ(NodeNamed(v, targetName.c_str()), 0);
    const int waitingNode = waiting->nodeId();

    v->RequestObjChange(target);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return v->CurrentNode() && v->CurrentNode()->GetObjID() == target; }, 5000));
    const int node = v->CurrentNode()->nodeId();
    ASSERT_NE(node, 0);
    EXPECT_EQ(tb->Parent(tb->Parent(node)), waitingNode);
    for (int p = tb->Parent(node); p; p = tb->Parent(p)) {
        EXPECT_TRUE(tb->IsExpanded(p)) << tb->Key(p).toStdString();
    }
    EXPECT_NEAR(std::abs(tb->DiskPosition(node)), 0.0, 1e-9) << "in focus";
    EXPECT_EQ(v->CurrentObjID(), target);

    // An object outside the tree and the null id change nothing.
    EXPECT_EQ(v->GoToObject(Obj("LOB", "Trading")->objID()), -1);
    EXPECT_EQ(v->GoToObject(ObjID()), -1);
    EXPECT_EQ(v->CurrentObjID(), target);
}

TEST_F(HyperViewTest, TitlesFollowTheMethodAndARootThatCannotRunItShowsError)
{
    CHyperView* impact = Open(Obj("MVSS", "SYSB"), "GetDependencies");
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->StructureUpdates(), 0);
    EXPECT_EQ(impact->GetDocument()->GetTitle().rfind("Business Impact - ", 0), 0u);
    EXPECT_NE(NodeNamed(impact, "Trading"), 0);
    // One line of business depends on the file: at the size the view opens
    // its box stands clear of the file's.
    CHyperView* one = Open(Obj("DSN", "PAY.SYSA.MASTER.FILE"), "GetDependencies", false);
    ASSERT_NE(one, nullptr);
    const int payroll = NodeNamed(one, "Payroll");
    ASSERT_NE(payroll, 0);
    EXPECT_FALSE(one->Control()->NodeRect(payroll).intersects(one->Control()->NodeRect(one->Control()->Root())));
    uitest::SaveScreenshot(one->GetParentFrame()->GetWidget(), "hyper-view-business-impact");

    CHyperView* bad = Open(Obj("LOBC", "Lines of Business"));
    ASSERT_NE(bad, nullptr);
    ASSERT_FALSE(prompts.boxes.empty());
    EXPECT_EQ(prompts.boxes.back().text, "The LOBC object cannot execute the method GetDescendents");
    EXPECT_EQ(bad->Control()->Label(bad->Control()->Root()), "Error");
    EXPECT_EQ(bad->Control()->FillColor(bad->Control()->Root()), 0x0000FFu);
    EXPECT_EQ(bad->NodeTable(), nullptr);
    EXPECT_EQ(bad->VisibleTable(), nullptr);
    EXPECT_EQ(bad->Control()->NodeCount(), 1);
}

}  // namespace

namespace {

// A notification as the model's notification server hands it to the
// application's callbacks.
void NotifyAttr(CVeltrixApp* app, const ObjID& id, const char* name, const QELVariant& v)
{
    QELLOBApp* model = app->GetModel();
    const uint32_t attr = model->stringToId(name);
    tagQELVARIANT value{};
    v.fromTargetToXmit(&value);
    tagOBJATTRCHANGE change{};
    id.fromTargetToXmit(&change.id);
    change.attrID = static_cast<int32_t>(attr);
    change.value = &value;
    tagOBJATTRCHANGEV rec{1, &change};
    {
        QELLOBAppLock lock;
        model->callCallbacks(QELLOBApp::NotifyObjAttrsChangeCallback, &rec);
    }
    QELVariant::freeXmit(&value);
}

void NotifyAlertState(CVeltrixApp* app, const ObjID& id, int state)
{
    const QELString path = "GENC/STCR-1/ALRS-" + std::to_string(state) + "/T/Desc";
    NotifyAttr(app, id, "AlertState", QELVariant::fromText(QELV_QELLinkAttribute, path));
}

void NotifyDeleted(CVeltrixApp* app, const ObjID& id)
{
    tagSTRUCT_OBJID x{};
    id.fromTargetToXmit(&x);
    tagOBJIDV rec{1, &x};
    QELLOBAppLock lock;
    app->GetModel()->callCallbacks(QELLOBApp::NotifyDeleteObjCallback, &rec);
}

// The model's notice of a created object: its record with one parent link.
void NotifyCreated(CVeltrixApp* app, const ObjID& id, const char* name, const ObjID& parent, const char* linkType)
{
    tagLINK link{};
    link.linkType = const_cast<char*>(linkType);
    parent.fromTargetToXmit(&link.src);
    id.fromTargetToXmit(&link.dst);
    tagLINKV parents{1, &link};
    tagLOB lob{};
    lob.name = const_cast<char*>(name);
    id.fromTargetToXmit(&lob.id);
    lob.parentLinks = &parents;
    tagCREATEOBJNOTIFY item{&lob, nullptr};
    tagCREATEOBJNOTIFYV rec{1, &item};
    QELLOBAppLock lock;
    app->GetModel()->callCallbacks(QELLOBApp::NotifyCreateObjCallback, &rec);
}

void NotifyRenamed(CVeltrixApp* app, const ObjID& id, const char* name)
{
    tagRENAMEOBJNOTIFY item{};
    id.fromTargetToXmit(&item.id);
    item.newName = const_cast<char*>(name);
    tagRENAMEOBJNOTIFYV rec{1, &item};
    QELLOBAppLock lock;
    app->GetModel()->callCallbacks(QELLOBApp::NotifyRenameObjCallback, &rec);
}

// The model's notice of one link made or removed (the callback's name says which).
void NotifyLink(CVeltrixApp* app, const char* callback, const char* linkType, const ObjID& src, const ObjID& dst)
{
    tagLINK link{};
    link.linkType = const_cast<char*>(linkType);
    src.fromTargetToXmit(&link.src);
    dst.fromTargetToXmit(&link.dst);
    link.flags = 3;
    tagLINKV rec{1, &link};
    QELLOBAppLock lock;
    app->GetModel()->callCallbacks(callback, &rec);
}

// The places of an object in the node table, by their parents' objects.
std::vector<ObjID> ParentsOf(CHyperViewData* t, const ObjID& id)
{
    std::vector<ObjID> parents;
    for (CHyperViewDataItem* i : t->FindAllByObjID(id))
        if (const CHyperViewDataItem* p = t->FindParent(i)) parents.push_back(p->GetObjID());
    std::sort(parents.begin(), parents.end());
    return parents;
}

// The nodes of the browser that show the object.
int NodesOf(CHyperView* v, const ObjID& id)
{
    int n = 0;
    for (int node : v->Control()->Nodes())
        if (CHyperViewDataItem* i = v->ItemOfNode(node); i && i->GetObjID() == id) ++n;
    return n;
}

}  // namespace

TEST_F(HyperViewTest, ARenameRelabelsTheShownNodeAndAHiddenOneShowsTheNewNameOnceShown)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    // A shown node: its object's name and its label change in place.
    const int region = NodeNamed(v, "CICSPA2");
    ASSERT_NE(region, 0);
    CHyperViewDataItem* shown = v->ItemOfNode(region);
    const ObjID regionObj = shown->StandsFor().isNull() ? shown->GetObjID() : shown->StandsFor();
    NotifyRenamed(s_app, regionObj, "CICSPA2X");
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodeNamed(v, "CICSPA2X") == region; }, 5000));
    EXPECT_TRUE(tb->Label(region).contains("CICSPA2X")) << tb->Label(region).toStdString();
    EXPECT_EQ(NodeNamed(v, "CICSPA2"), 0);

    // A node the filter hides is renamed in the node table; shown again, it
    // has the new name.
    v->SetFilterFlag(CHyperViewData::kShowRed, false);
    const ObjID console = Obj("SMSM", "OPS-CONSOLE-01")->objID();
    NotifyAlertState(s_app, console, 3);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodeNamed(v, "OPS-CONSOLE-01") == 0; }, 5000));
    // The line of business shows the console by its entry, which takes
    // the name.
    auto named = [&](const char* name) {
        for (CHyperViewData* t = v->NodeTable(); t; t = t->childTable())
            for (CHyperViewDataItem* i = t->firstItem(); i; i = i->next())
                if ((i->StandsFor() == console || i->GetObjID() == console) && i->name() == name) return true;
        return false;
    };
    ASSERT_TRUE(named("OPS-CONSOLE-01"));
    NotifyRenamed(s_app, console, "OPS-CONSOLE-09");
    ASSERT_TRUE(uitest::ProcessUntil([&] { return named("OPS-CONSOLE-09"); }, 5000));
    EXPECT_EQ(NodeNamed(v, "OPS-CONSOLE-09"), 0) << "still hidden";
    NotifyAlertState(s_app, console, 2);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodeNamed(v, "OPS-CONSOLE-09") != 0; }, 5000));
    EXPECT_TRUE(tb->Label(NodeNamed(v, "OPS-CONSOLE-09")).contains("OPS-CONSOLE-09"));
    EXPECT_EQ(NodeNamed(v, "OPS-CONSOLE-01"), 0);
}

// A link of the tree made from a shown node adds its destination there; one
// removed takes the destination away below its source only, while its twin
// below another parent stays, and the current node stays current. Links of
// a type that places nothing in the tree change nothing.
TEST_F(HyperViewTest, ALinkMadeAddsItsDestinationAndALinkRemovedTakesItAwayBelowItsSourceOnly)
{
    CHyperView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    CHyperViewData* t = v->NodeTable();
    const ObjID trading = Obj("LOB", "Trading")->objID();
    const ObjID sysb = Obj("LOB", "SYSB")->objID(), unixhost3 = Obj("LOB", "unixhost3")->objID();
    const ObjID plex = Obj("LOB", "PLEXPROD")->objID();  // an entry of Online Banking
    ASSERT_TRUE(t->FindAllByObjID(plex).empty());
    // SYSB's entry twice: below Trading and, grafted, below unixhost3's entry.
    CHyperViewDataItem* host = t->FindByObjID(unixhost3);
    ASSERT_NE(host, nullptr);
    host->SetChildrenLoaded(1);
    ASSERT_EQ(t->AddObject(Obj("LOB", "SYSB").get(), Obj("LOB", "unixhost3").get()), 1);
    v->ApplyFilter();
    ASSERT_EQ(ParentsOf(t, sysb), (std::vector<ObjID>{std::min(trading, unixhost3), std::max(trading, unixhost3)}));
    ASSERT_EQ(NodesOf(v, sysb), 2);

    // Of a type that places nothing ("CMPX"): nothing is added or removed.
    // The notices are handled in order: once a later one shows, these were.
    NotifyLink(s_app, QELLOBApp::NotifyCreateLinksCallback, "CMPX", trading, plex);
    NotifyLink(s_app, QELLOBApp::NotifyDeleteLinksCallback, "CMPX", trading, sysb);
    NotifyLink(s_app, QELLOBApp::NotifyCreateLinksCallback, "LOBC", trading, plex);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodesOf(v, plex) == 1; }, 5000));
    EXPECT_EQ(ParentsOf(t, plex), std::vector<ObjID>{trading});
    EXPECT_EQ(NodesOf(v, sysb), 2);

    // The twin below unixhost3 is current; the link from Trading goes.
    CHyperViewDataItem* twin = nullptr;
    for (CHyperViewDataItem* i : t->FindAllByObjID(sysb))
        if (t->FindParent(i)->GetObjID() == unixhost3) twin = i;
    ASSERT_NE(twin, nullptr);
    const QELString twinKey = twin->key();
    v->SetCurrentNode(v->VisibleTable()->FindItem(twin));
    NotifyLink(s_app, QELLOBApp::NotifyDeleteLinksCallback, "LOBC", trading, sysb);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodesOf(v, sysb) == 1; }, 5000));
    EXPECT_EQ(ParentsOf(t, sysb), std::vector<ObjID>{unixhost3});
    ASSERT_NE(v->CurrentNode(), nullptr);
    EXPECT_EQ(v->CurrentNode()->key(), twinKey);

    // The link to the current node goes: no node is current.
    NotifyLink(s_app, QELLOBApp::NotifyDeleteLinksCallback, "LOBC", unixhost3, sysb);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodesOf(v, sysb) == 0; }, 5000));
    EXPECT_TRUE(t->FindAllByObjID(sysb).empty());
    EXPECT_EQ(v->CurrentNode(), nullptr);
    EXPECT_EQ(NodesOf(v, plex), 1);
}

// A business-impact view ("GetDependencies") keeps its structure while the
// model's objects and links are made and removed; renames and attribute
// changes still show.
TEST_F(HyperViewTest, ABusinessImpactViewKeepsItsNodesAgainstStructuralNoticesButFollowsRenamesAndStates)
{
    CHyperView* v = Open(Obj("MVSS", "SYSB"), "GetDependencies");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->StructureUpdates(), 0);
    CHyperViewData* t = v->NodeTable();
    const int node = NodeNamed(v, "Trading");
    ASSERT_NE(node, 0);
    const ObjID trading = v->ItemOfNode(node)->GetObjID();
    const CHyperViewDataItem* above = t->FindParent(t->FindByObjID(trading));
    ASSERT_NE(above, nullptr);
    const ObjID parent = above->GetObjID();
    const int nodes = v->Control()->NodeCount();
    const ObjID plex = Obj("LOB", "PLEXPROD")->objID();

    NotifyDeleted(s_app, trading);
    NotifyLink(s_app, QELLOBApp::NotifyDeleteLinksCallback, "LOBC", parent, trading);
    NotifyLink(s_app, QELLOBApp::NotifyCreateLinksCallback, "LOBC", trading, plex);
    NotifyCreated(s_app, plex, "PLEXPROD", trading, "LOBC");
    NotifyRenamed(s_app, trading, "Trading Desk");
    // Another state than it has: red, or yellow when it is red.
    const bool red = v->ItemOfNode(node)->alertState() == 3;
    NotifyAlertState(s_app, trading, red ? 2 : 3);
    const unsigned colour = red ? 0x00FFFFu : 0x0000FFu;
    ASSERT_TRUE(uitest::ProcessUntil([&] { return v->Control()->FillColor(node) == colour; }, 5000));
    EXPECT_EQ(NodeNamed(v, "Trading Desk"), node);
    EXPECT_EQ(v->Control()->NodeCount(), nodes);
    EXPECT_EQ(ParentsOf(t, trading), std::vector<ObjID>{parent});
    EXPECT_TRUE(t->FindAllByObjID(plex).empty());
}

// A notice that fails halfway (an entry whose record lacks the mark of its
// object's deletion) is logged, and the browser is filled again from the
// visible table, so that it shows what the tables hold.
TEST_F(HyperViewTest, ANoticeThatFailsIsLoggedAndTheBrowserIsFilledAgainFromTheTables)
{
    CHyperView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    const ObjID trading = Obj("LOB", "Trading")->objID();
    QELLOBApp* model = s_app->GetModel();
    QELLOBObj* broken = nullptr;
    {
        QELLOBAppLock lock;
        const ObjType* lob = model->findObjType("LOB");
        const ObjClassRow* row = model->objClass("LOB");
        ASSERT_TRUE(lob && row);
        QELVFieldV fields;
        fields.push_back(QELVField(model->stringToId("LinkedCID"), QELVariant("MVSS")));
        broken = model->createObjInMemory("Broken entry", *lob, fields, QELLinkArgV(), ObjID(90001, row->cno));
    }
    ASSERT_NE(broken, nullptr);
    // The browser no longer matches the tables.
    const int sysb = NodeNamed(v, "SYSB");
    ASSERT_NE(sysb, 0);
    const int nodes = tb->NodeCount();
    tb->RemoveNode(sysb);
    ASSERT_EQ(NodeNamed(v, "SYSB"), 0);

    QELLogCapture log;
    QELLog::SetStream(&log);
    NotifyLink(s_app, QELLOBApp::NotifyCreateLinksCallback, "LOBC", trading, broken->objID());
    const bool logged = uitest::ProcessUntil(
        [&] { return log.str().find("Caught exception in OnCreate callback in HyperView") != std::string::npos; }, 5000);
    QELLog::SetStream(nullptr);
    {
        QELLOBAppLock lock;
        model->deleteObjInMemory(broken);
    }
    ASSERT_TRUE(logged) << log.str();
    EXPECT_NE(NodeNamed(v, "SYSB"), 0) << "filled again";
    EXPECT_EQ(tb->NodeCount(), nodes);
    EXPECT_EQ(NodeNamed(v, "Broken entry"), 0);
}

TEST_F(HyperViewTest, ACreatedObjectIsAddedUnderItsShownParentOnlyByALinkOfTheTree)
{
    CHyperView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    CHyperViewData* t = v->NodeTable();
    const ObjID parent = Obj("LOB", "Trading")->objID(), entry = Obj("LOB", "unixhost3")->objID();
    ASSERT_FALSE(t->FindAllByObjID(entry).empty());
    NotifyDeleted(s_app, entry);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return t->FindAllByObjID(entry).empty(); }, 5000));
    // A note-like link from a shown node grafts nothing; the entry's own
    // link of a line of business brings it back under its parent.
    struct Case {
        const char* linkType;
        bool added;
    };
    for (const Case& c : {Case{"ATRC", false}, Case{"RUNC", false}, Case{"LOBC", true}}) {
        SCOPED_TRACE(c.linkType);
        NotifyCreated(s_app, entry, "unixhost3", parent, c.linkType);
        EXPECT_EQ(uitest::ProcessUntil([&] { return !t->FindAllByObjID(entry).empty(); }, c.added ? 5000 : 300),
                  c.added);
    }
    ASSERT_EQ(t->FindAllByObjID(entry).size(), 1u);
    const CHyperViewDataItem* above = t->FindParent(t->FindAllByObjID(entry)[0]);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(above->GetObjID(), parent);
    EXPECT_NE(NodeNamed(v, "unixhost3"), 0);
}

TEST_F(HyperViewTest, AnAlertChangeHidesAndShowsANodeUnderTheFilterWhileTheCurrentNodeStays)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CallbacksRegistered());
    v->SetFilterFlag(CHyperViewData::kShowRed, false);
    // The yellow region's entry is current; the green console (a leaf)
    // turns red and goes; a red parent with shown children would stay.
    const int region = NodeNamed(v, "CICSPA2");
    ASSERT_NE(region, 0);
    v->SetCurrentNode(v->ItemOfNode(region));
    ASSERT_NE(NodeNamed(v, "OPS-CONSOLE-01"), 0);
    const ObjID console = Obj("SMSM", "OPS-CONSOLE-01")->objID();
    NotifyAlertState(s_app, console, 3);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodeNamed(v, "OPS-CONSOLE-01") == 0; }, 5000));
    ASSERT_NE(v->CurrentNode(), nullptr);
    EXPECT_EQ(v->CurrentNode()->name(), "CICSPA2");
    // Back to yellow: shown again, in yellow.
    NotifyAlertState(s_app, console, 2);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return NodeNamed(v, "OPS-CONSOLE-01") != 0; }, 5000));
    EXPECT_EQ(v->Control()->FillColor(NodeNamed(v, "OPS-CONSOLE-01")), 0x00FFFFu);
    EXPECT_EQ(v->CurrentNode()->name(), "CICSPA2");
    // The host with shown children turns red and stays as their parent.
    NotifyAlertState(s_app, Obj("UNXH", "unixhost1")->objID(), 3);
    uitest::ProcessUntil([] { return false; }, 300);
    const int host = NodeNamed(v, "unixhost1");
    ASSERT_NE(host, 0);
    EXPECT_EQ(v->Control()->FillColor(host), 0x0000FFu);
}

TEST_F(HyperViewTest, AnEntryWhoseObjectGoesAndComesBackChangesItsPictureAndTypeText)
{
    CHyperView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    const int node = NodeNamed(v, "SYSB");
    ASSERT_NE(node, 0);
    const ObjID entry = v->ItemOfNode(node)->GetObjID();
    const QString typeLabel = tb->TypeLabel(node);
    const int image = tb->ImageIndex(node);
    ASSERT_TRUE(typeLabel.startsWith("MVS System: SYSB")) << typeLabel.toStdString();

    NotifyAttr(s_app, entry, "DeletedCID", QELVariant(QELString("MVSS")));
    ASSERT_TRUE(uitest::ProcessUntil([&] { return tb->TypeLabel(node).startsWith("Deleted "); }, 5000));
    EXPECT_TRUE(tb->TypeLabel(node).startsWith("Deleted MVS System: SYSB")) << tb->TypeLabel(node).toStdString();
    EXPECT_NE(tb->ImageIndex(node), image) << "the deleted picture";
    EXPECT_EQ(NodeNamed(v, "SYSB"), node) << "the entry stays where it is";
    EXPECT_EQ(v->NodeTable()->FindByObjID(entry)->typeText(), "Deleted MVS System");
    // The same notice again changes nothing ("Deleted Deleted ..." would be wrong).
    NotifyAttr(s_app, entry, "DeletedCID", QELVariant(QELString("MVSS")));
    uitest::ProcessUntil([] { return false; }, 200);
    EXPECT_TRUE(tb->TypeLabel(node).startsWith("Deleted MVS System: SYSB"));

    // There again: the object's own picture and its class's description.
    NotifyAttr(s_app, entry, "DeletedCID", QELVariant(QELString()));
    ASSERT_TRUE(uitest::ProcessUntil([&] { return !tb->TypeLabel(node).startsWith("Deleted "); }, 5000));
    EXPECT_EQ(tb->TypeLabel(node), typeLabel);
    EXPECT_EQ(tb->ImageIndex(node), image);

    // An object that is no entry, and a class the model does not know, change nothing.
    const int region = NodeNamed(v, "SYSA");
    NotifyAttr(s_app, Obj("MVSS", "SYSA")->objID(), "DeletedCID", QELVariant(QELString("MVSS")));
    NotifyAttr(s_app, entry, "DeletedCID", QELVariant(QELString("NOPE")));
    uitest::ProcessUntil([] { return false; }, 200);
    EXPECT_EQ(tb->TypeLabel(node), typeLabel);
    if (region) {
        EXPECT_FALSE(tb->TypeLabel(region).startsWith("Deleted "));
    }
}

TEST_F(HyperViewTest, ADeletedObjectShownTwiceVanishesAtBothPlaces)
{
    CHyperView* v = Open(Obj("LOB", "Trading"));
    ASSERT_NE(v, nullptr);
    CHyperViewData* t = v->NodeTable();
    // Two places of one object: graft the entry for SYSB again under
    // another entry, as a dependency tree reached along two ways would.
    std::vector<CHyperViewDataItem*> sysb;
    for (CHyperViewData* l = t; l; l = l->childTable())
        for (CHyperViewDataItem* i = l->firstItem(); i; i = i->next())
            if (i->name() == "SYSB" && i->classCode() == "LOB") sysb.push_back(i);
    ASSERT_EQ(sysb.size(), 1u);
    const ObjID entry = sysb[0]->GetObjID();
    CHyperViewDataItem* other = nullptr;
    for (CHyperViewDataItem* i = t->childTable()->firstItem(); i; i = i->next())
        if (i->name() == "unixhost3") other = i;
    ASSERT_NE(other, nullptr);
    QELLOBObj* entryObj = Obj("LOB", "SYSB").get();
    ASSERT_NE(entryObj, nullptr);
    // The model's own object under unixhost3's entry (its children are loaded).
    other->SetChildrenLoaded(1);
    ASSERT_EQ(t->AddObject(entryObj, Obj("LOB", "unixhost3").get()), 1);
    ASSERT_EQ(t->FindAllByObjID(entry).size(), 2u);
    v->ApplyFilter();
    int shown = 0;
    for (int node : v->Control()->Nodes())
        if (CHyperViewDataItem* i = v->ItemOfNode(node); i && i->GetObjID() == entry) ++shown;
    ASSERT_EQ(shown, 2);

    NotifyDeleted(s_app, entry);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return t->FindAllByObjID(entry).empty(); }, 5000));
    for (int node : v->Control()->Nodes()) {
        if (CHyperViewDataItem* i = v->ItemOfNode(node)) {
            EXPECT_NE(i->GetObjID(), entry);
        }
    }
}

namespace {

std::vector<uint8_t> Bytes(IStorage* storage, const char* name)
{
    viewtest::Held<IStream> s(subStream(storage, name, 0));
    std::vector<uint8_t> out;
    if (!s) return out;
    uint8_t buf[256];
    uint32_t read = 0;
    while (s->Read(buf, sizeof buf, &read) == 0 && read > 0) out.insert(out.end(), buf, buf + read);
    return out;
}

std::vector<uint8_t> Le32(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

std::vector<uint8_t> Text(const std::string& t)
{
    std::vector<uint8_t> out = Le32(static_cast<int32_t>(t.size() + 1));
    out.insert(out.end(), t.begin(), t.end());
    out.push_back(0);
    return out;
}

}  // namespace

TEST_F(HyperViewTest, WorkspaceStreamsHoldTheSettingsAndTheQueueInTheirLayout)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    v->SetNodeSpacing(2);
    v->SetFilterFlag(CHyperViewData::kShowRed, false);
    v->SetCurrentNode(v->ItemOfNode(NodeNamed(v, "CICSPA2")));
    viewtest::Workspace ws;
    viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(v->StoreWorkspace(storage.get()));

    std::vector<uint8_t> want;
    auto add = [&](const std::vector<uint8_t>& b) { want.insert(want.end(), b.begin(), b.end()); };
    add(Text(Obj("LOB", "Online Banking")->objID().asString()));
    add(Text("GetDescendents"));
    add(Text(""));
    add(Text(""));
    const double factor = 1.1 * 1.1;
    const auto* f = reinterpret_cast<const uint8_t*>(&factor);
    add(std::vector<uint8_t>(f, f + 8));
    add(Le32(2));
    for (int flag : {1, 1, 0, 1, 1, 1, 1, 1, 1}) add(Le32(flag));
    add(Le32(1));  // type names
    add(Le32(0));  // hidden
    add(Le32(0));  // dockable
    EXPECT_EQ(Bytes(storage.get(), "CHyperView"), want);

    std::vector<uint8_t> queue = Le32(static_cast<int32_t>(v->ExpandedObjects().size()));
    for (const ObjID& id : v->ExpandedObjects()) {
        auto t = Text(id.asString());
        queue.insert(queue.end(), t.begin(), t.end());
    }
    auto cur = Text(v->CurrentObjID().asString());
    queue.insert(queue.end(), cur.begin(), cur.end());
    EXPECT_EQ(Bytes(storage.get(), "Queue"), queue);
    EXPECT_FALSE(v->ExpandedObjects().empty());
}

TEST_F(HyperViewTest, AWorkspaceCannotNameAnotherMethodOrABadSpacingOrOverlongEntries)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    viewtest::Workspace ws;
    viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    {
        viewtest::Held<IStream> s(subStream(storage.get(), "CHyperView", 1));
        writeStreamUInt32(s.get(), 0);                 // no root object
        writeStreamText(s.get(), "DemoSlow");          // not a tree method
        writeStreamText(s.get(), "");
        writeStreamText(s.get(), "");
        const double nan = std::nan("");
        uint32_t written = 0;
        s->Write(&nan, 8, &written);
        writeStreamInt32(s.get(), 7);
        viewtest::Held<IStream> q(subStream(storage.get(), "Queue", 1));
        writeStreamUInt32(q.get(), 3);
        writeStreamUInt32(q.get(), 0x7FFFFFF0);        // far beyond the stream
    }
    auto* doc = dynamic_cast<CQELDocument*>(v->GetDocument());
    const QELString before = doc->GetViewName(v);
    v->RestoreWorkspace(storage.get());
    EXPECT_EQ(doc->GetViewName(v), before);
    EXPECT_EQ(v->SpacingFactor(), 1.0);
    EXPECT_EQ(v->SliderPosition(), 0) << "factor and slider are refused together";
}

TEST_F(HyperViewTest, ADraggedObjectIsKeptByIdAndDropsOnLinesOfBusinessOnly)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    tb->show();
    // A drag from the region's entry; then the tree is rebuilt, which frees
    // every item the drag started from.
    CHyperView::SetDragSource(Obj("CICS", "CICSPA2")->objID());
    v->BuildTree();
    QMimeData mime;
    mime.setData("application/x-veltrix-test", "x");
    auto over = [&](int node) {
        const QPoint at = tb->NodeRect(node).center().toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(tb, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(tb, &move);
        return move.isAccepted();
    };
    int physical = 0;
    for (int node : tb->Nodes())
        if (CHyperViewDataItem* i = v->ItemOfNode(node); i && i->classCode() != "LOB" && !tb->NodeRect(node).isEmpty())
            physical = node;
    ASSERT_NE(physical, 0);
    EXPECT_FALSE(over(physical)) << "not a line of business or an entry of one";
    ASSERT_TRUE(over(tb->Root())) << "the line of business itself";

    const ObjID lob = Obj("LOB", "Online Banking")->objID();
    const StoreObjId lobId{static_cast<int32_t>(lob.objNum()), static_cast<int16_t>(lob.classNum())};
    const size_t before = s_store->findDescendents(lobId, {"LOB"}, "").size();
    QDropEvent drop(QPointF(tb->NodeRect(tb->Root()).center()), Qt::CopyAction, &mime, Qt::NoButton, {});
    QApplication::sendEvent(tb, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(CHyperView::DragSource().isNull());
    const size_t after = s_store->findDescendents(lobId, {"LOB"}, "").size();
    EXPECT_EQ(after, before + 1) << "a new entry for the region";
}

TEST_F(HyperViewTest, TheFrameMakesOneHiddenControlBarOnlyWhenAViewAsks)
{
    CHyperViewChildWnd bare;
    EXPECT_FALSE(bare.ToggleControlBar()) << "no bar yet";
    EXPECT_EQ(bare.GetControlBar(), nullptr);
    EXPECT_FALSE(bare.CreateControlBar(nullptr));
    EXPECT_EQ(bare.GetControlBar(), nullptr);

    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    auto* frame = dynamic_cast<CHyperViewChildWnd*>(v->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    CHyperViewDialogBar* bar = frame->GetControlBar();
    ASSERT_NE(bar, nullptr) << "the view has its frame make the bar";
    EXPECT_FALSE(bar->IsBarVisible()) << "made hidden while the area is on the form";
    EXPECT_EQ(bar->Dock()->windowTitle().toStdString(), v->GetDocument()->GetTitle());
    EXPECT_TRUE(frame->CreateControlBar(v));
    EXPECT_EQ(frame->GetClientWindow()->findChildren<QDockWidget*>().size(), 1) << "a second call makes none";
    EXPECT_TRUE(frame->ToggleControlBar());
    EXPECT_TRUE(bar->IsBarVisible());
    EXPECT_FALSE(bar->ToggleFromView());
    EXPECT_FALSE(bar->IsBarVisible());

    // A bar without a view is titled "HyperView"; its slider reaches no view.
    CHyperViewDialogBar loose;
    ASSERT_TRUE(loose.Create(frame, nullptr));
    EXPECT_EQ(loose.Dock()->windowTitle(), "HyperView");
    loose.GetSlider()->setValue(6);
    EXPECT_EQ(v->SliderPosition(), 0);
    EXPECT_FALSE(loose.Create(frame, v)) << "made once";
}

// A bar outlives the view and the frame it was made for: its slider, its
// controls and its toggle then reach nothing.
TEST_F(HyperViewTest, ABarWhoseViewAndFrameWentReachesNothing)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    CHyperView* w = Open(Obj("LOB", "Trading"));
    ASSERT_NE(w, nullptr);
    auto* frame = dynamic_cast<CHyperViewChildWnd*>(v->GetParentFrame());
    auto* other = dynamic_cast<CHyperViewChildWnd*>(w->GetParentFrame());
    ASSERT_TRUE(frame && other);
    CHyperViewDialogBar forOther, inOther;
    ASSERT_TRUE(forOther.Create(frame, w));  // in this frame, for the other view
    ASSERT_TRUE(inOther.Create(other, v));   // in the other frame, for this view
    const HWND gone = w->GetSafeHwnd();
    other->SendMessage(WM_CLOSE, 0, 0);
    uitest::ProcessEvents();
    ASSERT_EQ(CWnd::FromHandle(gone), nullptr) << "the other view went";

    EXPECT_EQ(forOther.View(), nullptr);
    const int position = v->SliderPosition();
    forOther.GetSlider()->setValue(position + 2);
    EXPECT_EQ(v->SliderPosition(), position);
    qobject_cast<QCheckBox*>(forOther.GetDlgItem(IDC_HYPER_SHOW_RED))->click();
    EXPECT_EQ(v->FilterFlag(CHyperViewData::kShowRed), 1);
    EXPECT_FALSE(forOther.OnCommand(MAKEWPARAM(IDC_HYPER_SHOW_RED, BN_CLICKED), 0));
    EXPECT_FALSE(inOther.ToggleFromView()) << "its frame went";
    EXPECT_FALSE(inOther.IsBarVisible());
}

// In the form's search fields and in the bar's, Delete takes away the
// selected text (and the search follows); with nothing selected it deletes
// nothing.
TEST_F(HyperViewTest, DeleteInTheSearchFieldsClearsOnlyTheSelection)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->ControlBar(), nullptr);
    for (CWnd* host : {static_cast<CWnd*>(v), static_cast<CWnd*>(v->ControlBar())})
        for (int id : {IDC_HYPER_NAME_SEARCH, IDC_HYPER_TYPE_SEARCH}) {
            SCOPED_TRACE(host == v ? "form" : "bar");
            SCOPED_TRACE(id);
            auto* edit = qobject_cast<QLineEdit*>(host->GetDlgItem(id));
            ASSERT_NE(edit, nullptr);
            host->SetDlgItemText(id, "plexprod");
            edit->setCursorPosition(2);
            QTest::keyClick(edit, Qt::Key_Delete);
            uitest::ProcessEvents();
            EXPECT_EQ(host->GetDlgItemText(id), "plexprod");
            edit->setSelection(4, 4);
            QTest::keyClick(edit, Qt::Key_Delete);
            uitest::ProcessEvents();
            EXPECT_EQ(host->GetDlgItemText(id), "plex");
            if (id == IDC_HYPER_NAME_SEARCH && host == v) { // the bar's fields count when it is shown
                EXPECT_TRUE(v->Control()->IsFound(NodeNamed(v, "PLEXPROD")));
            }
            host->SetDlgItemText(id, "");
        }
}

TEST_F(HyperViewTest, TheDockableBarTakesOverTheFilterAreaAndItsControlsDriveTheView)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"), QELString(), false);
    ASSERT_NE(v, nullptr);
    CHyperViewDialogBar* bar = v->ControlBar();
    ASSERT_NE(bar, nullptr);
    v->SetFilterFlag(CHyperViewData::kShowYellow, false);
    v->SetDlgItemText(IDC_HYPER_NAME_SEARCH, "plex");
    qobject_cast<QSlider*>(v->GetDlgItem(IDC_HYPER_SLIDER))->setValue(3);
    ASSERT_EQ(v->SliderPosition(), 3);

    v->SendMessage(WM_COMMAND, ID_HYPER_DOCKABLE_BAR, 0);
    uitest::ProcessEvents();
    ASSERT_TRUE(v->Dockable());
    EXPECT_TRUE(bar->IsBarVisible());
    EXPECT_TRUE(v->GetDlgItem(IDC_HYPER_VISIBLE_NODES)->isHidden()) << "the form's area goes";
    EXPECT_TRUE(v->GetDlgItem(IDC_HYPER_SHRINK)->isHidden());
    EXPECT_LE(v->Control()->mapTo(v->GetWidget(), QPoint(0, 0)).y(), 20) << "the browser takes the form's room";
    EXPECT_EQ(bar->IsDlgButtonChecked(IDC_HYPER_SHOW_YELLOW), 0);
    EXPECT_EQ(bar->IsDlgButtonChecked(IDC_HYPER_SHOW_RED), 1);
    EXPECT_EQ(bar->GetDlgItemText(IDC_HYPER_NAME_SEARCH), "plex");
    EXPECT_EQ(bar->GetSlider()->value(), 3);
    EXPECT_EQ(v->SliderPosition(), 3) << "moving the texts and slider changes nothing";
    EXPECT_TRUE(v->Control()->IsFound(NodeNamed(v, "PLEXPROD")));
    uitest::SaveScreenshot(v->GetParentFrame()->GetWidget(), "hyper-view-control-bar");

    // The bar's controls: a check box, the search and the slider reach the view.
    qobject_cast<QCheckBox*>(bar->GetDlgItem(IDC_HYPER_SHOW_RED))->click();
    EXPECT_EQ(v->FilterFlag(CHyperViewData::kShowRed), 0);
    bar->SetDlgItemText(IDC_HYPER_NAME_SEARCH, "cicspa");
    EXPECT_FALSE(v->Control()->IsFound(NodeNamed(v, "PLEXPROD")));
    bar->GetSlider()->setValue(-2);
    EXPECT_EQ(v->SliderPosition(), -2);

    // Show Control Bar hides the bar; back on the form the area stays shrunk.
    v->SendMessage(WM_COMMAND, IDC_HYPER_SHRINK, 0);
    EXPECT_FALSE(bar->IsBarVisible());
    EXPECT_TRUE(v->ControlBarHidden());
    v->SendMessage(WM_COMMAND, ID_HYPER_DOCKABLE_BAR, 0);
    uitest::ProcessEvents();
    EXPECT_FALSE(v->Dockable());
    EXPECT_TRUE(v->ControlBarHidden());
    EXPECT_FALSE(v->GetDlgItem(IDC_HYPER_SHRINK)->isHidden());
    EXPECT_EQ(v->GetDlgItemText(IDC_HYPER_SHRINK), "<<Expand");
    EXPECT_TRUE(v->GetDlgItem(IDC_HYPER_VISIBLE_NODES)->isHidden());
    EXPECT_EQ(v->IsDlgButtonChecked(IDC_HYPER_SHOW_RED), 0);
    EXPECT_EQ(v->GetDlgItemText(IDC_HYPER_NAME_SEARCH), "cicspa");
    EXPECT_EQ(qobject_cast<QSlider*>(v->GetDlgItem(IDC_HYPER_SLIDER))->value(), -2);
    v->SendMessage(WM_COMMAND, IDC_HYPER_SHRINK, 0);
    EXPECT_FALSE(v->GetDlgItem(IDC_HYPER_VISIBLE_NODES)->isHidden());
    EXPECT_EQ(v->GetDlgItemText(IDC_HYPER_SHRINK), "Shrink>>");
}

TEST_F(HyperViewTest, AWorkspaceKeepsTheDockableModeAndTheBarsVisibility)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    v->SendMessage(WM_COMMAND, ID_HYPER_DOCKABLE_BAR, 0);
    v->ControlBar()->ToggleFromView();  // hidden by its own close button
    viewtest::Workspace ws;
    viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(v->StoreWorkspace(storage.get()));
    const std::vector<uint8_t> bytes = Bytes(storage.get(), "CHyperView");
    ASSERT_GE(bytes.size(), 8u);
    std::vector<uint8_t> tail(bytes.end() - 8, bytes.end()), want = Le32(1);
    const auto dockable = Le32(1);
    want.insert(want.end(), dockable.begin(), dockable.end());
    EXPECT_EQ(tail, want) << "hidden, dockable";

    CHyperView* w = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->Dockable());
    w->RestoreWorkspace(storage.get());
    EXPECT_TRUE(w->Dockable());
    EXPECT_TRUE(w->ControlBarHidden());
}

TEST_F(HyperViewTest, TheButtonsShowTheirPicturesAndTooltipsAndTheirCaptionsFit)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    v->GetParentFrame()->MoveWindow(10, 10, 800, 700);
    uitest::ProcessEvents();
    struct Case {
        int id;
        const char* tip;
        bool caption;
    } cases[] = {{IDC_HYPER_HOME, "Home", false},
                 {IDC_HYPER_REFRESH, "Refresh", false},
                 {IDC_HYPER_EXPAND_ALL, "Expand All", true},
                 {IDC_HYPER_COLLAPSE_ALL, "Collapse All", true},
                 {IDC_HYPER_RADIAL, "Radial", false},
                 {IDC_HYPER_TOP_BOTTOM, "Top to Bottom", false},
                 {IDC_HYPER_LEFT_RIGHT, "Left to Right", false},
                 {IDC_HYPER_RIGHT_LEFT, "Right to Left", false},
                 {IDC_HYPER_BOTTOM_TOP, "Bottom to Top", false}};
    for (CWnd* host : {static_cast<CWnd*>(v), static_cast<CWnd*>(v->ControlBar())})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tip);
            auto* b = qobject_cast<QPushButton*>(host->GetDlgItem(c.id));
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->icon().isNull());
            EXPECT_EQ(b->toolTip(), c.tip);
            EXPECT_EQ(b->text(), c.caption ? c.tip : "");
            if (host == v) {
                EXPECT_GE(b->width(), b->sizeHint().width());
            }
            EXPECT_GE(b->sizeHint().width(), b->fontMetrics().horizontalAdvance(b->text()) + b->iconSize().width());
        }
}

TEST_F(HyperViewTest, AtTheFramesFirstSizeTheFilterAreaIsNotCramped)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"), QELString(), false);
    ASSERT_NE(v, nullptr);
    uitest::ProcessEvents();
    uitest::SaveScreenshot(v->GetParentFrame()->GetWidget(), "hyper-view-first-size");
    // The check boxes of each group stand apart, each as tall as it needs.
    for (auto group : {std::vector<int>{IDC_HYPER_SHOW_RED, IDC_HYPER_SHOW_YELLOW, IDC_HYPER_SHOW_GREEN},
                       std::vector<int>{IDC_HYPER_CRITICAL, IDC_HYPER_HIGH, IDC_HYPER_MEDIUM, IDC_HYPER_LOW,
                                        IDC_HYPER_IGNORE, IDC_HYPER_INHERIT}})
        for (size_t i = 0; i < group.size(); ++i) {
            QWidget* w = v->GetDlgItem(group[i]);
            ASSERT_NE(w, nullptr);
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << group[i];
            if (i > 0) {
                EXPECT_FALSE(w->geometry().intersects(v->GetDlgItem(group[i - 1])->geometry())) << group[i];
            }
        }
    // Every button shows whole, inside the view.
    const QRect inside = v->GetWidget()->rect();
    for (int id : {IDC_HYPER_HOME, IDC_HYPER_REFRESH, IDC_HYPER_EXPAND_ALL, IDC_HYPER_COLLAPSE_ALL, IDC_HYPER_RADIAL,
                   IDC_HYPER_TOP_BOTTOM, IDC_HYPER_LEFT_RIGHT, IDC_HYPER_RIGHT_LEFT, IDC_HYPER_BOTTOM_TOP,
                   IDC_HYPER_SHRINK}) {
        QWidget* b = v->GetDlgItem(id);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->width(), b->sizeHint().width()) << id;
        EXPECT_GE(b->height(), b->minimumSizeHint().height()) << id;
        const QRect at(b->mapTo(v->GetWidget(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(inside.contains(at)) << id;
    }
}

// Window Tile with hyper views open: the views ask for more than a tile, yet
// every window lies wholly inside the workspace, its frame and buttons in
// sight.
TEST_F(HyperViewTest, TiledBesideOtherWindowsEveryWindowStaysInsideTheWorkspace)
{
    for (const char* lob : {"Online Banking", "Trading", "Payroll"}) ASSERT_NE(Open(Obj("LOB", lob), QELString(), false), nullptr);
    CMainFrame* frame = s_console.frame;
    ASSERT_NE(frame, nullptr);
    frame->MDITile();
    uitest::ProcessEvents();
    QMdiArea* area = frame->GetMdiArea();
    const QRect room = area->viewport()->rect();
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    ASSERT_GE(windows.size(), 3);
    for (QMdiSubWindow* sub : windows) {
        const QRect at = sub->geometry();
        EXPECT_TRUE(room.contains(at)) << sub->windowTitle().toStdString() << ": " << at.x() << "," << at.y() << " "
                                       << at.width() << "x" << at.height() << " in " << room.width() << "x"
                                       << room.height();
    }
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

TEST_F(HyperViewTest, ARightClickBesideTheNodesOffersTheViewsOwnMenuAndTheViewMenuLeadsWithTheBar)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    const QPoint empty(3, 3);
    ASSERT_EQ(tb->HitTest(QPointF(empty)), 0);
    v->SetCurrentNode(v->ItemOfNode(NodeNamed(v, "PLEXPROD")));

    struct Shown { QString text; UINT id; bool checked; };
    auto rightClick = [&](UINT choose) {
        std::vector<Shown> shown;
        PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
            for (QAction* a : menu.actions()) shown.push_back({a->text(), MenuTables::CommandId(a), a->isChecked()});
            return choose;
        });
        QTest::mouseClick(tb, Qt::RightButton, {}, empty);
        PopupMenu::SetPicker(nullptr);
        uitest::ProcessEvents();
        return shown;
    };
    std::vector<Shown> shown = rightClick(ID_HYPER_DOCKABLE_BAR);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Show Control Bar");
    EXPECT_EQ(shown[0].id, unsigned(IDC_HYPER_SHRINK));
    EXPECT_TRUE(shown[0].checked);
    EXPECT_EQ(shown[1].text, "Dockable Control Bar");
    EXPECT_FALSE(shown[1].checked);
    EXPECT_EQ(shown[2].text, "Object Type Names");
    EXPECT_TRUE(shown[2].checked);
    EXPECT_TRUE(v->Dockable()) << "the chosen command ran on the view";
    EXPECT_NE(v->CurrentNode(), nullptr) << "a right click keeps the current node";

    // The bar closed by its own button: the menu shows it as hidden.
    v->ControlBar()->ShowBar(false);
    shown = rightClick(0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[0].checked);
    EXPECT_TRUE(shown[1].checked);

    QMenu view;
    v->BuildViewMenu(&view, 2, FALSE);
    const QList<QAction*> items = view.actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(MenuTables::CommandId(items[0]), unsigned(IDC_HYPER_SHRINK));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_EQ(MenuTables::CommandId(items[1]), unsigned(ID_HYPER_DOCKABLE_BAR));
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_NE(PopupMenu::FindItem(view, ID_VIEW_OBJTYPE_NAMES), nullptr) << "the object views' items follow";
}

// A right click on a node offers its object's menu with the node current;
// a double click on a node opens its object's properties.
TEST_F(HyperViewTest, ARightClickOnANodeOffersItsObjectsMenuAndADoubleClickItsProperties)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    const int plex = NodeNamed(v, "PLEXPROD"), region = NodeNamed(v, "CICSPA2");
    ASSERT_NE(plex, 0);
    ASSERT_NE(region, 0);
    std::vector<QString> shown;
    PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
        // The item's text without its mnemonic and its shortcut.
        for (QAction* a : menu.actions()) shown.push_back(a->text().remove('&').section('\t', 0, 0));
        return 0;
    });
    QTest::mouseClick(tb, Qt::RightButton, {}, tb->NodeRect(plex).center().toPoint());
    PopupMenu::SetPicker(nullptr);
    uitest::ProcessEvents();
    ASSERT_NE(v->CurrentNode(), nullptr);
    EXPECT_EQ(v->CurrentNode()->name(), "PLEXPROD");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Properties..."), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Show Control Bar"), shown.end()) << "not the view's own menu";

    ASSERT_EQ(v->GetPropertySheet(), nullptr);
    // As the mouse sends it: a click, then the second press as a double click, and its release.
    const QPoint at = tb->NodeRect(region).center().toPoint();
    QTest::mouseClick(tb, Qt::LeftButton, {}, at);
    QTest::mouseDClick(tb, Qt::LeftButton, {}, at);
    QTest::mouseRelease(tb, Qt::LeftButton, {}, at);
    uitest::ProcessEvents();
    EXPECT_EQ(v->CurrentNode()->name(), "CICSPA2");
    auto* sheet = dynamic_cast<CQELPropertySheet*>(v->GetPropertySheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetObj(), nullptr);
    EXPECT_EQ(sheet->GetObj()->name(), "CICSPA2");
    sheet->DestroyWindow();
    uitest::ProcessEvents();
}

// An administrator's New on a node's menu makes the child on the server,
// and the child shows below the node.
TEST_F(HyperViewTest, NewFromANodesMenuMakesAChildThatShowsBelowIt)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    const int node = NodeNamed(v, "Online Banking");
    ASSERT_NE(node, 0);
    ObjID made;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Insert Line of Business");
        viewtest::CreateInInsertSheet(d, "Banking Desk", made);
    });
    bool offered = false;
    PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
        QAction* a = viewtest::MenuItemAt(menu, {"&New", "Line of Business..."});
        offered = a && a->isEnabled();
        return offered ? MenuTables::CommandId(a) : 0;
    });
    QTest::mouseClick(tb, Qt::RightButton, {}, tb->NodeRect(node).center().toPoint());
    PopupMenu::SetPicker(nullptr);
    ASSERT_TRUE(offered) << "New › Line of Business is offered on the node";
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "the insert sheet came up";
    ASSERT_FALSE(made.isNull());
    CHyperViewData* t = v->NodeTable();
    ASSERT_TRUE(uitest::ProcessUntil([&] { return !t->FindAllByObjID(made).empty(); }, 5000));
    const CHyperViewDataItem* above = t->FindParent(t->FindAllByObjID(made)[0]);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(above->GetObjID(), Obj("LOB", "Online Banking")->objID());
    EXPECT_TRUE(uitest::ProcessUntil([&] { return NodeNamed(v, "Banking Desk") != 0; }, 2000));
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
}

// A system's whole tree opened at once is readable: no box is drawn over
// another, at the rim as at the centre, and the subtrees spread around the
// system rather than to one side; Collapse All then leaves the system and
// its children only, all of them drawn, the focus on what stays open.
TEST_F(HyperViewTest, ExpandAllDrawsNoBoxOverAnotherAndCollapseAllLeavesTwoLevels)
{
    CHyperView* v = Open(Obj("MVSS", "SYSB"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    v->ExpandAll();
    for (int turn = 0; turn < 1000 && v->ExpandingAll(); ++turn) QCoreApplication::processEvents();
    ASSERT_FALSE(v->ExpandingAll());
    auto depth = [&](int node) {
        int d = 0;
        for (int p = tb->Parent(node); p; p = tb->Parent(p)) ++d;
        return d;
    };
    int deepest = 0;
    for (int node : tb->Nodes()) deepest = std::max(deepest, depth(node));
    ASSERT_GE(deepest, 3) << "the system's tree has grandchildren and more";
    uitest::SaveScreenshot(v->GetParentFrame()->GetWidget(), "hyper-view-expand-all");

    auto drawnBoxes = [&] {
        std::vector<std::pair<int, QRectF>> boxes;
        for (int node : tb->Nodes())
            if (const QRectF box = tb->NodeRect(node); !box.isEmpty()) boxes.emplace_back(node, box);
        return boxes;
    };
    auto expectNoOverlap = [&](const char* when) {
        const auto boxes = drawnBoxes();
        int labelled = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            labelled += !tb->DrawnText(boxes[i].first).isEmpty();
            for (size_t j = i + 1; j < boxes.size(); ++j)
                ASSERT_FALSE(boxes[i].second.intersects(boxes[j].second))
                    << when << ": " << tb->TypeLabel(boxes[i].first).toStdString() << " and "
                    << tb->TypeLabel(boxes[j].first).toStdString();
        }
        EXPECT_GT(labelled, 3) << when;
    };
    expectNoOverlap("the root in focus");
    // The children of the system lie all around it: some on each side.
    const QPointF centre = tb->NodeRect(tb->Root()).center();
    int left = 0, right = 0;
    for (int child : tb->Children(tb->Root()))
        if (const QRectF box = tb->NodeRect(child); !box.isEmpty()) (box.center().x() < centre.x() ? left : right)++;
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);

    // Focused on a grandchild the view is still clear.
    int grandchild = 0;
    for (int node : tb->Nodes())
        if (depth(node) == 2 && !tb->Children(node).empty()) grandchild = node;
    ASSERT_NE(grandchild, 0);
    tb->FocusNode(grandchild);
    expectNoOverlap("a grandchild in focus");

    // Collapse All: the system and its children only; the focus, hidden
    // with the grandchild, comes back to its child of the system, in the
    // middle, the system drawn beside it.
    const int focusedChild = tb->Parent(grandchild);
    v->SendMessage(WM_COMMAND, IDC_HYPER_COLLAPSE_ALL, 0);
    uitest::ProcessEvents();
    int shown = 0;
    for (int node : tb->Nodes()) {
        if (!tb->IsVisible(node)) {
            EXPECT_TRUE(tb->NodeRect(node).isEmpty());
            continue;
        }
        ++shown;
        EXPECT_LE(depth(node), 1) << tb->TypeLabel(node).toStdString();
    }
    EXPECT_EQ(shown, 1 + static_cast<int>(tb->Children(tb->Root()).size()));
    EXPECT_EQ(tb->FocusedNode(), focusedChild);
    EXPECT_FALSE(tb->NodeRect(tb->Root()).isEmpty());
    EXPECT_FALSE(tb->DrawnText(focusedChild).isEmpty());
    expectNoOverlap("collapsed");
    uitest::SaveScreenshot(v->GetParentFrame()->GetWidget(), "hyper-view-collapse-all");
    // Home: the system in the middle with every child of it drawn.
    v->SendMessage(WM_COMMAND, IDC_HYPER_HOME, 0);
    uitest::ProcessEvents();
    for (int child : tb->Children(tb->Root()))
        EXPECT_FALSE(tb->NodeRect(child).isEmpty()) << tb->TypeLabel(child).toStdString() << " is not drawn";
    expectNoOverlap("home");
}

TEST_F(HyperViewTest, ExpandAllOpensLevelByLevelBetweenEventsAndCanBeStopped)
{
    CHyperView* v = Open(Obj("LOB", "Online Banking"));
    ASSERT_NE(v, nullptr);
    TreeBrowser* tb = v->Control();
    auto waiting = [&] {
        int n = 0;
        for (CHyperViewData* t = v->VisibleTable(); t; t = t->childTable())
            for (CHyperViewDataItem* i = t->firstItem(); i; i = i->next())
                if (i->placeholderNodeId()) ++n;
        return n;
    };
    const int before = waiting();
    ASSERT_GT(before, 1) << "the sample tree has nodes whose children are not loaded yet";

    // Started and stopped before the event loop turns: nothing is loaded.
    v->SendMessage(WM_COMMAND, IDC_HYPER_EXPAND_ALL, 0);
    EXPECT_TRUE(v->ExpandingAll());
    EXPECT_EQ(waiting(), before) << "nothing loads inside the command";
    v->SendMessage(WM_COMMAND, IDC_HYPER_EXPAND_ALL, 0);
    EXPECT_FALSE(v->ExpandingAll());
    uitest::ProcessEvents();
    EXPECT_EQ(waiting(), before);

    // One request per level that has nodes waiting for their children.
    auto levels = [&] {
        int n = 0;
        for (CHyperViewData* t = v->VisibleTable(); t; t = t->childTable()) ++n;
        return n;
    };
    const int requests = v->TreeRequests();
    v->ExpandAll();
    for (int turn = 0; turn < 1000 && v->ExpandingAll(); ++turn) QCoreApplication::processEvents();
    EXPECT_FALSE(v->ExpandingAll());
    EXPECT_EQ(waiting(), 0);
    EXPECT_GT(v->TreeRequests(), requests);
    EXPECT_LE(v->TreeRequests() - requests, levels() - 1) << "of " << before << " nodes waiting at first";
    for (int node : tb->Nodes()) {
        if (!tb->Children(node).empty()) {
            EXPECT_TRUE(tb->IsExpanded(node)) << tb->Key(node).toStdString();
        }
    }

    // Collapse All closes every node below the root; the root stays open.
    v->SendMessage(WM_COMMAND, IDC_HYPER_COLLAPSE_ALL, 0);
    EXPECT_TRUE(tb->IsExpanded(tb->Root()));
    for (int node : tb->Children(tb->Root())) {
        if (!tb->Children(node).empty()) {
            EXPECT_FALSE(tb->IsExpanded(node)) << tb->Key(node).toStdString();
        }
    }

    // Refresh stops a running Expand All.
    v->ExpandAll();
    v->SendMessage(WM_COMMAND, IDC_HYPER_REFRESH, 0);
    EXPECT_FALSE(v->ExpandingAll());
}
