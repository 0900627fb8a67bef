// The scores row of the in-match display: score chips, team panels, duel panels, king panels or the race
// panel; the operation that fills the row decides which.
#include <algorithm>
#include <cmath>

#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/hud.h"
#include "game/match/hud_format.h"
#include "game/match/hud_widgets.h"

namespace pf {

using eng::Color;
using eng::Vec2;
namespace ui = eng::ui;

namespace {

// The first `count` letters of a UTF-8 text, never cutting one in two.
std::string first_letters(const std::string& text, size_t count) {
    // `at` counts bytes while `letters` counts characters. Each turn steps over a lead byte and
    // then over its continuation bytes, those of the form 10xxxxxx. For "één" with count 2 it
    // passes two pairs of bytes and stops at 4.
    size_t at = 0;
    for (size_t letters = 0; at < text.size() && letters < count; ++letters) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    // A text with fewer letters than asked for comes back whole, since `at` then stops at its end.
    return text.substr(0, at);
}

// The shared look of the row's panels. With an edge_width of 0 no border is set and `edge` is
// ignored, which is why some callers pass a default Color.
std::shared_ptr<ui::StyleBoxFlat> chip_style(Color edge, float edge_width) {
    auto s = UiKit::box(COLOR_NAVY, UiKit::NONE, UiKit::NONE, 12);
    s->content_margin = {22, 8, 22, 8};
    if (edge_width > 0) {
        s->border_width = {0, 0, 0, edge_width};
        s->border_color = edge;
    }
    return s;
}

// Hands the child to the parent and returns a plain pointer for later updates. The pointer does
// not own the child and is good only while the child exists. Shrinking to the centre lines up
// pieces of different heights.
template <class T>
T* put(ui::Control* parent, std::unique_ptr<T> child) {
    T* raw = child.get();
    raw->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    parent->add_child(std::move(child));
    return raw;
}

// The caller receives the panel and, through `row`, the box inside it to fill. That inner pointer
// stays valid when the panel is moved into a parent, because moving a unique_ptr does not move the
// control it owns.
std::unique_ptr<ui::PanelContainer> panel_with_row(std::shared_ptr<ui::StyleBoxFlat> style, float separation,
                                                   ui::HBoxContainer** row) {
    auto panel = std::make_unique<ui::PanelContainer>("Chip");
    panel->style = std::move(style);
    panel->mouse_filter = ui::MouseFilter::Ignore;
    panel->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    *row = panel->add<ui::HBoxContainer>();
    (*row)->separation = separation;
    (*row)->mouse_filter = ui::MouseFilter::Ignore;
    return panel;
}

}  // namespace

// The king items and race rows point at widgets inside this row, so they are dropped together with
// the children. Resetting king_mark_ and race_panel_ also makes set_king_points and set_race_info
// build their panels anew instead of updating ones that have left the row.
void Hud::clear_scores_row() {
    king_mark_ = false;
    king_items_.clear();
    race_panel_ = nullptr;
    race_rows_.clear();
    while (scores_row_ && scores_row_->child_count() > 0) scores_row_->remove_child(scores_row_->child(0));
}

// One car's chip: a dot, ringed for a human's car, then the player's tag in multiplayer, then the
// win pips. Without a game it falls back to the first catalogue car and the default number of
// rounds.
std::unique_ptr<ui::PanelContainer> Hud::score_chip(const std::string& car_id, int wins) {
    Game* g = game();
    const CarInfo& car = CARS[size_t(g ? g->car_index(car_id) : 0)];
    const int player = g ? g->setup().player_index_of(car_id) : -1;
    auto style = chip_style(Color(), 0);
    style->shadow_size = 3;
    ui::HBoxContainer* row = nullptr;
    auto panel = panel_with_row(style, 8, &row);
    put(row, hud::car_dot(car.color, player >= 0));
    if (g && g->setup().is_multi() && player >= 0)
        put(row, UiKit::label(g->setup().player_tag(player), 26, g->setup().player_color(player), 6));
    put(row, hud::pips(g ? g->rounds_to_win() : ROUNDS_TO_WIN, wins));
    return panel;
}

// Rebuilds the whole row on each call. The list of cars, not the score map, decides which chips
// appear and in what order: a car without an entry shows 0 wins, and an entry for a car outside
// the list is not shown.
void Hud::set_scores(const std::map<std::string, int>& scores) {
    clear_scores_row();
    Game* g = game();
    std::vector<std::string> ids;
    if (g && !g->match().match_cars.empty())
        ids = g->match().match_cars;
    else
        for (const CarInfo& c : CARS) ids.emplace_back(c.id);
    for (const std::string& id : ids) {
        auto it = scores.find(id);
        scores_row_->add_child(score_chip(id, it == scores.end() ? 0 : it->second));
    }
}

// A coloured tag beside its pips. The left side of a pairing puts the tag first and the right side
// the pips, so both sets of pips face the score in the middle.
std::unique_ptr<ui::PanelContainer> Hud::side_panel(const std::string& tag, Color color, int wins,
                                                    bool pips_first, int tag_size) {
    Game* g = game();
    ui::HBoxContainer* row = nullptr;
    auto panel = panel_with_row(chip_style(color, 5), 10, &row);
    auto name = UiKit::label(tag, tag_size, color, 8);
    auto marks = hud::pips(g ? g->rounds_to_win() : ROUNDS_TO_WIN, wins);
    if (pips_first) {
        put(row, std::move(marks));
        put(row, std::move(name));
    } else {
        put(row, std::move(name));
        put(row, std::move(marks));
    }
    return panel;
}

void Hud::set_team_scores(int red, int blue) {
    clear_scores_row();
    const int counts[2] = {red, blue};
    for (int team = 0; team < 2; ++team) {
        // Only the team name goes through the translation here; the word before it is fixed.
        const std::string tag = "TEAM " + UiKit::t(std::string(TEAM_NAMES[size_t(team)]));
        scores_row_->add_child(side_panel(tag, TEAM_COLORS[size_t(team)], counts[team], team == 1, 30));
        // The middle label is added after the first panel so that it lands between the two. With
        // red 2 and blue 1 the untranslated format gives "2 : 1".
        if (team == 0)
            put(scores_row_, UiKit::label(format_text(UiKit::t("%d : %d"), {int64_t(red), int64_t(blue)}), 36,
                                          COLOR_CREAM, 10));
    }
}

// Shows the first two cars of the match with their score between them. Without a game the row is
// left empty, as there is no list of cars to take them from.
void Hud::set_duel_scores(const std::map<std::string, int>& scores) {
    clear_scores_row();
    Game* g = game();
    if (!g) return;
    // The end is capped at the list's own size, so a match with one car or none copies just what
    // is there.
    std::vector<std::string> ids(
        g->match().match_cars.begin(),
        g->match().match_cars.begin() + std::min<size_t>(2, g->match().match_cars.size()));
    std::vector<int> wins;
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        const CarInfo& car = CARS[size_t(g->car_index(id))];
        const int player = g->setup().player_index_of(id);
        // A human's car takes the player's colour and label, any other car its catalogue colour
        // and display name.
        const Color color = player >= 0 ? g->setup().player_color(player) : car.color;
        const std::string tag = player >= 0 ? g->player_label(player) : g->display_name(id);
        auto it = scores.find(id);
        wins.push_back(it == scores.end() ? 0 : it->second);
        scores_row_->add_child(side_panel(tag, color, wins.back(), i == 1, 28));
        // The middle score must be added before the second panel, when `wins` holds only the first
        // car's count. The second count is therefore looked up ahead of its own turn. With a
        // single car there is no score to show.
        if (i == 0 && ids.size() == 2) {
            auto other = scores.find(ids[1]);
            const int w2 = other == scores.end() ? 0 : other->second;
            put(scores_row_, UiKit::label(format_text(UiKit::t("%d : %d"), {int64_t(wins[0]), int64_t(w2)}),
                                          36, COLOR_CREAM, 10));
        }
    }
}

// Builds one panel per car the first time, or when the number of children no longer matches the
// cars; otherwise it only updates bars and numbers. The row must hold nothing but these panels for
// that count to work.
void Hud::set_king_points(const std::map<std::string, double>& points) {
    Game* g = game();
    if (!g) return;
    if (!king_mark_ || scores_row_->child_count() != int(g->match().match_cars.size())) {
        clear_scores_row();
        king_mark_ = true;
        for (const std::string& id : g->match().match_cars) {
            const CarInfo& car = CARS[size_t(g->car_index(id))];
            const int player = g->setup().player_index_of(id);
            // Player tags and colours are used only in multiplayer. Elsewhere even the human's car
            // shows its name, cut to nine letters, in its catalogue colour.
            const bool human_tag = g->setup().is_multi() && player >= 0;
            const Color color = human_tag ? g->setup().player_color(player) : car.color;
            const std::string tag =
                human_tag ? g->setup().player_tag(player) : first_letters(g->display_name(id), 9);
            ui::HBoxContainer* row = nullptr;
            auto panel = panel_with_row(chip_style(Color(), 0), 10, &row);
            put(row, UiKit::label(tag, 24, color, 6));
            KingItem item;
            item.car_id = id;
            item.bar = put(row, hud::bar(Vec2(90, 22), Color(1, 1, 1, 0.12f), color, 0.0));
            item.number = put(row, UiKit::label("0", 24, COLOR_CREAM, 6));
            // A minimum width keeps the panel from changing size with each change of digits, as
            // long as the number fits in it.
            item.number->custom_minimum_size.x = 44;
            king_items_.push_back(item);
            scores_row_->add_child(std::move(panel));
        }
    }
    for (KingItem& item : king_items_) {
        auto it = points.find(item.car_id);
        const double p = it == points.end() ? 0.0 : it->second;
        // The bar shows the share of KING_TARGET and stays full beyond it. The number drops its
        // fraction instead of rounding, so 9.9 points read as 9 and a whole point appears only
        // once it is earned.
        hud::set_bar(*item.bar, std::clamp(p / KING_TARGET, 0.0, 1.0));
        item.number->set_text(std::to_string(int64_t(std::trunc(p))));
    }
}

// Adds an empty row to race_panel_, which must exist by now, and returns pointers to its parts.
// Texts, colours and the arrow's angle are filled in by set_race_info.
Hud::RaceRow Hud::make_race_row() {
    RaceRow r;
    ui::HBoxContainer* row = nullptr;
    auto panel = panel_with_row(chip_style(COLOR_YELLOW, 5), 14, &row);
    r.panel = panel.get();
    r.tag = put(row, UiKit::label("", 28, COLOR_CREAM, 8));
    r.place = put(row, UiKit::label("", 40, COLOR_YELLOW, 10));
    r.lap = put(row, UiKit::label("", 28, COLOR_CREAM, 8));
    r.gate = put(row, UiKit::label("", 24, COLOR_CYAN, 6));
    r.arrow = put(row, hud::direction_arrow(COLOR_YELLOW));
    panel->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    race_panel_->add_child(std::move(panel));
    return r;
}

// Updates the race rows in place. Children are removed from the last to the first, so a removal
// does not shift the indices still to be visited.
void Hud::set_race_info(const std::vector<RaceHudRow>& rows) {
    // Everything but the race panel leaves the row; the panel is made again when another setter took it.
    for (int i = scores_row_->child_count() - 1; i >= 0; --i)
        if (scores_row_->child(i) != race_panel_) scores_row_->remove_child(scores_row_->child(i));
    // Any king panels have just left the row, so their pointers go too, and the next
    // set_king_points has to build again.
    king_mark_ = false;
    king_items_.clear();
    if (!race_panel_) {
        race_rows_.clear();
        race_panel_ = scores_row_->add<ui::VBoxContainer>("RacePanel");
        race_panel_->separation = 6;
        race_panel_->mouse_filter = ui::MouseFilter::Ignore;
    }
    while (race_rows_.size() < rows.size()) race_rows_.push_back(make_race_row());
    // The list of rows grows but does not shrink here. After a call with four rows, one with two
    // hides the last two and keeps them for later use.
    for (size_t i = 0; i < race_rows_.size(); ++i) {
        RaceRow& r = race_rows_[i];
        r.panel->set_visible(i < rows.size());
        if (i >= rows.size()) continue;
        const RaceHudRow& d = rows[i];
        // The cast relies on make_race_row having given the panel a flat style from chip_style;
        // another kind of style there would break it.
        auto* style = static_cast<ui::StyleBoxFlat*>(r.panel->style.get());
        if (style->border_color != d.color) {
            // The colour is written straight into the style, so the panel has to be told to
            // redraw. The tag's font colour below needs the same.
            style->border_color = d.color;
            r.panel->queue_redraw();
        }
        r.tag->set_text(d.label);
        if (r.tag->font_color != d.color) {
            r.tag->font_color = d.color;
            r.tag->queue_redraw();
        }
        r.tag->set_visible(!d.label.empty());
        // The placeholder ends at the d and the e is plain text, so place 2 reads "2e" when the
        // format is untranslated.
        r.place->set_text(format_text(UiKit::t("%de"), {int64_t(d.pos)}));
        r.lap->set_text(d.done ? "FINISH!"
                               : format_text(UiKit::t("RONDE %d/%d"), {int64_t(d.lap), int64_t(d.laps)}));
        r.gate->set_text(d.done ? "" : format_text(UiKit::t("POORT %d"), {int64_t(d.gate)}));
        // The arrow's draw callback reads these two values by name, so the names must match those
        // in direction_arrow.
        r.arrow->set_meta("angle", d.angle);
        r.arrow->set_meta("color", d.color);
        r.arrow->set_visible(!d.done);
        r.arrow->queue_redraw();
    }
}

}  // namespace pf
