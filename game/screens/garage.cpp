/*
 * Builds the garage screen: a turning 3D preview of one car, a list of cars, a tabbed grid of
 * options and cards with statistics and badges. Choosing a car goes through select_car, which
 * swaps the preview, shows either the options or the unlock rule and refills the grid through
 * set_tab. A pressed option runs from press_cell to store, which writes the game record, saves it
 * and then redraws preview and grid from that record, so the widgets hold no choices of their own.
 * The cells and their buttons are parallel lists that must be refilled together. Replaced grid
 * children are freed later, not at once, which is why focus is given back from the per-frame step.
 */
#include "game/screens/garage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/utf8.h"
#include "engine/input/input_server.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_texture.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"
#include "game/progress/achievements_table.h"
#include "game/progress/badge.h"
#include "game/progress/progress.h"
#include "game/screens/menu_game.h"
#include "game/screens/screen_names.h"
#include "game/world/car_models.h"
#include "game/world/stage_3d.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {
constexpr float CAMERA_FOV = 38.0f;
constexpr float MARGIN = 28.0f;
constexpr int BANNER_SIZE = 46;
constexpr int LIST_SIZE = 16;
constexpr float LIST_WIDTH = 250.0f;
constexpr float SIDE_WIDTH = 470.0f;
constexpr int NAME_SIZE = 44;
constexpr int TYPE_SIZE = 24;
constexpr int TAB_SIZE = 15;
constexpr int CELL_SIZE = 17;
constexpr float SWATCH = 62.0f;
constexpr int CARD_SIZE = 17;
constexpr int PAD_SIZE = 28;
constexpr float LOCKED_CELL_ALPHA = 0.55f;
constexpr Color LOCKED_CAR = Color::hex(0x5d7390);
constexpr Color BACK_RED = Color::hex(0xe53935);
constexpr Color TAB_DARK = Color::hex(0x0b1426);
constexpr Color CARD_GROUND{0.04f, 0.08f, 0.15f, 0.82f};
// The two preview animations: a newly shown car grows from 0.85 to full size, while a changed
// option makes the same car start at 1.08 and shrink back.
constexpr double POP_TIME = 0.22;
constexpr float POP_FROM = 0.85f;
constexpr double BUMP_TIME = 0.18;
constexpr float BUMP_FROM = 1.08f;
constexpr int FEEDBACK_BUZZ_MS = 40;

// Makes a new box on every call, so a caller may change the margins or style of its own box
// without touching another widget.
std::shared_ptr<ui::StyleBoxFlat> flat(Color bg, Color edge, float edge_width, float radius = 10.0f) {
    auto b = std::make_shared<ui::StyleBoxFlat>();
    b->bg_color = bg;
    b->set_corner_radius_all(radius);
    b->set_border_width_all(edge_width);
    b->border_color = edge;
    b->content_margin = {8, 6, 8, 6};
    return b;
}

ui::Label* add_label(ui::Control& parent, const std::string& text, int size, Color color, const char* name,
                     int outline = 0) {
    auto l = UiKit::label(text, size, color, outline);
    l->set_name(name);
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}

// Copies a sticker image into a UI texture. An empty image or one that is not RGBA8 gives null,
// since the copy assumes four bytes per pixel; build_cell then leaves the picture out.
std::shared_ptr<ui::UiTexture> sticker_picture(int n) {
    eng::Image img = CarModels::sticker_image(n);
    if (img.empty() || img.format() != eng::ImageFormat::RGBA8) return nullptr;
    auto tex = std::make_shared<ui::UiTexture>(img.width(), img.height(), 4);
    std::vector<uint8_t>& px = tex->edit_pixels();
    // The smaller of the two sizes bounds the copy, so it neither reads past the image nor writes
    // past the texture.
    std::memcpy(px.data(), img.data(), std::min(px.size(), img.byte_size()));
    return tex;
}

// A look for every state of a cell: the selected one keeps its yellow edge whatever has the focus.
void style_cell(ui::Button& b, Color bg, Color text, bool selected, bool swatch, float right_room = 0.0f) {
    // A selected swatch gets an edge of 6, a selected text cell 4 and any unselected cell 0. Hover
    // raises that to at least 4, so an unselected cell still shows a cyan edge under the pointer.
    const float edge = selected ? (swatch ? 6.0f : 4.0f) : 0.0f;
    auto normal = flat(bg, COLOR_YELLOW, edge);
    auto hover = flat(bg, COLOR_CYAN, std::max(edge, 4.0f));
    // The pressed look shares the hover box, so setting the margin on these two covers pressed as
    // well.
    if (right_room > 0.0f)
        normal->content_margin[ui::SIDE_RIGHT] = hover->content_margin[ui::SIDE_RIGHT] = right_room;
    b.style_normal = normal;
    b.style_hover = hover;
    b.style_pressed = b.style_hover;
    b.style_focus = flat(Color(0, 0, 0, 0), COLOR_CYAN, 4.0f);
    // A selected text cell also turns its text yellow. A swatch keeps its given text colour,
    // because its ground is the paint itself, and relies on the thicker edge.
    const Color shown = selected && !swatch ? COLOR_YELLOW : text;
    b.font_color = b.font_hover_color = b.font_pressed_color = b.font_hover_pressed_color =
        b.font_focus_color = shown;
}

}  // namespace

Garage::Garage(Game& game, Progress* progress)
    : ui::CanvasLayer(NODE_NAME, 1), game_(game), progress_(progress) {
    // The stored choice is forced into the car table's range, because car_id and select_car index
    // the table with it directly.
    index_ = std::clamp(game_.setup().selected_car, 0, int(CARS.size()) - 1);
    build();
}

Garage::~Garage() = default;

std::string Garage::car_id() const {
    return std::string(CARS[size_t(index_)].id);
}

bool Garage::shown_unlocked() const {
    return game_.record().is_unlocked(car_id());
}

// Bundles the unlock questions that garage_cells asks. The lambdas hold the game and progress
// pointers rather than this screen. Without a challenge catalogue a reward reports 0 stars, and
// without progress each daily paint counts as locked.
GarageLocks Garage::locks() const {
    GarageLocks l;
    Game* g = &game_;
    Progress* p = progress_;
    l.reward_open = [g](const std::string& id) { return g->reward_unlocked(id); };
    l.reward_stars = [g](const std::string& id) {
        const ChallengeCatalog* c = g->challenge_catalog();
        return c ? int(c->reward(id).get_int("stars")) : 0;
    };
    l.daily_open = [p](const std::string& id) { return p && p->daily_paint_unlocked(id); };
    return l;
}

// Makes the text on a cell from its lock. With a need of 5 a daily cell reads "5D"; with a need of
// 12 a star-locked swatch reads "12*", while another star-locked cell puts its translated name in
// front. An unlocked cell shows just its name.
std::string Garage::cell_text(const GarageCell& cell) {
    switch (cell.lock) {
        case GarageCell::Lock::Daily:
            return format_text("%dD", {int64_t(cell.need)});
        case GarageCell::Lock::Stars:
            if (cell.kind == GarageCell::Kind::Swatch) return format_text("%d*", {int64_t(cell.need)});
            return format_text(UiKit::t("%s  %d*"), {UiKit::t(cell.name), int64_t(cell.need)});
        case GarageCell::Lock::None:
            break;
    }
    return UiKit::t(cell.name);
}

// ---------------- building ----------------

void Garage::build() {
    auto* root = add<ui::Control>("Root");
    root->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    root->mouse_filter = ui::MouseFilter::Ignore;

    MenuGame menu(game_);
    auto scene = Stage3D::build(true, menu.renderer());
    // The pivot turns the turntable and the car together. The holder below it carries only the
    // car, so the size animation leaves the turntable alone.
    pivot_ = scene->add<eng::Node3D>("Pivot");
    pivot_->add_child(UiKit::turntable());
    holder_ = pivot_->add<eng::Node3D>("Holder");
    holder_->set_position(Vec3(0.0f, 0.2f, 0.0f));
    // The scene's ownership moves into the view here. The pivot and holder pointers were taken
    // before that and stay usable, since the nodes themselves do not move.
    view_ = add_menu_view(*root, std::move(scene), CAMERA_FOV);
    view_.camera->set_transform(UiKit::look(Vec3(0.35f, 2.7f, 5.9f), Vec3(0.25f, 0.6f, 0.0f)));

    auto banner = UiKit::banner("GARAGE", BANNER_SIZE);
    banner->set_position(Vec2(MARGIN, 18.0f));
    root->add_child(std::move(banner));

    build_list(*root);
    build_side(*root);
    build_cards(*root);

    auto leave = UiKit::pad_button("B", BACK_RED, "TERUG", PAD_SIZE);
    leave->set_name("Back");
    leave->anchor = {0.0f, 1.0f, 0.0f, 1.0f};
    // Measured from the bottom left corner: with a margin of 28 and a pad size of 28 the button is
    // 200 wide and 53.2 high, from 81.2 to 28 above the bottom edge.
    leave->offset = {MARGIN, -MARGIN - 1.9f * PAD_SIZE, MARGIN + 200.0f, -MARGIN};
    back_ = static_cast<ui::Button*>(root->add_child(std::move(leave)));
    back_->pressed.connect(this, [this] { back(); });

    auto hint = UiKit::label("L1 / R1: TABBLAD", 18, COLOR_CREAM, 4);
    hint->set_name("Hint");
    hint->anchor = {0.0f, 1.0f, 0.0f, 1.0f};
    hint->offset = {MARGIN + 220.0f, -MARGIN - 40.0f, MARGIN + 460.0f, -MARGIN - 10.0f};
    root->add_child(std::move(hint));
}

// Adds one button per car in table order. Which buttons get the padlock look is settled here,
// once, whereas select_car asks the record again each time a car is shown.
void Garage::build_list(ui::Control& root) {
    auto* list = root.add<ui::VBoxContainer>("CarList");
    list->separation = 2.0f;
    list->mouse_filter = ui::MouseFilter::Ignore;
    list->anchor = {0.0f, 0.0f, 0.0f, 0.0f};
    list->offset = {MARGIN, 100.0f, MARGIN + LIST_WIDTH, 100.0f};
    MenuGame menu(game_);
    for (size_t i = 0; i < CARS.size(); ++i) {
        const std::string id(CARS[i].id);
        const bool locked = !menu.is_unlocked(id);
        auto b = UiKit::button(std::string(CARS[i].name), LIST_SIZE, LIST_WIDTH);
        b->set_name("Car_" + id);
        b->custom_minimum_size.y = 1.6f * float(LIST_SIZE);
        auto* raw = static_cast<ui::Button*>(list->add_child(std::move(b)));
        if (locked) {
            UiKit::set_button_rest(*raw, LOCKED_CAR, COLOR_NAVY);
            // The leading spaces keep the name clear of the padlock placed at the left end of the
            // button.
            raw->set_text("      " + std::string(CARS[i].name));
            auto icon = UiKit::lock_icon(1.2f * float(LIST_SIZE), COLOR_YELLOW);
            icon->set_position(Vec2(14.0f, 0.8f * float(LIST_SIZE)));
            raw->add_child(std::move(icon));
        }
        const int at = int(i);
        // Moving the focus through the list is enough to show a car. The test skips the car
        // already shown, so giving its button the focus does not rebuild the preview a second
        // time.
        raw->focus_entered.connect(this, [this, at] {
            if (at != index_) select_car(at);
        });
        raw->pressed.connect(this, [this, at] { select_car(at); });
        // After the kit's own restyle, which gives every resting button cream text.
        raw->focus_exited.connect(this, [this] { mark_list(); });
        // The position in this list equals the car's index in the table; mark_list and _enter_tree
        // depend on that.
        car_buttons_.push_back(raw);
    }
}

void Garage::build_side(ui::Control& root) {
    auto* side = root.add<ui::VBoxContainer>("Side");
    side->separation = 6.0f;
    side->mouse_filter = ui::MouseFilter::Ignore;
    side->anchor = {1.0f, 0.0f, 1.0f, 0.0f};
    side->offset = {-MARGIN - SIDE_WIDTH, 18.0f, -MARGIN, 18.0f};
    name_ = add_label(*side, "", NAME_SIZE, COLOR_YELLOW, "Name", 6);
    type_ = add_label(*side, "", TYPE_SIZE, COLOR_CYAN, "Type", 4);

    auto* box = side->add<ui::PanelContainer>("Custom");
    box->style = UiKit::box(COLOR_NAVY, UiKit::NONE, COLOR_CYAN, 16.0f, 0.0f);
    box->style->content_margin = {16, 12, 22, 14};
    box->mouse_filter = ui::MouseFilter::Ignore;
    // This panel and the lock panel below take the same place in the column: select_car makes
    // exactly one of them visible.
    custom_box_ = box;
    auto* column = box->add<ui::VBoxContainer>("Column");
    column->separation = 10.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    auto* tabs = column->add<ui::HBoxContainer>("Tabs");
    tabs->separation = 4.0f;
    tabs->mouse_filter = ui::MouseFilter::Ignore;
    for (int t = 0; t < GARAGE_TAB_COUNT; ++t) {
        auto b = std::make_unique<ui::Button>(GARAGE_TABS[t].name, std::string("Tab_") + GARAGE_TABS[t].name);
        b->font = UiKit::font_italic();
        b->font_size = TAB_SIZE;
        // Tabs never take the focus, so it stays on the car list or the cells while the shoulder
        // buttons, Q and E, or the pointer change the tab.
        b->focus_mode = ui::FocusMode::None;
        b->custom_minimum_size = Vec2(0.0f, 32.0f);
        auto* raw = static_cast<ui::Button*>(tabs->add_child(std::move(b)));
        raw->pressed.connect(this, [this, t] {
            // The click sounds here and in step_tab rather than in set_tab, because set_tab also
            // runs silently to refresh the grid after a car or an option changes.
            game_.play_ui_click();
            set_tab(t);
        });
        tab_buttons_.push_back(raw);
    }
    auto grid = std::make_unique<ui::GridContainer>("Options");
    grid->h_separation = 8.0f;
    grid->v_separation = 8.0f;
    grid->mouse_filter = ui::MouseFilter::Ignore;
    grid_ = static_cast<ui::GridContainer*>(column->add_child(std::move(grid)));

    auto* lock = side->add<ui::PanelContainer>("LockPanel");
    lock->style = UiKit::box(COLOR_NAVY, UiKit::NONE, COLOR_YELLOW, 16.0f, 0.0f);
    lock->mouse_filter = ui::MouseFilter::Ignore;
    lock_panel_ = lock;
    auto* row = lock->add<ui::HBoxContainer>("Row");
    row->separation = 16.0f;
    row->mouse_filter = ui::MouseFilter::Ignore;
    auto icon = UiKit::lock_icon(84.0f, COLOR_YELLOW);
    icon->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    row->add_child(std::move(icon));
    auto* lines = row->add<ui::VBoxContainer>("Lines");
    lines->mouse_filter = ui::MouseFilter::Ignore;
    lines->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    // The order of these lines matters: select_car writes the rule to entry 1 and the progress to
    // entry 2.
    lock_lines_.push_back(add_label(*lines, "VERGRENDELD", 30, COLOR_YELLOW, "Locked", 4));
    lock_lines_.push_back(add_label(*lines, "", 20, COLOR_CREAM, "Rule"));
    lock_lines_.back()->autowrap = true;
    lock_lines_.back()->custom_minimum_size = Vec2(300.0f, 0.0f);
    lock_lines_.push_back(add_label(*lines, "", 20, COLOR_CYAN, "Progress"));
}

// Fills both cards once, from the record and progress as they stand when the screen is built.
void Garage::build_cards(ui::Control& root) {
    auto* cards = root.add<ui::HBoxContainer>("Cards");
    cards->separation = 12.0f;
    cards->mouse_filter = ui::MouseFilter::Ignore;
    cards->alignment = ui::BoxContainer::Alignment::End;
    cards->anchor = {0.0f, 1.0f, 1.0f, 1.0f};
    cards->offset = {MARGIN + 480.0f, -MARGIN - 150.0f, -MARGIN, -MARGIN};

    // Makes an empty card and returns its inner column, to which the caller adds the contents.
    auto card = [&](const char* name) {
        auto* panel = cards->add<ui::PanelContainer>(name);
        panel->style = flat(CARD_GROUND, Color(1, 1, 1, 0.12f), 2.0f, 14.0f);
        panel->style->content_margin = {16, 10, 16, 10};
        panel->mouse_filter = ui::MouseFilter::Ignore;
        panel->size_flags_vertical = ui::SIZE_SHRINK_END;
        auto* column = panel->add<ui::VBoxContainer>("Column");
        column->separation = 3.0f;
        column->mouse_filter = ui::MouseFilter::Ignore;
        return column;
    };

    ui::VBoxContainer* stats = card("Stats");
    add_label(*stats, "STATISTIEKEN", CARD_SIZE + 3, COLOR_YELLOW, "Heading", 3);
    // Looks the value up with find, so a statistic that was never recorded shows 0 and is not
    // added to the record.
    auto stat = [this](const char* key) {
        auto it = game_.record().stats.find(key);
        return it == game_.record().stats.end() ? int64_t(0) : it->second;
    };
    const std::pair<const char*, std::string> rows[] = {
        {"OVERWINNINGEN", std::to_string(stat("wins"))},
        {"WEDSTRIJDEN", std::to_string(stat("matches"))},
        {"AUTO'S PLOFRAND", std::to_string(stat("knockouts"))},
        {"TAFELS GEWONNEN",
         format_text("%d / %d", {int64_t(game_.record().tables_won.size()), int64_t(TABLES.size())})}};
    for (const auto& [label, value] : rows) {
        auto* line = stats->add<ui::HBoxContainer>(std::string("Row_") + label);
        line->separation = 14.0f;
        line->mouse_filter = ui::MouseFilter::Ignore;
        ui::Label* l = add_label(*line, label, CARD_SIZE, COLOR_CREAM, "Label");
        l->custom_minimum_size = Vec2(180.0f, 0.0f);
        ui::Label* v = add_label(*line, value, CARD_SIZE, COLOR_CYAN, "Value");
        stat_rows_.emplace_back(l, v);
    }

    ui::VBoxContainer* badges = card("Badges");
    const int unlocked = progress_ ? progress_->unlocked_count() : 0;
    badges_title_ = add_label(
        *badges, format_text(UiKit::t("PRESTATIES %d/%d"), {int64_t(unlocked), int64_t(ACHIEVEMENTS.size())}),
        CARD_SIZE + 3, COLOR_YELLOW, "Heading", 3);
    // Newest first; within one second the catalogue's order decides.
    std::vector<std::pair<int64_t, size_t>> got;
    // Without progress the list stays empty, and the row then gets the "nog geen badges" text
    // instead of badges.
    if (progress_)
        for (size_t i = 0; i < ACHIEVEMENTS.size(); ++i) {
            auto it = progress_->unlocked().find(std::string(ACHIEVEMENTS[i].id));
            if (it != progress_->unlocked().end()) got.emplace_back(it->second, i);
        }
    // The entries were gathered in catalogue order, and a stable sort keeps that order for equal
    // times. Times 100, 200 and 200 for entries 2, 5 and 7 come out as 5, 7, 2.
    std::stable_sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Cutting has to follow the sort; done earlier it would keep the first of the catalogue
    // instead of the newest.
    if (got.size() > size_t(BADGES_SHOWN)) got.resize(size_t(BADGES_SHOWN));
    auto* row = badges->add<ui::HBoxContainer>("Row");
    row->separation = 4.0f;
    row->mouse_filter = ui::MouseFilter::Ignore;
    for (const auto& [when, i] : got) {
        row->add_child(badge_control(ACHIEVEMENTS[i], 50.0f, true));
        badges_shown_.emplace_back(ACHIEVEMENTS[i].id);
    }
    if (got.empty()) no_badges_ = add_label(*row, "nog geen badges", CARD_SIZE, COLOR_CREAM, "None");
}

// ---------------- entering and per frame ----------------

void Garage::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // The handler and the first selection are set up on the first entry only, so entering the tree
    // again does not register the input handler twice.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    // Selecting comes before the focus: it fills the preview, panels and grid, and the focus
    // signal that follows then finds the car already shown and does nothing more.
    select_car(index_);
    car_buttons_[size_t(index_)]->grab_focus();
}

void Garage::_process(double dt) {
    // The remainder keeps the angle within one turn, so it does not lose precision as a float
    // after a long stay. The steady spin is scaled by the frame time; the drag part is added once
    // per frame.
    turn_ = std::fmod(turn_ + SPIN * dt + drag_spin_, 2.0 * M_PI);
    pivot_->set_rotation(Vec3(0.0f, float(turn_), 0.0f));
    // Each frame keeps nine tenths of the drag, so 1.0 becomes 0.9, then 0.81, and a swipe fades
    // out gradually.
    drag_spin_ += (0.0 - drag_spin_) * 0.1;
    // Old cells remain children of the grid until their queued deletion happens. With 12 old and
    // 12 new cells the count is 24, not 12, so the focus waits until just the new ones are left.
    // Captions count on both sides, as they have an empty entry in the button list.
    if (pending_focus_ >= 0 && grid_->child_count() == int(cell_buttons_.size())) {
        const size_t at = size_t(pending_focus_);
        // Cleared before the focus is given, so one request is handled once.
        pending_focus_ = -1;
        if (at < cell_buttons_.size() && cell_buttons_[at]) cell_buttons_[at]->grab_focus();
    }
}

// ---------------- showing a car ----------------

void Garage::rebuild_preview(float from_scale, double time) {
    // Deletion is only queued, so the holder's child list does not change under this loop; the new
    // model is added straight away.
    for (const auto& child : holder_->children()) child->queue_free();
    holder_->add_child(UiKit::car_model_custom(car_id(), game_.record()));
    // The animation needs the tree. Outside it the model is still replaced, but without a change
    // of size.
    if (!tree()) return;
    eng::Node3D* holder = holder_;
    holder->set_scale(Vec3(from_scale));
    // The Back curve with an Out ease runs slightly past the end value before settling, which
    // gives the car its small bounce.
    tree()
        ->create_tween(this)
        .tween_property([holder](float s) { holder->set_scale(Vec3(s)); }, from_scale, 1.0f, time)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
}

// Shows a car and makes it the current one of this screen, whether or not it is unlocked.
void Garage::select_car(int i) {
    const int n = int(CARS.size());
    // Wraps in both directions. In C++ the remainder of a negative number is negative, hence the
    // added n: with 5 cars, -1 gives -1, then 4, then 4, the last car.
    index_ = ((i % n) + n) % n;
    const CarInfo& car = CARS[size_t(index_)];
    name_->set_text(std::string(car.name));
    type_->set_text(eng::utf8_upper(UiKit::t(std::string(car.type))));
    const bool unlocked = shown_unlocked();
    custom_box_->visible = unlocked;
    lock_panel_->visible = !unlocked;
    if (!unlocked && car.unlock) {
        lock_lines_[1]->set_text(eng::utf8_upper(UiKit::t(std::string(car.unlock->text))));
        const auto [current, needed] = UiKit::unlock_progress(car, game_.record());
        // The count is capped at the goal, so 12 out of 10 reads as 10 / 10.
        lock_lines_[2]->set_text(format_text(UiKit::t("VOORTGANG: %d / %d"),
                                             {int64_t(std::min(current, needed)), int64_t(needed)}));
    }
    mark_list();
    rebuild_preview(POP_FROM, POP_TIME);
    // A locked car can be looked at, but the car chosen for play stays the last unlocked one.
    if (unlocked) game_.setup().selected_car = index_;
    // Comes after the index has changed, because the cells are made from the shown car's own
    // options and colour.
    set_tab(tab_);
}

// Colours the shown car's name yellow and the others cream. The focused button is passed over here
// and gets its colour when its focus_exited signal calls this again.
void Garage::mark_list() {
    for (size_t c = 0; c < car_buttons_.size(); ++c) {
        ui::Button& b = *car_buttons_[c];
        if (b.has_focus()) continue;  // the focus look has its own dark text on yellow
        b.font_color = int(c) == index_ ? COLOR_YELLOW : COLOR_CREAM;
        b.queue_redraw();
    }
}

// ---------------- tabs ----------------

void Garage::step_tab(int by) {
    game_.play_ui_click();
    set_tab(tab_ + by);
}

// Opens a tab and rebuilds its cells from the record; calling it with the current tab is the way
// to refresh the grid. The number wraps, so a step of -1 from tab 0 opens the last tab.
void Garage::set_tab(int t) {
    tab_ = ((t % GARAGE_TAB_COUNT) + GARAGE_TAB_COUNT) % GARAGE_TAB_COUNT;
    for (int i = 0; i < GARAGE_TAB_COUNT; ++i) {
        ui::Button& b = *tab_buttons_[size_t(i)];
        const bool open = i == tab_;
        const Color bg = open ? COLOR_CYAN : TAB_DARK;
        const Color text = open ? COLOR_NAVY_DARK : COLOR_CREAM;
        b.style_normal = b.style_hover = b.style_pressed = flat(bg, COLOR_CYAN, open ? 0.0f : 1.0f, 8.0f);
        b.font_color = b.font_hover_color = b.font_pressed_color = b.font_hover_pressed_color = text;
        b.queue_redraw();
    }
    // Deletion is queued because this can run from the pressed signal of one of these very
    // buttons, by way of press_cell and store.
    for (ui::Button* b : cell_buttons_)
        if (b) b->queue_free();
    // Catches the captions, which are not in the button list, and skips whatever is already
    // waiting to be deleted.
    for (const auto& child : grid_->children())
        if (!child->is_queued_for_deletion()) child->queue_free();
    // Emptied at once, although the old buttons still exist for a moment, so no later step reaches
    // them through this list.
    cell_buttons_.clear();
    grid_->columns = GARAGE_TABS[tab_].columns;
    const eng::Color own = CARS[size_t(index_)].color;
    cells_ = garage_cells(tab_, game_.record().car_custom(car_id()), own, locks());
    for (const GarageCell& cell : cells_) build_cell(cell, grid_->columns);
}

void Garage::build_cell(const GarageCell& cell, int columns) {
    // The index about to be filled. Each call adds exactly one entry to the button list, so the
    // same number finds the cell and its button.
    const int at = int(cell_buttons_.size());
    if (cell.kind == GarageCell::Kind::Caption) {
        auto l = UiKit::label(cell.name, CELL_SIZE + 2, COLOR_CYAN, 3);
        l->set_name("Caption_" + cell.name);
        l->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        grid_->add_child(std::move(l));
        // A caption has no button, but its empty entry keeps the later indexes in step with the
        // cells.
        cell_buttons_.push_back(nullptr);
        return;
    }
    const bool swatch = cell.kind == GarageCell::Kind::Swatch;
    const bool locked = cell.lock != GarageCell::Lock::None;
    auto b = std::make_unique<ui::Button>(cell_text(cell), "Cell_" + std::to_string(at));
    b->font = UiKit::font_italic();
    // Three to a row leaves less room for a picture, a name and a lock.
    b->font_size = swatch || columns >= 3 ? CELL_SIZE - 2 : CELL_SIZE;
    b->focus_mode = ui::FocusMode::All;
    b->focus_on_hover = true;
    // The column's share of the panel less the gap: two columns give (470 - 60) / 2 - 8 = 197,
    // three give about 129. A swatch has a fixed width whatever the number of columns.
    const float width = swatch ? SWATCH : (SIDE_WIDTH - 60.0f) / float(columns) - 8.0f;
    b->custom_minimum_size = Vec2(width, swatch ? SWATCH * 0.72f : 40.0f);
    if (swatch) {
        // A locked swatch hides its paint behind one common colour and gets no padlock; its text
        // alone tells what is needed.
        const Color fill = locked ? GARAGE_LOCKED_SWATCH : cell.color;
        const Color text = locked ? COLOR_CREAM : COLOR_NAVY_DARK;
        style_cell(*b, fill, text, cell.selected, true);
    } else {
        // Room at the right end for the padlock.
        style_cell(*b, TAB_DARK, COLOR_CREAM, cell.selected, false, locked ? 34.0f : 0.0f);
        b->alignment = ui::HAlign::Left;
        // The spaces make room on the left for the dot or the sticker, which are laid over the
        // button as children.
        if (cell.dot || cell.sticker > 0) b->set_text("      " + b->text());
    }
    auto* raw = static_cast<ui::Button*>(grid_->add_child(std::move(b)));
    if (cell.dot) {
        auto dot = std::make_unique<ui::Panel>("Dot");
        dot->style = flat(cell.color, Color(1, 1, 1, 0.7f), 2.0f, 100.0f);
        dot->offset = {10.0f, 10.0f, 30.0f, 30.0f};
        // The dot lets the pointer through, so a press on it still reaches the button below.
        dot->mouse_filter = ui::MouseFilter::Ignore;
        raw->add_child(std::move(dot));
    }
    if (cell.sticker > 0)
        if (auto tex = sticker_picture(cell.sticker)) {
            auto pic = std::make_unique<ui::TextureRect>("Sticker");
            pic->texture = tex;
            pic->stretch_mode = ui::TextureRect::StretchMode::KeepAspectCentered;
            pic->ignore_texture_size = true;
            pic->offset = {6.0f, 6.0f, 34.0f, 34.0f};
            pic->mouse_filter = ui::MouseFilter::Ignore;
            raw->add_child(std::move(pic));
        }
    if (locked && !swatch) {
        raw->modulate.a = LOCKED_CELL_ALPHA;
        auto icon = UiKit::lock_icon(24.0f, COLOR_YELLOW);
        icon->anchor = {1.0f, 0.5f, 1.0f, 0.5f};
        // The padlock lies between 30 and 6 from the right edge, inside the 34 kept free of text
        // above.
        icon->offset = {-30.0f, -12.0f, -6.0f, 12.0f};
        raw->add_child(std::move(icon));
    }
    // Only the index is captured, as the cell list is replaced at every refresh.
    raw->pressed.connect(this, [this, at] { press_cell(at); });
    cell_buttons_.push_back(raw);
}

// ---------------- choices ----------------

void Garage::press_cell(int i) {
    // A locked car takes no options, even if a press arrives while its panel is hidden.
    if (i < 0 || i >= int(cells_.size()) || !shown_unlocked()) return;
    // This must be a copy: store receives the key and value by reference, and its refresh replaces
    // the list that the original cell lives in.
    const GarageCell cell = cells_[size_t(i)];
    switch (cell.lock) {
        case GarageCell::Lock::Stars:
            locked_feedback(format_text(UiKit::t("%d STERREN NODIG"), {int64_t(cell.need)}));
            return;
        case GarageCell::Lock::Daily:
            locked_feedback(format_text(UiKit::t("%d DAGELIJKSE NODIG"), {int64_t(cell.need)}));
            return;
        case GarageCell::Lock::None:
            break;
    }
    if (cell.kind == GarageCell::Kind::Caption) return;
    // The focused cell is looked up before store, since the refresh there queues its button for
    // deletion. If the focus is outside the grid this stays -1 and is left where it is.
    int focused = -1;
    if (tree()) {
        ui::Control* owner = tree()->ext<ui::UiRoot>().focus_owner();
        for (size_t c = 0; c < cell_buttons_.size(); ++c)
            if (cell_buttons_[c] && cell_buttons_[c] == owner) focused = int(c);
    }
    if (!cell.finish.empty()) {
        // A finish is first applied by its own function; store then records the finish name and
        // does the saving and redrawing shared by all options.
        garage_set_finish(game_.record().custom, car_id(), cell.finish);
        store("finish", eng::Variant(cell.finish));
    } else {
        store(cell.key, cell.value);
    }
    // Set after the rebuild and carried out by _process once the old cells are gone, so a pad user
    // stays on the cell just pressed.
    pending_focus_ = focused;
}

// Writes one option for the shown car. The record is changed first, because the save, the new
// preview and the refreshed selection all read from it.
void Garage::store(const std::string& key, const std::optional<eng::Variant>& value) {
    garage_set_option(game_.record().custom, car_id(), key, value);
    game_.save_progress();
    if (key == "paint" || key == "finish") game_.event("garage_paint");
    rebuild_preview(BUMP_FROM, BUMP_TIME);
    set_tab(tab_);
}

// Shows the reason for a refusal in place of the car's name, with a short rumble, and puts the
// name back after a delay.
void Garage::locked_feedback(const std::string& text) {
    name_->set_text(text);
    game_.rumble(0.2, 0.3, 0.12, FEEDBACK_BUZZ_MS);
    if (!tree()) return;
    // Numbers each message so that only the newest timer restores the name. After two quick
    // presses the first timer holds 1 while the counter is 2, so it does nothing and the second
    // message gets its full time.
    const int generation = ++feedback_generation_;
    tree()->create_timer(this, FEEDBACK_TIME, eng::SceneTree::TimerKind::Pausable, [this, generation] {
        // Reads the index when the timer fires, so if another car was chosen meanwhile, that car's
        // name is shown.
        if (generation == feedback_generation_) name_->set_text(std::string(CARS[size_t(index_)].name));
    });
}

void Garage::back() {
    game_.goto_screen(screen::MAIN_MENU);
}

// ---------------- input ----------------

bool Garage::on_input(const eng::InputEvent& ev) {
    if (!tree()) return false;
    using T = eng::InputEvent::Type;
    if (ev.type == T::TouchDrag) {
        // Each drag event replaces the earlier speed instead of adding to it, so the latest
        // movement decides the spin, which _process then lets fade.
        drag_spin_ = double(ev.relative.x) * DRAG_SPIN;
        return true;
    }
    // Only the press counts; a release falls through, so one push moves one tab.
    if (ev.type == T::JoyButton && ev.pressed &&
        (ev.button == eng::JOY_BUTTON_LEFT_SHOULDER || ev.button == eng::JOY_BUTTON_RIGHT_SHOULDER)) {
        step_tab(ev.button == eng::JOY_BUTTON_LEFT_SHOULDER ? -1 : 1);
        return true;
    }
    if (ev.type == T::Key && ev.pressed && (ev.keycode == 'q' || ev.keycode == 'e')) {
        step_tab(ev.keycode == 'q' ? -1 : 1);
        return true;
    }
    // Cancel is tested by action rather than by a fixed button or key, so it follows the input
    // map.
    if (eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) {
        game_.play_ui_click();
        back();
        return true;
    }
    return false;
}

}  // namespace pf
