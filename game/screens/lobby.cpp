/*
 * Runs the lobby's four slots from the first join to the line-up that is handed to the game.
 * Entering the tree hooks up input, and the slot operations then check their preconditions, change
 * the slots and end in a refresh that redraws the panels, the start button, the mode text and the
 * hint. Joined slots are filled from the front, and leaving closes the gap. A flashed message
 * holds back the normal hint until its time runs out in _process. Starting or going back sets
 * left_, after which neither can run again.
 */
#include "game/screens/lobby.h"

#include <algorithm>

#include "engine/core/os.h"
#include "engine/input/input_server.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/game.h"
#include "game/core/player_name.h"
#include "game/core/services.h"
#include "game/core/ui_kit.h"
#include "game/screens/lobby_line_up.h"
#include "game/screens/screen_names.h"

namespace pf {

namespace ui = eng::ui;

Lobby::Lobby(Game& game, eng::Renderer* renderer, bool mobile)
    : ui::CanvasLayer(NODE_NAME, 1), game_(game), renderer_(renderer), mobile_(mobile) {
    // A tournament can start with one player. _min_needed lowers the 2 to 1 for duels and special
    // modes.
    min_players_ = game_.setup().mode == "tournament" ? 1 : 2;
    for (int i = 0; i < SLOTS; ++i) slots_[size_t(i)].team = i % 2;
    build();
    restore();
}

Lobby::~Lobby() = default;

void Lobby::restore() {
    const std::vector<SeatBack> seats = restore_line_up(game_.setup().players, game_.record().slot_paints);
    for (size_t i = 0; i < seats.size() && i < slots_.size(); ++i) {
        LobbySlot& s = slots_[i];
        s.device = seats[i].device;
        s.car = seats[i].car;
        s.team = seats[i].team;
        s.paint = seats[i].paint;
        // Seats come back with device, car, team and paint, but each player has to confirm again
        // before the match can start.
        s.ready = false;
    }
}

void Lobby::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // The tree can be entered more than once; without this guard the handler and the signal would
    // be connected again.
    if (entered_) return;
    entered_ = true;
    // After the game's own handler (which notes the controller last used) and before the controls.
    eng::InputServer::of(*tree()).add_handler(
        this, eng::InputStage::Game, [this](const eng::InputEvent& ev) { return on_input(ev); }, -10);
    game_.pads().pad_layout_changed.connect(this, [this](std::string message) { _flash_hint(message); });
    _refresh();
}

// ---------------- who holds what ----------------

int Lobby::_joined_count() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const LobbySlot& s) { return s.joined(); }));
}

int Lobby::_min_needed() const {
    return game_.setup().is_duel() || game_.setup().is_special_mode() ? 1 : min_players_;
}

bool Lobby::_team_choice() const {
    return game_.setup().is_teams() && !game_.setup().is_two_car();
}

bool Lobby::_all_ready() const {
    // The count has to be checked separately, since all_of skips free slots and would be true for
    // an empty lobby.
    if (_joined_count() < _min_needed()) return false;
    return std::all_of(slots_.begin(), slots_.end(),
                       [](const LobbySlot& s) { return !s.joined() || s.ready; });
}

int Lobby::_slot_of_device(int device) const {
    for (int i = 0; i < SLOTS; ++i)
        if (slots_[size_t(i)].device == device) return i;
    return -1;
}

RemoteService* Lobby::remote() const {
    if (!tree()) return nullptr;
    return dynamic_cast<RemoteService*>(tree()->root()->find_child("Remote", false));
}

bool Lobby::is_phone(int device) const {
    return game_.is_remote_device(device);
}

bool Lobby::mobile_build() {
    return eng::Os::has_feature("mobile");
}

std::string Lobby::_slot_name(int slot) const {
    if (slot < 0 || slot >= SLOTS) return "";
    const LobbySlot& s = slots_[size_t(slot)];
    if (s.device && is_phone(*s.device))
        if (RemoteService* r = remote()) {
            const std::string name = normalize_player_name(r->name_of_device(*s.device));
            if (!name.empty()) return name;
        }
    // A phone's own name goes first, if it is not empty after normalising. Otherwise slot 0 uses
    // the record's main name, where the default "SPELER" counts as no name, and the other slots
    // use their own entry in player_names.
    if (slot == 0) return game_.record().player_name == "SPELER" ? "" : game_.record().player_name;
    return game_.record().player_names[size_t(slot)];
}

std::vector<std::string> Lobby::candidates() const {
    std::vector<std::string> out;
    for (const CarInfo& c : game_.record().unlocked_cars()) out.emplace_back(c.id);
    return out;
}

bool Lobby::car_held(const std::string& car, int except) const {
    // The slot in `except` is skipped so that a player's own car does not block his choice.
    for (int i = 0; i < SLOTS; ++i)
        if (i != except && slots_[size_t(i)].joined() && slots_[size_t(i)].car == car) return true;
    return false;
}

void Lobby::vibrate(int device, double weak, double strong, double seconds, int ms) {
    game_.rumble(weak, strong, seconds, ms, device);
}

// ---------------- the slots' operations ----------------

int Lobby::join(int device) {
    // One device holds at most one slot; joining again just returns that slot, without changing it
    // or playing a sound.
    if (const int held = _slot_of_device(device); held >= 0) return held;
    int free = -1;
    for (int i = 0; i < SLOTS && free < 0; ++i)
        if (!slots_[size_t(i)].joined()) free = i;
    if (free < 0) return -1;
    if (game_.setup().is_two_car() && _joined_count() >= 2) {
        _flash_hint("1 TEGEN 1: maximaal 2 spelers");
        return -1;
    }
    LobbySlot& s = slots_[size_t(free)];
    s.device = device;
    s.ready = false;
    const std::vector<std::string> cars = candidates();
    std::string wish;
    // Only the first slot asks for the car selected elsewhere in the game, and gets it only if it
    // is unlocked and not held. The others, or a refused wish, take the first unlocked car that
    // nobody holds.
    if (free == 0 && game_.setup().selected_car >= 0 && game_.setup().selected_car < int(CARS.size()))
        wish = std::string(CARS[size_t(game_.setup().selected_car)].id);
    const bool wish_ok =
        !wish.empty() && std::find(cars.begin(), cars.end(), wish) != cars.end() && !car_held(wish, free);
    s.car = wish_ok ? wish : "";
    for (size_t c = 0; c < cars.size() && s.car.empty(); ++c)
        if (!car_held(cars[c], free)) s.car = cars[c];
    s.paint = clamp_paint(game_.record().slot_paints[size_t(free)]);
    int reds = 0, blues = 0;
    for (int i = 0; i < SLOTS; ++i)
        if (i != free && slots_[size_t(i)].joined()) (slots_[size_t(i)].team == 0 ? reds : blues)++;
    // The newcomer goes to the smaller team, and a tie goes to team 0. With one player on team 0
    // the counts are 1 and 0, so the second gets team 1.
    s.team = reds <= blues ? 0 : 1;
    game_.play_ui_click();
    vibrate(device, 0.3, 0.2, 0.15, 30);
    _refresh();
    return free;
}

void Lobby::leave(int slot) {
    if (slot < 0 || slot >= SLOTS || !slots_[size_t(slot)].joined()) return;
    // Everyone behind the leaver moves up one slot, which keeps the joined slots together: if P2
    // of three leaves, P3 becomes P2. The fields are copied one by one because a slot also holds
    // things of its panel, such as the turntable, that must stay in place.
    for (int i = slot; i < SLOTS - 1; ++i) {
        LobbySlot& to = slots_[size_t(i)];
        const LobbySlot& from = slots_[size_t(i + 1)];
        to.device = from.device;
        to.car = from.car;
        to.ready = from.ready;
        to.paint = from.paint;
        to.team = from.team;
    }
    // After the shift an open keyboard could belong to another player's slot, so all are closed
    // without saving.
    for (int i = 0; i < SLOTS; ++i) _close_kb(i, false);
    // The last slot has no successor to copy from and is emptied by hand. Its old team and paint
    // may stay, as join sets both again.
    LobbySlot& last = slots_[SLOTS - 1];
    last.device.reset();
    last.car.clear();
    last.ready = false;
    game_.play_ui_click();
    _refresh();
}

void Lobby::step(int slot, int dir) {
    if (slot < 0 || slot >= SLOTS) return;
    LobbySlot& s = slots_[size_t(slot)];
    // A player who is ready must first withdraw that before changing car; paint and team follow
    // the same rule.
    if (!s.joined() || s.ready) return;
    const std::vector<std::string> cars = candidates();
    if (!cars.empty()) {
        const int n = int(cars.size());
        int at = int(std::find(cars.begin(), cars.end(), s.car) - cars.begin());
        // A car that is not among the unlocked ones counts as position 0, and the step is taken
        // from there.
        if (at >= n) at = 0;
        // Held cars are skipped. With steps of one, the nth move is back at the start, so if all
        // the other cars are taken the player keeps his own.
        for (int moves = 0; moves < n; ++moves) {
            // The extra + n handles a negative remainder: with 5 cars, from 0 one step left gives
            // -1, then 4.
            at = ((at + dir) % n + n) % n;
            if (!car_held(cars[size_t(at)], slot)) {
                s.car = cars[size_t(at)];
                break;
            }
        }
    }
    game_.play_ui_click();
    _refresh();
}

void Lobby::paint_step(int slot, int dir) {
    if (slot < 0 || slot >= SLOTS) return;
    LobbySlot& s = slots_[size_t(slot)];
    if (!s.joined() || s.ready) return;
    const int span = PAINT_COUNT + 1;  // -1 and the catalogue's paints
    // Shifted by one so that -1 becomes 0 for the modulo, then shifted back. One step down from -1
    // gives PAINT_COUNT - 1, and one step up from there gives -1 again.
    s.paint = ((s.paint + 1 + dir) % span + span) % span - 1;
    // Remembered per slot, not per device: whoever next joins this slot starts with this paint.
    game_.record().slot_paints[size_t(slot)] = s.paint;
    game_.save_progress();
    game_.play_ui_click();
    _refresh();
}

void Lobby::team_toggle(int slot) {
    if (slot < 0 || slot >= SLOTS) return;
    LobbySlot& s = slots_[size_t(slot)];
    if (!s.joined() || s.ready || !_team_choice()) return;
    const int other = 1 - s.team;
    int there = 0;
    for (int i = 0; i < SLOTS; ++i)
        if (i != slot && slots_[size_t(i)].joined() && slots_[size_t(i)].team == other) ++there;
    // The player himself is not counted, so two others already fill the team.
    if (there >= 2) {
        std::string text = UiKit::t("TEAM %s IS AL VOL (MAX 2)");
        const size_t at = text.find("%s");
        // Only the first placeholder is filled, and a translation without one is shown as it
        // stands.
        if (at != std::string::npos) text.replace(at, 2, UiKit::t(std::string(TEAM_NAMES[size_t(other)])));
        _flash_hint(text);
        vibrate(*s.device, 0.2, 0.0, 0.1, 20);
        return;
    }
    s.team = other;
    game_.play_ui_click();
    _refresh();
}

void Lobby::set_ready(int slot, bool on) {
    if (slot < 0 || slot >= SLOTS) return;
    LobbySlot& s = slots_[size_t(slot)];
    if (!s.joined()) return;
    s.ready = on;
    game_.play_ui_click();
    if (on) game_.event("powerup");
    _refresh();
}

void Lobby::mode_step(int dir) {
    if (game_.setup().mode != "multi") return;
    const int n = int(MULTI_MODES.size());
    // A mode id that is not in the table counts as the first one.
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (MULTI_MODES[size_t(i)].id == game_.setup().multi_mode) at = i;
    game_.setup().multi_mode = std::string(MULTI_MODES[size_t(((at + dir) % n + n) % n)].id);
    game_.save_progress();
    game_.play_ui_click();
    // Evens out teams of more than two, in slot order and with earlier moves already counted.
    // Teams 0,0,0,0 become 1,1,0,0: slot 0 has three mates and moves, slot 1 still has two and
    // moves, slot 2 has one left and stays.
    for (int i = 0; i < SLOTS; ++i) {
        LobbySlot& s = slots_[size_t(i)];
        if (!s.joined()) continue;
        int mates = 0;
        for (int j = 0; j < SLOTS; ++j)
            if (j != i && slots_[size_t(j)].joined() && slots_[size_t(j)].team == s.team) ++mates;
        if (mates >= 2) s.team = 1 - s.team;
    }
    _refresh();
    // Players who joined before the switch keep their slots here; it is _try_start that leaves out
    // the third and fourth.
    if (game_.setup().is_two_car() && _joined_count() > 2)
        _flash_hint("1 TEGEN 1: alleen P1 en P2 spelen mee");
}

void Lobby::_try_start() {
    if (left_) return;
    if (!_all_ready()) {
        game_.rumble(0.2, 0.0, 0.1);
        return;
    }
    game_.play_ui_click();
    // The line-up is rebuilt from nothing, so seats from an earlier match do not stay in front of
    // the new ones.
    game_.setup().players.clear();
    for (int i = 0; i < SLOTS; ++i) {
        const LobbySlot& s = slots_[size_t(i)];
        if (!s.joined()) continue;
        PlayerEntry p;
        // The index is the position in the line-up, counted before the entry is added, so it runs
        // from 0 without gaps.
        p.index = int(game_.setup().players.size());
        p.team = s.team;
        p.device = *s.device;
        p.car = s.car;
        p.paint = s.paint;
        p.name = _slot_name(i);
        game_.setup().players.push_back(p);
    }
    if (game_.setup().is_two_car() && game_.setup().players.size() > 2) game_.setup().players.resize(2);
    if (!game_.setup().players.empty())
        game_.setup().selected_car = game_.car_index(game_.setup().players.front().car);
    // Set before the screen changes, so a second press on start or back does nothing.
    left_ = true;
    // A tournament goes straight to the arena; the other modes choose a table first.
    if (game_.setup().mode == "tournament") {
        game_.start_tournament();
        game_.goto_screen("arena");
    } else {
        game_.goto_screen(screen::TABLE_SELECT);
    }
}

void Lobby::_back() {
    if (left_) return;
    left_ = true;
    game_.play_ui_click();
    // Going back drops the line-up, whereas starting leaves it in the setup.
    game_.setup().players.clear();
    game_.goto_screen(screen::MODE_SELECT);
}

// ---------------- the hint line ----------------

void Lobby::_flash_hint(const std::string& message) {
    // A new message restarts the full time, also when another was still showing. While it runs,
    // set_hint returns early and a refresh cannot overwrite the message.
    flash_left_ = FLASH_TIME;
    if (hint_) hint_->set_text(message);
}

std::string Lobby::hint_text() const {
    return hint_ ? hint_->text() : std::string();
}

void Lobby::set_hint() {
    if (!hint_ || flashing()) return;
    // Three stages: too few players, enough but not all ready, and ready to start. The (minimaal 2
    // spelers) note appears only when two are needed, so not in a duel.
    const int joined = _joined_count(), needed = _min_needed();
    std::string text;
    if (joined < needed) {
        text = UiKit::t("Druk op een knop van je controller om mee te doen");
        if (needed == 2) text += " " + UiKit::t("(minimaal 2 spelers)");
        text += "\n" + UiKit::t("Werken de knoppen niet? Instellingen > Controller test");
    } else if (!_all_ready()) {
        text = UiKit::t(
            "Kies auto (links/rechts) en kleur (omhoog/omlaag), Y/driehoek = naam, A/kruisje = klaar");
    } else {
        text = UiKit::t("Iedereen klaar! Druk op START");
        // Computer cars are mentioned only while seats are open: with two joined the line appears
        // for a four-car mode but not for a two-car one.
        if (joined < (game_.setup().is_two_car() ? 2 : 4))
            text += " - " + UiKit::t("lege plekken worden computerauto's");
    }
    hint_->set_text(text);
}

void Lobby::_process(double dt) {
    clock_ += dt;
    if (flash_left_ > 0.0) {
        flash_left_ -= dt;
        if (flash_left_ <= 0.0) {
            flash_left_ = 0.0;
            // The refresh brings the normal hint back; it works only because the remaining time is
            // no longer above zero.
            _refresh();
        }
    }
    for (int i = 0; i < SLOTS; ++i) {
        LobbySlot& s = slots_[size_t(i)];
        if (!s.joined() || !s.turntable) continue;
        s.turntable->set_rotation(eng::Vec3(0.0f, float(preview_angle(i)), 0.0f));
    }
}

double Lobby::preview_angle(int slot) const {
    // The angle comes from one shared clock and is not stored per slot, so cars with the same
    // ready state face the same way. After 2 seconds that is 1.4 radians, or 0.6 when ready.
    return clock_ * (slots_[size_t(slot)].ready ? READY_TURN_SPEED : TURN_SPEED);
}

void Lobby::_refresh() {
    // One flag is passed by reference through all four panels in slot order, so a later panel sees
    // what an earlier one has set.
    bool join_shown = false;
    for (int i = 0; i < SLOTS; ++i) show_panel(i, join_shown);
    if (start_) {
        const bool ready = _all_ready();
        start_->set_disabled(!ready);
        start_->modulate.a = ready ? 1.0f : START_DISABLED_ALPHA;
    }
    // The mode button exists only when the picker was built, and its description must be created
    // along with it, since only the button is tested.
    if (mode_button_) {
        mode_button_->set_text(UiKit::t(std::string(game_.setup().multi_mode_info().name)));
        std::string desc = UiKit::t(std::string(game_.setup().multi_mode_info().desc)) + "\n" +
                           UiKit::t("L1 / R1: spelmodus wisselen");
        if (_team_choice()) desc += "  -  " + UiKit::t("vierkant: team wisselen");
        mode_desc_->set_text(desc);
    }
    // Does nothing during a flash, so every operation can refresh freely without wiping a message.
    set_hint();
}

}  // namespace pf
