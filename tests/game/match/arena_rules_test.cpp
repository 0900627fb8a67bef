// The match scene's rules for one round: banners and credit per elimination, pockets, the bomb, slow
// motion, placement per mode, and a repeatable match under a fixed seed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/translation.h"
#include "engine/scene/undrawn.h"
#include "game/match/arena_mode.h"
#include "game/match/match_display.h"
#include "match_fixture.h"

using pf::Arena;
using pf::ArenaOptions;
using pf::Car;
using pf::test::MatchWorld;

namespace {

// Records the name of each sound the game reports from construction on; sounds made before that
// are not counted. The handler keeps a pointer to this object, so it must stay where it was built
// while the game can still emit.
struct Sounds {
    std::vector<std::string> names;
    explicit Sounds(pf::Game& g) {
        g.sfx_event.connect([this](std::string n, eng::Vec3, double) { names.push_back(n); });
    }
    int count(const std::string& n) const { return int(std::count(names.begin(), names.end(), n)); }
};

// Counts computer cars in the arena's order, from 0, whether or not they are still alive. So
// computer_car(a, 1) stays the same car after computer_car(a, 0) has been marked out. Returns null
// when there are too few.
Car* computer_car(Arena* a, int skip = 0) {
    for (Car* c : a->cars)
        if (!c->is_player && skip-- == 0) return c;
    return nullptr;
}

}  // namespace

// Eliminations are reported by a direct call, without a real fall, and each case gets a new match,
// so the counts start at zero.
TEST(ArenaRules, BannersAndCountsPerElimination) {
    struct Case {
        bool human_out;
        bool pushed_by_human;
        std::string banner;
        int falls, knockouts;
    };
    const Case cases[] = {
        {true, false, "PLOFRAND!", 1, 0},
        {false, true, "GEDUWD! +1", 0, 1},
        {false, false, "", 0, 0},  // a computer car falling by itself counts nothing
    };
    for (const Case& c : cases) {
        MatchWorld w;
        w.start();
        Arena* a = w.arena();
        Car* out = c.human_out ? a->player : computer_car(a);
        // A push is credited through the last hitter and the time of the hit, so both are set,
        // with the time at this very moment.
        if (c.pushed_by_human) {
            out->set_last_hit_by(a->player);
            out->last_hit_time = w.run.tree.monotonic_seconds();
        }
        // Starting a match may already have shown banners, so only the growth is compared.
        size_t before = a->banners().size();
        a->_on_car_eliminated(out);
        if (c.banner.empty()) {
            EXPECT_EQ(a->banners().size(), before);
        } else {
            ASSERT_EQ(a->banners().size(), before + 1);
            EXPECT_EQ(a->banners().back(), c.banner);
        }
        EXPECT_EQ(w.game->match().match_falls, c.falls);
        EXPECT_EQ(w.game->match().match_knockouts, c.knockouts);
        // The order of going out is kept for every car, also for the one that earns no banner and
        // no count.
        EXPECT_EQ(w.game->match().round_out_order, std::vector<std::string>{out->car_id});
    }
}

TEST(ArenaRules, APocketedCarMakesThePocketSoundNeverTheFallSound) {
    MatchWorld w;
    w.start();
    // Listening starts after the match does, so only sounds from here on are counted.
    Sounds s(*w.game);
    Arena* a = w.arena();
    Car* c = computer_car(a);
    c->fall_into_pocket(c->global_position() + eng::Vec3(0.5f, 0, 0));
    w.run.step_seconds(1.5);
    EXPECT_FALSE(c->alive);
    EXPECT_TRUE(c->_in_pocket);
    EXPECT_EQ(s.count("pocket"), 1);
    EXPECT_EQ(s.count("fall"), 0);
}

TEST(ArenaRules, ABombedCarIsNobodysKnockoutAndAnExplodedHumanGetsNoBanner) {
    MatchWorld w;
    w.start();
    Arena* a = w.arena();
    // Past the countdown, so the round is being played when the bombs go off.
    w.run.step_seconds(3.2);
    // The other two stand still, so no fall of theirs ends the round and shows a banner meanwhile.
    for (Car* other : a->cars)
        if (other != a->player && other != computer_car(a)) {
            other->controls_enabled = false;
            other->set_linear_velocity(eng::Vec3(0.0f));
        }
    Car* c = computer_car(a);
    // A fresh hit by the human would normally earn a knockout. The explosion has to wipe it, or
    // match_knockouts would become 1 below.
    c->set_last_hit_by(a->player);
    c->last_hit_time = w.run.tree.monotonic_seconds();
    c->explode();
    EXPECT_EQ(c->last_hit_by(), nullptr);
    a->player->explode();
    // Two cars are still in, so the round goes on and no winner's banner can be mistaken for an
    // elimination's.
    size_t banners = a->banners().size();
    w.run.step_seconds(2.0);
    EXPECT_FALSE(c->alive);
    EXPECT_FALSE(a->player->alive);
    EXPECT_EQ(w.game->match().match_knockouts, 0);
    // The human's explosion still counts as a fall, though it shows no banner.
    EXPECT_EQ(w.game->match().match_falls, 1);
    EXPECT_EQ(a->banners().size(), banners) << a->banners().back();
    c->explode();  // already out: nothing
    EXPECT_FALSE(c->alive);
}

TEST(ArenaRules, TheLastEliminationSlowsTimeForOneAndAHalfRealSeconds) {
    MatchWorld w;
    w.start();
    Arena* a = w.arena();
    // The scale is checked before each elimination, so the first two must leave time alone and
    // only the third, which leaves the human as sole survivor, may slow it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.run.tree.time_scale, 1.0);
        // Cleared by hand, since the direct call below skips the fall that would otherwise put the
        // car out.
        computer_car(a, i)->alive = false;
        a->_on_car_eliminated(computer_car(a, i));
    }
    EXPECT_TRUE(a->_round_over);
    EXPECT_DOUBLE_EQ(w.run.tree.time_scale, 0.3);
    w.run.step_seconds(1.25);
    EXPECT_DOUBLE_EQ(w.run.tree.time_scale, 1.0);
    // An elimination after the round is decided is ignored; the survivor still scores.
    a->_on_car_eliminated(a->player);
    EXPECT_EQ(w.game->match().match_falls, 0);
    // The point and the banner are looked at 1.55 s after the deciding elimination, not at once.
    w.run.step_seconds(0.3);
    EXPECT_EQ(w.game->match().scores[a->player->car_id], 1);
    EXPECT_EQ(a->banners().back(), w.game->car_title(a->player->car_id) + " WINT DE RONDE!");
}

// In an English game the round's banner names the winner as the victory card does, in English.
TEST(ArenaRules, TheRoundBannerNamesTheWinnerInTheGamesLanguage) {
    // The locale is set before the match starts, so everything the arena writes is already in
    // English.
    MatchWorld w;
    eng::Translation& tr = w.run.tree.ext<eng::Translation>();
    std::string err;
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    w.start();
    Arena* a = w.arena();
    // The car table holds the Dutch name, which is also the key for looking up the translation.
    const std::string dutch(pf::CARS[size_t(w.game->car_index(a->player->car_id))].name);
    const std::string english = tr.translate(dutch);
    // A name that reads the same in both languages would let the test pass without any
    // translation.
    ASSERT_NE(english, dutch);
    EXPECT_EQ(w.game->car_title(a->player->car_id), english);
    for (int i = 0; i < 3; ++i) {
        computer_car(a, i)->alive = false;
        a->_on_car_eliminated(computer_car(a, i));
    }
    w.run.step_seconds(1.6);
    EXPECT_EQ(a->banners().back(), english + " WINS THE ROUND!");
}

TEST(ArenaRules, ARoundWithNobodyLeftIsADraw) {
    MatchWorld w;
    w.start();
    Arena* a = w.arena();
    // A null winner means that nobody is left.
    a->_end_round(nullptr);
    w.run.step_seconds(0.7);
    EXPECT_EQ(a->banners().back(), "GELIJKSPEL!");
    w.run.step_seconds(2.5);
    EXPECT_EQ(w.game->match().round_number, 2);
    // Summed over all cars, so a point given to any of them by mistake shows up.
    int total = 0;
    for (auto& [id, n] : w.game->match().scores) total += n;
    EXPECT_EQ(total, 0);
    // The next round has an arena of its own. The old pointer is only compared here and must not
    // be followed any more.
    EXPECT_NE(w.arena(), a);
}

TEST(ArenaRules, DuelStartsDiagonallyAndTeamsRedLeftBlueRight) {
    {
        MatchWorld w;
        w.game->setup().mode = "multi";
        w.game->setup().multi_mode = "duel";
        w.game->setup().players = {pf::PlayerEntry{0, pf::DEVICE_KEYBOARD, "rally", {}, -1, ""}};
        // The setup is filled in first, then the match is reset, and only then is the arena's
        // screen entered, which builds the cars from it.
        w.game->reset_match();
        w.game->goto_screen(Arena::SCREEN);
        w.run.step(1);
        Arena* a = w.arena();
        ASSERT_EQ(a->cars.size(), 2u);
        eng::Vec3 p0 = a->cars[0]->global_position(), p1 = a->cars[1]->global_position();
        // A negative product means opposite signs. Both x and z must differ in sign, which puts
        // the cars in diagonal quarters whichever of them comes first.
        EXPECT_LT(p0.x * p1.x, 0.0f);
        EXPECT_LT(p0.z * p1.z, 0.0f);
    }
    {
        MatchWorld w;
        w.game->setup().mode = "multi";
        w.game->setup().multi_mode = "teams";
        // Two humans, one in each team; computer cars fill the match up to four.
        w.game->setup().players = {pf::PlayerEntry{0, pf::DEVICE_KEYBOARD, "rally", 0, -1, ""},
                                   pf::PlayerEntry{1, 0, "pickup", 1, -1, ""}};
        w.game->reset_match();
        w.game->goto_screen(Arena::SCREEN);
        w.run.step(1);
        Arena* a = w.arena();
        ASSERT_EQ(a->cars.size(), 4u);
        for (Car* c : a->cars) {
            ASSERT_GE(c->team, 0);
            // Comparing the two conditions tests both ways at once: team 0 must be on the left,
            // and team 1 must not be.
            EXPECT_EQ(c->global_position().x < 0, c->team == 0) << c->car_id;
            EXPECT_NE(c->find_child("TeamRing", false), nullptr);
        }
        EXPECT_EQ(a->humans.size(), 2u);
        EXPECT_EQ(a->player->player_index, 0);
        EXPECT_EQ(a->humans[1]->device, 0);
        EXPECT_EQ(a->banners().front(), "RONDE 1 - ROOD 0 : 0 BLAUW");
    }
}

// Two sources of chance are fixed, the arena's seed and the game's own generator; with either left
// free the two runs could differ.
TEST(ArenaRules, TheSameSeedPlaysTheSameMatch) {
    auto play = [] {
        ArenaOptions o;
        o.computer_only = true;
        o.seed = 77;
        MatchWorld w(o);
        w.game->seed_random(5);
        w.start();
        int frames = 0;
        // The limit of 54000 steps, 15 minutes at 60 a second, keeps a match that never ends from
        // hanging the test. It would then have no winner, which the check for an empty name
        // catches.
        while (w.run.tree.current_screen_name() == Arena::SCREEN && frames < 60 * 900) {
            w.run.step(1);
            ++frames;
        }
        return std::make_pair(w.game->match().match_winner, frames);
    };
    auto first = play();
    EXPECT_FALSE(first.first.empty());
    // The number of steps is compared along with the winner, so runs that drift apart but end with
    // the same winner still fail.
    EXPECT_EQ(play(), first);
}

// A headless match leaves out what only the picture needs (particle motion, wheel spin): every car is
// where it would be in a drawn match, step for step, on the plain table and on the pool table's cloth.
TEST(ArenaRules, AMatchNobodyDrawsPlaysLikeADrawnOne) {
    for (const int table : {0, 2}) {
        auto play = [table](bool drawn) {
            ArenaOptions o;
            o.computer_only = true;
            o.seed = 91;
            MatchWorld w(o);
            // Marked before the arena is built, so the cars are made in a tree already known to be
            // undrawn.
            if (!drawn) eng::mark_never_drawn(w.run.tree);
            w.game->seed_random(3);
            w.game->set_quick_game();
            w.game->reset_match();
            w.game->setup().selected_table = table;
            w.game->goto_screen(Arena::SCREEN);
            w.run.step(1);
            std::vector<eng::Vec3> track;
            // At most 40 s are played, with positions taken every 30 steps, so up to 80 samples
            // for each car.
            for (int frame = 0; frame < 60 * 40 && w.run.tree.current_screen_name() == Arena::SCREEN; ++frame) {
                w.run.step(1);
                if (frame % 30 == 0 && w.arena())
                    for (Car* c : w.arena()->cars) track.push_back(c->global_position());
            }
            return track;
        };
        const std::vector<eng::Vec3> drawn = play(true);
        // Guards against comparing two empty or very short tracks, which would match without
        // proving anything.
        EXPECT_GT(drawn.size(), 100u) << table;
        // Exact equality, without a tolerance: the smallest difference in one step would grow over
        // the match.
        EXPECT_EQ(play(false), drawn) << "table " << table;
    }
}

// The touch horn is a running count of presses, not a flag, so a car must react to an increase and
// not to the value it finds when it is made.
TEST(ArenaRules, TheTouchHornHonksOnlyForPressesMadeWhileTheCarExists) {
    MatchWorld w;
    w.game->touch().touch_horn = 4;  // pressed during an earlier round
    w.start();
    Sounds s(*w.game);
    w.run.step(5);
    EXPECT_EQ(s.count("horn"), 0);
    w.game->touch().touch_horn += 1;
    w.run.step(2);
    EXPECT_EQ(s.count("horn"), 1);
    w.game->touch().touch_horn += 1;  // within the horn's cool-down
    w.run.step(2);
    EXPECT_EQ(s.count("horn"), 1);
    // Long enough for the cool-down to pass. The press made during it is dropped and not saved up,
    // so the total becomes 2 and not 3.
    w.run.step_seconds(0.8);
    w.game->touch().touch_horn += 1;
    w.run.step(2);
    EXPECT_EQ(s.count("horn"), 2);
}

namespace {
// Both a node and a mode, so the arena can hold it in its tree and call its hooks. It only notes
// what it was told and never ends a round.
struct FakeMode : eng::Node, pf::ArenaMode {
    FakeMode() : eng::Node("FakeMode") {}
    std::vector<std::string> out;
    bool went = false;
    std::string intro_text() const override { return "HETE AARDAPPEL"; }
    void on_go() override { went = true; }
    void on_car_eliminated(Car* car) override { out.push_back(car->car_id); }
};
}  // namespace

TEST(ArenaRules, ASpecialModeTakesTheRoundOver) {
    MatchWorld w;
    FakeMode* made = nullptr;
    // Registered before the screen is entered, because the arena asks for its mode while it is
    // being set up. Ownership goes to the arena, so the test keeps just a plain pointer.
    pf::MatchBuilders::of(w.run.tree).mode = [&made](Arena&, const std::string& word) {
        EXPECT_EQ(word, "bomb");
        auto m = std::make_unique<FakeMode>();
        made = m.get();
        return m;
    };
    w.game->setup().mode = "multi";
    w.game->setup().multi_mode = "bomb";
    w.game->setup().players = {pf::PlayerEntry{0, pf::DEVICE_KEYBOARD, "rally", {}, -1, ""},
                               pf::PlayerEntry{1, 0, "van", {}, -1, ""}};
    w.game->reset_match();
    w.game->goto_screen(Arena::SCREEN);
    w.run.step(1);
    Arena* a = w.arena();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(a->mode_ctrl, made);
    // Built as "FakeMode", the node is renamed after the mode's word.
    EXPECT_EQ(made->name(), "Mode_bomb");
    EXPECT_EQ(a->banners().front(), "HETE AARDAPPEL");
    w.run.step_seconds(3.1);
    EXPECT_TRUE(made->went);
    // With every car out, the ordinary rules would have to end the round; here the elimination is
    // only passed on to the mode.
    for (Car* c : a->cars) c->alive = false;
    a->_on_car_eliminated(a->cars[1]);
    EXPECT_EQ(made->out, std::vector<std::string>{a->cars[1]->car_id});
    EXPECT_FALSE(a->_round_over);  // the mode decides
    // The cars are frozen so that none of them drives or falls during the long wait, which checks
    // that sudden death stays off under a special mode.
    for (Car* c : a->cars) c->set_physics_process(false);
    w.run.step_seconds(45.0);
    EXPECT_FALSE(a->_sudden_death);
}
