// "CreateOmegamonLogin" over the sample model: the login made and named in
// the resource in one change, its values checked before anything is made.
#include <gtest/gtest.h>

#include "StoragePageMethods.h"
#include "StoreFixture.h"

namespace {

// Runs one method against a copy of the sample store and checks both what it makes and what its
// refusals leave behind. The fixture opens the store first, then builds a registry holding the
// core methods plus the storage page ones. A test builds the arguments with params, picks a target
// with obj, and run passes them through the registry to the store. The tests then read attributes,
// links and the last event number straight from that store, so an unchanged number shows that a
// refused call recorded no event.
class CreateOmegamonLoginTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        registry = StoragePageMethods::withStoragePageMethods(MethodRegistry::withCoreMethods());
    }
    // The class number is dereferenced unchecked, so cid must name a class of the sample model.
    StoreObjId obj(const char* cid, int no) { return {no, *store->classNumber(cid)}; }
    int run(StoreObjId on, MethodParams in, int authority = 2, MethodCall* out = nullptr)
    {
        MethodCall c;
        c.session = "s1";
        c.user = authority == 2 ? "admin" : "operator";
        c.authority = authority;
        c.obj = on;
        c.methodId = store->methodId("CreateOmegamonLogin").value_or(-1);
        c.in = std::move(in);
        // The call is copied out after invoke, so the caller sees the message and output values
        // that the method wrote into it.
        const int r = registry.invoke(*store, c);
        if (out) *out = c;
        return r;
    }
    static MethodParams params(const char* applId, const char* interval, std::optional<int64_t> rows = std::nullopt)
    {
        MethodParams p{MethodParamValue::ofValue(1, StoreValue::ofText(applId)),
                       MethodParamValue::ofValue(2, StoreValue::ofText(interval))};
        // Without rows the third parameter is left out altogether, not sent as zero.
        if (rows) p.push_back(MethodParamValue::ofValue(3, StoreValue::ofLong(*rows)));
        return p;
    }
    size_t logins() { return store->findObjsLike("OMGL", "%", 1000).size(); }

    MethodRegistry registry;
};

TEST_F(CreateOmegamonLoginTest, MakesTheLoginWithItsLinkAndNamesItInTheResource)
{
    MethodCall done;
    ASSERT_EQ(run(obj("OMGR", 5), params("OMEG#5", "01:30:00", 20000), 2, &done), RET_OK) << done.message;
    ASSERT_EQ(done.out.size(), 1u);
    const StoreObjId login = obj("OMGL", int(done.out[0].value.i));
    EXPECT_EQ(store->objAttr(obj("OMGR", 5), attrId("OmegamonLoginID"))->i, login.no);
    EXPECT_TRUE(store->findLink("ATRC", obj("OMGR", 5), login).has_value());
    EXPECT_EQ(store->objAttr(login, attrId("OmegamonApplID"))->s, "OMEG#5");
    EXPECT_EQ(store->objAttr(login, attrId("LogicalRows"))->i, 20000);
    // Sixteen-bit little-endian fields: the hour 1 is at byte 8 and the minute 30 (0x1e) at byte
    // 10. The explicit length of 16 is needed because the text would otherwise end at its first
    // zero byte.
    EXPECT_EQ(store->objAttr(login, attrId("Interval"))->s,
              std::string("\0\0\0\0\0\0\0\0\x01\0\x1e\0\0\0\0\0", 16));
    // Every other attribute of a login has its default.
    EXPECT_EQ(store->objAttr(login, attrId("LastOmegamonStatus"))->i, 0);
    // A second is refused whole.
    const int64_t before = store->lastEventNo();
    // These values are well formed, so it is the login made above that causes the refusal.
    EXPECT_EQ(run(obj("OMGR", 5), params("OTHER", "00:05:00")), RET_REFUSED);
    EXPECT_EQ(store->lastEventNo(), before);
}

TEST_F(CreateOmegamonLoginTest, RefusesWhatItCannotKeepAndChangesNothing)
{
    struct Case {
        const char* what;
        StoreObjId on;
        MethodParams in;
        int authority;
    };
    // 20001 is one more than the 20000 rows accepted in the test above.
    const Case cases[] = {
        {"no APPLID", obj("OMGR", 5), params("", "00:10:00"), 2},
        {"an APPLID of nine", obj("OMGR", 5), params("ABCDEFGHI", "00:10:00"), 2},
        {"lower case", obj("OMGR", 5), params("omeg", "00:10:00"), 2},
        {"an interval past the day", obj("OMGR", 5), params("OMEG", "24:00:00"), 2},
        {"an interval of another form", obj("OMGR", 5), params("OMEG", "1:30"), 2},
        {"more rows than the monitor takes", obj("OMGR", 5), params("OMEG", "00:10:00", 20001), 2},
        {"fewer than none", obj("OMGR", 5), params("OMEG", "00:10:00", -1), 2},
        {"a resource with a login", obj("OMGR", 1), params("OMEG", "00:10:00"), 2},
        {"an operator", obj("OMGR", 5), params("OMEG", "00:10:00"), 1},
        {"a class without logins", obj("OMEG", 1), params("OMEG", "00:10:00"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both marks are taken afresh for each case, so a case that did change the store would not
        // make the following ones fail.
        const size_t before = logins();
        const int64_t event = store->lastEventNo();
        MethodCall done;
        EXPECT_NE(run(c.on, c.in, c.authority, &done), RET_OK);
        EXPECT_FALSE(done.message.empty());
        EXPECT_EQ(logins(), before);
        EXPECT_EQ(store->lastEventNo(), event);
    }
}

}  // namespace
