/*
 * Checks what the match display shows and for how long, mostly on a display placed straight under
 * the root with no match running. Tests call its methods directly or by name through hud_call,
 * step the tree to let animations run, then read back texts, sizes, visibility and the values
 * stored on the drawn parts. Positions are valid only after the interface root has been laid out.
 * The last tests read the English catalogue and run the display inside a real match.
 */
#include "game/match/hud.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include "engine/core/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"
#include "game/match/pause_menu.h"
#include "game/match/touch_controls.h"
#include "match_fixture.h"

using pf::Hud;
namespace ui = eng::ui;

namespace {

// Game as a service and a display straight under the root (no match scene), on a desktop without touch.
struct HudWorld : ::testing::Test {
    eng::HeadlessRunner run;
    pf::Game* game = nullptr;
    Hud* hud = nullptr;
    // The game joins first and gets a step, so it is there when the display is built. The two
    // device flags are set before the display joins the tree, so that it is built as on a desktop.
    // The layout at the end gives the controls their positions.
    void SetUp() override {
        game = static_cast<pf::Game*>(
            run.tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::test::QuietPlatform>())));
        run.step();
        auto h = std::make_unique<Hud>();
        h->mobile = false;
        h->touch_screen = false;
        hud = static_cast<Hud*>(run.tree.root()->add_child(std::move(h)));
        run.tree.ext<ui::UiRoot>().layout();
    }
    // Seconds a message stays visible, measured in frames of 1/120 s.
    double visible_for(ui::Label* label, double limit = 5.0) {
        // The limit ends the loop for a label that never hides. Frames of 1/120 s keep the
        // measuring error below the 0.02 s the tests allow.
        double t = 0;
        while (label->visible && t < limit) {
            run.step(1, 1.0 / 120);
            t += 1.0 / 120;
        }
        return t;
    }
    // Returns labels in the order they are visited. The king and duel tests rely on this: the
    // car's name comes first, then its points.
    std::vector<ui::Label*> labels_in(eng::Node* n) {
        std::vector<ui::Label*> out;
        n->visit_descendants(true, [&](eng::Node* c) {
            if (auto* l = dynamic_cast<ui::Label*>(c)) out.push_back(l);
            return true;
        });
        return out;
    }
    // Pips are drawn, not built from labels, so tests read the wins and the count stored on these
    // nodes.
    std::vector<eng::Node*> pips_in(eng::Node* n) {
        std::vector<eng::Node*> out;
        n->visit_descendants(true, [&](eng::Node* c) {
            if (c->name() == "Pips") out.push_back(c);
            return true;
        });
        return out;
    }
};

}  // namespace

// Arguments carry their type, hence the int64_t and std::string. A placeholder is filled only by
// an argument of its own kind; otherwise it stays in the text as written.
TEST(HudFormat, FillsPlaceholdersSafely) {
    EXPECT_EQ(pf::format_text("RONDE %d", {int64_t(3)}), "RONDE 3");
    EXPECT_EQ(pf::format_text("%d:%02d", {int64_t(1), int64_t(5)}), "1:05");
    EXPECT_EQ(pf::format_text("TEAM %s", {std::string("RED")}), "TEAM RED");
    EXPECT_EQ(pf::format_text("%de", {int64_t(2)}), "2e");
    // A catalogue line with more placeholders than arguments, or of the wrong kind, reads nothing extra.
    EXPECT_EQ(pf::format_text("%d : %d %s %n", {int64_t(4)}), "4 : %d %s %n");
    EXPECT_EQ(pf::format_text("%s", {int64_t(4)}), "%s");
    EXPECT_EQ(pf::format_text("100%%", {}), "100%");
}

TEST_F(HudWorld, BuildsOnLayerTenAndRunsWhilePaused) {
    EXPECT_EQ(hud->layer, 10);
    EXPECT_EQ(hud->process_mode, eng::ProcessMode::Always);
    EXPECT_EQ(hud->top_line(), "RONDE 1");
    // The meter counts in blocks, and a full one has five.
    EXPECT_DOUBLE_EQ(hud->boost_meter()->get_meta("value").as_real(), 5.0);
    EXPECT_FALSE(hud->powerup_panel()->visible);
    EXPECT_FALSE(hud->touch()->is_on());
    // Bottom to top: the pause menu covers everything, the touch drawing lies above the banner.
    EXPECT_LT(hud->banner()->index_in_parent(), hud->touch()->index_in_parent());
    EXPECT_LT(hud->touch()->index_in_parent(), hud->pause_menu()->index_in_parent());
}

// The round, the title and the free text share one line, so each call replaces what another wrote.
// hud_call returns false for a name it does not know.
TEST_F(HudWorld, TopLineKeepsTheLastTextWritten) {
    hud->hud_call("set_round", {3});
    EXPECT_EQ(hud->top_line(), "RONDE 3");
    hud->hud_call("set_title", {"KONING VAN DE TAFEL"});
    EXPECT_EQ(hud->top_line(), "KONING VAN DE TAFEL");
    hud->hud_call("set_round_text", {"1:59"});
    EXPECT_EQ(hud->top_line(), "1:59");
    EXPECT_FALSE(hud->hud_call("launch_rocket", {}));
    EXPECT_TRUE(hud->hud_call("set_horn_visible", {false}));
    EXPECT_FALSE(hud->horn_button()->visible);
}

TEST_F(HudWorld, BannerLastsItsSecondsButAtLeastPointSixFive) {
    struct Case {
        double seconds, lasts;
    };
    // 0.6 and 0.3 are both raised to 0.65, while 0.65 and longer times are kept.
    for (Case c : {Case{0.6, 0.65}, {0.3, 0.65}, {0.65, 0.65}, {1.5, 1.5}, {2.0, 2.0}}) {
        hud->show_banner("GO!", c.seconds);
        // A banner starts at 0.4 of its size and grows, so this is the state directly after the
        // call.
        EXPECT_FLOAT_EQ(hud->banner()->scale.x, 0.4f);
        EXPECT_NEAR(visible_for(hud->banner()), c.lasts, 0.02) << c.seconds;
    }
}

TEST_F(HudWorld, ANewBannerReplacesTheOldOneAtOnce) {
    hud->show_banner("3", 1.0);
    // Half a second in, the growth is over and the first banner still has half a second left. That
    // remainder must not hide the new text, so the full 1.5 s are measured from the second call.
    run.step(30);
    EXPECT_NEAR(hud->banner()->scale.x, 1.0f, 0.05f);
    hud->hud_call("show_banner", {"2"});  // default 1.5 s
    EXPECT_EQ(hud->banner()->text(), "2");
    EXPECT_FLOAT_EQ(hud->banner()->scale.x, 0.4f);
    EXPECT_FLOAT_EQ(hud->banner()->modulate.a, 1.0f);
    EXPECT_NEAR(visible_for(hud->banner()), 1.5, 0.02);
}

// Width the banner's text takes on screen: its widest line with the outline on both sides and the lean.
float banner_width(const ui::Label& l, int extra_size = 0) {
    // A label without a font of its own is measured in the italic font of the interface kit.
    const auto f = l.font ? l.font : pf::UiKit::font_italic();
    const int size = l.font_size + extra_size;
    // The outline counts on both sides. The letters lean, so the top of the text reaches further
    // sideways by SKEW times the ascent.
    return f->string_width(l.displayed_text(), size) + 2.0f * float(l.outline_size) +
           pf::UiKit::SKEW * f->ascent(size);
}

TEST_F(HudWorld, ABannerStaysInsideTheScreenAndShrinksOnlyWhenItMust) {
    ui::UiRoot& root = run.tree.ext<ui::UiRoot>();
    struct Case {
        eng::Vec2 window;
        std::string text;
    };
    const std::string winner =
        pf::format_text(pf::UiKit::t("%s WINT DE RONDE!"), {std::string("SPRINKHAAN")});
    for (const Case& c : {Case{{1280, 720}, winner}, Case{{844, 390}, winner}, Case{{720, 1280}, winner},
                          Case{{1280, 720}, "P1 " + winner + " " + winner}, Case{{720, 1280}, "GO!"}}) {
        // The window is set first, because the banner's size is chosen against the width the
        // screen has when it is shown.
        root.fit_to_window(c.window);
        hud->show_banner(c.text, 1.0);
        const float room = root.viewport_size.x - 2.0f * Hud::SCREEN_MARGIN;
        EXPECT_LE(banner_width(*hud->banner()), room) << c.text << " at " << c.window.x;
        EXPECT_LE(hud->banner()->font_size, Hud::BANNER_SIZE);
        // For a shrunken banner one size larger must no longer fit. Without this check a banner
        // that was always tiny would pass.
        if (hud->banner()->font_size < Hud::BANNER_SIZE) {
            EXPECT_GT(banner_width(*hud->banner(), 1), room) << "shrinks no more than it must: " << c.text;
        }
    }
    // Shown after the long texts, so a size left over from a shrunken banner would be noticed
    // here.
    hud->show_banner("3", 0.6);
    EXPECT_EQ(hud->banner()->font_size, Hud::BANNER_SIZE) << "a text that fits keeps its size";
}

// Any label may be the leftover, so the whole display is searched at the end and not just the
// current banner.
TEST_F(HudWorld, TheCountdownLeavesNoTraceOfItsBanners) {
    // The match's own rhythm: round banner, three digits 0.65 s apart, "GO!", then a fall.
    hud->show_banner("RONDE 1", 1.0);
    // 132 frames are 1.1 s, just past the banner's 1.0 s.
    run.step(132, 1.0 / 120);
    for (const char* digit : {"3", "2", "1"}) {
        hud->show_banner(digit, 0.6);
        // 78 frames are 0.65 s, the shortest time a banner is shown, so each digit is replaced
        // right as it ends.
        run.step(78, 1.0 / 120);
    }
    hud->show_banner("GO!", 0.7);
    // Only 0.5 s of the 0.7 s, so the next banner cuts this one off while it is still showing. The
    // 2.5 s after that one outlast its 1.2 s.
    run.step(60, 1.0 / 120);
    hud->show_banner("PLOFRAND!", 1.2);
    run.step(300, 1.0 / 120);
    EXPECT_FALSE(hud->banner()->visible);
    EXPECT_FLOAT_EQ(hud->banner()->modulate.a, 0.0f);
    for (ui::Label* l : labels_in(hud))
        for (const char* text : {"3", "2", "1", "GO!", "PLOFRAND!"})
            EXPECT_FALSE(l->is_visible_in_tree() && l->text() == text)
                << "a second label still shows " << text;
}

// The top column (round banner, scores, toast) never overlaps the corner panels and buttons and stays on
// screen, whatever the window and the length of the top line.
TEST_F(HudWorld, TheTopClusterKeepsClearOfTheCornersOnEveryScreen) {
    ui::UiRoot& root = run.tree.ext<ui::UiRoot>();
    game->match().match_cars = {"rally", "taxi", "tractor", "buggy"};
    hud->set_scores({{"rally", 2}});
    hud->show_toast("SPRINKHAAN IS WEG: DE COMPUTER RIJDT");
    // Sizes and scale can depend on the layout before, so a few rounds of step and layout let them
    // come to rest before anything is measured.
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            run.step(1);
            root.layout();
        }
    };
    root.fit_to_window({1280, 720});
    settle();
    EXPECT_FLOAT_EQ(hud->top_column()->scale.x, 1.0f) << "the game's own screen keeps the full size";
    for (eng::Vec2 window : {eng::Vec2(1280, 720), eng::Vec2(844, 390), eng::Vec2(1024, 768)})
        for (const char* title :
             {"RONDE 1", "KONING VAN DE TAFEL", "RONDE 3/3 - ROOD 2 : 2 BLAUW - GOUDEN GOAL"})
            for (bool multi : {false, true}) {
                SCOPED_TRACE(std::string(title) + " at " + std::to_string(int(window.x)) +
                             (multi ? " with player panels" : ""));
                // Brings in the player panels, which take the place of the single boost panel.
                // That panel then stays hidden for the rest of the loop.
                if (multi) hud->setup_players({{0, "rally"}, {1, "taxi"}}, false);
                root.fit_to_window(window);
                hud->set_title(title);
                settle();
                // The parent of the pause button spans the screen, so its rectangle gives the
                // edges in the same units as the rest.
                const ui::Rect2 screen = hud->pause_button()->parent_control()->global_rect();
                std::vector<ui::Control*> corners = {hud->pause_button(), hud->horn_button()};
                if (multi)
                    for (int i : {0, 1}) corners.push_back(hud->player_panel(i)->panel);
                else
                    corners.push_back(hud->boost_panel());
                // The round line is the first child of the top column.
                auto* round = dynamic_cast<ui::Control*>(hud->top_column()->child(0));
                for (ui::Control* top : {round, static_cast<ui::Control*>(hud->scores_row()),
                                         static_cast<ui::Control*>(hud->toast())}) {
                    const ui::Rect2 r = top->global_rect();
                    // Half a pixel of play for rounding.
                    EXPECT_GE(r.position.x, screen.position.x - 0.5f);
                    EXPECT_LE(r.end().x, screen.end().x + 0.5f);
                    // Hidden corners do not count, as nothing can cover them.
                    for (ui::Control* c : corners)
                        EXPECT_FALSE(c->is_visible_in_tree() && r.intersects(c->global_rect()))
                            << top->name() << " covers " << c->name() << " " << r.position.x << ".."
                            << r.end().x << " vs " << c->global_rect().position.x << ".."
                            << c->global_rect().end().x;
                }
            }
}

// With the touch controls on, the turbo button stands high on the right: the banner, the score row and the
// toast keep clear of its disc at every window.
TEST_F(HudWorld, TheTopClusterKeepsClearOfTheTouchTurboButton) {
    ui::UiRoot& root = run.tree.ext<ui::UiRoot>();
    game->match().match_cars = {"rally", "taxi", "tractor", "buggy"};
    hud->set_scores({{"rally", 2}});
    hud->set_title("RONDE 1");
    hud->show_toast("SPRINKHAAN IS WEG: DE COMPUTER RIJDT");
    // Turns the touch drawing on although the display was built for a desktop; the pads need it to
    // be visible.
    hud->touch()->set_on(true);
    for (eng::Vec2 window : {eng::Vec2(1280, 720), eng::Vec2(844, 390), eng::Vec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        root.fit_to_window(window);
        for (int i = 0; i < 3; ++i) {
            run.step(1);
            root.layout();
        }
        ASSERT_TRUE(hud->touch()->is_visible_in_tree());
        auto* round = dynamic_cast<ui::Control*>(hud->top_column()->child(0));
        for (const pf::TouchControls::Pad& pad : hud->touch()->pads()) {
            // The pads are in interface units; the rectangles on screen are window pixels.
            const ui::Rect2 disc((pad.centre - eng::Vec2(pad.radius)) * root.content_scale,
                                 eng::Vec2(2 * pad.radius) * root.content_scale);
            // The disc is tested by the square around it, which is slightly stricter than the
            // circle.
            for (ui::Control* top : {round, static_cast<ui::Control*>(hud->scores_row()),
                                     static_cast<ui::Control*>(hud->toast())})
                EXPECT_FALSE(top->global_rect().intersects(disc)) << top->name() << " under " << pad.key;
        }
    }
}

TEST_F(HudWorld, AToastHoldsTwoSecondsAndFadesAndANewOneRestartsIt) {
    hud->show_toast("EEN", pf::COLOR_YELLOW);
    EXPECT_EQ(hud->toast()->font_color, pf::COLOR_YELLOW);
    // Two seconds at full strength and 0.4 s of fading.
    EXPECT_NEAR(visible_for(hud->toast()), 2.4, 0.02);
    hud->show_toast("EEN");
    // The first toast would have 0.9 s left. The second must get its full 2.4 s, its own colour
    // and full opacity.
    run.step(90);  // 1.5 s in
    hud->hud_call("show_toast", {"TWEE", pf::COLOR_CYAN});
    EXPECT_EQ(hud->toast()->text(), "TWEE");
    EXPECT_EQ(hud->toast()->font_color, pf::COLOR_CYAN);
    EXPECT_FLOAT_EQ(hud->toast()->modulate.a, 1.0f);
    EXPECT_NEAR(visible_for(hud->toast()), 2.4, 0.02);
}

TEST_F(HudWorld, ScoreChipsForTheMatchCarsOrTheWholeCatalogue) {
    // With no match cars set, the row falls back to the catalogue's ten.
    game->match().match_cars.clear();
    hud->set_scores({});
    EXPECT_EQ(hud->scores_row()->child_count(), 10);
    game->match().match_cars = {"rally", "pickup", "buggy", "van"};
    hud->hud_call("set_scores", {eng::Dictionary{{"pickup", 2}, {"van", 5}}});
    ASSERT_EQ(hud->scores_row()->child_count(), 4);
    auto pips = pips_in(hud->scores_row());
    ASSERT_EQ(pips.size(), 4u);
    // Chips follow the order of match_cars, not that of the scores. The rally is missing from the
    // scores and shows 0.
    EXPECT_EQ(pips[0]->get_meta("wins").as_int(), 0);
    EXPECT_EQ(pips[1]->get_meta("wins").as_int(), 2);
    EXPECT_EQ(pips[3]->get_meta("wins").as_int(), 5);
    EXPECT_EQ(pips[3]->get_meta("count").as_int(), game->rounds_to_win());
}

TEST_F(HudWorld, TeamPanelsFaceTheScoreBetweenThem) {
    game->setup().mode = "multi";
    game->setup().multi_mode = "teams";
    // The inner array is the first argument, holding both scores. Passed without that wrapping,
    // the two numbers would arrive as separate arguments, which the next test covers.
    hud->hud_call("set_team_scores", eng::Array{eng::Variant(eng::Array{4, 1})});
    ASSERT_EQ(hud->scores_row()->child_count(), 3);
    auto* middle = dynamic_cast<ui::Label*>(hud->scores_row()->child(1));
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->text(), "4 : 1");
    auto pips = pips_in(hud->scores_row());
    ASSERT_EQ(pips.size(), 2u);
    // The stored wins stay 4 although there are 3 pips; the number is not cut to fit.
    EXPECT_EQ(pips[0]->get_meta("wins").as_int(), 4);  // more wins than pips lights them all
    EXPECT_EQ(pips[0]->get_meta("count").as_int(), 3);
    // Red shows name then pips, blue pips then name.
    auto* red_row = hud->scores_row()->child(0)->child(0);
    auto* blue_row = hud->scores_row()->child(2)->child(0);
    EXPECT_EQ(red_row->child(1)->name(), "Pips");
    EXPECT_EQ(blue_row->child(0)->name(), "Pips");
    EXPECT_EQ(static_cast<ui::Label*>(red_row->child(0))->text(), "TEAM ROOD");
}

// Two plain numbers must give the same result as one array of two, because callers by name may
// pass either shape.
TEST_F(HudWorld, TeamScoresAlsoArriveFlattened) {
    hud->hud_call("set_team_scores", eng::Array{2, 0});
    EXPECT_EQ(static_cast<ui::Label*>(hud->scores_row()->child(1))->text(), "2 : 0");
}

// Two cars give panel, score, panel, with the counts in the order of match_cars: the rally has no
// entry and reads 0. A single car gets one panel and no score between.
TEST_F(HudWorld, DuelPanelsShowTheCountsOnlyForTwoCars) {
    game->match().match_cars = {"rally", "taxi"};
    hud->set_duel_scores({{"taxi", 2}});
    ASSERT_EQ(hud->scores_row()->child_count(), 3);
    EXPECT_EQ(static_cast<ui::Label*>(hud->scores_row()->child(1))->text(), "0 : 2");
    game->match().match_cars = {"rally"};
    hud->set_duel_scores({});
    EXPECT_EQ(hud->scores_row()->child_count(), 1);
}

// The points change often, so the panels are kept and only their values are written anew. Going
// over to another kind of score replaces the row.
TEST_F(HudWorld, KingPanelsShowWholePointsAndRebuildOnlyWhenNeeded) {
    game->match().match_cars = {"rally", "pickup", "buggy", "van"};
    hud->hud_call("set_king_points", {eng::Dictionary{{"rally", 150.0}, {"pickup", 37.9}}});
    ASSERT_EQ(hud->scores_row()->child_count(), 4);
    EXPECT_TRUE(hud->scores_hold_king());
    eng::Node* first = hud->scores_row()->child(0);
    auto texts = labels_in(first);
    ASSERT_EQ(texts.size(), 2u);
    // Fractions are cut off, not rounded: 37.9 reads "37". The bar is full at 100 points, so 150
    // stays at 1.0 and 50 gives 0.5.
    EXPECT_EQ(texts[1]->text(), "150");
    EXPECT_EQ(labels_in(hud->scores_row()->child(1))[1]->text(), "37");
    eng::Node* bar = first->find_child("Bar");
    EXPECT_DOUBLE_EQ(bar->get_meta("frac").as_real(), 1.0);
    hud->set_king_points({{"rally", 50.0}});
    EXPECT_EQ(hud->scores_row()->child(0), first) << "same panels, new values";
    EXPECT_DOUBLE_EQ(bar->get_meta("frac").as_real(), 0.5);
    // The pickup is missing from the new points and falls back to 0 rather than keeping its 37.
    EXPECT_EQ(labels_in(hud->scores_row()->child(1))[1]->text(), "0");
    hud->set_scores({});
    EXPECT_FALSE(hud->scores_hold_king());
}

// Car names cut or built into other texts are cut from the name in the game's language, not the Dutch one.
TEST_F(HudWorld, KingAndDuelTagsNameTheCarsInTheGamesLanguage) {
    eng::Translation& tr = run.tree.ext<eng::Translation>();
    std::string err;
    // The catalogue is loaded into the tree's own translation, the one the display uses, and the
    // language is set before the panels are built.
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    game->match().match_cars = {"tractor", "rally"};
    hud->set_king_points({{"tractor", 10.0}});
    EXPECT_EQ(labels_in(hud->scores_row()->child(0))[0]->text(), "FARMER");
    EXPECT_EQ(labels_in(hud->scores_row()->child(1))[0]->text(), "LIGHTNING");
    hud->set_duel_scores({});
    EXPECT_EQ(labels_in(hud->scores_row()->child(0))[0]->text(), "FARMER");
}

TEST_F(HudWorld, RaceRowsArePooledAndHiddenWhenNotGiven) {
    // One car's line as the match sends it by name: place, lap, gate, direction of the arrow, and
    // whether the car has finished.
    auto row = [](int pos, bool done) {
        eng::Dictionary d{{"label", "P1"}, {"color", pf::COLOR_CYAN},
                          {"pos", pos},    {"lap", 2},
                          {"laps", 3},     {"gate", 4},
                          {"angle", 0.5},  {"done", done}};
        return eng::Variant(d);
    };
    hud->hud_call(
        "set_race_info",
        eng::Array{eng::Variant(eng::Array{row(1, false), row(2, false), row(3, false), row(4, true)})});
    ASSERT_EQ(hud->race_rows().size(), 4u);
    const auto& r0 = hud->race_rows()[0];
    EXPECT_EQ(r0.place->text(), "1e");
    EXPECT_EQ(r0.lap->text(), "RONDE 2/3");
    EXPECT_EQ(r0.gate->text(), "POORT 4");
    EXPECT_TRUE(r0.arrow->visible);
    // A finished car has no next gate, so its gate text is empty and its arrow hidden.
    const auto& done = hud->race_rows()[3];
    EXPECT_EQ(done.lap->text(), "FINISH!");
    EXPECT_EQ(done.gate->text(), "");
    EXPECT_FALSE(done.arrow->visible);
    eng::Node* first_panel = r0.panel;
    // Two rows after four: the first two panels are used again, the others are hidden but kept for
    // when they are needed.
    hud->hud_call("set_race_info", eng::Array{row(1, false), row(2, false)});  // the flattened shape too
    ASSERT_EQ(hud->race_rows().size(), 4u);
    EXPECT_EQ(hud->race_rows()[0].panel, first_panel);
    EXPECT_TRUE(hud->race_rows()[1].panel->visible);
    EXPECT_FALSE(hud->race_rows()[2].panel->visible);
    EXPECT_FALSE(hud->race_rows()[3].panel->visible);
    hud->set_race_info({});
    for (const auto& r : hud->race_rows()) EXPECT_FALSE(r.panel->visible);
    hud->set_scores({});  // another setter takes the row: the panel comes back new
    // set_scores removed the race panels from the row, so the old pool must not be used again. It
    // starts over with the one row given.
    hud->set_race_info({pf::RaceHudRow{}});
    EXPECT_EQ(hud->race_rows().size(), 1u);
    EXPECT_EQ(hud->scores_row()->child_count(), 1);
}

TEST_F(HudWorld, PowerUpPanelShowsTheKindAndItsTime) {
    hud->set_powerup("magnet", 0.5);
    EXPECT_TRUE(hud->powerup_panel()->visible);
    EXPECT_EQ(hud->powerup_name()->text(), "MAGNEET");
    EXPECT_DOUBLE_EQ(hud->powerup_bar()->get_meta("frac").as_real(), 0.5);
    // No kind hides the panel even with time left, and further down a kind with no time left hides
    // it too.
    hud->set_powerup("", 0.5);
    EXPECT_FALSE(hud->powerup_panel()->visible);
    hud->set_powerup("rocket", 0.2);
    // A kind the display has no name for is shown as its id in capitals.
    EXPECT_EQ(hud->powerup_name()->text(), "ROCKET");
    hud->hud_call("set_powerup", {"magnet", 0.0});
    EXPECT_FALSE(hud->powerup_panel()->visible);
}

TEST_F(HudWorld, BoostIsClampedToFiveBlocks) {
    struct Case {
        double boost, blocks;
    };
    // Boost runs from 0 to 1 and is shown as five blocks: 0.5 gives 2.5, while 1.3 and -0.2 are
    // held at 5 and 0.
    for (Case c : {Case{1.3, 5.0}, {-0.2, 0.0}, {0.5, 2.5}, {1.0, 5.0}}) {
        hud->set_boost(c.boost);
        EXPECT_DOUBLE_EQ(hud->boost_meter()->get_meta("value").as_real(), c.blocks) << c.boost;
    }
}

TEST_F(HudWorld, PlayerPanelsReplaceTheSinglePanels) {
    pf::PlayerEntry one, two;
    one.car = "rally";
    two.index = 1;
    two.car = "taxi";
    game->setup().players = {one, two};
    hud->hud_call("setup_players", {eng::Array{eng::Dictionary{{"index", 0}, {"car", "rally"}},
                                               eng::Dictionary{{"index", 1}, {"car", "taxi"}}},
                                    false});
    EXPECT_FALSE(hud->boost_panel()->visible);
    ASSERT_TRUE(hud->player_panel(0) && hud->player_panel(1));
    EXPECT_EQ(hud->player_panel(2), nullptr);
    // Locked while several players share the screen.
    EXPECT_TRUE(hud->touch()->locked);
    // The arguments are player, boost, power-up, time left and whether the car is still in play.
    // 0.4 of the boost is 2 blocks, and the last false dims the panel to 0.45.
    hud->hud_call("set_player_state", {1, 0.4, "tires", 0.3, false});
    const Hud::PlayerPanel* p = hud->player_panel(1);
    EXPECT_DOUBLE_EQ(p->meter->get_meta("value").as_real(), 2.0);
    EXPECT_EQ(p->powerup->text(), "SUPERBANDEN");
    EXPECT_FLOAT_EQ(p->panel->modulate.a, 0.45f);
    // With no time left the power-up's name goes, even though its kind is still passed.
    hud->set_player_state(1, 1.0, "tires", 0.0, true);
    EXPECT_EQ(p->powerup->text(), "");
    EXPECT_FLOAT_EQ(p->panel->modulate.a, 1.0f);
    hud->set_player_state(3, 1.0, "", 0.0, true);  // no panel: nothing
    hud->set_powerup("magnet", 1.0);
    EXPECT_FALSE(hud->powerup_panel()->visible) << "single panels stay hidden for the round";
}

// touch_horn is a running count, so the test compares with the value before and not with a fixed
// number.
TEST_F(HudWorld, HornPressCountsOnceAndNotWhilePaused) {
    const int before = game->touch().touch_horn;
    hud->hud_call("press_horn", {});
    EXPECT_EQ(game->touch().touch_horn, before + 1);
    EXPECT_DOUBLE_EQ(hud->horn_look_left(), 0.15);
    // 12 frames are 0.2 s, longer than the 0.15 s the button looks pressed.
    run.step(12);
    EXPECT_DOUBLE_EQ(hud->horn_look_left(), 0.0);
    hud->set_paused(true);
    hud->press_horn();
    EXPECT_EQ(game->touch().touch_horn, before + 1);
}

TEST_F(HudWorld, PausingStopsTheGameOnlyOffline) {
    std::vector<bool> toggles;
    hud->pause_toggled.connect([&](bool p) { toggles.push_back(p); });
    // Touch input is held down on purpose: pausing has to release it, or the car would drive on
    // with the old values after the menu closes.
    game->touch().touch_steer = 0.5;
    game->touch().touch_throttle = 1;
    game->touch().touch_boost = true;
    hud->hud_call("set_paused", {true});
    EXPECT_TRUE(hud->is_paused());
    EXPECT_TRUE(run.tree.paused);
    EXPECT_EQ(game->touch().touch_throttle, 0);
    EXPECT_FALSE(game->touch().touch_boost);
    EXPECT_DOUBLE_EQ(game->touch().touch_steer, 0.0);
    hud->set_paused(false);
    EXPECT_FALSE(run.tree.paused);
    // Online, the menu opens but the tree runs on. The signal goes out all the same, hence three
    // entries in toggles.
    game->setup().net_online = true;
    hud->set_paused(true);
    EXPECT_TRUE(hud->is_paused());
    EXPECT_FALSE(run.tree.paused) << "a LAN match runs on behind the menu";
    EXPECT_EQ(toggles, (std::vector<bool>{true, false, true}));
}

TEST_F(HudWorld, ThePauseButtonTogglesWithAPrimaryClick) {
    ui::UiRoot& root = run.tree.ext<ui::UiRoot>();
    // Without a layout the button has no valid position to click.
    root.layout();
    const eng::Vec2 at = hud->pause_button()->global_rect().center();
    // The button stands 40 from the right and 30 from the top. It is 110 wide and high, so its
    // centre is 55 further in.
    EXPECT_NEAR(at.x, 1280 - 40 - 55, 0.5);
    EXPECT_NEAR(at.y, 30 + 55, 0.5);
    // The press alone toggles the pause; no release is needed.
    root.handle_event(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, true, at));
    EXPECT_TRUE(hud->is_paused());
    // The menu layer now takes every pointer press: the pause button beneath cannot be reached.
    root.handle_event(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, false, at));
    // If this press still reached the button, it would close the menu again.
    root.handle_event(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, true, at));
    EXPECT_TRUE(hud->is_paused());
}

// Uses a translation of its own, without a tree or display. A key without a line comes back
// unchanged, so a result that equals the key means the line is missing.
TEST(HudCatalogue, EnglishLinesLoadForTheDisplaysTexts) {
    eng::Translation tr;
    std::string err;
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    for (const char* key :
         {"RONDE %d", "POORT %d", "PAUZE", "VERDER", "TEAMS WISSELEN", "OPNIEUW", "STOPPEN", "ACHTERUIT",
          "MAGNEET", pf::PauseMenu::HINT_REFUSED, "RONDE 1", "PLOFRAND!", "GEDUWD! +1", "%s WINT DE RONDE!",
          "TEAM %s WINT DE RONDE!", "GELIJKSPEL!", "RONDE %d - ROOD %d : %d BLAUW", "RONDE %d - %d : %d"})
        EXPECT_NE(tr.translate_for("en", key), key) << key;
    EXPECT_EQ(pf::format_text(tr.translate_for("en", "RONDE %d"), {int64_t(2)}), "ROUND 2");
}

// The match fills some of these formats with printf: an English line must keep the placeholders of its key,
// in order, and a key given twice makes the whole file unreliable.
TEST(HudCatalogue, EnglishLinesKeepTheirPlaceholdersAndNoKeyRepeats) {
    std::ifstream in(std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po");
    ASSERT_TRUE(in);
    // Gives the text between the first and last quote of a line that begins with head, or "\x01"
    // for other lines. An empty text is a valid answer, since the file's header has an empty
    // msgid, so it cannot also stand for "no match".
    auto quoted = [](const std::string& line, const char* head) {
        const size_t from = line.find('"');
        return line.rfind(head, 0) == 0 && from != std::string::npos
                   ? line.substr(from + 1, line.rfind('"') - from - 1)
                   : std::string("\x01");
    };
    // Joins the placeholders of a text in order: "RONDE %d - %d : %d" gives "%d%d%d", and a width
    // as in "%02d" is kept.
    auto placeholders = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == '%') {
                // Skips the digits of a width and takes the letter after them. Moving i on to j
                // means the second sign of "%%" does not start another placeholder.
                size_t j = i + 1;
                while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
                if (j < s.size()) out += s.substr(i, j - i + 1);
                i = j;
            }
        return out;
    };
    std::set<std::string> keys;
    std::string line, key;
    while (std::getline(in, line)) {
        // A msgstr belongs to the last msgid read, so key is kept between lines. Lines without a
        // translation are passed over.
        if (std::string id = quoted(line, "msgid "); id != "\x01") {
            key = id;
            EXPECT_TRUE(keys.insert(key).second) << "given twice: " << key;
        } else if (std::string str = quoted(line, "msgstr "); str != "\x01" && !str.empty()) {
            EXPECT_EQ(placeholders(str), placeholders(key)) << key << " -> " << str;
        }
    }
    // Guards against a file that opens but yields hardly any keys, where the checks above would
    // pass without testing much.
    EXPECT_GT(keys.size(), 100u);
}

// The display is installed before the match starts, so that the arena has it as its hud. From
// there the texts are compared with what the arena itself holds.
TEST(HudInMatch, TheMatchSceneDrivesTheDisplay) {
    pf::test::MatchWorld world;
    Hud::install(world.run.tree);
    world.start();
    world.run.step(3);
    pf::Arena* arena = world.arena();
    ASSERT_TRUE(arena);
    auto* hud = dynamic_cast<Hud*>(arena->hud);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->top_line(), "RONDE 1");
    EXPECT_EQ(hud->scores_row()->child_count(), int(world.game->match().match_cars.size()));
    world.run.step(60);
    ASSERT_FALSE(arena->banners().empty());  // the countdown
    // Compares with the latest banner the arena recorded, so the test does not depend on which
    // digit the countdown has reached.
    EXPECT_EQ(hud->banner()->text(), arena->banners().back());
    hud->set_paused(true);
    // The clock has to stand still through 30 frames and then move again, which shows that closing
    // the menu really lets the tree go on.
    const double clock = arena->_time;
    world.run.step(30);
    EXPECT_DOUBLE_EQ(arena->_time, clock) << "the match clock stands while the menu is open";
    hud->set_paused(false);
    world.run.step(30);
    EXPECT_GT(arena->_time, clock);
    hud->on_focus_lost(true);
    EXPECT_FALSE(hud->is_paused()) << "a desktop only lets go of the touch input";
    // The flag is read when focus is lost, so switching it here is enough to act as a phone.
    hud->mobile = true;
    hud->on_focus_lost(true);
    EXPECT_TRUE(hud->is_paused()) << "a phone sent to the background pauses the match";
}
