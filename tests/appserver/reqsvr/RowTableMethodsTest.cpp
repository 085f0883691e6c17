// The status rows of an object and the protocol of large results: a notice
// with the match count and a handle above the threshold, the second call
// with rowLimit and that handle, the handle given back, and every misuse of
// a handle refused.
#include <gtest/gtest.h>

#include <map>

#include "MethodRegistry.h"
#include "RowTableMethods.h"
#include "StoreFixture.h"

namespace {

using namespace RowTableMethods;

// Sets up two parents on either side of the registry's row threshold of 10: one with twelve
// children, whose first call must give a notice, and one with a single child, whose rows come at
// once. GoogleTest builds a new fixture object for each test, so the handle store starts with
// nothing outstanding and the counts checked below are absolute.
class StatusRows : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        parent = makeObj("Mainframes");
        // Twelve has to stay above the threshold given to the registry, and it is repeated as the
        // match count in notice() and as the row count of the full fetch, so change them together.
        for (int i = 0; i < 12; ++i) makeObj("SYS" + std::to_string(i), "MVSS", parent);
        small = makeObj("Unix Servers");
        makeObj("SYSX", "MVSS", small);
    }
    // With the default empty parameters this is a first call; passing again() makes it the second.
    // The session defaults to the same "s1" everywhere, so a handle matches its later call unless
    // a test picks another session.
    MethodCall call(StoreObjId obj, MethodParams in = {}, const char* session = "s1")
    {
        MethodCall c;
        c.session = session;
        c.user = "operator";
        c.authority = 1;
        c.obj = obj;
        c.methodId = SampleModel::MethodGetStatusRows;
        c.in = std::move(in);
        return c;
    }
    // A positive limit fetches up to that many rows, while a limit of 0 gives the handle back
    // without a table.
    static MethodParams again(int64_t rowLimit, int64_t handle)
    {
        return {MethodParamValue::ofValue(RowLimit, StoreValue::ofLong(rowLimit, StoreValue::ULong)),
                MethodParamValue::ofValue(Handle, StoreValue::ofLong(handle, StoreValue::ULong))};
    }
    // The handle of a notice for the object, checking the notice's shape.
    int64_t notice(StoreObjId obj, const char* session = "s1")
    {
        MethodCall c = call(obj, {}, session);
        EXPECT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        // ASSERT_EQ can't be used in a function that returns a value, so the size is checked by
        // hand; going on with fewer than three values would index past the end.
        if (c.out.size() != 3u) {
            ADD_FAILURE() << "not a notice";
            return 0;
        }
        EXPECT_EQ(c.out[0].kind, MethodParamValue::Empty);
        EXPECT_EQ(c.out[1].number, MatchCount);
        // The fixed 12 means this helper fits only the large parent.
        EXPECT_EQ(c.out[1].value.i, 12);
        EXPECT_EQ(c.out[2].number, Handle);
        return c.out[2].value.i;
    }

    // Must stay declared before the registry: members are initialised in declaration order, and
    // the registry's initialiser takes this pointer. Sharing it lets tests count the handles that
    // the registry issues.
    std::shared_ptr<LargeResultHandles> handles = std::make_shared<LargeResultHandles>();
    MethodRegistry registry = withRowTableMethods(MethodRegistry::withCoreMethods(), 10, handles);
    StoreObjId parent, small;
};

TEST_F(StatusRows, ASmallResultComesWholeWithItsColumns)
{
    MethodCall c = call(small);
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    ASSERT_EQ(c.out.size(), 1u);
    const MethodTable& t = c.out[0].table;
    std::vector<std::string> names;
    for (const auto& col : t.columns) names.push_back(col.name);
    // The order matters as well as the names, since the tests read cells by index: 2 is the name,
    // 3 the alert state and 4 the current state.
    EXPECT_EQ(names, (std::vector<std::string>{"cid", "id", "name", "AlertStateID", "CurrentStateID"}));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0].s, "MVSS");
    EXPECT_EQ(t.rows[0][2].s, "SYSX");
    EXPECT_EQ(handles->outstanding(), 0u);
}

TEST_F(StatusRows, StatesComeFromTheStateObjectsTheObjectsNameOrTheirClassDefault)
{
    // The sample's objects keep their states as paths to state objects
    // ("GENC/STCR-1/ALRS-3/T/Desc"); one without an alert state of its own
    // takes its base class's default (green).
    auto plex = store->findObjByName("CIPX", "PLEXPROD");
    ASSERT_TRUE(plex);
    MethodCall c = call(plex->id);
    // A threshold of 0 turns the notice off, so the whole table arrives in one call however many
    // rows there are.
    const MethodRegistry whole = withRowTableMethods(MethodRegistry::withCoreMethods(), 0, handles);
    ASSERT_EQ(whole.invoke(*store, c), RET_OK) << c.message;
    ASSERT_EQ(c.out.size(), 1u);
    std::map<std::string, std::pair<int64_t, int64_t>> states;
    for (const auto& row : c.out[0].table.rows) states[row[2].s] = {row[3].i, row[4].i};
    const std::pair<const char*, std::pair<int64_t, int64_t>> expected[] = {
        {"CICSPB1", {3, 12}},  // red, "CICS/STCR-1/STTP-12/T/State"
        {"CICSPA1", {1, 9}},   // no alert state of its own; active
        {"TA2A", {1, 14}},
    };
    for (const auto& [name, state] : expected) {
        // Checked before the lookup because operator[] on a missing name would insert {0, 0} and
        // hide that the row is absent.
        ASSERT_TRUE(states.count(name)) << name;
        EXPECT_EQ(states[name], state) << name;
    }
    int red = 0;
    // Counts over all rows, so an object wrongly turned red is caught even if it isn't in the
    // expected list.
    for (const auto& [name, state] : states) red += state.first == 3;
    EXPECT_EQ(red, 2) << "CICSPB1 and its transaction TB1D";
}

TEST(StatePathTest, OnlyANumberedStateObjectOfTheClassCounts)
{
    // The number must run from the dash to a slash or the end of the path: "ALRS-12" gives 12,
    // while "ALRS-3x" gives 0. No digits, another class, an empty path and a number too large also
    // give 0.
    const std::pair<const char*, int64_t> cases[] = {
        {"GENC/STCR-1/ALRS-3/T/Desc", 3}, {"GENC/STCR-1/ALRS-12", 12}, {"GENC/STCR-1/ALRS-/T/Desc", 0},
        {"GENC/STCR-1/ALRS-3x/T/Desc", 0}, {"GENC/STCR-1/STTP-3/T/Desc", 0}, {"", 0},
        {"GENC/STCR-1/ALRS-99999999999/T", 0},
    };
    for (const auto& [path, n] : cases) EXPECT_EQ(stateOfPath(path, "ALRS"), n) << path;
}

TEST_F(StatusRows, ALargeResultIsOfferedFirstAndFetchedWithItsHandleOnce)
{
    const int64_t h = notice(parent);
    EXPECT_EQ(handles->outstanding(), 1u);
    // Taking 5 of the 12 rows still spends the handle; the other seven can't be fetched with it
    // and need a new notice.
    MethodCall fetch = call(parent, again(5, h));
    ASSERT_EQ(registry.invoke(*store, fetch), RET_OK) << fetch.message;
    ASSERT_EQ(fetch.out.size(), 1u);
    EXPECT_EQ(fetch.out[0].table.rows.size(), 5u);
    EXPECT_EQ(handles->outstanding(), 0u);
    // Good once only.
    MethodCall twice = call(parent, again(5, h));
    EXPECT_EQ(registry.invoke(*store, twice), RET_REFUSED);
    // More than there are: all there are.
    MethodCall all = call(parent, again(100, notice(parent)));
    ASSERT_EQ(registry.invoke(*store, all), RET_OK);
    EXPECT_EQ(all.out[0].table.rows.size(), 12u);
}

TEST_F(StatusRows, AHandleServesOnlyItsSessionObjectAndMethodAndGoesBackOnCancel)
{
    struct Case {
        const char* what;
        const char* session;
        bool otherObject;
        bool keepsHandle;  // another session may not spend it
    } cases[] = {
        {"another session", "s2", false, true},
        {"another object", "s1", true, false},
    };
    // Each round ends with a cancel from the rightful session, which shows whether the misuse
    // spent the handle. After the wrong session it is still there and the cancel succeeds; after
    // the wrong object it is gone and the cancel is refused.
    for (const Case& c : cases) {
        const int64_t h = notice(parent);
        MethodCall misuse = call(c.otherObject ? small : parent, again(5, h), c.session);
        EXPECT_EQ(registry.invoke(*store, misuse), RET_REFUSED) << c.what;
        EXPECT_TRUE(misuse.out.empty()) << c.what;
        EXPECT_EQ(handles->outstanding(), c.keepsHandle ? 1u : 0u) << c.what;
        MethodCall cancel = call(parent, again(0, h));
        EXPECT_EQ(registry.invoke(*store, cancel), c.keepsHandle ? RET_OK : RET_REFUSED) << c.what;
        EXPECT_TRUE(cancel.out.empty());
        EXPECT_EQ(handles->outstanding(), 0u) << c.what;
    }
    // A handle never given, a limit without a handle: refused.
    MethodCall made = call(parent, again(5, 12345));
    EXPECT_EQ(registry.invoke(*store, made), RET_REFUSED);
    MethodCall half = call(parent, {MethodParamValue::ofValue(RowLimit, StoreValue::ofLong(5))});
    EXPECT_EQ(registry.invoke(*store, half), RET_REFUSED);
}

TEST(LargeResultHandlesTest, HandlesExpireAndAreRandom)
{
    auto now = std::chrono::steady_clock::time_point{};
    // The clock captures now by reference, so adding to the variable moves time for the store
    // without any waiting.
    LargeResultHandles handles(std::chrono::minutes(10), [&] { return now; });
    const StoreObjId obj{7, 3};
    // Both handles are issued for identical arguments, so a second one neither repeats nor
    // replaces the first.
    const uint32_t a = handles.issue("s", obj, 1);
    const uint32_t b = handles.issue("s", obj, 1);
    EXPECT_NE(a, b);
    EXPECT_NE(a, 0u);
    now += std::chrono::minutes(9);
    EXPECT_TRUE(handles.redeem(a, "s", obj, 1));
    // Nine and two minutes make eleven, past the ten-minute life, whereas the first handle was
    // redeemed at nine.
    now += std::chrono::minutes(2);
    EXPECT_FALSE(handles.redeem(b, "s", obj, 1));
    // Zero because one handle was spent by its redemption and the other was dropped once expired.
    EXPECT_EQ(handles.outstanding(), 0u);
}

}  // namespace
