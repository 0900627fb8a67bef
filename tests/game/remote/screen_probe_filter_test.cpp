/*
 * Checks which sender addresses get an answer to a probe, using a fixed network description in
 * place of the machine's own interfaces, so the result is the same on every machine.
 */
#include <gtest/gtest.h>

#include "engine/net/local_interfaces.h"
#include "game/remote/screen_probe.h"

TEST(ScreenProbe, AnswersOnlySendersOnThisNetwork) {
    eng::LocalInterface lan;
    lan.name = "eth0";
    lan.ipv4.push_back({"100.64.3.7", "255.255.255.0", "100.64.3.255", 24});
    eng::FixedNetworkInfo net({lan}, {});
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {
        {"127.0.0.1", true},    {"127.8.9.1", true},   {"10.1.2.3", true},    {"172.16.0.1", true},
        {"172.31.255.1", true}, {"172.32.0.1", false}, {"192.168.7.7", true}, {"169.254.1.1", true},
        {"100.64.3.200", true}, {"100.64.4.1", false}, {"8.8.8.8", false},    {"::1", true},
        {"2001:db8::1", false}, {"", false},           {"garbage", false},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::probe_sender_allowed(c.address, net), c.allowed) << c.address;
}
