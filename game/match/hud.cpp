/*
 * Widgets are built in code the first time the display enters a tree, and they belong to that
 * tree; the pointers kept here only refer to them. From then on the match reaches the setters
 * through hud_call, which unpacks a loose argument list into typed calls. Each frame _process lays
 * the top of the screen out again, so a changed text or a newly shown panel needs no layout call
 * of its own. Banner and toast run on tweens that a newer message cuts short. Whether the game
 * counts as paused is read from the pause menu's visibility, with no second flag to keep in step.
 */
#include "game/match/hud.h"

#include <algorithm>

#include "engine/core/os.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/hud_format.h"
#include "game/match/hud_widgets.h"
#include "game/match/pause_menu.h"
#include "game/match/touch_controls.h"

namespace pf {

using eng::Color;
using eng::Vec2;
namespace ui = eng::ui;

Hud::Hud() : ui::CanvasLayer("Hud", LAYER) {
    // Pausing stops the tree this node lives in, so it has to keep processing or the pause menu
    // could not be worked and the layout would freeze with the game.
    process_mode = eng::ProcessMode::Always;
    // Both flags are public and first read in _enter_tree, so a value put in between construction
    // and entering the tree decides whether the touch controls start switched on.
    mobile = eng::Os::has_feature("mobile");
    touch_screen = eng::InputServer::has_touchscreen();
}

Hud::~Hud() = default;

void Hud::install(eng::SceneTree& tree) {
    // Stores a factory rather than a display, so each call makes a fresh Hud owned by the caller.
    // The Arena passed in is not used; the Hud finds its match later through its parent and its
    // context.
    MatchBuilders::of(tree).display = [](Arena&) { return std::make_unique<Hud>(); };
}

Game* Hud::game() const {
    // Can be null when no match context is found, and the callers here allow for that: the round
    // falls back to 1, the scores to an empty map and the touch controls to a null state.
    return MatchContext::game_of(*this);
}

void Hud::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Entering a tree a second time must not build the widgets or register the input handler
    // again, so everything below runs once per Hud.
    if (built_) return;
    built_ = true;
    UiKit::attach(*tree());
    build();
    input_handler_ = eng::InputServer::of(*tree()).add_handler(
        this, eng::InputStage::ScreenEarly, [this](const eng::InputEvent& ev) { return handle_input(ev); },
        100);
    // The start values come after build() because the setters write into widgets that build()
    // creates; called earlier, set_round would find no label and do nothing.
    Game* g = game();
    set_round(g ? g->match().round_number : 1);
    set_scores(g ? g->match().scores : std::map<std::string, int>{});
    set_boost(1.0);
    set_touch_mode(mobile || touch_screen);
}

void Hud::build() {
    root_ = add<ui::Control>("Root");
    root_->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // The root covers the whole screen, so it must let the mouse through; otherwise it would stand
    // between the pointer and whatever lies beneath the display.
    root_->mouse_filter = ui::MouseFilter::Ignore;

    // Boost panel.
    {
        auto style = UiKit::box(COLOR_NAVY, UiKit::NONE, UiKit::NONE, 30);
        style->border_width = {0, 0, 0, 6};
        style->border_color = COLOR_CYAN;
        // Narrow margins keep the panel clear of the round banner on a 1280-wide screen.
        style->content_margin = {18, 10, 18, 12};
        boost_panel_ = root_->add<ui::PanelContainer>("BoostPanel");
        boost_panel_->style = style;
        boost_panel_->mouse_filter = ui::MouseFilter::Ignore;
        // Left equals right and top equals bottom, so the offsets fix only a corner point and the
        // panel takes its size from its content.
        boost_panel_->offset = {40, 30, 40, 30};
        auto* row = boost_panel_->add<ui::HBoxContainer>();
        row->separation = 10;
        row->mouse_filter = ui::MouseFilter::Ignore;
        row->add_child(hud::bolt_icon(56));
        auto meter = UiKit::blocks(5.0, 5, Vec2(48, 40), COLOR_CYAN);
        meter->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        // The raw pointer is taken before the move, since the unique_ptr is empty once the row
        // owns the meter. The same order is kept for the other widgets below that are made first
        // and added later.
        boost_meter_ = meter.get();
        row->add_child(std::move(meter));
    }
    // Power-up panel.
    {
        auto style = UiKit::box(COLOR_NAVY, UiKit::NONE, UiKit::NONE, 18);
        style->border_width = {0, 0, 0, 4};
        style->border_color = COLOR_YELLOW;
        style->content_margin = {28, 8, 28, 12};
        powerup_panel_ = root_->add<ui::PanelContainer>("PowerupPanel");
        powerup_panel_->style = style;
        powerup_panel_->mouse_filter = ui::MouseFilter::Ignore;
        powerup_panel_->offset = {40, 122, 40, 122};
        auto* column = powerup_panel_->add<ui::VBoxContainer>();
        column->separation = 6;
        column->mouse_filter = ui::MouseFilter::Ignore;
        auto name = UiKit::label("", 32, COLOR_YELLOW, 6);
        powerup_name_ = name.get();
        column->add_child(std::move(name));
        auto time = hud::bar(Vec2(220, 10), Color(1, 1, 1, 0.15f), COLOR_CYAN, 0.0);
        powerup_bar_ = time.get();
        column->add_child(std::move(time));
        powerup_panel_->hide();
    }
    // Top column: round banner, scores row, toast line.
    {
        top_column_ = root_->add<ui::VBoxContainer>("TopColumn");
        top_column_->anchor = {0.5f, 0, 0.5f, 0};
        // Only a starting position: layout_top rewrites these offsets, the pivot and the scale
        // every frame.
        top_column_->offset = {-COLUMN_WIDTH / 2, 24, COLUMN_WIDTH / 2, 24};
        top_column_->separation = 10;
        top_column_->mouse_filter = ui::MouseFilter::Ignore;
        auto round = UiKit::banner("RONDE 1", 64);
        round->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
        top_label_ = UiKit::banner_label(*round);
        // The round banner has to stay the first child of the column, because under_banner looks
        // it up as child 0.
        top_column_->add_child(std::move(round));
        scores_row_ = top_column_->add<ui::HBoxContainer>("Scores");
        scores_row_->separation = 14;
        scores_row_->alignment = ui::BoxContainer::Alignment::Center;
        scores_row_->mouse_filter = ui::MouseFilter::Ignore;
        auto toast = UiKit::label("", 40, COLOR_CREAM, 12);
        toast->horizontal_alignment = ui::HAlign::Center;
        // A long message wraps inside the column instead of pushing the column off centre.
        toast->autowrap = true;
        toast->size_flags_horizontal = ui::SIZE_FILL;
        toast_ = toast.get();
        top_column_->add_child(std::move(toast));
        toast_->hide();
    }
    // Pause button: a navy square with a pause sign.
    {
        auto* b = root_->add<hud::PressArea>("PauseButton");
        b->anchor = {1, 0, 1, 0};
        // The offsets give a square of 110 by 110 (150 - 40 and 140 - 30), and the drawing below
        // uses that size as fixed numbers. The two bars span 31 to 49 and 61 to 79, which leaves
        // 31 free on either side. A change of size needs both places changed.
        b->offset = {-150, 30, -40, 140};
        b->on_press = [this] { set_paused(!is_paused()); };
        b->on_draw = [](ui::Control& c) {
            ui::StyleBoxFlat st;
            st.bg_color = COLOR_NAVY;
            st.set_corner_radius_all(22);
            st.border_width = {0, 0, 0, 6};
            st.border_color = COLOR_CYAN;
            st.shadow_color = UiKit::SHADOW;
            st.shadow_size = 6;
            st.shadow_offset = Vec2(0, 6);
            c.draw_style_box(st, ui::Rect2(Vec2(0.0f), Vec2(110, 110)));
            c.draw_rect(ui::Rect2(31, 27, 18, 56), COLOR_CREAM);
            c.draw_rect(ui::Rect2(61, 27, 18, 56), COLOR_CREAM);
        };
        pause_button_ = b;
    }
    // Horn button: a navy disc with a horn; pressed, it is cyan for a moment.
    {
        auto* b = root_->add<hud::PressArea>("HornButton");
        b->anchor = {1, 0, 1, 0};
        b->offset = {-140, 160, -50, 250};
        b->on_press = [this] { press_horn(); };
        b->on_draw = [this](ui::Control& c) {
            // The look is read at drawing time, so whoever changes horn_look_ between zero and
            // non-zero must also queue a redraw; press_horn does so at the start and _process at
            // the end.
            const bool pressed = horn_look_ > 0.0;
            const Vec2 m(45, 45);
            // The yellow disc shows as a rim below the button. Its offset drops from 6 to 2 while
            // pressed, so the button seems to sink.
            c.draw_circle(m + Vec2(0, pressed ? 2 : 6), 45, COLOR_YELLOW);
            c.draw_circle(m, 45, pressed ? COLOR_CYAN : COLOR_NAVY);
            hud::draw_horn(c, m, 64, pressed ? COLOR_NAVY_DARK : COLOR_CREAM, COLOR_YELLOW);
        };
        horn_button_ = b;
    }
    // Banner: the big centred message.
    {
        auto banner = UiKit::label("", 120, COLOR_YELLOW, 24);
        banner->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
        banner->horizontal_alignment = ui::HAlign::Center;
        banner->vertical_alignment = ui::VAlign::Center;
        banner_ = banner.get();
        root_->add_child(std::move(banner));
        banner_->hide();
    }
    touch_ = root_->add<TouchControls>(game() ? &game()->touch() : nullptr);
    pause_menu_ = root_->add<PauseMenu>(game());
    pause_menu_->on_resume = [this] { set_paused(false); };
    pause_menu_->on_team_swap = [this](const std::string& id) {
        // The swap goes to the match only when the parent is an Arena; under any other parent the
        // choice has no effect here.
        if (auto* arena = dynamic_cast<Arena*>(parent())) arena->apply_team_swap(id);
    };
    pause_menu_->hide();
}

void Hud::_process(double dt) {
    // Right-hand player panels grow to the left from their fixed right side.
    for (auto& [idx, p] : players_)
        if (p.panel->has_meta("grow_left")) {
            // The width is read anew each frame because the content can change it. With a minimum
            // width of 260 the offsets become -440 and -180: the right side stays put and the left
            // side moves.
            const float w = p.panel->combined_minimum_size().x;
            p.panel->offset[0] = -180.0f - w;
            p.panel->offset[2] = -180.0f;
        }
    layout_top();
    if (horn_look_ > 0.0) {
        // Clamping to exactly 0 makes the comparison below reliable, and the outer test then keeps
        // this block from running again, so the end of a press queues one redraw.
        horn_look_ = std::max(0.0, horn_look_ - dt);
        if (horn_look_ == 0.0 && horn_button_) horn_button_->queue_redraw();
    }
}

// ---------------- top line, banner, toast ----------------

void Hud::layout_top() {
    // Works in interface pixels throughout, except for the short-screen test, which needs real
    // window pixels. A view 720 high at a content scale of 0.5 is a window of 360, so s becomes
    // 0.8.
    if (!tree() || !top_column_) return;
    ui::UiRoot& ui = tree()->ext<ui::UiRoot>();
    const Vec2 view = ui.viewport_size;
    const float window_h = view.y * ui.content_scale;
    const float s = window_h <= SHORT_SCREEN ? SHORT_SCALE : 1.0f;
    for (ui::Control* corner :
         {static_cast<ui::Control*>(boost_panel_), static_cast<ui::Control*>(powerup_panel_)})
        if (corner) corner->scale = Vec2(s);
    for (auto& [idx, p] : players_) {
        p.panel->scale = Vec2(s);
        // Right-hand panels keep their right side in place.
        p.panel->pivot_offset = p.panel->has_meta("grow_left") ? Vec2(p.panel->size().x, 0.0f) : Vec2(0.0f);
    }

    // The widest thing the column holds decides how much room it needs.
    const Vec2 column_min = top_column_->combined_minimum_size();
    // Both measures are taken at scale s, before the extra shrink by fit, because fit itself
    // depends on which obstacles reach into this height.
    const float need = column_min.x * s;
    const float column_bottom = 24.0f + column_min.y * s;

    // Free span between what stands in the top corners at the column's height.
    float left = TOP_GAP, right = view.x - TOP_GAP;
    auto keep_clear_span = [&](float x0, float x1, float y0) {
        // Something that starts below the column cannot collide with it. The rest counts as left
        // or right by its middle: on a view 1280 wide, a panel from 40 to 340 sums to 380, so it
        // is on the left and moves the free span's start to 352.
        if (y0 >= column_bottom) return;
        if (x0 + x1 < view.x)
            left = std::max(left, x1 + TOP_GAP);
        else
            right = std::min(right, x0 - TOP_GAP);
    };
    auto keep_clear = [&](const ui::Control* c) {
        if (!c || !c->is_visible_in_tree()) return;
        // Scaling about the pivot moves the left edge by (1 - scale) * pivot. A right-hand panel
        // at 900, 200 wide with its pivot at 200 and scale 0.8, is drawn from 940 to 1100, so its
        // right side has not moved.
        const float x0 = c->position().x + (1.0f - c->scale.x) * c->pivot_offset.x;
        keep_clear_span(x0, x0 + c->size().x * c->scale.x, c->position().y);
    };
    keep_clear(boost_panel_);
    keep_clear(powerup_panel_);
    keep_clear(pause_button_);
    keep_clear(horn_button_);
    for (auto& [idx, p] : players_) keep_clear(p.panel);
    // On a screen of 720 the touch turbo button reaches up beside the score row.
    if (touch_ && touch_->is_on() && touch_->is_visible_in_tree())
        for (const TouchControls::Pad& pad : touch_->pads())
            keep_clear_span(pad.centre.x - pad.radius, pad.centre.x + pad.radius, pad.centre.y - pad.radius);

    // Obstacles from both sides may leave no span at all; the floor of 1 keeps the division and
    // the scale above zero. A need of 900 in a room of 720 gives a fit of 0.8.
    const float room = std::max(right - left, 1.0f);
    const float fit = need > room ? room / need : 1.0f;
    const float k = s * fit;
    // The column keeps its width where it has the room (never less than its content needs, or it would
    // grow to one side); the toast in it wraps to what is left.
    const float width = std::min(std::max(COLUMN_WIDTH * k, need * fit), room);
    float centre = view.x * 0.5f;
    // Stays in the middle of the screen if it can and otherwise shifts just enough. With a free
    // span from 352 to 1118 and a width of 766, both limits are 735, so the column moves 95 right
    // of the middle at 640. The inner max keeps the upper limit from falling below the lower one,
    // which std::clamp does not allow.
    centre = std::clamp(centre, left + width * 0.5f, std::max(left + width * 0.5f, right - width * 0.5f));
    // Offsets are in the column's own unscaled size, so the wanted width is divided by k: 720 on
    // screen at k = 0.8 needs offsets 900 apart. The pivot at half that width makes the scaling
    // shrink evenly to both sides while the top stays at 24.
    const float half = width * 0.5f / k;
    top_column_->offset = {centre - view.x * 0.5f - half, 24, centre - view.x * 0.5f + half, 24};
    top_column_->pivot_offset = Vec2(half, 0.0f);
    top_column_->scale = Vec2(k);
}

Vec2 Hud::under_banner() const {
    // Before the widgets exist there is nothing to measure, and the zero point is returned.
    if (!top_column_ || top_column_->child_count() == 0) return Vec2(0.0f);
    auto* round = dynamic_cast<const ui::Control*>(top_column_->child(0));
    const ui::Control* below = scores_row_ && scores_row_->is_visible_in_tree() ? scores_row_ : round;
    if (!round || !below) return Vec2(0.0f);
    const ui::Rect2 banner = round->global_rect(), r = below->global_rect();
    // Screen rectangles are window pixels; offsets are interface pixels.
    const float scale = tree() ? tree()->ext<ui::UiRoot>().content_scale : 1.0f;
    // The x comes from the banner even when the score row supplies the y, so a row of another
    // width does not shift the point.
    return Vec2(banner.position.x + banner.size.x * 0.5f, r.end().y) / scale;
}

std::string Hud::top_line() const {
    return top_label_ ? top_label_->text() : std::string();
}

void Hud::set_round(int n) {
    set_round_text(format_text(UiKit::t("RONDE %d"), {int64_t(n)}));
}

void Hud::set_round_text(const std::string& text) {
    // Does nothing until the label is built.
    if (top_label_) top_label_->set_text(text);
}

void Hud::set_title(const std::string& text) {
    // Shares one label with the round line, so whichever was set last is what shows.
    set_round_text(text);
}

void Hud::set_horn_visible(bool visible) {
    if (horn_button_) horn_button_->set_visible(visible);
}

void Hud::show_banner(const std::string& text, double seconds) {
    if (!banner_ || !tree()) return;
    // An older tween left running would go on fading and then hide the label under the new text.
    // The handle is weak, so a tween that is already gone simply yields null.
    if (auto old = banner_tween_.lock()) old->kill();
    // The text goes in before the size is fitted, since the fit is worked out from the label
    // itself.
    banner_->set_text(text);
    ui::UiRoot& ui = tree()->ext<ui::UiRoot>();
    // A long text (a car's name in "%s WINT DE RONDE!") shrinks to fit the screen instead of running off.
    banner_->font_size = UiKit::fit_size(*banner_, BANNER_SIZE, ui.viewport_size.x - 2.0f * SCREEN_MARGIN);
    banner_->show();
    // The last banner's fade may have left the alpha at 0, so it is reset here.
    banner_->modulate.a = 1.0f;
    // The label fills the screen, so half the viewport is its middle and the text grows from
    // there.
    banner_->pivot_offset = ui.viewport_size * 0.5f;
    banner_->scale = Vec2(float(BANNER_START_SCALE));
    ui::Label* label = banner_;
    eng::Tween& tw = tree()->create_tween(this);
    tw.tween_property<float>([label](float s) { label->scale = Vec2(s); }, float(BANNER_START_SCALE), 1.0f,
                             BANNER_GROW)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
    // The 0.55 equals BANNER_GROW plus BANNER_FADE, which makes seconds the length of the whole
    // show: 1.5 holds for 0.95. Short times are stretched by the minimum hold, so 0.5 lasts 0.65
    // in all. The literal has to follow if either constant changes.
    tw.tween_interval(std::max(seconds - 0.55, BANNER_MIN_HOLD));
    tw.tween_property<float>([label](float a) { label->modulate.a = a; }, 1.0f, 0.0f, BANNER_FADE);
    tw.tween_callback([label] { label->hide(); });
    banner_tween_ = tw.handle();
}

void Hud::show_toast(const std::string& text, Color color) {
    if (!toast_ || !tree()) return;
    // As with the banner, the previous tween must end first or it would hide the new toast early.
    if (auto old = toast_tween_.lock()) old->kill();
    toast_->set_text(text);
    toast_->font_color = color;
    toast_->modulate.a = 1.0f;
    toast_->show();
    ui::Label* label = toast_;
    eng::Tween& tw = tree()->create_tween(this);
    tw.tween_interval(TOAST_HOLD);
    tw.tween_property<float>([label](float a) { label->modulate.a = a; }, 1.0f, 0.0f, TOAST_FADE);
    tw.tween_callback([label] { label->hide(); });
    toast_tween_ = tw.handle();
}

// ---------------- pause and horn ----------------

bool Hud::is_paused() const {
    // Also true in an online match with the menu open, although the tree keeps running there.
    return pause_menu_ && pause_menu_->visible;
}

void Hud::set_paused(bool paused) {
    if (!pause_menu_) return;
    Game* g = game();
    pause_menu_->set_visible(paused);
    // An online match goes on behind the menu, so only a local one stops the tree. Without a Game
    // the match counts as local.
    if (tree()) tree()->paused = paused && !(g && g->setup().net_online);
    if (touch_) {
        touch_->covered = paused;
        // Held touches are let go on pausing and on resuming alike, so no control stays pressed
        // across the change.
        touch_->release_all();
    }
    if (paused) {
        pause_menu_->show_main();
    } else if (tree()) {
        // A hidden menu button must not keep the focus (a controller's confirm would still press it).
        ui::UiRoot& ui = tree()->ext<ui::UiRoot>();
        if (ui::Control* f = ui.focus_owner(); f && pause_menu_->is_ancestor_of(f)) ui.set_focus(nullptr);
    }
    // Sent on every call that gets this far, even when the state is the same as before, so
    // listeners must cope with repeats.
    pause_toggled.emit(paused);
}

void Hud::press_horn() {
    if (is_paused()) return;
    // Counted up rather than set as a flag, so every press leaves its own change. Without a Game
    // the button still lights up.
    if (Game* g = game()) ++g->touch().touch_horn;
    horn_look_ = HORN_LOOK;
    if (horn_button_) horn_button_->queue_redraw();
}

void Hud::set_touch_mode(bool on) {
    if (touch_) touch_->set_on(on);
}

void Hud::on_focus_lost(bool to_background) {
    // Touches are released on any loss of focus, but the pause needs more: a mobile build going to
    // the background, a Game, an Arena as parent and no pause yet. The last condition also spares
    // listeners a second pause signal.
    if (touch_) touch_->release_all();
    if (to_background && mobile && !is_paused()) {
        Game* g = game();
        const bool in_match = tree() && dynamic_cast<Arena*>(parent()) && g;
        if (in_match) set_paused(true);
    }
}

// ---------------- the call interface ----------------

namespace {

std::map<std::string, int> int_map(const eng::Variant& v) {
    std::map<std::string, int> out;
    // The result is sorted by key, so the order of the entries in the dictionary is lost.
    for (const auto& [k, val] : v.as_dict()) out[k] = int(val.as_int());
    return out;
}

const eng::Variant& arg(const eng::Array& args, size_t i) {
    // A missing argument reads as an empty value instead of running past the end of the list. It
    // is static because a reference to it is returned.
    static const eng::Variant none;
    return i < args.size() ? args[i] : none;
}

}  // namespace

// The result says only whether the name is known; too few arguments do not make it false. For
// is_paused the state itself is not passed back, so a caller who needs it has to ask the method
// directly.
bool Hud::hud_call(std::string_view method, const eng::Array& args) {
    auto a = [&args](size_t i) -> const eng::Variant& { return arg(args, i); };
    if (method == "set_round")
        set_round(int(a(0).as_int()));
    else if (method == "set_round_text")
        set_round_text(a(0).as_string());
    else if (method == "set_horn_visible")
        set_horn_visible(a(0).truthy());
    else if (method == "show_toast")
        show_toast(a(0).as_string(), a(1).as_color(Color(1, 1, 1)));
    else if (method == "set_race_info") {
        // `{rows}` with rows an Array copies the rows into the argument list instead of nesting them:
        // take either shape.
        const eng::Array& list = a(0).is(eng::Variant::Type::Array) || args.empty() ? a(0).as_array() : args;
        // One array argument holding the rows and the rows given as separate arguments both end up
        // as the same list here; with no arguments at all the empty value is read as an array.
        std::vector<RaceHudRow> rows;
        for (const eng::Variant& r : list) rows.push_back(RaceHudRow::from(r));
        set_race_info(rows);
    } else if (method == "set_boost")
        set_boost(a(0).as_real());
    else if (method == "set_scores")
        set_scores(int_map(a(0)));
    else if (method == "set_title")
        set_title(a(0).as_string());
    else if (method == "set_team_scores") {
        const eng::Array& ts = a(0).is(eng::Variant::Type::Array) ? a(0).as_array() : args;  // as above
        // Arguments 3, 1 and a single array [3, 1] both give red 3 and blue 1; a score that is
        // left out counts as 0.
        set_team_scores(ts.size() > 0 ? int(ts[0].as_int()) : 0, ts.size() > 1 ? int(ts[1].as_int()) : 0);
    } else if (method == "set_duel_scores")
        set_duel_scores(int_map(a(0)));
    else if (method == "set_king_points") {
        // King points stay real numbers, so int_map with its cast to int is not used here.
        std::map<std::string, double> pts;
        for (const auto& [k, v] : a(0).as_dict()) pts[k] = v.as_real();
        set_king_points(pts);
    } else if (method == "show_banner")
        show_banner(a(0).as_string(), args.size() > 1 ? a(1).as_real(1.5) : 1.5);
    else if (method == "set_powerup")
        set_powerup(a(0).as_string(), a(1).as_real());
    else if (method == "setup_players") {
        std::vector<HudPlayerInfo> info;
        for (const eng::Variant& p : a(0).as_array()) info.push_back(HudPlayerInfo::from(p));
        setup_players(info, a(1).truthy());
    } else if (method == "set_player_state")
        set_player_state(int(a(0).as_int()), a(1).as_real(), a(2).as_string(), a(3).as_real(),
                         a(4).as_bool(true));
    else if (method == "is_paused")
        (void)is_paused();
    else if (method == "set_paused")
        set_paused(a(0).truthy());
    else if (method == "press_horn")
        press_horn();
    else
        return false;
    return true;
}

}  // namespace pf
