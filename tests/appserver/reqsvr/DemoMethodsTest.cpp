// The demo methods of MVS systems over the sample model: values of each
// parameter type arrive as they were sent, an output-only parameter may come
// as an empty text, values that do not fit their types are refused, and the
// results have the shape the console's method views show.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DemoMethods.h"
#include "RowTableMethods.h"
#include "ReqSvrXmit.h"
#include "ServiceFixture.h"

namespace {

class DemoMethodsTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        service = std::make_unique<ReqSvrService>(*store, DemoMethods::withDemoMethods(MethodRegistry::withCoreMethods()));
        opToken = login("operator", "op-pw");
    }
    StoreObjId mvs() { return {1, *store->classNumber("MVSS")}; }
    static MethodParamValue param(int n, StoreValue v) { return MethodParamValue::ofValue(n, std::move(v)); }
    static StoreValue text(const std::string& s) { return StoreValue::ofText(s); }

    int invoke(StoreObjId obj, int32_t method, const MethodParams& in, MethodParams* out = nullptr) {
        tagMETHOD_PARAMS* request = ReqSvrXmit::newParams(in);
        tagMETHOD_PARAMS* reply = nullptr;
        uint32_t status = 0;
        std::string message;
        int r = service->InvokeObjectMethod(opToken, ReqSvrXmit::id(obj), method, request, &reply, status, message);
        if (out && reply) *out = *ReqSvrXmit::params(reply);
        QELXmit::release(reply);
        QELXmit::release(request);
        return r;
    }
};

TEST_F(DemoMethodsTest, InputsArriveAsSentAndOutputsAreAnswered) {
    MethodParams out;
    ASSERT_EQ(invoke(mvs(), DemoMethods::ParameterTypes,
                     {param(1, StoreValue::ofLong(2)), param(3, text("O'Brien, Jr")), param(6, StoreValue::ofDouble(12.5)),
                      param(5, text("2026-03-01 08:15:00")), param(10, text("")), param(11, text(""))},
                     &out),
              RET_OK);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].number, 10);
    EXPECT_EQ(out[0].value.s, "O'Brien, Jr");
    EXPECT_EQ(out[1].number, 11);
    EXPECT_DOUBLE_EQ(out[1].value.d, 25.0);
    const MethodTable& t = out[2].table;
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[1][0].s, "Name");
    EXPECT_EQ(t.rows[1][1].s, "O'Brien, Jr");
    EXPECT_EQ(t.rows[2][2].s, "decimal");
    EXPECT_EQ(t.rows[2][1].s, "12.5");
}

TEST_F(DemoMethodsTest, ValuesMustFitTheirTypes) {
    struct Case {
        const char* what;
        MethodParamValue p;
        int result;
    } cases[] = {
        {"a fraction for an int", param(1, StoreValue::ofDouble(1.5)), RET_REFUSED},
        {"a small number too large", param(2, StoreValue::ofLong(40000)), RET_REFUSED},
        {"a small number in range", param(2, StoreValue::ofLong(-32768)), RET_OK},
        {"a number for a text", param(3, StoreValue::ofLong(1)), RET_REFUSED},
        {"a text for an amount", param(6, text("12.5")), RET_REFUSED},
        {"a whole amount", param(6, StoreValue::ofLong(12)), RET_OK},
        {"a value for an output", param(10, text("x")), RET_OK},
        {"a number for a date", param(5, StoreValue::ofLong(20260301)), RET_REFUSED},
    };
    for (const Case& c : cases) EXPECT_EQ(invoke(mvs(), DemoMethods::ParameterTypes, {c.p}), c.result) << c.what;
}

TEST_F(DemoMethodsTest, ResultsHaveTheirShapes) {
    MethodParams out;
    ASSERT_EQ(invoke(mvs(), DemoMethods::TwoTables, {}, &out), RET_OK);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].table.rows.size(), 2u);
    EXPECT_TRUE(out[0].table.rows[1][2].isNone());
    EXPECT_EQ(out[1].table.rows.size(), 3u);

    ASSERT_EQ(invoke(mvs(), DemoMethods::ObjectRows, {}, &out), RET_OK);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_FALSE(out[0].table.rows.empty());
    EXPECT_EQ(out[0].table.columns[0].name, "cid");
    EXPECT_EQ(out[0].table.columns[1].name, "id");
    EXPECT_EQ(out[0].table.rows.size(), store->findDescendents(mvs(), {}, "").size());

    const int before = DemoMethods::slowCalls();
    ASSERT_EQ(invoke(mvs(), DemoMethods::Slow, {param(1, StoreValue::ofLong(0))}, &out), RET_OK);
    EXPECT_EQ(DemoMethods::slowCalls(), before + 1);
    EXPECT_EQ(out[0].table.rows[0][0].i, 0);
    // Bound to MVS systems only.
    EXPECT_EQ(invoke({1, *store->classNumber("CICS")}, DemoMethods::Slow, {}), RET_REFUSED);
}

// The object rows carry each object's own states, as the status views
// show them: its alert state, its priority and whether it is owned. A
// managed object that holds no state of its own (one just made, say) has
// its class's default: green, of the default priority. An object of a class
// without the state (the Jobtrac settings) answers 0.
TEST_F(DemoMethodsTest, ObjectRowsCarryTheObjectsStates) {
    const StoreObjId made = makeObj("new host", "WNTH", mvs());
    MethodParams out;
    ASSERT_EQ(invoke(mvs(), DemoMethods::ObjectRows, {}, &out), RET_OK);
    ASSERT_EQ(out.size(), 1u);
    const MethodTable& t = out[0].table;
    ASSERT_EQ(t.columns.size(), 6u);
    std::map<std::string, std::pair<int64_t, int64_t>> byName;  // alert state and priority
    for (const auto& row : t.rows) {
        const StoreObjId id{static_cast<int32_t>(row[1].i), *store->classNumber(row[0].s)};
        const auto path = [&](const char* attr) {
            const auto value = store->objAttr(id, *store->stringToId(attr));
            return value ? value->asText() : std::string();
        };
        if (!(id == made) && row[0].s != "JBTC") {
            EXPECT_EQ(row[3].i, RowTableMethods::stateOfPath(path("AlertState"), "ALRS")) << row[2].s;
            EXPECT_EQ(row[4].i, RowTableMethods::stateOfPath(path("Priority"), "OPRI")) << row[2].s;
        }
        byName[row[2].s] = {row[3].i, row[4].i};
    }
    EXPECT_EQ(byName.at("new host"), std::make_pair(int64_t{1}, int64_t{3}));
    EXPECT_EQ(byName.at("Jobtrac Settings"), std::make_pair(int64_t{0}, int64_t{0}));
}

}  // namespace
