/*
 * Checks how XCMETHOD_PARAMS turns a parameter list into bytes and back. sampleResult() builds a
 * list by hand, encode() makes the bytes, and expectSameCells() compares a decoded table with its
 * source through QELMethodParam. Further tests shorten, lengthen or damage the bytes and check
 * whether the decoder accepts them, and the last one builds a request with QELMethodParamV. Lists
 * that were built, detached or returned by toXmit are released by the test, while a decoded list
 * stays with its XCMETHOD_PARAMS.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <cstring>
#include <vector>

#include "Crc32c.h"
#include "QELDBTableBuilder.h"
#include "QELMethodParam.h"
#include "QELMethodParamV.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// A result of three parameters: a single value, a table with every value
// type, nulls and empty texts, and a parameter without a value.
tagMETHOD_PARAMS* sampleResult()
{
    QELDBTableBuilder b(0);
    // The third column has no name, so that a null column name goes through the encoding too.
    b.column("id", 56, 4, 1).column("name", 39, 64, 2).column(nullptr, 62).column("when", 61);
    b.row({QELVariant(int32_t(1)), QELVariant("alpha"), QELVariant(1.5), QELVariant::date(2026, 12, 14)});
    b.row({QELVariant(uint32_t(4000000000u)), QELVariant(""), QELVariant(), QELVariant(QELV_QELDate)});
    b.row({QELVariant(uint8_t(255)), QELVariant(static_cast<const char*>(nullptr)), QELVariant(-0.25f),
           QELVariant::time(1797255930)});
    b.row({QELVariant(int16_t(-32768)), QELVariant("x", QELV_QELLinkAttribute), QELVariant(uint16_t(65535)),
           QELVariant::systemTime(tagQELSYSTEMTIME{2026, 12, 1, 14, 13, 45, 30, 999})});
    b.row({QELVariant("LOBL", QELV_QELLinkVAttribute)}); // a short row

    auto* p = new tagMETHOD_PARAMS{};
    p->count = 3;
    p->params = QELXmit::alloc<tagMETHOD_PARAM>(3);
    p->params[0].id = 1;
    p->params[0].type = METHOD_PARAM_VALUE;
    QELVariant("version 7").fromTargetToXmit(&p->params[0].value);
    p->params[1].id = 2;
    p->params[1].type = METHOD_PARAM_DBTABLE;
    p->params[1].table = b.take();
    // Row 4 is the short row added last. It is released before its pointer is cleared, since the
    // table could no longer reach it afterwards.
    QELXmit::release(p->params[1].table->rows[4]);
    p->params[1].table->rows[4] = nullptr; // a missing row record
    // 65535 is the largest id that fits into 16 bits, so a narrower or signed encoding would show.
    p->params[2].id = 65535;
    p->params[2].type = METHOD_PARAM_NONE;
    return p;
}

std::vector<uint8_t> encode(const tagMETHOD_PARAMS* p)
{
    std::vector<uint8_t> out;
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. The
    // list is only borrowed and stays with the caller.
    EXPECT_TRUE(XCMETHOD_PARAMS(p).encode(out));
    return out;
}

void expectSameCells(const QELMethodParam& a, const QELMethodParam& b)
{
    // The loops below use a's sizes to index b as well, so unequal sizes have to end the
    // comparison here.
    ASSERT_EQ(a.entries(), b.entries());
    ASSERT_EQ(a.columns(), b.columns());
    for (uint32_t c = 0; c < a.columns(); ++c) {
        const char* na = a.columnDescription(c)->name;
        const char* nb = b.columnDescription(c)->name;
        EXPECT_EQ(na == nullptr, nb == nullptr);
        // Texts are compared only when both are there; a name missing on one side has already
        // failed the check above.
        if (na && nb) {
            EXPECT_STREQ(na, nb);
        }
        EXPECT_EQ(a.columnDescription(c)->type, b.columnDescription(c)->type);
        EXPECT_EQ(a.columnDescription(c)->size, b.columnDescription(c)->size);
        EXPECT_EQ(a.columnDescription(c)->id, b.columnDescription(c)->id);
    }
    for (uint32_t r = 0; r < a.entries(); ++r)
        for (uint32_t c = 0; c < a.columns() + 1; ++c) {
            // The column index runs one past the last column, so the answer for a cell that does
            // not exist is compared too, as is that for the missing row.
            EXPECT_EQ(a(r, c) == nullptr, b(r, c) == nullptr) << r << "," << c;
            EXPECT_EQ(a.cell(r, c), b.cell(r, c)) << r << "," << c;
        }
}

} // namespace

TEST(MethodParamsXdr, RoundTripKeepsTypesNullsAndEmptyTexts)
{
    tagMETHOD_PARAMS* p = sampleResult();
    std::vector<uint8_t> bytes = encode(p);
    XCMETHOD_PARAMS decoded(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.valid()) << decoded.error();
    // The pointer still belongs to decoded, which is why only p is released at the end of the
    // test.
    tagMETHOD_PARAMS* q = decoded;
    ASSERT_EQ(q->count, 3u);
    EXPECT_EQ(q->params[2].id, 65535);
    EXPECT_EQ(q->params[2].type, METHOD_PARAM_NONE);
    EXPECT_EQ(QELMethodParam(q, 0).value(), QELVariant("version 7"));
    QELMethodParam a(p, 1), b(q, 1);
    EXPECT_EQ(b.type(), METHOD_PARAM_DBTABLE);
    expectSameCells(a, b);
    // Empty and null texts stay apart.
    EXPECT_FALSE(b.cell(1, 1).isNull());
    EXPECT_EQ(b.cell(1, 1).text(), "");
    EXPECT_TRUE(b.cell(2, 1).isNull());
    EXPECT_EQ(b.cell(1, 3).type(), QELV_QELDate);
    EXPECT_TRUE(b.cell(1, 3).isNull());
    EXPECT_EQ(b.table()->rows[4], nullptr);
    EXPECT_EQ(b.columnDescriptionIndex("when"), 3);
    EXPECT_EQ(b.columnDescriptionIndex("nope"), -1);

    // Encoding the decoded list gives the same bytes.
    EXPECT_EQ(encode(q), bytes);
    XCMETHOD_PARAMS::release(p);
}

TEST(MethodParamsXdr, EmptyListAndDetach)
{
    tagMETHOD_PARAMS empty{};
    std::vector<uint8_t> bytes = encode(&empty);
    // An empty list has a body of just its 4-byte parameter count.
    EXPECT_EQ(bytes.size(), XCMETHOD_PARAMS::kHeaderSize + 4);
    XCMETHOD_PARAMS d(bytes.data(), bytes.size());
    ASSERT_TRUE(d.valid());
    // Detaching passes the list to the caller, who must release it; the decoder holds nothing
    // afterwards and reports itself invalid.
    tagMETHOD_PARAMS* mine = d.detach();
    EXPECT_FALSE(d.valid());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->count, 0u);
    XCMETHOD_PARAMS::release(mine);

    uint8_t* raw = nullptr;
    size_t n = 0;
    EXPECT_FALSE(XCMETHOD_PARAMS(static_cast<const tagMETHOD_PARAMS*>(nullptr)).encode(&raw, &n));
}

TEST(MethodParamsXdr, BytesAfterTheEncodingAreIgnored)
{
    tagMETHOD_PARAMS* p = sampleResult();
    std::vector<uint8_t> bytes = encode(p);
    // The header states the length of the body, so the decoder can tell where the encoding ends.
    // The extra bytes are neither counted in that length nor covered by the check value.
    bytes.insert(bytes.end(), 100, 0xAB); // the tail of an older, longer file
    XCMETHOD_PARAMS d(bytes.data(), bytes.size());
    EXPECT_TRUE(d.valid()) << d.error();
    XCMETHOD_PARAMS::release(p);
}

TEST(MethodParamsXdr, EveryTruncationIsRefused)
{
    tagMETHOD_PARAMS* p = sampleResult();
    std::vector<uint8_t> bytes = encode(p);
    // Starting from 0 this covers cuts within the header as well as within the body. A refused
    // buffer must give a null list, not a partly filled one.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A fresh copy of exactly n bytes, so that reading past it is caught.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        XCMETHOD_PARAMS d(cut.data(), cut.size());
        EXPECT_FALSE(d.valid()) << "length " << n;
        EXPECT_EQ(static_cast<tagMETHOD_PARAMS*>(d), nullptr);
    }
    XCMETHOD_PARAMS none(nullptr, 0);
    EXPECT_FALSE(none.valid());
    XCMETHOD_PARAMS::release(p);
}

TEST(MethodParamsXdr, CorruptedBuffersAreRefused)
{
    tagMETHOD_PARAMS* p = sampleResult();
    const std::vector<uint8_t> good = encode(p);
    XCMETHOD_PARAMS::release(p);

    // Numbers in the encoding are big-endian, hence the byte swap before the copy. The header has
    // the magic at 0, the version at 4, the body length at 8 and the check value at 12; the body
    // begins at 16.
    auto setU32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        v = __builtin_bswap32(v);
        std::memcpy(b.data() + at, &v, 4);
    };
    auto fixCrc = [&](std::vector<uint8_t>& b) {
        // Re-seal the body so that only the body's own check can refuse it.
        std::vector<uint8_t> body(b.begin() + 16, b.end());
        setU32(b, 8, static_cast<uint32_t>(body.size()));
        setU32(b, 12, Crc32c::compute(body.data(), body.size()));
    };

    struct Case {
        // The error text names the check that should refuse the buffer, so a case does not pass by
        // being caught somewhere else. Damage to the body without fixCrc stops at the check value;
        // with fixCrc it gets through to the reading of the items. The length case states the size
        // of the whole buffer as that of the body, 16 bytes more than follow the header.
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* error;
    } cases[] = {
        {"bad magic", [&](auto& b) { b[0] ^= 0x01; }, "bad magic"},
        {"other version", [&](auto& b) { setU32(b, 4, 2); }, "version"},
        {"length beyond buffer", [&](auto& b) { setU32(b, 8, uint32_t(b.size())); }, "truncated"},
        {"flipped body bit", [&](auto& b) { b[40] ^= 0x10; }, "check value"},
        {"bad check value", [&](auto& b) { b[15] ^= 0xFF; }, "check value"},
        {"huge parameter count",
         [&](auto& b) {
             setU32(b, 16, 0x7FFFFFFF);
             fixCrc(b);
         },
         "malformed"},
        {"unknown value type",
         [&](auto& b) {
             setU32(b, 16 + 16, 14); // first parameter's value type
             fixCrc(b);
         },
         "malformed"},
        {"boolean other than 0 or 1",
         [&](auto& b) {
             setU32(b, 16 + 20, 2); // first parameter's text presence flag
             fixCrc(b);
         },
         "malformed"},
        {"body longer than its items",
         [&](auto& b) {
             // Length and check value are made to fit the four added bytes, so what is wrong is
             // only that bytes remain once the counted parameters have been read. Bytes beyond the
             // stated length, by contrast, are ignored.
             b.insert(b.end(), {0, 0, 0, 0});
             fixCrc(b);
         },
         "malformed"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b = good;
        c.damage(b);
        XCMETHOD_PARAMS d(b.data(), b.size());
        EXPECT_FALSE(d.valid()) << c.name;
        EXPECT_NE(d.error().find(c.error), std::string::npos) << c.name << ": " << d.error();
    }
}

TEST(MethodParamsXdr, ParameterVectorBuildsRequest)
{
    QELMethodParamV v(0x40000000);
    QELVariant stamp(int32_t(12345));
    // An object id travels as text: 0x2a and 3 become the ten hex digits 00002a0003. A null value
    // still takes up a parameter, with its id but of type METHOD_PARAM_NONE.
    v.append(1, stamp).append(2, ObjID(0x2a, 3)).append(3, nullptr);
    EXPECT_EQ(v.asString(), "1=12345, 2=00002a0003, 3=");
    tagMETHOD_PARAMS* x = v.toXmit();
    ASSERT_EQ(x->count, 3u);
    EXPECT_EQ(x->params[0].type, METHOD_PARAM_VALUE);
    EXPECT_EQ(x->params[0].value.type, QELV_LONG);
    EXPECT_EQ(x->params[0].value.u.longVal, 12345);
    EXPECT_EQ(QELMethodParam(x, 1).value().text(), "00002a0003");
    EXPECT_EQ(x->params[2].type, METHOD_PARAM_NONE);
    // Index 3 is one past the last parameter and gives an invalid object that can still be asked.
    EXPECT_FALSE(QELMethodParam(x, 3).isValid());
    XCMETHOD_PARAMS::release(x);
}
