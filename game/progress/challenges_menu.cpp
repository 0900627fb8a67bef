/*
 * Shows the challenges as a grid of cards beside a detail panel, and leads from there into the
 * match or back. The constructor builds the controls and then selects a card; later choices also
 * go through _select, which stores the id in the game's setup and refills the panel, so the two
 * stay in step. Focusing a card is enough to select it, while pressing it moves on to the start
 * button or, if it is locked, shakes it. Two input handlers add car stepping and cancel. The first
 * exit sets left_screen_, which turns away further exits and input.
 */
#include "game/progress/challenges_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/hud_format.h"
#include "game/progress/challenges.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {
constexpr float MARGIN = 36.0f;
constexpr float DETAIL_WIDTH = 420.0f;

// The parent takes ownership of the label; the returned pointer is for later text changes and is
// valid as long as the parent keeps that child.
ui::Label* add_label(ui::Control& parent, const std::string& text, int size, Color color, int outline,
                     const char* name) {
    auto l = UiKit::label(text, size, color, outline);
    l->set_name(name);
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}
}  // namespace

// The order matters: build shows total_, so the total is read first, and _select writes into
// labels that exist only after build.
ChallengesMenu::ChallengesMenu(Game& game) : ui::CanvasLayer(NODE_NAME, 1), game_(game) {
    for (const CarInfo& c : game_.record().unlocked_cars()) _car_ids.emplace_back(c.id);
    const auto at = std::find(_car_ids.begin(), _car_ids.end(), game_.setup().player_car_id());
    // A chosen car that is not among the unlocked ones falls back to position 0. The setup itself
    // keeps its old choice until the player steps to another car.
    _car_pos = at == _car_ids.end() ? 0 : int(at - _car_ids.begin());
    total_ = game_.record().total_stars();
    build();
    // The opening card is the challenge last stored in the setup, else the first open one without
    // stars, else the first of the list.
    int first = Challenges::index_of(game_.setup().challenge_id);
    if (first < 0) first = _first_unfinished();
    if (first < 0) first = 0;
    _select(first);
}

ChallengesMenu::~ChallengesMenu() = default;

int ChallengesMenu::best_of(int index) const {
    const std::string id = Challenges::LIST()[size_t(index)].get_string("id");
    auto it = game_.record().challenge_stars.find(id);
    // A challenge without a record counts as 0 stars. The clamp keeps a stored number outside 0 to
    // 3 from reaching the star display.
    return it == game_.record().challenge_stars.end() ? 0 : std::clamp(it->second, 0, Challenges::STARS_EACH);
}

bool ChallengesMenu::is_open(int index) const {
    // Works from total_, which the constructor read from the record, and does not ask the record
    // again.
    return Challenges::is_open(index, total_);
}

bool ChallengesMenu::fixed_car() const {
    return !Challenges::LIST()[size_t(_index)].get_string("car").empty();
}

// Gives -1 when each open challenge has at least one star, even if locked ones remain; the
// constructor then settles for index 0.
int ChallengesMenu::_first_unfinished() const {
    for (int i = 0; i < Challenges::count(); ++i)
        if (is_open(i) && best_of(i) == 0) return i;
    return -1;
}

void ChallengesMenu::build() {
    add_child(UiKit::backdrop());
    auto* root = add<ui::Control>("Root");
    root->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    root->mouse_filter = ui::MouseFilter::Ignore;

    auto banner = UiKit::banner("UITDAGINGEN", 52);
    banner->set_anchors_preset(ui::LayoutPreset::TopLeft);
    const Vec2 bsize = banner->combined_minimum_size();
    // With anchors at the top left, offsets are plain positions, so the right and bottom edges are
    // the start plus the measured minimum size. The size is taken before the banner is handed over
    // to root.
    banner->offset = {MARGIN, 14.0f, MARGIN + bsize.x, 14.0f + bsize.y};
    root->add_child(std::move(banner));

    auto* total = root->add<ui::HBoxContainer>("StarTotal");
    total->set_anchors_preset(ui::LayoutPreset::TopRight);
    // Anchored at the top right, negative offsets count back from the right edge: the box runs
    // from 296 to 36 units left of it, so it is 260 wide.
    total->offset = {-MARGIN - 260.0f, 22.0f, -MARGIN, 86.0f};
    total->alignment = ui::BoxContainer::Alignment::End;
    total->separation = 10.0f;
    total->mouse_filter = ui::MouseFilter::Ignore;
    auto star = UiKit::star_icon(54.0f, true);
    star->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    total->add_child(std::move(star));
    // The second number is the highest possible total, three stars for each challenge: 3 * 15 =
    // 45.
    star_total_ = add_label(
        *total, format_text(UiKit::t("%d / %d"), {int64_t(total_), int64_t(3 * Challenges::count())}), 46,
        COLOR_YELLOW, 8, "Total");

    auto* row = root->add<ui::HBoxContainer>("Main");
    row->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // Insets the full-screen row. Its top at 104 lies 18 below the star total, which ends at 86.
    row->offset = {MARGIN, 104.0f, -MARGIN, -24.0f};
    row->separation = 24.0f;
    row->mouse_filter = ui::MouseFilter::Ignore;
    auto* column = row->add<ui::VBoxContainer>("Left");
    column->separation = 12.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    build_grid(*column);
    build_rewards(*column);
    // This empty control takes the spare height and so pushes the back button to the bottom of the
    // column.
    auto* space = column->add<ui::Control>("Space");
    space->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    space->mouse_filter = ui::MouseFilter::Ignore;
    auto back = UiKit::button("TERUG", 28, 240.0f);
    back->set_name("Back");
    back->size_flags_horizontal = ui::SIZE_SHRINK_BEGIN;
    back_ = static_cast<ui::Button*>(column->add_child(std::move(back)));
    back_->pressed.connect(this, [this] { _back(); });
    build_detail(*row);
    _update_totals();
    // Comes last because it links the cards, the back button and the start button, which must all
    // exist by then.
    link_focus();
}

void ChallengesMenu::build_grid(ui::Control& column) {
    auto* grid = column.add<ui::GridContainer>("Cards");
    grid->columns = PER_ROW;
    grid->h_separation = 10.0f;
    grid->v_separation = 10.0f;
    grid->size_flags_horizontal = ui::SIZE_SHRINK_BEGIN;
    grid->mouse_filter = ui::MouseFilter::Ignore;
    for (int i = 0; i < Challenges::count(); ++i) {
        auto* card = static_cast<ui::Button*>(grid->add_child(_make_card(i)));
        // The index is captured by value, since the loop variable is gone when the signal fires.
        // Cards are stored in list order, so one index serves both _cards and LIST.
        card->focus_entered.connect(this, [this, i] { _select(i); });
        card->pressed.connect(this, [this, i] { _press_card(i); });
        _cards.push_back(card);
    }
}

void ChallengesMenu::build_detail(ui::Control& row) {
    auto* panel = row.add<ui::PanelContainer>("Detail");
    panel->style = UiKit::box(COLOR_NAVY, UiKit::NONE, COLOR_CYAN, 18.0f, 0.0f);
    panel->custom_minimum_size = Vec2(DETAIL_WIDTH, 0.0f);
    panel->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    panel->mouse_filter = ui::MouseFilter::Ignore;
    auto* lines = panel->add<ui::VBoxContainer>("Lines");
    lines->separation = 8.0f;
    lines->mouse_filter = ui::MouseFilter::Ignore;
    title_ = add_label(*lines, "", 34, COLOR_YELLOW, 6, "Title");
    title_->autowrap = true;
    meta_ = add_label(*lines, "", 20, COLOR_CYAN, 0, "Meta");
    meta_->autowrap = true;
    desc_ = add_label(*lines, "", 22, COLOR_CREAM, 0, "Description");
    desc_->autowrap = true;
    goal_ = add_label(*lines, "", 22, COLOR_YELLOW, 4, "Goal");
    goal_->autowrap = true;
    add_label(*lines, "STERREN", 22, COLOR_CYAN, 0, "StarsHeading");
    star_list_ = lines->add<ui::VBoxContainer>("StarList");
    star_list_->separation = 4.0f;
    star_list_->mouse_filter = ui::MouseFilter::Ignore;
    // Icons and texts are added in pairs, so the same position in both vectors belongs to one
    // line. The first line is for the goal, the other two for the star conditions.
    for (int k = 0; k < Challenges::STARS_EACH; ++k) {
        auto* line = star_list_->add<ui::HBoxContainer>("Star");
        line->separation = 10.0f;
        line->mouse_filter = ui::MouseFilter::Ignore;
        auto icon = UiKit::star_icon(30.0f, false);
        icon->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        star_icons_.push_back(static_cast<ui::Control*>(line->add_child(std::move(icon))));
        star_texts_.push_back(add_label(*line, "", 20, COLOR_CREAM, 0, "Text"));
    }
    // Takes the spare height, so the lock text, car row and start button sit at the bottom of the
    // panel when the texts above are short.
    auto* space = lines->add<ui::Control>("Space");
    space->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    space->mouse_filter = ui::MouseFilter::Ignore;

    lock_ = add_label(*lines, "", 22, COLOR_CREAM, 4, "Lock");
    lock_->autowrap = true;
    auto* cars = lines->add<ui::HBoxContainer>("CarRow");
    cars->separation = 10.0f;
    cars->alignment = ui::BoxContainer::Alignment::Center;
    cars->mouse_filter = ui::MouseFilter::Ignore;
    car_row_ = cars;
    // The outer lambda may capture by reference because it is used only inside this method. The
    // inner one copies step, as it runs long after this call has returned.
    auto arrow = [&](const char* text, const char* name, int step) {
        auto b = UiKit::button(text, 26, 64.0f);
        b->set_name(name);
        b->alignment = ui::HAlign::Center;
        auto* raw = static_cast<ui::Button*>(cars->add_child(std::move(b)));
        raw->pressed.connect(this, [this, step] { _step_car(step); });
        return raw;
    };
    left_ = arrow("<", "CarLeft", -1);
    car_label_ = add_label(*cars, "", 26, COLOR_CREAM, 4, "Car");
    car_label_->horizontal_alignment = ui::HAlign::Center;
    // The minimum width keeps the arrows from moving when names that fit within it change.
    car_label_->custom_minimum_size = Vec2(190.0f, 0.0f);
    car_label_->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    right_ = arrow(">", "CarRight", 1);
    auto start = UiKit::button("START", 34, 0.0f);
    start->set_name("Start");
    start->alignment = ui::HAlign::Center;
    start_ = static_cast<ui::Button*>(lines->add_child(std::move(start)));
    start_->pressed.connect(this, [this] { _play(); });
}

void ChallengesMenu::link_focus() {
    // Index of the first card in the third row. The look-up below needs more than 2 * PER_ROW
    // cards, and the loop links everything from there to the end to the back button, so it counts
    // on that row being the last.
    const int third = 2 * PER_ROW;
    back_->set_focus_neighbor(ui::SIDE_TOP, _cards[size_t(third)]);
    back_->set_focus_neighbor(ui::SIDE_RIGHT, start_);
    for (size_t i = size_t(third); i < _cards.size(); ++i)
        _cards[i]->set_focus_neighbor(ui::SIDE_BOTTOM, back_);
}

void ChallengesMenu::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // The base class runs on each entry, but the handlers and the first focus are set up once;
    // without this check a second entry would register both handlers again.
    if (entered_) return;
    entered_ = true;
    eng::InputServer& input = eng::InputServer::of(*tree());
    input.add_handler(this, eng::InputStage::ScreenEarly,
                      [this](const eng::InputEvent& ev) { return on_early_input(ev); });
    input.add_handler(this, eng::InputStage::Late,
                      [this](const eng::InputEvent& ev) { return on_late_input(ev); });
    // Focus goes to the card the constructor selected, so a focus signal from it selects the same
    // index again.
    _cards[size_t(_index)]->grab_focus();
}

void ChallengesMenu::_select(int index) {
    _index = std::clamp(index, 0, Challenges::count() - 1);
    const eng::Dictionary& ch = Challenges::LIST()[size_t(_index)];
    // Stored at once, not on start, so that a menu built later with the same setup opens on this
    // card.
    game_.setup().challenge_id = ch.get_string("id");
    title_->set_text(
        format_text(UiKit::t("%d. %s"), {int64_t(_index + 1), UiKit::t(ch.get_string("title"))}));
    const int opponents = int(ch.get_array("opponents").size());
    // A row without a difficulty counts as 1, and the clamp keeps the index inside
    // DIFFICULTY_NAMES.
    const int level = std::clamp(int(ch.get_int("difficulty", 1)), 0, int(DIFFICULTY_NAMES.size()) - 1);
    meta_->set_text(format_text(UiKit::t("%s  ·  %d %s  ·  %s"),
                                {Challenges::table_name(ch), int64_t(opponents),
                                 UiKit::t(opponents == 1 ? "TEGENSTANDER" : "TEGENSTANDERS"),
                                 UiKit::t(std::string(DIFFICULTY_NAMES[size_t(level)]))}));
    desc_->set_text(UiKit::t(ch.get_string("desc")));
    std::string goal = Challenges::goal_text(ch);
    // Rules are part of what must be achieved, so they join the goal. For "zonder_turbo" the
    // untranslated line becomes "DOEL: WIN DE RONDE  +  GEEN TURBO GEBRUIKEN". Capitals are
    // applied last, after each part has been translated.
    for (const eng::Variant& r : ch.get_array("rules")) goal += "  +  " + Challenges::cond_text(r.as_dict());
    goal_->set_text(UiKit::t("DOEL") + ": " + eng::utf8_upper(goal));
    fill_star_list(ch, best_of(_index));

    const bool open = is_open(_index);
    // Either the car row and start button show, or the lock text does. At index 10 with 9 stars
    // the lock text names 14 and 9.
    car_row_->set_visible(open);
    start_->set_visible(open);
    lock_->set_visible(!open);
    lock_->set_text(format_text(
        UiKit::t("VERGRENDELD: haal in totaal %d sterren om deze uitdaging te spelen (je hebt er %d)."),
        {int64_t(Challenges::stars_needed(_index)), int64_t(total_)}));
    _refresh_car();
    // Must follow each selection, so that left from the start button returns to the right card. It
    // matters mainly for a fixed car, because otherwise on_early_input uses left to change the
    // car.
    start_->set_focus_neighbor(ui::SIDE_LEFT, _cards[size_t(_index)]);
}

void ChallengesMenu::fill_star_list(const eng::Dictionary& ch, int best) {
    std::vector<std::string> texts{UiKit::t("Haal het doel")};
    for (const eng::Variant& s : ch.get_array("stars")) texts.push_back(Challenges::cond_text(s.as_dict()));
    // Makes the texts match the lines on screen: missing ones become empty and extra ones are
    // dropped, so the loop can index both safely.
    texts.resize(star_texts_.size());
    for (size_t k = 0; k < star_texts_.size(); ++k) {
        star_texts_[k]->set_text(texts[k]);
        star_icons_[k]->set_meta("filled", best > int(k));
        star_icons_[k]->queue_redraw();
    }
}

void ChallengesMenu::_refresh_car() {
    const std::string fixed = Challenges::LIST()[size_t(_index)].get_string("car");
    // A challenge with its own car shows that name without arrows. _car_pos is left alone, so the
    // player's choice returns on the next card that leaves the car free.
    if (!fixed.empty()) {
        car_label_->set_text(UiKit::t("AUTO") + ": " +
                             std::string(CARS[size_t(game_.car_index(fixed))].name));
        left_->hide();
        right_->hide();
        return;
    }
    // With no unlocked cars the first entry of CARS is shown, which avoids indexing an empty
    // vector.
    const std::string id = _car_ids.empty() ? std::string(CARS[0].id) : _car_ids[size_t(_car_pos)];
    car_label_->set_text(std::string(CARS[size_t(game_.car_index(id))].name));
    const bool arrows = _car_ids.size() > 1;
    left_->set_visible(arrows);
    right_->set_visible(arrows);
}

void ChallengesMenu::_step_car(int delta) {
    if (fixed_car() || _car_ids.empty()) return;
    const int n = int(_car_ids.size());
    // In C++ the remainder of a negative number is negative, hence the added n. With 4 cars,
    // stepping left from 0 gives -1, then 3; stepping right from 3 gives 4, then 0.
    _car_pos = ((_car_pos + delta) % n + n) % n;
    // The setup wants an index into CARS, while _car_pos counts unlocked cars only; the two differ
    // as soon as a locked car comes earlier in CARS.
    game_.setup().selected_car = game_.car_index(_car_ids[size_t(_car_pos)]);
    game_.play_ui_click();
    _refresh_car();
}

void ChallengesMenu::_press_card(int index) {
    // Selects first, so the code below works on the pressed card even if the press came without a
    // focus change.
    _select(index);
    if (is_open(_index)) {
        start_->grab_focus();
        return;
    }
    shake(*_cards[size_t(_index)]);
    game_.rumble(0.2, 0.3, 0.12, 40);
}

void ChallengesMenu::shake(ui::Control& card) {
    if (!tree()) return;
    // Turning about the centre needs the card's current size, so the pivot is set at each shake
    // and not when the card is made.
    card.pivot_offset = card.size() / 2.0f;
    ui::Control* c = &card;
    eng::Tween& tw = tree()->create_tween(this);
    // Each swing starts at the angle where the one before ended, so the card does not jump. Three
    // rounds of two swings end at -SHAKE_ANGLE, and a seventh step brings it back to 0.
    float from = 0.0f;
    for (int k = 0; k < 3; ++k)
        for (float to : {SHAKE_ANGLE, -SHAKE_ANGLE}) {
            tw.tween_property([c](float r) { c->rotation = r; }, from, to, SHAKE_STEP);
            from = to;
        }
    tw.tween_property([c](float r) { c->rotation = r; }, from, 0.0f, SHAKE_STEP);
}

void ChallengesMenu::_play() {
    // The lock is checked here too, not just by hiding the button. Setting left_screen_ before
    // anything else makes a second press do nothing.
    if (left_screen_ || !is_open(_index)) return;
    left_screen_ = true;
    // An empty id is passed when the challenge fixes the car or no car is unlocked, so the stepped
    // choice does not override the row's car.
    const std::string car = fixed_car() || _car_ids.empty() ? "" : _car_ids[size_t(_car_pos)];
    // The challenge has to be set up before the change of screen that leads to the match.
    game_.start_challenge(Challenges::LIST()[size_t(_index)].get_string("id"), car);
    game_.goto_screen(Arena::SCREEN);
}

void ChallengesMenu::_back() {
    if (left_screen_) return;
    left_screen_ = true;
    game_.goto_screen(BACK_SCREEN);
}

bool ChallengesMenu::on_early_input(const eng::InputEvent& ev) {
    // Left and right change the car only while the start button has focus and the challenge leaves
    // the car free; in other cases the event is passed on for normal use.
    if (left_screen_ || !tree() || !start_->has_focus() || fixed_car()) return false;
    const eng::InputMap& map = eng::InputServer::of(*tree()).map();
    int step = 0;
    if (map.event_is_action_pressed(ev, "ui_left", true))
        step = -1;
    else if (map.event_is_action_pressed(ev, "ui_right", true))
        step = 1;
    if (step == 0) return false;
    // A stick must be pushed at least STICK_STEP to either side; a weaker tilt is reported as not
    // handled.
    if (ev.type == eng::InputEvent::Type::JoyAxis && std::fabs(ev.axis_value) < STICK_STEP) return false;
    _step_car(step);
    return true;
}

bool ChallengesMenu::on_late_input(const eng::InputEvent& ev) {
    if (left_screen_ || !tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    game_.play_ui_click();
    // Cancel works in two steps: from the start button or the arrows it returns to the selected
    // card, and from elsewhere it leaves the screen.
    if (start_->has_focus() || left_->has_focus() || right_->has_focus())
        _cards[size_t(_index)]->grab_focus();
    else
        _back();
    return true;
}

}  // namespace pf
