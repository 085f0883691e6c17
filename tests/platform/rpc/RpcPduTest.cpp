/*
 * These tests check the byte layout of RPC fragments, a gathered socket write and the text form of
 * binding strings. The encoders are compared with bytes written out by hand or parsed back, and
 * CallFragments is then compared with the encoders, so its test relies on theirs being right. The
 * parsers also get a big-endian request and malformed input, which has to end in RpcProtocolError.
 * The socket test runs over a local socket pair with a second thread reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sys/socket.h>
#include <thread>
#include <vector>

#include "RpcBindingString.h"
#include "RpcPdu.h"
#include "RpcSocket.h"

namespace {

using Bytes = std::vector<uint8_t>;

const RpcSyntaxId kIface{RpcUuid::fromString("8c5203c0-729e-11cf-816d-000083a7cc10"), 1, 1};

TEST(RpcPdu, BindMatchesTheHandCheckedBytes)
{
    RpcPdu::BindBody b;
    b.maxXmitFrag = 4280;
    b.maxRecvFrag = 4280;
    // One context with one transfer syntax gives the 72 bytes: 16 header, 8 for fragment sizes and
    // group, 4 for the context count, 4 for the context's own head, and 20 for each of the two
    // syntaxes (16 UUID, 4 version).
    b.contexts.push_back({0, kIface, {NdrTransferSyntax()}});
    Bytes out;
    RpcPdu::encodeBind(out, RpcPdu::Bind, 7, b);
    // Numbers are little-endian, so 4280 (0x10B8) is B8 10. In a UUID the first three groups are
    // swapped as well, 8c5203c0 becoming C0 03 52 8C, while its last eight bytes stay in the order
    // of the text.
    const Bytes expected{
        5, 0, 11, 0x03, 0x10, 0, 0, 0, 72, 0, 0, 0, 7, 0, 0, 0,  // header: bind, first+last, 72 bytes, call 7
        0xB8, 0x10, 0xB8, 0x10, 0, 0, 0, 0,                      // 4280, 4280, association group 0
        1, 0, 0, 0,                                              // one context
        0, 0, 1, 0,                                              // context 0, one transfer syntax
        0xC0, 0x03, 0x52, 0x8C, 0x9E, 0x72, 0xCF, 0x11, 0x81, 0x6D, 0x00, 0x00, 0x83, 0xA7, 0xCC, 0x10,
        1, 0, 1, 0,                                              // version 1.1
        0x04, 0x5D, 0x88, 0x8A, 0xEB, 0x1C, 0xC9, 0x11, 0x9F, 0xE8, 0x08, 0x00, 0x2B, 0x10, 0x48, 0x60,
        2, 0, 0, 0};                                             // NDR version 2.0
    EXPECT_EQ(out, expected);
    RpcPdu::Header h = RpcPdu::parseHeader(out.data(), out.size());
    RpcPdu::BindBody back = RpcPdu::parseBind(out.data(), h);
    ASSERT_EQ(back.contexts.size(), 1u);
    EXPECT_EQ(back.contexts[0].abstractSyntax, kIface);
    EXPECT_EQ(back.contexts[0].transferSyntaxes[0], NdrTransferSyntax());
}

TEST(RpcPdu, BindAckRoundTripsWithSecondaryAddressPadding)
{
    RpcPdu::BindAckBody a;
    a.maxXmitFrag = 5840;
    a.maxRecvFrag = 5840;
    a.assocGroupId = 0x1234;
    a.secondaryAddress = "49152";
    a.results.push_back({RpcPdu::Acceptance, RpcPdu::ReasonNotSpecified, NdrTransferSyntax()});
    // A rejected context still takes a full 24-byte result with an empty syntax, because results
    // are matched to the offered contexts by position.
    a.results.push_back({RpcPdu::ProviderRejection, RpcPdu::AbstractSyntaxNotSupported, {}});
    Bytes out;
    RpcPdu::encodeBindAck(out, RpcPdu::BindAck, 9, a);
    // 16 header + 8 + 2 length + 6 text ("49152\0") = 32, aligned to 4; 4 + 2 x 24 results.
    ASSERT_EQ(out.size(), 84u);
    // The length at offset 24 counts the terminating zero, though the parsed address below comes
    // back without it. The text ends at 26 + 6 = 32, already a multiple of 4; an address of
    // another length can need fill bytes before the result count.
    EXPECT_EQ(out[24], 6);
    EXPECT_EQ(out[32], 2);  // result count at the 4-byte boundary
    RpcPdu::Header h = RpcPdu::parseHeader(out.data(), out.size());
    RpcPdu::BindAckBody back = RpcPdu::parseBindAck(out.data(), h);
    EXPECT_EQ(back.secondaryAddress, "49152");
    ASSERT_EQ(back.results.size(), 2u);
    EXPECT_EQ(back.results[1].reason, RpcPdu::AbstractSyntaxNotSupported);
}

TEST(RpcPdu, RequestAndFaultLayout)
{
    const uint8_t stub[] = {0xDE, 0xAD, 0xBE};
    Bytes out;
    // The first 3 is the call id and the second the allocation hint, which here equals the stub
    // length. The total is 16 header + 8 request fields + 3 stub = 27, with no padding after the
    // stub.
    RpcPdu::encodeRequest(out, 3, RpcPdu::FirstFrag | RpcPdu::LastFrag, 3, 1, 9, stub, sizeof stub);
    const Bytes expected{5, 0, 0, 3, 0x10, 0, 0, 0, 27, 0, 0, 0, 3, 0, 0, 0,
                         3, 0, 0, 0, 1, 0, 9, 0, 0xDE, 0xAD, 0xBE};
    EXPECT_EQ(out, expected);

    Bytes fault;
    RpcPdu::encodeFault(fault, 3, 1, 0x1C010002);
    // 24 bytes as in a response, then 4 of status and 4 reserved.
    ASSERT_EQ(fault.size(), 32u);
    RpcPdu::Header h = RpcPdu::parseHeader(fault.data(), fault.size());
    EXPECT_EQ(h.type, RpcPdu::Fault);
    EXPECT_EQ(RpcPdu::parseFault(fault.data(), h).status, 0x1C010002u);
}

// The fragments a call sends from its stub data are those of the
// encoders, one fragment after the other: copied or gathered, with or
// without an object, empty or split.
TEST(RpcPdu, CallFragmentsAreTheEncodedFragments)
{
    const RpcUuid object = RpcUuid::fromString("0b5e3f4a-6c1d-4e2f-8a7b-9c0d1e2f3a4b");
    struct Case {
        const char* what;
        bool request;
        bool withObject;
        size_t size;
        uint16_t maxFragment;
    } cases[] = {
        {"empty request", true, false, 0, 1432},
        {"small request, copied", true, false, 100, 1432},
        {"small request with object, copied", true, true, 100, 1432},
        {"request in one gathered fragment", true, false, 5000, 16384},
        {"request split, last piece short", true, false, 3000, 1432},
        {"request with object split", true, true, 4000, 1432},
        {"request split into whole pieces", true, false, 1408 * 3, 1432},
        {"empty response", false, false, 0, 1432},
        {"small response, copied", false, false, 6, 5840},
        {"response split", false, false, 10000, 1432},
    };
    // Because the object is reused, pieces left over from an earlier, longer call would show up in
    // the next case.
    RpcPdu::CallFragments fragments;  // reused, as a connection does
    for (const auto& c : cases) {
        Bytes stub(c.size);
        // The pattern repeats every 256 bytes, but a 1408-byte piece is 5.5 times that, so
        // neighbouring full pieces start with different bytes and a swap is noticed.
        for (size_t i = 0; i < stub.size(); ++i) stub[i] = static_cast<uint8_t>(i * 13 + 1);
        const RpcUuid* obj = c.withObject ? &object : nullptr;
        Bytes expected;
        // All pieces but the last hold a multiple of 8 stub bytes, the largest NDR alignment. With
        // 24 bytes ahead of the stub, 1432 leaves 1408, so 3000 bytes split into 1408, 1408 and
        // 184.
        const size_t perFrag = (c.maxFragment - RpcPdu::kRequestHeaderSize) & ~size_t(7);
        size_t sent = 0;
        // The body runs once even for an empty stub: such a call still sends one fragment, with no
        // data and both the first and the last flag set.
        do {
            size_t n = std::min(perFrag, stub.size() - sent);
            uint8_t flags = (sent == 0 ? RpcPdu::FirstFrag : 0) | (sent + n == stub.size() ? RpcPdu::LastFrag : 0);
            // The hint is what remains, including this piece: 3000, 1592, 184 for the split of
            // 3000 bytes.
            auto left = static_cast<uint32_t>(stub.size() - sent);
            if (c.request)
                RpcPdu::encodeRequest(expected, 77, flags, left, 2, 9, stub.data() + sent, n, obj);
            else
                RpcPdu::encodeResponse(expected, 77, flags, left, 2, stub.data() + sent, n);
            sent += n;
        } while (sent < stub.size());

        if (c.request)
            fragments.request(77, 2, 9, obj, stub.data(), stub.size(), c.maxFragment);
        else
            fragments.response(77, 2, stub.data(), stub.size(), c.maxFragment);
        // The pieces are joined before comparing, so the test fixes the bytes on the wire but not
        // how they are divided among the iovecs.
        Bytes got;
        for (size_t i = 0; i < fragments.count(); ++i) {
            const auto* p = static_cast<const uint8_t*>(fragments.pieces()[i].iov_base);
            got.insert(got.end(), p, p + fragments.pieces()[i].iov_len);
        }
        EXPECT_EQ(got, expected) << c.what;
    }
}

TEST(RpcPdu, ParsesBigEndianSenders)
{
    // A request from a big-endian sender: call id, lengths and opnum in network order.
    const Bytes pdu{5, 0, 0, 3, 0x00, 0, 0, 0, 0, 26, 0, 0, 0, 0, 0, 5,
                    0, 0, 0, 2, 0, 1, 0, 4, 0xAB, 0xCD};
    // Byte 4 is the data representation: 0x00 here against 0x10 in the little-endian fragments.
    // The parser has to look at it before any number, or the length bytes 0, 26 would read as
    // 6656.
    RpcPdu::Header h = RpcPdu::parseHeader(pdu.data(), pdu.size());
    EXPECT_TRUE(h.bigEndian());
    EXPECT_EQ(h.fragLength, 26);
    EXPECT_EQ(h.callId, 5u);
    RpcPdu::RequestBody r = RpcPdu::parseRequest(pdu.data(), h);
    // The body numbers follow the header's byte order too. The stub length is what is left of the
    // fragment, 26 - 24 = 2.
    EXPECT_EQ(r.contextId, 1);
    EXPECT_EQ(r.opnum, 4);
    EXPECT_EQ(r.stubLength, 2u);
}

TEST(RpcPdu, RefusesMalformedFragments)
{
    struct Case {
        const char* what;
        Bytes pdu;
    } cases[] = {
        {"short header", {5, 0, 11, 3}},
        {"protocol version 4", {4, 0, 11, 3, 0x10, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0}},
        {"EBCDIC characters", {5, 0, 11, 3, 0x11, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0}},
        {"fragment length below the header", {5, 0, 11, 3, 0x10, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0}},
        {"bind cut inside its context list",
         {5, 0, 11, 3, 0x10, 0, 0, 0, 30, 0, 0, 0, 1, 0, 0, 0, 0xB8, 0x10, 0xB8, 0x10, 0, 0, 0, 0, 5, 0, 0, 0,
          0, 0}},
        {"authentication trailer longer than the body",
         {5, 0, 11, 3, 0x10, 0, 0, 0, 24, 0, 200, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Both parsers are inside the check since the faults show at different stages: four bytes
        // are no header at all, while the cut bind has a header whose length is right and then
        // announces five contexts with two bytes left. Which of the two parsers throws is left
        // open.
        EXPECT_THROW(
            {
                RpcPdu::Header h = RpcPdu::parseHeader(c.pdu.data(), c.pdu.size());
                RpcPdu::parseBind(c.pdu.data(), h);
            },
            RpcProtocolError)
            << c.what;
    }
}

// More pieces than one system call takes and far more bytes than the
// socket buffer holds: the bytes arrive whole and in order, empty pieces
// are skipped, and a socket that cannot send fails the write.
TEST(RpcSocket, GatheredWriteSendsEveryPieceInOrder)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    RpcSocket writer(fds[0]), reader(fds[1]);
    int small = 4096;
    // A small send buffer makes the kernel take the data in parts, so the write has to resume in
    // the middle of its pieces.
    setsockopt(writer.fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

    Bytes data(300000);
    // i * 31 alone would repeat every 256 bytes; adding i / 256 makes neighbouring blocks differ,
    // so a lost or repeated block shows.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + i / 256);
    std::vector<iovec> pieces;
    for (size_t at = 0, i = 0; at < data.size(); ++i) {
        // Sizes run 0, 2, 3, 4, 5, 0, 7 and so on, up to 173, with every fifth piece empty. The
        // minimum cuts the last one to what is left, so the sizes add up to the data exactly.
        size_t n = std::min<size_t>(i % 5 == 0 ? 0 : i % 173 + 1, data.size() - at);
        pieces.push_back({data.data() + at, n});
        at += n;
    }
    // Guards the test itself: with fewer pieces one system call could take them all, and carrying
    // on with the next batch would go untested.
    ASSERT_GT(pieces.size(), size_t(IOV_MAX));

    Bytes got;
    // Reading has to run alongside the write, which would otherwise block for good once the socket
    // buffers are full.
    std::thread read([&] {
        uint8_t buf[8192];
        for (ssize_t n; (n = ::recv(reader.fd(), buf, sizeof buf, 0)) > 0;) got.insert(got.end(), buf, buf + n);
    });
    EXPECT_TRUE(writer.writeAll(pieces.data(), pieces.size()));
    // The shutdown lets recv return 0 after the queued bytes, which ends the reader's loop;
    // without it the join would hang. got belongs to the reader until the join.
    writer.shutdownBoth();
    read.join();
    EXPECT_EQ(got, data);

    uint8_t byte = 1;
    iovec one{&byte, 1};
    iovec two[2] = {{&byte, 1}, {&byte, 1}};
    // The socket is shut down by now, so a write has to return false and not end the process
    // through SIGPIPE. One piece and several are both tried.
    EXPECT_FALSE(writer.writeAll(&one, 1));
    EXPECT_FALSE(writer.writeAll(two, 2));
}

TEST(RpcBindingString, ParsesAndComposes)
{
    struct Case {
        const char* text;
        bool ok;
        const char* protseq;
        const char* host;
        const char* endpoint;
        const char* composed;
    } cases[] = {
        {"ncacn_ip_tcp:127.0.0.1[4321]", true, "ncacn_ip_tcp", "127.0.0.1", "4321", "ncacn_ip_tcp:127.0.0.1[4321]"},
        {"ncalrpc:[veltrix-1-2]", true, "ncalrpc", "", "veltrix-1-2", "ncalrpc:[veltrix-1-2]"},
        {"NCALRPC:[ep,Security=Impersonation]", true, "ncalrpc", "", "ep", "ncalrpc:[ep,Security=Impersonation]"},
        {"ncacn_ip_tcp:host[endpoint=135]", true, "ncacn_ip_tcp", "host", "135", "ncacn_ip_tcp:host[135]"},
        {"ncacn_ip_tcp:host", true, "ncacn_ip_tcp", "host", "", "ncacn_ip_tcp:host"},
        {"ncacn_np:host[\\pipe\\x]", false, "", "", "", ""},
        {"ncalrpc[ep]", false, "", "", "", ""},
        {"ncalrpc:[ep", false, "", "", "", ""},
    };
    for (const auto& c : cases) {
        auto b = RpcBindingString::parse(c.text);
        ASSERT_EQ(b.has_value(), c.ok) << c.text;
        // A refused string has no parts to compare, so the empty texts in its row are not looked
        // at.
        if (!b) continue;
        EXPECT_EQ(b->protseq, c.protseq) << c.text;
        EXPECT_EQ(b->networkAddress, c.host) << c.text;
        EXPECT_EQ(b->endpoint, c.endpoint) << c.text;
        EXPECT_EQ(b->compose(), c.composed) << c.text;
    }
}

}  // namespace
