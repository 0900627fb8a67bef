/*
 * Checks that typed text yields a bare IPv4 address: surrounding blanks and a colon with or
 * without a port are dropped, while host names, IPv6, incomplete or out-of-range addresses and
 * trailing text give nullopt.
 */
#include "game/remote/typed_address.h"

#include <gtest/gtest.h>

TEST(TypedScreenAddress, KeepsTheAddressAndDropsATypedPort) {
    struct Case {
        const char* typed;
        std::optional<std::string> address;
    } cases[] = {
        {"192.168.1.20", "192.168.1.20"},
        {"  192.168.1.20 ", "192.168.1.20"},
        {"192.168.1.20:8080", "192.168.1.20"},
        {"10.0.0.1:", "10.0.0.1"},
        {"192.168.1", std::nullopt},
        {"tafel.local", std::nullopt},
        {"localhost", std::nullopt},
        {"", std::nullopt},
        {"::1", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"192.168.1.20 x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::typed_screen_address(c.typed), c.address) << '"' << c.typed << '"';
}
