// The wire text of object id lists: what reads back, and what is refused
// before anything is taken from it.
#include <gtest/gtest.h>

#include <string>

#include "ObjIDVText.h"

TEST(ObjIDVTextTest, ListsReadBackInOrder)
{
    const std::vector<ObjID> ids = {ObjID(3, 0x29), ObjID(0x123456, 0x0cea), ObjID(3, 0x29)};
    const QELString text = ObjIDVText::encode(ids);
    EXPECT_EQ(text, "0000030029,1234560cea,0000030029");
    EXPECT_EQ(ObjIDVText::decode(text), ids);
    EXPECT_EQ(ObjIDVText::decode("0000010029"), (std::vector<ObjID>{ObjID(1, 0x29)}));
}

TEST(ObjIDVTextTest, DamagedListsAreRefusedWhole)
{
    for (const char* text : {"", ",", "0000010029,", ",0000010029", "0000010029,,0000020029", "00000g0029",
                             "0000010029;0000020029", "0000000000", "0000010029,0000000000", "0029",
                             "0000000100000029", "0000010029 ", "-000010029"})
        EXPECT_FALSE(ObjIDVText::decode(text)) << '"' << text << '"';
}

TEST(ObjIDVTextTest, AListLongerThanAllowedIsRefused)
{
    std::vector<ObjID> ids;
    for (uint32_t i = 1; i <= 5; ++i) ids.push_back(ObjID(i, 0x29));
    const QELString text = ObjIDVText::encode(ids);
    EXPECT_TRUE(ObjIDVText::decode(text, 5));
    EXPECT_FALSE(ObjIDVText::decode(text, 4));
    // A text longer than any list of the allowed size is refused before it is read.
    EXPECT_FALSE(ObjIDVText::decode(std::string(ObjIDVText::kMaxIds * 13 + 1, '1')));
}
