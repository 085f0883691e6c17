// The filter parser's table, run against the datasets of the sample model:
// each accepted filter selects the rows it should with its values bound,
// each refused one is refused and nothing runs.
#include <gtest/gtest.h>

#include "FilterText.h"
#include "StoreFixture.h"

namespace {

// Runs filter texts through FilterText::parse and proves the outcome by counting rows in the
// sample store. The fixture supplies both ends: fields() gives the parser the names it may accept
// with the SQL that stands for each, and count() runs the SQL that comes back. Both rely on the
// alias o for the objects row, so a change of alias must be made in both. The first test takes a
// table of texts through one loop; the second builds texts at and past the parser's size limits.
class FilterTextTest : public StoreFixture {
protected:
    // The fields of the sample's datasets (48 of them, 24 partitioned).
    std::vector<FilterField> fields() {
        // Each attribute becomes a subquery tied to the row o by object and class number, so it
        // can stand wherever a filter names the field.
        auto value = [&](const char* attr) {
            return "(SELECT v.value FROM attr_values v WHERE v.obj_no = o.obj_no AND v.cls_no = o.cls_no"
                   " AND v.attr_id = " + std::to_string(attrId(attr)) + ")";
        };
        // The order matters to the size test, which takes d._UsedTracks as all[2].
        return {{"d.name", "o.name", FilterField::Text},
                {"d._DSOrg", value("DSOrg"), FilterField::Text},
                {"d._UsedTracks", value("UsedTracks"), FilterField::Number}};
    }
    // The datasets a filter selects.
    int64_t count(const FilterText& f) {
        // The parentheses keep an OR inside the filter from escaping the class condition. AND
        // binds tighter, so without them "A OR B" would also count objects of other classes that
        // match B.
        auto st = store->db().prepare("SELECT count(*) FROM objects o WHERE o.cid = 'DSN' AND (" + f.sql() + ")");
        // The statement has no placeholder of its own, so the filter's values start at parameter
        // 1.
        f.bind(st, 1);
        // count(*) yields a row even when nothing matches, so a step without one is a failure, not
        // an empty selection.
        EXPECT_TRUE(st.step());
        return st.int64(0);
    }
};

// One text, the form it is parsed as and its outcome. A count of 0 differs from -1: the text is
// accepted but matches no dataset.
struct Case {
    FilterText::Form form;
    const char* field;  // the one field of the forms other than Where
    const char* text;
    int64_t rows;       // -1: refused
};

TEST_F(FilterTextTest, AcceptsTheFormsTheViewsSendAndNothingElse) {
    using F = FilterText::Form;
    // The counts check one another: = 'PO' and NOT IN ('PO') give 24 each, together the 48
    // datasets, and leaving out the single datasets with 53 and 106 tracks gives 46. A doubled
    // quote stays inside its literal, so 'x'' OR ''1''=''1' is one odd name with 0 rows, whereas
    // OR 1=1 outside the quotes is refused.
    const std::vector<Case> cases = {
        // where clauses
        {F::Where, "", "d._DSOrg = 'PO'", 24},
        {F::Where, "", "d._DSOrg='PS' and d.name like 'PAY.%'", 4},
        {F::Where, "", "(d._DSOrg = 'PO' or d.name LIKE '%HISTORY') AND NOT d.name like 'SYS1.%'", 15},
        {F::Where, "", "((d._UsedTracks>=100 and d._UsedTracks<=200))", 6},
        {F::Where, "", "d._UsedTracks BETWEEN 0 AND 899", 48},
        {F::Where, "", "d._UsedTracks >= 450", 22},
        {F::Where, "", "d._UsedTracks <> 53 AND d._UsedTracks != 106", 46},
        {F::Where, "", "d._DSOrg in ('PO', 'XX')", 24},
        {F::Where, "", "D._DSORG NOT IN ('PO')", 24},
        {F::Where, "", "d.name not like '%LIB'", 30},
        {F::Where, "", "d.name = 'PAY.SYSA.HISTORY'", 1},
        {F::Where, "", "d.name = 'x'' OR ''1''=''1'", 0},
        {F::Where, "", "d.name = 'x'') OR 1=1 --'", 0},
        // refused where clauses
        {F::Where, "", "' OR 1=1 --", -1},
        {F::Where, "", "d._DSOrg = 'PO' OR 1=1", -1},
        {F::Where, "", "d._DSOrg = 'PO'; DROP TABLE objects", -1},
        {F::Where, "", "d._DSOrg = 'PO' -- the rest", -1},
        {F::Where, "", "d._DSOrg /* c */ = 'PO'", -1},
        {F::Where, "", "d.unknown = 1", -1},
        {F::Where, "", "o.cid = 'DSN'", -1},
        {F::Where, "", "d._DSOrg = 'PO", -1},
        {F::Where, "", "(d._DSOrg = 'PO'", -1},
        {F::Where, "", "d._DSOrg = 'PO')", -1},
        {F::Where, "", "d._UsedTracks = 'many'", -1},
        {F::Where, "", "d._DSOrg = 5", -1},
        {F::Where, "", "d._UsedTracks LIKE '1%'", -1},
        {F::Where, "", "d._DSOrg BETWEEN 'A' AND 'Z'", -1},
        {F::Where, "", "d._DSOrg = d.name", -1},
        {F::Where, "", "d._DSOrg = 'PO' and", -1},
        {F::Where, "", "d._DSOrg", -1},
        {F::Where, "", "d._DSOrg IN ()", -1},
        {F::Where, "", "d._UsedTracks = 1e9", -1},
        {F::Where, "", "d._UsedTracks = 0x10", -1},
        {F::Where, "", "d._DSOrg = x'50'", -1},
        {F::Where, "", "d._UsedTracks = 1234567890123456789", -1},
        {F::Where, "", "", -1},
        {F::Where, "", "1 = 1", -1},
        // LIKE patterns
        {F::Like, "d.name", "LIKE 'PAY.%'", 8},
        {F::Like, "d.name", "like 'O''BRIEN%'", 0},
        {F::Like, "d.name", "LIKE PAY", -1},
        {F::Like, "d.name", "= 'PAY'", -1},
        {F::Like, "d.name", "LIKE 'PAY%' OR 1=1", -1},
        {F::Like, "d.name", "LIKE 'unclosed", -1},
        // ranges
        {F::Range, "d._UsedTracks", "BETWEEN 100 AND 200", 6},
        {F::Range, "d._UsedTracks", ">=450", 22},
        {F::Range, "d._UsedTracks", "<= 100", 5},
        {F::Range, "d._UsedTracks", "BETWEEN 3", -1},
        {F::Range, "d._UsedTracks", ">= x", -1},
        {F::Range, "d._UsedTracks", "<3", -1},
        {F::Range, "d._UsedTracks", "BETWEEN 3 AND 7; --", -1},
        {F::Range, "d._DSOrg", ">=3", -1},
        // state lists
        {F::States, "d._UsedTracks", "=53", 1},
        {F::States, "d._UsedTracks", "53,106,159", 3},
        {F::States, "d._UsedTracks", "=", -1},
        {F::States, "d._UsedTracks", "53,,106", -1},
        {F::States, "d._UsedTracks", "53,x", -1},
        {F::States, "d._UsedTracks", "=53 OR 1=1", -1},
        {F::States, "d._UsedTracks", "'53'", -1},
    };
    const auto all = fields();
    const int64_t events = store->lastEventNo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<FilterField> over = all;
        // The forms other than Where carry only a condition, such as >=450, so the list is cut to
        // the one field it applies to.
        if (c.form != F::Where) std::erase_if(over, [&](const FilterField& f) { return f.name != c.field; });
        std::string why;
        auto f = FilterText::parse(c.form, c.text, over, why);
        if (c.rows < 0) {
            // The part after << is evaluated only when the expectation fails, so f->sql() is not
            // reached on an empty f.
            EXPECT_FALSE(f.has_value()) << f->sql();
            EXPECT_FALSE(why.empty());
            continue;
        }
        // This has to be an ASSERT, since the lines below dereference f. A failure ends the whole
        // test, and the later cases do not run.
        ASSERT_TRUE(f.has_value()) << why;
        // The SQL holds none of the text's values, only placeholders.
        EXPECT_EQ(f->sql().find('\''), std::string::npos) << f->sql();
        EXPECT_EQ(count(*f), c.rows);
    }
    EXPECT_EQ(store->findDescendents(std::nullopt, {"DSN"}, "").size(), 48u);
    // With the event number unchanged and the 48 datasets still found, no text in the table, the
    // DROP TABLE one included, left a trace in the store.
    EXPECT_EQ(store->lastEventNo(), events);
}

TEST_F(FilterTextTest, BoundsTheSizeOfWhatItReads) {
    std::string why;
    const auto all = fields();
    // One level past the limit. The same shape with exactly kMaxDepth brackets is accepted at the
    // end of the test, which pins the limit from both sides.
    std::string deep(FilterText::kMaxDepth + 1, '(');
    deep += "d._UsedTracks = 1" + std::string(FilterText::kMaxDepth + 1, ')');
    EXPECT_FALSE(FilterText::parse(FilterText::Form::Where, deep, all, why).has_value());
    std::string many = "d._UsedTracks = 1";
    // One comparison is there already, so the loop makes kMaxTerms + 1 of them.
    for (size_t i = 0; i < FilterText::kMaxTerms; ++i) many += " or d._UsedTracks = 1";
    EXPECT_FALSE(FilterText::parse(FilterText::Form::Where, many, all, why).has_value());
    // The literal's content alone fills kMaxText; the field, the operator and the quotes put the
    // text 11 characters over.
    EXPECT_FALSE(FilterText::parse(FilterText::Form::Where, "d.name = '" + std::string(FilterText::kMaxText, 'x') + "'",
                                   all, why).has_value());
    std::string list = "=1";
    for (size_t i = 0; i < FilterText::kMaxList; ++i) list += ",1";
    // substr(1) drops the = and leaves the comma form, 1,1,1 and so on, with kMaxList + 1 numbers.
    // A single field is passed, as this form requires.
    EXPECT_FALSE(FilterText::parse(FilterText::Form::States, list.substr(1), {all[2]}, why).has_value());
    // A Like, Range or States filter names no field of its own.
    EXPECT_FALSE(FilterText::parse(FilterText::Form::Like, "LIKE 'x'", all, why).has_value());
    std::string fine(FilterText::kMaxDepth, '(');
    fine += "d._UsedTracks = 53" + std::string(FilterText::kMaxDepth, ')');
    auto f = FilterText::parse(FilterText::Form::Where, fine, all, why);
    ASSERT_TRUE(f.has_value()) << why;
    // The brackets do not alter the meaning: one dataset has 53 tracks, as in the table of the
    // first test.
    EXPECT_EQ(count(*f), 1);
}

}  // namespace
