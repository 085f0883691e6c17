/*
 * Builds method calls in memory and runs them through a MethodRegistry against the fixture's
 * store, with no server or session in between. A call carries its inputs in and comes back with
 * its results in out and any error text in message, while invoke returns the RET_ code. The store
 * is the shared state: the tests change its meta tables or journal between calls and check that
 * the next answer follows. Several steps therefore depend on order, since a later call passes back
 * a number taken from an earlier reply.
 */
#include <gtest/gtest.h>

#include "MetaSchema.h"
#include "MethodRegistry.h"
#include "StoreFixture.h"

namespace {

class CoreMethods : public StoreFixture {
protected:
    // Authority 1 is enough for the core methods but not for a handler registered with the
    // object_manage right. The object is left at the MethodCall default, so these calls choose
    // only the method.
    MethodCall call(int32_t methodId, MethodParams in, int authority = 1) {
        MethodCall c;
        c.user = "operator";
        c.authority = authority;
        c.methodId = methodId;
        c.in = std::move(in);
        return c;
    }
    static MethodParamValue value(int n, int64_t v) { return MethodParamValue::ofValue(n, StoreValue::ofLong(v)); }

    MethodRegistry registry = MethodRegistry::withCoreMethods();
};

TEST_F(CoreMethods, MetaDataBundleCarriesEveryTableTheirNamesAndTheStamp) {
    MethodCall c = call(MethodRegistry::kMetaDataMethodId, {value(1, 0)});
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    const size_t n = c.out.size();
    ASSERT_EQ(n, 19u);
    // The last two outputs are the table of names and then the stamp, so 19 outputs leave 17 meta
    // tables in front of them.
    const MethodParamValue& names = c.out[n - 2];
    ASSERT_EQ(names.kind, MethodParamValue::ResultTable);
    for (size_t i = 1; i <= n - 2; ++i) {
        const MethodParamValue& p = c.out[i - 1];
        EXPECT_EQ(p.number, static_cast<int>(i));
        ASSERT_EQ(p.kind, MethodParamValue::MetaTable);
        // Row i of the names belongs to parameter i, which sits at index i - 1: for i = 1, row 1
        // names the table in out[0]. Row 0 takes no part in this pairing.
        const MetaTableDef* def = MetaSchema::byName(names.table.rows.at(i)[0].s);
        ASSERT_NE(def, nullptr) << "row " << i;
        EXPECT_EQ(def->tableClass, p.tableClass);
        EXPECT_EQ(p.table.columns.size(), def->columns.size());
        EXPECT_EQ(p.table.rows, store->metaRows(def->tableClass));
    }
    EXPECT_FALSE(c.out[MetaSchema::ObjClass - 1].table.rows.empty());
    EXPECT_EQ(c.out.back().value.i, store->metaStamp());
    EXPECT_EQ(c.out.back().number, 19);

    // A changed meta table changes the stamp the next bundle carries.
    store->insertMetaRow(MetaSchema::MethodParamType, {StoreValue::ofText("float"), StoreValue::ofLong(62)});
    // Sends back the stamp of the first bundle, which c still holds from before the insert, so the
    // two replies can be compared.
    MethodCall again = call(MethodRegistry::kMetaDataMethodId, {value(1, c.out.back().value.i)});
    ASSERT_EQ(registry.invoke(*store, again), RET_OK);
    EXPECT_NE(again.out.back().value.i, c.out.back().value.i);
}

TEST_F(CoreMethods, GetNotificationsServesTheJournal) {
    const int32_t id = SampleModel::MethodGetNotifications;
    // First cycle: only the current last number.
    MethodCall first = call(id, {value(1, 0), value(2, 0)});
    ASSERT_EQ(registry.invoke(*store, first), RET_OK) << first.message;
    // Asking from 0 does not replay the journal. The caller gets a starting number to pass in its
    // next call, and no rows.
    int64_t last = findParamValue(first.out, 1)->i;
    EXPECT_EQ(last, store->lastEventNo());
    ASSERT_EQ(first.out.size(), 3u);
    EXPECT_TRUE(first.out[2].table.rows.empty());

    // These four changes leave four journal entries: created, attribute updated, link created,
    // deleted. Deleting the object adds no separate entry for its link.
    StoreObjId obj = makeObj("watched");
    ASSERT_TRUE(store->setObjAttr(obj, {attrId("Status"), StoreValue::ofText("Down")}));
    ASSERT_TRUE(store->createLink({"ASSC", obj, ReqSvrStore::kRootId, 0}));
    ASSERT_TRUE(store->deleteObj(obj));

    MethodCall next = call(id, {value(1, last), value(2, 2)});
    ASSERT_EQ(registry.invoke(*store, next), RET_OK);
    const auto& rows = next.out[2].table.rows;
    ASSERT_EQ(rows.size(), 2u);  // at most the maximum asked for
    const std::string ids = std::to_string(obj.no) + ":" + std::to_string(obj.cls);
    EXPECT_EQ(rows[0][0].i, JournalEntry::Created);
    EXPECT_EQ(rows[0][3].s, ids + " WNTH CONT 0:0");
    // The object is already deleted when this row is read, so the name has to come from the
    // journal and not from a lookup in the store.
    EXPECT_EQ(rows[0][4].s, "watched");
    EXPECT_EQ(rows[1][0].i, JournalEntry::AttrUpdated);
    EXPECT_EQ(rows[1][2].i, attrId("Status"));
    EXPECT_EQ(rows[1][4].s, "Down");
    last = findParamValue(next.out, 1)->i;
    // A reply cut short by the maximum returns the number of its last row, not the end of the
    // journal. Otherwise the two remaining entries would be skipped by the next call.
    EXPECT_EQ(last, rows[1][1].i);

    MethodCall rest = call(id, {value(1, last), value(2, 100)});
    ASSERT_EQ(registry.invoke(*store, rest), RET_OK);
    ASSERT_EQ(rest.out[2].table.rows.size(), 2u);
    EXPECT_EQ(rest.out[2].table.rows[0][0].i, JournalEntry::LinkCreated);
    EXPECT_EQ(rest.out[2].table.rows[0][3].s, ids + " 0:0 ASSC");
    EXPECT_EQ(rest.out[2].table.rows[1][0].i, JournalEntry::Deleted);
    EXPECT_EQ(findParamValue(rest.out, 1)->i, store->lastEventNo());

    // A caller ahead of the journal starts over from the current number.
    MethodCall ahead = call(id, {value(1, store->lastEventNo() + 50), value(2, 100)});
    // A number 50 past the end can match no entry. Answering with the current number lets such a
    // caller pick up later changes instead of waiting for the journal to catch up.
    ASSERT_EQ(registry.invoke(*store, ahead), RET_OK);
    EXPECT_EQ(findParamValue(ahead.out, 1)->i, store->lastEventNo());
    EXPECT_TRUE(ahead.out[2].table.rows.empty());

    MethodCall malformed = call(id, {MethodParamValue::ofValue(1, StoreValue::ofText("x"))});
    EXPECT_EQ(registry.invoke(*store, malformed), RET_REFUSED);
}

TEST_F(CoreMethods, ExecSqlAnswersOnlyTheNativeTypesQuery) {
    const int32_t id = SampleModel::MethodExecSQL;
    MethodCall ok = call(id, {MethodParamValue::ofValue(1, StoreValue::ofText("qelsp_methodparamnativetypes"))});
    ASSERT_EQ(registry.invoke(*store, ok), RET_OK) << ok.message;
    ASSERT_EQ(ok.out.size(), 1u);
    const auto& rows = ok.out[0].table.rows;
    // One row answers for each MethodParam row of the store, so the count follows the meta table
    // and is not fixed here.
    ASSERT_EQ(rows.size(), store->metaRows(MetaSchema::MethodParam).size());
    EXPECT_EQ(rows[0][0].i, SampleModel::MethodGetNotifications);
    EXPECT_EQ(rows[0][1].i, 1);
    EXPECT_EQ(rows[0][2].i, 56);

    // The query text is compared whole and case-sensitively: a known name with more text behind it
    // is refused just like an unrelated statement.
    for (const char* q : {"select * from users", "qelsp_methodparamnativetypes; drop table objects",
                          "QELSP_METHODPARAMNATIVETYPES", ""}) {
        MethodCall refused = call(id, {MethodParamValue::ofValue(1, StoreValue::ofText(q))});
        EXPECT_EQ(registry.invoke(*store, refused), RET_REFUSED) << q;
        EXPECT_TRUE(refused.out.empty());
    }
    MethodCall noQuery = call(id, {});
    EXPECT_EQ(registry.invoke(*store, noQuery), RET_REFUSED);
}

TEST_F(CoreMethods, UnknownMethodsRightsAndThrowingHandlers) {
    MethodCall unknown = call(4711, {});
    EXPECT_EQ(registry.invoke(*store, unknown), RET_NOTFOUND);

    MethodRegistry r = MethodRegistry::withCoreMethods();
    int runs = 0;
    // A call carries only a number while handlers are registered by name, so this row is what
    // links 2000 to the Restart handler.
    store->insertMetaRow(MetaSchema::Method, {StoreValue::ofLong(2000), StoreValue::ofText("Restart"),
                                              StoreValue::ofText(""), StoreValue::ofText(""), StoreValue::ofLong(0)});
    store->insertMetaRow(MetaSchema::Method, {StoreValue::ofLong(2001), StoreValue::ofText("Broken"),
                                              StoreValue::ofText(""), StoreValue::ofText(""), StoreValue::ofLong(0)});
    for (int64_t id : {2000, 2001})
        store->insertMetaRow(MetaSchema::ObjMethod, {StoreValue::ofText("ROOT"), StoreValue::ofLong(id),
                                                     StoreValue::ofText(""), StoreValue::ofLong(0)});
    r.add("Restart", [&](ReqSvrStore&, MethodCall&) { ++runs; return RET_OK; }, "object_manage");
    r.add("Broken", [](ReqSvrStore&, MethodCall& c) -> int {
        // Leaves an output behind before throwing, so that the later check for an empty out shows
        // partial results are dropped.
        c.out.push_back(MethodParamValue::ofValue(1, StoreValue::ofLong(1)));
        throw std::runtime_error("disk on fire");
    });
    MethodCall byOperator = call(2000, {}, 1);
    EXPECT_EQ(r.invoke(*store, byOperator), RET_REFUSED);
    // The right is checked before the handler runs, so a refused call has no side effects.
    EXPECT_EQ(runs, 0);
    MethodCall byAdmin = call(2000, {}, 2);
    EXPECT_EQ(r.invoke(*store, byAdmin), RET_OK);
    EXPECT_EQ(runs, 1);
    MethodCall broken = call(2001, {});
    EXPECT_EQ(r.invoke(*store, broken), RET_FAILED);
    EXPECT_EQ(broken.message, "disk on fire");
    EXPECT_TRUE(broken.out.empty());
    // Authority 0 is refused even for a core method that authority 1 may call.
    MethodCall noLevel = call(SampleModel::MethodGetNotifications, {value(1, 0), value(2, 0)}, 0);
    EXPECT_EQ(registry.invoke(*store, noLevel), RET_REFUSED);
}

}  // namespace
