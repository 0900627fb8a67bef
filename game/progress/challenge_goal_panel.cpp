// The tracker's goal panel: what the challenge asks, how far the player has come, and the rules, at the
// top centre on a layer of its own below the in-match display.
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/hud.h"
#include "game/match/hud_format.h"
#include "game/progress/challenge_tracker.h"
#include "game/progress/challenges.h"
#include "game/progress/format_real.h"

namespace pf {

namespace ui = eng::ui;

namespace {
// Below the display's round banner and score row, until the display says where those are.
constexpr float PANEL_TOP = 178.0f;
// Added below the point the display reports as the lower end of its banner.
constexpr float PANEL_GAP = 8.0f;
}  // namespace

// Builds the nodes with empty texts; refresh_panel fills them, so it has to run after this. The
// stored pointers refer to nodes held by the tree under this tracker.
void ChallengeTracker::build_panel() {
    auto* layer = add<ui::CanvasLayer>("GoalLayer");
    layer->layer = PANEL_LAYER;
    auto* top = layer->add<ui::CenterContainer>("GoalTop");
    top->set_anchors_and_offsets_preset(ui::LayoutPreset::TopWide);
    // Left, top, right and bottom, measured from the anchors along the top edge.
    top->offset = {0.0f, PANEL_TOP, 0.0f, PANEL_TOP + 10.0f};
    top->mouse_filter = ui::MouseFilter::Ignore;
    panel_top_ = top;
    panel_ = top->add<ui::PanelContainer>("GoalPanel");
    panel_->style = UiKit::box(eng::Color(COLOR_NAVY.r, COLOR_NAVY.g, COLOR_NAVY.b, 0.86f), UiKit::NONE,
                               COLOR_CYAN, 14.0f, 0.0f);
    panel_->mouse_filter = ui::MouseFilter::Ignore;
    auto* column = panel_->add<ui::VBoxContainer>("Lines");
    column->separation = 2.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    const int sizes[3] = {30, 26, 22};
    const eng::Color colours[3] = {COLOR_YELLOW, COLOR_CREAM, COLOR_CYAN};
    // One label for each line, in the order refresh_panel writes them: goal, progress, rules.
    for (int i = 0; i < 3; ++i) {
        auto l = UiKit::label("", sizes[i], colours[i], i == 0 ? 6 : 4);
        l->set_name(i == 0 ? "Goal" : i == 1 ? "Progress" : "Rules");
        l->horizontal_alignment = ui::HAlign::Center;
        lines_[i] = static_cast<ui::Label*>(column->add_child(std::move(l)));
    }
}

// Runs each frame, since the banner can move at any moment during the match.
void ChallengeTracker::_process(double) {
    place_panel();
}

// The display moves its banner aside for the corner panels, so the panel follows the banner rather than
// the middle of the screen.
void ChallengeTracker::place_panel() {
    auto* hud = dynamic_cast<Hud*>(arena_.hud);
    // The cast gives null both for a missing display and for one that is no Hud. The panel then
    // stays where it was last put.
    if (!panel_top_ || !hud || !tree()) return;
    const eng::Vec2 under = hud->under_banner();
    // A height of zero or less counts as no position yet, which leaves the panel at PANEL_TOP.
    if (under.y <= 0.0f) return;
    // The container spans the screen width, so its middle moves by giving left and right the same
    // offset. With a viewport 1920 wide and a banner at x = 900, both become -60 and the width is
    // unchanged.
    const float shift = under.x - tree()->ext<ui::UiRoot>().viewport_size.x * 0.5f;
    const float top = under.y + PANEL_GAP;
    panel_top_->offset = {shift, top, shift, top + 10.0f};
}

std::string ChallengeTracker::progress_text() const {
    const std::string type = goal_type();
    const int64_t need = goal_value();
    std::string line;
    // Types without a branch, "win" among them, show the elapsed time. "survive" counts down in
    // whole seconds, rounded up: 45 needed and 12.3 passed leaves 32.7, shown as 33. The small
    // amount taken off before rounding keeps a clock of 12.9999999 from showing 33 where 32 is
    // due.
    if (type == "ko")
        line = format_text(UiKit::t("PLOFRAND GEDUWD: %d / %d"), {int64_t(kos), need});
    else if (type == "pocket")
        line = format_text(UiKit::t("IN DE POCKET: %d / %d"), {int64_t(pockets), need});
    else if (type == "vise")
        line = format_text(UiKit::t("BANKSCHROEF: %d / %d"), {int64_t(vise_kos), need});
    else if (type == "survive")
        line = format_text(UiKit::t("NOG %d SECONDEN"),
                           {int64_t(std::max(0.0, std::ceil(double(need) - time - 1e-6)))});
    else
        line = format_real(UiKit::t("TIJD: %.1f s"), time);
    // Time limits are shown here beside the progress; refresh_panel leaves them out of the rules
    // line, so they appear once.
    for (const eng::Variant& r : ch.get_array("rules")) {
        const eng::Dictionary& rule = r.as_dict();
        if (rule.get_string("type") == "time")
            line += "   ·   " + format_text(UiKit::t("LIMIET %d s"), {rule.get_int("value")});
    }
    // Reaching a "survive" goal ends the attempt in the same step, so its countdown needs no such
    // prefix.
    if (goal_done && type != "survive") line = UiKit::t("DOEL GEHAALD!") + "  " + line;
    return line;
}

void ChallengeTracker::refresh_panel() {
    // The labels are made together, so the first tells whether build_panel has run.
    if (!lines_[0]) return;
    lines_[0]->set_text(UiKit::t("DOEL") + ": " + eng::utf8_upper(Challenges::goal_text(ch)));
    lines_[1]->set_text(progress_text());
    std::string rules;
    for (const eng::Variant& r : ch.get_array("rules")) {
        const eng::Dictionary& rule = r.as_dict();
        if (rule.get_string("type") == "time") continue;
        if (!rules.empty()) rules += "  ·  ";
        // Upper-casing goes through the UTF-8 helper because texts may hold letters of more than
        // one byte.
        rules += eng::utf8_upper(Challenges::cond_text(rule));
    }
    lines_[2]->set_text(rules);
    // Hidden when there is nothing but time limits or no rule at all, so no empty line is shown.
    lines_[2]->set_visible(!rules.empty());
}

}  // namespace pf
