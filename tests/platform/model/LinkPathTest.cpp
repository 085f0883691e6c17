/*
 * Runs QELLinkPath::parse over a shared table of paths, comparing which are accepted and what
 * parts they yield, then checks link type, source and size limits on paths of its own.
 */
#include <gtest/gtest.h>

#include "../../fixtures/LinkPathCases.h"
#include "QELLinkPath.h"

namespace {

TEST(QELLinkPath, ParsesTheTableOfPaths)
{
    using linkpaths::Parse;
    for (const auto& c : linkpaths::cases()) {
        const auto p = QELLinkPath::parse(c.text);
        ASSERT_EQ(p.has_value(), c.parse != Parse::Malformed) << c.text;
        if (!p)
            continue;
        EXPECT_EQ(p->dstCode, c.dstCode) << c.text;
        EXPECT_EQ(p->namesObject(), c.parse == Parse::Object) << c.text;
        // The table writes a missing number as -1; widening to 64 bits keeps 4294967295 distinct
        // from it.
        EXPECT_EQ(p->dstNum ? static_cast<int64_t>(*p->dstNum) : -1, c.dstNum) << c.text;
        EXPECT_EQ(p->attr, c.attr) << c.text;
    }
}

TEST(QELLinkPath, KeepsTheLinkTypeAndSourceOfALongPath)
{
    const auto p = QELLinkPath::parse("CICS/STCR-1/STTP-12/T/State");
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(p->isShort());
    EXPECT_EQ(p->linkType, "CICS");
    EXPECT_EQ(p->srcCode, "STCR");
    EXPECT_EQ(p->srcNum, 1u);
    const auto s = QELLinkPath::parse("MVSS-4294967295.name");
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(s->isShort());
    EXPECT_EQ(*s->dstNum, 4294967295u);
    // One more than the largest 32-bit number is refused, not wrapped to 0.
    EXPECT_FALSE(QELLinkPath::parse("MVSS-4294967296").has_value());
    EXPECT_FALSE(QELLinkPath::parse(std::string(300, 'A')).has_value());
}

} // namespace
