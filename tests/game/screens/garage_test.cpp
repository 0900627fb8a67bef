// The garage: what each choice stores (and leaves absent), the star and daily locks with their feedback,
// tab stepping, the focus kept on the chosen cell, the car list and its locks, and the cards.
#include "game/screens/garage.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/world/car_models.h"
#include "menu_fixture.h"

namespace pf {
namespace {

using test::MenuRun;

// Car indices follow the order of CARS. Index 0 is the car whose id is "rally", the key under
// which the tests below look up its stored choices.
constexpr int RALLY = 0;
constexpr int MONSTER = 4;  // locked until three wins

// The garage rewards as the challenges hand them out.
struct RewardCatalog : ChallengeCatalog {
    // Only reward() carries data here; these two give the same empty answers whatever they are
    // asked.
    eng::Dictionary get_data(const std::string&) const override { return {}; }
    int table_index(const eng::Dictionary&) const override { return 0; }
    // A linear search by id. An unknown id gives an empty dictionary, and the id doubles as the
    // name, so the names on the cells, such as GOUD, do not come from here.
    eng::Dictionary reward(const std::string& id) const override {
        // The lock tests read these star counts back in texts such as "5*" and "18 STERREN NODIG",
        // so a change here changes what they expect. A run with 30 stars opens all but the neon
        // rims, which need 36.
        static const std::pair<const char*, int> REWARDS[] = {{"paint_gold", 5},
                                                              {"sticker_crown", 10},
                                                              {"spoiler_rocket", 18},
                                                              {"paint_chrome", 26},
                                                              {"rims_neon", 36}};
        for (const auto& [rid, stars] : REWARDS)
            if (id == rid) return {{"id", rid}, {"stars", stars}, {"name", rid}};
        return {};
    }
};

struct GarageRun : MenuRun {
    // The catalogue, the stars and the selected car are all in place before open(), so the
    // screen's first build already sees them. The stars sit on the single challenge "c1", which is
    // enough because the locks look at the total.
    explicit GarageRun(int stars = 0, int selected = RALLY) {
        game->set_challenge_catalog(std::make_unique<RewardCatalog>());
        game->record().challenge_stars["c1"] = stars;
        game->setup().selected_car = selected;
        // The factory captures these local copies by value, so it holds the two pointers and not
        // the fixture itself. Each call makes a new Garage, which is why the tests ask garage()
        // again after a reopen.
        Game* g = game;
        Progress* p = progress;
        run.tree.register_screen(Garage::SCREEN, [g, p] { return std::make_unique<Garage>(*g, p); });
        open(Garage::SCREEN);
    }
    Garage* garage() { return screen<Garage>(); }
    // Leaves for the main menu and gives the change two frames before opening the garage again.
    // Tests that alter the record or the date use it to see a garage built from the new state.
    void reopen() {
        game->goto_screen("main_menu");
        run.step(2);
        open(Garage::SCREEN);
    }
    // Looks up the car the garage shows, by index(), which on a locked car is not the selected
    // one. To prove that an entry is absent, the tests ask custom.has("rally") instead.
    eng::Dictionary entry() { return game->record().custom.get_dict(CARS[size_t(garage()->index())].id); }
    // Index of the first cell of the open tab with this name (source text), -1 when none.
    int cell_named(const std::string& name) {
        const auto& cells = garage()->cells();
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].name == name) return int(i);
        return -1;
    }
    // Presses the real cell button, so a locked option goes through the same refusal as in play.
    // The tab is set first because cells() and cell_buttons() hold only the open tab, and names
    // such as STANDAARD occur in more than one.
    void choose(int tab, const std::string& name) {
        garage()->set_tab(tab);
        const int at = cell_named(name);
        // A fatal assertion returns from this helper only: the calling test goes on without the
        // press, so its later checks may fail too.
        ASSERT_GE(at, 0) << name;
        press(garage()->cell_buttons()[size_t(at)]);
    }
    // The swatch of a colour in the colour tab.
    int swatch_of(eng::Color c) {
        // Opens the colour tab as a side effect, so the index returned fits a press_cell() or
        // cell_text() that follows directly.
        garage()->set_tab(0);
        const auto& cells = garage()->cells();
        for (size_t i = 1; i < cells.size(); ++i)
            if (cells[i].finish.empty() && cells[i].value && garage_same_color(cells[i].value->as_color(), c))
                return int(i);
        return -1;
    }
    // The index must come from the tab that is open now. A -1 from a failed search would turn into
    // a huge size_t, so the tests that doubt a search assert on it first.
    void press_cell(int at) { press(garage()->cell_buttons()[size_t(at)]); }
    std::string cell_text(int at) { return garage()->cell_buttons()[size_t(at)]->text(); }
};

const eng::Color RED = CarModels::PAINTS[0].color;

// Gold stores two keys, the finish and its colour as paint. A palette colour then overwrites the
// paint and must remove the finish, or the car would stay gold.
TEST(GarageStoreTest, PaletteColourOnAGoldCarDropsTheFinish) {
    GarageRun g(30);
    g.choose(0, "GOUD");
    EXPECT_EQ(g.entry().get_string("finish"), "gold");
    EXPECT_TRUE(garage_same_color(g.entry().get("paint").as_color(), CarModels::FINISHES[0].color));
    g.press_cell(g.swatch_of(RED));
    EXPECT_FALSE(g.entry().has("finish"));
    EXPECT_TRUE(garage_same_color(g.entry().get("paint").as_color(), RED));
}

TEST(GarageStoreTest, StdDropsPaintFinishAndTheEmptiedEntry) {
    GarageRun g(30);
    g.choose(0, "CHROOM");
    g.choose(0, "STD");
    // With nothing left to store, the car's whole entry goes; an empty dictionary must not stay
    // behind.
    EXPECT_FALSE(g.game->record().custom.has("rally"));
    g.choose(1, "ZWART");
    g.choose(0, "GOUD");
    g.choose(0, "STD");
    // Comparing the whole entry shows both that the rims survive STD and that no paint or finish
    // key is left.
    EXPECT_EQ(g.entry(), (eng::Dictionary{{"rims", 1}}));
}

// For wheels the default is stored as absence. SPORT and GROOT give type 1 and size 2; going back
// to both defaults removes both keys and with them the entry.
TEST(GarageStoreTest, DefaultWheelsLeaveNoEntry) {
    GarageRun g;
    g.choose(2, "SPORT");
    g.choose(2, "GROOT");
    EXPECT_EQ(g.entry(), (eng::Dictionary{{"wheel_type", 1}, {"wheel_size", 2}}));
    g.choose(2, "STANDAARD");
    g.choose(2, "NORMAAL");
    EXPECT_FALSE(g.game->record().custom.has("rally"));
}

// Unlike the wheels, these three tabs store their first option as an explicit 0, so a car with
// ZILVER chosen has an entry and an untouched car has none.
TEST(GarageStoreTest, FirstOptionsOfRimsStickersAndSpoilersStoreZero) {
    struct Case {
        int tab;
        const char* option;
        const char* key;
    };
    for (const Case& c :
         {Case{1, "ZILVER", "rims"}, Case{3, "GEEN", "sticker"}, Case{4, "STANDAARD", "spoiler"}}) {
        SCOPED_TRACE(c.option);
        // A new run for each case, since a key left by the previous one would break the comparison
        // of the whole entry.
        GarageRun g;
        g.choose(c.tab, c.option);
        EXPECT_EQ(g.entry(), (eng::Dictionary{{c.key, 0}}));
    }
}

TEST(GarageStoreTest, PaintChoicesSoundAndOthersDoNot) {
    GarageRun g(30);
    std::vector<std::string> sounds;
    g.game->sfx_event.connect(g.game, [&](std::string name, eng::Vec3, double) { sounds.push_back(name); });
    g.choose(0, "GOUD");
    g.choose(1, "WIT");
    g.press_cell(g.swatch_of(RED));
    // Three presses but two sounds: GOUD and the red swatch play one each, and the rims in between
    // add nothing.
    EXPECT_EQ(sounds, (std::vector<std::string>{"garage_paint", "garage_paint"}));
}

// The test never asks for a save, so the presses themselves must have written the choices to disk.
TEST(GarageStoreTest, CustomSurvivesARestart) {
    GarageRun g(30);
    g.choose(0, "GOUD");
    g.choose(3, "FLITS");
    test::GameBox next_run;
    // The second game has to point at the first one's directory before load_progress() reads from
    // it.
    next_run.fake->dir = g.fake->dir;
    next_run->load_progress();
    EXPECT_EQ(next_run->record().custom, g.game->record().custom);
    EXPECT_EQ(next_run->record().custom.get_dict("rally").get_int("sticker"), 2);
}

// Four stars is one short of gold. A press on a locked cell explains the need, gives one buzz of
// 40 and stores nothing.
TEST(GarageLockTest, FourStarsShowBothFinishNeedsAndPressesExplain) {
    GarageRun g(4);
    const int gold = g.cell_named("GOUD");
    const int chrome = g.cell_named("CHROOM");
    EXPECT_EQ(g.cell_text(gold), "5*");
    EXPECT_EQ(g.cell_text(chrome), "26*");
    g.press_cell(gold);
    EXPECT_EQ(g.garage()->name_line()->text(), "5 STERREN NODIG");
    EXPECT_EQ(g.fake->handheld, (std::vector<int>{40}));
    EXPECT_FALSE(g.game->record().custom.has("rally"));
    for (int i = 0; i < 60; ++i) g.run.step(1);  // a second at the runner's frame
    EXPECT_EQ(g.garage()->name_line()->text(), "5 STERREN NODIG");
    // The message still stands after 60 frames and is gone after 90, so it lasts between one and
    // one and a half seconds before the car's name returns.
    for (int i = 0; i < 30; ++i) g.run.step(1);
    EXPECT_EQ(g.garage()->name_line()->text(), "BLIKSEM");
}

// The limit is inclusive: exactly 5 stars opens gold. The locked chrome is still found by name,
// because the cell keeps its name while its button shows "26*".
TEST(GarageLockTest, FiveStarsOpenGoldButNotChrome) {
    GarageRun g(5);
    EXPECT_EQ(g.cell_text(g.cell_named("GOUD")), "GOUD");
    EXPECT_EQ(g.cell_text(g.cell_named("CHROOM")), "26*");
    g.choose(0, "CHROOM");
    EXPECT_FALSE(g.game->record().custom.has("rally"));
    g.choose(0, "GOUD");
    EXPECT_EQ(g.entry().get_string("finish"), "gold");
}

TEST(GarageLockTest, StarLockedOptionsShowNameAndStars) {
    GarageRun g(0);
    g.garage()->set_tab(1);
    // The match is exact, including the six spaces in front. The rims and stickers have them, the
    // spoilers do not.
    EXPECT_EQ(g.cell_text(g.cell_named("NEON")), "      NEON  36*");
    g.garage()->set_tab(3);
    EXPECT_EQ(g.cell_text(g.cell_named("KROON")), "      KROON  10*");
    g.garage()->set_tab(4);
    const int rocket = g.cell_named("RAKET");
    EXPECT_EQ(g.cell_text(rocket), "RAKET  18*");
    g.press_cell(rocket);
    EXPECT_EQ(g.garage()->name_line()->text(), "18 STERREN NODIG");
    EXPECT_FALSE(g.game->record().custom.has("rally"));
}

TEST(GarageLockTest, DailyPaintIsMarkedOnlyWithoutAFinish) {
    GarageRun g(30);
    // The daily has to be completed before the reopen, so that the new garage finds the first
    // daily paint unlocked.
    g.finish_daily();
    g.reopen();
    const int zuurstok = g.swatch_of(DAILY_PAINTS[0].color);
    ASSERT_GE(zuurstok, 0);
    g.press_cell(zuurstok);
    EXPECT_TRUE(g.garage()->cells()[size_t(zuurstok)].selected);
    // The same colour with a finish beside it is a finish, not the daily paint.
    g.game->record().custom.set("rally", eng::Dictionary{{"paint", DAILY_PAINTS[0].color}, {"finish", "gold"}});
    // The record is changed behind the screen's back, so the tab is set again to rebuild the
    // cells. Their order does not change, which keeps the old index valid.
    g.garage()->set_tab(0);
    EXPECT_FALSE(g.garage()->cells()[size_t(zuurstok)].selected);
}

// The lock counts completed dailies, not the streak: after one daily and a long gap the streak is
// 0, yet the first paint is open. The second still asks for 3.
TEST(GarageLockTest, OneCompletedDailyOpensTheFirstPaintAfterABrokenStreak) {
    GarageRun g;
    const int zuurstok = g.swatch_of(DAILY_PAINTS[0].color);
    EXPECT_EQ(g.cell_text(zuurstok), "1D");
    g.press_cell(zuurstok);
    EXPECT_EQ(g.garage()->name_line()->text(), "1 DAGELIJKSE NODIG");
    g.finish_daily();
    g.today = "2025-03-01";  // weeks later: the streak is broken
    g.reopen();
    EXPECT_EQ(g.progress->streak(), 0);
    // The index found before the reopen still fits, because a newly opened garage starts on the
    // colour tab.
    EXPECT_EQ(g.garage()->cells()[size_t(zuurstok)].lock, GarageCell::Lock::None);
    EXPECT_EQ(g.cell_text(g.swatch_of(DAILY_PAINTS[1].color)), "3D");
}

TEST(GarageTabTest, ShouldersAndKeysStepAroundTheTabs) {
    GarageRun g;
    auto& input = eng::InputServer::of(g.run.tree);
    // Press and release go in together before one frame, so each call counts as a single step.
    auto shoulder = [&](int button) {
        input.parse_input_event(eng::InputEvent::joy_button(0, button, true));
        input.parse_input_event(eng::InputEvent::joy_button(0, button, false));
        g.run.step(1);
    };
    EXPECT_EQ(g.garage()->tab(), 0);
    shoulder(eng::JOY_BUTTON_LEFT_SHOULDER);
    // Stepping left from tab 0 wraps to the last of the five tabs, and stepping right from there
    // wraps back to 0.
    EXPECT_EQ(g.garage()->tab(), 4);
    shoulder(eng::JOY_BUTTON_RIGHT_SHOULDER);
    EXPECT_EQ(g.garage()->tab(), 0);
    eng::InputEvent e = eng::InputEvent::key(SDL_SCANCODE_E, true);
    e.keycode = 'e';
    input.parse_input_event(e);
    g.run.step(1);
    EXPECT_EQ(g.garage()->tab(), 1);
}

TEST(GarageTabTest, TheTabStaysWhenTheCarChanges) {
    GarageRun g;
    g.garage()->set_tab(3);
    g.garage()->select_car(2);
    EXPECT_EQ(g.garage()->tab(), 3);
    // The cell count shows that the sticker cells themselves are there for the new car, not just
    // the tab number.
    EXPECT_EQ(g.garage()->cells().size(), CarModels::STICKER_NAMES.size());
}

TEST(GarageTabTest, FocusStaysOnTheChosenCell) {
    GarageRun g;
    g.garage()->set_tab(1);
    g.run.step(1);
    g.garage()->cell_buttons()[2]->grab_focus();
    g.press_cell(2);
    g.run.step(2);
    // The buttons are fetched again after the press, so the check holds even if the cells were
    // rebuilt. The size is asserted first because the next line indexes the third one.
    ASSERT_EQ(g.garage()->cell_buttons().size(), CarModels::RIM_NAMES.size());
    EXPECT_EQ(g.focus(), g.garage()->cell_buttons()[2]);
    EXPECT_EQ(g.entry().get_int("rims"), 2);
}

// Showing an unlocked car is enough to select it. A locked one can be looked at, with the lock
// panel in place of the options, while the setup keeps car 2, also after leaving.
TEST(GarageCarTest, ShowingAnUnlockedCarChoosesItALockedOneDoesNot) {
    GarageRun g(0, 2);
    g.garage()->select_car(MONSTER);
    EXPECT_EQ(g.game->setup().selected_car, 2);
    EXPECT_FALSE(g.garage()->custom_box()->visible);
    EXPECT_TRUE(g.garage()->lock_panel()->visible);
    EXPECT_EQ(g.garage()->lock_lines()[1]->text(), "WIN 3 WEDSTRIJDEN");
    EXPECT_EQ(g.garage()->lock_lines()[2]->text(), "VOORTGANG: 0 / 3");
    g.garage()->back();
    g.run.step(2);
    EXPECT_EQ(g.game->setup().selected_car, 2);
    g.reopen();
    g.garage()->select_car(3);
    EXPECT_EQ(g.game->setup().selected_car, 3);
}

// A locked car that is already selected is shown as it is: opening the garage neither moves to
// another car nor changes the setup.
TEST(GarageCarTest, EntersOnALockedSelectedCarWithItsButtonFocused) {
    GarageRun g(0, MONSTER);
    EXPECT_EQ(g.garage()->index(), MONSTER);
    EXPECT_TRUE(g.garage()->lock_panel()->visible);
    EXPECT_EQ(g.focus(), g.garage()->car_buttons()[MONSTER]);
    EXPECT_EQ(g.game->setup().selected_car, MONSTER);
}

// The yellow mark follows index() and not the focus, which by now sits on a cell of another tab.
TEST(GarageCarTest, TheShownCarStaysMarkedWhereverTheFocusGoes) {
    GarageRun g(0, 2);
    g.garage()->set_tab(1);
    g.garage()->cell_buttons()[0]->grab_focus();
    g.run.step(1);
    EXPECT_EQ(g.garage()->index(), 2);
    EXPECT_EQ(g.garage()->car_buttons()[2]->font_color, COLOR_YELLOW);
    EXPECT_EQ(g.garage()->car_buttons()[1]->font_color, COLOR_CREAM);
}

TEST(GarageCarTest, BackActionLeavesForTheMainMenu) {
    GarageRun g;
    g.key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(g.current_name(), "MainMenu");
}

TEST(GarageCardTest, StatisticsAndBadges) {
    GarageRun g;
    EXPECT_EQ(g.garage()->no_badges()->text(), "nog geen badges");
    EXPECT_EQ(g.garage()->badges_title()->text(), "PRESTATIES 0/27");
    g.game->record().stats["wins"] = 4;
    g.game->record().tables_won = {"kitchen", "desk"};
    // The statistics and the won tables were written straight into the record, so the garage is
    // reopened to read them.
    g.reopen();
    EXPECT_EQ(g.garage()->stat_rows()[0].second->text(), "4");
    EXPECT_EQ(g.garage()->stat_rows()[3].second->text(), "2 / 9");
}

TEST(GarageCardTest, DragsPushTheTurntableAndFadeOut) {
    GarageRun g;
    eng::InputEvent drag;
    drag.type = eng::InputEvent::Type::TouchDrag;
    drag.relative = eng::Vec2(50.0f, 0.0f);
    eng::InputServer::of(g.run.tree).parse_input_event(drag);
    // One frame is enough to turn the drag of 50 into some spin. The upper bound keeps a single
    // swipe from making the turntable race.
    g.run.step(1);
    EXPECT_GT(g.garage()->drag_spin(), 0.0);
    EXPECT_LT(g.garage()->drag_spin(), 0.2);
    // At 60 frames a second this is two seconds without input, by which time the spin must have
    // died out.
    for (int i = 0; i < 120; ++i) g.run.step(1);
    EXPECT_LT(g.garage()->drag_spin(), 1e-4);
}

}  // namespace
}  // namespace pf
