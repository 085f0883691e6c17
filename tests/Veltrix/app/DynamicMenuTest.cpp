// Server-supplied menus without a server: the version protocol on the
// server's answer (rebuild, keep, a lower version), rows that cannot be
// items (left out, the rest kept), command ids that never collide, the
// cache's eviction with a view still holding its menu, and the client
// version text.
#include <gtest/gtest.h>

#include "DynamicMenu.h"
#include "DynamicMenuCache.h"
#include "MethodParams.h"
#include "ReqSvrXmit.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// One row of the server's table: name, item id, label, flags (and a value
// for another column, to spoil a row).
struct Row {
    std::string name;
    // Held as a StoreValue rather than a number so that a row can carry a text where the id
    // belongs, as the TextId row below does.
    StoreValue itemId;
    std::string label;
    int64_t flags = 0;
};

// Builds the two parameters of a server answer, the table first and the version second, and
// releases them in its destructor. The tests pass it as a temporary, so the pointer from get()
// holds until the end of the statement that calls ApplyResult and must not be kept longer.
class Answer {
public:
    Answer(std::vector<Row> rows, int64_t version)
    {
        MethodTable t;
        // The order matters: the cells pushed for each row below match these eleven names by
        // position, with item_id fourth, label sixth and flags last. A new column needs its cell
        // at the same place.
        const char* names[] = {"text0", "num1", "name", "item_id", "num4", "label",
                               "parent", "action", "permission", "num9", "flags"};
        for (const char* n : names) {
            MethodColumn c;
            c.name = n;
            t.columns.push_back(c);
        }
        // Parent, action and permission get an empty StoreValue, which is an absent value and not
        // an empty text.
        for (const Row& r : rows)
            t.rows.push_back({StoreValue(), StoreValue::ofLong(0), StoreValue::ofText(r.name), r.itemId,
                              StoreValue::ofLong(0), StoreValue::ofText(r.label), StoreValue(), StoreValue(),
                              StoreValue(), StoreValue::ofLong(0), StoreValue::ofLong(r.flags)});
        m_params = ReqSvrXmit::newParams({MethodParamValue::ofTable(2, std::move(t)),
                                          MethodParamValue::ofValue(1, StoreValue::ofLong(version))});
    }
    ~Answer() { XCMETHOD_PARAMS::release(m_params); }
    const tagMETHOD_PARAMS* get() const { return m_params; }

private:
    tagMETHOD_PARAMS* m_params = nullptr;
};

Row Item(const std::string& name, int64_t id, const std::string& label = "x") { return {name, StoreValue::ofLong(id), label}; }

std::vector<std::string> Names(const DynamicMenu& m)
{
    std::vector<std::string> names;
    for (int i = 0; i < m.GetItemCount(); ++i) names.push_back(m.GetItem(i)->Name());
    return names;
}

TEST(DynamicMenuTest, AnswersRebuildOnlyForANewerVersion)
{
    DynamicMenu menu(ObjID(1, 20));
    ASSERT_TRUE(menu.ApplyResult(0, Answer({Item("A", 1), Item("B", 2)}, 3).get()));
    EXPECT_EQ(Names(menu), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(menu.GetVersion(), 3);

    struct Case {
        const char* what;
        int64_t version;
        std::vector<Row> rows;
        std::vector<std::string> names;
        long versionAfter;
    };
    const Case cases[] = {
        {"the same version keeps the items", 3, {Item("C", 3)}, {"A", "B"}, 3},
        {"a lower version is kept without a rebuild", 2, {Item("C", 3)}, {"A", "B"}, 2},
        {"a newer version rebuilds", 4, {Item("C", 3)}, {"C"}, 4},
    };
    // Each case starts from a fresh menu at version 3, so the version one case leaves behind
    // cannot decide the next.
    for (const Case& c : cases) {
        DynamicMenu m(ObjID(1, 20));
        m.ApplyResult(0, Answer({Item("A", 1), Item("B", 2)}, 3).get());
        // The first argument is the version the menu already holds. The result is true even when
        // nothing is rebuilt: an answer of version 2 against 3 keeps A and B, yet GetVersion()
        // then gives 2.
        EXPECT_TRUE(m.ApplyResult(m.GetVersion(), Answer(c.rows, c.version).get())) << c.what;
        EXPECT_EQ(Names(m), c.names) << c.what;
        EXPECT_EQ(m.GetVersion(), c.versionAfter) << c.what;
    }

    // False does not mean unchanged here: the items are cleared and version 5 is taken, but the
    // menu has nothing to show.
    EXPECT_FALSE(menu.ApplyResult(3, Answer({}, 5).get())) << "a newer menu without rows";
    EXPECT_EQ(menu.GetItemCount(), 0);
    EXPECT_EQ(menu.GetVersion(), 5);
    EXPECT_FALSE(menu.ApplyResult(5, nullptr));
}

TEST(DynamicMenuTest, RowsThatCannotBeItemsAreLeftOutAndTheRestKept)
{
    DynamicMenu menu(ObjID(1, 20));
    Row textId{"TextId", StoreValue::ofText("7"), "x"};
    // An item's command is 0x9000 plus its id, and ids run from 0 to 0xFFF, so 5 gives 0x9005 and
    // 0xFFF gives 0x9FFF. Of two rows with the same id the first wins: Five stays and Twice is
    // dropped.
    ASSERT_TRUE(menu.ApplyResult(0, Answer({Item("Five", 5, "&Open\\tCtrl+O"),
                                            Item("Wraps", 0x1005),  // would be 0x9005, the command of Five
                                            Item("Negative", -1), textId, Item("Twice", 5), Item("Last", 0xFFF)},
                                           1)
                                        .get()));
    EXPECT_EQ(Names(menu), (std::vector<std::string>{"Five", "Last"}));
    EXPECT_EQ(menu.FindItemByCommand(0x9005)->Name(), "Five");
    EXPECT_EQ(menu.FindItemByCommand(0x9FFF)->Name(), "Last");
    EXPECT_EQ(menu.FindItemByCommand(0x9006), nullptr);
    // The row's label holds a backslash and a t as two characters; the item's label has a real tab
    // in their place.
    EXPECT_EQ(menu.FindItemByName("Five")->Label(), "&Open\tCtrl+O");
    EXPECT_FALSE(menu.GetItem(0)->parentName.has_value()) << "an absent text stays absent";
}

TEST(DynamicMenuTest, TheCacheLetsTheLeastRecentlyUsedGoButAHeldMenuStays)
{
    DynamicMenuCache cache;
    // Ten menus fill the cache, with menu 1 the oldest.
    for (uint32_t n = 1; n <= 10; ++n) cache.Insert(std::make_shared<DynamicMenu>(ObjID(n, 20)));
    // Finding a menu counts as using it. After this and the Find of menu 1 below, menu 3 is the
    // oldest, so inserting menu 11 pushes out 3 and not 1 or 2.
    std::shared_ptr<DynamicMenu> held = cache.Find(ObjID(2, 20));
    ASSERT_TRUE(held);
    held->AddItem(std::make_unique<DynamicMenuItem>());
    ASSERT_TRUE(cache.Find(ObjID(1, 20))) << "now the most recently used";
    cache.Insert(std::make_shared<DynamicMenu>(ObjID(11, 20)));
    EXPECT_EQ(cache.GetCount(), 10u);
    EXPECT_FALSE(cache.Find(ObjID(3, 20))) << "the least recently used went";
    EXPECT_TRUE(cache.Find(ObjID(1, 20)));
    // Nineteen more inserts exceed the ten places, so menu 2 must leave the cache although the
    // test still holds it.
    for (uint32_t n = 12; n <= 30; ++n) cache.Insert(std::make_shared<DynamicMenu>(ObjID(n, 20)));
    EXPECT_FALSE(cache.Find(ObjID(2, 20)));
    // The view's menu outlives its place in the cache.
    EXPECT_EQ(held->GetItemCount(), 1);
    // The item added above was default-constructed and answers to the first command of the range.
    EXPECT_NE(held->FindItemByCommand(0x9000), nullptr);
}

TEST(DynamicMenuTest, ClientVersionText)
{
    // The first number ends at a dot and the later ones at dashes, and a piece counts by its
    // leading digits. In "1.1.1-X-0004" the second piece is "1.1", read as 1, and X gives 0. In
    // "R..3--4" the first piece is "3--4", read as 3, which leaves nothing for the others.
    const std::pair<const char*, const char*> cases[] = {
        {"R2.5-17-3", "002.005.017.003"}, {"1.1.1-X-0004", "001.001.000.004"}, {"R1.1.1-0-1", "001.001.000.001"},
        {"", "000.000.000.000"},          {"R7", "007.000.000.000"},           {"R..3--4", "003.000.000.000"}, {"R3.-4", "003.004.000.000"},
    };
    for (const auto& [version, text] : cases) EXPECT_EQ(DynamicMenu::ClientVersionText(version), text) << version;
}

}  // namespace
