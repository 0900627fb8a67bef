// What the client's match view keeps of a host's round configuration and snapshot entries: catalogue ids
// only, paths only below the table, players cleaned, rotations made whole.
#include "game/net/view_checks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/match_event.h"
#include "game/net/lan_messages.h"

using eng::Array;
using eng::Dictionary;
using eng::Variant;
using pf::ViewChecks;

TEST(ViewChecks, TableAndCarIdsComeFromTheCatalogues) {
    // Each case checks a table and a car that have nothing to do with each other. The two rules
    // differ: a table has to be a known id and otherwise becomes the empty text, while a car only
    // needs the form of an id, so rocket_2 passes unchanged and a path, a capital, a dot or 25
    // characters gives "unknown".
    struct Case {
        const char* name;
        Variant table, car;
        std::string table_out, car_out;
    };
    const Case cases[] = {
        {"known ids", "pool", "monster", "pool", "monster"},
        {"unknown plain word: plain table, box car", "moon", "rocket_2", "", "rocket_2"},
        {"a path", "../../models/x", "../models/rally", "", "unknown"},
        {"an absolute path", "/etc/passwd", "/tmp/car.glb", "", "unknown"},
        {"capitals and dots", "Pool", "rally.glb", "", "unknown"},
        {"another kind", 3, Array{}, "", "unknown"},
        {"too long", "kitchen", std::string(25, 'a'), "kitchen", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ViewChecks::table_id(c.table), c.table_out);
        EXPECT_EQ(ViewChecks::car_id(c.car), c.car_out);
    }
}

TEST(ViewChecks, TableScaleStaysWithinTheTableSizes) {
    EXPECT_EQ(ViewChecks::table_scale(1.25), 1.25);
    // Numbers outside the range are pulled to the nearest limit. NaN compares false with both
    // limits and so can't be clamped; it takes the plain 1.0 instead, as does a text.
    EXPECT_EQ(ViewChecks::table_scale(1e9), ViewChecks::MAX_TABLE_SCALE);
    EXPECT_EQ(ViewChecks::table_scale(-3), ViewChecks::MIN_TABLE_SCALE);
    EXPECT_EQ(ViewChecks::table_scale(NAN), 1.0);
    EXPECT_EQ(ViewChecks::table_scale("2"), 1.0);
}

TEST(ViewChecks, BodyPathsStayBelowTheTableRoot) {
    // An empty list means the path was refused. One bad part refuses the whole path, and nothing
    // is resolved or shortened: "Table_pool/../Camera" does not turn into "Camera". The last case
    // has seventeen parts.
    struct Case {
        const char* name;
        Variant path;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a ball", "Table_pool/Balls/Ball1", {"Table_pool", "Balls", "Ball1"}},
        {"the table itself", "Table_pool", {"Table_pool"}},
        {"up and out", "../Camera", {}},
        {"up inside", "Table_pool/../Camera", {}},
        {"absolute", "/root/NetArena/Camera", {}},
        {"empty part", "Table_pool//Ball1", {}},
        {"trailing slash", "Table_pool/", {}},
        {"dot", "Table_pool/./Ball1", {}},
        {"empty", "", {}},
        {"not a text", 7, {}},
        {"too deep", "a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ViewChecks::body_path(c.path), c.parts);
    }
}

TEST(ViewChecks, RoundCarsAndPlayersAreCleaned) {
    Array cars;
    // The player id runs from -1 to 4 and the team from -1 to 2, so both go one past their highest
    // valid value. Fourteen cars are offered, so the size check below needs MAX_CARS to be no more
    // than that.
    for (int i = 0; i < 14; ++i) cars.push_back(pf::LanMessages::round_car("rally", i % 6 - 1, i % 4 - 1));
    // Placed in front to show that an entry that is no car is skipped without taking a slot. That
    // keeps kept[n] equal to the car made for i = n.
    cars.insert(cars.begin(), Variant("not a car"));
    const std::vector<pf::ViewCar> kept = ViewChecks::cars(cars);
    ASSERT_EQ(kept.size(), ViewChecks::MAX_CARS);
    for (const pf::ViewCar& c : kept) {
        EXPECT_GE(c.pi, -1);
        EXPECT_LE(c.pi, 3);
        EXPECT_GE(c.team, -1);
        EXPECT_LE(c.team, 1);
    }
    // For i = 4 the id is 4 % 6 - 1 = 3, the highest allowed. For i = 5 it is 4, and the car stays
    // in the list with -1 in its place.
    EXPECT_EQ(kept[4].pi, 3);
    EXPECT_EQ(kept[5].pi, -1) << "player id 4 is out of range";

    // An entry whose index is missing from the range, of another kind or already taken is dropped
    // whole, and the first holder of an index keeps it. Other bad fields only lose their own
    // value, so the entry with index 2 survives.
    Array players{
        Dictionary{{"index", 0}, {"car", "buggy"}, {"name", "kees\x01\x02 de grote rijder"}, {"team", 1}},
        Dictionary{{"index", 0}, {"car", "tank"}, {"name", "TWEEDE"}},        // the same id again
        Dictionary{{"index", 9}, {"car", "tank"}, {"name", "NEGEN"}},         // no such player id
        Dictionary{{"index", "1"}, {"car", "tank"}, {"name", "TEKST"}},       // id of another kind
        Dictionary{{"index", 2}, {"car", "../x"}, {"name", 5}, {"team", 7}},  // bad car, name and team
        Variant(3),
    };
    const std::vector<pf::PlayerEntry> p = ViewChecks::players(players);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].index, 0);
    EXPECT_EQ(p[0].car, "buggy");
    // The control characters go before the name is cut to twelve. Counted the other way round,
    // they would use up two places and leave "KEES DE GR".
    EXPECT_EQ(p[0].name, "KEES DE GROT");
    EXPECT_EQ(p[0].team, 1);
    EXPECT_EQ(p[1].index, 2);
    EXPECT_EQ(p[1].car, "unknown");
    EXPECT_EQ(p[1].name, "");
    // A team out of range becomes no team at all, not the -1 that round cars use.
    EXPECT_FALSE(p[1].team.has_value());
}

TEST(ViewChecks, SnapshotEntries) {
    const int64_t id = pf::LanMessages::identity(3);
    // Every entry goes through both checks, so a patch must not pass for a pick-up or the reverse.
    // The kind decides: "fan" is valid only as a pick-up, "ice" and "honey" only as a patch.
    struct Case {
        const char* name;
        Variant entry;
        bool pickup, patch;
    };
    // Both radius limits, 0.1 and 10.0, are themselves allowed; 0.09 and 10.5 fall just outside.
    // An entry that fails is dropped whole, where a car state is mended.
    const Case cases[] = {
        {"a pick-up", pf::LanMessages::pickup(id, "fan", {1, 0.5f, 1}), true, false},
        {"a pick-up of no kind", pf::LanMessages::pickup(id, "rocket", {}), false, false},
        {"a pick-up at NaN", pf::LanMessages::pickup(id, "fan", {NAN, 0, 0}), false, false},
        {"a pick-up named by a real", Array{1.5, "fan", eng::Vec3(0.0f)}, false, false},
        {"an ice patch", pf::LanMessages::patch(id, "ice", {}, 1.5), false, true},
        {"smallest patch", pf::LanMessages::patch(id, "honey", {}, 0.1), false, true},
        {"largest patch", pf::LanMessages::patch(id, "honey", {}, 10.0), false, true},
        {"too small", pf::LanMessages::patch(id, "honey", {}, 0.09), false, false},
        {"too large", pf::LanMessages::patch(id, "honey", {}, 10.5), false, false},
        {"NaN radius", pf::LanMessages::patch(id, "ice", {}, NAN), false, false},
        {"a patch of a power-up kind", pf::LanMessages::patch(id, "fan", {}, 1.0), false, false},
        {"short", Array{id}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ViewChecks::pickup(c.entry).has_value(), c.pickup);
        EXPECT_EQ(ViewChecks::patch(c.entry).has_value(), c.patch);
    }
}

TEST(ViewChecks, CarStatesAndRotations) {
    using pf::LanMessages;
    const eng::Quat q = glm::angleAxis(0.7f, eng::Vec3(0, 1, 0));
    auto s =
        ViewChecks::car_state(LanMessages::car_state({1, 2, 3}, q * 3.0f, {}, 2.0, -1.0, 5.0, 3, "nuke"));
    ASSERT_TRUE(s);
    EXPECT_NEAR(glm::length(s->rotation), 1.0f, 1e-5f) << "normalised";
    EXPECT_NEAR(s->rotation.y, q.y, 1e-5f);
    EXPECT_EQ(s->boost, 1.0);
    EXPECT_EQ(s->share, 0.0);
    EXPECT_EQ(s->steer, 1.0);
    EXPECT_EQ(s->powerup, "") << "no such power-up";

    // glm's constructor takes w first, so this is the identity. It replaces a rotation that can't
    // be normalised because its length is zero or not finite.
    const eng::Quat id(1, 0, 0, 0);
    EXPECT_EQ(ViewChecks::rotation(0, 0, 0, 0), id);
    EXPECT_EQ(ViewChecks::rotation(NAN, 0, 0, 1), id);
    EXPECT_EQ(ViewChecks::rotation(INFINITY, 0, 0, 1), id);
    // The square of 1e30 is too large for a float, so a length worked out in floats would be
    // infinite and the rotation lost. Four equal parts normalise to 1 / sqrt(4) = 0.5 each.
    EXPECT_NEAR(ViewChecks::rotation(1e30f, 1e30f, 1e30f, 1e30f).w, 0.5f, 1e-6f) << "large but whole";
    EXPECT_FALSE(ViewChecks::car_state(Array{eng::PackedFloat32Array(12, 0.0f), 3, ""}));

    // Halfway between q and -q (one rotation, two signs) is q itself, not a spin through the other side.
    const eng::Quat half = ViewChecks::blend(q, -q, 0.5);
    // The sign of the result is left free, as q and -q are the same rotation; only the size of the
    // dot product tells whether they match.
    EXPECT_NEAR(std::fabs(glm::dot(half, q)), 1.0f, 1e-5f);
    const eng::Quat mid = ViewChecks::blend(id, glm::angleAxis(1.0f, eng::Vec3(0, 1, 0)), 0.5);
    EXPECT_NEAR(glm::angle(mid), 0.5f, 1e-2f);
}

TEST(ViewChecks, HostSoundsOnlyFromTheSoundTable) {
    // Goes through the whole list of match events, so an event name added there without being
    // accepted as a sound fails this test.
    for (std::string_view name : pf::MATCH_EVENT_NAMES) EXPECT_TRUE(ViewChecks::sound_name(name)) << name;
    for (const char* name : {"", "../sounds/horn", "horn.ogg", "engine_loop_x", "HORN"})
        EXPECT_FALSE(ViewChecks::sound_name(name)) << name;
}
