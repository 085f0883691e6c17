/*
 * Checks that object ids and four-character type codes survive the trip to text, to a transmit
 * struct or to a number and back. An id's text is hex, at least six digits of object number and
 * then exactly four of class, so the class is what the last four digits say.
 */
#include <gtest/gtest.h>

#include "ObjID.h"
#include "ObjTypeID.h"

TEST(ObjID, TextFormAndParse)
{
    struct Case {
        ObjID id;
        const char* text;
    } cases[] = {
        {ObjID(0, 0), "0000000000"},
        {ObjID(0x2a, 3), "00002a0003"},
        {ObjID(0xabcdef, 0xffff), "abcdefffff"},
        {ObjID(0x1234567, 0x12), "12345670012"},     // more than six object digits
        {ObjID(0xffffffffu, 0x8000), "ffffffff8000"}, // widest
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id.asString(), c.text);
        ObjID back(7, 7);
        ASSERT_TRUE(back.set(c.text)) << c.text;
        EXPECT_EQ(back, c.id) << c.text;
    }
    EXPECT_EQ(OBJID_ROOT, ObjID());
    EXPECT_TRUE(OBJID_ROOT.isNull());
}

TEST(ObjID, SetRefusesMalformedTextAndKeepsValue)
{
    // The 13-digit text is one digit past the widest id, eight for the object and four for the
    // class.
    for (const char* bad : {"", "1234", "00002g0003", "0123456789abc", " 00002a0003", "-0002a0003"}) {
        ObjID id(5, 6);
        EXPECT_FALSE(id.set(bad)) << bad;
        EXPECT_EQ(id, ObjID(5, 6)) << bad;
    }
    ObjID id(5, 6);
    EXPECT_FALSE(id.set(nullptr));
}

TEST(ObjID, TransmitKeepsAllBitsOfSignedFields)
{
    // Both top bits are set, so the signed transmit fields turn negative; reading back must not
    // sign-extend them.
    ObjID id(0x80000001u, 0x8001);
    tagSTRUCT_OBJID x{};
    ASSERT_TRUE(id.fromTargetToXmit(&x));
    EXPECT_EQ(x.objNum, int32_t(0x80000001u));
    EXPECT_EQ(x.classNum, int16_t(0x8001));
    ObjID back;
    ASSERT_TRUE(back.fromXmitToTarget(&x));
    EXPECT_EQ(back, id);
    EXPECT_FALSE(back.fromXmitToTarget(nullptr));
}

TEST(ObjTypeID, CodePacksIntoNumberAndBack)
{
    ObjTypeID lob("LOB ", "Line of business");
    // The first character lands in the highest byte: 'L' is 0x4C.
    EXPECT_EQ(uint32_t(lob.id()), 0x4C4F4220u);
    EXPECT_EQ(lob.asString(), "LOB ");
    EXPECT_EQ(lob.descr(), "Line of business");
    EXPECT_EQ(ObjTypeID(lob.id()).asString(), "LOB ");
    // Only four characters count; shorter codes are filled with zero bytes.
    EXPECT_EQ(ObjTypeID("MVSSYS").asString(), "MVSS");
    EXPECT_EQ(ObjTypeID("AB").asString(), "AB");
    EXPECT_TRUE(ObjTypeID("").isNull());
    EXPECT_FALSE(ObjTypeID("MVSS") == ObjTypeID("MVSC"));
}
