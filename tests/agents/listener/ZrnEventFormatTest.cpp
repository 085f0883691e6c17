/*
 * Checks how FormatZrnEvent turns an event text with two leading attributes and numbered _F slots
 * into a binary record and a text form, and which result it gives for texts it refuses. One golden
 * record pins the byte layout, and a table then runs accepted, wrapped and refused texts through
 * the same checks. The size test separates the limit of the caller's buffer from that of the
 * record's own 16-bit length. EscapeForLog is tested alone at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EscapeForLog.h"
#include "ZrnEventFormat.h"

namespace {
// Writes two lower-case digits a byte, high half first, so 0x0e gives "0e" and a failed comparison
// prints readable bytes.
std::string Hex(const std::vector<uint8_t>& v)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : v) {
        s += d[b >> 4];
        s += d[b & 15];
    }
    return s;
}
}

TEST(ZrnEventFormat, GoldenRecordAndTextForm)
{
    std::vector<uint8_t> record;
    std::string text;
    ASSERT_EQ(FormatZrnEvent("[A=1,B=2,_F1=abc,_F2=x]", 4096, record, text), ZrnFormat::Ok);
    // All fields are 16 bits, high byte first: 0001 is A, 000e the length, 0002 is B, then each
    // slot has its number, the size of its value and the value. The length counts what follows it:
    // 2 for B, 4 + 3 for the first slot and 4 + 1 for the second make 14.
    EXPECT_EQ(Hex(record), "0001000e0002000100036162630002000178");
    EXPECT_EQ(record.size(), 18u);
    EXPECT_EQ(text, "1\\2\\1abc\\2x~");
}

TEST(ZrnEventFormat, AcceptedAndRefusedTexts)
{
    struct Case {
        const char* what;
        std::string in;
        ZrnFormat result;
        std::string textForm;  // when Ok
        std::string recordHex;  // when Ok
    };
    // Two of the wrapped values worked out: 70000 - 65536 is 4464, or 1170 in hex. Forty nines are
    // 10^40 - 1, and 10^40 is a multiple of 65536, so the low 16 bits are ffff.
    const std::vector<Case> cases = {
        {"leading quote accepted", "'[A=7,B=65535,_F10=v]'", ZrnFormat::Ok, "7\\65535\\10v~", "00070007ffff000a000176"},
        {"quoted slot with a doubled quote", "[A=1,B=2,'_F3=it''s']", ZrnFormat::Ok, "1\\2\\3it's~",
         "0001000a00020003000469742773"},
        {"plain then quoted slot", "[A=1,B=2,_F1=a,'_F2=b,c']", ZrnFormat::Ok, "1\\2\\1a\\2b,c~",
         "0001000e000200010001610002000362 2c63"},
        {"empty value", "[A=1,B=2,_F4=]", ZrnFormat::Ok, "1\\2\\4~", "0001000600020004 0000"},
        // Leading attributes outside 0 to 65535 keep their low 16 bits; the text form keeps them as written.
        {"attribute over 16 bits", "[A=70000,B=2,_F1=x]", ZrnFormat::Wrapped, "70000\\2\\1x~",
         "1170 0007 0002 0001000178"},
        {"both attributes wide", "[A=65536,B=4294967297,_F1=x]", ZrnFormat::Wrapped, "65536\\4294967297\\1x~",
         "0000 0007 0001 0001000178"},
        {"many digits", "[A=" + std::string(40, '9') + ",B=2,_F1=x]", ZrnFormat::Wrapped,
         std::string(40, '9') + "\\2\\1x~", "ffff 0007 0002 0001000178"},
        {"negative attribute", "[A=-1,B=-65536,_F1=x]", ZrnFormat::Wrapped, "-1\\-65536\\1x~",
         "ffff 0007 0000 0001000178"},
        {"signed attributes in range", "[A=+5,B=-0,_F1=x]", ZrnFormat::Ok, "+5\\-0\\1x~", "0005 0007 0000 0001000178"},
        {"leading zeros", "[A=0000065535,B=2,_F1=x]", ZrnFormat::Ok, "0000065535\\2\\1x~", "ffff 0007 0002 0001000178"},
        {"no opening bracket", "A=1,B=2,_F1=x]", ZrnFormat::Invalid, "", ""},
        {"other first character", "\"[A=1,B=2,_F1=x]", ZrnFormat::Invalid, "", ""},
        {"no slots", "[A=1,B=2]", ZrnFormat::Invalid, "", ""},
        {"slot without _F", "[A=1,B=2,G1=x]", ZrnFormat::Invalid, "", ""},
        {"slot without =", "[A=1,B=2,_F1x]", ZrnFormat::Invalid, "", ""},
        {"slot number not digits", "[A=1,B=2,_Fa=x]", ZrnFormat::Invalid, "", ""},
        {"slot number over 16 bits", "[A=1,B=2,_F65536=x]", ZrnFormat::Invalid, "", ""},
        {"attribute not a number", "[A=x,B=2,_F1=x]", ZrnFormat::Invalid, "", ""},
        {"attribute of a sign only", "[A=-,B=2,_F1=x]", ZrnFormat::Invalid, "", ""},
        {"attribute with text behind the digits", "[A=12a,B=2,_F1=x]", ZrnFormat::Invalid, "", ""},
        {"empty attribute", "[A=,B=2,_F1=x]", ZrnFormat::Invalid, "", ""},
        {"no closing bracket", "[A=1,B=2,_F1=x", ZrnFormat::Invalid, "", ""},
        {"text behind the bracket", "[A=1,B=2,_F1=x]zz", ZrnFormat::Invalid, "", ""},
        {"quoted slot without its closing quote", "[A=1,B=2,'_F1=x]", ZrnFormat::Invalid, "", ""},
        {"empty text", "", ZrnFormat::Invalid, "", ""},
        {"value over 1023 bytes", "[A=1,B=2,_F1=" + std::string(1024, 'v') + "]", ZrnFormat::TooLarge, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> record;
        std::string text;
        ASSERT_EQ(FormatZrnEvent(c.in, 4096, record, text), c.result);
        // A wrapped event still yields both forms, so it is compared like an Ok one. What a
        // refused text leaves in the two outputs is not checked.
        if (c.result != ZrnFormat::Invalid && c.result != ZrnFormat::TooLarge) {
            EXPECT_EQ(text, c.textForm);
            std::string want;
            // Blanks in the table only group the digits and are dropped before the comparison.
            for (char ch : c.recordHex)
                if (ch != ' ')
                    want += ch;
            EXPECT_EQ(Hex(record), want);
            // The length field leaves out itself and the attribute before it, four bytes together:
            // a length of 7 belongs to a record of 11 bytes.
            EXPECT_EQ(record.size(), size_t((record[2] << 8 | record[3]) + 4));
        }
    }
}

TEST(ZrnEventFormat, ResultsMustFitTheWorkBuffer)
{
    // Each value has 1000 bytes, below the limit for one value, so only the sum can be too large
    // for the smaller buffer.
    std::string in = "[A=1,B=2";
    for (int i = 0; i < 10; ++i)
        in += ",_F" + std::to_string(i) + "=" + std::string(1000, 'a' + char(i));
    in += "]";
    std::vector<uint8_t> record;
    std::string text;
    EXPECT_EQ(FormatZrnEvent(in, 4096, record, text), ZrnFormat::TooLarge);
    ASSERT_EQ(FormatZrnEvent(in, 16384, record, text), ZrnFormat::Ok);
    // Six bytes for A, the length and B, then 4 + 1000 for each of the ten slots: 10046 in all.
    EXPECT_EQ(record.size(), 6u + 10 * 1004);
    // The running length must fit its 16 bits however large the buffer.
    std::string big = "[A=1,B=2";
    // Seventy slots of 1004 bytes make 70280, more than 65535, while the buffer of 1048576 bytes
    // has ample room.
    for (int i = 0; i < 70; ++i)
        big += ",_F1=" + std::string(1000, 'z');
    big += "]";
    EXPECT_EQ(FormatZrnEvent(big, 1 << 20, record, text), ZrnFormat::TooLarge);
}

TEST(ZrnEventFormat, EscapeForLogKeepsControlCharactersOffTheLine)
{
    EXPECT_EQ(EscapeForLog("a\nb\rc\x1b[2J\x7f"), "a\\x0ab\\x0dc\\x1b[2J\\x7f");
    // The explicit size keeps the zero byte in the string; without it the string would end after
    // "x".
    EXPECT_EQ(EscapeForLog(std::string("x\0y", 3)), "x\\x00y");
    EXPECT_EQ(EscapeForLog("plain [A=1]"), "plain [A=1]");
}
