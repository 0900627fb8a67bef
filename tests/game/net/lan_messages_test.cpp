// Every LAN message with its keys in the order peers write them, and through the encoding unchanged.
#include "game/net/lan_messages.h"

#include <gtest/gtest.h>

#include "game/net/message_codec.h"
#include "game/net/net_proto.h"

using eng::Array;
using eng::Dictionary;
using pf::LanMessages;

namespace {

using Keys = std::vector<std::string>;

// Shared by the "round" and "round configuration" rows. It leaves teams, customs, players and
// scores at their defaults, and the expected keys of the configuration still list all four, so an
// unset field must be written out rather than dropped.
pf::RoundConfig sample_round() {
    pf::RoundConfig c;
    c.table = "pool";
    c.table_scale = 1.25;
    c.mode = "ffa";
    c.round = 2;
    // One car has a pi of 0 and the other -1, so both a zero and a negative number pass through
    // the encoding.
    c.cars = Array{LanMessages::round_car("rally", 0, -1), LanMessages::round_car("buggy", -1, -1)};
    c.match_cars = Array{"rally", "buggy"};
    c.team_scores = Array{0, 0};
    c.bodies = Array{"Table/Ball1"};
    c.locale = "nl";
    return c;
}

}  // namespace

// Adding, removing or moving a key in a LanMessages builder breaks its row here, even when the
// values are unchanged.
TEST(LanMessages, KeysComeInTheOrderOfTheCatalogue) {
    const eng::Vec3 at(1, 2, 3);
    struct Case {
        const char* name;
        Dictionary message;
        Keys keys;
    };
    // Keys stand in the order they are inserted. The fx rows end in "t" because fx keeps the
    // caller's keys and adds its own after them, while the other messages put "t" first. A refusal
    // carries host_version for "version" but not for "started" or "full". The last four rows have
    // no "t" at all.
    const Case cases[] = {
        {"hello", LanMessages::hello("JAN", "taxi", {}), {"t", "proto", "ver", "name", "car", "custom"}},
        {"in", LanMessages::input(0.5, -1, true, 3), {"t", "s", "th", "b", "h"}},
        {"car", LanMessages::car_choice("taxi", {}), {"t", "car", "custom"}},
        {"team", LanMessages::team_swap(), {"t"}},
        {"ready", LanMessages::ready(), {"t"}},
        {"leave", LanMessages::leave(), {"t"}},
        {"welcome", LanMessages::welcome(1), {"t", "pid"}},
        {"reject version", LanMessages::reject("version"), {"t", "reason", "host_version"}},
        {"reject started", LanMessages::reject("started"), {"t", "reason"}},
        {"reject full", LanMessages::reject("full"), {"t", "reason"}},
        {"room", LanMessages::room({}), {"t", "room"}},
        {"round", LanMessages::round(sample_round()), {"t", "cfg"}},
        {"s", LanMessages::snapshot(1.5, {}, {}, {}, {}), {"t", "ts", "c", "b", "pu", "z"}},
        {"hud", LanMessages::hud("show_toast", Array{"X"}), {"t", "m", "a"}},
        {"ev", LanMessages::sound_event("fall", at, 1.0), {"t", "n", "p", "s"}},
        {"fx hit",
         LanMessages::fx({{"k", "hit"}, {"a", "rally"}, {"b", "taxi"}, {"p", at}, {"s", 7.3}}),
         {"k", "a", "b", "p", "s", "t"}},
        {"fx horn", LanMessages::fx({{"k", "horn"}, {"car", "taxi"}}), {"k", "car", "t"}},
        {"end",
         LanMessages::end("rally", -1, {}, Array{0, 0}, Array{}, {}, 4),
         {"t", "winner", "winner_team", "scores", "team_scores", "match_cars", "teams", "round"}},
        {"bye host_left", LanMessages::bye("host_left"), {"t", "reason"}},
        {"room record",
         LanMessages::room_record("X", "ffa", "desk", 0, "wait", "nl", {}),
         {"name", "mode", "table", "size", "status", "host_locale", "players"}},
        {"room player",
         LanMessages::room_player(1, "JAN", "taxi", {}, 1),
         {"pid", "name", "car", "custom", "team"}},
        {"round configuration",
         LanMessages::round_config(sample_round()),
         {"table", "ts", "mode", "round", "cars", "match_cars", "teams", "customs", "players", "scores",
          "team_scores", "bodies", "locale"}},
        {"round car", LanMessages::round_car("rally", -1, 0), {"id", "pi", "team"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message.keys(), c.keys) << c.name;
        // Equality covers the values, including 7.3, which a single-precision real would change.
        // The next check is still needed, because equal dictionaries may differ in key order; it
        // looks at the top level only.
        EXPECT_EQ(pf::MessageCodec::decode(pf::MessageCodec::encode(c.message)), c.message) << c.name;
        EXPECT_EQ(pf::MessageCodec::decode(pf::MessageCodec::encode(c.message)).keys(), c.keys) << c.name;
    }
}

TEST(LanMessages, AVersionRefusalNamesTheHostsVersion) {
    Dictionary r = LanMessages::reject("version");
    EXPECT_EQ(r.get_string("host_version"), pf::NetProto::app_version());
    EXPECT_EQ(LanMessages::hello("JAN", "taxi", {}).get_int("proto"), pf::NetProto::PROTOCOL);
}

// The 13 reals are 3 for the first vector, 4 for the rotation, 3 for the second vector and 3
// single numbers. The rotation's 1 is the first constructor argument but the seventh real, so w is
// written last. The two flags combine to 9, which is 8 + 1.
TEST(LanMessages, CarStateIsThirteenPackedRealsFlagsAndPowerUp) {
    Array s = LanMessages::car_state(eng::Vec3(1, 2, 3), eng::Quat(1, 0, 0, 0), eng::Vec3(4, 5, 6), 0.5, 0.25,
                                     -1.0, pf::NetProto::F_ALIVE | pf::NetProto::F_SHIELD, "shield");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].as_packed(), (eng::PackedFloat32Array{1, 2, 3, 0, 0, 0, 1, 4, 5, 6, 0.5f, 0.25f, -1}));
    EXPECT_EQ(s[1].as_int(), 9);
    EXPECT_EQ(s[2].as_string(), "shield");
}

// The encoder picks the short integer form for numbers that fit 32 bits, so identity must lift
// even a small 12 out of that range. The entry then takes 12 bytes, a 4-byte header and 8 of
// payload, where a plain 12 would take 8.
TEST(LanMessages, IdentitiesTravelInTheEightByteForm) {
    Array pu = LanMessages::pickup(LanMessages::identity(12), "boost", eng::Vec3(0));
    Array z = LanMessages::patch(LanMessages::identity(13), "ice", eng::Vec3(0), 1.0);
    EXPECT_NE(LanMessages::identity(12), LanMessages::identity(13));
    for (const Array& entry : {pu, z}) {
        pf::Bytes b;
        pf::MessageCodec::write_value(b, entry[0]);
        ASSERT_EQ(b.size(), 12u);
        EXPECT_EQ(b[2], 1) << "bit 16 of the header word";
    }
    EXPECT_EQ(z.size(), 4u);
}
