#include <gtest/gtest.h>

#include <vector>

#include "RpcBindingString.h"
#include "RpcPdu.h"

namespace {

using Bytes = std::vector<uint8_t>;

const RpcSyntaxId kIface{RpcUuid::fromString("8c5203c0-729e-11cf-816d-000083a7cc10"), 1, 1};

TEST(RpcPdu, BindMatchesTheHandCheckedBytes)
{
    RpcPdu::BindBody b;
    b.maxXmitFrag = 4280;
    b.maxRecvFrag = 4280;
    b.contexts.push_back({0, kIface, {NdrTransferSyntax()}});
    Bytes out;
    RpcPdu::encodeBind(out, RpcPdu::Bind, 7, b);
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
    a.results.push_back({RpcPdu::ProviderRejection, RpcPdu::AbstractSyntaxNotSupported, {}});
    Bytes out;
    RpcPdu::encodeBindAck(out, RpcPdu::BindAck, 9, a);
    // 16 header + 8 + 2 length + 6 text ("49152\0") = 32, aligned to 4; 4 + 2 x 24 results.
    ASSERT_EQ(out.size(), 84u);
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
    RpcPdu::encodeRequest(out, 3, RpcPdu::FirstFrag | RpcPdu::LastFrag, 3, 1, 9, stub, sizeof stub);
    const Bytes expected{5, 0, 0, 3, 0x10, 0, 0, 0, 27, 0, 0, 0, 3, 0, 0, 0,
                         3, 0, 0, 0, 1, 0, 9, 0, 0xDE, 0xAD, 0xBE};
    EXPECT_EQ(out, expected);

    Bytes fault;
    RpcPdu::encodeFault(fault, 3, 1, 0x1C010002);
    ASSERT_EQ(fault.size(), 32u);
    RpcPdu::Header h = RpcPdu::parseHeader(fault.data(), fault.size());
    EXPECT_EQ(h.type, RpcPdu::Fault);
    EXPECT_EQ(RpcPdu::parseFault(fault.data(), h).status, 0x1C010002u);
}

TEST(RpcPdu, ParsesBigEndianSenders)
{
    // A request from a big-endian sender: call id, lengths and opnum in network order.
    const Bytes pdu{5, 0, 0, 3, 0x00, 0, 0, 0, 0, 26, 0, 0, 0, 0, 0, 5,
                    0, 0, 0, 2, 0, 1, 0, 4, 0xAB, 0xCD};
    RpcPdu::Header h = RpcPdu::parseHeader(pdu.data(), pdu.size());
    EXPECT_TRUE(h.bigEndian());
    EXPECT_EQ(h.fragLength, 26);
    EXPECT_EQ(h.callId, 5u);
    RpcPdu::RequestBody r = RpcPdu::parseRequest(pdu.data(), h);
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
        EXPECT_THROW(
            {
                RpcPdu::Header h = RpcPdu::parseHeader(c.pdu.data(), c.pdu.size());
                RpcPdu::parseBind(c.pdu.data(), h);
            },
            RpcProtocolError)
            << c.what;
    }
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
        if (!b) continue;
        EXPECT_EQ(b->protseq, c.protseq) << c.text;
        EXPECT_EQ(b->networkAddress, c.host) << c.text;
        EXPECT_EQ(b->endpoint, c.endpoint) << c.text;
        EXPECT_EQ(b->compose(), c.composed) << c.text;
    }
}

}  // namespace
