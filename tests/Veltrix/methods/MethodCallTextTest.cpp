// Call texts and command texts: numbers, quoting, reading back, and the
// conversions between the two forms; the values of a method text as the
// server gets them.
#include <gtest/gtest.h>

#include "MethodCallText.h"
#include "MethodInvocation.h"
#include "QELMetaRows.h"
#include "QELMethodParamV.h"

namespace {

// A number is an optional sign, digits with at most one point before, among or after them, and an
// optional exponent that must have digits of its own: "5." and ".5" fit, "." and "1e+" do not. The
// whole text has to fit, so a blank at either end, a hex prefix or a comma makes it text.
TEST(MethodCallText, NumbersAreWrittenAsTheyStand) {
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"12", true},    {"-7", true},     {"+3.25", true}, {"12.5", true},  {".5", true},    {"5.", true},
        {"1e10", true},  {"2.5E-3", true}, {"", false},     {".", false},    {"-", false},    {"1.2.3", false},
        {"12abc", false}, {" 12", false},  {"12 ", false},  {"1e", false},   {"1e+", false},  {"0x10", false},
        {"1,5", false},
    };
    // The text is printed between quotes so that a failing case with a blank at its end can be
    // told from one without.
    for (const Case& c : cases) EXPECT_EQ(MethodCallText::IsNumber(c.text), c.number) << '"' << c.text << '"';
}

// Build puts no blank after a comma, and the flag in each argument decides whether the value is
// quoted, not its look. Inside quotes only the single quote changes: O'Brien becomes 'O''Brien'.
TEST(MethodCallText, BuildWritesTypeNumberAndNamedValues) {
    struct Case {
        const char* what;
        std::vector<MethodCallArg> args;
        const char* text;
    };
    const Case cases[] = {
        {"no parameters", {}, "MVSY_Reset 'MVSY',42"},
        {"number", {{"Count", "12", false}}, "MVSY_Reset 'MVSY',42,@Count=12"},
        {"fraction", {{"Amount", "12.5", false}}, "MVSY_Reset 'MVSY',42,@Amount=12.5"},
        {"quoted comma", {{"Name", "a,b", true}}, "MVSY_Reset 'MVSY',42,@Name='a,b'"},
        {"doubled quote", {{"Name", "O'Brien", true}}, "MVSY_Reset 'MVSY',42,@Name='O''Brien'"},
        {"blank inside", {{"Name", "two words", true}, {"N", "1", false}},
         "MVSY_Reset 'MVSY',42,@Name='two words',@N=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MethodCallText::Build("MVSY_Reset", "MVSY", 42, c.args), c.text) << c.what;
}

// The values hold what could mislead a reader: a quote, a comma, double quotes and a blank at the
// end, an empty text, and digits that are text. "007" must come back with quoted set, or a later
// Build would write it as a number.
TEST(MethodCallText, ParseReadsWhatBuildWrote) {
    const std::vector<MethodCallArg> args = {
        {"Name", "O'Brien, \"Jr\" ", true}, {"Amount", "12.5", false}, {"Empty", "", true}, {"Digits", "007", true}};
    const QELString text = MethodCallText::Build("MVSY_Reset", "MVSY", 42, args);
    MethodCallParts call;
    ASSERT_TRUE(MethodCallText::Parse(text, call));
    EXPECT_EQ(call.head, "MVSY_Reset");
    EXPECT_EQ(call.typeName, "MVSY");
    EXPECT_EQ(call.objectNumber, "42");
    // The sizes must agree before the loop, which indexes both lists.
    ASSERT_EQ(call.args.size(), args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        EXPECT_EQ(call.args[i].name, args[i].name);
        EXPECT_EQ(call.args[i].value, args[i].value);
        EXPECT_EQ(call.args[i].quoted, args[i].quoted);
    }
    // The object number is read back as text, so 42 is given again here as a number.
    EXPECT_EQ(MethodCallText::Build(call.head, call.typeName, 42, call.args), text);
}

// Parse returns false at the first misfit but leaves the arguments read before it in call, so each
// case lists what should remain as well as the result.
TEST(MethodCallText, ParseStopsAtTheFirstThingThatDoesNotFit) {
    struct Case {
        const char* text;
        bool whole;
        std::vector<std::pair<const char*, const char*>> args;
    };
    // Blanks may follow a comma and stand around "=". After a quoted value a blank before the
    // comma is accepted, and even the comma may be missing, because the closing quote marks the
    // end; after a bare value the same blank ends the reading.
    const Case cases[] = {
        {"_M 'MVSY', 7, @a = 1, @b= \"x \"\"y\"\"\" ,@c='z'", true, {{"a", "1"}, {"b", "x \"y\""}, {"c", "z"}}},
        {"_M 'MVSY',7", true, {}},
        {"_M 'MVSY'", false, {}},
        {"_M", false, {}},
        {"_M 'MVSY',7,@a=1 ,@b=2", false, {{"a", "1"}}},  // a blank before the comma ends it
        {"_M 'MVSY',7,@a=1,b=2", false, {{"a", "1"}}},    // no "@"
        {"_M 'MVSY',7,@a='open", false, {}},              // quote never closed
        {"_M 'MVSY',7,@=1", false, {}},
        {"_M 'MVSY',7,@a 1", false, {}},
        {"_M 'MVSY',7,@a=,@b=1", false, {}},
        {"_M 'MVSY',7,@a='1'@b=2", true, {{"a", "1"}, {"b", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MethodCallParts call;
        EXPECT_EQ(MethodCallText::Parse(c.text, call), c.whole);
        ASSERT_EQ(call.args.size(), c.args.size());
        for (size_t i = 0; i < c.args.size(); ++i) {
            EXPECT_EQ(call.args[i].name, c.args[i].first);
            EXPECT_EQ(call.args[i].value, c.args[i].second);
        }
    }
}

TEST(MethodCallText, NamedArgumentsAreReadFromAnyPosition) {
    // Position 5 is the "@" right after "Send ", so no type name or object number is needed in
    // front of the arguments. The comma inside the quotes does not split the first value.
    const QELString text = "Send @Note='a, b',@Amount=-0.75";
    std::vector<MethodCallArg> args;
    EXPECT_TRUE(MethodCallText::ParseArgs(text, 5, args));
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].value, "a, b");
    EXPECT_EQ(args[1].value, "-0.75");
    EXPECT_FALSE(args[1].quoted);
    args.clear();
    // A start beyond the end of the text counts as an empty argument list, not as an error.
    EXPECT_TRUE(MethodCallText::ParseArgs(text, text.size() + 3, args));
    EXPECT_TRUE(args.empty());
}

// A command text has only the method and its Name=value words; the type and object number are
// supplied when it becomes a call text. This form has a blank after each comma, unlike Build. A
// bare word that is no number, such as abc, is quoted in the call text.
TEST(MethodCallText, CommandAndCallTextsConvertBothWays) {
    struct Case {
        const char* command;
        const char* call;
    };
    const Case cases[] = {
        {"_Reset", "_Reset 'MVSY', 42"},
        {"MVSY_Reset Count=3 Amount=-12.5",
         "MVSY_Reset 'MVSY', 42, @Count=3, @Amount=-12.5"},
        {"_Send Name=\"O'Brien, Jr\" Note=\"say \"\"hi\"\"\" Word=abc",
         "_Send 'MVSY', 42, @Name='O''Brien, Jr', @Note='say \"hi\"', @Word='abc'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const QELString call = MethodCallText::CommandTextToCallText(c.command, "MVSY", 42);
        EXPECT_EQ(call, c.call);
        // Back again: the values come through whole; a word is quoted when
        // it was text.
        const QELString back = MethodCallText::CallTextToCommandText(call);
        EXPECT_EQ(MethodCallText::CommandTextToCallText(back, "MVSY", 42), call);
    }
    // Type and object number are dropped on the way to a command text, which is why the way back
    // has to be given both.
    EXPECT_EQ(MethodCallText::CallTextToCommandText("_Send 'MVSY',42,@Name='a, b',@N=5"), "_Send Name=\"a, b\" N=5");
    // Blanks alone name no method, so the text comes back unchanged instead of gaining a type and
    // number.
    EXPECT_EQ(MethodCallText::CommandTextToCallText("   ", "MVSY", 1), "   ");
    // A word without "=" carries no argument.
    EXPECT_EQ(MethodCallText::CommandTextToCallText("_M stray N=1", "MVSY", 1), "_M 'MVSY', 1, @N=1");
}

}  // namespace

// ParseCommandArgs reports a bad word by returning false, but can still read on: "=3 Count=4"
// fails and yet delivers Count. "@" before a name is optional and a comma may separate words.
TEST(MethodCallText, CommandWordsAreReadStrictly) {
    struct Case {
        const char* text;
        bool whole;
        std::vector<MethodCallArg> args;
    } cases[] = {
        {"Run", true, {}},
        {"Run Count=3 @Amount=12.5", true, {{"Count", "3", false}, {"Amount", "12.5", false}}},
        {"Run Name=\"O'Brien, \"\"Jr\"\"\",Code=abc", true, {{"Name", "O'Brien, \"Jr\"", true}, {"Code", "abc", true}}},
        {"Run Blank=\"a  b\"", true, {{"Blank", "a  b", true}}},
        {"Run Count", false, {}},
        {"Run =3 Count=4", false, {{"Count", "4", false}}},
        {"Run Count=", false, {}},
        {"Run Name=\"open", false, {}},
        {"Run Name=\"a\"b", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<MethodCallArg> args;
        const QELString text = c.text;
        const size_t blank = text.find(' ');
        // Reading starts after the first blank, behind the method name; without a blank it starts
        // at the end and finds no arguments.
        EXPECT_EQ(MethodCallText::ParseCommandArgs(text, blank == QELString::npos ? text.size() : blank + 1, args),
                  c.whole)
            << c.text;
        ASSERT_EQ(args.size(), c.args.size()) << c.text;
        for (size_t i = 0; i < args.size(); ++i) {
            EXPECT_EQ(args[i].name, c.args[i].name) << c.text;
            EXPECT_EQ(args[i].value, c.args[i].value) << c.text;
            EXPECT_EQ(args[i].quoted, c.args[i].quoted) << c.text;
        }
    }
}

// The rows carry no type here, so the written form decides the type of each value: -3 becomes a
// long, 12.5 a double and quoted text a string.
TEST(MethodInvocation, MethodTextValuesKeepTheirForm) {
    std::vector<MethodParamRow> rows(3);
    rows[0].position = 1, rows[0].name = "Count";
    rows[1].position = 2, rows[1].name = "Name";
    rows[2].position = 3, rows[2].name = "Amount";
    // These pointers lead into rows, which must not grow or shrink from here on.
    const std::vector<const MethodParamRow*> params{&rows[0], &rows[1], &rows[2]};

    QELMethodParamV values(7);
    ASSERT_TRUE(MethodInvocation::ParseParams("Run Count=-3 Name=\"O'Brien, \"\"Jr\"\"\" Amount=12.5", params, values));
    ASSERT_EQ(values.entries(), 3u);
    // The id is the position from the parameter's row, counted from 1, while entries are counted
    // from 0.
    EXPECT_EQ(values.id(0), 1);
    EXPECT_EQ(values.value(0).type(), QELV_LONG);
    EXPECT_EQ(values.value(0).asLong(), -3);
    EXPECT_EQ(values.value(1).asString(), "O'Brien, \"Jr\"");
    EXPECT_EQ(values.value(2).type(), QELV_DOUBLE);
    EXPECT_DOUBLE_EQ(values.value(2).asDouble(), 12.5);

    // An unknown name, a word without "=" and an open quote each make the whole text fail.
    for (const char* bad : {"Run Other=1", "Run Count", "Run Name=\"x"}) {
        QELMethodParamV none(7);
        EXPECT_FALSE(MethodInvocation::ParseParams(bad, params, none)) << bad;
    }
    struct Name {
        const char* text;
        // A leading underscore is dropped and the name ends at the first blank, so " Run" has an
        // empty name.
        const char* name;
    } names[] = {{"_Run A=1", "Run"}, {"Run", "Run"}, {" Run", ""}, {"", ""}};
    for (const Name& n : names) EXPECT_EQ(MethodInvocation::MethodName(n.text), n.name) << n.text;
}
