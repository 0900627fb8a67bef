// The local lobby ("MULTIPLAYER" or "TOERNOOI"): four slots, P1 to P4, each held by one input device
// (a controller, a phone, the keyboard or the touch screen). In its slot a player chooses car, paint and
// team, may type a name on the slot's own keyboard, and marks ready; once enough have joined and all are
// ready, the line-up is written into the game and the match is on its way. No control takes the focus:
// every device's buttons are read here. Its root is named "Lobby".
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/canvas_layer.h"
#include "game/screens/lobby_slot.h"

namespace eng {
class Renderer;
struct InputEvent;
}  // namespace eng

namespace eng::ui {
class Button;
class Control;
class Label;
}  // namespace eng::ui

namespace pf {

class Game;
class RemoteService;

class Lobby : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "Lobby";
    static constexpr const char* SCREEN = "lobby";
    static constexpr int SLOTS = 4;
    static constexpr double FLASH_TIME = 3.5;
    static constexpr double TURN_SPEED = 0.7;  // radians a second
    static constexpr double READY_TURN_SPEED = 0.3;
    static constexpr float STICK_STEP = 0.6f;
    static constexpr float STICK_HOLD = 0.3f;
    static constexpr float START_DISABLED_ALPHA = 0.45f;

    // Buttons as the lobby reads them: the controllers' standard numbers, which the key table maps to.
    enum Button : int {
        A = 0,
        B = 1,
        X = 2,
        Y = 3,
        START = 6,
        L1 = 9,
        R1 = 10,
        UP = 11,
        DOWN = 12,
        LEFT = 13,
        RIGHT = 14,
    };

    // `mobile`: a phone or tablet build, where only the touch player's slot has "AFMELDEN" (the others
    // leave with their B); by default the build's own.
    Lobby(Game& game, eng::Renderer* renderer, bool mobile = mobile_build());
    static bool mobile_build();
    ~Lobby() override;

    // ---- the slots' operations ----
    int join(int device);  // the slot, or -1 when refused
    void leave(int slot);
    void step(int slot, int dir);
    void paint_step(int slot, int dir);
    void team_toggle(int slot);
    void set_ready(int slot, bool on);
    void mode_step(int dir);
    void _try_start();
    void _back();
    bool _all_ready() const;
    int _joined_count() const;
    int _min_needed() const;
    bool _team_choice() const;
    int _slot_of_device(int device) const;
    std::string _slot_name(int slot) const;
    void _flash_hint(const std::string& message);
    void _refresh();

    // ---- input ----
    void _device_button(int device, int button);
    void _stick(int device, int axis, float value);
    std::string _device_name(int device) const;
    // The key table: a physical key as a lobby button, or -1 for a key the lobby leaves alone.
    static int key_button(int scancode);

    // ---- the name keyboards ----
    void _open_kb(int slot);
    void _close_kb(int slot, bool save);
    void _kb_button(int slot, int button);
    void _kb_press(int slot, int key);
    void _kb_highlight(int slot);
    std::string kb_text(int slot) const;

    // ---- what tests and tools look at ----
    const LobbySlot& slot(int i) const { return slots_[size_t(i)]; }
    std::string hint_text() const;
    bool flashing() const { return flash_left_ > 0.0; }
    eng::ui::Button* start_button() const { return start_; }
    eng::ui::Button* back_button() const { return back_; }
    eng::ui::Control* mode_picker() const { return picker_; }
    eng::ui::Button* mode_button() const { return mode_button_; }
    eng::ui::Label* mode_desc() const { return mode_desc_; }
    double preview_angle(int slot) const;
    bool left() const { return left_; }

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    void build();
    void build_frame();
    void build_panel(int i, eng::ui::Control& row);
    void build_joined(LobbySlot& s, int i, eng::ui::Control& body);
    void build_keyboard(int i, eng::ui::Control& panel);
    void build_mode_picker();
    void restore();
    void show_panel(int i, bool& join_shown);
    void show_preview(LobbySlot& s);
    void set_hint();
    bool on_input(const eng::InputEvent& ev);
    std::vector<std::string> candidates() const;
    bool car_held(const std::string& car, int except) const;
    RemoteService* remote() const;
    bool is_phone(int device) const;
    void vibrate(int device, double weak, double strong, double seconds, int ms);

    Game& game_;
    eng::Renderer* renderer_ = nullptr;
    bool mobile_ = false;
    std::array<LobbySlot, SLOTS> slots_{};
    int min_players_ = 2;
    double flash_left_ = 0.0;
    double clock_ = 0.0;
    std::map<int, int> axis_latch_;
    std::map<int, int> axis_latch_y_;
    bool entered_ = false;
    bool left_ = false;
    eng::ui::Label* hint_ = nullptr;
    eng::ui::Button* back_ = nullptr;
    eng::ui::Button* start_ = nullptr;
    eng::ui::Control* picker_ = nullptr;
    eng::ui::Button* mode_button_ = nullptr;
    eng::ui::Label* mode_desc_ = nullptr;
};

}  // namespace pf
