// The boost and power-up panels of one player, and the player panels of a local multiplayer match.
#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "game/core/game.h"
#include "game/core/powerup_kinds.h"
#include "game/core/ui_kit.h"
#include "game/match/hud.h"
#include "game/match/hud_widgets.h"
#include "game/match/touch_controls.h"

namespace pf {

using eng::Color;
using eng::Vec2;
namespace ui = eng::ui;

namespace {

// Moves a colour towards white by the share `by`. The white end of the blend carries c's own
// alpha, so only the colour channels change: with by 0.25 a channel of 0.2 becomes 0.4.
Color lightened(Color c, float by) {
    return c.lerp(Color(1, 1, 1, c.a), by);
}

}  // namespace

// The panel label of the power-up table; a kind without one shows its id in capitals.
std::string Hud::hud_name(const std::string& kind) const {
    const PowerupInfo* p = find_powerup(kind);
    if (p && !p->hud.empty()) return std::string(p->hud);
    return eng::utf8_upper(kind);
}

// The value is clamped to 0..1 and scaled to the five blocks of the meter, so 0.5 is passed on as
// 2.5 blocks. Without a meter the call does nothing.
void Hud::set_boost(double v) {
    if (boost_meter_) UiKit::set_blocks(*boost_meter_, std::clamp(v, 0.0, 1.0) * 5.0);
}

// An empty kind or a share of zero or less means no power-up. That branch also forgets the stored
// kind; otherwise picking up the same kind again would look unchanged below and the panel would
// stay hidden.
void Hud::set_powerup(const std::string& kind, double frac) {
    if (!powerup_panel_) return;
    if (kind.empty() || frac <= 0.0) {
        if (powerup_panel_->visible) powerup_panel_->hide();
        powerup_kind_.clear();
        return;
    }
    // Name and visibility change only when the kind does, so repeated calls for a running power-up
    // just move the bar.
    if (kind != powerup_kind_) {
        powerup_kind_ = kind;
        powerup_name_->set_text(hud_name(kind));
        // Once the player panels stand, the single panels stay hidden for the round.
        if (players_.empty()) powerup_panel_->show();
    }
    hud::set_bar(*powerup_bar_, frac);
}

// Replaces the single panels with one panel per entry of info and fixes the touch mode. It can be
// called again: panels of an earlier call are taken down first.
void Hud::setup_players(const std::vector<HudPlayerInfo>& info, bool touch) {
    Game* g = game();
    boost_panel_->hide();
    powerup_panel_->hide();
    for (auto& [idx, p] : players_) {
        p.panel->hide();
        p.panel->queue_free();
    }
    // The entries hold plain pointers into the panels just given up, so they must go before
    // anything looks a player up again.
    players_.clear();
    for (const HudPlayerInfo& pi : info) {
        const int i = pi.index;
        const Color c = g ? g->setup().player_color(i) : PLAYER_COLORS[size_t(std::clamp(i, 0, 3))];
        auto style = UiKit::box(COLOR_NAVY, UiKit::NONE, UiKit::NONE, 24);
        style->border_width = {0, 0, 0, 6};
        style->border_color = c;
        style->content_margin = {26, 10, 30, 14};
        auto* panel = root_->add<ui::PanelContainer>("Player" + std::to_string(i + 1));
        root_->move_child(panel, top_column_->index_in_parent());  // below the banner and the menu
        panel->style = style;
        panel->mouse_filter = ui::MouseFilter::Ignore;
        // Even indices stand on the left and odd ones on the right, two to a row 150 apart:
        // indices 0 and 1 start at 30, indices 2 and 3 at 180.
        const float top = 30.0f + 150.0f * float(i / 2);
        if (i % 2 == 0) {
            panel->offset = {40, top, 40, top};
        } else {
            // Grows to the left from 180 off the right edge, clear of the pause button.
            panel->anchor = {1, 0, 1, 0};
            panel->offset = {-180, top, -180, top};
            panel->set_meta("grow_left", true);
        }
        auto* column = panel->add<ui::VBoxContainer>();
        column->separation = 6;
        column->mouse_filter = ui::MouseFilter::Ignore;
        auto* line = column->add<ui::HBoxContainer>();
        line->separation = 10;
        line->mouse_filter = ui::MouseFilter::Ignore;
        PlayerPanel p;
        p.panel = panel;
        line->add_child(UiKit::label(g ? g->setup().player_tag(i) : "P" + std::to_string(i + 1), 34, c, 8));
        std::string name = g ? g->player_name_of(i) : "";
        if (name.empty()) name = g ? g->display_name(pi.car) : std::string(CARS[0].name);
        auto name_label = UiKit::label(name, 28, COLOR_CREAM, 6);
        name_label->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        // The pointer is taken before the label moves into the row, because the unique_ptr is
        // empty afterwards. The power-up label and the meter below follow the same order.
        p.name = name_label.get();
        line->add_child(std::move(name_label));
        auto power = UiKit::label("", 24, COLOR_YELLOW, 6);
        power->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        p.powerup = power.get();
        line->add_child(std::move(power));
        auto* second = column->add<ui::HBoxContainer>();
        second->separation = 10;
        second->mouse_filter = ui::MouseFilter::Ignore;
        second->add_child(hud::bolt_icon(40));
        auto meter = UiKit::blocks(5.0, 5, Vec2(36, 28), lightened(c, 0.25f));
        meter->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        p.meter = meter.get();
        second->add_child(std::move(meter));
        players_[i] = p;
    }
    if (touch_) {
        // While locked is set, handle_input no longer switches the touch mode on a controller
        // event or a finger press, so the mode chosen here stays.
        touch_->locked = true;
        set_touch_mode(touch);
    }
}

// Gives null for an index without a panel. The pointer leads into players_, so it must not be kept
// across setup_players, which empties that map.
const Hud::PlayerPanel* Hud::player_panel(int idx) const {
    auto it = players_.find(idx);
    return it == players_.end() ? nullptr : &it->second;
}

// An index without a panel is ignored. The power-up text needs both a kind and a share above zero;
// otherwise it is emptied. A player who is out keeps the panel, dimmed to 0.45.
void Hud::set_player_state(int idx, double boost, const std::string& kind, double frac, bool alive) {
    auto it = players_.find(idx);
    if (it == players_.end()) return;
    PlayerPanel& p = it->second;
    UiKit::set_blocks(*p.meter, std::clamp(boost, 0.0, 1.0) * 5.0);
    p.powerup->set_text(!kind.empty() && frac > 0.0 ? hud_name(kind) : std::string());
    const float alpha = alive ? 1.0f : 0.45f;
    // The exact comparison works because the same two constants are what gets stored, and it saves
    // a redraw on calls that change nothing.
    if (p.panel->modulate.a != alpha) {
        p.panel->modulate.a = alpha;
        p.panel->queue_redraw();
    }
}

}  // namespace pf
