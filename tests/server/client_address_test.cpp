/*
 * Picks the address a request is credited to from three inputs: the connected peer, the
 * forwarded-for text and the list of proxies to believe. Each table row first has its proxy list
 * parsed, then hands all three to ClientAddress and compares the answer as text. Together the rows
 * fix a walk from the header's right end, past believed hops, to the first other address or to a
 * hop that does not parse. A second test feeds the list parser alone.
 */
#include "server/client_address.h"

#include <gtest/gtest.h>

namespace lg::server {
namespace {

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct AddressCase {
    const char* name;
    const char* trusted;
    const char* peer;
    const char* forwardedFor;
    const char* expected;
};

class ClientAddressTable : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ClientAddressTable, BelievesForwardedForOnlyFromTrustedProxies) {
    const AddressCase& c = GetParam();
    auto trusted = TrustedProxies::Parse(c.trusted);
    ASSERT_TRUE(trusted.ok()) << trusted.error();
    EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, *trusted), c.expected);
}

// In GarbageHopStopsAtLastVouched the walk accepts the rightmost hop, which lies in a listed
// network, then meets "evil" and stays where it was, so the leftmost entry never counts. In
// PrefixOutsideNetwork nine fixed bits end the network at second octet 127, and the peer's 128 is
// just outside.
INSTANTIATE_TEST_SUITE_P(
    Table, ClientAddressTable,
    ::testing::Values(
        AddressCase{"NoProxiesIgnoresHeader", "", "203.0.113.9", "198.51.100.1", "203.0.113.9"},
        AddressCase{"UntrustedPeerIgnoresHeader", "127.0.0.1", "203.0.113.9", "198.51.100.1", "203.0.113.9"},
        AddressCase{"TrustedPeerWithoutHeader", "127.0.0.1", "127.0.0.1", "", "127.0.0.1"},
        AddressCase{"TrustedPeerOneHop", "127.0.0.1", "127.0.0.1", "198.51.100.1", "198.51.100.1"},
        AddressCase{"ClientWrittenHopsAreSkipped", "127.0.0.1", "127.0.0.1", "6.6.6.6, 198.51.100.1",
                    "198.51.100.1"},
        AddressCase{"TrustedHopsAreWalkedPast", "127.0.0.1, 10.0.0.0/8", "127.0.0.1",
                    "198.51.100.1, 10.1.2.3", "198.51.100.1"},
        AddressCase{"AllHopsTrustedGivesLeftmost", "127.0.0.1 10.0.0.0/8", "127.0.0.1", "10.0.0.5,10.0.0.6",
                    "10.0.0.5"},
        AddressCase{"GarbageHopStopsAtLastVouched", "127.0.0.1,10.0.0.0/8", "127.0.0.1", "1.2.3.4, evil, 10.0.0.7",
                    "10.0.0.7"},
        AddressCase{"GarbageOnlyKeepsPeer", "127.0.0.1", "127.0.0.1", "not-an-address", "127.0.0.1"},
        AddressCase{"MappedPeerCountsAsIpv4", "127.0.0.1", "::ffff:127.0.0.1", "198.51.100.1", "198.51.100.1"},
        AddressCase{"Ipv6ProxyAndBracketedHop", "::1", "::1", "[2001:db8::1]", "2001:db8::1"},
        AddressCase{"Ipv6NetworkPrefix", "fd00::/8", "fd12::3", "2001:db8::2", "2001:db8::2"},
        AddressCase{"PrefixOutsideNetwork", "10.0.0.0/9", "10.128.0.1", "198.51.100.1", "10.128.0.1"},
        AddressCase{"EmptyHopsAreGarbage", "127.0.0.1", "127.0.0.1", "198.51.100.1, ", "127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Prefix lengths 33 and 129 are one past the 32 and 128 bits of the two address families.
TEST(TrustedProxies, RefusesEntriesThatAreNoAddressOrNetwork) {
    for (const char* bad : {"localhost", "10.0.0.0/33", "::1/129", "10.0.0.0/", "10.0.0.0/x", "1.2.3"}) {
        EXPECT_FALSE(TrustedProxies::Parse(bad).ok()) << bad;
    }
    EXPECT_TRUE(TrustedProxies::Parse("").ok());
    // Prefix length zero fixes no bits, so every IPv4 address matches.
    EXPECT_TRUE(TrustedProxies::Parse("0.0.0.0/0").value().Contains("8.8.8.8"));
}

}  // namespace
}  // namespace lg::server
