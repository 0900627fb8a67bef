/*
 * Shows the tournament's standings and sends the player on from them. The constructor builds
 * everything from the game's state as it stands then; rows_ and title_ keep the shown texts and do
 * not follow later changes. done() chooses the title, the label of the next button and the way
 * next() goes. stop() and next() share left_, so only the first of them takes effect.
 */
#include "game/screens/standings.h"

#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/screens/screen_names.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

constexpr Color GAIN_GREEN = Color::hex(0x7cf08a);
constexpr int CELL_SIZE = 28;

// A filled circle in a car's colour, before its name.
class Dot : public ui::Control {
  public:
    explicit Dot(Color c) : ui::Control("Dot"), color_(c) {
        mouse_filter = ui::MouseFilter::Ignore;
        custom_minimum_size = Vec2(22.0f, 22.0f);
        // Keeps the dot at its own height, centred, instead of stretched to the height of the row.
        size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    }

  protected:
    // The radius is half the width: a dot of 22 by 22 is drawn around (11, 11) with radius 11.
    void _draw() override { draw_circle(size() / 2.0f, size().x / 2.0f, color_); }

  private:
    Color color_;
};

// Adds one text to a parent, which then owns the label; the returned pointer only refers to it.
ui::Label* cell(ui::Control& parent, const std::string& text, Color color, bool centred = false) {
    auto l = UiKit::label(text, CELL_SIZE, color, 5);
    l->vertical_alignment = ui::VAlign::Center;
    if (centred) l->horizontal_alignment = ui::HAlign::Center;
    l->mouse_filter = ui::MouseFilter::Ignore;
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}

}  // namespace

Standings::Standings(Game& game) : ui::CanvasLayer(NODE_NAME, 1), game_(game) {
    build();
}

// tour_index counts from 0: with three tables, index 1 gives 2 >= 3, so another table follows, and
// index 2 gives 3 >= 3, the end. An empty list counts as done too. The cast to int keeps the
// comparison signed.
bool Standings::done() const {
    return game_.tournament().tour_finished ||
           game_.tournament().tour_index + 1 >= int(game_.tournament().tour_tables.size());
}

// Goes through two lists: the position in the tour gives a table number, and that number gives the
// name in TABLES. Either one out of range yields an empty string.
std::string Standings::table_name(int at) const {
    if (at < 0 || at >= int(game_.tournament().tour_tables.size())) return "";
    const int t = game_.tournament().tour_tables[size_t(at)];
    if (t < 0 || t >= int(TABLES.size())) return "";
    return UiKit::t(std::string(TABLES[size_t(t)].name));
}

std::string Standings::title() const {
    return title_;
}

void Standings::build() {
    add_child(UiKit::backdrop());
    std::string accent;
    std::string text;
    if (done()) {
        text = "EINDSTAND";
    } else {
        text = UiKit::t("STAND NA TAFEL %d/%d");
        const std::string played = std::to_string(game_.tournament().tour_index + 1);
        const std::string all = std::to_string(game_.tournament().tour_tables.size());
        // The first replacement uses up the first mark, so the second search finds the one for the
        // total. At index 0 of three tables the Dutch text becomes "STAND NA TAFEL 1/3". A
        // translation without the marks is left as it is.
        if (size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, played);
        if (size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, all);
        // The accent names the selected table, and stays empty if the number lies outside TABLES.
        const int t = game_.setup().selected_table;
        if (t >= 0 && t < int(TABLES.size())) accent = UiKit::t(std::string(TABLES[size_t(t)].name));
    }
    title_ = accent.empty() ? text : text + " " + accent;
    auto banner = UiKit::banner(text, 64, accent);
    banner->set_name("Title");
    banner->set_position(Vec2(32.0f, 24.0f));
    add_child(std::move(banner));
    build_grid();

    auto* row = add<ui::HBoxContainer>("Buttons");
    row->set_anchors_and_offsets_preset(ui::LayoutPreset::BottomWide);
    row->offset = {0.0f, -130.0f, 0.0f, -30.0f};
    row->alignment = ui::BoxContainer::Alignment::Center;
    row->separation = 40.0f;
    row->mouse_filter = ui::MouseFilter::Ignore;
    auto add_button = [row](const std::string& text, const char* name, float width) {
        auto b = UiKit::button(text, 40, width);
        b->alignment = ui::HAlign::Center;
        b->size_flags_vertical = ui::SIZE_SHRINK_END;
        b->set_name(name);
        return static_cast<ui::Button*>(row->add_child(std::move(b)));
    };
    stop_ = add_button("STOPPEN", "Stop", 300.0f);
    // The label is fixed here, while next() asks done() again when pressed; the tour's state must
    // not change in between, or label and action would differ.
    next_ = add_button(done() ? UiKit::t("NAAR HET PODIUM")
                              : UiKit::t("VOLGENDE") + ": " + table_name(game_.tournament().tour_index + 1),
                       "Next", 520.0f);
    stop_->set_focus_neighbor(ui::SIDE_RIGHT, next_);
    next_->set_focus_neighbor(ui::SIDE_LEFT, stop_);
    stop_->pressed.connect(this, [this] { stop(); });
    next_->pressed.connect(this, [this] { next(); });
}

void Standings::build_grid() {
    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // The centring area ends 140 above the bottom edge and the button row begins at 130, which
    // leaves 10 between them.
    centre->offset = {0.0f, 120.0f, 0.0f, -140.0f};
    centre->mouse_filter = ui::MouseFilter::Ignore;
    auto* panel = centre->add<ui::PanelContainer>("Panel");
    auto box = UiKit::box(COLOR_NAVY, UiKit::NONE, COLOR_CYAN, 22.0f, 0.0f);
    box->content_margin = {36.0f, 20.0f, 36.0f, 26.0f};
    panel->style = box;
    auto* grid = panel->add<ui::GridContainer>("Grid");
    grid->columns = 5;
    grid->h_separation = 40.0f;
    grid->v_separation = 8.0f;
    grid->mouse_filter = ui::MouseFilter::Ignore;
    // Only the two number columns are centred, matching the centred cells of the rows below. Each
    // car must add exactly five children, or the following cells would slip into the wrong
    // columns.
    for (const char* head : {"#", "SPELER", "AUTO", "PUNTEN", "DEZE TAFEL"})
        cell(*grid, head, COLOR_CYAN, std::string(head) == "PUNTEN" || std::string(head) == "DEZE TAFEL");
    int place = 0;
    // Places simply count along the order the tournament returns, so cars with equal points still
    // get different places.
    for (const std::string& car : game_.tournament().tournament_standings(game_.match().match_cars)) {
        ++place;
        Row r;
        r.place = std::to_string(place) + ".";
        cell(*grid, r.place, place == 1 ? COLOR_YELLOW : COLOR_CREAM);
        const int player = game_.setup().player_index_of(car);
        // A negative index means that no player drives this car.
        if (player >= 0) {
            r.player = game_.player_label(player);
            cell(*grid, r.player, game_.setup().player_color(player));
        } else {
            r.player = "COMPUTER";
            cell(*grid, r.player, Color(1.0f, 1.0f, 1.0f, 0.7f));
        }
        const CarInfo& info = CARS[size_t(game_.car_index(car))];
        // The dot and the name share one box, so together they fill a single grid cell.
        auto* car_cell = grid->add<ui::HBoxContainer>("Car");
        car_cell->separation = 10.0f;
        car_cell->mouse_filter = ui::MouseFilter::Ignore;
        car_cell->add_child(std::make_unique<Dot>(info.color));
        r.car = std::string(info.name);
        cell(*car_cell, r.car, COLOR_CREAM);
        // Looked up with find(), so a car without an entry shows 0 and the map gains none.
        auto pts = game_.tournament().tour_points.find(car);
        r.points = std::to_string(pts == game_.tournament().tour_points.end() ? 0 : pts->second);
        cell(*grid, r.points, COLOR_YELLOW, true);
        auto gain = game_.tournament().tour_gain.find(car);
        r.gain = "+" + std::to_string(gain == game_.tournament().tour_gain.end() ? 0 : gain->second);
        cell(*grid, r.gain, GAIN_GREEN, true);
        rows_.push_back(r);
    }
}

void Standings::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    if (entered_) return;
    entered_ = true;
    // The focus waits for the next frame, and entered_ keeps a later return to the tree from
    // taking it again.
    tree()->on_next_frame(this, [this] {
        if (next_) next_->grab_focus();
    });
}

void Standings::stop() {
    // A second press, or the other button, would otherwise change screen again or move the
    // tournament on by another table.
    if (left_) return;
    left_ = true;
    game_.goto_screen(Game::MAIN_MENU);
}

void Standings::next() {
    if (left_) return;
    left_ = true;
    if (done()) {
        // From here on done() is true whatever the index.
        game_.tournament().tour_finished = true;
        const std::vector<std::string> order =
            game_.tournament().tournament_standings(game_.match().match_cars);
        // The leader of the final order becomes the winner before the victory screen is asked for;
        // with no cars the former value stays.
        if (!order.empty()) game_.match().match_winner = order.front();
        game_.goto_screen("victory");
        return;
    }
    // The tournament moves to its next table before the change to the arena is requested.
    game_.next_tournament_table();
    game_.goto_screen("arena");
}

}  // namespace pf
