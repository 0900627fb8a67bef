/*
 * Passes the menus' requests on to Game and to the services on its tree, and keeps no state beyond
 * the reference to Game, which must outlive every copy of this object. The tree and the progress
 * record are looked up anew on each call, and either can be missing, in which case the methods
 * that need them fall back to a default or do nothing.
 */
#include "game/screens/menu_game.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_server.h"
#include "engine/core/os.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/match_render.h"
#include "game/progress/progress.h"

namespace pf {

namespace {
constexpr const char* MASTER_BUS = "Master";
}

MenuGame::MenuGame(Game& game) : game_(game) {}

eng::SceneTree* MenuGame::tree() const {
    return game_.tree();
}

// Null without a tree; callers check the result and choose their own default.
Progress* MenuGame::progress() const {
    eng::SceneTree* t = tree();
    return t ? t->service_as<Progress>(Progress::NODE_NAME) : nullptr;
}

bool MenuGame::has_screen(const std::string& screen) const {
    eng::SceneTree* t = tree();
    return t && t->has_screen(screen);
}

bool MenuGame::go(const std::string& screen) {
    // Checked first, so a button for an absent screen prints a line and leaves the current screen
    // in place.
    if (!has_screen(screen)) {
        std::printf("[menu] %s is not part of this build yet\n", screen.c_str());
        return false;
    }
    game_.goto_screen(screen);
    return true;
}

void MenuGame::click() {
    game_.play_ui_click();
}

void MenuGame::vibrate_handheld(int ms) {
    game_.platform().vibrate_handheld(ms);
}

bool MenuGame::is_web() const {
    return game_.platform().is_web();
}

bool MenuGame::is_mobile() const {
    return eng::Os::has_feature("mobile");
}

std::string MenuGame::version_label() {
#ifdef PF_VERSION
    const std::string version = PF_VERSION;
#else
    const std::string version;
#endif
    // A version of 1.2 reads v1.2; an empty one stays empty, without a lone v.
    return version.empty() ? std::string() : "v" + version;
}

eng::Renderer* MenuGame::renderer() const {
    eng::SceneTree* t = tree();
    return t ? MatchRender::of(*t).renderer : nullptr;
}

// ---------------- settings ----------------

std::string MenuGame::player_name() const {
    return game_.record().player_name;
}

void MenuGame::set_name_return(const std::string& screen) {
    game_.name_return = screen;
}

std::string MenuGame::language_name() const {
    return game_.settings().language_name();
}

void MenuGame::toggle_language() {
    // Anything other than nl turns into nl, so an unknown value also ends up on a known language.
    game_.settings().language = game_.settings().language == "nl" ? "en" : "nl";
    game_.apply_language();
    game_.save_settings();
}

// Reading uses the request up: after set_reopen_settings the first call gives true and the next
// false. Nothing is saved here.
bool MenuGame::take_reopen_settings() {
    const bool wanted = game_.settings().reopen_settings;
    game_.settings().reopen_settings = false;
    return wanted;
}

void MenuGame::set_reopen_settings() {
    game_.settings().reopen_settings = true;
}

bool MenuGame::sound_on() const {
    eng::SceneTree* t = tree();
    // Without a tree there is no mixer to ask, and the sound counts as on.
    return !t || !eng::AudioServer::of(*t).is_bus_mute(MASTER_BUS);
}

void MenuGame::toggle_sound() {
    if (eng::SceneTree* t = tree()) {
        eng::AudioServer& audio = eng::AudioServer::of(*t);
        // Flips the mixer's own state; nothing is written to the settings here.
        audio.set_bus_mute(MASTER_BUS, !audio.is_bus_mute(MASTER_BUS));
    }
}

int MenuGame::difficulty() const {
    return game_.record().difficulty;
}

void MenuGame::cycle_difficulty() {
    const int n = int(DIFFICULTY_NAMES.size());
    // The stored number is clamped before the step, so one out of range can't break the cycle, and
    // the remainder wraps the last level to the first. With n = 3, 2 gives 0; -5 is read as 0 and
    // gives 1; 9 is read as 2 and gives 0. The list of names must not be empty, as n = 0 would
    // divide by zero.
    game_.record().difficulty = (std::clamp(game_.record().difficulty, 0, n - 1) + 1) % n;
    game_.save_progress();
}

int MenuGame::quality() const {
    return game_.settings().quality;
}

void MenuGame::cycle_quality() {
    const int n = int(QUALITY_NAMES.size());
    // The same clamped step as in cycle_difficulty, but kept with the settings and applied at
    // once.
    game_.settings().quality = (std::clamp(game_.settings().quality, 0, n - 1) + 1) % n;
    game_.save_settings();
    game_.apply_settings();
}

namespace {
// Gives a pointer into Game's live settings, so writing through it changes them directly. An
// unknown name gives null, which flag reads as false and toggle_flag ignores.
bool* flag_field(Game& g, const std::string& field) {
    if (field == "lock_60") return &g.settings().lock_60;
    if (field == "show_fps") return &g.settings().show_fps;
    if (field == "slowmo_enabled") return &g.settings().slowmo_enabled;
    if (field == "tv_safe") return &g.settings().tv_safe;
    return nullptr;
}
}  // namespace

bool MenuGame::flag(const std::string& field) const {
    const bool* f = flag_field(game_, field);
    return f && *f;
}

void MenuGame::toggle_flag(const std::string& field) {
    bool* f = flag_field(game_, field);
    if (!f) return;
    *f = !*f;
    game_.save_settings();
    // Slow motion is read at the next decisive knockout; the others show at once.
    if (field != "slowmo_enabled") game_.apply_settings();
}

void MenuGame::toggle_fullscreen() {
    game_.platform().toggle_fullscreen();
}

// ---------------- tutorial and daily ----------------

bool MenuGame::tutorial_seen() const {
    const Progress* p = progress();
    // Without a record finish_tutorial has nowhere to mark the tutorial seen, so play would lead
    // to it every time if this gave false.
    return !p || p->tutorial_seen();
}

std::string MenuGame::tutorial_return() const {
    const Progress* p = progress();
    return p ? p->tutorial_return : Progress::MODE_SELECT;
}

void MenuGame::set_tutorial_return(const std::string& screen) {
    if (Progress* p = progress()) p->tutorial_return = screen;
}

std::string MenuGame::finish_tutorial() {
    Progress* p = progress();
    if (!p) return Progress::MODE_SELECT;
    p->set_tutorial_seen(true);
    p->save_data();
    // Copied before the reset below, which would otherwise overwrite the answer.
    std::string target = p->tutorial_return;
    p->tutorial_return = Progress::MODE_SELECT;
    return target;
}

bool MenuGame::daily_done() const {
    Progress* p = progress();
    // With no record the main menu therefore shows no mark.
    return !p || p->daily_done();
}

// ---------------- mode choice ----------------

void MenuGame::set_quick_game() {
    game_.set_quick_game();
}

void MenuGame::set_mode(const std::string& mode) {
    game_.setup().mode = mode;
}

void MenuGame::clear_players() {
    // Empties the list of players; the mode and the chosen car in the same setup stay.
    game_.setup().players.clear();
}

std::string MenuGame::mode() const {
    return game_.setup().mode;
}

size_t MenuGame::player_count() const {
    return game_.setup().players.size();
}

// ---------------- car choice ----------------

int MenuGame::selected_car() const {
    return game_.setup().selected_car;
}

void MenuGame::set_selected_car(int index) {
    game_.setup().selected_car = index;
}

bool MenuGame::is_unlocked(const std::string& car_id) const {
    return game_.record().is_unlocked(car_id);
}

std::pair<int, int> MenuGame::unlock_progress(const CarInfo& car) const {
    return UiKit::unlock_progress(car, game_.record());
}

std::unique_ptr<eng::Node3D> MenuGame::car_model_custom(const std::string& car_id) const {
    return UiKit::car_model_custom(car_id, game_.record());
}

}  // namespace pf
