#include "engine/net/local_interfaces.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        EXPECT_EQ(eng::directed_broadcast(c.address, c.mask), c.broadcast) << c.name;
        EXPECT_EQ(eng::netmask_prefix_length(c.mask), c.prefix) << c.name;
    }
}

TEST(LocalInterfaces, SystemListHasLoopbackWithoutBroadcast) {
    eng::SystemNetworkInfo info;
    auto list = info.interfaces();
    auto lo = std::find_if(list.begin(), list.end(), [](const eng::LocalInterface& i) { return i.loopback; });
    ASSERT_NE(lo, list.end());
    EXPECT_EQ(lo->friendly_name, lo->name);
    EXPECT_GT(lo->index, 0u);
    auto v4 = std::find_if(lo->ipv4.begin(), lo->ipv4.end(),
                           [](const eng::InterfaceAddress& a) { return a.address == "127.0.0.1"; });
    ASSERT_NE(v4, lo->ipv4.end());
    EXPECT_EQ(v4->netmask, "255.0.0.0");
    EXPECT_EQ(v4->prefix_length, 8);
    EXPECT_EQ(v4->broadcast, "");  // loopback carries no broadcast flag

    auto plain = info.addresses();
    EXPECT_NE(std::find(plain.begin(), plain.end(), "127.0.0.1"), plain.end());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(std::count(plain.begin(), plain.end(), plain[i]), 1) << plain[i] << " listed twice";
}

TEST(LocalInterfaces, FixedInfoAnswersWhatItWasGiven) {
    eng::LocalInterface wlan{"wlan0", "Wi-Fi", 3,
                             true,    false,   {{"192.168.1.20", "255.255.255.0", "192.168.1.255", 24}}};
    eng::FixedNetworkInfo info({wlan}, {"192.168.1.20", "fe80::1"});
    ASSERT_EQ(info.interfaces().size(), 1u);
    EXPECT_EQ(info.interfaces()[0], wlan);
    EXPECT_EQ(info.addresses(), (std::vector<std::string>{"192.168.1.20", "fe80::1"}));
}

}  // namespace
