/*
 * Pins the values that devices in one LAN game have to share: ports, channels, flags, modes,
 * tables and the protocol number. A change that breaks an expectation here can also break play
 * between two builds. The lookups are checked with unknown names too, since names may come from
 * another device, and so is the filter that numbers from peers pass through before use.
 */
#include "game/net/net_proto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/catalog.h"

using pf::NetProto;

TEST(NetProto, NumbersBindingPeers) {
    EXPECT_EQ(NetProto::PROTOCOL, 1);
    EXPECT_EQ(NetProto::GAME_PORT, 7777);
    EXPECT_EQ(NetProto::ANNOUNCE_PORT, 7778);
    EXPECT_EQ(NetProto::PROBE_PORT, 7779);
    EXPECT_EQ(NetProto::CH_RELIABLE, 0);
    EXPECT_EQ(NetProto::CH_FAST, 1);
    EXPECT_EQ(NetProto::SNAPSHOT_EVERY, 2);
    EXPECT_DOUBLE_EQ(NetProto::INTERP_DELAY, 0.085);
    EXPECT_EQ(NetProto::MAX_PLAYERS, 4);
    const int flags[] = {NetProto::F_ALIVE, NetProto::F_VISIBLE, NetProto::F_BOOST, NetProto::F_SHIELD,
                         NetProto::F_POCKET};
    // Each flag is a bit of its own, 1, 2, 4, 8 and 16, so they can be combined in one number.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(flags[i], 1 << i);
}

TEST(NetProto, OnlineModesAndTablesInTheirCycleOrder) {
    EXPECT_EQ(NetProto::MODES[0], "ffa");
    EXPECT_EQ(NetProto::MODES[1], "duel");
    EXPECT_EQ(NetProto::MODES[2], "teams");
    EXPECT_EQ(NetProto::mode_name("ffa"), "VRIJ SPEL");
    EXPECT_EQ(NetProto::mode_name("duel"), "1 TEGEN 1");
    EXPECT_EQ(NetProto::mode_name("teams"), "2 TEGEN 2");
    EXPECT_EQ(NetProto::mode_name("king"), "");
    const std::array<std::string_view, 5> tables{"kitchen", "desk", "pool", "bathroom", "carousel"};
    EXPECT_EQ(NetProto::TABLES, tables);
    // Every online table is one of the game's own.
    for (std::string_view t : NetProto::TABLES) EXPECT_EQ(pf::TABLES[size_t(NetProto::table_index(t))].id, t);
}

TEST(NetProto, PlayersPerMode) {
    EXPECT_EQ(NetProto::max_players("duel"), 2);
    EXPECT_EQ(NetProto::max_players("ffa"), 4);
    EXPECT_EQ(NetProto::max_players("teams"), 4);
    // An unknown mode gets the four places of ffa.
    EXPECT_EQ(NetProto::max_players("?"), 4);
}

TEST(NetProto, TableIndexCountsAmongAllNineTables) {
    EXPECT_EQ(NetProto::table_index("bathroom"), 7);
    EXPECT_EQ(NetProto::table_index("carousel"), 8);
    EXPECT_EQ(NetProto::table_index("kitchen"), 0);
    // An unknown table falls back to index 0, the kitchen, so the result can always be used as an
    // index.
    EXPECT_EQ(NetProto::table_index("moon"), 0);
    EXPECT_EQ(NetProto::table_name("bathroom"), "BADKAMER");
    EXPECT_EQ(NetProto::table_name("moon"), "KEUKENTAFEL");
}

TEST(NetProto, AppVersionIsTheBuildsOrAQuestionMark) {
    const std::string v = NetProto::app_version();
    EXPECT_FALSE(v.empty());
    EXPECT_EQ(v, "0.1");
}

TEST(NetProto, RealsFromPeersAreFiniteOrTheDefault) {
    struct Case {
        const char* name;
        eng::Variant v;
        double expected;
    };
    const Case cases[] = {
        {"real", 0.25, 0.25},
        {"integer widens", 3, 3.0},
        {"nan", std::nan(""), -1.0},
        {"infinity", std::numeric_limits<double>::infinity(), -1.0},
        {"minus infinity", -std::numeric_limits<double>::infinity(), -1.0},
        {"text", "0.5", -1.0},
        {"boolean", true, -1.0},
        {"null", nullptr, -1.0},
    };
    // NaN is unequal to itself, so a NaN that slipped through would fail here as well. Text and
    // booleans are not converted.
    for (const Case& c : cases) EXPECT_EQ(NetProto::real_or(c.v, -1.0), c.expected) << c.name;
    const eng::Dictionary d{{"s", std::nan("")}, {"th", 0.5}};
    // The form with a key gives the default both for a bad value and for a missing key.
    EXPECT_EQ(NetProto::real_or(d, "s", 0.0), 0.0);
    EXPECT_EQ(NetProto::real_or(d, "th", 0.0), 0.5);
    EXPECT_EQ(NetProto::real_or(d, "missing", 0.1), 0.1);
}
