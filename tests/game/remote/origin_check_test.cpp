/*
 * Runs a table of origins through origin_matches with five hosts and port 8080: the scheme must be
 * plain http, the port must match, and the host must be on the list as a whole, whatever its case.
 */
#include "game/remote/origin_check.h"

#include <gtest/gtest.h>

TEST(OriginCheck, OnlyThisScreensOwnPageMayConnect) {
    // An IPv6 address stands bare in this list but in brackets in the origin.
    const std::vector<std::string> hosts = {"192.168.1.20", "127.0.0.1", "localhost", "tafel", "::1"};
    struct Case {
        const char* origin;
        bool allowed;
    } cases[] = {
        {"http://192.168.1.20:8080", true},
        {"http://127.0.0.1:8080", true},
        {"http://LOCALHOST:8080", true},
        {"http://tafel:8080", true},
        {"http://[::1]:8080", true},
        {"http://evil.example", false},
        {"http://192.168.1.20:8081", false},
        {"https://192.168.1.20:8080", false},
        {"http://192.168.1.20:8080/", false},
        {"null", false},
        {"", false},
        {"http://192.168.1.20.evil.example:8080", false},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::origin_matches(c.origin, hosts, 8080), c.allowed) << c.origin;
}
