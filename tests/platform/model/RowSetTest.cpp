#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QELDBTableBuilder.h"
#include "QELMethodResultRowSet.h"

namespace {

using RowSet = QELMethodResultRowSet;

// Owns a one-table result and the view on it.
struct Result {
    tagMETHOD_PARAM param{};
    QELMethodParam view;
    explicit Result(QELDBTableBuilder& b)
    {
        param.type = METHOD_PARAM_DBTABLE;
        param.table = b.take();
        view = QELMethodParam(param);
    }
    ~Result() { QELXmit::clear(param); }
};

std::vector<unsigned> order(const RowSet& rs)
{
    std::vector<unsigned> v;
    for (unsigned p = 0; p < rs.entries(); ++p)
        v.push_back(rs[p]);
    return v;
}

} // namespace

TEST(RowSet, TwoKeysDescendingNumberThenTextAndIndexOf)
{
    QELDBTableBuilder b;
    b.column("state", 56).column("name", 39);
    b.row({QELVariant(int32_t(1)), QELVariant("cics02")});  // 0
    b.row({QELVariant(int32_t(3)), QELVariant("batch")});   // 1
    b.row({QELVariant(int32_t(1)), QELVariant("cics01")});  // 2
    b.row({QELVariant(QELV_LONG), QELVariant("zeta")});     // 3 null state
    b.row({QELVariant(int32_t(3)), QELVariant("")});        // 4 empty name
    b.row({QELVariant(int32_t(3)), QELVariant(static_cast<const char*>(nullptr))}); // 5 null name
    b.row({QELVariant(int32_t(-2)), QELVariant("cics01")}); // 6
    b.row({QELVariant(int32_t(1)), QELVariant("cics01")});  // 7 equal to row 2
    Result r(b);
    RowSet rs(&r.view);
    EXPECT_EQ(order(rs), (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7}));

    rs.insertSortKey(0, RowSet::kAppend, RowSet::Descending);
    rs.insertSortKey(1, RowSet::kAppend, RowSet::Ascending);
    rs.sort();
    // Descending puts nulls last; ascending texts: null, "", then bytes;
    // rows equal in every key keep result order.
    EXPECT_EQ(order(rs), (std::vector<unsigned>{5, 4, 1, 2, 7, 0, 6, 3}));
    for (unsigned p = 0; p < rs.entries(); ++p)
        EXPECT_EQ(rs.indexOf(rs[p]), int(p));
    EXPECT_EQ(rs.indexOf(8), -1);

    // Turning the first key around reverses its order only.
    rs.insertSortKey(0, RowSet::kAppend, RowSet::Ascending);
    rs.sort();
    EXPECT_EQ(order(rs), (std::vector<unsigned>{3, 6, 2, 7, 0, 5, 4, 1}));
    EXPECT_EQ(rs.indexOf(1), 7);
}

TEST(RowSet, InsertSortKeyAppendsOrUpdatesInPlace)
{
    RowSet rs;
    int tag1 = 0, tag2 = 0;
    RowSet::SortKey* a = rs.insertSortKey(4, RowSet::kAppend, RowSet::Ascending, nullptr, &tag1);
    RowSet::SortKey* b = rs.insertSortKey(7, RowSet::kAppend, RowSet::Descending);
    EXPECT_EQ(a->position, 0u);
    EXPECT_EQ(b->position, 1u);
    // Same column again: the same key, new direction and data, same place.
    RowSet::SortKey* again = rs.insertSortKey(4, RowSet::kAppend, RowSet::Descending, &RowSet::primitive_compare, &tag2);
    EXPECT_EQ(again, a);
    EXPECT_EQ(rs.numSortKeys(), 2u);
    EXPECT_EQ(a->direction, RowSet::Descending);
    EXPECT_EQ(a->data, &tag2);
    EXPECT_EQ(a->position, 0u);
    // An explicit position inserts there and renumbers.
    RowSet::SortKey* c = rs.insertSortKey(1, 0, RowSet::Ascending);
    EXPECT_EQ(c->position, 0u);
    EXPECT_EQ(a->position, 1u);
    EXPECT_EQ(b->position, 2u);
    EXPECT_EQ(rs.sortKey(2), b);
    EXPECT_EQ(rs.sortKey(3), nullptr);
    EXPECT_EQ(rs.findSortKey(7), b);
    EXPECT_EQ(rs.findSortKey(9), nullptr);
    rs.clearSortKeys();
    EXPECT_EQ(rs.numSortKeys(), 0u);
}

namespace {
// Orders texts by length, to show that a key's own function is used.
int byLength(void* const a, void* const b, const RowSet::SortKey*)
{
    auto len = [](void* v) {
        auto* x = static_cast<const tagQELVARIANT*>(v);
        return x && x->u.string ? int(x->u.string->count) : -1;
    };
    return len(a) - len(b);
}
} // namespace

TEST(RowSet, CustomComparisonMixedTypesAndNewResultKeepKeys)
{
    QELDBTableBuilder b;
    b.column("name", 39).column("mixed", 39);
    b.row({QELVariant("ccc"), QELVariant(2.5)});
    b.row({QELVariant("a"), QELVariant(int32_t(2))});
    b.row({QELVariant("bb"), QELVariant("text")});
    b.row({QELVariant("dddd"), QELVariant()});
    Result r(b);
    RowSet rs(&r.view);
    rs.insertSortKey(0, RowSet::kAppend, RowSet::Descending, &byLength);
    rs.sort();
    EXPECT_EQ(order(rs), (std::vector<unsigned>{3, 0, 2, 1}));

    rs.clearSortKeys();
    rs.insertSortKey(1, RowSet::kAppend, RowSet::Ascending);
    rs.sort();
    // Null first, numbers by value across types, then the text (a later type code).
    EXPECT_EQ(order(rs), (std::vector<unsigned>{3, 1, 0, 2}));

    // A new result is indexed and sorted by the kept key.
    QELDBTableBuilder b2;
    b2.column("name", 39).column("mixed", 39);
    b2.row({QELVariant("x"), QELVariant(int32_t(9))});
    b2.row({QELVariant("y"), QELVariant(int32_t(-9))});
    Result r2(b2);
    rs.setMethodResult(&r2.view);
    EXPECT_EQ(rs.numSortKeys(), 1u);
    EXPECT_EQ(order(rs), (std::vector<unsigned>{1, 0}));
    rs.setMethodResult(nullptr);
    EXPECT_EQ(rs.entries(), 0u);
    EXPECT_EQ(rs.indexOf(0), -1);
}

TEST(RowSet, LongTextsTieOnPrefixAndSortByTheirTail)
{
    QELDBTableBuilder b;
    b.column("n", 56).column("path", 39);
    const char* paths[] = {"SYS1.PROCLIB.B", "SYS1.PROCLIB.A", "SYS1.PROCLIB", "SYS1.PROC", "SYS1.PROCLIB.AA"};
    for (const char* p : paths)
        b.row({QELVariant(int32_t(5)), QELVariant(p)});
    Result r(b);
    RowSet rs(&r.view);
    rs.insertSortKey(0, RowSet::kAppend, RowSet::Ascending);
    rs.insertSortKey(1, RowSet::kAppend, RowSet::Descending);
    rs.sort();
    EXPECT_EQ(order(rs), (std::vector<unsigned>{0, 4, 1, 2, 3}));
}

namespace {
int s_calls = 0;
// Forwards to the standard comparison, counting the calls.
int countingStandard(void* const a, void* const b, const RowSet::SortKey* key)
{
    ++s_calls;
    return RowSet::primitive_compare(a, b, key);
}
// Declares the keys that carry countingStandard and data standard.
class DeclaringSet : public RowSet {
public:
    using RowSet::RowSet;

protected:
    bool comparesAsStandard(const SortKey& key) const override
    {
        return RowSet::comparesAsStandard(key) || (key.compare == &countingStandard && key.data);
    }
};
} // namespace

TEST(RowSet, KeysADerivedSetDeclaresStandardSortWithoutTheirFunction)
{
    QELDBTableBuilder b;
    b.column("size", 56).column("name", 39);
    const int sizes[] = {3, 1, 2, 1, 3, 0};
    const char* names[] = {"c", "b", "a", "a", "b", nullptr};
    for (int i = 0; i < 6; ++i)
        b.row({QELVariant(int32_t(sizes[i])), QELVariant(names[i])});
    Result r(b);
    DeclaringSet rs(&r.view);
    int tag = 0;
    rs.insertSortKey(1, RowSet::kAppend, RowSet::Ascending, &countingStandard, &tag);
    rs.insertSortKey(0, RowSet::kAppend, RowSet::Descending, &countingStandard, &tag);
    s_calls = 0;
    rs.sort();
    EXPECT_EQ(order(rs), (std::vector<unsigned>{5, 2, 3, 4, 1, 0}));
    EXPECT_EQ(s_calls, 0);

    // Without data the set does not declare them: the same order, by calls.
    rs.insertSortKey(1, RowSet::kAppend, RowSet::Ascending, &countingStandard, nullptr);
    rs.insertSortKey(0, RowSet::kAppend, RowSet::Descending, &countingStandard, nullptr);
    rs.sort();
    EXPECT_EQ(order(rs), (std::vector<unsigned>{5, 2, 3, 4, 1, 0}));
    EXPECT_GT(s_calls, 0);
}
