/*
 * Checks how the machine's interfaces and addresses are listed, how an address and its mask turn
 * into a broadcast address and prefix length, and how host text turns into an IPv4 address. The
 * table tests work on plain strings, while the fixture tests read the real interfaces. The veth
 * test runs only in a private namespace, because it expects known devices and addresses there. The
 * Fixed classes must answer purely from the values handed to them.
 */
#include "engine/net/local_interfaces.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/host_lookup.h"
#include "net_test_support.h"

namespace {

TEST(LocalInterfaces, BroadcastAndPrefixFromMask) {
    struct Case {
        const char* name;
        const char* address;
        const char* mask;
        const char* broadcast;
        int prefix;
    } cases[] = {
        {"home_24", "192.168.1.20", "255.255.255.0", "192.168.1.255", 24},
        {"wide_16", "172.20.5.9", "255.255.0.0", "172.20.255.255", 16},
        {"odd_22", "10.0.5.9", "255.255.252.0", "10.0.7.255", 22},
        {"host_32", "10.1.2.3", "255.255.255.255", "10.1.2.3", 32},
        {"all_0", "10.1.2.3", "0.0.0.0", "255.255.255.255", 0},
        {"holey_mask", "10.1.2.3", "255.0.255.0", "", -1},
        {"not_an_address", "10.1.2", "255.255.255.0", "", 24},
        {"ipv6_is_no_mask", "10.1.2.3", "ffff::", "", -1},
    };
    for (const auto& c : cases) {
        // The broadcast is the address with every host bit set. For odd_22, mask byte 252 leaves
        // two host bits in the third byte, so 5 becomes 7 and the last byte 255; the prefix is
        // 8+8+6 = 22.
        EXPECT_EQ(eng::directed_broadcast(c.address, c.mask), c.broadcast) << c.name;
        // The prefix depends on the mask alone, so not_an_address still gives 24 beside an empty
        // broadcast. A mask whose ones are not contiguous has no prefix length and gives -1.
        EXPECT_EQ(eng::netmask_prefix_length(c.mask), c.prefix) << c.name;
    }
}

using SystemInterfaces = eng::test::NetnsTest;

TEST_F(SystemInterfaces, LoopbackHasNoBroadcast) {
    eng::SystemNetworkInfo info;
    auto list = info.interfaces();
    auto lo = std::find_if(list.begin(), list.end(), [](const eng::LocalInterface& i) { return i.loopback; });
    ASSERT_NE(lo, list.end());
    EXPECT_EQ(lo->friendly_name, lo->name);
    // Linux numbers interfaces from 1, so 0 would mean the index was never filled in.
    EXPECT_GT(lo->index, 0u);
    auto v4 = std::find_if(lo->ipv4.begin(), lo->ipv4.end(),
                           [](const eng::InterfaceAddress& a) { return a.address == "127.0.0.1"; });
    ASSERT_NE(v4, lo->ipv4.end());
    EXPECT_EQ(v4->netmask, "255.0.0.0");
    EXPECT_EQ(v4->prefix_length, 8);
    EXPECT_EQ(v4->broadcast, "");  // loopback carries no broadcast flag

    auto plain = info.addresses();
    EXPECT_NE(std::find(plain.begin(), plain.end(), "127.0.0.1"), plain.end());
    // An address must appear once in the flat list, even if several interfaces carry it.
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(std::count(plain.begin(), plain.end(), plain[i]), 1) << plain[i] << " listed twice";
}

// tools/netns_run.sh puts a veth pair lan0/lan1 into the test's namespace.
TEST_F(SystemInterfaces, VethPairInPlatformOrderWithSubnetBroadcast) {
    if (!own_netns()) GTEST_SKIP() << eng::test::NEEDS_OWN_NETNS;
    eng::SystemNetworkInfo info;
    auto list = info.interfaces();
    std::vector<std::string> names;
    for (const auto& i : list) names.push_back(i.name);
    auto lan0 = std::find(names.begin(), names.end(), "lan0");
    auto lan1 = std::find(names.begin(), names.end(), "lan1");
    ASSERT_NE(lan0, names.end());
    ASSERT_NE(lan1, names.end());
    EXPECT_EQ(names.front(), "lo");  // interface number order: loopback is always 1

    // names was filled in list order, so a position in one is valid in the other.
    const auto& dev = list[static_cast<size_t>(lan0 - names.begin())];
    EXPECT_TRUE(dev.up);
    EXPECT_FALSE(dev.loopback);
    // Stops the test here unless there is exactly one address, since the next line indexes the
    // first.
    ASSERT_EQ(dev.ipv4.size(), 1u);
    EXPECT_EQ(dev.ipv4[0], (eng::InterfaceAddress{"10.77.0.1", "255.255.255.0", "10.77.0.255", 24}));

    auto plain = info.addresses();
    std::vector<const char*> want = {"127.0.0.1", "10.77.0.1", "10.77.0.2"};
    if (eng::test::ipv6_loopback_usable()) want.push_back("::1");
    for (const char* a : want) EXPECT_NE(std::find(plain.begin(), plain.end(), a), plain.end()) << a;
}

TEST(LocalInterfaces, FixedInfoAnswersWhatItWasGiven) {
    eng::LocalInterface wlan{"wlan0", "Wi-Fi", 3,
                             true,    false,   {{"192.168.1.20", "255.255.255.0", "192.168.1.255", 24}}};
    // The two lists are independent: fe80::1 is returned although no given interface carries it.
    eng::FixedNetworkInfo info({wlan}, {"192.168.1.20", "fe80::1"});
    ASSERT_EQ(info.interfaces().size(), 1u);
    EXPECT_EQ(info.interfaces()[0], wlan);
    EXPECT_EQ(info.addresses(), (std::vector<std::string>{"192.168.1.20", "fe80::1"}));
}

TEST(HostLookup, NumericAddressesPassWithoutAsking) {
    eng::FixedHostLookup fixed(std::map<std::string, std::string>{{"tafel.lan", "192.168.1.40"}});
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::string> want;
    } cases[] = {
        {"numeric", "192.168.1.40", "192.168.1.40"},
        {"known_name", "tafel.lan", "192.168.1.40"},
        {"unknown_name", "kast.lan", std::nullopt},
        {"three_parts", "192.168.1", std::nullopt},
        {"ipv6", "::1", std::nullopt},
        {"empty", "", std::nullopt},
    };
    // ipv4_of yields IPv4 or nothing, so an IPv6 literal and a three-part address both come back
    // empty.
    for (const auto& c : cases) EXPECT_EQ(fixed.ipv4_of(c.text), c.want) << c.name;
    eng::SystemHostLookup system;
    EXPECT_EQ(system.ipv4_of("10.0.0.2"), "10.0.0.2");
    // Only inside our namespace is a name that misses the hosts file sure not to become a DNS query.
    if (eng::test::own_netns_promised()) {
        EXPECT_EQ(system.ipv4_of("localhost"), "127.0.0.1");
    }
    EXPECT_EQ(system.ipv4_of(""), std::nullopt);
}

}  // namespace
