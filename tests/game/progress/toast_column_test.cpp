// Notices queue and show one at a time for 3.2 s each, over pauses and changes of screen; badges.
#include <gtest/gtest.h>

#include "engine/ui/control.h"
#include "game/core/catalog.h"
#include "game/progress/badge.h"
#include "tests/game/progress/progress_fixture.h"

namespace pf {
namespace {

using test::ProgressBox;
using test::report;

// Title of the notice on display, or a dash when there is none, so that an empty column can be
// compared like any other state.
std::string showing(ProgressBox& box) {
    ToastColumn& c = *box->toasts();
    return c.showing() ? c.current_toast().title : std::string("-");
}

// One finished daily raises three notices at once: the first shows and two wait. With 3.2 s each
// they should change at 3.2, 6.4 and 9.6 s, and the checks fall shortly before or after those
// moments.
TEST(ToastColumnTest, DailyPaintAndAchievementShowInOrderOverPauseAndScreenChange) {
    ProgressBox box;
    box.date = "2025-01-07";  // a "play 3" day: three lost matches unlock nothing else
    box.start();
    // Stops the test early if the table gives this fixed date another task, since three lost
    // matches would then not complete it.
    ASSERT_EQ(box->daily_def().id, "d_play3");
    box.tree->register_screen("one", [] { return std::make_unique<eng::Node>("One"); });
    box.tree->register_screen("two", [] { return std::make_unique<eng::Node>("Two"); });
    box.tree->change_screen("one");
    box.advance(0.1);
    for (int i = 0; i < 3; ++i) box->on_match_end(report(false, 0.0));
    EXPECT_EQ(showing(box), "DAGELIJKSE UITDAGING GEHAALD!");
    EXPECT_EQ(box->toasts()->waiting(), 2u);
    EXPECT_EQ(box->toasts()->layer, 110);

    box.advance(1.0);
    // The notice has run 1.0 s here. The 2.0 s under pause bring it to 3.0, still short of 3.2,
    // and the next 0.4 s must end it although the tree is still paused.
    box.tree->paused = true;
    box.advance(2.0);
    EXPECT_EQ(showing(box), "DAGELIJKSE UITDAGING GEHAALD!");
    box.advance(0.4);  // 3.4 s in
    EXPECT_EQ(showing(box), "NIEUWE LAK: ZUURSTOK");
    box.tree->change_screen("two");
    box.advance(3.2);  // 6.6 s
    EXPECT_EQ(showing(box), "PRESTATIE: ELKE DAG");
    box.tree->paused = false;
    // The third notice began at 6.4 s, so it still shows at 9.5 and is gone at 9.7, leaving the
    // column empty.
    box.advance(2.9);  // 9.5 s
    EXPECT_EQ(showing(box), "PRESTATIE: ELKE DAG");
    box.advance(0.2);  // 9.7 s
    EXPECT_EQ(showing(box), "-");
    EXPECT_EQ(box->toasts()->waiting(), 0u);
}

TEST(ToastColumnTest, ANoticeFadesInHoldsAndFadesOut) {
    ProgressBox box;
    box.start();
    box->toast("A", "b");
    eng::ui::Control* panel = box->toasts()->current();
    ASSERT_NE(panel, nullptr);
    // Fully transparent before the first frame has run, so the notice cannot flash up at full
    // strength.
    EXPECT_FLOAT_EQ(panel->modulate.a, 0.0f);
    box.advance(0.3);
    EXPECT_FLOAT_EQ(panel->modulate.a, 1.0f);
    box.advance(2.6);
    // At 2.9 s the fade out has begun but the notice still exists, so the panel pointer may be
    // read. After the next step only the column is asked.
    EXPECT_LT(panel->modulate.a, 1.0f);
    box.advance(0.4);
    EXPECT_FALSE(box->toasts()->showing());
}

// The radius is 0.4 of the size, so 96 gives 38.4 and 50 gives 20. An empty or unknown shape is
// drawn as a circle, and the minimum size is the full size both ways.
TEST(Badge, SizeAndShape) {
    struct Case {
        const char* shape;
        float size;
        const char* drawn;
        double radius;
    };
    const Case cases[] = {
        {"star", 96, "star", 38.4},
        {"shield", 72, "shield", 28.8},
        {"", 104, "circle", 41.6},
        {"hexagon", 50, "circle", 20.0},
    };
    for (const Case& c : cases) {
        auto badge = badge_control(c.shape, COLOR_YELLOW, c.size, false);
        EXPECT_EQ(badge->get_meta("shape").as_string(), c.drawn) << c.shape;
        EXPECT_NEAR(badge->get_meta("radius").as_real(), c.radius, 1e-4) << c.shape;
        EXPECT_EQ(badge->custom_minimum_size, eng::Vec2(c.size)) << c.shape;
        EXPECT_EQ(badge->mouse_filter, eng::ui::MouseFilter::Ignore);
    }
}

}  // namespace
}  // namespace pf
