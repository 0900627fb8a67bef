/*
 * Shows the outcome of a challenge attempt from the result dictionary that ChallengeTracker leaves
 * in Game. The constructor copies that dictionary into a member and builds all the controls at
 * once; entering the tree then starts what needs time or input: the star timers, the cancel key
 * and the first focus. The three ways out share one flag, so only the first of them changes the
 * screen.
 */
#include "game/progress/challenge_result_screen.h"

#include "engine/core/utf8.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/hud_format.h"
#include "game/progress/challenges.h"
#include "game/progress/challenges_menu.h"
#include "game/progress/format_real.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {
constexpr Color FAIL_EDGE = Color::hex(0xe5483b);
constexpr Color FAIL_HEAD = Color::hex(0xff6b5c);
constexpr Color FAIL_REASON = Color::hex(0xffb0a8);
constexpr float STAR_SIZE = 64.0f;
constexpr float CHECK_SIZE = 28.0f;
constexpr int BUTTON_SIZE = 30;
constexpr float BUTTON_WIDTH = 250.0f;

// Hands the label over to the parent and returns a plain pointer to it, which is valid only as
// long as the parent keeps the label.
ui::Label* add_label(ui::Control& parent, const std::string& text, int size, Color color, int outline,
                     const char* name) {
    auto l = UiKit::label(text, size, color, outline);
    l->set_name(name);
    l->horizontal_alignment = ui::HAlign::Center;
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}
}  // namespace

// The members are initialised before the body runs, so build() already finds result_ filled.
ChallengeResultScreen::ChallengeResultScreen(Game& game)
    : ui::CanvasLayer(NODE_NAME, 1), game_(game), result_(game.match().challenge_result) {
    build();
}

ChallengeResultScreen::~ChallengeResultScreen() = default;

void ChallengeResultScreen::build() {
    // A result without an id falls back to the challenge chosen in the setup.
    const std::string id = result_.get_string("id", game_.setup().challenge_id);
    eng::Dictionary ch = Challenges::get_data(id);
    // An unknown id gives an empty dictionary; the first challenge then stands in, so title and
    // retry have something to work with.
    if (ch.empty()) ch = Challenges::LIST().front();
    shown_id_ = ch.get_string("id");
    success_ = result_.get_bool("success", false);
    // Clamped because earned_ sets how many star timers are started.
    earned_ = std::clamp(int(result_.get_int("stars", 0)), 0, Challenges::STARS_EACH);
    // The tracker stores new stars before this screen is built, so the total includes them, and a
    // challenge they have just opened can be offered as the next one.
    const int total = game_.record().total_stars();
    const int at = Challenges::index_of(id);
    // The bounds are tested before is_open, so it is never asked about an index past the end. On
    // the last row at + 1 equals count() and next_ stays -1, which means no next button.
    if (at >= 0 && at + 1 < Challenges::count() && Challenges::is_open(at + 1, total)) next_ = at + 1;

    add_child(UiKit::backdrop());
    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    centre->mouse_filter = ui::MouseFilter::Ignore;
    panel_ = centre->add<ui::PanelContainer>("Panel");
    panel_->style = UiKit::box(COLOR_NAVY, success_ ? COLOR_YELLOW : FAIL_EDGE, UiKit::NONE, 22.0f, 0.0f);
    panel_->custom_minimum_size = Vec2(820.0f, 0.0f);
    panel_->mouse_filter = ui::MouseFilter::Ignore;
    auto* column = panel_->add<ui::VBoxContainer>("Column");
    column->separation = 8.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;

    head_ = add_label(*column, success_ ? "GEHAALD!" : "MISLUKT!", 64, success_ ? COLOR_YELLOW : FAIL_HEAD,
                      10, "Head");
    title_ = add_label(*column, ch.get_string("title"), 34, COLOR_CREAM, 6, "Title");

    auto* star_row = column->add<ui::HBoxContainer>("Stars");
    star_row->alignment = ui::BoxContainer::Alignment::Center;
    star_row->separation = 14.0f;
    star_row->mouse_filter = ui::MouseFilter::Ignore;
    // All stars start unfilled; light_star fills the first earned_ of them later.
    for (int i = 0; i < Challenges::STARS_EACH; ++i) {
        auto star = UiKit::star_icon(STAR_SIZE, false);
        // The pivot lies in the middle, at 32 of 64, so the star grows from its centre and not
        // from a corner.
        star->pivot_offset = Vec2(0.5f * STAR_SIZE);
        stars_.push_back(static_cast<ui::Control*>(star_row->add_child(std::move(star))));
    }

    if (!success_)
        reason_ =
            add_label(*column, eng::utf8_upper(result_.get_string("reason")), 28, FAIL_REASON, 6, "Reason");

    auto* checks = column->add<ui::VBoxContainer>("Checklist");
    checks->separation = 4.0f;
    checks->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    checks->mouse_filter = ui::MouseFilter::Ignore;
    add_checks(*checks, result_.get_array("goal"), "");
    // The tracker marks bonus conditions as met only after a success, so a failed attempt shows
    // them all crossed.
    add_checks(*checks, result_.get_array("star_conds"), UiKit::t("Bonusster") + ": ");

    // The inner call fills the %.1f and leaves the %d marks, which the outer call then fills in
    // order: best, then total.
    const std::string info =
        format_text(format_real(UiKit::t("TIJD: %.1f s   ·   BESTE: %d / 3 STERREN   ·   TOTAAL: %d STERREN"),
                                result_.get_real("time", 0.0)),
                    {result_.get_int("best", 0), int64_t(total)});
    info_ = add_label(*column, info, 24, COLOR_CYAN, 4, "Info");

    for (const eng::Variant& name : result_.get_array("rewards"))
        notices_.push_back(
            add_label(*column, format_text(UiKit::t("NIEUW IN DE GARAGE: %s!"), {UiKit::t(name.as_string())}),
                      28, COLOR_YELLOW, 6, "Reward"));
    if (result_.get_bool("new_group", false))
        notices_.push_back(
            add_label(*column, "NIEUWE UITDAGINGEN VRIJGESPEELD!", 28, COLOR_YELLOW, 6, "NewGroup"));

    auto* gap = column->add<ui::Control>("Gap");
    gap->custom_minimum_size = Vec2(1.0f, 6.0f);
    gap->mouse_filter = ui::MouseFilter::Ignore;
    auto* buttons = column->add<ui::HBoxContainer>("Buttons");
    buttons->alignment = ui::BoxContainer::Alignment::Center;
    buttons->separation = 18.0f;
    buttons->mouse_filter = ui::MouseFilter::Ignore;
    // Returns a plain pointer for connecting and focus; the row of buttons holds the button
    // itself.
    auto make = [&](const char* text, const char* name) {
        auto b = UiKit::button(text, BUTTON_SIZE, BUTTON_WIDTH);
        b->set_name(name);
        b->alignment = ui::HAlign::Center;
        return static_cast<ui::Button*>(buttons->add_child(std::move(b)));
    };
    retry_ = make("OPNIEUW", "Retry");
    retry_->pressed.connect(this, [this] { retry(); });
    if (next_ >= 0) {
        next_button_ = make("VOLGENDE", "Next");
        next_button_->pressed.connect(this, [this] { next(); });
    }
    menu_ = make("UITDAGINGEN", "Challenges");
    menu_->pressed.connect(this, [this] { to_menu(); });
    std::vector<ui::Button*> row{retry_};
    if (next_button_) row.push_back(next_button_);
    row.push_back(menu_);
    // Links the buttons in a ring for left and right. With three, the last leads back to the
    // first; with two, each is the other's neighbour on both sides.
    for (size_t i = 0; i < row.size(); ++i) {
        ui::Button* right = row[(i + 1) % row.size()];
        row[i]->set_focus_neighbor(ui::SIDE_RIGHT, right);
        right->set_focus_neighbor(ui::SIDE_LEFT, row[i]);
    }
}

// Adds one row per entry, an icon and its text. A missing "ok" reads as not met.
void ChallengeResultScreen::add_checks(ui::Control& column, const eng::Array& list,
                                       const std::string& prefix) {
    for (const eng::Variant& v : list) {
        const eng::Dictionary& entry = v.as_dict();
        const bool ok = entry.get_bool("ok", false);
        auto* row = column.add<ui::HBoxContainer>("Check");
        row->separation = 12.0f;
        row->mouse_filter = ui::MouseFilter::Ignore;
        auto icon = UiKit::check_icon(ok, CHECK_SIZE);
        icon->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        row->add_child(std::move(icon));
        auto text = UiKit::label(prefix + UiKit::t(entry.get_string("text")), 24, COLOR_CREAM, 4);
        text->set_name("Text");
        check_texts_.push_back(static_cast<ui::Label*>(row->add_child(std::move(text))));
        // Pushed together with the text, so the same index in both lists means the same row.
        check_oks_.push_back(ok);
    }
}

void ChallengeResultScreen::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Entering the tree again must not add a second input handler or light the stars twice. The
    // base class call stands before this test and so runs on every entry.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    // Three stars light at 0.35, 0.70 and 1.05 s. Growing takes 0.25 s, so one star is done before
    // the next begins. The timers are pausable, so a pause holds them back.
    for (int i = 0; i < earned_; ++i)
        tree()->create_timer(this, STAR_FIRST + STAR_STEP * i, eng::SceneTree::TimerKind::Pausable,
                             [this, i] { light_star(size_t(i)); });
    // Deferred, because the buttons below this node may not have entered the tree yet at this
    // point.
    call_deferred([this] {
        // After a success the focus goes to the next challenge if there is one, otherwise to
        // trying again.
        ui::Button* first = success_ && next_button_ ? next_button_ : retry_;
        first->grab_focus();
    });
}

void ChallengeResultScreen::light_star(size_t i) {
    if (i >= stars_.size()) return;
    ui::Control* star = stars_[i];
    star->set_meta("filled", true);
    // Setting a meta is followed by an explicit redraw, so the icon is drawn again with its new
    // state.
    star->queue_redraw();
    // Set at once, so the star is not seen at full size before the tween's first step. The Back
    // curve easing out passes slightly beyond 1.0 before it settles.
    star->scale = Vec2(STAR_FROM);
    tree()
        ->create_tween(this)
        .tween_property([star](Vec2 s) { star->scale = s; }, Vec2(STAR_FROM), Vec2(1.0f), STAR_GROW)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
    game_.event("powerup");
}

void ChallengeResultScreen::retry() {
    // A second press, or cancel right after a press, finds left_ set and does nothing.
    if (left_) return;
    left_ = true;
    // Uses the shown id, so a retry starts the challenge whose title is on screen, with the same
    // car. It comes before the screen change because the tracker of the new match reads the
    // challenge from Game in its constructor.
    game_.start_challenge(shown_id_, game_.setup().player_car_id());
    game_.goto_screen(Arena::SCREEN);
}

void ChallengeResultScreen::next() {
    if (left_ || next_ < 0) return;
    left_ = true;
    // Only selects the next challenge and opens the menu; no match starts from here. The id is set
    // before the screen change, so it is in place when the menu is built.
    game_.setup().challenge_id = Challenges::LIST()[size_t(next_)].get_string("id");
    game_.goto_screen(ChallengesMenu::SCREEN);
}

void ChallengeResultScreen::to_menu() {
    if (left_) return;
    left_ = true;
    game_.goto_screen(ChallengesMenu::SCREEN);
}

bool ChallengeResultScreen::on_input(const eng::InputEvent& ev) {
    // After a choice has been made, cancel is left unhandled.
    if (left_ || !tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    // The cancel key does not go through a button, so the click is played here.
    game_.play_ui_click();
    to_menu();
    return true;
}

}  // namespace pf
