// The text routines every script writer shares.
#include <gtest/gtest.h>

#include "SchemaGen.h"

// In modes A and S a tilde becomes the class id, a hyphen and a percent sign. Mode V instead
// closes the SQL literal, appends a.id as text and reopens it, so that result fits only inside
// single quotes.
TEST(SchemaGenText, SubstitutionOfTheClassIdAndTheIdPlaceholder)
{
    ObjClassRow cls;
    cls.cid = "HOST";
    struct Case {
        const char* text;
        char mode;
        const char* want;
    } cases[] = {
        {"plain", 'A', "plain"},
        {"%cid%", 'A', "HOST"},
        {"x%cidyz", 'S', "xHOSTz"},            // any fifth character is dropped
        {"a~b", 'A', "aHOST-%b"},
        {"a~b", 'S', "aHOST-%b"},
        {"a~b", 'V', "aHOST-'+convert(varchar(9),a.id)+'b"},
        {"end%cid", 'A', "endHOST"},           // no fifth character: nothing read past the end
        {"%ci", 'A', "%ci"},
        {"", 'V', ""},
    };
    // The mode is printed with the text because "a~b" occurs once per mode.
    for (const auto& c : cases) EXPECT_EQ(SchemaGen::Substitute(cls, c.text, c.mode), c.want) << c.text << " " << c.mode;
}

TEST(SchemaGenText, QuotingAndPadding)
{
    // Quote doubles embedded quotes but adds no enclosing pair; Pad sets a minimum width and never
    // cuts longer text.
    EXPECT_EQ(SchemaGen::Quote("it's 'x'"), "it''s ''x''");
    EXPECT_EQ(SchemaGen::Quote("plain"), "plain");
    EXPECT_EQ(SchemaGen::Pad(5, "ab"), "ab   ");
    EXPECT_EQ(SchemaGen::Pad(2, "abcd"), "abcd");
}

TEST(SchemaGenText, TableNamesComeFromTheTableNameElseTheClassId)
{
    // Both fields differ in case, so Host_C proves the name wins, while HOST_ID ignores it.
    ObjClassRow named;
    named.cid = "HOST";
    named.name = "Host";
    ObjClassRow bare;
    bare.cid = "EXCH";
    EXPECT_EQ(SchemaGen::ClassTable(named), "Host_C");
    EXPECT_EQ(SchemaGen::ViewName(named), "Host_V");
    EXPECT_EQ(SchemaGen::AttrTable(bare), "EXCH_A");
    EXPECT_EQ(SchemaGen::StaticsTable(bare), "EXCH_S");
    EXPECT_EQ(SchemaGen::IdTable(named), "HOST_ID");  // always from the class id
    EXPECT_EQ(SchemaGen::LinkTable("LOB", "HOST", "LOBL"), "LOB_HOST_LOBL");
}
