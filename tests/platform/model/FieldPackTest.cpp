/*
 * Checks that the fields of a record, packed into a QELFieldPack, come out equal to what QELVField
 * reads from the same record directly. The first test goes over the value types with their null
 * and empty forms, the second over id order, repeated ids, misses and refused records. The last
 * hands a pack to a QELAttributeContainer and counts its attributes on one thread while another
 * asks for them one by one. The records are raw structs whose pointers reach storage owned by the
 * test, so that storage must stay in place while a record is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QELAttributeContainer.h"
#include "QELFieldPack.h"
#include "QELVField.h"

namespace {

// Values of every type in transmit form, with the storage their pointers
// reach; field k of the record has id 10 * (k + 1).
struct Values {
    // The tagQELSTRING members below take their counts and pointers from text, longText, cut and
    // empty. Members are initialised in the order of their declaration, so this storage has to
    // come first. The pointers lead into this very object, so a copy of it would still point at
    // the original.
    int32_t day = 2461042, seconds = 1767225600;
    tagQELSYSTEMTIME st{2026, 1, 4, 5, 6, 7, 8, 9};
    char text[8] = "SYSA";
    std::string longText = std::string(300, 'x') + " a text longer than a length byte holds";
    char cut[8] = {'C', 'I', 'C', 'S', 'P', 'A', '1', 0};
    char empty[1] = {0};
    // The counts differ in how they treat the terminating zero: sText has 5 for four letters and
    // the zero, sCut has 4 for the first four of seven letters, sEmpty has 1 for the zero alone,
    // and sNull has neither count nor text.
    tagQELSTRING sText{5, text}, sLong{uint32_t(longText.size() + 1), longText.data()}, sCut{4, cut}, sEmpty{1, empty}, sNull{0, nullptr},
        sLink{5, text}, sLinkV{5, text};
    std::vector<tagQELVARIANT> variants;
    std::vector<tagQELVFIELD> fields;
    std::vector<std::string> names;

    Values()
    {
        // Names and variants grow in step, so index k means the same value in both and, once the
        // loop below has run, in fields too.
        auto add = [this](const char* name, tagQELVARIANT v) {
            names.push_back(name);
            variants.push_back(v);
        };
        tagQELVARIANT v{};
        v.type = QELV_BYTE, v.u.byteVal = 200, add("byte", v);
        v = {}, v.type = QELV_SHORT, v.u.shortVal = -12345, add("short", v);
        v = {}, v.type = QELV_USHORT, v.u.ushortVal = 65000, add("ushort", v);
        v = {}, v.type = QELV_LONG, v.u.longVal = -2000000000, add("long", v);
        v = {}, v.type = QELV_ULONG, v.u.ulongVal = 0xFFFFFFFEu, add("ulong", v);
        v = {}, v.type = QELV_FLOAT, v.u.floatVal = 1.25f, add("float", v);
        v = {}, v.type = QELV_DOUBLE, v.u.doubleVal = -0.1, add("double", v);
        v = {}, v.type = QELV_QELDate, v.u.date = &day, add("date", v);
        v = {}, v.type = QELV_QELDate, add("null date", v);
        v = {}, v.type = QELV_QELTime, v.u.time = &seconds, add("time", v);
        v = {}, v.type = QELV_QELTime, add("null time", v);
        v = {}, v.type = QELV_QELString, v.u.string = &sText, add("text", v);
        v = {}, v.type = QELV_QELString, v.u.string = &sLong, add("long text", v);
        v = {}, v.type = QELV_QELString, v.u.string = &sCut, add("text cut at its count", v);
        v = {}, v.type = QELV_QELString, v.u.string = &sEmpty, add("empty text", v);
        v = {}, v.type = QELV_QELString, v.u.string = &sNull, add("text of count 0", v);
        v = {}, v.type = QELV_QELString, add("null text", v);
        v = {}, v.type = QELV_QELLinkAttribute, v.u.link = &sLink, add("link", v);
        v = {}, v.type = QELV_QELLinkVAttribute, v.u.linkV = &sLinkV, add("link vector", v);
        v = {}, v.type = QELV_QELSystemTime, v.u.systemTime = &st, add("system time", v);
        v = {}, v.type = QELV_QELSystemTime, add("null system time", v);
        v = {}, v.type = QELV_NONE, add("no type", v);
        // Fields are made only after the last variant is in: a push_back that grows the vector
        // moves its elements and would leave earlier pointers dangling.
        for (size_t k = 0; k < variants.size(); ++k)
            fields.push_back(tagQELVFIELD{int32_t(10 * (k + 1)), &variants[k]});
        // The 22 variants have used ids 10 to 220, so this field, which has no variant at all,
        // gets id 230.
        names.push_back("no value");
        fields.push_back(tagQELVFIELD{int32_t(10 * (fields.size() + 1)), nullptr});
    }
    tagQELVFIELDV record() { return tagQELVFIELDV{uint32_t(fields.size()), fields.data()}; }
    // The field as a record's field is read when it is made at once.
    QELVField read(size_t k) const
    {
        QELVField f;
        EXPECT_TRUE(f.fromXmitToTarget(&fields[k]));
        return f;
    }
};

void expectSame(const QELVariant& got, const QELVField& want, const std::string& what)
{
    // Type and nullness are compared apart from the value, so a failure shows which of them
    // differs.
    EXPECT_EQ(got.type(), want.type()) << what;
    EXPECT_EQ(got.isNull(), want.isNull()) << what;
    EXPECT_TRUE(got == static_cast<const QELVariant&>(want)) << what << ": " << got.asString() << " against "
                                                             << want.asString();
}

} // namespace

TEST(QELFieldPack, EveryValueComesBackAsTheRecordReadsIt)
{
    Values values;
    tagQELVFIELDV record = values.record();
    bool ok = false;
    QELFieldPack::Ptr pack = QELFieldPack::make(record, ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(pack, nullptr);
    const size_t n = values.fields.size();
    EXPECT_EQ(pack->left(), n);
    // Taken out of order: each value is found past the ones before it.
    std::vector<size_t> order(n);
    // With 23 fields, steps of 7 visit 0, 7, 14, 21, 5 and so on, reaching each index once because
    // 7 and 23 share no factor. The set check below fails if a new field count breaks this, as 28
    // would.
    for (size_t k = 0; k < n; ++k)
        order[k] = (k * 7) % n;
    ASSERT_EQ(std::set<size_t>(order.begin(), order.end()).size(), n);
    for (size_t k : order) {
        const uint32_t id = uint32_t(values.fields[k].attrID);
        // A peek leaves the value in the pack, so the take after it must still succeed and give
        // the same value. After the take both calls report a miss.
        QELVariant peeked, taken;
        ASSERT_TRUE(pack->peek(id, peeked)) << values.names[k];
        ASSERT_TRUE(pack->take(id, taken)) << values.names[k];
        expectSame(peeked, values.read(k), values.names[k]);
        expectSame(taken, values.read(k), values.names[k]);
        EXPECT_FALSE(pack->take(id, taken)) << values.names[k] << " is taken once";
        EXPECT_FALSE(pack->peek(id, taken)) << values.names[k];
    }
    EXPECT_EQ(pack->left(), 0u);
}

TEST(QELFieldPack, ValuesAreInIdOrderWithTheLastOfARepeatedId)
{
    tagQELVARIANT v[4]{};
    for (int i = 0; i < 4; ++i) {
        v[i].type = QELV_LONG;
        v[i].u.longVal = i + 1;
    }
    // Ids far apart, the last of them past every signed one.
    const int32_t high = int32_t(0xFFFFFFF0u);
    tagQELVFIELD fields[] = {{high, &v[0]}, {10, &v[1]}, {70000, &v[2]}, {10, &v[3]}};
    tagQELVFIELDV record{4, fields};
    bool ok = false;
    QELFieldPack::Ptr pack = QELFieldPack::make(record, ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(pack, nullptr);
    // Four fields hold only three ids: for id 10 the later value 4 replaces the earlier 2.
    EXPECT_EQ(pack->left(), 3u);
    QELVariant value;
    ASSERT_TRUE(pack->take(70000, value));
    EXPECT_EQ(value.asLong(), 3);
    EXPECT_FALSE(pack->take(15, value)) << "an id the record does not hold";
    // A miss asked again stays one and hides no other id; a taken value
    // stays taken.
    EXPECT_FALSE(pack->peek(15, value));
    ASSERT_TRUE(pack->peek(10, value));
    EXPECT_EQ(value.asLong(), 4);
    EXPECT_FALSE(pack->peek(70000, value));
    EXPECT_FALSE(pack->peek(70000, value));
    EXPECT_FALSE(pack->peek(15, value));
    ASSERT_TRUE(pack->peek(0xFFFFFFF0u, value));
    EXPECT_EQ(value.asLong(), 1);
    std::vector<std::pair<uint32_t, int32_t>> rest;
    // Only what is left is handed out, in ascending order of the unsigned id. 70000 was taken
    // above, and 0xFFFFFFF0, which would be -16 and come first if ids were compared as signed,
    // comes last.
    pack->takeAll([&rest](uint32_t id, QELVariant& v) { rest.emplace_back(id, v.asLong()); });
    EXPECT_EQ(rest, (std::vector<std::pair<uint32_t, int32_t>>{{10, 4}, {0xFFFFFFF0u, 1}}));
    EXPECT_EQ(pack->left(), 0u);

    // A record without fields packs to nothing; one with a value of an
    // unknown type is refused whole.
    tagQELVFIELDV none{0, nullptr};
    EXPECT_EQ(QELFieldPack::make(none, ok), nullptr);
    EXPECT_TRUE(ok);
    // The fields point into v, so this changes the record as well. Both an empty and a refused
    // record give a null pack; only ok tells them apart.
    v[2].type = static_cast<tagQELVARIANT_TYPE>(QELV_LAST + 1);
    EXPECT_EQ(QELFieldPack::make(record, ok), nullptr);
    EXPECT_FALSE(ok);
}

TEST(QELFieldPack, CountingRacesWithNoFieldMadeFromAPackedValue)
{
    // One thread makes the packed values fields one by one while another
    // counts: every count is the whole record, and (under the thread
    // sanitizer) no read of the fields meets a field being put in.
    constexpr int kCount = 400;
    // Both vectors get their full size at once, so the addresses stored in fields stay valid.
    std::vector<tagQELVARIANT> v(kCount);
    std::vector<tagQELVFIELD> fields(kCount);
    for (int i = 0; i < kCount; ++i) {
        v[i].type = QELV_LONG;
        v[i].u.longVal = i;
        fields[i] = tagQELVFIELD{int32_t(i + 1), &v[i]};
    }
    tagQELVFIELDV record{uint32_t(kCount), fields.data()};
    bool ok = false;
    QELFieldPack::Ptr pack = QELFieldPack::make(record, ok);
    ASSERT_TRUE(ok);
    QELAttributeContainer container;
    ASSERT_TRUE(container.holdPackedFields(pack));
    std::atomic<bool> counting{false}, done{false};
    // The maker waits until one count has been done, so that it does not finish before the
    // counting has begun. Nothing may return from the test before the join, since destroying a
    // joinable std::thread ends the program.
    std::thread maker([&] {
        while (!counting)
            std::this_thread::yield();
        for (uint32_t id = 1; id <= kCount; ++id)
            container.heldAttribute(id);
        done = true;
    });
    std::vector<unsigned> wrong;
    // Counted until the last field is made, and once more after.
    for (bool last = false; !last;) {
        // The flag is read before counting, so once it is seen set, one more count follows that
        // surely comes after the last field was made.
        last = done;
        if (const unsigned n = container.numAttributes(); n != unsigned(kCount))
            wrong.push_back(n);
        counting = true;
    }
    maker.join();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong counts, the first " << wrong.front();
    EXPECT_EQ(container.madeAttributes().entries(), size_t(kCount));
}
