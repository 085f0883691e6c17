// The object menus of the stand-in server: the version protocol (rows only
// for a console whose menu is older), the rows of an object's class and its
// bases in their order, a raised version; a line-of-business entry offers
// the items of the object it stands for and runs that object's methods on
// it; and the demo methods that menu items run: values arrive as typed, a
// failure carries status and message.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

#include "DemoMethods.h"
#include "MenuMethods.h"
#include "MethodRegistry.h"
#include "StoreFixture.h"

namespace {

using namespace MenuMethods;

constexpr int32_t kGetMenuItems = 2231, kDemoEcho = 2233, kDemoFail = 2234;
const StoreObjId kSysa{1, 20};       // MVSS-1
const StoreObjId kPayroll{1, 12};       // LOB-1, a line of business
const StoreObjId kPayrollSysa{10, 12};  // LOB-10, a LOB entry

class MenuMethodsTest : public StoreFixture {
protected:
    MethodCall call(int32_t method, StoreObjId obj, MethodParams in = {})
    {
        MethodCall c;
        c.session = "s1";
        c.user = "operator";
        c.authority = 1;
        c.obj = obj;
        c.methodId = method;
        c.in = std::move(in);
        return c;
    }
    // Item names of the object's menu and its version, asked with `held`.
    std::pair<std::vector<std::string>, int64_t> menu(StoreObjId obj, int64_t held)
    {
        MethodCall c = call(kGetMenuItems, obj, {MethodParamValue::ofValue(MenuVersion, StoreValue::ofLong(held))});
        EXPECT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        std::vector<std::string> names;
        if (c.out.size() != 2u) {
            ADD_FAILURE() << "not a table and a version";
            return {names, -1};
        }
        EXPECT_EQ(c.out[0].table.columns.size(), 11u);
        for (const auto& row : c.out[0].table.rows) names.push_back(row.at(2).s);
        return {names, c.out[1].value.i};
    }

    MethodRegistry registry = withMenuMethods(DemoMethods::withDemoMethods(MethodRegistry::withCoreMethods()));
};

TEST_F(MenuMethodsTest, RowsComeOnlyToAConsoleWhoseMenuIsOlder)
{
    auto [first, version] = menu(kSysa, 0);
    EXPECT_EQ(version, 1);
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(first.front(), "Properties");
    EXPECT_EQ(std::count(first.begin(), first.end(), "LobEntry"), 0) << "a row of another class";

    auto [same, sameVersion] = menu(kSysa, 1);
    EXPECT_TRUE(same.empty());
    EXPECT_EQ(sameVersion, 1);
    EXPECT_TRUE(menu(kSysa, 5).first.empty()) << "a console ahead of the server gets no rows either";

    EXPECT_EQ(raiseMenuVersion(*store, "ROOT"), 2);
    auto [again, raised] = menu(kSysa, 1);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(again, first);
}

TEST_F(MenuMethodsTest, AnObjectGetsTheRowsOfItsBasesAndItsOwnClassInOrder)
{
    auto [names, version] = menu(kPayroll, 0);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "LobEntry");
    EXPECT_EQ(names.front(), "Properties");
    EXPECT_EQ(raiseMenuVersion(*store, "LOB"), 2);
    EXPECT_EQ(menu(kPayroll, 1).second, 2);
    EXPECT_EQ(menu(kPayrollSysa, 1).second, 2) << "an entry's own class";
    EXPECT_EQ(menu(kSysa, 0).second, 1) << "another class's version does not count";
}

// "SYSB" under Trading offers what SYSB itself offers, with the entry's own
// items; each row once, in the order of all the classes' rows.
TEST_F(MenuMethodsTest, AnEntryOffersTheItemsOfTheObjectItStandsFor)
{
    const StoreObjId trading{2, 12}, sysbEntry{20, 12}, regionEntry{21, 12}, datasetEntry{23, 12}, sysb{2, 20};
    const struct {
        const char* what;
        StoreObjId obj;
        std::vector<const char*> has, hasNot;
    } cases[] = {
        {"an entry of an MVS system", sysbEntry,
         {"LobEntry", "BatchSummary", "DemoWebPage", "DemoActiveXView", "DemoControlDialog", "StatusViews"},
         {"TransactionStatus", "DatasetDependencies"}},
        {"the system itself", sysb, {"BatchSummary", "DemoWebPage", "StatusViews"}, {"LobEntry"}},
        {"an entry of a CICS region", regionEntry, {"LobEntry", "FileStatus", "TransactionStatus"},
         {"BatchSummary", "DemoWebPage"}},
        {"an entry of a dataset", datasetEntry, {"LobEntry", "DatasetDependencies"}, {"BatchSummary"}},
        {"a line of business, which stands for nothing", trading, {"LobEntry", "Properties"},
         {"BatchSummary", "FileStatus", "DatasetDependencies"}},
    };
    for (const auto& c : cases) {
        const auto [names, version] = menu(c.obj, 0);
        EXPECT_EQ(version, 1) << c.what;
        for (const char* name : c.has) EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << c.what << ": " << name;
        for (const char* name : c.hasNot) EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << c.what << ": " << name;
        EXPECT_EQ(std::count(names.begin(), names.end(), "Properties"), 1) << c.what << ": the common rows once";
    }
    // Rows of the entry's classes and of the system's, in the order of seq.
    const auto names = menu(sysbEntry, 0).first;
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("Properties"), at("LobEntry"));
    EXPECT_LT(at("LobEntry"), at("BatchSummary"));
    EXPECT_LT(at("BatchSummary"), at("DemoWebPage"));

    // The system's menu changes: its entries' menus change with it.
    EXPECT_EQ(raiseMenuVersion(*store, "MVSS"), 2);
    EXPECT_EQ(menu(sysbEntry, 1).second, 2);
    EXPECT_FALSE(menu(sysbEntry, 1).first.empty());
    EXPECT_EQ(menu(regionEntry, 1).second, 1) << "another object's class";
    EXPECT_TRUE(menu(regionEntry, 1).first.empty());
}

// What an entry offers it can carry out: a method of the object's class
// runs on the object; a method neither has is refused as before.
TEST_F(MenuMethodsTest, AnEntryRunsTheMethodsOfTheObjectItStandsForOnIt)
{
    const StoreObjId trading{2, 12}, sysbEntry{20, 12}, datasetEntry{23, 12}, sysb{2, 20};
    MethodCall direct = call(DemoMethods::ObjectRows, sysb);
    ASSERT_EQ(registry.invoke(*store, direct), RET_OK) << direct.message;
    ASSERT_EQ(direct.out.size(), 1u);
    ASSERT_FALSE(direct.out[0].table.rows.empty());
    const struct {
        const char* what;
        StoreObjId obj;
        int result;
        const char* message;
    } cases[] = {
        {"the entry of the system", sysbEntry, RET_OK, ""},
        {"the entry of a dataset", datasetEntry, RET_REFUSED, "The LOB object cannot execute the method DemoObjectRows"},
        {"a line of business", trading, RET_REFUSED, "The LOB object cannot execute the method DemoObjectRows"},
    };
    for (const auto& c : cases) {
        MethodCall viaEntry = call(DemoMethods::ObjectRows, c.obj);
        EXPECT_EQ(registry.invoke(*store, viaEntry), c.result) << c.what;
        EXPECT_EQ(viaEntry.message, c.message) << c.what;
        if (c.result != RET_OK) continue;
        ASSERT_EQ(viaEntry.out.size(), 1u) << c.what;
        EXPECT_EQ(viaEntry.out[0].table.rows, direct.out[0].table.rows) << c.what << ": the system's rows";
    }
    // A method of the entry's own classes still runs on the entry.
    MethodCall own = call(kGetMenuItems, sysbEntry);
    ASSERT_EQ(registry.invoke(*store, own), RET_OK);
    EXPECT_EQ(own.cid, "LOB");
}

// Every menu of the sample gives each item its own id within 0 to 4095 (the
// consoles leave out an item whose command would be another's or outside
// their range): the objects of every class with rows, and every entry.
TEST_F(MenuMethodsTest, EveryMenuOfTheSampleHasDistinctItemIdsInRange)
{
    std::vector<StoreObject> objects = store->findObjsLike("LOB", "%", 1000);
    auto classes = store->db().prepare("SELECT DISTINCT cid FROM menu_item");
    while (classes.step())
        for (const StoreObject& o : store->findObjsLike(classes.text(0), "%", 1)) objects.push_back(o);
    ASSERT_GT(objects.size(), 10u);
    for (const StoreObject& o : objects) {
        MethodCall c = call(kGetMenuItems, o.id, {MethodParamValue::ofValue(MenuVersion, StoreValue::ofLong(0))});
        ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        std::set<int64_t> ids;
        for (const auto& row : c.out.at(0).table.rows) {
            const int64_t id = row.at(3).i;
            EXPECT_TRUE(id >= 0 && id <= 4095) << o.cid << " " << o.name << ": " << row.at(2).s << " " << id;
            EXPECT_TRUE(ids.insert(id).second) << o.cid << " " << o.name << ": " << row.at(2).s << " " << id;
        }
    }
}

// An operator reaches an item by its underlined letter: within one popup of
// any menu the sample sends, no two items share it. The menu of every class
// (its rows and its bases'), and of every line-of-business entry (with the
// rows of what it stands for); the top level of the context menu apart from
// the items it leaves out (they go to the frame's menu bar).
TEST_F(MenuMethodsTest, EveryPopupOfTheSampleGivesEachItemItsOwnMnemonic)
{
    std::vector<StoreObject> objects = store->findObjsLike("LOB", "%", 1000);
    auto classes = store->db().prepare("SELECT cid FROM meta_obj_class");
    while (classes.step()) {
        const std::string cid = classes.text(0);
        std::vector<StoreObject> some = store->findObjsLike(cid, "%", 1);
        if (some.empty())
            if (auto made = store->createObj("Menu of " + cid, cid, {}, {})) some.push_back(*store->findObj(*made));
        if (some.empty()) ADD_FAILURE() << "no object of " << cid;
        objects.insert(objects.end(), some.begin(), some.end());
    }
    ASSERT_GT(objects.size(), 100u);
    auto mnemonic = [](const std::string& label) -> char {
        for (size_t i = 0; i + 1 < label.size(); ++i) {
            if (label[i] != '&') continue;
            if (label[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(label[i + 1])));
            ++i;  // "&&" is an ampersand
        }
        return 0;
    };
    for (const StoreObject& o : objects) {
        MethodCall c = call(kGetMenuItems, o.id, {MethodParamValue::ofValue(MenuVersion, StoreValue::ofLong(0))});
        ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        std::map<std::pair<std::string, char>, std::string> taken;  // (popup, letter) -> label
        for (const auto& row : c.out.at(0).table.rows) {
            const std::string label = row.at(5).isNone() ? std::string() : row.at(5).s;
            const char letter = mnemonic(label);
            if (!letter) continue;
            std::string popup = row.at(6).isNone() ? std::string() : row.at(6).s;
            if (popup.empty() && (row.at(10).i & 0x8000)) popup = "(menu bar)";
            const auto [at, fresh] = taken.emplace(std::make_pair(popup, letter), label);
            EXPECT_TRUE(fresh) << o.cid << " " << o.name << ", popup \"" << popup << "\": " << label << " and "
                               << at->second << " share " << letter;
        }
    }
}

TEST_F(MenuMethodsTest, AClassWithoutMenuAnswersAnEmptyMenu)
{
    store->db().exec("DELETE FROM menu_version");
    auto [names, version] = menu(kSysa, 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(version, 0);
}

TEST_F(MenuMethodsTest, EchoAnswersTheValuesAsTyped)
{
    MethodCall c = call(kDemoEcho, kSysa,
                        {MethodParamValue::ofValue(EchoText, StoreValue::ofText("a \"quoted\", text")),
                         MethodParamValue::ofValue(EchoCount, StoreValue::ofLong(3)),
                         MethodParamValue::ofValue(EchoAmount, StoreValue::ofDouble(12.5)),
                         MethodParamValue::ofValue(EchoRatio, StoreValue::ofDouble(0.25)),
                         MethodParamValue::ofValue(EchoResult, StoreValue::ofText(""))});
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    ASSERT_EQ(c.out.size(), 3u);
    EXPECT_EQ(c.out[0].value.s, "Text=a \"quoted\", text;Count=3;Amount=12.5000;Ratio=0.2500");
    EXPECT_EQ(c.out[1].value.i, 1) << "the output went in once";
    // The same values as the one row of the table the method declares ("Received", 7).
    EXPECT_EQ(c.out[2].number, 7);
    EXPECT_EQ(c.out[2].kind, MethodParamValue::ResultTable);
    std::vector<std::string> columns, row;
    for (const MethodColumn& column : c.out[2].table.columns) columns.push_back(column.name);
    ASSERT_EQ(c.out[2].table.rows.size(), 1u);
    for (const StoreValue& cell : c.out[2].table.rows[0]) row.push_back(cell.s);
    EXPECT_EQ(columns, (std::vector<std::string>{"Text", "Count", "Amount", "Ratio"}));
    EXPECT_EQ(row, (std::vector<std::string>{"a \"quoted\", text", "3", "12.5000", "0.2500"}));

}

// A value of the wrong kind is refused with a sentence an operator reads:
// the kind in words, not the declared type's code.
TEST_F(MenuMethodsTest, AValueOfTheWrongKindIsRefusedInWords)
{
    const struct {
        int param;
        StoreValue value;
        const char* message;
    } cases[] = {
        {EchoAmount, StoreValue::ofText("12.5"), "The parameter Amount takes a number."},
        {EchoCount, StoreValue::ofText("3"), "The parameter Count takes a whole number."},
        {EchoText, StoreValue::ofLong(3), "The parameter Text takes a text."},
    };
    for (const auto& c : cases) {
        MethodCall refused = call(kDemoEcho, kSysa, {MethodParamValue::ofValue(c.param, c.value)});
        EXPECT_EQ(registry.invoke(*store, refused), RET_REFUSED) << c.message;
        EXPECT_EQ(refused.message, c.message);
    }
}

TEST_F(MenuMethodsTest, FailGivesAStatusAndAMessage)
{
    MethodCall c = call(kDemoFail, kSysa, {MethodParamValue::ofValue(1, StoreValue::ofText("disk full"))});
    EXPECT_EQ(registry.invoke(*store, c), RET_FAILED);
    EXPECT_EQ(c.status, kFailStatus);
    EXPECT_EQ(c.message, "The demo method failed: disk full");
}

}  // namespace
