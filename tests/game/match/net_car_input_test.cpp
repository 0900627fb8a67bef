// A LAN player's car on the host follows what that player sends, checked again at the car: numbers that are
// no numbers drive as nothing, and the horn counter honks on a change, never on its first reading.
#include "game/match/net_car_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/variant.h"

namespace pf {
namespace {

using eng::Dictionary;

TEST(NetCarInput, ValuesFromThePeerAreCheckedAgain) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Dictionary in;
        CarCommand want;
    };
    const std::vector<Case> cases = {
        {"nothing came yet", Dictionary{}, CarCommand{}},
        {"plain input", Dictionary{{"s", -0.5}, {"th", 1.0}, {"b", true}}, CarCommand{-0.5, 1.0, true, false}},
        {"out of range is clamped", Dictionary{{"s", 7.0}, {"th", -3.0}}, CarCommand{1.0, -1.0, false, false}},
        {"not a number drives as 0", Dictionary{{"s", nan}, {"th", nan}}, CarCommand{}},
        {"infinity drives as 0", Dictionary{{"s", inf}, {"th", -inf}}, CarCommand{}},
        {"wrong kinds read as defaults", Dictionary{{"s", "left"}, {"th", true}, {"b", "yes"}}, CarCommand{}},
    };
    for (const Case& c : cases) {
        NetCarInput source;
        EXPECT_EQ(source.read(c.in), c.want) << c.name;
    }
}

TEST(NetCarInput, TheHornHonksOnAChangeOfTheCounterOnly) {
    NetCarInput source;
    auto horn = [&](std::optional<int64_t> h) {
        Dictionary in;
        if (h) in.set("h", *h);
        return source.read(in).horn;
    };
    EXPECT_FALSE(horn(std::nullopt)) << "no counter yet";
    EXPECT_FALSE(horn(41)) << "the first reading is the starting point, whatever earlier rounds counted";
    EXPECT_FALSE(horn(41));
    EXPECT_TRUE(horn(42));
    EXPECT_FALSE(horn(42)) << "a held counter honks once";
    EXPECT_FALSE(horn(std::nullopt)) << "a message without the counter changes nothing";
    EXPECT_TRUE(horn(40)) << "any change is a press, also a counter that started again";
}

}  // namespace
}  // namespace pf
