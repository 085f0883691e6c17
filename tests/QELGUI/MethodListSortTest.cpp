// Sorting of the method-result lists by the two ways a key can compare: a
// list that keeps the standard OnSortCompare sorts through the row sorter's
// precomputed codes, a list that overrides it is asked per comparison. Both
// must give the same order for every column type, direction and key mix;
// an override keeps its own order.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <string>

#include "CQELMethodListCtrl.h"
#include "CQELVMethodListCtrl.h"
#include "KeyState.h"
#include "ListTestSupport.h"
#include "QELListCtrlSortData.h"
#include "QELSystemTime.h"
#include "support/UiTestSupport.h"

using namespace listtest;
using SortKey = QELMethodResultRowSet::SortKey;

namespace {

constexpr unsigned long kSortCol0 = 1000;

struct CtrlKey {
    bool down = false;
    CtrlKey()
    {
        KeyState::SetOverride([this](KeyState::Key k) { return k == KeyState::Control && down; });
    }
    ~CtrlKey() { KeyState::SetOverride(nullptr); }
};

// Only forwards to the base: the same order, asked per comparison.
template <class Base> class ForwardingList : public Base {
public:
    using Base::UsesStandardSortCompare;
    int calls = 0;

protected:
    int OnSortCompare(void* const a, void* const b, const SortKey& key) override
    {
        ++calls;
        return Base::OnSortCompare(a, b, key);
    }
};

template <class Base> class PlainList : public Base {
public:
    using Base::UsesStandardSortCompare;
};

// The columns of the fixture, one per kind of cell.
enum Column {
    Byte, Short, UShort, Long, ULong, Float, Double, Date, Time, Text, Link, LinkV, SystemTime,
    MixedInts,  // whole numbers of several types, dates and times
    MixedTexts, // texts and link texts
    Mixed,      // numbers, texts and system times together
    Few,        // three values and null: many ties
    kColumns
};

constexpr int kRows = 48;

// Values that repeat, with nulls, ties, extremes and texts sharing long
// prefixes; row r of column c is the same in every build.
QELVariant cell(int c, int r)
{
    const int k = (r * 7 + c * 3) % 11; // 0..10, repeats every 11 rows
    if (k == 0)
        return QELVariant(); // a null cell
    static const char* const texts[] = {"",         "alpha",    "alphabet", "alphabetical", "alphabetic",
                                        "\xc3\xa9t\xc3\xa9", "Zulu", "alpha", "b", "alphabetz"};
    const char* text = texts[k - 1];
    switch (c) {
    case Byte: return QELVariant(uint8_t(k * 25));
    case Short: return QELVariant(int16_t(k % 2 ? -k * 3000 : k * 3000));
    case UShort: return QELVariant(uint16_t(k * 6000));
    case Long: return QELVariant(k == 1 ? INT32_MIN : k == 2 ? INT32_MAX : int32_t((k - 5) * 100000));
    case ULong: return QELVariant(k == 1 ? UINT32_MAX : uint32_t(k * 400000000u));
    case Float: return QELVariant(float(k % 3 ? -k * 1.5f : k * 0.25f));
    case Double: return QELVariant(k == 4 ? -0.0 : (k - 6) * 1e300);
    case Date: return QELVariant::date(2440000 + (k % 4) * 1000);
    case Time: return QELVariant::time(1700000000 - (k % 5) * 3600);
    case Text: return QELVariant(text);
    case Link: return QELVariant(text, QELV_QELLinkAttribute);
    case LinkV: return QELVariant(text, QELV_QELLinkVAttribute);
    case SystemTime: return QELVariant(QELSystemTime(2024, 1 + k % 3, 10, k, 0, 0));
    case MixedInts:
        switch (k % 5) {
        case 0: return QELVariant(uint8_t(k));
        case 1: return QELVariant(int16_t(-k));
        case 2: return QELVariant(uint32_t(k * 2));
        case 3: return QELVariant::date(k);
        default: return QELVariant(int32_t(k - 7));
        }
    case MixedTexts: return QELVariant(text, k % 2 ? QELV_QELString : QELV_QELLinkAttribute);
    case Mixed:
        switch (k % 4) {
        case 0: return QELVariant(double(k) / 3);
        case 1: return QELVariant(int32_t(k / 2));
        case 2: return QELVariant(text);
        default: return QELVariant(QELSystemTime(2023, 12, k, 0, 0, 0));
        }
    default: return QELVariant(int32_t(k % 3));
    }
}

tagMETHOD_PARAMS* makeResult()
{
    QELDBTableBuilder b;
    std::vector<std::string> names;
    for (int c = 0; c < kColumns; ++c)
        names.push_back("c" + std::to_string(c));
    for (const std::string& n : names)
        b.column(n.c_str(), 39);
    for (int r = 0; r < kRows; ++r) {
        std::vector<QELVariant> values;
        for (int c = 0; c < kColumns; ++c)
            values.push_back(cell(c, r));
        b.row(values);
    }
    return MakeResult(b);
}

struct SortClick {
    int column;
    bool ctrl;
};

struct SortCase {
    std::string name;
    std::vector<SortClick> clicks;
    friend void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
};

const char* const kColumnNames[kColumns] = {"Byte",       "Short",     "UShort", "Long",       "ULong",    "Float",
                                            "Double",     "Date",      "Time",   "Text",       "Link",     "LinkV",
                                            "SystemTime", "MixedInts", "MixedTexts", "Mixed",  "Few"};

// Every column alone in both directions; every column as the second and
// the third key under columns with ties, either direction; the A, A,
// Ctrl-B sequence; a key turned around within three.
std::vector<SortCase> sortCases()
{
    std::vector<SortCase> cases;
    for (int c = 0; c < kColumns; ++c) {
        const std::string n = kColumnNames[c];
        cases.push_back({n + "Ascending", {{c, false}}});
        cases.push_back({n + "Descending", {{c, false}, {c, false}}});
        if (c == Few)
            continue;
        cases.push_back({"FewThen" + n, {{Few, false}, {c, true}}});
        cases.push_back({"FewDescendingThen" + n + "Descending", {{Few, false}, {Few, false}, {c, true}, {c, true}}});
        cases.push_back({"FewTwiceThenCtrl" + n, {{Few, false}, {Few, false}, {c, true}}});
        cases.push_back({"FewThenMixedThen" + n, {{Few, false}, {Mixed, true}, {c, true}}});
        cases.push_back({n + "ThenFewThenText", {{c, false}, {Few, true}, {Text, true}, {Text, true}}});
    }
    cases.push_back({"FourKeysSecondTurned", {{Date, false}, {Few, true}, {Text, true}, {Float, true}, {Few, true}}});
    return cases;
}

std::vector<int> order(const CQELMethodListCtrl& l)
{
    std::vector<int> out;
    for (int p = 0; p < l.GetItemCount(); ++p)
        out.push_back(l.GetSortedIndex(p));
    return out;
}

class ListSortTest : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        App();
        parent.Attach(new QWidget, true);
    }
    void load(CQELMethodListCtrl& l, tagMETHOD_PARAMS* result)
    {
        l.Create(0, &parent, 300);
        for (int c = 0; c < kColumns; ++c)
            l.AddColDesc(kColumnNames[c], 30, kSortCol0 + static_cast<unsigned long>(c), 0, QELV_NONE, 0, nullptr,
                         nullptr);
        l.LoadMethod(result);
    }
    static void click(CQELMethodListCtrl& l, const std::vector<SortClick>& clicks)
    {
        CtrlKey ctrl;
        for (const SortClick& c : clicks) {
            ctrl.down = c.ctrl;
            ASSERT_EQ(l.SortByColumn(c.column), 1);
        }
    }

    CWnd parent;
};

class SortPaths : public ListSortTest, public testing::WithParamInterface<SortCase> {};

TEST_P(SortPaths, GiveTheOrderOfTheComparePath)
{
    const SortCase& c = GetParam();
    ForwardingList<CQELMethodListCtrl> reference;
    PlainList<CQELMethodListCtrl> plain;
    PlainList<CQELVMethodListCtrl> virtualList;
    ASSERT_FALSE(reference.UsesStandardSortCompare());
    ASSERT_TRUE(plain.UsesStandardSortCompare());
    ASSERT_TRUE(virtualList.UsesStandardSortCompare());
    load(reference, makeResult());
    load(plain, makeResult());
    load(virtualList, makeResult());
    click(reference, c.clicks);
    click(plain, c.clicks);
    click(virtualList, c.clicks);
    EXPECT_GT(reference.calls, 0);

    const std::vector<int> expected = order(reference);
    EXPECT_EQ(order(plain), expected);
    EXPECT_EQ(order(virtualList), expected);
    for (CQELMethodListCtrl* l : {static_cast<CQELMethodListCtrl*>(&plain), static_cast<CQELMethodListCtrl*>(&virtualList)}) {
        ASSERT_EQ(l->GetNumSortKeys(), reference.GetNumSortKeys());
        for (unsigned i = 0; i < l->GetNumSortKeys(); ++i) {
            EXPECT_EQ(l->GetSortKeyColumn(i), reference.GetSortKeyColumn(i));
            EXPECT_EQ(l->GetSortKeyDirection(i), reference.GetSortKeyDirection(i));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, SortPaths, testing::ValuesIn(sortCases()),
                         [](const testing::TestParamInfo<SortCase>& i) { return i.param.name; });

// The fixture reaches the cases that matter: nulls first when ascending and
// last when descending, equal rows in result order.
TEST_F(ListSortTest, NullsLeadAscendingTrailDescendingAndTiesKeepResultOrder)
{
    PlainList<CQELMethodListCtrl> list;
    load(list, makeResult());
    click(list, {{Few, false}});
    std::vector<int> rows = order(list);
    std::vector<int> nulls;
    for (int r = 0; r < kRows; ++r)
        if (cell(Few, r).type() == QELV_NONE)
            nulls.push_back(r);
    ASSERT_GE(nulls.size(), 2u);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + static_cast<long>(nulls.size())), nulls);
    auto value = [](int r) {
        const QELVariant v = cell(Few, r);
        return v.type() == QELV_NONE ? -1 : v.asLong();
    };
    for (size_t p = 1; p < rows.size(); ++p) {
        EXPECT_LE(value(rows[p - 1]), value(rows[p])) << "at " << p;
        if (value(rows[p]) == value(rows[p - 1])) {
            EXPECT_LT(rows[p - 1], rows[p]) << "equal rows at " << p;
        }
    }

    click(list, {{Few, false}});
    rows = order(list);
    EXPECT_EQ(std::vector<int>(rows.end() - static_cast<long>(nulls.size()), rows.end()), nulls);
}

// Orders its Text column by length, longest first, and throws for the
// Float column; the base compares the rest.
template <class Base> class OwnOrderList : public Base {
public:
    using Base::UsesStandardSortCompare;

protected:
    int OnSortCompare(void* const a, void* const b, const SortKey& key) override
    {
        const int col = static_cast<const QELListCtrlSortData*>(key.data)->col();
        if (col == Float)
            throw std::runtime_error("no order");
        if (col != Text)
            return Base::OnSortCompare(a, b, key);
        auto length = [](void* v) {
            const auto* x = static_cast<const tagQELVARIANT*>(v);
            return x && x->u.string && x->u.string->text ? int(std::strlen(x->u.string->text)) : -1;
        };
        return length(b) - length(a);
    }
};

// Derives from a list with its own order and overrides nothing.
class OwnOrderChild : public OwnOrderList<CQELMethodListCtrl> {};

// Overrides drawing only: the standard comparison stays.
class DrawingList : public CQELMethodListCtrl {
public:
    using CQELMethodListCtrl::UsesStandardSortCompare;
    using CQELMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override
    {
        CQELMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
    }
};

TEST_F(ListSortTest, AListOverridingTheComparisonKeepsItsOwnOrder)
{
    OwnOrderList<CQELMethodListCtrl> own;
    OwnOrderList<CQELVMethodListCtrl> ownVirtual;
    OwnOrderChild child;
    DrawingList drawing;
    EXPECT_FALSE(own.UsesStandardSortCompare());
    EXPECT_FALSE(ownVirtual.UsesStandardSortCompare());
    EXPECT_FALSE(child.UsesStandardSortCompare());
    EXPECT_TRUE(drawing.UsesStandardSortCompare());

    // Text by length, longest first; equal lengths in result order; nulls
    // (length -1) last.
    std::vector<int> byLength(kRows);
    std::iota(byLength.begin(), byLength.end(), 0);
    auto length = [](int r) {
        const QELVariant v = cell(Text, r);
        return v.type() == QELV_NONE ? -1 : static_cast<int>(v.asString().size());
    };
    std::stable_sort(byLength.begin(), byLength.end(), [&](int a, int b) { return length(a) > length(b); });
    // A comparison that throws counts as equal: result order.
    std::vector<int> resultOrder(kRows);
    std::iota(resultOrder.begin(), resultOrder.end(), 0);

    for (CQELMethodListCtrl* l : {static_cast<CQELMethodListCtrl*>(&own), static_cast<CQELMethodListCtrl*>(&ownVirtual),
                                  static_cast<CQELMethodListCtrl*>(&child)}) {
        load(*l, makeResult());
        click(*l, {{Text, false}});
        EXPECT_EQ(order(*l), byLength);
        click(*l, {{Float, false}});
        EXPECT_EQ(order(*l), resultOrder);
    }
    // The standard order of the Text column is another one.
    load(drawing, makeResult());
    click(drawing, {{Text, false}});
    EXPECT_NE(order(drawing), byLength);
}

} // namespace
