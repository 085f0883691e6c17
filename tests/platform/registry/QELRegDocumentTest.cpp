/*
 * Exercises the text form of a registry hive. parse reads REGEDIT4 text into keys and values,
 * findValue and the listing methods answer from them, setValue changes them and toText writes the
 * document out again. Lines that cannot be read are listed in errors() and stay in the text. Many
 * tests therefore parse the output of toText with a second document and compare the two, since a
 * rewrite must neither lose nor change the meaning of a line.
 */
#include <gtest/gtest.h>

#include "QELRegDocument.h"

namespace {

// Key lines may start with either the long root name or the short one.
QELRegDocument machineDoc() { return QELRegDocument("HKEY_LOCAL_MACHINE", "HKLM"); }

}  // namespace

TEST(QELRegDocument, ReadsAHandWrittenFile)
{
    // Mixes the forms an edited file may have: a byte order mark, CRLF line ends, blanks around
    // the equals sign, a hex value continued on a second line, and one key spelled in different
    // case and with both root names.
    const char* text =
        "\xEF\xBB\xBFREGEDIT4\r\n"
        "\r\n"
        "; settings of the workstation\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Workstation]\r\n"
        "\"Directory\"=\"C:\\\\logs\\\\\"\r\n"
        "\"Quoted\"=\"say \\\"hi\\\"\"\r\n"
        "\"OutputToLog\"=dword:1\r\n"
        "@=\"default\"\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "  ff, 00\r\n"
        "\"Expand\"=hex(2):41,00\r\n"
        "\"Lines\"=hex(1):61,0a,62,00\r\n"
        "\r\n"
        "[hklm\\software\\maker\\workstation\\Notification]\r\n"
        "\"PollingInterval\"  =  dword:000001f4\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Maker\\WORKSTATION]\r\n"
        "\"outputtolog\"=dword:00000002\r\n";
    auto doc = machineDoc();
    doc.parse(text);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(doc.errors().empty()) << doc.errors().front().message;

    const char* key = "SOFTWARE\\Maker\\Workstation";
    const QELRegValue* v = doc.findValue(key, "directory");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, QELRegValue::Text);
    // A backslash is doubled in the file, and doubled again in the C++ literal above, so four in
    // the source stand for one in the value.
    EXPECT_EQ(v->text, "C:\\logs\\");
    EXPECT_EQ(doc.findValue(key, "Quoted")->text, "say \"hi\"");
    EXPECT_EQ(doc.findValue(key, "")->text, "default");
    // A key that appears twice is one key; the later value wins.
    EXPECT_EQ(doc.findValue(key, "OutputToLog")->number, 2u);
    ASSERT_NE(doc.findValue(key, "Blob"), nullptr);
    // The trailing backslash joins the two lines, and the blanks before ff and 00 are skipped.
    EXPECT_EQ(doc.findValue(key, "Blob")->bytes, (std::vector<unsigned char>{1, 2, 0xff, 0}));
    EXPECT_EQ(doc.findValue(key, "Expand")->kind, QELRegValue::Binary);
    // The type number in the brackets is kept with the bytes, so the value can be written back as
    // hex(2).
    EXPECT_EQ(doc.findValue(key, "Expand")->hexType, 2);
    // Type 1 is text given as bytes: 61 0a 62 00 becomes "a", a line feed and "b", and the closing
    // zero is dropped.
    EXPECT_EQ(doc.findValue(key, "Lines")->text, "a\nb");
    // 0x1f4 is 500.
    EXPECT_EQ(doc.findValue("Software\\Maker\\Workstation\\notification", "pollinginterval")->number, 500u);

    EXPECT_TRUE(doc.keyExists("SOFTWARE"));  // implied by the keys below it
    EXPECT_EQ(doc.subKeyNames("SOFTWARE\\Maker\\Workstation"), std::vector<QELString>{"Notification"});
    // The comment survives a rewrite as it was written.
    EXPECT_NE(doc.toText().find("\n; settings of the workstation\r\n"), std::string::npos);
}

TEST(QELRegDocument, MalformedLinesAreReportedAndKeptVerbatim)
{
    // Several numbers sit just past a limit: dword:123456789 has nine digits where 32 bits take
    // eight, and hex(100000000) is 2 to the power 32. The message is a fragment looked for in the
    // reported error.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"\"Broken=x", "closing quote"},
        {"\"Bad\"=dword:123456789", "dword:"},
        {"\"Bad\"=dword:xyz", "dword:"},
        {"\"Bad\"=hex:1,02", "two hexadecimal digits"},
        {"\"Bad\"=hex(q):00", "hex(n):"},
        {"\"Bad\"=hex():00", "hex(n):"},
        {"\"Bad\"=hex(100000000):00", "hex(n):"},
        {"\"Bad\"=hex(0aaaaac7f):00", "hex(n):"},
        {"\"Bad\"=\"text\" trailing", "after the text"},
        {"\"Bad\"=sz:abc", "unknown data"},
        {"\"Bad\" \"x\"", "expected ="},
        {"NoQuotes=1", "quoted value name"},
        {"[HKEY_LOCAL_MACHINE\\Open", "closing bracket"},
        {"[HKEY_CURRENT_USER\\Elsewhere]", "not under HKEY_LOCAL_MACHINE"},
        {"[-HKEY_LOCAL_MACHINE\\Gone]", "deletion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"Before\"=\"1\"\n";
        text += c.line;
        text += "\n\"After\"=\"2\"\n\n[HKEY_LOCAL_MACHINE\\B]\n\"Other\"=dword:00000007\n";
        auto doc = machineDoc();
        doc.parse(text);
        // Exactly one error, also when the bad line is a key line: the "After" line that then
        // belongs to no key is not reported as well.
        ASSERT_EQ(doc.errors().size(), 1u);
        // The header, a blank line, the key and "Before" come first, which makes the bad line the
        // fifth.
        EXPECT_EQ(doc.errors()[0].line, 5);
        EXPECT_NE(doc.errors()[0].message.find(c.message), std::string::npos) << doc.errors()[0].message;
        // Keys elsewhere in the file are untouched by the bad line.
        ASSERT_NE(doc.findValue("B", "Other"), nullptr);
        EXPECT_EQ(doc.findValue("B", "Other")->number, 7u);
        ASSERT_NE(doc.findValue("A", "Before"), nullptr);

        // A change elsewhere writes the bad line back as it was, and reading
        // the result gives the same picture.
        QELRegValue v;
        v.name = "Added";
        v.kind = QELRegValue::Number;
        v.number = 1;
        doc.setValue("B", v);
        QELString written = doc.toText();
        // The line feeds on both sides show that the bad line still stands alone, with nothing
        // added to it.
        EXPECT_NE(written.find(std::string("\n") + c.line + "\n"), std::string::npos) << written;
        auto again = machineDoc();
        again.parse(written);
        EXPECT_EQ(again.errors().size(), 1u);
        EXPECT_EQ(again.toText(), written);
    }
}

TEST(QELRegDocument, AValueAddedToAKeyFollowedByABadKeyLineIsReadBackUnderItsKey)
{
    // The lines after a bad key line belong to no key: a value added to the
    // key before it must not be written among them.
    for (const char* bad : {"[", "[HKEY_LOCAL_MACHINE\\Open", "[HKEY_CURRENT_USER\\Elsewhere]"}) {
        SCOPED_TRACE(bad);
        auto doc = machineDoc();
        // "Lost" follows a key line that opened no key. "Added" must go in ahead of the bad line,
        // or a new reading would not find it under A.
        doc.parse(std::string("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"Old\"=\"1\"\n") + bad + "\n\"Lost\"=\"2\"\n");
        QELRegValue v;
        v.name = "Added";
        v.text = "3";
        doc.setValue("A", v);
        auto again = machineDoc();
        again.parse(doc.toText());
        ASSERT_NE(again.findValue("A", "Added"), nullptr) << doc.toText();
        EXPECT_TRUE(*again.findValue("A", "Added") == v);
        // If the bad line were dropped in writing, "Lost" would turn up under A.
        EXPECT_EQ(again.findValue("A", "Lost"), nullptr);
        EXPECT_EQ(again.toText(), doc.toText());
    }
}

TEST(QELRegDocument, ValueLineBeforeAnyKeyAndMissingHeader)
{
    auto doc = machineDoc();
    doc.parse("\"Lost\"=\"x\"\n[HKLM\\K]\n\"Kept\"=\"y\"\n");
    ASSERT_EQ(doc.errors().size(), 2u);
    // The missing header is reported against the first line, ahead of the error for the value that
    // has no key.
    EXPECT_EQ(doc.errors()[0].line, 1);
    EXPECT_NE(doc.errors()[0].message.find("REGEDIT4"), std::string::npos);
    EXPECT_NE(doc.errors()[1].message.find("before the first key"), std::string::npos);
    EXPECT_EQ(doc.findValue("K", "Kept")->text, "y");
    QELString text = doc.toText();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // header was added there.
    EXPECT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
    EXPECT_NE(text.find("\"Lost\"=\"x\"\n"), std::string::npos);
}

TEST(QELRegDocument, EveryValueSurvivesWritingAndReading)
{
    // The kind is left alone here because a new QELRegValue is a text value.
    auto text = [](const char* name, std::string s) {
        QELRegValue v;
        v.name = name;
        v.text = std::move(s);
        return v;
    };
    auto number = [](const char* name, uint32_t n) {
        QELRegValue v;
        v.name = name;
        v.kind = QELRegValue::Number;
        v.number = n;
        return v;
    };
    // A type of -1 stands for plain hex: without a number. It takes a 64-bit field to keep that
    // apart from 0xffffffff, which is a valid type.
    auto binary = [](const char* name, std::vector<unsigned char> b, int64_t type) {
        QELRegValue v;
        v.name = name;
        v.kind = QELRegValue::Binary;
        v.bytes = std::move(b);
        v.hexType = type;
        return v;
    };
    // Picks values that are hard to write as text: quotes and backslashes in names, control
    // characters, a zero inside a text, the unnamed default value and empty data. The Utf8 literal
    // is split because the final e is a hex digit and would be taken into the escape before it.
    const QELRegValue values[] = {
        text("Plain", "hello"),
        text("Empty", ""),
        text("Escapes \"and\" \\ in the name", "back\\slash \"quote\" ]["),
        text("Control", "line1\nline2\r\ttab"),
        text("Embedded zero", std::string("a\0b", 3)),
        text("Utf8", "Gr\xC3\xBC\xC3\x9F" "e"),
        text("", "default value"),
        number("Zero", 0),
        number("Max", 0xffffffffu),
        binary("NoBytes", {}, -1),
        binary("Bytes", {0, 1, 0x7f, 0x80, 0xff}, -1),
        binary("Typed", {0x41, 0, 0, 0}, 7),
        // Type numbers are 32 bits wide; the high ones come back as written.
        binary("High type", {0}, 0xaaaaac7f),
        binary("Highest type", {1, 2}, 0xffffffff),
    };
    auto doc = machineDoc();
    for (const auto& v : values)
        doc.setValue("Round\\Trip", v);
    auto again = machineDoc();
    again.parse(doc.toText());
    EXPECT_TRUE(again.errors().empty());
    // The count shows that no value was merged with another or left out, before each one is
    // compared.
    EXPECT_EQ(again.valueNames("Round\\Trip").size(), std::size(values));
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        // Looked up in lower case although it was written as Round\Trip.
        const QELRegValue* got = again.findValue("round\\trip", v.name);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(*got == v);
    }
}

TEST(QELRegDocument, KeptLinesMeanTheSameAfterEveryRewrite)
{
    const char* texts[] = {
        // A broken value ending in a backslash, cut off by blank lines from
        // a line that would otherwise continue it.
        "REGEDIT4\n\n[HKLM\\K]\n\"A\"=\"unterminated \\\\\n\n\n  ogs\"\n\"B\"=dword:1\n",
        // The same at the end of the file.
        "REGEDIT4\n\n[HKLM\\K]\n\"A\"=hex:01,\\",
        // Carriage returns of a CRLF file on kept lines.
        "REGEDIT4\r\n\r\n[HKLM\\K]\r\n\r\r\r\n\"Bad\"=dword:zz\r\n\"Ok\"=\"1\"\r\n",
        // A continued value whose continuation is broken, then a key.
        "REGEDIT4\n\n[HKLM\\K]\n\"Blob\"=hex:01,\\\n  zz\n[HKLM\\L]\n\"C\"=\"2\"\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto doc = machineDoc();
        doc.parse(text);
        // The first output is compared with the second and not with the input, which may differ in
        // details such as a missing final line end.
        const QELString once = doc.toText();
        auto again = machineDoc();
        again.parse(once);
        EXPECT_EQ(again.toText(), once);
        // An equal count means that no broken line became readable, and no good line broke,
        // through being written next to its neighbours.
        EXPECT_EQ(again.errors().size(), doc.errors().size());
        EXPECT_EQ(again.valueNames("K"), doc.valueNames("K"));
    }
    auto doc = machineDoc();
    doc.parse(texts[3]);
    EXPECT_EQ(doc.findValue("L", "C")->text, "2");  // the key after the broken continuation is read
}
