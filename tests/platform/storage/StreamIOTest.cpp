// Words and counted texts in streams, and refusal of damaged ones.
#include "StgOpen.h"
#include "StorageTestSupport.h"
#include "StreamIO.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kStreamRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Gives each test a new compound file in its own folder. The member order matters: members are
// destroyed in reverse, so the stream and the root are released before the folder is deleted.
class StreamIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(StgCreateDocfile(dir.file("io.wsp").c_str(), kStreamRW, root.out()), S_OK);
    }
    // A fresh stream holding the bytes, seek pointer at 0.
    IStream* streamWith(const std::vector<uint8_t>& bytes) {
        // Replaces "S" on each call, so one test can go through many contents. The returned
        // pointer is borrowed from the fixture's holder and ends with its next reset; callers must
        // not release it.
        putStream(root.get(), "S", bytes);
        EXPECT_EQ(root->OpenStream("S", kStreamRW, stream.out()), S_OK);
        return stream.get();
    }
    uint64_t position() {
        uint64_t p = 0;
        // Moving by zero from the current place reports the position without changing it.
        stream->Seek(0, STREAM_SEEK_CUR, &p);
        return p;
    }
    TempDir dir;
    Ref<IStorage> root;
    Ref<IStream> stream;
};

TEST_F(StreamIOTest, WordsAndTextsRoundTripInTheirByteLayout) {
    putStream(root.get(), "S", {});
    ASSERT_EQ(root->OpenStream("S", kStreamRW, stream.out()), S_OK);
    ASSERT_TRUE(writeStreamInt32(stream.get(), -1));
    ASSERT_TRUE(writeStreamUInt32(stream.get(), 0x01020304));
    ASSERT_TRUE(writeStreamText(stream.get(), "0,3,2,1"));
    ASSERT_TRUE(writeStreamText(stream.get(), ""));
    // The stream must be let go first, because getStream opens "S" again in exclusive mode.
    stream.reset();
    // Words are stored low byte first. The count of a text includes its terminating zero:
    // "0,3,2,1" has seven characters and is written with 8, and the empty text with 1 and a single
    // zero byte.
    EXPECT_EQ(hexOf(getStream(root.get(), "S")),
              "ffffffff" "04030201" "08000000" + hexOf(bytesOf("0,3,2,1")) + "00" "01000000" "00");

    ASSERT_EQ(root->OpenStream("S", kStreamRW, stream.out()), S_OK);
    int32_t i = 0;
    uint32_t u = 0;
    // Both start as "x" so that reading the empty text has to clear the string to pass.
    std::string a = "x", b = "x";
    ASSERT_TRUE(readStreamInt32(stream.get(), i));
    ASSERT_TRUE(readStreamUInt32(stream.get(), u));
    ASSERT_TRUE(readStreamText(stream.get(), a, 1024));
    ASSERT_TRUE(readStreamText(stream.get(), b, 1024));
    EXPECT_EQ(i, -1);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(a, "0,3,2,1");
    EXPECT_EQ(b, "");
    EXPECT_FALSE(readStreamUInt32(stream.get(), u)) << "nothing left";
}

TEST_F(StreamIOTest, DamagedTextsAreRefusedWithoutMovingOn) {
    // The count may include a zero or not, and the text ends at the first zero: count 4 over a, 0,
    // c, 0 gives "a". The huge length comes with an equally huge limit, so the limit cannot refuse
    // it and only the bytes left in the stream can. In the limit case the count 3 exceeds 2,
    // although the text itself has two letters.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t maxLength;
        bool ok;
        std::string text;
    } cases[] = {
        {"exact", {3, 0, 0, 0, 'a', 'b', 0}, 64, true, "ab"},
        {"length zero", {0, 0, 0, 0}, 64, true, ""},
        {"no terminating zero", {2, 0, 0, 0, 'a', 'b'}, 64, true, "ab"},
        {"zero inside", {4, 0, 0, 0, 'a', 0, 'c', 0}, 64, true, "a"},
        {"length past the end", {9, 0, 0, 0, 'a', 'b', 0}, 64, false, ""},
        {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, 0xFFFFFFFF, false, ""},
        {"over the caller's limit", {3, 0, 0, 0, 'a', 'b', 0}, 2, false, ""},
        {"length cut short", {3, 0}, 64, false, ""},
        {"empty stream", {}, 64, false, ""},
    };
    for (const auto& c : cases) {
        IStream* s = streamWith(c.bytes);
        std::string text = "unchanged";
        EXPECT_EQ(readStreamText(s, text, c.maxLength), c.ok) << c.what;
        if (c.ok) EXPECT_EQ(text, c.text) << c.what;
        else {
            EXPECT_EQ(text, "unchanged") << c.what;
            // A refusal that comes after the count was read must put the pointer back to where the
            // call began.
            EXPECT_EQ(position(), 0u) << c.what;
        }
        // Releases "S" before the next round replaces it.
        stream.reset();
    }
}

TEST_F(StreamIOTest, ShortWordsAreRefused) {
    // One byte short of a word: the call must leave both the variable and the seek pointer as they
    // were.
    IStream* s = streamWith({1, 2, 3});
    uint32_t u = 77;
    EXPECT_FALSE(readStreamUInt32(s, u));
    EXPECT_EQ(u, 77u);
    EXPECT_EQ(position(), 0u);
    EXPECT_FALSE(readStreamUInt32(nullptr, u));
    EXPECT_EQ(streamBytesLeft(nullptr), 0u);
}

}  // namespace
