// The main menu's roads: play through the tutorial once, the tutorial from the settings, the back action,
// the daily mark, and the settings rows with what each one changes and keeps.
#include "game/screens/main_menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/audio_server.h"
#include "engine/ui/label.h"
#include "game/screens/mode_select.h"
#include "game/screens/settings_panel.h"
#include "game/screens/tutorial.h"
#include "menu_fixture.h"

namespace pf {
namespace {

using test::MenuRun;

// Reads a whole file at once. A file that cannot be opened gives an empty text, so a search in it
// fails the test's own expectation.
std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reduces the rows to their labels in order, so that one comparison checks both which rows there
// are and how they are sorted.
std::vector<std::string> row_labels(const std::vector<SettingRowInfo>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.emplace_back(r.label);
    return out;
}

TEST(MainMenuTest, FirstPlayShowsTheTutorialThenPlayGoesStraightToTheModeChoice) {
    MenuRun m;
    m.open("main_menu");
    auto* menu = m.screen<MainMenu>();
    ASSERT_NE(menu, nullptr);
    // The Enter key below goes to whatever has the focus, so the play button must have it from the
    // start.
    EXPECT_EQ(m.focus(), menu->play_button());
    ASSERT_FALSE(m.progress->tutorial_seen());
    m.key(SDL_SCANCODE_RETURN);
    ASSERT_EQ(m.current_name(), "Tutorial");
    // Each Enter turns one page, and the sixth leaves the tutorial for the mode choice.
    for (int page = 0; page < 6; ++page) m.key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(m.current_name(), "ModeSelect");
    EXPECT_TRUE(m.progress->tutorial_seen());
    EXPECT_EQ(m.progress->tutorial_return, "mode_select");

    // The same key on a newly opened menu now skips the tutorial, because the first run marked it
    // seen.
    m.open("main_menu");
    m.key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(m.current_name(), "ModeSelect");
}

TEST(MainMenuTest, TheTutorialRowShowsItAndReturnsToTheMenu) {
    // The settings row must show the tutorial whether or not it was seen before, unlike the play
    // button, which shows it once.
    for (bool seen : {false, true}) {
        MenuRun m;
        m.progress->set_tutorial_seen(seen);
        m.open("main_menu");
        m.press(m.screen<MainMenu>()->settings_button());
        m.press(m.screen<MainMenu>()->settings()->row_button(SettingRow::Tutorial));
        ASSERT_EQ(m.current_name(), "Tutorial") << seen;
        m.press(m.screen<Tutorial>()->skip_button());
        EXPECT_EQ(m.current_name(), "MainMenu") << seen;
        EXPECT_TRUE(m.progress->tutorial_seen()) << "skipping marks it seen";
        // Going back to the menu holds for this one showing only. Afterwards the return is the
        // mode choice again, which is where the play button's road needs it.
        EXPECT_EQ(m.progress->tutorial_return, "mode_select");
    }
}

TEST(MainMenuTest, ButtonsLeadToTheirScreens) {
    struct Case {
        const char* name;
        // A pointer to one of the menu's getters, so that the table can name a button before any
        // menu exists.
        eng::ui::Button* (MainMenu::*button)() const;
        const char* screen;
    };
    const Case cases[] = {{"garage without a garage screen", &MainMenu::garage_button, "CarSelect"},
                          {"daily", &MainMenu::daily_button, "daily"},
                          {"achievements", &MainMenu::achievements_button, "achievements"}};
    for (const Case& c : cases) {
        MenuRun m;
        m.open("main_menu");
        // The inner brackets are needed: a call binds tighter than ->*, so the getter must be
        // picked from the menu before it is called.
        m.press((m.screen<MainMenu>()->*c.button)());
        EXPECT_EQ(m.current_name(), c.screen) << c.name;
    }
}

TEST(MainMenuTest, TheBackActionClosesTheOpenPanelAndOtherwiseDoesNothing) {
    MenuRun m;
    m.open("main_menu");
    auto* menu = m.screen<MainMenu>();
    m.key(SDL_SCANCODE_ESCAPE);
    // Comparing the pointers shows that the same menu is still up, and not a new one that happens
    // to look alike.
    EXPECT_EQ(m.screen<MainMenu>(), menu);
    EXPECT_FALSE(menu->settings()->is_open());
    EXPECT_TRUE(menu->buttons()->visible);
    EXPECT_EQ(m.focus(), menu->play_button());

    m.press(menu->settings_button());
    EXPECT_TRUE(menu->settings()->is_open());
    EXPECT_FALSE(menu->buttons()->visible);
    // The focus goes to the sound row, although the name and language rows stand above it.
    EXPECT_EQ(m.focus(), menu->settings()->row_button(SettingRow::Sound));
    m.key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(m.screen<MainMenu>(), menu);
    EXPECT_FALSE(menu->settings()->is_open());
    EXPECT_TRUE(menu->buttons()->visible);
    EXPECT_EQ(m.focus(), menu->play_button());

    m.press(menu->settings_button());
    // The panel's own back button must end in the same state as Escape, with the focus back on
    // play.
    m.press(menu->settings()->back_button());
    EXPECT_FALSE(menu->settings()->is_open());
    EXPECT_EQ(m.focus(), menu->play_button());
}

TEST(MainMenuTest, TheDailyMarkShowsUntilTheDailyIsDone) {
    MenuRun m;
    m.open("main_menu");
    EXPECT_NE(m.screen<MainMenu>()->daily_mark(), nullptr);
    // Sends three human pockets, which finish the daily because the fixture picked a date with the
    // pocket task.
    m.finish_daily();
    ASSERT_TRUE(m.progress->daily_done());
    EXPECT_NE(m.screen<MainMenu>()->daily_mark(), nullptr) << "decided once, as the menu was built";
    // Opening the menu again builds a new one, which looks at the record afresh and leaves the
    // mark out.
    m.open("main_menu");
    EXPECT_EQ(m.screen<MainMenu>()->daily_mark(), nullptr);
}

TEST(MainMenuTest, TheVersionComesFromTheBuild) {
    MenuRun m;
    m.open("main_menu");
    // The two literals are joined by the compiler, so PF_TEST_VERSION has to be defined as a
    // quoted string.
    EXPECT_EQ(m.screen<MainMenu>()->version()->text(), "v" PF_TEST_VERSION);
}

TEST(SettingsTest, RowsByBuild) {
    const std::vector<std::string> desktop{
        "NAAM",      "TAAL",        "GELUID", "MOEILIJKHEID",    "BEELDKWALITEIT", "60 FPS VAST",
        "FPS TONEN", "SLOW-MOTION", "UITLEG", "CONTROLLER TEST", "VOLLEDIG SCHERM"};
    // The first argument stands for a browser build and the second for a mobile one; neither means
    // desktop.
    EXPECT_EQ(row_labels(settings_rows(false, false)), desktop);
    std::vector<std::string> web = desktop;
    // Position 8 is UITLEG, so the TV row comes between SLOW-MOTION and UITLEG.
    web.insert(web.begin() + 8, "TV-RAND");
    EXPECT_EQ(row_labels(settings_rows(true, false)), web);
    std::vector<std::string> mobile = desktop;
    // Drops the last row, VOLLEDIG SCHERM, which a mobile build does not have.
    mobile.pop_back();
    EXPECT_EQ(row_labels(settings_rows(false, true)), mobile);

    MenuRun browser(true);
    browser.open("main_menu");
    // The eleven desktop rows and the TV row make twelve.
    EXPECT_EQ(browser.screen<MainMenu>()->settings()->rows().size(), 12u);
    EXPECT_NE(browser.screen<MainMenu>()->settings()->row_button(SettingRow::TvBorder), nullptr);
}

TEST(SettingsTest, LevelsComeBackToTheStartAndAreSaved) {
    struct Case {
        const char* name;
        SettingRow row;
        int presses;
        // Returns a reference to the setting, which lives in the record for one case and in the
        // settings for the other. The lambdas below capture nothing, as they must to fit a plain
        // function pointer.
        int& (*field)(Game&);
        const char* file;
        const char* key;
    };
    // The presses equal the number of levels, three and four, so the last press is the one that
    // comes round. A new level needs its count raised here.
    const Case cases[] = {
        {"difficulty", SettingRow::Difficulty, 3, [](Game& g) -> int& { return g.record().difficulty; },
         "progress.cfg", "difficulty"},
        {"quality", SettingRow::Quality, 4, [](Game& g) -> int& { return g.settings().quality; },
         "settings.cfg", "quality4"},
    };
    for (const Case& c : cases) {
        MenuRun m;
        m.open("main_menu");
        auto* panel = m.screen<MainMenu>()->settings();
        m.press(m.screen<MainMenu>()->settings_button());
        const int start = c.field(*m.game);
        std::vector<int> seen;
        for (int i = 0; i < c.presses; ++i) {
            m.press(panel->row_button(c.row));
            seen.push_back(c.field(*m.game));
        }
        EXPECT_EQ(seen.back(), start) << c.name;
        // Leaves out the last value, which is the start again. Writing i + 1 on the left avoids
        // subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_NE(seen[i], start) << c.name;
        EXPECT_NE(file_text(m.fake->dir.string() + "/" + c.file).find(c.key), std::string::npos) << c.name;
    }
}

TEST(SettingsTest, ALevelOutsideItsNamesIsClampedBeforeItNamesARow) {
    struct Case {
        const char* name;
        int difficulty, quality;
        const char* difficulty_text;
        const char* quality_text;
        int next_difficulty;
    };
    // With three difficulties, 7 becomes 2 and shows MOEILIJK, and one press wraps to 0. A -3
    // becomes 0 and shows MAKKELIJK, and one press gives 1. The step thus counts from the clamped
    // level, not the stored one.
    const Case cases[] = {{"too high", 7, 9, "MOEILIJKHEID: MOEILIJK", "BEELDKWALITEIT: HOOG", 0},
                          {"negative", -3, -1, "MOEILIJKHEID: MAKKELIJK", "BEELDKWALITEIT: SNEL", 1}};
    for (const Case& c : cases) {
        MenuRun m;
        // Set before the menu opens, so that the rows are built from levels outside their range.
        m.game->record().difficulty = c.difficulty;
        m.game->settings().quality = c.quality;
        m.open("main_menu");
        auto* panel = m.screen<MainMenu>()->settings();
        m.press(m.screen<MainMenu>()->settings_button());
        EXPECT_EQ(panel->row_button(SettingRow::Difficulty)->text(), c.difficulty_text) << c.name;
        EXPECT_EQ(panel->row_button(SettingRow::Quality)->text(), c.quality_text) << c.name;
        m.press(panel->row_button(SettingRow::Difficulty));
        EXPECT_EQ(m.game->record().difficulty, c.next_difficulty) << c.name;
    }
}

TEST(SettingsTest, SwitchesToggleAndShowOnAndOff) {
    struct Case {
        SettingRow row;
        // A pointer to a bool inside Settings, so that one loop can read each switch before and
        // after its press.
        bool Settings::*field;
        const char* label;
    };
    const Case cases[] = {{SettingRow::Lock60, &Settings::lock_60, "60 FPS VAST"},
                          {SettingRow::ShowFps, &Settings::show_fps, "FPS TONEN"},
                          {SettingRow::SlowMotion, &Settings::slowmo_enabled, "SLOW-MOTION"},
                          {SettingRow::TvBorder, &Settings::tv_safe, "TV-RAND"}};
    for (const Case& c : cases) {
        // A browser build, because the TV row is not there on a desktop.
        MenuRun m(true);
        m.open("main_menu");
        auto* panel = m.screen<MainMenu>()->settings();
        m.press(m.screen<MainMenu>()->settings_button());
        const bool before = m.game->settings().*c.field;
        m.press(panel->row_button(c.row));
        EXPECT_NE(m.game->settings().*c.field, before) << c.label;
        // The row must show the new state: a switch that was on now reads UIT. The brackets around
        // the choice are needed, since + binds tighter than ?:.
        EXPECT_EQ(panel->row_button(c.row)->text(), std::string(c.label) + ": " + (before ? "UIT" : "AAN"));
    }
}

TEST(SettingsTest, LanguageRebuildsTheMenuInTheOtherLanguageWithThePanelOpen) {
    MenuRun m;
    // The language is fixed and applied before opening, so the press below is sure to go from
    // Dutch to English.
    m.game->settings().language = "nl";
    m.game->apply_language();
    m.open("main_menu");
    auto* first = m.screen<MainMenu>();
    m.press(first->settings_button());
    m.press(first->settings()->row_button(SettingRow::Language));
    m.run.step(2);
    auto* menu = m.screen<MainMenu>();
    ASSERT_NE(menu, nullptr);
    // From here on first only serves to compare with, as the menu it pointed at has been replaced.
    EXPECT_NE(menu, first) << "built again";
    EXPECT_EQ(m.game->settings().language, "en");
    // The flag that carries the open panel over to the new menu must be spent by then, or a later
    // menu would open with its settings showing.
    EXPECT_FALSE(m.game->settings().reopen_settings);
    EXPECT_TRUE(menu->settings()->is_open());
    EXPECT_FALSE(menu->buttons()->visible);
    EXPECT_EQ(m.focus(), menu->settings()->row_button(SettingRow::Sound));
    EXPECT_EQ(menu->settings()->row_button(SettingRow::Language)->text(), "LANGUAGE: ENGLISH");
    EXPECT_EQ(menu->settings()->row_button(SettingRow::Sound)->text(), "SOUND: ON");
    EXPECT_EQ(menu->settings()->row_button(SettingRow::SlowMotion)->text(), "SLOW-MOTION: ON");
    const std::string settings = file_text(m.fake->dir.string() + "/settings.cfg");
    EXPECT_NE(settings.find("language"), std::string::npos);
    // Looks for the value with its quotes, as it is written in the file.
    EXPECT_NE(settings.find("\"en\""), std::string::npos) << settings;
}

TEST(SettingsTest, SoundOffHoldsWhileTheGameRunsAndIsOnAtTheNextStart) {
    {
        // This run lives in its own block, so its tree and audio server are gone before the next
        // start is built.
        MenuRun m;
        m.open("main_menu");
        m.press(m.screen<MainMenu>()->settings_button());
        m.press(m.screen<MainMenu>()->settings()->row_button(SettingRow::Sound));
        EXPECT_TRUE(eng::AudioServer::of(m.run.tree).is_bus_mute("Master"));
        // Leaving the menu and coming back builds the panel again, and its row must still show the
        // sound as off.
        m.open("mode_select");
        m.open("main_menu");
        m.press(m.screen<MainMenu>()->settings_button());
        EXPECT_EQ(m.screen<MainMenu>()->settings()->row_button(SettingRow::Sound)->text(), "GELUID: UIT");
    }
    // A second run stands for starting the game again, and there the sound must be on.
    MenuRun next;
    next.open("main_menu");
    next.press(next.screen<MainMenu>()->settings_button());
    EXPECT_EQ(next.screen<MainMenu>()->settings()->row_button(SettingRow::Sound)->text(), "GELUID: AAN");
}

TEST(SettingsTest, NameRowGoesToTheNameEntryAndComesBackHere) {
    MenuRun m;
    // Filled with another value first, so the test fails if the row does not set the return
    // itself.
    m.game->name_return = "somewhere";
    m.open("main_menu");
    m.press(m.screen<MainMenu>()->settings_button());
    EXPECT_EQ(m.screen<MainMenu>()->settings()->row_button(SettingRow::Name)->text(), "NAAM: SPELER");
    m.press(m.screen<MainMenu>()->settings()->row_button(SettingRow::Name));
    EXPECT_EQ(m.current_name(), "name_entry");
    EXPECT_EQ(m.game->name_return, "main_menu");
}

TEST(SettingsTest, FullScreenRowSwitchesTheWindow) {
    MenuRun m;
    m.open("main_menu");
    m.press(m.screen<MainMenu>()->settings_button());
    m.press(m.screen<MainMenu>()->settings()->row_button(SettingRow::FullScreen));
    EXPECT_EQ(m.fake->fullscreen_toggles, 1);
    // Switching the window leaves the menu and its panel in place, so a second row can be pressed
    // without opening them again.
    m.press(m.screen<MainMenu>()->settings()->row_button(SettingRow::ControllerTest));
    EXPECT_EQ(m.current_name(), "controller_test");
}

}  // namespace
}  // namespace pf
