// The client's match view: built from the round configuration, moved from the host's samples, showing the
// host's display calls in this device's language and its hit and horn effects; and what it refuses of a
// broken or hostile host.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/translation.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/match/car.h"
#include "game/match/surface_zone.h"
#include "game/net/view_checks.h"
#include "game/world/hazards/hazard_base.h"
#include "net_arena_rig.h"

using eng::Array;
using eng::Dictionary;
using eng::Vec3;
using lan_test::car_state;
using lan_test::snapshot;
using lan_test::still;
using lan_test::three_cars;
using lan_test::ViewRig;
using pf::NetArena;
using pf::NetProto;

namespace {

// The two flags are independent: a car can be hidden yet alive, or out of play yet shown. Tests
// drop one at a time.
constexpr int SHOWN = NetProto::F_ALIVE | NetProto::F_VISIBLE;

// Only the middle car takes flags, because index 1 is the own car, the one these tests look at.
Array three_at(const Vec3& a, const Vec3& b, const Vec3& c, int flags_b = SHOWN) {
    return {car_state(a), car_state(b, flags_b), car_state(c)};
}

}  // namespace

TEST(NetArena, WithoutARoundConfigurationItGoesOnline) {
    struct Case {
        const char* name;
        bool join;
    };
    for (const Case& c : {Case{"no client at all", false}, Case{"a client without a round yet", true}}) {
        SCOPED_TRACE(c.name);
        ViewRig r;
        // Joining alone leaves the client connected and welcomed but without a round, which
        // differs from having no client at all. Both must end on the stub screen the rig
        // registered.
        if (c.join) r.join();
        r.world.game->goto_screen(NetArena::SCREEN);
        r.world.run.step(2);
        EXPECT_EQ(r.world.run.tree.current_screen_name(), "online");
    }
}

TEST(NetArena, BuildsTheRoundAndSaysReady) {
    ViewRig r;
    NetArena* v = r.start();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->built());
    ASSERT_EQ(v->cars.size(), 3u);
    const char* ids[] = {"buggy", "rally", "tank"};
    for (size_t i = 0; i < 3; ++i) {
        pf::Car* c = v->cars[i];
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(c->car_id, ids[i]);
        EXPECT_EQ(c->name(), std::string("Car_") + ids[i]);
        EXPECT_TRUE(c->net_puppet);
        EXPECT_EQ(c->device, pf::DEVICE_PUPPET);
        // The copies are moved by writing their transform. Frozen as kinematic, with layer and
        // mask 0, they are neither pulled down by gravity nor pushed by one another.
        EXPECT_TRUE(c->freeze());
        EXPECT_EQ(c->freeze_mode(), eng::RigidBody3D::FreezeMode::Kinematic);
        EXPECT_EQ(c->collision_layer(), 0u);
        EXPECT_EQ(c->collision_mask(), 0u);
        EXPECT_FALSE(c->contact_monitor());
        EXPECT_NEAR(c->global_position().y, -60.0f, 1e-3f) << "parked until the first snapshot";
    }
    // The welcome gave this device id 1 and the round gives car 1 to player 1, which is how the
    // view knows its own car.
    EXPECT_EQ(v->player, v->cars[1]);
    // Two, not three: "tank" has player index -1.
    EXPECT_EQ(v->humans.size(), 2u);
    EXPECT_EQ(v->cars[1]->player_index, 1);
    EXPECT_EQ(r.link->to(r.host, "ready").size(), 1u);
    EXPECT_EQ(r.count("set_round"), 1);
    // Parked copies stay where they are: no physics step moves them.
    r.world.run.step(30);
    EXPECT_NEAR(v->cars[0]->global_position().y, -60.0f, 1e-3f);
}

TEST(NetArena, SamplesMoveTheCopies) {
    ViewRig r;
    NetArena* v = r.start();
    ASSERT_NE(v, nullptr);
    // A quarter turn about the y axis takes forward from -z to -x, which is the -1 checked below.
    const eng::Quat turned = glm::angleAxis(float(eng::PI / 2), Vec3(0, 1, 0));
    // The first car travels from x = 0 to x = 2 between the snapshots, the second rests, and the
    // third only has its rotation's sign flipped.
    Dictionary a = snapshot({car_state({0, 0.3f, 0}, SHOWN, {2, 0, 0}), car_state({4, 0.3f, 4}),
                             car_state({-2, 0.3f, 0}, SHOWN, {}, turned)});
    Dictionary b = snapshot({car_state({2, 0.3f, 0}, SHOWN, {2, 0, 0}), car_state({4, 0.3f, 4}),
                             car_state({-2, 0.3f, 0}, SHOWN, {}, -turned)},
                            {}, {}, {}, 1.1);
    // For the first car, k = 0.5 gives x = 1 between 0 and 2, and 0.1 s extra at a speed of 2 adds
    // 0.2, so 1.2 in all.
    v->apply_sample({{"a", a}, {"b", b}, {"k", 0.5}, {"extra", 0.1}}, 1.0 / 60);
    // Halfway plus the velocity for the time past the newest.
    EXPECT_NEAR(v->cars[0]->global_position().x, 1.0f + 0.2f, 1e-4f);
    EXPECT_NEAR(v->cars[0]->net_vel.x, 2.0f, 1e-4f);
    // The same rotation written with the other sign is no half turn.
    const Vec3 fwd = -v->cars[2]->global_transform().basis[2];
    // q and -q are the same rotation, but their plain average is zero and has no direction. The
    // blend must turn one of them to the other's sign first.
    EXPECT_NEAR(fwd.x, -1.0f, 1e-3f);
    EXPECT_NEAR(v->cars[0]->boost, 0.5, 1e-6);
    // The own car's meter and panel.
    ASSERT_NE(r.last("set_boost"), nullptr);
    // The 0.5 here and the 0.25 below are the fixed values that the rig's car_state() writes for
    // every car.
    EXPECT_NEAR((*r.last("set_boost"))[0].as_real(), 0.5, 1e-6);
    ASSERT_NE(r.last("set_powerup"), nullptr);
    EXPECT_NEAR((*r.last("set_powerup"))[1].as_real(), 0.25, 1e-6);
}

TEST(NetArena, WhatASampleShowsAndHides) {
    struct Case {
        const char* name;
        Array cars;
        bool visible, alive;
        Vec3 at;  // of the car at index 1
    };
    const Vec3 p{1, 0.3f, 2};
    // Has no length to divide by, so normalising it would fill the basis with NaN. The checks at
    // the end of the loop look for just that.
    const eng::Quat zero(0, 0, 0, 0);
    // Only the first number is bad, yet the whole state must be dropped: the car stays parked
    // instead of taking over the good numbers.
    eng::PackedFloat32Array nan_state{NAN, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    const Case cases[] = {
        {"shown and alive", three_at({}, p, {}), true, true, p},
        {"fallen off: no F_VISIBLE hides it", three_at({}, p, {}, NetProto::F_ALIVE), false, true, p},
        {"out of play", three_at({}, p, {}, NetProto::F_VISIBLE), true, false, p},
        {"a zero rotation reads as none",
         {car_state({}), car_state(p, SHOWN, {}, zero), car_state({})},
         true,
         true,
         p},
        {"a state with NaN is skipped",
         {car_state({}), Array{nan_state, SHOWN, ""}, car_state({})},
         true,
         true,
         NetArena::PARKED},
        {"fewer states move only those", {car_state({})}, true, true, NetArena::PARKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view for each case: a skipped state shows only because the car is still at
        // PARKED, which a car moved by an earlier case would not be.
        ViewRig r;
        NetArena* v = r.start();
        ASSERT_NE(v, nullptr);
        v->apply_sample(still(snapshot(c.cars)), 1.0 / 60);
        pf::Car* car = v->cars[1];
        EXPECT_EQ(car->visible, c.visible);
        EXPECT_EQ(car->alive, c.alive);
        EXPECT_LT(glm::length(car->global_position() - c.at), 1e-4f);
        const eng::Mat3& basis = car->global_transform().basis;
        EXPECT_TRUE(std::isfinite(basis[0].x));
        // A unit axis shows that the rotation was normalised and brought no scaling into the
        // transform.
        EXPECT_NEAR(glm::length(basis[1]), 1.0f, 1e-4f);
    }
}

TEST(NetArena, SyncedBodiesFollowAndHideBelowTheFloor) {
    ViewRig r;
    pf::RoundConfig cfg = three_cars("pool");
    // The host's paths: its table's name then the ball; plus paths no view may follow.
    NetArena* probe = r.start(cfg);
    ASSERT_NE(probe, nullptr);
    const std::string table = probe->table()->name();
    std::string ball_path;
    probe->table()->visit_descendants(true, [&](eng::Node* n) {
        if (ball_path.empty() && n->is_in_group("billiard_ball")) {
            std::string p = n->path();
            // Cuts off what stands before the table's name, so "/root/X/Table/Ball" becomes
            // "Table/Ball", the form in which the host names bodies.
            ball_path = p.substr(p.find(table));
        }
        return ball_path.empty();
    });
    ASSERT_FALSE(ball_path.empty());

    ViewRig r2;
    // One good path, then five that must lead nowhere: a leading step to the parent, an absolute
    // path, a step to the parent halfway, a node that doesn't exist and an empty part between two
    // slashes.
    cfg.bodies = {ball_path,      "../" + ball_path, "/root/" + ball_path, table + "/../NetArena",
                  "Nowhere/Ball", table + "//x"};
    NetArena* v = r2.start(cfg);
    ASSERT_NE(v, nullptr);
    // A refused path keeps its place with a null node. The numbers in a snapshot are matched to
    // bodies by position, seven for each, so dropping an entry would shift the bodies after it.
    ASSERT_EQ(v->_bodies.size(), cfg.bodies.size());
    ASSERT_NE(v->_bodies[0].node, nullptr);
    for (size_t i = 1; i < v->_bodies.size(); ++i) EXPECT_EQ(v->_bodies[i].node, nullptr) << i;
    auto* ball = dynamic_cast<eng::RigidBody3D*>(v->_bodies[0].node);
    ASSERT_NE(ball, nullptr);
    // Frozen and without its own physics step, the ball has only the samples to move it.
    EXPECT_TRUE(ball->freeze());
    EXPECT_FALSE(ball->is_physics_processing());

    // Position x, y, z and then the rotation with w last, here the identity.
    auto seven = [](float x, float y) { return std::vector<float>{x, y, 0, 0, 0, 0, 1}; };
    struct Case {
        const char* name;
        std::vector<float> numbers;
        bool visible;
        float y;
    };
    std::vector<float> nan = seven(3, 0.5f);
    // Number 3 is the first of the rotation. The position beside it is good, but the body must be
    // skipped as a whole.
    nan[3] = NAN;
    // The order matters, since the cases share one ball. The two skipped ones must leave it hidden
    // at -41, where the second case put it, and the last shows that hiding can be undone.
    const Case cases[] = {
        {"on the table", seven(3, 0.5f), true, 0.5f}, {"below -40 hidden", seven(3, -41.0f), false, -41.0f},
        {"NaN skipped", nan, false, -41.0f},          {"too few numbers skipped", {1, 2, 3}, false, -41.0f},
        {"back up", seven(3, 0.5f), true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PackedFloat32Array b(c.numbers.begin(), c.numbers.end());
        v->apply_sample(still(snapshot({}, b)), 1.0 / 60);
        EXPECT_EQ(ball->visible, c.visible);
        EXPECT_NEAR(ball->global_position().y, c.y, 1e-4f);
    }
}

TEST(NetArena, PickupsAndPatchesComeAndGoWithTheSnapshots) {
    ViewRig r;
    NetArena* v = r.start();
    ASSERT_NE(v, nullptr);
    const int64_t id = pf::LanMessages::identity(7);
    // The second kind is unknown, so one of the two pick-ups remains.
    Array pu{pf::LanMessages::pickup(id, "magnet", {1, 0.5f, 1}),
             pf::LanMessages::pickup(id + 1, "nuke", {})};
    // Only the first patch passes: 0.05 is below the smallest radius, 11.0 is above the largest,
    // and the last has an unknown kind.
    Array z{pf::LanMessages::patch(id + 2, "ice", {2, 0, 2}, 1.5),
            pf::LanMessages::patch(id + 3, "honey", {}, 0.05),
            pf::LanMessages::patch(id + 4, "honey", {}, 11.0),
            pf::LanMessages::patch(id + 5, "lava", {}, 1.0)};
    v->apply_sample(still(snapshot({}, {}, pu, z)), 1.0 / 60);
    EXPECT_EQ(v->_pu_nodes.size(), 1u) << "an unknown kind is skipped";
    ASSERT_EQ(v->_zone_nodes.size(), 1u) << "radius 0.1-10 and known kinds only";
    auto* zone = dynamic_cast<pf::SurfaceZone*>(v->_zone_nodes.begin()->second.node);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->life(), NetArena::PATCH_LIFE);
    EXPECT_EQ(zone->owner(), nullptr);
    eng::Node3D* shown = v->_pu_nodes.begin()->second.node;
    // The look bobs, the pick-up stays put.
    r.world.run.step(18);
    EXPECT_NEAR(shown->global_position().y, 0.5f, 1e-4f);
    ASSERT_GT(shown->child_count(), 0);
    // The bobbing is in the first child's local position, while the node itself keeps the host's
    // place.
    EXPECT_GT(static_cast<eng::Node3D*>(shown->child(0))->position().y, 0.05f);

    // Taken on the host: gone with the first snapshot that lacks it.
    v->apply_sample(still(snapshot({}, {}, {}, {})), 1.0 / 60);
    r.world.run.step(1);
    EXPECT_TRUE(v->_pu_nodes.empty());
    EXPECT_TRUE(v->_zone_nodes.empty());
    EXPECT_TRUE(r.world.run.tree.nodes_in_group(pf::SurfaceZone::GROUP).empty());

    // A flood is capped.
    Array many, zones;
    // The offsets keep the identities apart: pick-ups use id + 100 to id + 10099 and patches id +
    // 20000 to id + 29999. None is a repeat, so only the caps can hold the numbers down.
    for (int i = 0; i < 10000; ++i) {
        many.push_back(pf::LanMessages::pickup(id + 100 + i, "battery", {0, 0.5f, 0}));
        zones.push_back(pf::LanMessages::patch(id + 20000 + i, "ice", {0, 0, 0}, 1.0));
    }
    v->apply_sample(still(snapshot({}, {}, many, zones)), 1.0 / 60);
    EXPECT_LE(v->_pu_nodes.size(), pf::ViewChecks::MAX_PICKUPS);
    EXPECT_LE(v->_zone_nodes.size(), pf::ViewChecks::MAX_PATCHES);
}

TEST(NetArena, ForwardedDisplayCalls) {
    ViewRig r;
    NetArena* v = r.start();
    ASSERT_NE(v, nullptr);
    auto& tr = r.world.run.tree.ext<eng::Translation>();
    std::string err;
    ASSERT_TRUE(tr.load_locale("en", err)) << err;
    // The round was sent with locale "nl", and this device is set to English after the view was
    // built. The texts must therefore be translated when a call comes in.
    tr.set_locale("en");
    struct Case {
        const char* name;
        std::string method;
        Array args;
        bool shown;
        std::string first;  // the text shown, when the first argument is one
    };
    const Case cases[] = {
        {"a Dutch host's toast in English, the name kept",
         "show_toast",
         {"ANOUK IS WEG: DE COMPUTER RIJDT"},
         true,
         "ANOUK LEFT: THE COMPUTER DRIVES"},
        {"banner", "show_banner", {"RONDE 2", 1.0}, true, "ROUND 2"},
        {"round number", "set_round", {2}, true, ""},
        {"scores", "set_scores", {Dictionary{{"rally", 2}}}, true, ""},
        {"team scores", "set_team_scores", {Array{1, 2}}, true, ""},
        {"not one of the eight", "setup_players", {Array{}}, false, ""},
        {"unknown method", "explode", {}, false, ""},
        {"banner without a text", "show_banner", {3}, false, ""},
        {"banner with NaN seconds", "show_banner", {"GO!", NAN}, false, ""},
        {"round as text", "set_round", {"2"}, false, ""},
        {"scores not a table", "set_scores", {"2"}, false, ""},
        {"score not a number", "set_duel_scores", {Dictionary{{"rally", "x"}}}, false, ""},
        {"three team scores", "set_team_scores", {Array{1, 2, 3}}, false, ""},
        {"toast colour of another kind", "show_toast", {"HOI", 5}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building the view has already recorded calls, set_round among them, which would spoil
        // the counts.
        r.calls.clear();
        // Emitted straight from the client's signal, so no link or message parsing comes between
        // the arguments and the view's own checks.
        r.client->hud_call.emit(c.method, c.args);
        EXPECT_EQ(r.count(c.method), c.shown ? 1 : 0);
        if (c.shown && !c.first.empty()) {
            EXPECT_EQ((*r.last(c.method))[0].as_string(), c.first);
        }
    }
}

TEST(NetArena, HornEffects) {
    struct Case {
        const char* name;
        bool alive;
        std::vector<double> at;  // seconds of each horn effect
        int blasts;
    };
    const Case cases[] = {
        {"one horn", true, {0.0}, 1},
        {"a car out of play plays nothing", false, {0.0}, 0},
        {"two horns 1 s apart: two blasts", true, {0.0, 1.0}, 2},
        {"two horns 0.3 s apart: the cool-down holds the second", true, {0.0, 0.3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRig r;
        NetArena* v = r.start();
        ASSERT_NE(v, nullptr);
        // Clears only F_ALIVE. The car is still shown, so silence can't come from its being
        // hidden.
        const int flags = c.alive ? SHOWN : NetProto::F_VISIBLE;
        Dictionary s = snapshot(three_at({}, {}, {2, 0.3f, 0}, flags));
        double t = 0.0;
        for (double when : c.at) {
            // The view's time moves on through the deltas given here. The 1e-9 absorbs rounding:
            // ten additions of 0.1 come to slightly less than 1.0, and without it an eleventh step
            // would run.
            for (; t + 1e-9 < when; t += 0.1) v->apply_sample(still(s), 0.1);
            // Takes no time but applies the state. For a horn at 0.0 the loop above doesn't run,
            // and without this line the car would not yet be known to be out of play.
            v->apply_sample(still(s), 0.0);
            r.client->fx.emit({{"k", "horn"}, {"car", "rally"}, {"t", "fx"}});
        }
        EXPECT_EQ(r.sounds_of("horn"), c.blasts);
        r.client->fx.emit({{"k", "horn"}, {"car", "nobody"}, {"t", "fx"}});
        EXPECT_EQ(r.sounds_of("horn"), c.blasts) << "an unknown car honks nothing";
    }
}

TEST(NetArena, HitEffects) {
    struct Case {
        const char* name;
        std::string a, b;
        // The strength is a Variant so that a case can send a text where a number belongs.
        eng::Variant strength;
        bool star, dent, shake;
    };
    // The strengths climb past one effect at a time: 2 shows nothing, 4 a star, 8 also a dent and
    // debris. The shake depends on whether the own car, "rally", is in the hit. With the unknown
    // "ghost" the star still appears, since the message carries the place itself.
    const Case cases[] = {
        {"a touch", "buggy", "tank", 2.0, false, false, false},
        {"a star", "buggy", "tank", 4.0, true, false, false},
        {"a dent and debris", "buggy", "tank", 8.0, true, true, false},
        {"the own car shakes", "tank", "rally", 4.0, true, false, true},
        {"an unknown car", "buggy", "ghost", 8.0, true, false, false},
        {"NaN strength does nothing", "buggy", "rally", NAN, false, false, false},
        {"strength of another kind does nothing", "buggy", "rally", "8", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRig r;
        NetArena* v = r.start();
        ASSERT_NE(v, nullptr);
        v->apply_sample(still(snapshot(three_at({-1, 0.3f, 0}, {1, 0.3f, 0}, {0, 0.3f, 1}))), 1.0 / 60);
        // Zeroed just before the effect, so any shake found afterwards comes from this hit.
        v->_shake = 0.0;
        r.client->fx.emit({{"k", "hit"}, {"a", c.a}, {"b", c.b}, {"p", Vec3(0, 0.3f, 0)}, {"s", c.strength}});
        EXPECT_EQ(v->find_child("ImpactStar", false) != nullptr, c.star);
        // The dent is looked for on the car named in "b". For "ghost" this is null, and the check
        // below then counts as no dent.
        pf::Car* hit = v->car_by_id(c.b);
        EXPECT_EQ(hit && hit->damage > 0, c.dent);
        EXPECT_EQ(r.sounds_of("debris") > 0, c.dent);
        EXPECT_EQ(v->_shake > 0, c.shake);
    }
}

TEST(NetArena, TheCameraFollowsTheShownCars) {
    ViewRig r;
    NetArena* v = r.start();
    ASSERT_NE(v, nullptr);
    const Vec3 rest = v->camera->position();
    // All cars stand in one spot, so whichever of them the camera weighs, it is drawn towards x =
    // 8.
    Dictionary s = snapshot(three_at({8, 0.3f, 4}, {8, 0.3f, 4}, {8, 0.3f, 4}));
    // 240 frames of 1/60 s are four seconds, time for the camera to settle.
    for (int i = 0; i < 240; ++i) {
        v->apply_sample(still(s), 1.0 / 60);
        r.world.run.step(1);
    }
    // The sample of the buffer is empty here: the view keeps what was applied.
    EXPECT_GT(v->camera->position().x, rest.x + 0.5f);
    // At rest the camera has moved 0.15 of the cars' x: 0.15 * 8 = 1.2, give or take 0.2. The line
    // before only proves that it moved at all.
    EXPECT_NEAR(v->camera->position().x, rest.x + 0.15f * 8, 0.2f);
}

TEST(NetArena, HostSoundsPlayOnlyFromTheSoundTable) {
    ViewRig r;
    r.start();
    // Drops what was played while the round was built. The names below then go over the link as
    // real messages.
    r.sounds.clear();
    for (const char* name : {"boost", "../sounds/boost", "boost.ogg", "pocket"})
        r.say(pf::LanMessages::sound_event(name, {1, 0, 1}, 1.0));
    // Names must match the table exactly: a path or a file ending is not trimmed down to a known
    // name. The order of arrival is kept.
    EXPECT_EQ(r.sounds, (std::vector<std::string>{"boost", "pocket"}));
}

TEST(NetArena, UnknownTableAndCarsBuildThePlainOnes) {
    ViewRig r;
    pf::RoundConfig cfg = three_cars("../../etc/passwd");
    // Two kinds of unknown car: an id with path characters is replaced by "unknown", while the
    // well-formed "rocket" keeps its id and gets the plain model.
    cfg.cars.push_back(pf::LanMessages::round_car("../models/evil", -1, -1));
    cfg.cars.push_back(pf::LanMessages::round_car("rocket", -1, -1));
    NetArena* v = r.start(cfg);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->table()->name(), "Table_plain");
    // Unknown cars are built, not left out, so the states of a snapshot still meet the right car
    // by index.
    ASSERT_EQ(v->cars.size(), 5u);
    EXPECT_EQ(v->cars[3]->car_id, "unknown");
    EXPECT_EQ(v->cars[4]->car_id, "rocket");
    EXPECT_NE(v->cars[4]->model, nullptr) << "the box car";
}

TEST(NetArena, TheTableStandsStill) {
    for (const char* table : {"carousel", "bathroom", "pool"}) {
        SCOPED_TRACE(table);
        ViewRig r;
        NetArena* v = r.start(three_cars(table));
        ASSERT_NE(v, nullptr);
        // Without this count the test would also pass on a table where the walk finds nothing to
        // check.
        int stilled = 0;
        v->table()->visit_descendants(true, [&](eng::Node* n) {
            if (dynamic_cast<pf::HazardBase*>(n) || n->is_in_group("billiard_ball")) {
                EXPECT_FALSE(n->is_processing()) << n->name();
                EXPECT_FALSE(n->is_physics_processing()) << n->name();
                ++stilled;
            }
            return true;
        });
        EXPECT_GT(stilled, 0) << "the table has hazards or balls";
    }
}

TEST(NetArena, TheRoundsPlayersAreCleanedBeforeTheGameSeesThem) {
    ViewRig r;
    pf::RoundConfig cfg = three_cars();
    // Repeats index 1 with another car and name. With the entry after it there are four players,
    // of which three must remain.
    cfg.players.push_back(Dictionary{{"index", 1}, {"car", "tank"}, {"name", "DUBBEL"}});
    cfg.players.push_back(
        Dictionary{{"index", 2}, {"car", "../../x"}, {"name", "erg\x07lange naam van iemand"}});
    ASSERT_NE(r.start(cfg), nullptr);
    const std::vector<pf::PlayerEntry>& players = r.world.game->setup().players;
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[1].car, "rally") << "the first entry of an id counts";
    EXPECT_EQ(players[2].car, "unknown");
    // The control character is dropped, the letters become capitals and the name is cut to 12
    // characters, the space included.
    EXPECT_EQ(players[2].name, "ERGLANGE NAA");
    // This device's player takes touch input; the host's player is a puppet here, as its car is
    // moved by the samples.
    EXPECT_EQ(players[1].device, pf::DEVICE_TOUCH) << "this device drives its own car";
    EXPECT_EQ(players[0].device, pf::DEVICE_PUPPET);
}

// The host shows a toast just after it sent the next round: both reach the client in one frame, while the
// old view is still on screen. The toast belongs to the new round's view, not the one being thrown away.
TEST(NetArena, ADisplayCallRightAfterTheRoundMessageReachesTheNewView) {
    ViewRig r;
    NetArena* first = r.start();
    ASSERT_NE(first, nullptr);
    pf::RoundConfig next = three_cars();
    next.round = 2;
    // From here a set_round in the list can only come from a view set up after this point.
    r.calls.clear();
    // Both messages are queued with no frame between them, so they reach the client together.
    // Using say() would give each its own frame and miss the case.
    r.link->queue_message(r.host, pf::LanMessages::round(next));
    r.link->queue_message(r.host, pf::LanMessages::hud("show_toast", {"BRAM IS WEG: DE COMPUTER RIJDT"}));
    // One frame brings the messages in, the next builds the view. After this the pointer first
    // must not be used any more.
    r.world.run.step(2);
    ASSERT_NE(r.view(), nullptr);
    ASSERT_EQ(r.count("set_round"), 1) << "a new view was set up";
    ASSERT_GE(r.count("show_toast"), 1);
    // Both views write to the same list, so positions in it can be compared. A toast shown by the
    // old view would stand before the new view's set_round.
    size_t round_at = 0, toast_at = 0;
    for (size_t i = 0; i < r.calls.size(); ++i) {
        if (r.calls[i].first == "set_round") round_at = i;
        if (r.calls[i].first == "show_toast") toast_at = i;
    }
    EXPECT_GT(toast_at, round_at) << "shown by the view that was set up for the new round";

    // From then on calls go straight to the view, in the frame they come, and once.
    const int toasts = r.count("show_toast");
    r.say(pf::LanMessages::hud("show_toast", {"GO!"}));
    // Exactly one more: the call is neither held for a later view nor shown a second time.
    EXPECT_EQ(r.count("show_toast"), toasts + 1);
}
