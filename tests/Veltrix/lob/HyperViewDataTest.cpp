// The hyper view's node table over a model in memory: items read from the
// tree method's rows (and the rows refused), keys of added objects, adding
// under parents with and without loaded children, removal of subtrees, the
// one filter rule in every filter operation, an object shown at two
// places, and the picture cache.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "../ViewTestSupport.h"
#include "CHyperViewData.h"
#include "CHyperViewDataItem.h"
#include "HyperViewPictureCache.h"
#include "LobTestModel.h"
#include "QELDBTableBuilder.h"
#include "QELLOBAppLock.h"
#include "QELLog.h"
#include "TreeBrowser.h"

namespace {

using lobtest::LobTestModel;
using Item = CHyperViewDataItem;

// The cells of one row of the tree method; leave a cell unset for fewer columns.
struct RowSpec {
    // Keys are dotted paths with one five-digit part per level, so "00001.00002" is the second
    // child of "00001". The level is a cell of its own and is not derived from the key: a case
    // that sets a deeper key must set the matching level too.
    QELString key;
    int32_t level = 0;
    QELString cid = "MVSS";
    int32_t number = 1;
    QELString type = "MVS System";
    QELString name = "SYSA";
    // Alert and priority are variants, not integers, so that a case can send them as text: "2" is
    // read as 2, while "x2" and "" make the row refused.
    QELVariant alert = QELVariant(int32_t(1));
    // An icon cell is a number with or without a leading "#". "42" gives number 42 with
    // iconFromBlob() 1; the deleted picture "#312" gives 312 with iconFromBlob() 0.
    QELString icon = "#311";
    int32_t owned = 0;
    QELVariant priority = QELVariant(int32_t(3));
    int32_t children = 0;
    std::optional<QELString> typeClass = {};
    std::optional<int32_t> deleted = {};
    // Eleven columns end with the child count. A smaller number cuts cells off the end; setting
    // typeClass or deleted raises it, see Values().
    int columns = 11;
};

// Each test gets a console, a model with one enterprise above two systems, and rows that stay in
// memory until the test is over. The tests build their own CHyperViewData and feed it rows through
// Row(), or take the ready tree of Tree().
class HyperViewDataTest : public viewtest::ConsoleFixture {
protected:
    void SetUp() override
    {
        // Set before the console starts, so that lines logged during the start are captured as
        // well.
        QELLog::SetStream(&log);
        ConsoleFixture::SetUp();
        model = std::make_unique<LobTestModel>(*app->GetModel(), true);
        ASSERT_TRUE(model->ready());
        QELLOBAppLock lock;
        // RowSpec's defaults, class MVSS and number 1, name the same object as sysa. A test can
        // therefore compare the id of an item read from a default row with sysa's id; number 2
        // does the same for sysb.
        busc = model->Make("BUSC", 1, "Enterprise");
        sysa = model->Make("MVSS", 1, "SYSA", busc);
        sysb = model->Make("MVSS", 2, "SYSB", busc);
    }
    void TearDown() override
    {
        tables.clear();
        ConsoleFixture::TearDown();
        // The stream points at a member of this fixture, so it must be detached before the fixture
        // is destroyed, or a later log line would write to a dead object.
        QELLog::SetStream(nullptr);
    }
    static std::vector<QELVariant> Values(const RowSpec& r)
    {
        std::vector<QELVariant> v{QELVariant(r.key),  QELVariant(r.level),  QELVariant(r.cid),  QELVariant(r.number),
                                  QELVariant(r.type), QELVariant(r.name),   r.alert,            QELVariant(r.icon),
                                  QELVariant(r.owned), r.priority,          QELVariant(r.children),
                                  QELVariant(r.typeClass.value_or("")), QELVariant(uint8_t(r.deleted.value_or(0)))};
        // The last two cells belong together: giving either one makes the row at least 13 wide,
        // with the other sent as "" or 0. So typeClass with the default 11 gives 13 columns, while
        // an LOB row with neither set keeps its 11 or 12 and can test the refusal.
        int n = r.typeClass || r.deleted ? std::max(r.columns, 13) : r.columns;
        v.resize(static_cast<size_t>(n));
        return v;
    }
    // A row that lives as long as the test.
    const tagQELDBROW* Row(const RowSpec& r)
    {
        QELDBTableBuilder b;
        b.row(Values(r));
        // The vector owns the table and the returned pointer leads into it. Later calls may make
        // the vector move its unique_ptrs, but the tables themselves stay where they are, so
        // earlier rows remain valid.
        tables.emplace_back(b.take(), [](tagQELDBTABLE* t) { QELXmit::release(t); });
        return tables.back()->rows[0];
    }
    // root 00001 (SYSA) -> 00001.00001 (SYSB) -> 00001.00001.00001 (SYSA again)
    //                   -> 00001.00002 (SYSA, children not loaded)
    void Tree(CHyperViewData& t)
    {
        // Parents are added before their children. A failed ASSERT in here returns from Tree()
        // only; the calling test goes on with an incomplete tree.
        ASSERT_TRUE(t.AddRow(Row({.key = "00001", .level = 0, .children = 2})));
        ASSERT_TRUE(t.AddRow(Row({.key = "00001.00001", .level = 1, .number = 2, .name = "SYSB",
                                  .alert = QELVariant(int32_t(2)), .children = 1})));
        ASSERT_TRUE(t.AddRow(Row({.key = "00001.00002", .level = 1, .alert = QELVariant(int32_t(3)), .children = 4})));
        ASSERT_TRUE(t.AddRow(Row({.key = "00001.00001.00001", .level = 2, .alert = QELVariant(int32_t(3))})));
        // Called when the last row is in. The tests then expect the root to count 2 loaded
        // children, and 00001.00002, which states 4 children but has no rows below it, to count as
        // not loaded.
        t.MarkParents();
    }

    // Declared before the model and the tables, so it is destroyed after them.
    QELLogCapture log;
    std::unique_ptr<LobTestModel> model;
    QELLOBObj *busc = nullptr, *sysa = nullptr, *sysb = nullptr;
    std::vector<std::unique_ptr<tagQELDBTABLE, void (*)(tagQELDBTABLE*)>> tables;
};

TEST_F(HyperViewDataTest, RowsAreReadOrRefused)
{
    Item good(Row({.key = "00001.00004", .level = 1, .alert = QELVariant("2"), .icon = "42", .owned = 1,
                   .priority = QELVariant("5"), .children = -3}));
    ASSERT_TRUE(good.valid());
    // The parent's key is the item's key without its last part. A key of one part has no parent,
    // which is a null pointer and not an empty string, as the check on the top item shows.
    EXPECT_STREQ(good.parentKey(), "00001");
    EXPECT_EQ(good.alertState(), 2);
    EXPECT_EQ(good.priority(), 5);
    EXPECT_EQ(good.iconNumber(), 42u);
    EXPECT_EQ(good.iconFromBlob(), 1);
    EXPECT_EQ(good.childCount(), 0u) << "a negative count is none";
    EXPECT_FALSE(good.hasChildren());
    EXPECT_EQ(good.label(), "MVS System: SYSA");
    EXPECT_EQ(good.GetObjID(), sysa->objID());
    Item top(Row({.key = "00001"}));
    EXPECT_EQ(top.parentKey(), nullptr);

    // Each row breaks one rule. Rows of class LOB need all 13 columns, where other classes do with
    // 11. In the last case the row is wide enough, but the type it names, BUSC, has no picture for
    // a deleted object.
    struct Case {
        const char* what;
        RowSpec row;
    } refused[] = {
        {"ten columns", {.key = "00001", .columns = 10}},
        {"alert text without a digit", {.key = "00001", .alert = QELVariant("x2")}},
        {"priority text without a digit", {.key = "00001", .priority = QELVariant("")}},
        {"empty icon", {.key = "00001", .icon = ""}},
        {"icon without a number", {.key = "00001", .icon = "#abc"}},
        {"LOB row of 11 columns", {.key = "00001", .cid = "LOB", .columns = 11}},
        {"LOB row of 12 columns", {.key = "00001", .cid = "LOB", .columns = 12}},
        {"deleted LOB row whose type names no deleted picture",
         {.key = "00001", .cid = "LOB", .typeClass = QELString("BUSC"), .deleted = 1}},
    };
    for (const Case& c : refused) {
        // Every bad row is tried on both ways in: an item built from it exists but says it is not
        // valid, and a table returns 0 and stays empty.
        Item item(Row(c.row));
        EXPECT_FALSE(item.valid()) << c.what;
        CHyperViewData t;
        EXPECT_EQ(t.AddRow(Row(c.row)), 0) << c.what;
        EXPECT_EQ(t.firstItem(), nullptr) << c.what;
    }

    Item lob(Row({.key = "00001", .cid = "LOB", .number = 5, .type = "Line of Business", .name = "Payroll",
                  .typeClass = QELString("MVSS"), .deleted = 0}));
    EXPECT_TRUE(lob.valid());
    // The model hands its types out as const, so the cast is needed to give MVSS a picture for
    // deleted objects. Without this attribute the next row would be refused like the BUSC one
    // above.
    const_cast<ObjType*>(app->GetModel()->findObjType("MVSS"))
        ->insertAttribute(new QELVField(LobTestModel::kLargeDeletedIcon, QELVariant("#312")));
    Item gone(Row({.key = "00001", .cid = "LOB", .number = 5, .type = "MVS System", .name = "SYSQ",
                   .typeClass = QELString("MVSS"), .deleted = 1}));
    ASSERT_TRUE(gone.valid());
    // The deleted mark changes two things: the label gets "Deleted " in front, and the picture
    // comes from the type's attribute, 312, not from the row's own icon cell "#311".
    EXPECT_EQ(gone.label(), "Deleted MVS System: SYSQ");
    EXPECT_EQ(gone.iconNumber(), 312u);
    EXPECT_EQ(gone.iconFromBlob(), 0);
}

TEST_F(HyperViewDataTest, AddedObjectsTakeTheNextKeyBelowTheirParent)
{
    // The new key is the highest numeric last part plus one, padded to five digits. Gaps are not
    // filled: after 00002 and 00007 comes 00008. The last case shows that parts compare as
    // numbers, since as text "99999" would beat "100000" and the next key would be taken already.
    struct Case {
        const char* what;
        std::vector<const char*> childKeys;
        const char* expected;
    } cases[] = {
        {"first child", {}, "00001.00001"},
        {"after 00002 and 00007", {"00001.00002", "00001.00007"}, "00001.00008"},
        {"a non-numeric last component counts as none", {"00001.SYS", "00001.00003"}, "00001.00004"},
        {"past five digits", {"00001.99999", "00001.100000"}, "00001.100001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHyperViewData t;
        ASSERT_TRUE(t.AddRow(Row({.key = "00001", .number = 2, .name = "SYSB"})));
        // The children count up from 100, clear of the 500 used for the new object, so looking up
        // the new object's id can find only the added item.
        int n = 100;
        for (const char* k : c.childKeys)
            ASSERT_TRUE(t.AddRow(Row({.key = k, .level = 1, .cid = "CICS", .number = n++})));
        t.MarkParents();
        QELLOBObj* made = nullptr;
        {
            QELLOBAppLock lock;
            made = model->Make("CICS", 500, "CICSNEW", sysb);
        }
        ASSERT_EQ(t.AddObject(made, sysb), 1);
        Item* item = t.FindByObjID(made->objID());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->key(), c.expected);
        EXPECT_EQ(item->level(), 1u);
        EXPECT_EQ(t.FindByKey("00001")->loadedChildCount(), c.childKeys.size() + 1);
        // Once there, the same object is not added twice below one parent.
        EXPECT_EQ(t.AddObject(made, sysb), 0);
        // The next case makes CICS 500 in the same model again, so this one is purged first. The
        // qualified call runs QELTreeObj's own purgeObj, not an override of it.
        QELLOBAppLock lock;
        made->instance()->QELTreeObj::purgeObj();
    }
}

TEST_F(HyperViewDataTest, AnObjectUnderAParentWithoutLoadedChildrenWaitsForTheExpansion)
{
    CHyperViewData t;
    Tree(t);
    Item* unexpanded = t.FindByKey("00001.00002");  // SYSA with 4 children not loaded
    ASSERT_FALSE(unexpanded->childrenLoaded());
    QELLOBObj* made = nullptr;
    {
        QELLOBAppLock lock;
        made = model->Make("CICS", 501, "CICSNEW", sysa);
    }
    // SYSA is shown three times: at the root (children loaded), at
    // 00001.00001.00001 (a leaf) and at 00001.00002 (children not loaded).
    EXPECT_EQ(t.FindAllByObjID(sysa->objID()).size(), 3u);
    // The result says that something was added, not how much: it is 1 although two items appear.
    // The root and the leaf each get a child at once; 00001.00002 gets no item, only a count
    // raised from 4 to 5.
    EXPECT_EQ(t.AddObject(made, sysa), 1);
    std::vector<Item*> at = t.FindAllByObjID(made->objID());
    ASSERT_EQ(at.size(), 2u);
    std::vector<QELString> parents{at[0]->parentKey(), at[1]->parentKey()};
    // The places come back upper level first, so the child at level 1 precedes the one at level 3.
    EXPECT_EQ(parents, (std::vector<QELString>{"00001", "00001.00001.00001"}));
    EXPECT_EQ(t.FindByKey("00001")->loadedChildCount(), 3u);
    EXPECT_FALSE(t.HasChildInTable(unexpanded));
    EXPECT_EQ(unexpanded->childCount(), 5u) << "the parent counts the child its expansion will bring";
    EXPECT_FALSE(unexpanded->childrenLoaded());
}

TEST_F(HyperViewDataTest, RemovingAnItemRemovesItsSubtreeAndLowersItsParentsCountByOne)
{
    CHyperViewData t;
    Tree(t);
    Item* root = t.FindByKey("00001");
    ASSERT_EQ(root->loadedChildCount(), 2u);
    // A copy carries the key and level but no node of the browser. It also outlives the removal of
    // its original, so the second Remove below can use it and finds nothing.
    Item copy(*t.FindByKey("00001.00001"));
    EXPECT_EQ(copy.nodeId(), 0);
    ASSERT_EQ(t.Remove(&copy), 1) << "a copy of the same key and level removes the item";
    EXPECT_EQ(root->loadedChildCount(), 1u);
    EXPECT_EQ(t.FindByKey("00001.00001"), nullptr);
    EXPECT_EQ(t.FindByKey("00001.00001.00001"), nullptr);
    // The table of level 2 remains after its last item went; it is only empty.
    EXPECT_EQ(t.childTable()->childTable()->firstItem(), nullptr);
    EXPECT_EQ(t.FindAllByObjID(sysb->objID()).size(), 0u);
    EXPECT_EQ(t.Remove(&copy), 0);
    // The list stays whole: the last item can be removed and a new one appended.
    EXPECT_EQ(t.Remove(t.FindByKey("00001.00002")), 1);
    EXPECT_EQ(root->loadedChildCount(), 0u);
    EXPECT_EQ(t.AddRow(Row({.key = "00001.00009", .level = 1, .number = 2})), 1);
    EXPECT_EQ(t.childTable()->firstItem()->key(), "00001.00009");
}

TEST_F(HyperViewDataTest, OneFilterRuleDecidesWhatPasses)
{
    struct Case {
        int32_t state, priority, owned;
        // flags[0] to flags[2] show states 1 to 3 (green, yellow, red), flags[3] to flags[8]
        // priorities 1 to 6. An item needs both its flags: state 2 with priority 6 looks at
        // flags[1] and flags[8]. The exception is a green item with a note, which also passes when
        // green is hidden but red is shown.
        int flags[9];
        int passes;
    } cases[] = {
        {3, 3, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
        {3, 3, 0, {1, 1, 0, 1, 1, 1, 1, 1, 1}, 0},
        {1, 1, 1, {0, 0, 1, 1, 1, 1, 1, 1, 1}, 1},  // green with a note while red is shown
        {1, 1, 0, {0, 0, 1, 1, 1, 1, 1, 1, 1}, 0},
        {1, 1, 1, {0, 0, 0, 1, 1, 1, 1, 1, 1}, 0},
        {2, 6, 0, {1, 1, 1, 1, 1, 1, 1, 1, 0}, 0},
        {2, 6, 0, {0, 1, 0, 0, 0, 0, 0, 0, 1}, 1},
        {0, 3, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},  // no state
        {4, 3, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
        {1, 7, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " priority " << c.priority << " note " << c.owned);
        CHyperViewData t;
        const int* f = c.flags;
        ASSERT_EQ(t.SetFilter(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]), 1);
        ASSERT_TRUE(t.AddRow(Row({.key = "00001", .children = 1})));
        ASSERT_TRUE(t.AddRow(Row({.key = "00001.00001", .level = 1, .alert = QELVariant(c.state), .owned = c.owned,
                                  .priority = QELVariant(c.priority)})));
        t.MarkParents();
        Item* item = t.FindByKey("00001.00001");
        EXPECT_EQ(t.PassesFilter(item), c.passes);
        // The filter table and the removal agree with the rule.
        t.BuildFilterTable();
        // The filter table holds copies of its own, so the item of the full table is looked up
        // there by what identifies it, not by its address.
        EXPECT_EQ(t.GetFilterTable()->FindItem(item) != nullptr, c.passes == 1);
        // From everything shown (states and priorities out of range are
        // never shown), taking the filter back removes what fails it.
        t.SetFilter(1, 1, 1, 1, 1, 1, 1, 1, 1);
        t.BuildFilterTable();
        const bool inRange = c.state >= 1 && c.state <= 3 && c.priority >= 1 && c.priority <= 6;
        ASSERT_EQ(t.GetFilterTable()->FindItem(item) != nullptr, inRange);
        if (!inRange)
            continue;
        t.SetFilter(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
        // Changing the flags leaves the filter table as it was; this call judges the item again.
        // It hands over what it took out, to be owned by the caller, or null when the item still
        // passes.
        std::unique_ptr<Item> removed = t.RemoveFromFilterTable(item);
        EXPECT_EQ(t.GetFilterTable()->FindItem(item) != nullptr, c.passes == 1);
        EXPECT_EQ(removed != nullptr, c.passes == 0);
    }

    CHyperViewData t;
    // The first argument is the value and the second the flag, numbered 1 to 9. Numbers outside
    // are refused and leave all flags at their starting value, shown.
    for (int bad : {0, 10})
        EXPECT_EQ(t.SetFilterFlag(0, bad), 0);
    for (int s = 1; s <= 9; ++s)
        EXPECT_EQ(t.GetFilterFlag(s), 1);
    ASSERT_TRUE(t.AddRow(Row({.key = "00001", .children = 1})));
    ASSERT_TRUE(t.AddRow(Row({.key = "00001.00001", .level = 1})));
    // Filter settings belong to the top table alone. The tables of the lower levels refuse to set
    // flags or to build a filter table.
    EXPECT_EQ(t.childTable()->SetFilterFlag(0, 1), 0);
    EXPECT_EQ(t.childTable()->SetFilter(0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(t.childTable()->BuildFilterTable(), 0);
}

TEST_F(HyperViewDataTest, TheFilterTableKeepsPassingItemsWithTheirPathsInOrder)
{
    CHyperViewData t;
    Tree(t);
    ASSERT_EQ(t.SetFilterFlag(0, CHyperViewData::kShowRed), 1);
    t.BuildFilterTable();
    CHyperViewData* f = t.GetFilterTable();
    // Only the root is green; the yellow SYSB stays, the red leaves go.
    std::vector<QELString> keys;
    // The walk goes table by table, one per level, so the expected keys are ordered by level
    // first: 00001.00002 comes before 00001.00001.00001.
    for (CHyperViewData* l = f; l; l = l->childTable())
        for (Item* i = l->firstItem(); i; i = i->next())
            keys.push_back(i->key());
    EXPECT_EQ(keys, (std::vector<QELString>{"00001", "00001.00001"}));

    // Red shown again, yellow hidden: the yellow SYSB stays as the path to
    // its red child.
    t.SetFilter(1, 0, 1, 1, 1, 1, 1, 1, 1);
    t.BuildFilterTable();
    keys.clear();
    for (CHyperViewData* l = t.GetFilterTable(); l; l = l->childTable())
        for (Item* i = l->firstItem(); i; i = i->next())
            keys.push_back(i->key());
    EXPECT_EQ(keys, (std::vector<QELString>{"00001", "00001.00001", "00001.00002", "00001.00001.00001"}));

    // Hiding red again takes the red leaf out and then its yellow parent,
    // which shows nothing else, the lowest first, with their node ids.
    t.GetFilterTable()->FindByKey("00001.00001.00001")->SetNodeId(41);
    t.GetFilterTable()->FindByKey("00001.00001")->SetNodeId(40);
    t.SetFilterFlag(0, CHyperViewData::kShowRed);
    std::unique_ptr<Item> gone = t.RemoveFromFilterTable(t.FindByKey("00001.00001.00001"));
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->key(), "00001.00001.00001");
    EXPECT_EQ(gone->nodeId(), 41);
    ASSERT_NE(gone->next(), nullptr);
    EXPECT_EQ(gone->next()->nodeId(), 40);
    EXPECT_EQ(gone->next()->next(), nullptr) << "the green root stays";
    EXPECT_NE(t.FindByKey("00001.00001.00001"), nullptr) << "the full table keeps the item";

    // The filter table judges its own items by the same flags.
    t.SetFilter(1, 1, 1, 1, 1, 1, 1, 1, 1);
    t.BuildFilterTable();
    Item* shownCopy = t.GetFilterTable()->FindByKey("00001.00002");
    ASSERT_NE(shownCopy, nullptr);
    EXPECT_EQ(t.GetFilterTable()->PassesFilter(shownCopy), 1);
    t.SetFilterFlag(0, CHyperViewData::kShowRed);
    // The new flag counts for the filter table at once, without another build. CanLeaveFilter also
    // looks below the item: this red leaf may go because nothing shown hangs under it.
    EXPECT_EQ(t.GetFilterTable()->PassesFilter(shownCopy), 0);
    EXPECT_EQ(t.GetFilterTable()->CanLeaveFilter(shownCopy), 1);

    // A state the filter does not know takes an item out like a hidden one.
    t.SetFilter(0, 1, 1, 1, 1, 1, 1, 1, 1);
    t.BuildFilterTable();
    // Both tables are changed because each has its own copy of the item.
    for (CHyperViewData* table : {&t, t.GetFilterTable()})
        table->FindByKey("00001.00002")->SetAlertState(7);
    gone = t.RemoveFromFilterTable(t.FindByKey("00001.00002"));
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->key(), "00001.00002");
    EXPECT_EQ(t.GetFilterTable()->FindByKey("00001.00002"), nullptr);
}

TEST_F(HyperViewDataTest, ADeletedObjectLeavesEveryPlaceItIsShown)
{
    CHyperViewData t;
    Tree(t);
    t.BuildFilterTable();
    // The list runs from the root down, so walking it backwards starts at the deepest place.
    // Starting at the root would take the other two places away with it and leave their pointers
    // without items in the table.
    std::vector<Item*> places = t.FindAllByObjID(sysa->objID());
    ASSERT_EQ(places.size(), 3u);
    std::vector<QELString> removedKeys;
    // The view removes the deepest places first; the root's removal takes
    // the rest with it.
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        Item* item = t.FindItem(*it);
        if (!item)
            continue;
        // Moving the next item into l frees the one just read, so the key must be copied out
        // before the step.
        for (std::unique_ptr<Item> l = t.RemoveDeletedFromFilterTable(item); l; l = std::move(l->nextOwner()))
            removedKeys.push_back(l->key());
    }
    // Despite its name, the removal clears the full table as well as the filter table. SYSB is
    // gone too, because it hung below the deleted root.
    EXPECT_TRUE(t.FindAllByObjID(sysa->objID()).empty());
    EXPECT_EQ(t.GetFilterTable()->FindAllByObjID(sysa->objID()).size(), 0u);
    EXPECT_EQ(removedKeys.front(), "00001.00001.00001");
    EXPECT_EQ(t.firstItem(), nullptr);
}

TEST_F(HyperViewDataTest, ChildrenAncestorsAndGraftedRows)
{
    CHyperViewData t;
    Tree(t);
    // The list is the caller's own, and the tree keeps its items: the lookups further down still
    // find both children. For an item whose children are not loaded the result is null.
    std::unique_ptr<Item> kids = t.GetChildren(t.FindByKey("00001"));
    ASSERT_NE(kids, nullptr);
    EXPECT_EQ(kids->key(), "00001.00001");
    EXPECT_EQ(kids->next()->key(), "00001.00002");
    EXPECT_EQ(t.GetChildren(t.FindByKey("00001.00002")), nullptr);
    // The path starts with the item itself and ends at the root.
    std::unique_ptr<Item> up = t.GetAncestors(t.FindByKey("00001.00001.00001"));
    std::vector<QELString> path;
    for (Item* i = up.get(); i; i = i->next())
        path.push_back(i->key());
    EXPECT_EQ(path, (std::vector<QELString>{"00001.00001.00001", "00001.00001", "00001"}));

    // An expansion's rows come keyed from the expanded object; they are
    // grafted below the item that was expanded.
    Item* at = t.FindByKey("00001.00002");
    // Only the last part of the row's key is kept and set behind the key of the target:
    // 00009.00003 below 00001.00002 becomes 00001.00002.00003. The level follows the target too, 1
    // + 1 = 2, whatever the row says.
    Item* grafted = t.GraftRow(at, Row({.key = "00009.00003", .level = 1, .cid = "CICS", .number = 7}));
    ASSERT_NE(grafted, nullptr);
    EXPECT_EQ(grafted->key(), "00001.00002.00003");
    EXPECT_EQ(grafted->level(), 2u);
    EXPECT_STREQ(grafted->parentKey(), "00001.00002");
    // A key of one part is the expanded object itself, which is already in the tree.
    EXPECT_EQ(t.GraftRow(at, Row({.key = "00009", .cid = "CICS", .number = 8})), nullptr);
    // A key taken at its level is refused.
    EXPECT_EQ(t.GraftRow(at, Row({.key = "00009.00003", .level = 1, .cid = "CICS", .number = 9})), nullptr);
    // A grandchild in the answer would take the place of a child of the
    // same last number: refused.
    EXPECT_EQ(t.GraftRow(at, Row({.key = "00009.00001.00004", .level = 2, .cid = "CICS", .number = 10})), nullptr);
    EXPECT_EQ(t.FindByKey("00001.00002.00004"), nullptr);

    // An answer for several items at once: the children of its i-th top go
    // below the i-th item; tops, deeper rows and tops past the list stay out.
    Item* other = t.FindByKey("00001.00001");
    QELDBTableBuilder b;
    for (const RowSpec& r : {RowSpec{.key = "00001", .number = 20}, RowSpec{.key = "00001.00001", .level = 1, .number = 21},
                             RowSpec{.key = "00001.00001.00001", .level = 2, .number = 22},
                             RowSpec{.key = "00002.00005", .level = 1, .number = 23},
                             RowSpec{.key = "00003.00001", .level = 1, .number = 24},
                             RowSpec{.key = "x.00002", .level = 1, .number = 25},
                             RowSpec{.key = "00004.00001", .level = 1, .number = 26}})
        b.row(Values(r));
    std::unique_ptr<tagQELDBTABLE, void (*)(tagQELDBTABLE*)> answer(b.take(),
                                                                     [](tagQELDBTABLE* x) { QELXmit::release(x); });
    // The first part of a row's key, counted from 1, picks the target. 00001.00001 goes below at
    // and 00002.00005 below other. 00003 meets the null entry, "x" is no number and 00004 is past
    // the three entries, so those rows are dropped. A null entry keeps the later positions right.
    std::vector<Item*> added = t.GraftChildren(*answer, {at, other, nullptr});
    std::vector<QELString> keys;
    for (Item* i : added)
        keys.push_back(i->key());
    EXPECT_EQ(keys, (std::vector<QELString>{"00001.00002.00001", "00001.00001.00005"}));
}

TEST_F(HyperViewDataTest, PicturesAreSharedByIconStateAndMarkAndAMissingOneFallsBack)
{
    TreeBrowser control;
    HyperViewPictureCache cache(&control);
    // The two fixed pictures take image indexes 0 and 1, so the first picture of an item gets
    // index 2. Each can be set once; a second try returns -1 and adds no image.
    EXPECT_EQ(cache.AddFirstFixedPicture(589), 0);
    EXPECT_EQ(cache.AddSecondFixedPicture(590), 0);
    EXPECT_EQ(cache.AddFirstFixedPicture(589), -1);
    EXPECT_EQ(control.ImageCount(), 2);

    Item a(Row({.key = "00001", .alert = QELVariant(int32_t(3))}));
    Item b(Row({.key = "00002", .number = 2, .alert = QELVariant(int32_t(3))}));
    Item c(Row({.key = "00003", .alert = QELVariant(int32_t(2))}));
    // 0 means that a new image was made, 1 that an existing one is shared, -1 that the item has
    // none. a and b differ as objects but agree in icon and state, so they share index 2; c has
    // another state and gets 3.
    EXPECT_EQ(cache.GetPicture(&a, false), 0);
    EXPECT_EQ(a.pictureIndex(), 2);
    EXPECT_EQ(cache.GetPicture(&b, false), 1);
    EXPECT_EQ(b.pictureIndex(), 2);
    EXPECT_EQ(cache.GetPicture(&c, false), 0);
    EXPECT_EQ(c.pictureIndex(), 3);
    EXPECT_EQ(cache.GetPicture(&b, true), 0) << "forced: a new picture";
    EXPECT_EQ(b.pictureIndex(), 4);
    EXPECT_EQ(control.ImageCount(), 5);

    // Icon number 0 stands for no picture: no image is added and the index is -1.
    Item none(Row({.key = "00004", .icon = "#0"}));
    EXPECT_EQ(cache.GetPicture(&none, false), -1);
    EXPECT_EQ(none.pictureIndex(), -1);

    // A picture that cannot be had: the default one, a log line, no throw.
    Item missing(Row({.key = "00005", .icon = "#9999"}));
    EXPECT_NO_THROW(EXPECT_EQ(cache.GetPicture(&missing, false), 0));
    // The default picture is added as an image too, which takes the count from 5 to 6.
    EXPECT_EQ(control.ImageCount(), 6);
    EXPECT_NE(log.str().find("#9999"), std::string::npos);
}

TEST_F(HyperViewDataTest, AnAttachedItemColoursItsNodeByState)
{
    TreeBrowser control;
    struct Case {
        int32_t state;
        int32_t owned;
        // A COLORREF is laid out as 0x00BBGGRR, so 0x0000FF is red, 0x00FFFF yellow and 0xFFFF00
        // cyan. A green item with a note is thus filled cyan and one without a note white; a state
        // outside 1 to 3, here 0, is black with white text.
        COLORREF fill, text, border;
    } cases[] = {{1, 1, 0xFFFF00, 0x000000, 0xFFFF00}, {1, 0, 0xFFFFFF, 0x000000, 0x000000},
                 {2, 0, 0x00FFFF, 0x000000, 0x00FFFF}, {3, 0, 0x0000FF, 0xFFFFFF, 0x0000FF},
                 {0, 0, 0x000000, 0xFFFFFF, 0x000000}};
    for (const Case& c : cases) {
        Item item(Row({.key = "00001.00002", .level = 1, .alert = QELVariant(c.state), .owned = c.owned, .children = 3}));
        TreeBrowser::NodeId node = control.AddChild(control.Root());
        item.AttachToNode(node, control, nullptr);
        EXPECT_EQ(control.FillColor(node), c.fill) << c.state;
        EXPECT_EQ(control.TextColor(node), c.text) << c.state;
        EXPECT_EQ(control.BorderColor(node), c.border) << c.state;
        EXPECT_EQ(control.Key(node), "00001.00002");
        EXPECT_EQ(control.Label(node), "SYSA  ");
        EXPECT_EQ(control.TypeLabel(node), "MVS System: SYSA  ");
        // The size is a hundredth per child the row states: 3 children give 0.03.
        EXPECT_DOUBLE_EQ(control.SizeValue(node), 0.03);
    }
}

}  // namespace
