// Texts that launch something for an object: placeholder expansion, command
// lines split into their argument vector before anything is expanded, and
// method texts split into their values (quotes, fractions, ill-formed
// texts).
#include <gtest/gtest.h>

#include <map>

#include "MethodText.h"
#include "ObjMacros.h"

namespace {

QELString Expand(const QELString& templ, bool url = false)
{
    const std::map<QELString, QELString> values{
        {"name", "A B"}, {"id", "42"}, {"quote", "say \"hi\""}, {"pct", "50%"}};
    return ObjMacros::Expand(
        templ,
        [&](const QELString& name) {
            auto it = values.find(name);
            return it == values.end() ? QELString() : it->second;
        },
        url);
}

TEST(ObjMacrosTest, Expansion)
{
    const struct {
        const char* templ;
        const char* plain;
        const char* url;
    } cases[] = {
        {"%name%", "A B", "A%20B"},
        {"id=%id%&n=%name%", "id=42&n=A B", "id=42&n=A%20B"},
        {"%quote%", "say \"hi\"", "say%20%22hi%22"},
        {"%pct%", "50%", "50%25"},
        {"100%", "100", "100"},                 // a trailing % is dropped
        {"%name", "A B", "A%20B"},              // unclosed: the rest is the name
        {"a%%b", "a%b", "a%b"},                 // %% is one sign, never a placeholder
        {"%%name%%", "%name%", "%name%"},
        {"%id%%name%", "42A B", "42A%20B"},     // back to back both expand
        {"[%unknown%]", "[]", "[]"},            // an attribute the object lacks
        {"%%%", "%", "%"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Expand(c.templ), c.plain) << c.templ;
        EXPECT_EQ(Expand(c.templ, true), c.url) << c.templ;
    }
}

TEST(ObjMacrosTest, ANullObjectOrTemplateExpandsNothing)
{
    QELString out = "kept";
    EXPECT_FALSE(SubstituteObjMacros(nullptr, out, "%name%", 0));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(ObjMacros::CommandLine(nullptr, "prog %name%").empty());
}

TEST(MethodTextTest, Names)
{
    EXPECT_EQ(MethodText::GetMethodName("_DemoPing"), "DemoPing");
    EXPECT_EQ(MethodText::GetMethodName("DemoEcho Text=\"a\""), "DemoEcho");
    EXPECT_EQ(MethodText::GetMethodName("DemoEcho,Count=1"), "DemoEcho");
    EXPECT_EQ(MethodText::GetMethodName(" DemoPing"), "");
    EXPECT_EQ(MethodText::GetMethodName(""), "");
}

TEST(MethodTextTest, SplitTable)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::pair<const char*, const char*>> params;  // name, value
    };
    const Case cases[] = {
        {"_DemoPing", true, {}},
        {"DemoEcho Text=\"a, b c\" Count=3", true, {{"Text", "a, b c"}, {"Count", "3"}}},
        {"DemoEcho,@Count=3,Amount=12.5", true, {{"Count", "3"}, {"Amount", "12.5"}}},
        {"DemoEcho Text=\"say \"\"hi\"\"\"", true, {{"Text", "say \"hi\""}}},
        {"DemoEcho Text=\"\"", true, {{"Text", ""}}},
        {"DemoEcho X=1", true, {{"X", "1"}}},  // a single-character item is read too
        {"DemoEcho Count", false, {}},          // no "="
        {"DemoEcho ,Count=3", false, {}},       // doubled separators
        {"DemoEcho Count=3 ", false, {}},       // a separator at the end
        {"DemoEcho Text=\"open", false, {}},    // a quote left open
        {"DemoEcho Text=\"a\"b", false, {}},    // text after the closing quote
        {"DemoEcho Count=1\"2\"", false, {}},   // a quote inside a number
    };
    for (const Case& c : cases) {
        std::vector<MethodTextParam> params;
        EXPECT_EQ(MethodText::Split(c.text, params), c.ok) << c.text;
        if (!c.ok) continue;
        ASSERT_EQ(params.size(), c.params.size()) << c.text;
        for (size_t i = 0; i < params.size(); ++i) {
            EXPECT_EQ(params[i].name, c.params[i].first) << c.text;
            EXPECT_EQ(params[i].value, c.params[i].second) << c.text;
        }
    }
}

TEST(MethodTextTest, ValuesByType)
{
    enum { Int = 56, Text = 39, Money = 60, Float = 62 };
    QELVariant v;
    ASSERT_TRUE(MethodText::Value("12.5", false, Money, v));
    EXPECT_EQ(v.type(), QELV_DOUBLE);
    EXPECT_DOUBLE_EQ(v.asDouble(), 12.5);
    ASSERT_TRUE(MethodText::Value("-0.25", false, Float, v));
    EXPECT_DOUBLE_EQ(v.asDouble(), -0.25);
    ASSERT_TRUE(MethodText::Value("12abc", false, Int, v));
    EXPECT_EQ(v.type(), QELV_LONG);
    EXPECT_EQ(v.asLong(), 12);
    ASSERT_TRUE(MethodText::Value(" -7", false, Int, v));
    EXPECT_EQ(v.asLong(), -7);
    ASSERT_TRUE(MethodText::Value("12.5", true, Money, v)) << "a quoted value is a text";
    EXPECT_EQ(v.asString(), "12.5");
    for (const char* bad : {"abc", "", "99999999999"}) EXPECT_FALSE(MethodText::Value(bad, false, Int, v)) << bad;
    for (const char* bad : {"abc", "nan", "inf"}) EXPECT_FALSE(MethodText::Value(bad, false, Money, v)) << bad;
}

}  // namespace
