// The interface lists of the segment and subnet pages ("Associated Hosts"):
// a host's interfaces on their segments, and the one device of each subnet
// that no host stands for, which an operator still tells by its address
// and physical address.
#include <gtest/gtest.h>

#include <set>

#include "AttributePageMethods.h"
#include "StoreFixture.h"

namespace {

constexpr int32_t kGetSegmentInterfaces = 2805, kGetSubnetInterfaces = 2806;
constexpr size_t kHostId = 3, kAddress = 5, kPhysAddr = 8, kDescr = 9;

class AttributePageMethodsTest : public StoreFixture {
protected:
    std::vector<std::vector<StoreValue>> rows(int32_t method, const std::string& cid, int32_t no)
    {
        MethodCall c;
        c.session = "s1";
        c.user = "operator";
        c.authority = 1;
        c.obj = {no, *store->classNumber(cid)};
        c.methodId = method;
        EXPECT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        if (c.out.size() != 1u) return {};
        return c.out[0].table.rows;
    }
    MethodRegistry registry = AttributePageMethods::withAttributePageMethods(MethodRegistry::withCoreMethods());
};

TEST_F(AttributePageMethodsTest, EachSubnetListsOneDeviceWithoutAHostWithItsAddressAndMac)
{
    // Subnet 1 (10.1.20.0) holds the segments 1 to 3, subnet 2 (10.2.40.0)
    // the segments 4 and 5; two hosts on each segment.
    const struct {
        int32_t method;
        const char* cid;
        int32_t no;
        size_t hosts, devices;
        const char* address;
    } cases[] = {
        {kGetSubnetInterfaces, "IPSN", 1, 6, 1, "10.1.20.254"},
        {kGetSubnetInterfaces, "IPSN", 2, 4, 1, "10.2.40.254"},
        {kGetSegmentInterfaces, "IPSG", 1, 2, 1, "10.1.20.254"},  // the subnet's first segment
        {kGetSegmentInterfaces, "IPSG", 2, 2, 0, ""},
        {kGetSegmentInterfaces, "IPSG", 4, 2, 1, "10.2.40.254"},
        {kGetSegmentInterfaces, "IPSG", 5, 2, 0, ""},
    };
    std::set<std::string> macs;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cid) + "-" + std::to_string(c.no));
        size_t hosts = 0, devices = 0;
        const auto table = rows(c.method, c.cid, c.no);
        for (size_t i = 0; i < table.size(); ++i) {
            const auto& row = table[i];
            EXPECT_FALSE(row.at(kPhysAddr).s.empty()) << "row " << i;
            EXPECT_FALSE(row.at(kAddress).s.empty()) << "row " << i;
            if (!row.at(kHostId).isNone()) {
                ++hosts;
                EXPECT_EQ(devices, 0u) << "the device comes after the hosts";
                continue;
            }
            ++devices;
            EXPECT_EQ(row.at(kAddress).s, c.address);
            EXPECT_EQ(row.at(kDescr).s, "unknown device");
            if (c.method == kGetSubnetInterfaces) {
                EXPECT_TRUE(macs.insert(row.at(kPhysAddr).s).second);
            }
        }
        EXPECT_EQ(hosts, c.hosts);
        EXPECT_EQ(devices, c.devices);
    }
}

}  // namespace
