// The object menus of the stand-in server: the version protocol (rows only
// for a console whose menu is older), the rows of an object's class and its
// bases in their order, a raised version; and the demo methods that menu
// items run: values arrive as typed, a failure carries status and message.
#include <gtest/gtest.h>

#include "MenuMethods.h"
#include "MethodRegistry.h"
#include "StoreFixture.h"

namespace {

using namespace MenuMethods;

constexpr int32_t kGetMenuItems = 2231, kDemoEcho = 2233, kDemoFail = 2234;
const StoreObjId kSysa{1, 20};       // MVSS-1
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

    MethodRegistry registry = withMenuMethods(MethodRegistry::withCoreMethods());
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
    auto [names, version] = menu(kPayrollSysa, 0);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "LobEntry");
    EXPECT_EQ(names.front(), "Properties");
    EXPECT_EQ(raiseMenuVersion(*store, "LOB"), 2);
    EXPECT_EQ(menu(kPayrollSysa, 1).second, 2);
    EXPECT_EQ(menu(kSysa, 0).second, 1) << "another class's version does not count";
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
    ASSERT_EQ(c.out.size(), 2u);
    EXPECT_EQ(c.out[0].value.s, "Text=a \"quoted\", text;Count=3;Amount=12.5000;Ratio=0.2500");
    EXPECT_EQ(c.out[1].value.i, 1) << "the output went in once";

    MethodCall text = call(kDemoEcho, kSysa, {MethodParamValue::ofValue(EchoAmount, StoreValue::ofText("12.5"))});
    EXPECT_EQ(registry.invoke(*store, text), RET_REFUSED) << "money takes a number";
}

TEST_F(MenuMethodsTest, FailGivesAStatusAndAMessage)
{
    MethodCall c = call(kDemoFail, kSysa, {MethodParamValue::ofValue(1, StoreValue::ofText("disk full"))});
    EXPECT_EQ(registry.invoke(*store, c), RET_FAILED);
    EXPECT_EQ(c.status, kFailStatus);
    EXPECT_EQ(c.message, "The demo method failed: disk full");
}

}  // namespace
