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

#define U32(v) uint8_t((v) & 0xFF), uint8_t(((v) >> 8) & 0xFF), uint8_t(((v) >> 16) & 0xFF), uint8_t(uint32_t(v) >> 24)

Bytes variantBytes(const tagQELVARIANT& v)
{
    NdrWriter w;
    w.param([&] { QELNotifyNdr::writeVariant(w, v); });
    return w.data();
}

TEST(NotifyRecordsNdr, VariantArmsMatchTheHandCheckedBytes)
{
    Samples s;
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
    tagLINKV one{1, s.links.data()};
    NdrWriter w;
    w.param([&] { QELNotifyNdr::writeLinkV(w, one); });
    const Bytes link{U32(1), U32(1), U32(0x20000), U32(5), 3, 0, 0, 0, U32(6), 4, 0, 0, 0, U32(1),
                     U32(5), U32(0), U32(5), 'L', 'O', 'B', 'L', 0};
    EXPECT_EQ(w.data(), link);

    // Procedure 9: object id by value, attribute id, [ref] value (no referent id).
    NdrWriter p;
    p.param([&] { QELNotifyNdr::writeObjId(p, {7, 2}); });
    p.param([&] { p.i32(11); });
    p.param([&] { QELNotifyNdr::writeVariant(p, s.values[3]); });
    const Bytes call{U32(7), 2, 0, 0, 0, U32(11), 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, U32(-2000000000)};
    EXPECT_EQ(p.data(), call);
}

class NotifyInterfacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto target = [this]() -> QELNotifyHandler* { return withHandler ? &handler : nullptr; };
        ASSERT_TRUE(server.AddProtocol(RpcBindingString::kLocal, nullptr, 20));
        ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::ModelNotifications(target)));
        ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::Probes(target)));
        ASSERT_TRUE(server.AddInterface(QELNotifyInterfaces::Invalidations(target)));
        ASSERT_TRUE(server.Run(1, 20, 1));
        ASSERT_TRUE(server.GetBindingString(RpcBindingString::kLocal, binding));
    }

    rpctest::RuntimeDir dir;
    RecordingHandler handler;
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
        ret = QEL_RET_FAILED;
        st = 99;
        ASSERT_EQ(call.call(), RpcStatus::Ok) << call.expected;
        EXPECT_EQ(ret, QEL_RET_SUCCESS) << call.expected;
        EXPECT_EQ(st, 0u) << call.expected;
        ASSERT_FALSE(handler.calls().empty());
        EXPECT_EQ(handler.calls().back(), call.expected);
    }
    EXPECT_EQ(handler.calls().size(), std::size(calls));
}

TEST_F(NotifyInterfacesTest, HandlerResultAndMissingHandlerComeBackAsResult)
{
    QELNotifyClient c(binding);
    tagQEL_RET ret = QEL_RET_SUCCESS;
    error_status_t st = 99;
    handler.answer = QEL_RET_FAILED;
    ASSERT_EQ(c.NotifyDeleteObj(nullptr, s.idV, ret, st), RpcStatus::Ok);
    EXPECT_EQ(ret, QEL_RET_FAILED);
    EXPECT_EQ(st, 0u);
    withHandler = false;
    ret = QEL_RET_SUCCESS;
    ASSERT_EQ(c.Probe(0, ret, st), RpcStatus::Ok);
    EXPECT_EQ(ret, QEL_RET_FAILED);
}

TEST_F(NotifyInterfacesTest, MalformedRequestsGetBadStubDataAndTheServerKeepsServing)
{
    RpcBindingHandle h(binding, QELNotifyInterfaces::ModelNotificationsId());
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
        EXPECT_EQ(h.Call(c.opnum, c.stub.data(), c.stub.size(), reply), RpcStatus::BadStubData) << c.what;
    }
    EXPECT_TRUE(handler.calls().empty());

    QELNotifyClient c(binding);
    tagQEL_RET ret = QEL_RET_FAILED;
    error_status_t st = 99;
    EXPECT_EQ(c.NotifyCreateLinks(nullptr, s.linkV, ret, st), RpcStatus::Ok);
    EXPECT_EQ(ret, QEL_RET_SUCCESS);

    // A value the model cannot send is refused before anything goes out.
    tagQELVARIANT none{};
    EXPECT_EQ(c.NotifyObjAttrValue({1, 1}, 1, none, ret, st), RpcStatus::BadStubData);
    EXPECT_EQ(handler.calls().size(), 1u);
}

}  // namespace
