/*
 * Checks the notification records at two levels. The first tests call the record writers and
 * readers directly and compare with fixed bytes, or with text dumps of the sample records. The
 * others start a server on a local binding and send the same samples through a client. There a
 * recording handler keeps a text line for each call it receives, which is compared with a line
 * built from the sample. The samples own the memory that the records, lambdas and calls point to,
 * so they have to outlive all of these.
 */
#include <gtest/gtest.h>

#include "NotifyRecordDump.h"
#include "NotifySamples.h"
#include "QELNotifyClient.h"
#include "QELNotifyInterfaces.h"
#include "QELNotifyRecordsNdr.h"
#include "RpcStatus.h"
#include "RpcTestSupport.h"
#include "ServerBase.h"

namespace {

using namespace notifytest;
using Bytes = std::vector<uint8_t>;

// Expands to four comma-separated values, lowest byte first, so it fits only inside a brace list.
// Negative values work too: -2000000000 becomes 00 6C CA 88.
#define U32(v) uint8_t((v) & 0xFF), uint8_t(((v) >> 8) & 0xFF), uint8_t(((v) >> 16) & 0xFF), uint8_t(uint32_t(v) >> 24)

// Writes one value as a parameter of its own. With a new writer each time, offsets start at 0 and
// referent ids at 0x20000 whatever was written before.
Bytes variantBytes(const tagQELVARIANT& v)
{
    NdrWriter w;
    w.param([&] { QELNotifyNdr::writeVariant(w, v); });
    return w.data();
}

TEST(NotifyRecordsNdr, VariantArmsMatchTheHandCheckedBytes)
{
    Samples s;
    // The type comes first and the arm starts at offset 8, even when the arm is a single byte. A
    // text arm is a referent, two lengths and the bytes, with the zero counted: "abc" gives 4 and
    // 4. Values 13 and 14 keep empty and null apart, the one a referent with two zero lengths, the
    // other just a zero referent.
    struct Case {
        size_t index;
        Bytes expected;
    } cases[] = {
        {0, {1, 0, 0, 0, 0, 0, 0, 0, 0xAB}},
        {1, {2, 0, 0, 0, 0, 0, 0, 0, 0xC7, 0xCF}},
        {3, {4, 0, 0, 0, 0, 0, 0, 0, U32(-2000000000)}},
        {5, {6, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F}},
        {6, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xBF}},
        {7, {8, 0, 0, 0, 0, 0, 0, 0, U32(0x20000), U32(45000)}},
        {8, {9, 0, 0, 0, 0, 0, 0, 0, U32(0x20000), U32(4), U32(4), 'a', 'b', 'c', 0}},
        {12, {13, 0, 0, 0, 0, 0, 0, 0, U32(0x20000), 0xEA, 0x07, 12, 0, 1, 0, 14, 0, 13, 0, 5, 0, 59, 0, 0xE7, 0x03}},
        {13, {9, 0, 0, 0, 0, 0, 0, 0, U32(0x20000), U32(0), U32(0)}},
        {14, {9, 0, 0, 0, 0, 0, 0, 0, U32(0)}},
    };
    for (const auto& c : cases) EXPECT_EQ(variantBytes(s.values[c.index]), c.expected) << "value " << c.index;
}

TEST(NotifyRecordsNdr, LinkVectorAndAttributeValueCallMatchTheHandCheckedBytes)
{
    Samples s;
    // Borrows the first sample link without copying it, so the vector holds exactly one element.
    tagLINKV one{1, s.links.data()};
    NdrWriter w;
    w.param([&] { QELNotifyNdr::writeLinkV(w, one); });
    // The two counts take 8 bytes and the link's fixed part 24, with its text pointer in front.
    // The text's three lengths therefore start at offset 32.
    const Bytes link{U32(1), U32(1), U32(0x20000), U32(5), 3, 0, 0, 0, U32(6), 4, 0, 0, 0, U32(1),
                     U32(5), U32(0), U32(5), 'L', 'O', 'B', 'L', 0};
    EXPECT_EQ(w.data(), link);

    // Procedure 9: object id by value, attribute id, [ref] value (no referent id).
    NdrWriter p;
    // Each parameter has its own param() call on the same writer, so alignment carries on from one
    // to the next.
    p.param([&] { QELNotifyNdr::writeObjId(p, {7, 2}); });
    p.param([&] { p.i32(11); });
    p.param([&] { QELNotifyNdr::writeVariant(p, s.values[3]); });
    // The object id ends at 8 and the attribute id at 12. Four padding bytes bring the value to
    // offset 16, and its arm starts at 24.
    const Bytes call{U32(7), 2, 0, 0, 0, U32(11), 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, U32(-2000000000)};
    EXPECT_EQ(p.data(), call);
}

// Stub data ([in, unique] origin, [in, ref] record) of a sample record.
struct RecordCase {
    // Names the record in failure messages.
    std::string what;
    // Builds the stub data from the sample each time it is called, reading the sample through a
    // reference.
    std::function<Bytes()> write;
    std::function<std::string(const Bytes&, bool textInPlace)> readBack;  // the dump of what is read
    std::string expectedDump;
    std::string hex;
};

// Ties a record type to its writer and reader and hides the type behind std::function, so cases
// for different records fit in one array. The explicit function pointer types make the compiler
// check that both functions belong to R.
template <class R>
RecordCase caseOf(const char* what, const tagNOTIFYORIGIN* origin, const R& rec, void (*write)(NdrWriter&, const R&),
                  void (*read)(NdrReader&, QELXmitArena&, R&), std::string hex)
{
    RecordCase c;
    c.what = what;
    // rec is captured by reference and origin as a plain pointer. Both must stay valid for as long
    // as the case is used, not just during this call.
    c.write = [=, &rec] {
        NdrWriter w;
        // A null origin leaves only a zero referent, the eight zero digits that open the rows
        // without an origin.
        w.param([&] { w.pointer(origin != nullptr, [&] { QELNotifyNdr::writeOrigin(w, *origin); }); });
        // A second param() call, so the origin's texts are complete before the first byte of the
        // record.
        w.param([&] { write(w, rec); });
        return w.data();
    };
    c.readBack = [=](const Bytes& stub, bool textInPlace) {
        // Holds what the reader allocates and ends with this lambda. That is why a dump is
        // returned and not the record, whose pointers would no longer be valid.
        QELXmitArena arena(1024);
        NdrReader r(stub.data(), stub.size());
        // Has to be set before the first param() call, since the origin's texts are affected as
        // well as the record's.
        r.setTextInPlace(textInPlace);
        tagNOTIFYORIGIN* o = nullptr;
        R back{};
        r.param([&] {
            r.pointer([&] {
                // Reached only for a non-zero referent; otherwise o stays null and the dump says
                // "noorigin".
                o = arena.alloc<tagNOTIFYORIGIN>(1);
                QELNotifyNdr::readOrigin(r, arena, *o);
            });
        });
        r.param([&] { read(r, arena, back); });
        EXPECT_EQ(r.remaining(), 0u) << what;
        return (o ? dump(o) : std::string("noorigin")) + " " + dump(&back);
    };
    // Put together in the same form as the result of readBack, so that the two strings can be
    // compared directly.
    c.expectedDump = (origin ? dump(origin) : std::string("noorigin")) + " " + dump(&rec);
    c.hex = std::move(hex);
    return c;
}

// Turns each pair of hex digits into one byte, so "feff" gives FE and FF. A single digit left at
// the end is dropped, and a pair that doesn't begin with a number makes std::stoi throw.
Bytes fromHex(const std::string& hex)
{
    Bytes b;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) b.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

// The bytes every sample record has on the wire (the peers read them), and
// what is read back from them, with texts copied and left in place.
TEST(NotifyRecordsNdr, EveryRecordKeepsItsBytesAndReadsBack)
{
    namespace N = QELNotifyNdr;
    // Declared before the cases, which keep references into it.
    Samples s;
    const RecordCase cases[] = {
        caseOf("create", &s.origin, s.createV, N::writeCreateObjNotifyV, N::readCreateObjNotifyV,
               "0000020004000200000000000800020001000000feffffff030000000400000002000000000000000200000061000000"
               "0400000000000000040000006363630002000000020000000c0002001000020000000000000000001400020006000000"
               "040000004d00000000000000180002001c00020020000200060000000000000006000000434943533100000003000000"
               "030000006400000024000200650000000000000066000000280002000000000009000000000000002c00020004000000"
               "04000000616263000700000000000000000000000000c0bf000000000000000002000000020000003000020005000000"
               "030000000600000004000000010000000000000007000000030000000500000003000000ffffffff0500000000000000"
               "050000004c4f424c00000000340002000900000009000000060000000000000006000000434943533100"),
        caseOf("ids", nullptr, s.idV, N::writeObjIdV, N::readObjIdV,
               "0000000003000000030000000100000002000000ffffffff00800000ffffff7fff7f"),
        caseOf("rename", nullptr, s.renameV, N::writeRenameObjNotifyV, N::readRenameObjNotifyV,
               "000000000200000002000000060000000400000000000200070000000400000000000000080000000000000008000000"
               "43494353312d4200"),
        caseOf("copy", &s.origin, s.copyV, N::writeCopyObjNotifyV, N::readCopyObjNotifyV,
               "0000020004000200000000000800020001000000feffffff030000000400000002000000000000000200000061000000"
               "0400000000000000040000006363630002000000020000000c0002000600000004000000080000000400000010000200"
               "0000000001000000010000000200000002000000000000001400020006000000040000004d0000000000000018000200"
               "1c0002002000020006000000000000000600000043494353310000000300000003000000640000002400020065000000"
               "0000000066000000280002000000000009000000000000002c0002000400000004000000616263000700000000000000"
               "000000000000c0bf00000000000000000200000002000000300002000500000003000000060000000400000001000000"
               "0000000007000000030000000500000003000000ffffffff0500000000000000050000004c4f424c0000000034000200"
               "0900000009000000060000000000000006000000434943533100"),
        caseOf("move", nullptr, s.moveV, N::writeMoveObjNotifyV, N::readMoveObjNotifyV,
               "000000000200000002000000060000000400000001000000030000000200000003000000000002000700000004000000"
               "01000000030000000200000003000000000000000500000000000000050000006d6f766500"),
        caseOf("links", nullptr, s.linkV, N::writeLinkV, N::readLinkV,
               "000000000200000002000000000002000500000003000000060000000400000001000000000000000700000003000000"
               "0500000003000000ffffffff0500000000000000050000004c4f424c00"),
        caseOf("changes", nullptr, s.changeV, N::writeObjAttrChangeV, N::readObjAttrChangeV,
               "0000000011000000110000000000000004000000c8000000000002000100000004000000c90000000400020002000000"
               "04000000ca000000080002000300000004000000cb0000000c0002000400000004000000cc0000001000020005000000"
               "04000000cd000000140002000600000004000000ce000000180002000700000004000000cf0000001c00020008000000"
               "04000000d0000000200002000900000004000000d1000000240002000a00000004000000d2000000280002000b000000"
               "04000000d30000002c0002000c00000004000000d4000000300002000d00000004000000d5000000340002000e000000"
               "04000000d6000000380002000f00000004000000d70000003c00020063000000040000002b0100000000000000000000"
               "0100000000000000ab000000000000000200000000000000c7cf000000000000030000000000000031d4000000000000"
               "0400000000000000006cca8800000000050000000000000000286bee0000000006000000000000000000c03f00000000"
               "0700000000000000000000000000c0bf080000000000000040000200c8af000009000000000000004400020004000000"
               "04000000616263000a0000000000000048000200100e00000b000000000000004c000200010000000100000000000000"
               "0c00000000000000500002000400000004000000616263000d0000000000000054000200ea070c0001000e000d000500"
               "3b00e7030000000009000000000000005800020000000000000000000000000009000000000000000000000000000000"
               "080000000000000000000000"),
        caseOf("types", &s.origin, s.typeChangeV, N::writeObjTypeAttrChangeV, N::readObjTypeAttrChangeV,
               "0000020004000200000000000800020001000000feffffff030000000400000002000000000000000200000061000000"
               "0400000000000000040000006363630002000000020000004d0000002c0100000c0002004e0000002d01000000000000"
               "0400000000000000006cca88"),
        caseOf("lob", nullptr, s.lob, N::writeLob, N::readLob,
               "000000000000020006000000040000004d0000000000000004000200080002000c000200060000000000000006000000"
               "434943533100000003000000030000006400000010000200650000000000000066000000140002000900000000000000"
               "180002000400000004000000616263000700000000000000000000000000c0bf00000000000000000200000002000000"
               "1c00020005000000030000000600000004000000010000000000000007000000030000000500000003000000ffffffff"
               "0500000000000000050000004c4f424c00"),
        caseOf("fields", nullptr, s.fieldV, N::writeVFieldV, N::readVFieldV,
               "000000000300000003000000640000000000020065000000000000006600000004000200000000000900000000000000"
               "080002000400000004000000616263000700000000000000000000000000c0bf"),
    };
    for (const auto& c : cases) {
        Bytes expected = fromHex(c.hex);
        // Writer and reader are both measured against the same fixed bytes. A round trip alone
        // would not notice a mistake the two have in common.
        EXPECT_EQ(c.write(), expected) << c.what;
        for (bool inPlace : {false, true}) EXPECT_EQ(c.readBack(expected, inPlace), c.expectedDump) << c.what;
    }
}

// Gives each test a running server with the three notification interfaces and a client binding to
// reach it. Members are destroyed in reverse order, so the server goes before the handler its
// interfaces point to, and the runtime directory goes last.
class NotifyInterfacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The interfaces receive this callable and not the handler's address, so its answer can
        // change with withHandler after they are registered.
        auto target = [this]() -> QELNotifyHandler* { return withHandler ? &handler : nullptr; };
        // The protocol and the interfaces are added before Run, and the binding string is fetched
        // at the end. A failed ASSERT in SetUp keeps the test body from running, so no test calls
        // a server that is only half set up.
        ASSERT_TRUE(server.AddProtocol(RpcBindingString::kLocal, nullptr, 20));
        ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::ModelNotifications(target)));
        ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::Probes(target)));
        ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::Invalidations(target)));
        ASSERT_TRUE(server.Run(1, 20, 1));
        ASSERT_TRUE(server.GetBindingString(RpcBindingString::kLocal, binding));
    }

    rpctest::RuntimeDir dir;
    RecordingHandler handler;
    // When false, target() answers null in place of the handler.
    bool withHandler = true;
    ServerBase server;
    QELString binding;
    Samples s;
};

TEST_F(NotifyInterfacesTest, EveryProcedureHandsTheHandlerWhatWasSent)
{
    QELNotifyClient c(binding);
    tagQEL_RET ret = QEL_RET_FAILED;
    error_status_t st = 99;
    struct Call {
        std::function<uint32_t()> call;
        // The line the handler should record: the name it uses for the call, then dumps of the
        // arguments. An empty vector shows as {0:}.
        std::string expected;
    };
    const Call calls[] = {
        {[&] { return c.NotifyCreateObj(&s.origin, s.createV, ret, st); },
         "OnNotifyCreateObj " + dump(&s.origin) + " " + dump(&s.createV)},
        {[&] { return c.NotifyDeleteObj(nullptr, s.idV, ret, st); }, "OnNotifyDeleteObj noorigin " + dump(&s.idV)},
        {[&] { return c.NotifyRenameObj(nullptr, s.renameV, ret, st); }, "OnNotifyRenameObj noorigin " + dump(&s.renameV)},
        {[&] { return c.NotifyCopyObjTo(&s.origin, s.copyV, ret, st); },
         "OnNotifyCopyObjTo " + dump(&s.origin) + " " + dump(&s.copyV)},
        {[&] { return c.NotifyMoveObjTo(nullptr, s.moveV, ret, st); }, "OnNotifyMoveObjTo noorigin " + dump(&s.moveV)},
        {[&] { return c.NotifyCreateLinks(nullptr, s.linkV, ret, st); }, "OnNotifyCreateLinks noorigin " + dump(&s.linkV)},
        {[&] { return c.NotifyDeleteLinks(nullptr, s.noLinks, ret, st); }, "OnNotifyDeleteLinks noorigin {0:}"},
        {[&] { return c.NotifyObjAttrsChange(nullptr, s.changeV, ret, st); },
         "QELOnNotifyObjAttrsChange noorigin " + dump(&s.changeV)},
        {[&] { return c.NotifyObjTypeAttrsChange(nullptr, s.typeChangeV, ret, st); },
         "OnNotifyObjTypeAttrsChange noorigin " + dump(&s.typeChangeV)},
        {[&] { return c.NotifyObjAttrValue({7, 2}, 11, s.values[12], ret, st); },
         "OnNotifyObjAttrValue (7,2) 11=" + dump(&s.values[12])},
        {[&] { return c.ObjsInvalidate(nullptr, s.noIds, ret, st); }, "QELOnNotifyObjsInvalidate noorigin {0:}"},
        {[&] { return c.ObjAttrsInvalidate(&s.origin, s.changeV, ret, st); },
         "QELOnNotifyObjAttrsInvalidate " + dump(&s.origin) + " " + dump(&s.changeV)},
        {[&] { return c.Probe(2, ret, st); }, "OnProbe 2"},
    };
    for (const auto& call : calls) {
        // Both outputs start from values a successful call must replace, so a call that leaves
        // them untouched is noticed.
        ret = QEL_RET_FAILED;
        st = 99;
        // The returned status covers only the transport and the stub data; what the handler
        // answered arrives in ret.
        ASSERT_EQ(call.call(), RpcStatus::Ok) << call.expected;
        EXPECT_EQ(ret, QEL_RET_SUCCESS) << call.expected;
        EXPECT_EQ(st, 0u) << call.expected;
        ASSERT_FALSE(handler.calls().empty());
        // The line is already there when the client returns, because the reply carries the
        // handler's result and so follows the handler's run.
        EXPECT_EQ(handler.calls().back(), call.expected);
    }
    // Catches a notification delivered twice, which looking at the last line alone would miss.
    EXPECT_EQ(handler.calls().size(), std::size(calls));
}

TEST_F(NotifyInterfacesTest, HandlerResultAndMissingHandlerComeBackAsResult)
{
    QELNotifyClient c(binding);
    tagQEL_RET ret = QEL_RET_SUCCESS;
    error_status_t st = 99;
    // A refusal by the handler is not an RPC error: the call still returns Ok with st at 0, and
    // only ret reports it.
    handler.answer = QEL_RET_FAILED;
    ASSERT_EQ(c.NotifyDeleteObj(nullptr, s.idV, ret, st), RpcStatus::Ok);
    EXPECT_EQ(ret, QEL_RET_FAILED);
    EXPECT_EQ(st, 0u);
    withHandler = false;
    // Set back to success, so that the failure checked below must come from this call and not from
    // the one before.
    ret = QEL_RET_SUCCESS;
    ASSERT_EQ(c.Probe(0, ret, st), RpcStatus::Ok);
    EXPECT_EQ(ret, QEL_RET_FAILED);
}

TEST_F(NotifyInterfacesTest, MalformedRequestsGetBadStubDataAndTheServerKeepsServing)
{
    // Calls procedures by number with raw stub data, which makes it possible to send bytes that
    // the typed client would not produce.
    RpcBindingHandle h(binding, QELNotifyInterfaces::ModelNotificationsId());
    // Apart from the empty stub and the two value rows, each row opens with a null origin. The
    // value rows are a complete procedure 9 call in which only the type, at offset 16, is out of
    // range: 14 lies just above the highest sample type, 13, and 0 just below the lowest.
    struct Case {
        const char* what;
        uint16_t opnum;
        Bytes stub;
    } cases[] = {
        {"truncated record", 5, {U32(0), U32(2), U32(2), U32(0x20000)}},
        {"count larger than the data", 1, {U32(0), U32(0x10000000), U32(0x10000000), 1, 2, 3, 4}},
        {"count differs from conformance", 1, {U32(0), U32(1), U32(2), U32(1), 2, 0, 0, 0}},
        {"value type 14", 9, {U32(7), 2, 0, 0, 0, U32(11), 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, U32(5)}},
        {"value type 0", 9, {U32(7), 2, 0, 0, 0, U32(11), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, U32(5)}},
        {"text pointer without text", 2, {U32(0), U32(1), U32(1), U32(1), 0, 0, 0, 0, U32(0x20000)}},
        {"empty stub", 7, {}},
    };
    for (const auto& c : cases) {
        RpcReply reply;
        // EXPECT lets the loop go on, so the same handle is used again after each refusal. The
        // empty stub is passed with size 0, and its data pointer may be null.
        EXPECT_EQ(h.Call(c.opnum, c.stub.data(), c.stub.size(), reply), RpcStatus::BadStubData) << c.what;
    }
    // A request has to be decoded in full before the handler is called, so a record that breaks
    // off halfway must leave no trace there.
    EXPECT_TRUE(handler.calls().empty());

    QELNotifyClient c(binding);
    tagQEL_RET ret = QEL_RET_FAILED;
    error_status_t st = 99;
    // A valid call after all the bad ones shows that the server still answers.
    EXPECT_EQ(c.NotifyCreateLinks(nullptr, s.linkV, ret, st), RpcStatus::Ok);
    EXPECT_EQ(ret, QEL_RET_SUCCESS);

    // A value the model cannot send is refused before anything goes out.
    tagQELVARIANT none{};
    // Value-initialised, so its type is 0, the same type the server refused above; here the client
    // returns the error itself.
    EXPECT_EQ(c.NotifyObjAttrValue({1, 1}, 1, none, ret, st), RpcStatus::BadStubData);
    // The one line comes from NotifyCreateLinks; the refused value added none.
    EXPECT_EQ(handler.calls().size(), 1u);
}

}  // namespace
