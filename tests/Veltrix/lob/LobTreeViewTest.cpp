// The LOB tree view over a model in memory: the titled view with its root
// item, items at several places, labels that follow type names and renames,
// alert and ownership counters that count an object once and follow its
// state, one warning per change, the removal of one entry's subtree, callbacks after the view
// closed, and the workspace streams (a round trip and damaged streams).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <sstream>

#include "AlertNotificationData.h"
#include "CDocTemplate.h"
#include "CTreeCtrl.h"
#include "CVeltrixDoc.h"
#include "CQELPropertySheet.h"
#include "CVeltrixView.h"
#include "HTREEITEM_DATA.h"
#include "LOBTreeContexts.h"
#include "QELAuthorization.h"
#include "MaintenanceNotifyData.h"
#include "QELLOBAppLock.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "QELVField.h"
#include "ResourceIds.h"
#include "StgOpen.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"
#include "subStorage.h"
#include "subStream.h"
#include "LobTestModel.h"
#include "../ViewTestSupport.h"

namespace {

using lobtest::LobTestModel;

// The three paths differ in the number after ALRS: 1 for green, 2 for yellow, 3 for red. The
// overlay index read back from an item agrees with it for the two alerts (2 for yellow, 3 for
// red), while a green object shows overlay 0.
const char* const kRed = "GENC/STCR-1/ALRS-3/T/Desc";
const char* const kYellow = "GENC/STCR-1/ALRS-2/T/Desc";
const char* const kGreen = "GENC/STCR-1/ALRS-1/T/Desc";

// Builds one small model for the tests: Payroll under the LOBC, and Enterprise > SYSA > CICSPA1 on
// the physical side. The entry ties the two together: it lies in Payroll and stands for SYSA. No
// view is open after SetUp, so a test calls Open and then inserts the items it needs by hand.
class LobTreeViewTest : public viewtest::ConsoleFixture {
protected:
    void SetUp() override
    {
        // The log is attached before the base class starts up and detached after it has shut down,
        // so messages from both ends are captured as well.
        QELLog::SetStream(&log);
        ConsoleFixture::SetUp();
        // The base SetUp has to run first, because the model is built on the one that app holds.
        model = std::make_unique<LobTestModel>(*app->GetModel(), true);
        ASSERT_TRUE(model->ready());
        // Held to the end of SetUp, so all the objects below are made under the lock.
        QELLOBAppLock lock;
        lobc = model->Make("LOBC", 1, "Lines of Business");
        payroll = model->Make("LOB", 1, "Payroll", lobc);
        busc = model->Make("BUSC", 1, "Enterprise");
        // SYSA starts green and CICSPA1 red, both without an ownership note. Inserting CICSPA1
        // therefore raises the red count at once, and inserting SYSA raises none.
        sysa = model->Make("MVSS", 1, "SYSA", busc,
                           {QELVField(LobTestModel::kAlertState, QELVariant(kGreen)),
                            QELVField(LobTestModel::kOwnership, QELVariant(int32_t(0)))});
        cics = model->Make("CICS", 1, "CICSPA1", sysa,
                           {QELVField(LobTestModel::kAlertState, QELVariant(kRed)),
                            QELVField(LobTestModel::kOwnership, QELVariant(int32_t(0)))});
        // The entry has the same name as the object it stands for. Once SYSA is renamed the two
        // names differ, and the entry's label shows both.
        entry = model->Entry(10, "SYSA", payroll, sysa);
        alerts.push_back(0);
        // The message carries a heap object in its LPARAM and the receiver owns it. The unique_ptr
        // frees it after the text has been copied into warnings.
        frame.AddMessageHandler(QELM_ONNOTIFYUSER_ALERTSTATECHANGE, [this](WPARAM, LPARAM l) -> LRESULT {
            std::unique_ptr<AlertNotificationData> alert(reinterpret_cast<AlertNotificationData*>(l));
            warnings.push_back(alert->warningText);
            return 0;
        });
    }
    void TearDown() override
    {
        // The base class goes first, while the log can still take its messages. The stream must
        // then be reset, because log is a member and dies with the fixture.
        ConsoleFixture::TearDown();
        QELLog::SetStream(nullptr);
    }

    // Opens a view on root and finds it again by its document's root object, since several tree
    // views may be open at once. The events are run in between, so work posted during the opening
    // is finished when the caller gets the view. Gives null if the opening is refused or no
    // document has this root.
    CVeltrixView* Open(QELLOBObj* root)
    {
        if (!app->OpenLOBView(root)) return nullptr;
        uitest::ProcessEvents();
        CDocTemplate* t = app->GetViewTemplate(kViewLOBTree);
        for (CDocument* d : t->GetDocuments())
            if (auto* doc = dynamic_cast<CVeltrixDoc*>(d); doc && doc->GetRootObj() == root)
                return dynamic_cast<CVeltrixView*>(doc->GetViews().front());
        return nullptr;
    }
    // Sets an attribute of an object as a notification from the server would.
    static void Change(QELLOBObj* obj, uint32_t id, const QELVariant& value)
    {
        // The lock ends with the function, so a test's later ProcessEvents runs without it. The
        // result of findAttribute is dereferenced as it is, so obj must already have the
        // attribute; SYSA and CICSPA1 get both the alert state and the ownership in SetUp.
        QELLOBAppLock lock;
        *obj->findAttribute(id) = value;
    }
    static void Rename(QELLOBObj* obj, const char* name)
    {
        QELLOBAppLock lock;
        // The qualified name calls the QELTreeObj version itself, even if a derived class
        // overrides renameObj.
        obj->instance()->QELTreeObj::renameObj(name);
    }
    QELString Text(CVeltrixView* v, HTREEITEM item) { return v->GetTreeCtrl().GetItemText(item); }
    int Overlay(CVeltrixView* v, HTREEITEM item)
    {
        // The overlay index sits in bits 8 to 11 of the item state. A masked state of 0x0300, for
        // example, shifts down to 3.
        return static_cast<int>(v->GetTreeCtrl().GetItemState(item, TVIS_OVERLAYMASK) >> 8);
    }

    QELLogCapture log;
    std::unique_ptr<LobTestModel> model;
    QELLOBObj *lobc = nullptr, *payroll = nullptr, *busc = nullptr, *sysa = nullptr, *cics = nullptr,
              *entry = nullptr;
    std::vector<int> alerts;
    std::vector<QELString> warnings;
};

TEST_F(LobTreeViewTest, OpensTitledWithItsRootItemLabelledAndPictured)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetDocument()->GetTitle(), "Line of Business: Payroll");
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_EQ(Text(v, root), "Line of Business: Payroll");
    // Both start at -1, which is no picture index, so the check below cannot pass on a value that
    // was never filled in.
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(root, image, selected));
    EXPECT_GE(image, 6) << "after the six fixed pictures";
    // The view knows an item's object in two ways, through its dictionary and through the data
    // attached to the item. Both must name the same object.
    EXPECT_EQ(v->GetTreeItemDict().findObjID(root), payroll->objID());
    EXPECT_EQ(reinterpret_cast<HTREEITEM_DATA*>(tree.GetItemData(root))->objID, payroll->objID());
    EXPECT_EQ(tree.GetFont().family(), "Arial");
    EXPECT_TRUE(tree.GetFont().bold());
    // The model's display name is not the view's business.
    EXPECT_EQ(payroll->GetDisplayName(), "");
}

TEST_F(LobTreeViewTest, AttributeIdsAreResolvedEachOnItsOwn)
{
    // The model knows "AlertState" and "HasOwnershipNote" but not the names
    // before them ("AttributePages", "FolderID", ...): those alone are lost.
    const CVeltrixView::AttributeIds ids = CVeltrixView::ResolveAttributeIds();
    EXPECT_EQ(ids.alertState, LobTestModel::kAlertState);
    EXPECT_EQ(ids.hasOwnershipNote, LobTestModel::kOwnership);
    EXPECT_EQ(ids.largeIcon, LobTestModel::kLargeIcon);
    // A name the model does not know gives kNoID in its own field and leaves the others resolved.
    EXPECT_EQ(ids.folderID, QELMetaDatabase::kNoID);
    EXPECT_EQ(ids.smallIcon, QELMetaDatabase::kNoID);
}

TEST_F(LobTreeViewTest, AnObjectStandsOnceUnderAParentAndRenamesShowAtEveryPlace)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    HTREEITEM root = v->GetTreeCtrl().GetRootItem();
    // CICSPA1 goes in at two places, directly under the root and under SYSA, so the dictionary
    // holds two items for one object.
    HTREEITEM host = v->InsertItem(sysa, root);
    HTREEITEM first = v->InsertItem(cics, root);
    HTREEITEM second = v->InsertItem(cics, host);
    ASSERT_TRUE(first && second && first != second);
    // A second insert under the same parent returns the item that is already there. The count
    // below therefore stays at 2 after three inserts.
    EXPECT_EQ(v->InsertItem(cics, host), second);
    EXPECT_EQ(v->GetTreeItemDict().itemCount(cics->objID()), 2u);
    EXPECT_EQ(Text(v, first), "CICS Region: CICSPA1");

    // One rename of the object must reach both items. The events are run before the labels are
    // read, so an update the view has posted to itself is done by then.
    Rename(cics, "CICSPX1");
    uitest::ProcessEvents();
    EXPECT_EQ(Text(v, first), "CICS Region: CICSPX1");
    EXPECT_EQ(Text(v, second), "CICS Region: CICSPX1");

    // A renamed physical object also relabels the entries that stand for it.
    HTREEITEM entryItem = v->InsertItem(entry, root);
    // SYSA's own item takes the new name. The entry keeps its own name and adds the physical one
    // in brackets: "SYSA (SYSA-PROD)".
    Rename(sysa, "SYSA-PROD");
    uitest::ProcessEvents();
    EXPECT_EQ(Text(v, host), "MVS System: SYSA-PROD");
    EXPECT_EQ(Text(v, entryItem), "MVS System: SYSA (SYSA-PROD)");

    // The root's rename retitles the window.
    Rename(payroll, "Payroll and Pensions");
    uitest::ProcessEvents();
    EXPECT_EQ(v->GetDocument()->GetTitle(), "Line of Business: Payroll and Pensions");
}

TEST_F(LobTreeViewTest, ObjectTypeNamesRelabelEveryItemOfThisViewOnly)
{
    CVeltrixView* one = Open(payroll);
    ASSERT_NE(one, nullptr);
    HTREEITEM a = one->InsertItem(cics, one->GetTreeCtrl().GetRootItem());
    // The second view has another root, so Open can tell the two documents apart. Both then hold
    // an item for the same CICSPA1 object.
    CVeltrixView* two = Open(lobc);
    ASSERT_NE(two, nullptr);
    HTREEITEM b = two->InsertItem(cics, two->GetTreeCtrl().GetRootItem());
    // SendMessage returns after the command has been handled, so the labels can be read without
    // running events. The flag belongs to the view: in this one "CICS Region: CICSPA1" becomes
    // "CICSPA1", in the other it stays whole.
    one->SendMessage(WM_COMMAND, ID_VIEW_OBJTYPE_NAMES, 0);
    EXPECT_EQ(Text(one, a), "CICSPA1");
    EXPECT_EQ(Text(one, one->GetTreeCtrl().GetRootItem()), "Payroll");
    EXPECT_EQ(Text(two, b), "CICS Region: CICSPA1");
    EXPECT_FALSE(one->GetShowTypeNames());
}

TEST_F(LobTreeViewTest, AlertCountersCountAnObjectOnceAndFollowItsStateAndItsItems)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    HTREEITEM root = v->GetTreeCtrl().GetRootItem();
    // Adding 0 changes nothing and returns the current total, which makes it a plain read. The
    // totals belong to the application, so the test compares differences from here on, not
    // absolute values.
    const int red = app->AddRedAlertCount(0), yellow = app->AddYellowAlertCount(0);
    HTREEITEM host = v->InsertItem(sysa, root);
    HTREEITEM first = v->InsertItem(cics, root);
    HTREEITEM second = v->InsertItem(cics, host);
    EXPECT_EQ(app->AddRedAlertCount(0), red + 1) << "one object at two places counts once";
    EXPECT_EQ(Overlay(v, first), 3);
    EXPECT_EQ(Overlay(v, second), 3);
    // SYSA is green itself and does not take on the alert of the object below it.
    EXPECT_EQ(Overlay(v, host), 0);

    // Red to yellow moves the object from one count to the other: red goes from red + 1 back to
    // red, yellow from yellow to yellow + 1. Both items change their overlay from 3 to 2.
    Change(cics, LobTestModel::kAlertState, QELVariant(kYellow));
    uitest::ProcessEvents();
    EXPECT_EQ(app->AddRedAlertCount(0), red);
    EXPECT_EQ(app->AddYellowAlertCount(0), yellow + 1);
    EXPECT_EQ(Overlay(v, first), 2);
    EXPECT_EQ(Overlay(v, second), 2);

    // Ownership: counted once, shown as the combined overlay.
    const int owned = app->AddOwnershipNoteCount(0);
    // The object is still yellow. With the note its overlay goes from 2 to 5, one index for both
    // facts, because an item has room for a single overlay.
    Change(cics, LobTestModel::kOwnership, QELVariant(int32_t(1)));
    uitest::ProcessEvents();
    EXPECT_EQ(app->AddOwnershipNoteCount(0), owned + 1);
    EXPECT_EQ(Overlay(v, first), 5);

    // The counts go when the object leaves the tree, not before.
    v->DeleteGUIItem(first);
    EXPECT_EQ(app->AddYellowAlertCount(0), yellow + 1);
    v->DeleteGUIItem(second);
    EXPECT_EQ(app->AddYellowAlertCount(0), yellow);
    EXPECT_EQ(app->AddOwnershipNoteCount(0), owned);
}

TEST_F(LobTreeViewTest, AWarningIsPostedOncePerChangeAsTheSettingsAsk)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    HTREEITEM root = v->GetTreeCtrl().GetRootItem();
    HTREEITEM host = v->InsertItem(sysa, root);
    v->InsertItem(cics, root);
    // CICSPA1 has two items here, so a warning per item would show up as two warnings instead of
    // one.
    v->InsertItem(cics, host);
    v->GetTreeCtrl().Expand(root, TVE_EXPAND);  // the first item of CICSPA1 has a rectangle
    struct Case {
        int objectGroup, redAlerts;
        size_t warnings;
    };
    // -1 (the default): never; 0 and 1 with red alerts on: once per change.
    const Case cases[] = {{-1, 1, 0}, {0, 0, 0}, {0, 1, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectGroup);
        CVeltrixView::AlertSettings s;
        s.objectGroup = c.objectGroup;
        s.redAlerts = c.redAlerts;
        v->SetAlertSettings(s);
        warnings.clear();
        // CICSPA1 is red at the start of a round, so it has to turn green before it can turn red
        // again. Both changes are made before the events run, and the pair may give at most one
        // warning.
        Change(cics, LobTestModel::kAlertState, QELVariant(kGreen));
        Change(cics, LobTestModel::kAlertState, QELVariant(kRed));
        uitest::ProcessEvents();
        // A fatal check, because warnings[0] is read below.
        ASSERT_EQ(warnings.size(), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(warnings[0], "Warning: object '" + cics->fullName() + " (" + cics->objID().asString() +
                                       ")' has just turned Red.");
        }
    }
}

TEST_F(LobTreeViewTest, RemovingAnEntryRemovesItsSubtreeOnly)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM root = tree.GetRootItem();
    // The entry of SYSA lists SYSA's children; SYSA itself shows them too.
    HTREEITEM entryItem = v->InsertItem(entry, root);
    HTREEITEM host = v->InsertItem(sysa, root);
    HTREEITEM underEntry = v->InsertItem(cics, entryItem);
    HTREEITEM underHost = v->InsertItem(cics, host);
    // Counted after the inserts, so the difference below comes from the removal alone.
    const size_t contexts = LOBTreeContexts::Count();
    // Given an object ID, DeleteGUIItem removes the items of that object along with what lies
    // below them. The overload that takes an HTREEITEM removes a single place.
    v->DeleteGUIItem(entry->objID());
    EXPECT_FALSE(tree.IsItem(entryItem));
    EXPECT_FALSE(tree.IsItem(underEntry));
    // CICSPA1 loses its item under the entry but keeps the one under SYSA, so the dictionary must
    // still list exactly that one.
    EXPECT_TRUE(tree.IsItem(underHost));
    EXPECT_EQ(v->GetTreeItemDict().items(cics->objID()), std::vector<HTREEITEM>{underHost});
    EXPECT_FALSE(v->GetTreeItemDict().contains(entry->objID()));
    // The entry's watch went; SYSA's physical watch stays (SYSA is shown).
    EXPECT_EQ(LOBTreeContexts::Count(), contexts - 1);
    // The document's own object closes the window, after the handler.
    HWND frameWnd = v->GetParentFrame()->GetSafeHwnd();
    v->DeleteGUIItem(payroll->objID());
    EXPECT_TRUE(IsWindow(frameWnd));
    uitest::ProcessEvents();
    EXPECT_FALSE(IsWindow(frameWnd));
}

TEST_F(LobTreeViewTest, APhysicalObjectShownItselfIsWatchedOnceAndWhileAnyItemStandsForIt)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    HTREEITEM root = v->GetTreeCtrl().GetRootItem();
    // A notice about another object: it reaches each registration of SYSA and changes nothing.
    auto registrations = [&] {
        MaintenanceNotifyData other;
        other.action = OBJA_RENAME;
        other.obj = ObjID(4711, LobTestModel::kCICS);
        QELLOBAppLock lock;
        return sysa->callCallbacks(QELAbstractObj::maintenanceNotify, &other);
    };
    // The view is already open, so the watch of its root is part of this base number.
    const size_t before = LOBTreeContexts::Count();
    HTREEITEM host = v->InsertItem(sysa, root);
    EXPECT_EQ(LOBTreeContexts::Count(), before + 1);
    EXPECT_EQ(registrations(), 1);
    // The entry adds a context of its own, giving before + 2, but SYSA keeps one registration: the
    // entry shares the watch that SYSA's item has set up.
    HTREEITEM entryItem = v->InsertItem(entry, root);
    EXPECT_EQ(LOBTreeContexts::Count(), before + 2) << "the entry has its own";
    EXPECT_EQ(registrations(), 1);

    struct Step {
        const char* what;
        std::function<void()> act;
        size_t contexts;
        int registrations;
        const char* entryText;  // after SYSA was renamed to the name
        const char* name;
    };
    // The steps run in order and build on each other. With both items there are two contexts, the
    // entry's and the one for SYSA. Removing SYSA's item leaves both, since the entry still needs
    // them; showing it again adds none; removing the entry leaves one. The lambdas capture host by
    // reference, so the item made in the second step is the one that the loop and the final delete
    // use.
    const Step steps[] = {
        {"SYSA's own item goes: the entry still stands for it",
         [&] { v->DeleteGUIItem(host); }, before + 2, 1, "MVS System: SYSA (SYSA-PROD)", "SYSA-PROD"},
        {"SYSA shown again: its watch is the one the entry kept", [&] { host = v->InsertItem(sysa, root); }, before + 2, 1,
         "MVS System: SYSA (SYSA-TEST)", "SYSA-TEST"},
        {"the entry goes: SYSA's own item keeps the watch", [&] { v->DeleteGUIItem(entryItem); }, before + 1, 1,
         nullptr, "SYSA-QA"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(LOBTreeContexts::Count(), step.contexts);
        EXPECT_EQ(registrations(), step.registrations);
        // The counts alone do not show that the remaining watch works. A new name after each step
        // does, because it has to arrive in the labels.
        Rename(sysa, step.name);
        uitest::ProcessEvents();
        // Null in the last step: the entry's item is gone by then and its text may not be read.
        if (step.entryText) {
            EXPECT_EQ(Text(v, entryItem), step.entryText);
        }
        // After the first step host still has the handle of the deleted item. IsItem tells this
        // before the text is asked for.
        if (v->GetTreeCtrl().IsItem(host)) {
            EXPECT_EQ(Text(v, host), QELString("MVS System: ") + step.name);
        }
    }
    // With its last item its watch and every registration go.
    v->DeleteGUIItem(host);
    EXPECT_EQ(LOBTreeContexts::Count(), before);
    EXPECT_EQ(registrations(), 0);
}

TEST_F(LobTreeViewTest, CallbacksAfterTheViewClosedDoNothing)
{
    // Taken before the view opens, so the number after the close has to come back to exactly this
    // one.
    const size_t contexts = LOBTreeContexts::Count();
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    HTREEITEM root = v->GetTreeCtrl().GetRootItem();
    v->InsertItem(cics, v->InsertItem(sysa, root));
    v->InsertItem(entry, root);
    EXPECT_GT(LOBTreeContexts::Count(), contexts);
    // This total includes CICSPA1, which is red and shown in the view.
    const int red = app->AddRedAlertCount(0);
    // Changes that are under way when the view goes.
    Change(cics, LobTestModel::kAlertState, QELVariant(kYellow));
    Rename(sysa, "SYSA2");
    // No events were run since the two changes above, so what they have posted to the view is
    // still waiting when it closes. Running the events afterwards must neither touch the closed
    // view nor count the change to yellow.
    app->CloseAllDocuments(TRUE);
    uitest::ProcessEvents();
    EXPECT_EQ(LOBTreeContexts::Count(), contexts);
    EXPECT_EQ(app->AddRedAlertCount(0), red - 1) << "the view's counts went with it";
    // Every callback the view registered is gone from the model's objects.
    MaintenanceNotifyData rename;
    rename.action = OBJA_RENAME;
    {
        QELLOBAppLock lock;
        for (QELLOBObj* o : {payroll, sysa, cics, entry}) {
            // The notice names the object it is sent to, so a callback that was still registered
            // would take it for a real rename. A result of 0 means that none was called.
            rename.obj = o->objID();
            EXPECT_EQ(o->callCallbacks(QELAbstractObj::maintenanceNotify, &rename), 0) << o->name();
        }
    }
    // Red once more, with no view left to count it: the total stays where the close has put it.
    Change(cics, LobTestModel::kAlertState, QELVariant(kRed));
    uitest::ProcessEvents();
    EXPECT_EQ(app->AddRedAlertCount(0), red - 1);
}

// A view of Payroll with SYSA and CICSPA1 below it and SYSA's entry, and
// the test's own reference to the data of each item (the root item first):
// the count shows when the view lets go of it.
struct HeldItems {
    CVeltrixView* view = nullptr;
    std::vector<HTREEITEM_DATA*> data;  // root, SYSA, CICSPA1, the entry
    // A destructor gives the references back even when a failed ASSERT leaves the test early.
    ~HeldItems()
    {
        for (HTREEITEM_DATA* d : data) d->Release();
    }
};

TEST_F(LobTreeViewTest, TheDataOfAnItemGoesWithItsItemAndAllOfItWithTheView)
{
    // A failed ASSERT returns from the lambda alone, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    auto hold = [&](HeldItems& h) {
        h.view = Open(payroll);
        ASSERT_NE(h.view, nullptr);
        CTreeCtrl& tree = h.view->GetTreeCtrl();
        HTREEITEM root = tree.GetRootItem();
        HTREEITEM sysaItem = h.view->InsertItem(sysa, root);
        // A braced list is evaluated from left to right, so the items are made in this order and
        // the indexes in data are fixed: 0 root, 1 SYSA, 2 CICSPA1, 3 the entry.
        for (HTREEITEM item : {root, sysaItem, h.view->InsertItem(cics, sysaItem), h.view->InsertItem(entry, root)}) {
            auto* d = reinterpret_cast<HTREEITEM_DATA*>(tree.GetItemData(item));
            ASSERT_NE(d, nullptr);
            // One reference is the view's and one is the test's, so a count of 2 means the item is
            // still held and 1 means the view has let go.
            d->AddRef();
            h.data.push_back(d);
        }
    };
    {
        SCOPED_TRACE("the view closes; its tree control goes first");
        HeldItems h;
        ASSERT_NO_FATAL_FAILURE(hold(h));
        app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        // The data can still be read after the close, because the test's own reference keeps it
        // alive.
        for (HTREEITEM_DATA* d : h.data) EXPECT_EQ(d->refCount(), 1u) << d->objID.asString();
    }
    {
        SCOPED_TRACE("an item is removed with its subtree");
        HeldItems h;
        ASSERT_NO_FATAL_FAILURE(hold(h));
        // CICSPA1 lies below SYSA's item and goes with it. The entry hangs on the root beside it,
        // so its data keeps the view's reference although it stands for SYSA.
        h.view->DeleteGUIItem(sysa->objID());
        EXPECT_EQ(h.data[1]->refCount(), 1u) << "the removed item";
        EXPECT_EQ(h.data[2]->refCount(), 1u) << "the item below it";
        EXPECT_EQ(h.data[3]->refCount(), 2u) << "an item elsewhere";
    }
}

TEST_F(LobTreeViewTest, TheEntriesOfAnObjectAreCollectedOnceEvenInACycle)
{
    QELLOBAppLock lock;
    // This is a second entry for SYSA, next to the one from SetUp. The links below then lead on
    // from it.
    QELLOBObj* first = model->Entry(20, "first", payroll, sysa);
    QELLOBObj* second = model->Make("LOB", 21, "second", payroll);
    QELLOBObj* third = model->Make("LOB", 22, "third", payroll);
    // second stands for first, third for second, and first... for third as well.
    app->GetModel()->clientApp()->QELApp::createLink("LOBL", second->objID(), first->objID(), 4);
    app->GetModel()->clientApp()->QELApp::createLink("LOBL", third->objID(), second->objID(), 4);
    app->GetModel()->clientApp()->QELApp::createLink("LOBL", first->objID(), third->objID(), 4);
    std::vector<ObjID> ids;
    // From SYSA the way goes to its two entries, from first to second, on to third and back to
    // first. An object already collected must end the walk there, or it would go round for ever.
    ASSERT_TRUE(CVeltrixView::BuildLOBLLinkedObjIDV(sysa, ids, true));
    // Sorting puts equal IDs next to each other, which is what adjacent_find looks for. A copy is
    // sorted, so ids stays in the order it was collected.
    std::vector<ObjID> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each once";
    // The result also holds the object it started from, not just the entries that stand for it.
    for (QELLOBObj* o : {sysa, entry, first, second, third})
        EXPECT_NE(std::find(ids.begin(), ids.end(), o->objID()), ids.end()) << o->name();
}

TEST_F(LobTreeViewTest, ANoticeOfAChangeThatCannotBeShownStopsNobody)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    // SYSA needs an item here, because the view hears of changes to an object through the callback
    // it registers when it shows it.
    v->InsertItem(sysa, v->GetTreeCtrl().GetRootItem());
    // The model reports a child of SYSA that it does not hold.
    MaintenanceNotifyData created;
    created.action = OBJA_CREATE;
    created.obj = ObjID(4711, LobTestModel::kCICS);
    {
        QELLOBAppLock lock;
        // The notice is given under the lock, and the events run after the lock has been released.
        sysa->callCallbacks(QELAbstractObj::maintenanceNotify, &created);
    }
    uitest::ProcessEvents();
    EXPECT_TRUE(prompts.boxes.empty()) << "no message box for a background notice";
    // The failure is reported in the status bar, with the ID from the notice, so the user is told
    // without having to answer anything.
    EXPECT_EQ(frame.GetStatusText(), "Operation Failed: Cannot Find the object, objID<" + created.obj.asString() + ">.");
}

TEST_F(LobTreeViewTest, GoingToAnObjectOutsideTheTreeOpensAtMostOneView)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    auto documents = [&] { return app->GetViewTemplate(kViewLOBTree)->GetDocuments().size(); };
    // Without the right to open views: a message, no view.
    app->GetModel()->authorization()->unAuthorize();
    v->RequestObjChange(cics->objID());
    uitest::ProcessEvents();
    // Fatal, since boxes[0] is read next.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "Object is not in the current view and your user id does not have permission to open new views.");
    EXPECT_EQ(prompts.boxes[0].caption, "Access Denied");
    EXPECT_EQ(documents(), 1u);
    // With it: one view of the business container, told to go to the
    // object; it cannot reach it either (its children cannot be read here)
    // and opens no further view.
    app->GetModel()->authorization()->authorize(2);
    v->RequestObjChange(cics->objID());
    // Opening a view and going to the object may post further messages, so a single round might
    // not finish them. Several rounds also give a view that kept opening others the time to show
    // it.
    for (int i = 0; i < 5; ++i) uitest::ProcessEvents();
    ASSERT_EQ(documents(), 2u);
    // The new document is the last in the template's list; the first is the view of Payroll.
    auto* opened = dynamic_cast<CVeltrixDoc*>(app->GetViewTemplate(kViewLOBTree)->GetDocuments().back());
    ASSERT_NE(opened, nullptr);
    // CICSPA1 lies in SYSA and SYSA in Enterprise, so the view opens on the outermost container
    // and keeps the object as its goal.
    EXPECT_EQ(opened->GetRootObj(), busc);
    EXPECT_EQ(opened->GetGotoObjID(), cics->objID());
    // Still the one box from the refusal above: failing to reach the object brings up no second
    // message.
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

// A sheet that records the objects it is turned to.
class TurnedSheet : public CQELPropertySheet {
public:
    // The handler keeps a reference to turned, so the vector has to outlive the sheet.
    TurnedSheet(CWnd* parent, std::vector<ObjID>& turned) : CQELPropertySheet(QELString("Sheet"), parent)
    {
        AddMessageHandler(WM_QEL_SETNEWOBJECT, [&turned](WPARAM wParam, LPARAM) -> LRESULT {
            // The sender passes a heap ObjID in wParam and the sheet frees it. A null pointer is
            // ignored.
            std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(wParam));
            if (id) turned.push_back(*id);
            return 0;
        });
    }
};

TEST_F(LobTreeViewTest, GoingToAnObjectOutsideTheTreeTurnsTheOpenSheetToIt)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    std::vector<ObjID> turned;
    // The maker is a static setting shared by all sheets, so Restore takes it back at the end,
    // also after a failed ASSERT. Otherwise later tests would call a lambda whose captured
    // variables are gone.
    CQELPropertySheet::SetObjectSheetMaker([&](QELLOBObj*, QELLOBObj*, ObjType*, const QELString&, CWnd* parent, BOOL) {
        return std::unique_ptr<CQELPropertySheet>(new TurnedSheet(parent, turned));
    });
    struct Restore {
        ~Restore() { CQELPropertySheet::SetObjectSheetMaker(nullptr); }
    } restore;
    // A user who may open views of the objects he goes to.
    app->GetModel()->authorization()->authorize(2);
    v->GetTreeCtrl().SelectItem(v->GetTreeCtrl().GetRootItem());
    v->OnProperties();
    CWnd* sheet = v->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    // The object is not in this tree: a view of its container opens to reach
    // it, and this view's sheet shows it.
    v->RequestObjChange(cics->objID());
    for (int i = 0; i < 5; ++i) uitest::ProcessEvents();
    ASSERT_EQ(app->GetViewTemplate(kViewLOBTree)->GetDocuments().size(), 2u);
    // Comparing the whole vector also checks that the sheet was turned once, and to nothing else
    // on the way.
    EXPECT_EQ(turned, std::vector<ObjID>{cics->objID()});
    // Destroyed while turned is still alive, because the sheet's handler refers to it.
    sheet->DestroyWindow();
}

// A double click on an item selects it and opens its object's properties;
// one beside the items opens nothing.
TEST_F(LobTreeViewTest, ADoubleClickOnAnItemOpensItsProperties)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    // The vector made records the objects a sheet was asked for, so it shows both whether a sheet
    // was opened and for what.
    std::vector<ObjID> made, turned;
    CQELPropertySheet::SetObjectSheetMaker([&](QELLOBObj* obj, QELLOBObj*, ObjType*, const QELString&, CWnd* parent, BOOL) {
        made.push_back(obj ? obj->objID() : ObjID());
        return std::unique_ptr<CQELPropertySheet>(new TurnedSheet(parent, turned));
    });
    struct Restore {
        ~Restore() { CQELPropertySheet::SetObjectSheetMaker(nullptr); }
    } restore;
    app->GetModel()->authorization()->authorize(2);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM system = v->InsertItem(sysa, tree.GetRootItem());
    // An item under a collapsed parent has no rectangle to click on.
    tree.Expand(tree.GetRootItem(), TVE_EXPAND);
    uitest::ProcessEvents();
    // The selection is put on the root, so the check after the double click can see it move to
    // SYSA.
    tree.SelectItem(tree.GetRootItem());
    QTreeView* widget = tree.GetTree();
    ASSERT_NE(widget, nullptr);
    QRect r;
    ASSERT_TRUE(tree.GetItemRect(system, r, TRUE));
    // In the same column as the label but 2 pixels above the lower edge of the viewport. HitTest
    // confirms that no item reaches down there; with a fuller tree this point could lie on one.
    const QPoint below(r.center().x(), widget->viewport()->height() - 2);
    ASSERT_EQ(tree.HitTest(below), nullptr);
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, below);
    uitest::ProcessEvents();
    // The miss is tried first, while neither a sheet nor an entry in made could come from the
    // other click.
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(v->GetPropertySheet(), nullptr);
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, r.center());
    uitest::ProcessEvents();
    EXPECT_EQ(tree.GetSelectedItem(), system);
    EXPECT_EQ(made, std::vector<ObjID>{sysa->objID()});
    CWnd* sheet = v->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet refers to the local vector turned, so it has to go before the test returns.
    sheet->DestroyWindow();
}

TEST_F(LobTreeViewTest, GoingToAnObjectBelowCollapsedItemsExpandsDownToItAndSelectsIt)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM host = v->InsertItem(busc, tree.GetRootItem());
    // Children inserted as a load would, below a collapsed item.
    HTREEITEM system = v->InsertItem(sysa, host);
    HTREEITEM region = v->InsertItem(cics, system);
    // Makes sure that the expansion seen later comes from the request and was not there from the
    // start.
    ASSERT_FALSE(tree.GetItemState(host, TVIS_EXPANDED) & TVIS_EXPANDED);
    // The object has an item in this tree, so the request is met within this view. Both collapsed
    // levels, Enterprise and SYSA, must open on the way down.
    v->RequestObjChange(cics->objID());
    uitest::ProcessEvents();
    EXPECT_EQ(tree.GetSelectedItem(), region);
    EXPECT_TRUE(tree.GetItemState(host, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(tree.GetItemState(system, TVIS_EXPANDED) & TVIS_EXPANDED);
    QRect rect;
    // GetItemRect succeeds for an item that can be seen, which it cannot while a parent is
    // collapsed.
    EXPECT_TRUE(tree.GetItemRect(region, rect, FALSE));
}

// ------------------------------------------------------------ workspace streams

class LobTreeWorkspaceTest : public LobTreeViewTest {
protected:
    // The last argument 1 creates a missing stream. With 0, as used for reading below, a missing
    // stream gives null.
    IStream* Stream(IStorage* s, const char* name) { return subStream(s, name, 1); }
    void WriteQueue(IStorage* s, const std::function<void(IStream*)>& fill)
    {
        // Held lets go of the stream at the end of the function, so the restore finds it closed.
        viewtest::Held<IStream> q(Stream(s, "Queue"));
        fill(q.get());
    }
};

TEST_F(LobTreeWorkspaceTest, StoredStreamsRestoreTheFlagTheFontAndTheQueues)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM host = v->InsertItem(sysa, tree.GetRootItem());
    tree.Expand(host, TVE_EXPAND);
    tree.SelectItem(host);
    // The settings stored here differ from those of a new view: type names off, Courier at 17
    // pixels instead of bold Arial. A restore that did nothing would therefore be noticed.
    v->SendMessage(WM_COMMAND, ID_VIEW_OBJTYPE_NAMES, 0);
    QFont font("Courier");
    font.setPixelSize(17);
    tree.SetFont(font);
    viewtest::Workspace ws;
    viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(v->StoreWorkspace(storage.get()));
    // The first view is closed before the restore, so the single document left afterwards is the
    // restored one and front() is right.
    app->CloseAllDocuments(TRUE);
    uitest::ProcessEvents();

    // A view restored from the storage: the document reads the root.
    app->OpenViewFromStorage(storage.get());
    uitest::ProcessEvents();
    CDocument* doc = app->GetViewTemplate(kViewLOBTree)->GetDocuments().front();
    auto* restored = dynamic_cast<CVeltrixView*>(doc->GetViews().front());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(dynamic_cast<CVeltrixDoc*>(doc)->GetRootObj(), payroll);
    EXPECT_FALSE(restored->GetShowTypeNames());
    EXPECT_EQ(restored->GetTreeCtrl().GetFont().family(), "Courier");
    EXPECT_EQ(restored->GetTreeCtrl().GetFont().pixelSize(), 17);
    // The expanded list names SYSA, which is not in the restored tree (its
    // parent's children cannot be read here): nothing to expand, nothing lost.
    {
        viewtest::Held<IStream> q(subStream(storage.get(), "Queue", 0));
        int32_t n = 0;
        std::string text;
        // The stream holds a count, that many object IDs as text, and then the ID of the
        // selection. SYSA was both the expanded and the selected item, so it reads 1, SYSA, SYSA.
        ASSERT_TRUE(readStreamInt32(q.get(), n));
        ASSERT_EQ(n, 1);
        ASSERT_TRUE(readStreamText(q.get(), text, 64));
        EXPECT_EQ(text, sysa->objID().asString());
        ASSERT_TRUE(readStreamText(q.get(), text, 64));
        EXPECT_EQ(text, sysa->objID().asString()) << "the selection";
    }
}

// The registry form of the settings: the frame's place, the type-names flag
// and the font (its height a DWORD that holds the negative pixel height);
// a key without values leaves the view as it is.
TEST_F(LobTreeWorkspaceTest, TheRegistryFormRestoresThePlaceTheFlagAndTheFont)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    // The setting belongs to the application, so its old value is kept and Restore puts it back
    // however the test ends.
    const int useSaved = app->UseSavedWindowPositions();
    app->SetUseSavedWindowPositions(1);
    struct Restore {
        CVeltrixApp* app;
        int use;
        ~Restore() { app->SetUseSavedWindowPositions(use); }
    } restore{app.get(), useSaved};
    QELRegKey key(HKEY_CURRENT_USER, "SOFTWARE\\LobTreeViewTest\\Tree", 1);
    {
        QELRegKey position(key, "Position", 1);
        const std::pair<const char*, unsigned long> place[] = {{"x", 20}, {"y", 30}, {"cx", 520}, {"cy", 410},
                                                               {"IsIconic", 0}, {"IsZoomed", 0}};
        for (auto [name, value] : place) position.SetValue(name, value);
        key.SetValue("ShowObjTypeNames", 0UL);
        QELRegKey font(key, "Font", 1);
        // The step through uint32_t keeps the value within a DWORD: -17 becomes 0xFFFFFFEF. Where
        // unsigned long has 64 bits, a direct cast would fill the upper half with ones too.
        font.SetValue("Height", static_cast<unsigned long>(static_cast<uint32_t>(-17)));
        font.SetValue("Weight", 700UL);
        font.SetValue("Italic", 1UL);
        font.SetValue("FaceName", QELString("Courier"));
    }
    // The stored flag is 0, so the view must start with the names on for the restore to show.
    ASSERT_TRUE(v->GetShowTypeNames());
    EXPECT_TRUE(v->RestoreFromRegistry(&key));
    // Used twice, after the full key and after the empty one, so the second call proves that the
    // empty key changed nothing.
    auto check = [&] {
        EXPECT_FALSE(v->GetShowTypeNames());
        const QFont f = v->GetTreeCtrl().GetFont();
        EXPECT_EQ(f.family(), "Courier");
        EXPECT_EQ(f.pixelSize(), 17);
        EXPECT_EQ(f.weight(), QFont::Bold);
        EXPECT_TRUE(f.italic());
        const ViewWorkspace::Position placed = ViewWorkspace::PositionOf(v->GetParentFrame());
        // The first four values of a position are x, y, width and height; the rest is not
        // compared.
        EXPECT_EQ(std::vector<int32_t>(placed.begin(), placed.begin() + 4), (std::vector<int32_t>{20, 30, 520, 410}));
    };
    check();
    QELRegKey empty(HKEY_CURRENT_USER, "SOFTWARE\\LobTreeViewTest\\Empty", 1);
    EXPECT_TRUE(v->RestoreFromRegistry(&empty));
    check();
}

TEST_F(LobTreeWorkspaceTest, DamagedStreamsAreReadAsFarAsTheyHold)
{
    const std::string a = sysa->objID().asString(), b = cics->objID().asString();
    struct Case {
        const char* what;
        std::function<void(IStream*)> queue;
        std::vector<QELString> queued;  // what reached the restore queue
        QELString selection;
    };
    // The queue keeps what was read before the damage. With a count of 0x7FFFFFFF and one text,
    // that text is kept and reading stops at the end of the stream. A count of -5 means no
    // entries, and the next text is still taken as the selection. A length of 1000000 with nothing
    // behind it, or a text of 200 characters, is refused and leaves the selection empty too.
    const Case cases[] = {
        {"whole", [&](IStream* s) { writeStreamInt32(s, 2); writeStreamText(s, a); writeStreamText(s, b); writeStreamText(s, b); },
         {a, b}, b},
        {"a count beyond the stream", [&](IStream* s) { writeStreamInt32(s, 0x7FFFFFFF); writeStreamText(s, a); }, {a}, ""},
        {"a negative count", [&](IStream* s) { writeStreamInt32(s, -5); writeStreamText(s, b); }, {}, b},
        {"a text longer than the stream", [&](IStream* s) { writeStreamInt32(s, 1); writeStreamInt32(s, 1000000); }, {}, ""},
        {"a text longer than an ObjID", [&](IStream* s) { writeStreamInt32(s, 1); writeStreamText(s, std::string(200, '7')); }, {}, ""},
        {"no selection", [&](IStream* s) { writeStreamInt32(s, 1); writeStreamText(s, a); }, {a}, ""},
        {"a selection of length 0", [&](IStream* s) { writeStreamInt32(s, 0); writeStreamInt32(s, 0); }, {}, ""},
        {"empty", [](IStream*) {}, {}, ""},
    };
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh workspace for each case, so no stream of an earlier one is found by a later
        // restore.
        viewtest::Workspace ws;
        viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
        WriteQueue(storage.get(), c.queue);
        {
            // A font record cut short: no font, and the queue is still read.
            viewtest::Held<IStream> f(Stream(storage.get(), "Font"));
            writeStreamInt32(f.get(), -14);
        }
        const QFont before = v->GetTreeCtrl().GetFont();
        // Damage is no failure: the restore reports success and uses what it could read.
        EXPECT_TRUE(v->RestoreWorkspace(storage.get()));
        EXPECT_EQ(v->GetTreeCtrl().GetFont(), before);
        EXPECT_EQ(std::vector<QELString>(v->GetRestoreQueue().begin(), v->GetRestoreQueue().end()), c.queued);
        EXPECT_EQ(v->GetRestoreSelection(), c.selection);
        // Neither SYSA nor CICSPA1 has an item in this tree, so there is nothing to expand. The
        // queue must be emptied all the same, which also gives the next case a clean start.
        v->ExpandRestoredItems();
        EXPECT_TRUE(v->GetRestoreQueue().empty());
        // The restore made nothing in the storage it read.
        viewtest::Held<IStream> own(subStream(storage.get(), "CVeltrixView", 0));
        EXPECT_FALSE(own);
    }
}

TEST_F(LobTreeWorkspaceTest, ARestoreReadsAReadOnlyWorkspaceFile)
{
    CVeltrixView* v = Open(payroll);
    ASSERT_NE(v, nullptr);
    apptest::TempDir dir;
    const std::string path = dir / "views.wsp";
    {
        viewtest::Held<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE, root.out()), 0);
        viewtest::Held<IStorage> storage(subStorage(root.get(), "001", 1));
        // The flag is off while the view is stored and is switched on again afterwards. That the
        // restore turns it off at the end can then come from the file alone.
        v->SendMessage(WM_COMMAND, ID_VIEW_OBJTYPE_NAMES, 0);
        ASSERT_TRUE(v->StoreWorkspace(storage.get()));
        v->SendMessage(WM_COMMAND, ID_VIEW_OBJTYPE_NAMES, 0);
        // The child storage is released before the root is committed, and the root itself goes at
        // the end of the block, before the file is opened again.
        storage.reset();
        root->Commit(0);
    }
    // Leaves the owner the right to read and nothing else, so a restore that needs to write would
    // fail for an ordinary user.
    ASSERT_EQ(chmod(path.c_str(), 0400), 0);
    viewtest::Held<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, root.out()), 0);
    IStorage* storage = nullptr;
    ASSERT_EQ(root->OpenStorage("001", STGM_READ | STGM_SHARE_EXCLUSIVE, &storage), 0);
    // Takes over the raw pointer from OpenStorage. It is declared after root, so the child is
    // released before its parent.
    viewtest::Held<IStorage> held(storage);
    // Checked first, so the change to false below is the work of the restore.
    EXPECT_TRUE(v->GetShowTypeNames());
    EXPECT_TRUE(v->RestoreWorkspace(storage));
    EXPECT_FALSE(v->GetShowTypeNames());
}

}  // namespace
