// What a ram sets off: thresholds of star, sound, dent and debris, the debris cap, and a real scene's hits.
#include "game/match/hit_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"
#include "match_fixture.h"

using pf::Arena;
using pf::Car;
using pf::HitPlan;
using pf::test::MatchWorld;

// The rows come in pairs around 2.5, 6 and 7, and the limit itself still belongs to the weaker
// side. Damage must begin exactly where debris does.
TEST(HitPlan, ThresholdsAreStrictlyAbove) {
    struct Row {
        double strength;
        bool star;
        const char* sound;
        bool debris;
    } rows[] = {
        {2.5, false, "hit", false}, {2.51, true, "hit", false}, {6.0, true, "hit", false},
        {6.01, true, "hit", true},  {7.0, true, "hit", true},   {7.01, true, "hit_heavy", true},
    };
    for (const Row& r : rows) {
        HitPlan p = pf::plan_hit(r.strength, false);
        EXPECT_EQ(p.star, r.star) << r.strength;
        EXPECT_EQ(pf::event_name(p.sound), r.sound) << r.strength;
        EXPECT_EQ(p.debris, r.debris) << r.strength;
        EXPECT_EQ(p.damage > 0, r.debris) << r.strength;
    }
    // Damage is strength / 30, so 6.3 gives 0.21. Strength 40 would give 1.33 and stops at 0.35.
    EXPECT_NEAR(pf::plan_hit(6.3, false).damage, 0.21, 1e-9);
    EXPECT_NEAR(pf::plan_hit(40, false).damage, 0.35, 1e-9);
}

// The second argument says whether a human drives the car. Without one there is neither shake nor
// rumble, however hard the hit.
TEST(HitPlan, OnlyAHumansCarShakesAndRumbles) {
    HitPlan ai = pf::plan_hit(10, false);
    EXPECT_FALSE(ai.feedback);
    EXPECT_EQ(ai.shake_add, 0.0);

    HitPlan soft = pf::plan_hit(1.0, true);  // k floors at 0.15
    EXPECT_TRUE(soft.feedback);
    EXPECT_NEAR(soft.rumble_strong, 0.15, 1e-9);
    // The weak motor runs at 0.6 of the strong one: 0.6 * 0.15 = 0.09.
    EXPECT_NEAR(soft.rumble_weak, 0.09, 1e-9);
    EXPECT_EQ(soft.phone_ms, 0);

    HitPlan hard = pf::plan_hit(24.0, true);  // k tops at 1
    EXPECT_NEAR(hard.rumble_strong, 1.0, 1e-9);
    EXPECT_NEAR(hard.rumble_seconds, 0.27, 1e-9);
    // Shake follows the strength itself and not the limited k: 24 * 0.06 = 1.44. The same factor
    // gives 0.3 for the hit of 5.0 in the scene test below.
    EXPECT_NEAR(hard.shake_add, 1.44, 1e-9);
    EXPECT_EQ(hard.phone_ms, 60);
}

// Quality sets both the pieces per hit and the number that may lie about at once. With 20 live at
// quality 3 there is room for 4 more up to 24; at quality 0 the room ends at 10, so 8 live leaves
// 2. A strength that is not a number still gives one piece.
TEST(Debris, PiecesPerHitAndCapByQuality) {
    struct Row {
        double strength;
        int quality, live, pieces;
    } rows[] = {
        {6.5, 0, 0, 1}, {30, 1, 0, 4},  {30, 2, 0, 6}, {30, 3, 20, 4},
        {30, 2, 24, 0}, {30, 0, 10, 0}, {30, 0, 8, 2}, {NAN, 3, 0, 1},
    };
    // The result may be negative when the cap is already reached, and that counts as no pieces
    // here.
    for (const Row& r : rows)
        EXPECT_EQ(std::max(0, pf::debris_pieces(r.strength, r.quality, r.live)), r.pieces)
            << r.strength << " q" << r.quality << " live " << r.live;
}

TEST(ImpactStar, NinePointsAlternatingRadiiAndClampedSize) {
    eng::MeshData d = pf::star_mesh_data();
    ASSERT_EQ(d.surfaces.size(), 1u);
    // Nine points with two triangles each.
    EXPECT_EQ(d.triangle_count(), 18u);
    const auto& p = d.surfaces[0].positions;
    EXPECT_NEAR(glm::length(p[1]), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(p[4]), 0.42f, 1e-5f);
    // Size starts at 0.6, reaches 0.85 at strength 5 and goes no higher than 1.4.
    EXPECT_NEAR(pf::star_size(0), 0.6, 1e-9);
    EXPECT_NEAR(pf::star_size(5), 0.85, 1e-9);
    EXPECT_NEAR(pf::star_size(50), 1.4, 1e-9);
}

namespace {

pf::ArenaOptions computer_only(uint64_t seed) {
    pf::ArenaOptions o;
    o.computer_only = true;
    o.seed = seed;
    return o;
}

// Counts a node and everything below it whose name begins with the given text. rfind from position
// 0 matches at the start only, so names with a number added after the text are counted too.
int count_named(eng::Node* n, const std::string& name) {
    int k = n->name().rfind(name, 0) == 0 ? 1 : 0;
    for (int i = 0; i < n->child_count(); ++i) k += count_named(n->child(i), name);
    return k;
}

}  // namespace

// Calls the hit handler directly, so the effects are there at once and no frame has to pass first.
TEST(HitEffectsInScene, StrongComputerHitDentsThrowsDebrisThatClearsButNeverShakes) {
    MatchWorld w(computer_only(7));
    // Quality 2 gives the 6 pieces per hit and the cap of 24 that the counts below rely on.
    w.game->settings().quality = 2;
    w.start();
    Arena* a = w.arena();
    ASSERT_NE(a, nullptr);
    std::vector<std::string> heard;
    w.game->sfx_event.connect(a, [&heard](std::string name, eng::Vec3, double) { heard.push_back(name); });
    Car* ram = a->cars[0];
    Car* hit = a->cars[1];
    a->_on_car_hit(ram, hit, 30.0);
    EXPECT_EQ(a->_debris, 6);
    EXPECT_EQ(count_named(a, "Debris"), 6);
    EXPECT_EQ(count_named(a, "ImpactStar"), 1);
    EXPECT_GT(hit->damage, 0.3);
    EXPECT_EQ(a->_shake, 0.0);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "hit_heavy"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "debris"), heard.end());
    // Five hits of 6 pieces would make 30, so the cap cuts the last one short.
    for (int i = 0; i < 4; ++i) a->_on_car_hit(ram, hit, 30.0);
    EXPECT_EQ(a->_debris, 24);  // the cap
    w.run.step_seconds(0.5);
    EXPECT_EQ(count_named(a, "ImpactStar"), 0);
    // With the half second before it, 3.2 s have passed since the hits, and by then the counter
    // and the nodes must both be gone. A counter left behind would eat into the cap for later
    // hits.
    w.run.step_seconds(2.7);
    EXPECT_EQ(a->_debris, 0);
    EXPECT_EQ(count_named(a, "Debris"), 0);
}

TEST(HitEffectsInScene, AHitOnThePlayersCarShakesTheCamera) {
    MatchWorld w;
    w.start();
    Arena* a = w.arena();
    ASSERT_NE(a->player, nullptr);
    // The player may sit in either place, so the other car is picked by comparison.
    Car* other = a->cars[0] == a->player ? a->cars[1] : a->cars[0];
    a->_on_car_hit(other, a->player, 5.0);
    // 5.0 * 0.06, and 5.0 stays below the debris limit of 6.
    EXPECT_NEAR(a->_shake, 0.3, 1e-9);
    EXPECT_EQ(a->_debris, 0);
}

// Both cars of a head-on crash report it; the crash is one contact with one sound, one star and one burst
// of debris, played from the stronger report. Separate crashes in the same frame each keep their own.
struct ContactCase {
    const char* name;
    struct Report {
        int attacker, target;
        double strength;
    };
    // In the order they arrive within one frame.
    std::vector<Report> reports;
    // What must be heard and seen for the whole frame, over all its contacts.
    int hit_heavy, hit, debris, stars;
};
// GoogleTest finds this by the type of its argument and prints the case's name in a failure, not
// its raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class HitContacts : public ::testing::TestWithParam<ContactCase> {};

// The reports go out through the cars' hit signal before the frame runs. The arena must gather
// them and play one result per pair of cars during the step.
TEST_P(HitContacts, OneContactOneHitSound) {
    const ContactCase& c = GetParam();
    MatchWorld w(computer_only(11));
    w.start();
    Arena* a = w.arena();
    ASSERT_NE(a, nullptr);
    ASSERT_GE(a->cars.size(), 4u);
    std::map<std::string, int> heard;
    std::vector<double> strengths;
    w.game->sfx_event.connect(a, [&](std::string name, eng::Vec3, double s) {
        ++heard[name];
        // Keeps hit sounds only; debris has a strength of its own that would confuse the
        // comparison.
        if (name.rfind("hit", 0) == 0) strengths.push_back(s);
    });
    for (const ContactCase::Report& r : c.reports)
        a->cars[size_t(r.attacker)]->hit.emit(a->cars[size_t(r.attacker)], a->cars[size_t(r.target)],
                                              r.strength);
    w.run.step(1);
    EXPECT_EQ(heard["hit_heavy"], c.hit_heavy);
    EXPECT_EQ(heard["hit"], c.hit);
    EXPECT_EQ(heard["debris"], c.debris);
    EXPECT_EQ(count_named(a, "ImpactStar"), c.stars);
    double strongest = 0;
    for (const ContactCase::Report& r : c.reports) strongest = std::max(strongest, r.strength);
    ASSERT_FALSE(strengths.empty());
    EXPECT_EQ(*std::max_element(strengths.begin(), strengths.end()), strongest)
        << "the stronger report plays";
    // A second frame without new reports must stay silent, which shows that the gathered contacts
    // were cleared.
    w.run.step(1);
    EXPECT_EQ(heard["hit_heavy"], c.hit_heavy) << "nothing left over for the next frame";
    EXPECT_EQ(heard["hit"], c.hit);
}

// In the head-on cases with 9.0 and 5.0, the weaker report alone would sound as "hit", so a "hit"
// count of 0 proves it was dropped in both orders. In the last case the pairs 0-1 and 2-3 are
// separate contacts, each above 7, so two heavy hits sound.
INSTANTIATE_TEST_SUITE_P(
    Table, HitContacts,
    ::testing::Values(ContactCase{"head_on_stronger_first", {{0, 1, 9.0}, {1, 0, 5.0}}, 1, 0, 1, 1},
                      ContactCase{"head_on_weaker_first", {{0, 1, 5.0}, {1, 0, 9.0}}, 1, 0, 1, 1},
                      ContactCase{"head_on_both_light", {{0, 1, 3.0}, {1, 0, 4.0}}, 0, 1, 0, 1},
                      ContactCase{"one_car_rams", {{0, 1, 4.0}}, 0, 1, 0, 1},
                      ContactCase{
                          "two_crashes_in_one_frame", {{0, 1, 9.0}, {1, 0, 8.0}, {2, 3, 8.0}}, 2, 0, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitContacts, BothCarsOfAHardHeadOnCrashAreDentedOnce) {
    MatchWorld w(computer_only(11));
    w.start();
    Arena* a = w.arena();
    Car* x = a->cars[0];
    Car* y = a->cars[1];
    x->hit.emit(x, y, 6.6);
    y->hit.emit(y, x, 9.0);
    w.run.step(1);
    EXPECT_NEAR(x->damage, 0.3, 1e-9);  // 9 / 30
    EXPECT_NEAR(y->damage, 0.22, 1e-9);
    EXPECT_LE(a->_debris, 2) << "one burst of debris, from the stronger report";
}

namespace {

// Gathers nodes in tree order, by exact name, unlike count_named.
void collect_named(eng::Node* n, const std::string& name, std::vector<eng::Node*>& out) {
    if (n->name() == name) out.push_back(n);
    for (int i = 0; i < n->child_count(); ++i) collect_named(n->child(i), name, out);
}

}  // namespace

TEST(HitEffectsInScene, DebrisTakesTheColourTheCarWearsInThisMatch) {
    MatchWorld w(computer_only(7));
    w.game->settings().quality = 2;
    w.start();
    Arena* a = w.arena();
    ASSERT_NE(a, nullptr);
    Car* ram = a->cars[0];
    Car* hit = a->cars[1];
    // Stored in the garage: red. Worn in this match: the slot paint of the player driving it.
    w.game->record().custom.set(hit->car_id, eng::Dictionary{{"paint", eng::Color::hex(0xff0000)}});
    w.game->paint_catalog = pf::CarModels::paint_colors();
    // The car that is hit gets paint 6 and the other one -1. This is set after the start because
    // the ids are read from the cars in the arena.
    w.game->setup().players = {pf::PlayerEntry{0, 0, hit->car_id, {}, 6, ""},
                               pf::PlayerEntry{1, 1, ram->car_id, {}, -1, ""}};
    a->_on_car_hit(ram, hit, 30.0);
    std::vector<eng::Node*> pieces;
    collect_named(a, "Debris", pieces);
    ASSERT_FALSE(pieces.empty());
    // Paint 6 must win over the stored red; if the debris read the garage record, it would come
    // out red.
    const eng::Color worn = pf::CarModels::PAINTS[6].color;
    auto* mesh = dynamic_cast<eng::MeshInstance3D*>(pieces[0]->find_child("Mesh"));
    ASSERT_NE(mesh, nullptr);
    const eng::Color c = mesh->active_material(0)->albedo;
    EXPECT_NEAR(c.r, worn.r, 0.01f);
    EXPECT_NEAR(c.g, worn.g, 0.01f);
    EXPECT_NEAR(c.b, worn.b, 0.01f);
}
