// The challenge catalogue: which challenges a total of stars opens, the texts of goals and conditions, and
// how a row shapes its match once Game has the catalogue.
#include "game/progress/challenges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/translation.h"
#include "engine/scene/headless_runner.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "tests/game/core/fake_platform.h"

namespace pf {
namespace {

// Two star conditions per row plus the goal give 3 stars each, and 15 rows make the 45 the menu
// shows. Adding a row or a condition changes that total.
TEST(ChallengeCatalogue, FifteenRowsWithUniqueIdsAndKnownTables) {
    ASSERT_EQ(Challenges::count(), 15);
    std::set<std::string> ids;
    for (const eng::Dictionary& row : Challenges::LIST()) {
        ids.insert(row.get_string("id"));
        const std::string table = row.get_string("table");
        EXPECT_TRUE(std::any_of(TABLES.begin(), TABLES.end(), [&](const TableInfo& t) {
            return t.id == table;
        })) << table;
        EXPECT_EQ(row.get_array("stars").size(), 2u) << row.get_string("id");
        EXPECT_FALSE(row.get_string("desc").empty());
    }
    // A set drops duplicates, so a repeated id would leave fewer than 15 entries.
    EXPECT_EQ(ids.size(), 15u);
    EXPECT_EQ(Challenges::index_of("feestbeest"), 14);
    // An unknown id is no error: the index is -1 and the row and the reward come back empty, so
    // callers have to check for that.
    EXPECT_EQ(Challenges::index_of("bestaat_niet"), -1);
    EXPECT_TRUE(Challenges::get_data("bestaat_niet").empty());
    EXPECT_TRUE(Challenges::reward("bestaat_niet").empty());
    EXPECT_EQ(Challenges::table_index(Challenges::get_data("pocket_meester")), 2);
    // An unknown table falls back to index 0, the first table, instead of giving an index that
    // cannot be used.
    EXPECT_EQ(Challenges::table_index(eng::Dictionary{{"table", "maan"}}), 0);
    EXPECT_EQ(Challenges::get_data("wespennest").get_dict("mods").get_real("wind_mult"), 1.5);
}

TEST(ChallengeCatalogue, GroupsOpenAtZeroFiveAndFourteenStars) {
    struct Case {
        int index, total;
        bool open;
    };
    // Index 4 is the last of the first group and 5 the first of the second, so the pairs test the
    // group borders as well as the star thresholds.
    for (Case c : {Case{4, 0, true}, Case{5, 4, false}, Case{5, 5, true}, Case{10, 13, false},
                   Case{10, 14, true}, Case{14, 45, true}})
        EXPECT_EQ(Challenges::is_open(c.index, c.total), c.open) << c.index << " at " << c.total;
    // Compares addresses, so group_of has to return a reference into GROUPS and not to a copy. An
    // index outside the catalogue, too high or negative, gets the last group, the one with the
    // highest threshold.
    EXPECT_EQ(&Challenges::group_of(20), &Challenges::GROUPS.back());
    EXPECT_EQ(&Challenges::group_of(-1), &Challenges::GROUPS.back());
    EXPECT_EQ(Challenges::stars_needed(7), 5);
}

TEST(ChallengeCatalogue, RewardsInOrderOfTheirStars) {
    EXPECT_EQ(Challenges::reward("paint_gold").get_string("name"), "GOUDLAK");
    EXPECT_EQ(Challenges::reward("rims_neon").get_int("stars"), 36);
    // Starts at 1 because each entry is compared with the one before. The order is strict: two
    // rewards at the same number of stars would fail.
    for (size_t i = 1; i < Challenges::REWARDS.size(); ++i)
        EXPECT_LT(Challenges::REWARDS[i - 1].stars, Challenges::REWARDS[i].stars);
}

TEST(ChallengeCatalogue, ConditionTexts) {
    struct Case {
        eng::Dictionary cond;
        std::string text;
    };
    // The value picks singular or plural, a missing value reads as 0, and an unknown type is shown
    // as its own name instead of an empty text.
    const Case cases[] = {
        {{{"type", "ko"}, {"value", 1}}, "Duw 1 auto plofrand"},
        {{{"type", "ko"}, {"value", 2}}, "Duw 2 auto's plofrand"},
        {{{"type", "pocket"}, {"value", 1}}, "1 auto in een pocket"},
        {{{"type", "pocket"}, {"value", 3}}, "3 auto's in een pocket"},
        {{{"type", "no_boost"}}, "Geen turbo gebruiken"},
        {{{"type", "time"}, {"value", 40}}, "Binnen 40 seconden"},
        {{{"type", "time"}}, "Binnen 0 seconden"},
        {{{"type", "zweven"}, {"value", 3}}, "zweven"},
    };
    for (const Case& c : cases) EXPECT_EQ(Challenges::cond_text(c.cond), c.text);
    EXPECT_EQ(Challenges::goal_text(Challenges::get_data("overleven")), "Blijf 45 seconden op tafel");
    EXPECT_EQ(Challenges::goal_text(Challenges::get_data("eerste_rit")), "Win de ronde");
    EXPECT_EQ(Challenges::goal_text(Challenges::get_data("bankschroef")), "1 auto door de bankschroef eraf");
}

// Every title, description, reward and condition text of the catalogue has its English line, and the
// condition texts are translated before they are filled in.
TEST(ChallengeCatalogue, EveryShownTextHasItsEnglishLine) {
    std::vector<std::string> conds;
    // Run twice, before and after the translation is attached, so equal positions in the two lists
    // hold the same condition. It gives 1 + 9 types x 2 values = 19 texts.
    auto all_conds = [] {
        std::vector<std::string> out{Challenges::goal_text(Challenges::get_data("eerste_rit"))};
        for (const char* type :
             {"time", "no_boost", "no_powerup", "no_damage", "no_cake", "ko", "pocket", "vise", "survive"})
            for (int value : {1, 2})
                out.push_back(Challenges::cond_text(eng::Dictionary{{"type", type}, {"value", value}}));
        return out;
    };
    // Has to run before the translation is attached below, or both lists would be English and the
    // comparison would fail.
    const std::vector<std::string> dutch = all_conds();
    eng::HeadlessRunner run;
    eng::Translation& tr = run.tree.ext<eng::Translation>();
    std::string err;
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    // From here on the condition texts pass through this tree's translation, which already has its
    // file and locale.
    UiKit::attach(run.tree);
    const std::vector<std::string> english = all_conds();
    // A text without an English line would come back unchanged, and so equal to its Dutch twin.
    for (size_t i = 0; i < dutch.size(); ++i) EXPECT_NE(english[i], dutch[i]) << dutch[i];
    // The last two entries are survive with values 1 and 2, so the one before last has value 1. It
    // shows that the number is filled in after translating.
    EXPECT_EQ(english[english.size() - 2], "Stay on the table for 1 seconds");

    std::vector<std::string> texts;
    for (const eng::Dictionary& row : Challenges::LIST()) {
        texts.push_back(row.get_string("title"));
        texts.push_back(row.get_string("desc"));
    }
    for (const RewardInfo& r : Challenges::REWARDS) texts.emplace_back(r.name);
    for (const std::string& t : texts) EXPECT_NE(tr.translate(t), t) << t;
}

struct ChallengeMatch : ::testing::Test {
    eng::HeadlessRunner run;
    Game* game = nullptr;
    void SetUp() override {
        // The tree owns the service and add_service returns a plain pointer, which stays usable as
        // long as run lives.
        game = static_cast<Game*>(
            run.tree.add_service(std::make_unique<Game>(std::make_unique<test::FakePlatform>())));
        // Game does not look up challenges by itself; it needs the catalogue before
        // start_challenge can shape a match.
        game->set_challenge_catalog(Challenges::catalog());
        // A fixed seed makes the draw of free opponents the same in each run.
        game->seed_random(7);
        run.step();
    }
};

TEST_F(ChallengeMatch, ADuelIsTwoCars) {
    game->start_challenge("een_tegen_een", "rally");
    // The player's car comes first and the opponents follow, so the order of the list matters
    // here.
    EXPECT_EQ(game->match().match_cars, (std::vector<std::string>{"rally", "monster"}));
    EXPECT_EQ(game->ai_difficulty(), 2);
}

TEST_F(ChallengeMatch, HeavyweightsPutTheVanAgainstItsNamedCarsEvenLocked) {
    // Checked first, because the line-up below proves nothing about locked cars unless the
    // schoolbus really is locked.
    ASSERT_FALSE(game->record().is_unlocked("schoolbus"));
    // The row's fixed car overrides the one asked for: rally goes in and van comes out.
    game->start_challenge("zwaargewichten", "rally");
    EXPECT_EQ(game->match().match_cars, (std::vector<std::string>{"van", "schoolbus", "monster", "tractor"}));
    EXPECT_EQ(game->setup().player_car_id(), "van");
}

TEST_F(ChallengeMatch, OpenOpponentsAreFreeCarsNamedNowhere) {
    // Opponents are drawn at random, so one lucky draw would prove little; twenty seeds give a
    // repeated car a good chance to show up.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        game->seed_random(seed);
        game->start_challenge("eerste_rit", "pickup");
        ASSERT_EQ(game->match().match_cars.size(), 4u);
        EXPECT_EQ(game->match().match_cars.front(), "pickup");
        std::set<std::string> distinct(game->match().match_cars.begin(), game->match().match_cars.end());
        // Four distinct ids out of four mean that no opponent repeats another or the player's car.
        EXPECT_EQ(distinct.size(), 4u);
    }
    EXPECT_EQ(game->table_scale(), 1.0);
    // The second argument is the answer when the row does not set this modifier. The next
    // challenge does set it, so there the same call gives true.
    EXPECT_TRUE(game->challenge_mod("hunt_player", false).as_bool() == false);
    game->start_challenge("overleven", "");
    EXPECT_TRUE(game->challenge_mod("hunt_player", false).as_bool());
    EXPECT_EQ(game->setup().selected_table, 0);
}

TEST_F(ChallengeMatch, RewardsOpenWithTheTotal) {
    EXPECT_FALSE(game->reward_unlocked("paint_gold"));
    game->record().challenge_stars["eerste_rit"] = 3;
    // 3 + 2 makes 5 stars, the threshold of the first reward. The reward opens straight from the
    // record, with no call between to refresh it.
    game->record().challenge_stars["zonder_turbo"] = 2;
    EXPECT_TRUE(game->reward_unlocked("paint_gold"));
    EXPECT_FALSE(game->reward_unlocked("sticker_crown"));
    // An id that is no reward counts as unlocked, so items without a star price are not held back.
    EXPECT_TRUE(game->reward_unlocked("geen_beloning"));
}

}  // namespace
}  // namespace pf
