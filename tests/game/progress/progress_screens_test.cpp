// The daily challenge and achievements screens: what they read from Progress and show, and their way back.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_server.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_setup.h"
#include "game/core/catalog.h"
#include "game/progress/achievements_screen.h"
#include "game/progress/achievements_table.h"
#include "game/progress/daily_screen.h"
#include "game/progress/daily_table.h"
#include "progress_fixture.h"

namespace pf::test {
namespace {

// Progress with both screens registered; each screen records where it leads and how often it clicked.
struct ScreenBox : ProgressBox {
    // Every target a screen passes to its go link, in order; the tests compare the whole vector,
    // so a second, unwanted step would fail them as well.
    std::vector<std::string> gone;
    int clicks = 0;

    // Starts the service before the screens are registered. The factories dereference progress
    // only when a screen is built, and the links hold this box by pointer, so the box must outlive
    // each screen it opens.
    Progress& open_service() {
        Progress& p = start();
        eng::ui::install_ui(*tree);
        auto click = [this] { ++clicks; };
        auto go = [this](const std::string& s) { gone.push_back(s); };
        tree->register_screen("daily", [this, click, go] {
            return std::make_unique<DailyScreen>(DailyScreen::Links{*progress, click, go});
        });
        tree->register_screen("achievements", [this, click, go] {
            return std::make_unique<AchievementsScreen>(AchievementsScreen::Links{*progress, click, go});
        });
        return p;
    }
    // Changes to the named screen and lets 0.1 s pass before asking which screen is current. The
    // cast gives null when the current screen is of another type, so callers assert on the result
    // before using it.
    template <class T>
    T* open(const char* name) {
        tree->change_screen(name);
        advance(0.1);
        return dynamic_cast<T*>(tree->current_screen());
    }
    // Sends the key press alone, without a release, through the same input server a real key would
    // use, then runs 0.05 s so that the screen can react.
    void cancel() {
        eng::InputServer::of(*tree).parse_input_event(eng::InputEvent::key(41 /* Escape */, true));
        advance(0.05);
    }
};

// The first date of 2025 whose task is of this id.
std::string date_with_task(std::string_view id) {
    // Days stop at 28, which exist in every month, so the optional from day_number holds a value
    // before it is dereferenced. When no date matches, the result is an empty string, which
    // callers check for.
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 28; ++d) {
            char text[32];
            std::snprintf(text, sizeof text, "2025-%02d-%02d", m, d);
            if (DAILY[size_t(daily_row_for_day(*day_number(text)))].id == id) return text;
        }
    return "";
}

// The date `days` after a date of 2025.
std::string date_after(const std::string& date, int days) {
    // Works in day numbers, so the ends of months need no arithmetic of their own: 2025-01-30 and
    // 3 days search for the number of 2025-02-02.
    const int64_t later = *day_number(date) + days;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            char text[32];
            std::snprintf(text, sizeof text, "2025-%02d-%02d", m, d);
            // Days up to 31 are tried in short months too. An empty optional never equals a
            // number, so a date that day_number refuses is passed over instead of being
            // dereferenced.
            if (day_number(text) == later) return text;
        }
    // Reached when the later day falls outside 2025, since the search writes dates of that year
    // alone.
    return "";
}

// The month is held within 1 to 12, so 13 is written as DEC and 0 as JAN, and the day loses its
// leading zero. Text that does not have the three parts of a date comes back unchanged.
TEST(DailyScreen, DatesAreWrittenWithTheMonthAbbreviated) {
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"seventh of March", "2025-03-07", "7 MRT 2025"},
        {"no leading zero", "2024-12-01", "1 DEC 2024"},
        {"month past December", "2025-13-02", "2 DEC 2025"},
        {"month zero", "2025-00-09", "9 JAN 2025"},
        {"two parts", "2025-03", "2025-03"},
        {"no date", "vandaag", "vandaag"},
    };
    for (const Case& c : cases) EXPECT_EQ(nice_date(c.in), c.out) << c.name;
}

// A paint that is still locked shows the number of days it needs in place of its name, so the four
// lines also check the thresholds 1, 3, 5 and 7.
TEST(DailyScreen, BeforeAnyDailyEverythingIsAtZeroAndThePaintsLocked) {
    ScreenBox box;
    box.date = "2025-03-07";
    box.open_service();
    auto* s = box.open<DailyScreen>("daily");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->date_line()->text(), "UITDAGING VAN VANDAAG - 7 MRT 2025");
    EXPECT_EQ(s->streak_number()->text(), "0");
    EXPECT_EQ(s->total_number()->text(), "0");
    // Asserted, not just expected, because the loop below indexes the first four lines.
    ASSERT_EQ(s->paint_lines().size(), 4u);
    const char* needs[] = {"1 DAGEN", "3 DAGEN", "5 DAGEN", "7 DAGEN"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s->paint_lines()[i]->text(), needs[i]);
    EXPECT_DOUBLE_EQ(s->bar()->share(), 0.0);
}

// The date is looked up by task id, so the test does not depend on which day the table gives this
// task to. Cyan is the bar's colour while the task is unfinished.
TEST(DailyScreen, AWinFastTaskCountsOneWin) {
    ScreenBox box;
    box.date = date_with_task("d_fast");
    ASSERT_FALSE(box.date.empty());
    box.open_service();
    auto* s = box.open<DailyScreen>("daily");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->task()->text(), "WIN EEN WEDSTRIJD BINNEN 90 SECONDEN");
    EXPECT_EQ(s->status()->text(), "VOORTGANG: 0 / 1");
    EXPECT_EQ(s->bar()->fill(), COLOR_CYAN);
}

TEST(DailyScreen, ADoneTaskFillsTheBarYellowAndThePaintStaysAfterABrokenStreak) {
    ScreenBox box;
    box.date = date_with_task("d_play3");
    ASSERT_FALSE(box.date.empty());
    Progress& p = box.open_service();
    // The task asks for matches played, not won, so three reports of a lost match complete it.
    for (int i = 0; i < 3; ++i) p.on_match_end(report(false));
    ASSERT_TRUE(p.daily_done());
    auto* s = box.open<DailyScreen>("daily");
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->bar()->share(), 1.0);
    EXPECT_EQ(s->bar()->fill(), COLOR_YELLOW);
    EXPECT_EQ(s->status()->text(), DailyScreen::DONE_TEXT);
    // One finished daily makes the streak 1, which meets the first paint's need of 1 day. Its line
    // changes to the paint's name, while the second still asks for 3 days.
    EXPECT_EQ(s->streak_number()->text(), "1");
    EXPECT_EQ(s->paint_lines()[0]->text(), "ZUURSTOK");
    EXPECT_EQ(s->paint_lines()[1]->text(), "3 DAGEN");

    // Three days later the streak is broken; the paint earned by the total stays open.
    box.date = date_after(box.date, 3);
    // The screen is opened again after the date has changed, and the pointer is taken anew, so the
    // values below are those shown for the later day.
    s = box.open<DailyScreen>("daily");
    ASSERT_NE(s, nullptr);
    // Streak and total part here: the streak falls to 0 while the total stays 1, and the open
    // paint follows the total.
    EXPECT_EQ(s->streak_number()->text(), "0");
    EXPECT_EQ(s->total_number()->text(), "1");
    EXPECT_EQ(s->paint_lines()[0]->text(), "ZUURSTOK");
}

// Both ways back must lead to the main menu, but only the cancel path calls the click link itself.
TEST(DailyScreen, BackClicksOnlyForTheCancelInput) {
    ScreenBox box;
    box.open_service();
    auto* s = box.open<DailyScreen>("daily");
    ASSERT_NE(s, nullptr);
    box.cancel();
    EXPECT_EQ(box.gone, std::vector<std::string>{"main_menu"});
    EXPECT_EQ(box.clicks, 1);

    // Only the targets are cleared. The click count stays at 1 from the cancel, so finding 1 again
    // at the end proves that the button added none.
    box.gone.clear();
    s = box.open<DailyScreen>("daily");
    ASSERT_NE(s, nullptr);
    s->back_button()->pressed.emit();
    EXPECT_EQ(box.gone, std::vector<std::string>{"main_menu"});
    EXPECT_EQ(box.clicks, 1);  // a button's own click comes from the game's button hook
}

// With nothing earned, the first badge is focused and described as soon as the screen opens, so
// the detail lines are never blank.
TEST(AchievementsScreen, FreshRecordShowsNothingEarned) {
    ScreenBox box;
    box.open_service();
    auto* s = box.open<AchievementsScreen>("achievements");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count_label()->text(), "0 / 27 BEHAALD");
    ASSERT_EQ(s->cells().size(), 27u);
    EXPECT_EQ(s->shown(), 0);
    EXPECT_EQ(s->name_line()->text(), "EERSTE ZEGE  (NOG NIET BEHAALD)");
    EXPECT_EQ(s->desc_line()->text(), "Win je eerste wedstrijd   -   0 / 1");
    EXPECT_EQ(box.tree->ext<eng::ui::UiRoot>().focus_owner(), s->cells()[0]);
    ASSERT_EQ(s->record_rows().size(), 6u);
    EXPECT_EQ(s->record_rows()[0].first->text(), "SNELSTE OVERWINNING");
    // A record that has not been set yet shows a dash instead of a zero time.
    EXPECT_EQ(s->record_rows()[0].second->text(), "-");
}

TEST(AchievementsScreen, ProgressOfLockedBadgesAndNoneForEarnedOnes) {
    ScreenBox box;
    Progress& p = box.open_service();
    p.on_match_end(report(true, 754.0));  // a won match of 12 min 34 s on the kitchen table with BLIKSEM
    // Takes the description, the second of the two detail lines, straight from the static
    // function, so no screen has to be open.
    auto line = [&](std::string_view id) {
        return AchievementsScreen::detail_lines(p, *achievement_by_id(id)).second;
    };
    // Whole minutes, rounded down: 754 s is 12.57 minutes and shows as 12 of 60.
    EXPECT_EQ(line("hour"), "Speel in totaal een uur   -   12 / 60");
    EXPECT_EQ(line("all_tables"), "Win op elke tafel   -   1 / 9");
    EXPECT_EQ(line("all_cars"), "Speel met elke auto   -   1 / 10");
    // An earned badge loses both the suffix after its name and the progress after its description.
    EXPECT_EQ(AchievementsScreen::detail_lines(p, *achievement_by_id("first_win")),
              (std::pair<std::string, std::string>{"EERSTE ZEGE", "Win je eerste wedstrijd"}));

    auto* s = box.open<AchievementsScreen>("achievements");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count_label()->text(), "1 / 27 BEHAALD");
    EXPECT_EQ(s->name_line()->text(), "EERSTE ZEGE");
    EXPECT_EQ(s->record_rows()[0].second->text(), "12:34");
    // Moving the focus shows the badge under it, and the longest line leaves the layout where it was.
    auto* body = dynamic_cast<eng::ui::Control*>(s->find_child("Body"));
    ASSERT_NE(body, nullptr);
    // The width with the first badge shown is the reference. Each other badge must give the same
    // one, or the layout would shift as the focus moves.
    const float width = body->combined_minimum_size().x;
    for (int i : {26, 15, 22}) {
        s->cells()[size_t(i)]->grab_focus();
        EXPECT_EQ(s->shown(), i);
        EXPECT_FLOAT_EQ(body->combined_minimum_size().x, width) << i;
    }
    // The loop ended on badge 22, so the focus goes to the last one again before its name is read.
    s->cells()[26]->grab_focus();
    EXPECT_EQ(s->name_line()->text(), "TAFELVERSLAAFD  (NOG NIET BEHAALD)");
}

TEST(AchievementsScreen, CancelClicksAndGoesBack) {
    ScreenBox box;
    box.open_service();
    ASSERT_NE(box.open<AchievementsScreen>("achievements"), nullptr);
    box.cancel();
    EXPECT_EQ(box.gone, std::vector<std::string>{"main_menu"});
    EXPECT_EQ(box.clicks, 1);
}

}  // namespace
}  // namespace pf::test
