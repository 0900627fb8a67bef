// The challenges menu's cards and its reward strip.
#include <algorithm>

#include "engine/core/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"
#include "game/progress/challenges.h"
#include "game/progress/challenges_menu.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {
constexpr Vec2 CARD{144.0f, 112.0f};
constexpr Color FAINT{1.0f, 1.0f, 1.0f, 0.4f};
constexpr Color FAINT_EDGE{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Color GLOW{1.0f, 0.82f, 0.1f, 0.5f};
constexpr size_t LONG_TITLE = 12;

// Moves each colour channel the fraction `by` of its way to white and keeps the alpha, so for `by`
// in 0..1 no channel passes 1: with 0.14 a channel at 0.5 becomes 0.57.
Color lighter(Color c, float by) {
    return Color(c.r + (1.0f - c.r) * by, c.g + (1.0f - c.g) * by, c.b + (1.0f - c.b) * by, c.a);
}

// With `glow` the shadow has no offset and spreads 16 units evenly round the card as a halo;
// without it a 4-unit shadow drops 4 units down.
std::shared_ptr<ui::StyleBoxFlat> card_box(Color bg, Color edge, float border, bool glow) {
    auto box = std::make_shared<ui::StyleBoxFlat>();
    box->bg_color = bg;
    box->set_corner_radius_all(14.0f);
    box->corner_detail = 6;
    box->set_border_width_all(border);
    box->border_color = edge;
    box->skew = Vec2(UiKit::SKEW * 0.5f, 0.0f);
    box->shadow_color = glow ? GLOW : UiKit::SHADOW;
    box->shadow_size = glow ? 16.0f : 4.0f;
    box->shadow_offset = glow ? Vec2(0.0f) : Vec2(0.0f, 4.0f);
    return box;
}

// The parent takes ownership of the label; the returned pointer is only for adjusting it
// afterwards and must not be deleted.
ui::Label* add_label(ui::Control& parent, const std::string& text, int size, Color color, int outline,
                     const char* name) {
    auto l = UiKit::label(text, size, color, outline);
    l->set_name(name);
    l->horizontal_alignment = ui::HAlign::Center;
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}
}  // namespace

// `i` counts from 0 and must be a row of Challenges::LIST(), while the node name and the number
// shown count from 1: row 0 becomes "Card_1". Lock and stars are read once here, so a card keeps
// the look it was made with. The caller receives the card outside any parent and has to add it.
std::unique_ptr<ui::Button> ChallengesMenu::_make_card(int i) {
    const eng::Dictionary& ch = Challenges::LIST()[size_t(i)];
    const bool open = is_open(i);
    const int stars = best_of(i);
    auto card = std::make_unique<ui::Button>("", "Card_" + std::to_string(i + 1));
    card->focus_mode = ui::FocusMode::All;
    card->focus_on_hover = true;
    card->custom_minimum_size = CARD;
    const Color base = open ? COLOR_NAVY : COLOR_NAVY_DARK;
    // Three stars give a yellow edge, one or two a cyan one and none a faint one; the border is 4
    // wide as soon as there is a star, else 3.
    const Color edge = stars >= 3 ? COLOR_YELLOW : stars > 0 ? COLOR_CYAN : FAINT_EDGE;
    card->style_normal = card_box(base, edge, stars > 0 ? 4.0f : 3.0f, false);
    // Hover, press and focus share this one box, so a later change made through any of the three
    // pointers shows in all of them.
    auto lit = card_box(lighter(base, 0.14f), COLOR_YELLOW, 7.0f, true);
    card->style_hover = lit;
    card->style_pressed = lit;
    card->style_focus = lit;

    auto* lines = card->add<ui::VBoxContainer>("Lines");
    lines->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    lines->offset = {8.0f, 6.0f, -8.0f, -6.0f};
    lines->separation = 0.0f;
    lines->alignment = ui::BoxContainer::Alignment::Center;
    // The lines cover nearly the whole button, so they must ignore the mouse or they would take
    // the clicks meant for the card.
    lines->mouse_filter = ui::MouseFilter::Ignore;
    add_label(*lines, format_text("%d", {int64_t(i + 1)}), 22, open ? COLOR_CYAN : FAINT, 0, "Number");
    // Translated here, so that the fitting below measures the text that shows.
    const std::string title = UiKit::t(ch.get_string("title"));
    // The length is taken with utf8_length because a byte count would make accented titles seem
    // longer. Up to 12 starts at size 20, from 13 at 17; the fitting below then works to 144 - 18
    // = 126 units, just inside the 128 left between the side offsets.
    auto* name = add_label(*lines, title, eng::utf8_length(title) > LONG_TITLE ? 17 : 20,
                           open ? COLOR_CREAM : FAINT, 4, "Title");
    // The longest titles shrink a little more rather than run over the card's edge.
    name->font_size = UiKit::fit_size(*name, name->font_size, CARD.x - 18.0f);
    // Both branches add the last line under the title: an open card gets its table and stars, a
    // locked one the star total that opens it.
    if (open) {
        add_label(*lines, Challenges::table_name(ch), 14, FAINT, 0, "Table");
        auto row = UiKit::star_row(stars, 24.0f);
        row->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
        lines->add_child(std::move(row));
    } else {
        auto* lock = lines->add<ui::HBoxContainer>("Lock");
        lock->alignment = ui::BoxContainer::Alignment::Center;
        lock->separation = 6.0f;
        lock->mouse_filter = ui::MouseFilter::Ignore;
        lock->add_child(UiKit::lock_icon(26.0f, FAINT));
        add_label(*lock, format_text(UiKit::t("%d STERREN"), {int64_t(Challenges::stars_needed(i))}), 16,
                  FAINT, 0, "Needs");
    }
    return card;
}

// Colours the chips from `total_`, so that has to be set before this runs. The label for the next
// reward starts empty and gets its text from _update_totals(), which therefore has to come after
// this. The chips are not recoloured there.
void ChallengesMenu::build_rewards(ui::Control& column) {
    next_reward_ = add_label(column, "", 22, COLOR_CREAM, 6, "NextReward");
    next_reward_->horizontal_alignment = ui::HAlign::Left;
    auto* strip = column.add<ui::GridContainer>("Rewards");
    strip->columns = 3;
    strip->h_separation = 8.0f;
    strip->v_separation = 6.0f;
    strip->size_flags_horizontal = ui::SIZE_SHRINK_BEGIN;
    strip->mouse_filter = ui::MouseFilter::Ignore;
    for (const RewardInfo& r : Challenges::REWARDS) {
        // Reaching the exact number counts, the same boundary as the `<=` in _update_totals(), so
        // a yellow chip is not also announced as the next reward.
        const bool reached = total_ >= r.stars;
        auto* chip = strip->add<ui::PanelContainer>("Reward_" + std::string(r.id));
        auto style = UiKit::box(reached ? COLOR_YELLOW : COLOR_NAVY_DARK, UiKit::NONE, UiKit::NONE, 10.0f);
        style->content_margin = {10, 3, 10, 3};
        chip->style = style;
        chip->mouse_filter = ui::MouseFilter::Ignore;
        auto* line = chip->add<ui::HBoxContainer>("Line");
        line->separation = 6.0f;
        line->mouse_filter = ui::MouseFilter::Ignore;
        auto star = UiKit::star_icon(20.0f, true);
        star->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        line->add_child(std::move(star));
        add_label(*line, format_text(UiKit::t("%d  %s"), {int64_t(r.stars), UiKit::t(std::string(r.name))}),
                  17, reached ? COLOR_NAVY : COLOR_CREAM, 0, "Text");
        chips_.push_back(chip);
    }
}

// Announces the first reward in table order that lies above the total, which is the nearest one as
// long as REWARDS ascends by stars. A total of 7 with the next reward at 10 reads as 3 to go.
void ChallengesMenu::_update_totals() {
    for (const RewardInfo& r : Challenges::REWARDS) {
        if (r.stars <= total_) continue;
        next_reward_->set_text(
            format_text(UiKit::t("VOLGENDE BELONING: %s BIJ %d STERREN (NOG %d)"),
                        {UiKit::t(std::string(r.name)), int64_t(r.stars), int64_t(r.stars - total_)}));
        return;
    }
    // Comes into play when the loop found no reward above the total.
    next_reward_->set_text(UiKit::t("ALLE GARAGE-BELONINGEN VRIJGESPEELD!"));
}

}  // namespace pf
