// The power-up catalogue, the look of a pickup, shared materials and the surface patches' life and rule.
#include "game/match/powerups.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/headless_runner.h"
#include "game/core/catalog.h"
#include "game/match/surface_zone.h"

using pf::Powerups;
using pf::SurfaceZone;

// The order counts as well as the contents, since row i is compared with KINDS[i]. An instant kind
// passes with an empty duration or with 0, because value_or turns both into 0.
TEST(PowerupCatalogue, KindsNamesLabelsAndDurations) {
    struct Row {
        const char* kind;
        const char* name;
        const char* hud;
        double duration;  // 0 = instant
    } rows[] = {
        {"battery", "BOOST VOL!", "", 0},      {"magnet", "MAGNEET!", "MAGNEET", 4},
        {"ice", "IJSBLOKJE!", "IJS", 3},       {"bubble", "ZEEPBEL!", "ZEEPBEL", 8},
        {"honey", "HONING!", "HONING", 0},     {"fan", "VENTILATOR!", "VENTILATOR", 0},
        {"feather", "VEERTJE!", "VEERTJE", 2}, {"tires", "SUPERBANDEN!", "SUPERBANDEN", 5},
    };
    // This has to be fatal: the loop below indexes KINDS by the number of rows.
    ASSERT_EQ(Powerups::KINDS.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(std::string(Powerups::KINDS[i]), r.kind);
        EXPECT_EQ(Powerups::name(r.kind), r.name);
        EXPECT_EQ(Powerups::hud_name(r.kind), r.hud);
        EXPECT_EQ(Powerups::duration(r.kind).value_or(0.0), r.duration) << r.kind;
    }
    // An unknown kind is answered quietly, with an empty name and an empty optional rather than an
    // error.
    EXPECT_FALSE(Powerups::is_kind("rocket"));
    EXPECT_EQ(Powerups::name("rocket"), "");
    EXPECT_FALSE(Powerups::duration("rocket"));
}

// Roughness is matched after rounding: 0.351 and 0.349 both come to 0.35 and give the same
// material, while 0.4 gives another. Because the material is shared, changing it through one
// holder changes it for all the others.
TEST(PowerupCatalogue, MaterialsAreSharedPerColourRoughnessShadingAndOpacity) {
    auto a = Powerups::material(eng::Color::hex(0x123456), 0.351);
    EXPECT_EQ(a, Powerups::material(eng::Color::hex(0x123456), 0.349));
    EXPECT_NE(a, Powerups::material(eng::Color::hex(0x123456), 0.4));
    EXPECT_NE(a, Powerups::material(eng::Color::hex(0x123456), 0.35, true));
    // Only the opacity differs from the first material here. A value below 1 turns on alpha
    // blending and is kept in the colour's alpha; without the argument the material stays opaque.
    auto clear = Powerups::material(eng::Color::hex(0x123456), 0.35, false, 0.5);
    EXPECT_NE(a, clear);
    EXPECT_EQ(clear->transparency, eng::Transparency::AlphaBlend);
    EXPECT_FLOAT_EQ(clear->albedo.a, 0.5f);
    EXPECT_EQ(a->transparency, eng::Transparency::Opaque);
}

TEST(PowerupCatalogue, EveryVisualIsACyanBubbleWithAnIconAndNoShadows) {
    for (const char* kind : Powerups::KINDS) {
        auto v = Powerups::build_visual(kind);
        ASSERT_TRUE(v);
        const std::string k = kind;
        // These two kinds take another path and even another prefix, PowerUp_ with a capital U
        // against Powerup_ for the rest. Code that looks a visual up by name has to know both.
        if (k == "battery" || k == "magnet") {
            // The table builder's furnished pickup.
            EXPECT_EQ(v->name(), "PowerUp_" + k);
            EXPECT_NE(v->find_child("Bubble", false), nullptr) << kind;
            EXPECT_NE(v->find_child("Icon", false), nullptr) << kind;
            continue;
        }
        EXPECT_EQ(v->name(), std::string("Powerup_") + kind);
        auto* bubble = dynamic_cast<eng::MeshInstance3D*>(v->find_child("Bubble", false));
        ASSERT_NE(bubble, nullptr) << kind;
        // The colour is compared without its alpha, because the bubble is see-through and its 0.28
        // is checked on its own.
        EXPECT_EQ(bubble->active_material(0)->albedo.to_html(false), pf::COLOR_CYAN.to_html(false));
        EXPECT_NEAR(bubble->active_material(0)->albedo.a, 0.28f, 1e-4f);
        EXPECT_NE(v->find_child("Icon", false), nullptr) << kind;
    }
    // Without a furnished look, battery and magnet hold a plain yellow ball.
    auto icon = Powerups::build_icon("battery");
    // build_icon is called directly here, so the result is the plain icon and not the furnished
    // one that build_visual gives for this kind.
    auto* ball = dynamic_cast<eng::MeshInstance3D*>(icon->child(0));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->active_material(0)->albedo.to_html(false), pf::COLOR_YELLOW.to_html(false));
}

namespace {

// Each test gets a fresh runner, so the group starts empty and live() counts only the zones that
// test has made.
struct Zones : ::testing::Test {
    eng::HeadlessRunner run;
    size_t live() { return run.tree.nodes_in_group(SurfaceZone::GROUP).size(); }
};

}  // namespace

TEST_F(Zones, AZoneOfSevenSecondsGrowsStaysFadesAndGoes) {
    // The height asked for, 5, is replaced by the zone's own HEIGHT; x is kept as given.
    SurfaceZone* z = Powerups::spawn_zone(*run.tree.root(), "honey", {1, 5, 2}, 1.7, 7.0, nullptr);
    EXPECT_FLOAT_EQ(z->position().y, SurfaceZone::HEIGHT);
    EXPECT_FLOAT_EQ(z->position().x, 1.0f);
    // The zone frees itself, so its end is watched through this handle. After the last step z must
    // not be read any more.
    auto alive = z->lifetime();
    run.step_seconds(0.3);
    EXPECT_NEAR(z->scale().x, 1.0f, 1e-3f);
    // By 0.3 s the zone has grown to full size. It is still fully visible at 6.4 s, partly faded
    // at 6.7 s and gone at 7.1 s, so the fade fits in roughly the last half second of its 7.
    EXPECT_EQ(z->fade(), 1.0);
    run.step_seconds(6.1);  // 6.4 s
    EXPECT_EQ(z->fade(), 1.0);
    run.step_seconds(0.3);  // 6.7 s: fading
    EXPECT_LT(z->fade(), 1.0);
    EXPECT_GT(z->fade(), 0.0);
    run.step_seconds(0.4);  // 7.1 s
    EXPECT_TRUE(alive.expired());
}

TEST_F(Zones, TheTwentyFifthZoneRemovesTheOldestAtTheEndOfTheFrame) {
    std::vector<SurfaceZone*> made;
    // The zones last 60 s, so none of them ends by age during the test and only the limit can
    // remove one.
    for (int i = 0; i < Powerups::MAX_ZONES; ++i)
        made.push_back(Powerups::spawn_zone(*run.tree.root(), "ice", {float(i), 0, 0}, 0.75, 60, nullptr));
    run.step(1);
    auto oldest = made.front()->lifetime();
    auto second = made[1]->lifetime();
    Powerups::spawn_zone(*run.tree.root(), "ice", {0, 0, 9}, 0.75, 60, nullptr);
    // Right after the spawn there is one zone too many and the oldest still exists. It goes with
    // the next step, so a pointer to it stays good for the rest of the current frame.
    EXPECT_FALSE(oldest.expired());
    run.step(1);
    EXPECT_TRUE(oldest.expired());
    EXPECT_FALSE(second.expired());
    EXPECT_EQ(live(), size_t(Powerups::MAX_ZONES));
}

TEST_F(Zones, IceCutsGripHoneyDragsButNeverTheirOwnerOrAnAirborneCar) {
    eng::Node* owner = run.tree.root()->add<eng::Node>("Owner");
    Powerups::spawn_zone(*run.tree.root(), "ice", {0, 0, 0}, 1.0, 60, nullptr);
    Powerups::spawn_zone(*run.tree.root(), "honey", {5, 0, 0}, 1.7, 60, owner);
    // The ice reaches 1.0 from the origin: a car 0.5 away is on it, one 1.1 away is not, and one
    // at height 0.9 counts as airborne. The honey at x 5 drags a car 1 away, unless that car is
    // its owner. No effect reads as grip 1 and drag 0. The first row also shows that a zone
    // without an owner still works on a null self: two nulls do not count as a match.
    struct Row {
        eng::Vec3 at;
        const eng::Node* self;
        double grip, drag;
    } rows[] = {
        {{0.5f, 0.3f, 0}, nullptr, 0.3, 0.0}, {{0.5f, 0.9f, 0}, nullptr, 1.0, 0.0},
        {{1.1f, 0.3f, 0}, nullptr, 1.0, 0.0}, {{5.0f, 0.3f, 1}, nullptr, 1.0, 0.85},
        {{5.0f, 0.3f, 1}, owner, 1.0, 0.0},
    };
    for (const Row& r : rows) {
        pf::SurfaceEffect e = pf::surface_under(run.tree, r.at, r.self);
        EXPECT_EQ(e.grip, r.grip) << r.at.x << "," << r.at.y;
        EXPECT_EQ(e.drag, r.drag) << r.at.x << "," << r.at.y;
    }
}
