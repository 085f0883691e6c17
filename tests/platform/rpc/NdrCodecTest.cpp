/*
 * Holds the NDR writer and reader to byte arrays worked out by hand, and checks that damaged data
 * is refused. Small records with embedded pointers go through pairs of write and read functions
 * that take the fields in the same order. They run inside param(), where an embedded pointer
 * leaves only its referent id in place and the pointee follows once the enclosing array is
 * complete. Whatever a deferred pointee refers to must therefore stay alive and unmoved until
 * param() returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NdrConformantArray.h"
#include "NdrReader.h"
#include "NdrWriter.h"
#include "QELNotifyRecordsNdr.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian 32-bit value as four bytes.
#define U32(v) uint8_t((v) & 0xFF), uint8_t(((v) >> 8) & 0xFF), uint8_t(((v) >> 16) & 0xFF), uint8_t(uint32_t(v) >> 24)

// A node takes 8 bytes in the array, one referent id for label and one for the child. The child
// text counts only when hasChild is set. An empty text still goes out as a non-null pointer,
// because c_str() is never null.
struct Node {
    std::string label;
    bool hasChild = false;
    std::string child;
};

// struct { [string, unique] char* label; [unique] struct { [string, unique] char* text; }* child; }
void writeNode(NdrWriter& w, const Node& n)
{
    w.align(4);
    w.uniqueString(n.label.c_str());
    // The callback runs after the referents of the whole array are written. It holds n by
    // reference, so the caller's vector has to outlive the param() call.
    w.pointer(n.hasChild, [&w, &n] {
        w.align(4);
        w.uniqueString(n.child.c_str());
    });
}

void readNode(NdrReader& r, Node& n)
{
    r.align(4);
    r.uniqueString(n.label);
    // The result tells whether the referent was non-zero; child itself is filled later, when the
    // pointees are read.
    n.hasChild = r.pointer([&r, &n] {
        r.align(4);
        r.uniqueString(n.child);
    });
}

// struct { unsigned long count; [size_is(count)] Node nodes[]; }: a conformant structure.
void writeNodes(NdrWriter& w, const std::vector<Node>& v)
{
    w.u32(static_cast<uint32_t>(v.size()));  // conformance, ahead of the structure
    w.u32(static_cast<uint32_t>(v.size()));
    for (const auto& n : v) writeNode(w, n);
}

void readNodes(NdrReader& r, std::vector<Node>& v)
{
    // 8 is the least a node takes up on the wire: two 4-byte referent ids.
    uint32_t max = r.count(8);
    uint32_t n = r.u32();
    if (n != max) throw NdrError("count mismatch");
    // Sized once, before the loop: the deferred reads keep references to the elements, and a
    // vector that grew in between would leave them dangling.
    v.resize(n);
    for (auto& node : v) readNode(r, node);
}

struct WriteCase {
    const char* what;
    std::function<void(NdrWriter&)> write;
    Bytes expected;
};

class NdrWriteTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(NdrWriteTable, ProducesTheHandCheckedBytes)
{
    NdrWriter w;
    GetParam().write(w);
    // Comparing the whole buffer also covers the padding bytes and anything written after the last
    // field.
    EXPECT_EQ(w.data(), GetParam().expected) << GetParam().what;
}

// Referent ids in these rows start at 0x20000 and rise by 4 with each non-null pointer, in the
// order the referents are written. A null pointer uses none up.
INSTANTIATE_TEST_SUITE_P(
    Records, NdrWriteTable,
    ::testing::Values(
        WriteCase{"primitives align to their own size",
                  [](NdrWriter& w) {
                      // The fields land at offsets 0, 2, 4, 8, 12 and 16, so one padding byte
                      // precedes the u16 and three precede both the u32 and the f64, 24 bytes in
                      // all.
                      w.u8(0xAA);
                      w.u16(0x0102);
                      w.u8(0xBB);
                      w.u32(0x03040506);
                      w.u8(0xCC);
                      w.f64(1.0);
                  },
                  {0xAA, 0x00, 0x02, 0x01, 0xBB, 0, 0, 0, 0x06, 0x05, 0x04, 0x03, 0xCC, 0, 0, 0,
                   0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        WriteCase{"top-level unique string: referent, then max, offset, actual, text, zero",
                  [](NdrWriter& w) { w.param([&] { w.uniqueString("ab"); }); },
                  {U32(0x20000), U32(3), U32(0), U32(3), 'a', 'b', 0}},
        WriteCase{"null unique pointer is a zero referent and nothing else",
                  [](NdrWriter& w) { w.param([&] { w.uniqueString(nullptr); }); },
                  {U32(0)}},
        WriteCase{"conformant structure: pointees after the whole array, in element order",
                  [](NdrWriter& w) {
                      // The counts and two elements fill 24 bytes. "x" then takes 12 bytes of
                      // lengths and 2 of text, ending at 38, and the next string starts at 40.
                      // After "yz" nothing is padded, so the data ends at 55.
                      std::vector<Node> v{{"x", false, ""}, {"yz", false, ""}};
                      w.param([&] { writeNodes(w, v); });
                  },
                  {U32(2), U32(2),                       // conformance, count
                   U32(0x20000), U32(0),                 // element 0: label, no child
                   U32(0x20004), U32(0),                 // element 1
                   U32(2), U32(0), U32(2), 'x', 0, 0, 0, // "x", padded to 4 by the next string
                   U32(3), U32(0), U32(3), 'y', 'z', 0}},
        WriteCase{"nested pointees go depth first, before the next pointee of the outer level",
                  [](NdrWriter& w) {
                      // The child's own text pointer gets 0x2000C, after the 0x20008 of "b",
                      // because ids are given out when a referent is written and the child's
                      // structure is written only among the pointees.
                      std::vector<Node> v{{"a", true, "c"}, {"b", false, ""}};
                      w.param([&] { writeNodes(w, v); });
                  },
                  {U32(1 * 2), U32(2),
                   U32(0x20000), U32(0x20004),           // a, child of a
                   U32(0x20008), U32(0),                 // b, no child
                   U32(2), U32(0), U32(2), 'a', 0, 0, 0, // "a"
                   U32(0x2000C),                         // child of a: its text pointer
                   U32(2), U32(0), U32(2), 'c', 0, 0, 0, // "c": the child's pointee before "b"
                   U32(2), U32(0), U32(2), 'b', 0}},
        WriteCase{"encapsulated union: 16-bit discriminant, arm at the next 8-byte boundary",
                  [](NdrWriter& w) {
                      // The union is spelled out with align() calls: the discriminant fills bytes
                      // 0 and 1, six bytes of padding follow, and the double starts at 8.
                      w.align(8);
                      w.u16(7);
                      w.align(8);
                      w.f64(-2.0);
                  },
                  {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0}}));

TEST(NdrReader, ReadsBackWhatTheWriterWrote)
{
    // The last node has a child with an empty text, which must come back as present and not be
    // confused with the missing child of the second.
    std::vector<Node> in{{"first", true, "child"}, {"", false, ""}, {"third", true, ""}};
    NdrWriter w;
    w.param([&] { writeNodes(w, in); });
    std::vector<Node> out;
    NdrReader r(w.data().data(), w.size());
    r.param([&] { readNodes(r, out); });
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i].label, in[i].label);
        EXPECT_EQ(out[i].hasChild, in[i].hasChild);
        EXPECT_EQ(out[i].child, in[i].child);
    }
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(NdrReader, ReadsBigEndianIntegers)
{
    // The two zeros after the first integer are alignment padding, which applies in either byte
    // order; the double at offset 8 is reversed as well.
    const Bytes data{0x01, 0x02, 0, 0, 0x01, 0x02, 0x03, 0x04, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    NdrReader r(data.data(), data.size(), true);
    EXPECT_EQ(r.u16(), 0x0102);
    EXPECT_EQ(r.u32(), 0x01020304u);
    EXPECT_EQ(r.f64(), 1.0);
}

TEST(NdrReader, RefusesMalformedData)
{
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"truncated integer", {1, 2, 3}},
        {"count larger than the data", {U32(1000), U32(1000), 0, 0, 0, 0}},
        {"string with an offset", {U32(0x20000), U32(2), U32(1), U32(1), 'a'}},
        {"string longer than its maximum", {U32(0x20000), U32(1), U32(0), U32(2), 'a', 0}},
        {"string longer than the data", {U32(0x20000), U32(9), U32(0), U32(9), 'a'}},
        {"pointee missing", {U32(1), U32(1), U32(0x20000), U32(0)}},
    };
    for (const auto& c : cases) {
        NdrReader r(c.data.data(), c.data.size());
        std::vector<Node> out;
        // The throw is expected from param() as a whole, since pointees are read after readNodes
        // returns. In the last row the counts and both referents are complete, and only the
        // label's text is missing.
        EXPECT_THROW(r.param([&] { readNodes(r, out); }), NdrError) << c.what;
    }
}

// struct { long count; [size_is(count)] struct { [string, unique] char* text; long n; } items[]; }
struct Tag {
    // May be null, which is sent as a zero referent with no pointee.
    const char* text;
    int32_t n;
};
struct ReadTag {
    char* text;
    int32_t n;
};

void writeTags(NdrWriter& w, const std::vector<Tag>& v)
{
    // Each item has 8 fixed bytes, the referent at 0 and n at 4. The first callback fills them and
    // the second hands over the pointee. That one copies the text pointer into s, so its deferred
    // run doesn't need t.
    writeConformant(w, static_cast<uint32_t>(v.size()), v.data(), 8, 0,
        [&w](uint8_t* p, const Tag& t) {
            // An id is taken only for a non-null text, the same condition that decides on the
            // pointee below; the two must agree or the reader would lose its place.
            NdrWriter::put32(p, t.text ? w.referent() : 0);
            NdrWriter::put32(p + 4, static_cast<uint32_t>(t.n));
        },
        [&w](const Tag& t, auto&& pointee) { pointee(t.text, [&w, s = t.text] { w.stringBody(s); }); });
}

void readTags(NdrReader& r, QELXmitArena& a, uint32_t& count, ReadTag*& items)
{
    // The first callback sets only n. The text is written only for a non-zero referent, so the
    // null expected for a missing text comes from the storage the items were given.
    readConformant(r, a, 8, 0, count, items,
        [&r](const uint8_t* p, ReadTag& t) { t.n = static_cast<int32_t>(r.get32(p + 4)); },
        [&r, &a](const uint8_t* p, ReadTag& t, auto&& pointee) {
            pointee(r.get32(p) != 0, [&r, &a, &t] { QELNotifyNdr::readTextBody(r, a, t.text); });
        });
}

// The items' texts follow the array in item order, after the pointees of
// pointers met before it in the same construct; both ways read back.
TEST(NdrConformantArray, PointeesFollowInNdrOrderWhetherOrNotSomethingWasPending)
{
    const std::vector<Tag> tags{{"x", 1}, {nullptr, -2}, {"yz", 3}};
    struct Case {
        const char* what;
        bool textFirst;
        Bytes expected;
    } cases[] = {
        {"array alone", false,
         {U32(3), U32(3),
          U32(0x20000), U32(1), U32(0), U32(-2), U32(0x20004), U32(3),
          U32(2), U32(0), U32(2), 'x', 0, 0, 0,
          U32(3), U32(0), U32(3), 'y', 'z', 0}},
        {"array after a text pointer", true,
         {U32(0x20000),
          U32(3), U32(3),
          U32(0x20004), U32(1), U32(0), U32(-2), U32(0x20008), U32(3),
          U32(2), U32(0), U32(2), 'a', 0, 0, 0,
          U32(2), U32(0), U32(2), 'x', 0, 0, 0,
          U32(3), U32(0), U32(3), 'y', 'z', 0}},
    };
    for (const auto& c : cases) {
        NdrWriter w;
        w.param([&] {
            // With the text first, its pointee is already waiting when the array is written: "a"
            // must come out before "x", and the array's ids start at 0x20004.
            if (c.textFirst) w.uniqueString("a");
            writeTags(w, tags);
        });
        EXPECT_EQ(w.data(), c.expected) << c.what;

        QELXmitArena arena(256);
        // Reads the expected bytes, not the writer's output, so the reader is judged on its own.
        NdrReader r(c.expected.data(), c.expected.size());
        std::string first;
        uint32_t count = 0;
        ReadTag* items = nullptr;
        r.param([&] {
            if (c.textFirst) r.uniqueString(first);
            readTags(r, arena, count, items);
        });
        EXPECT_EQ(r.remaining(), 0u) << c.what;
        EXPECT_EQ(first, c.textFirst ? "a" : "") << c.what;
        ASSERT_EQ(count, 3u) << c.what;
        EXPECT_STREQ(items[0].text, "x");
        EXPECT_EQ(items[1].text, nullptr);
        EXPECT_EQ(items[1].n, -2);
        EXPECT_STREQ(items[2].text, "yz");
    }
}

TEST(NdrConformantArray, RefusesItemsTheDataCannotHold)
{
    // Two items need 16 bytes where the first row has 8, and the third row has 6 of the 8 bytes of
    // its single item. The last row has its fixed part whole and fails only at the deferred text.
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"count beyond the data", {U32(2), U32(2), U32(0), U32(1)}},
        {"count differs from the conformance", {U32(1), U32(2), U32(0), U32(1), U32(0), U32(1)}},
        {"fixed part cut short", {U32(1), U32(1), U32(0), 1, 0}},
        {"text of an item missing", {U32(1), U32(1), U32(0x20000), U32(1)}},
    };
    for (const auto& c : cases) {
        QELXmitArena arena(256);
        NdrReader r(c.data.data(), c.data.size());
        uint32_t count = 0;
        ReadTag* items = nullptr;
        EXPECT_THROW(r.param([&] { readTags(r, arena, count, items); }), NdrError) << c.what;
    }
}

// A server stub's records may keep their texts where they arrived; a text
// sent without its terminating zero is still copied and terminated.
TEST(NdrReader, TextsStayInTheStubDataOnlyWhenTerminatedThereAndAllowed)
{
    // The first text starts at offset 20, after two referents and three lengths, and has its zero.
    // The second ends with the data at 38, its length of 2 counting no zero.
    const Bytes data{U32(0x20000), U32(0x20004),
                     U32(3), U32(0), U32(3), 'a', 'b', 0, 0,
                     U32(2), U32(0), U32(2), 'c', 'd'};
    for (bool inPlace : {false, true}) {
        QELXmitArena arena(256);
        NdrReader r(data.data(), data.size());
        r.setTextInPlace(inPlace);
        char* terminated = nullptr;
        char* unterminated = nullptr;
        r.param([&] {
            QELNotifyNdr::readText(r, arena, terminated);
            QELNotifyNdr::readText(r, arena, unterminated);
        });
        ASSERT_NE(terminated, nullptr);
        ASSERT_NE(unterminated, nullptr);
        EXPECT_STREQ(terminated, "ab");
        EXPECT_STREQ(unterminated, "cd");
        const char* stub = reinterpret_cast<const char*>(data.data());
        EXPECT_EQ(terminated == stub + 20, inPlace);
        // Holds in both modes: there is no room behind "cd" for a terminating zero inside the
        // data, so the text has to be copied.
        EXPECT_FALSE(unterminated >= stub && unterminated < stub + data.size());
    }
}

}  // namespace
