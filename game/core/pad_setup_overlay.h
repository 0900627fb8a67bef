// The controller set-up overlay: shown over any screen the first time an unknown controller is used, it
// asks that controller for its confirm button and then its back button and stores the two presses as its
// table through Game. Only that controller's buttons answer. It pauses the game while open (never a LAN
// game) and keeps running itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/variant.h"
#include "engine/input/input_event.h"
#include "engine/ui/canvas_layer.h"

namespace eng::ui {
class Button;
class Control;
class Label;
}  // namespace eng::ui

namespace pf {

class Game;

class PadSetupOverlay : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "PadSetup";
    static constexpr int LAYER = 120;
    // Presses are not taken this soon after opening, after a taken press and after "OPNIEUW": the press
    // that woke the check, or a bouncing button, must not count twice.
    static constexpr int64_t OPEN_IGNORE_MS = 350;
    static constexpr int64_t TAKEN_IGNORE_MS = 300;
    static constexpr int64_t RETRY_IGNORE_MS = 250;
    static constexpr double CLOSE_DELAY = 1.2;  // real seconds the "KLAAR!" step stays up
    static constexpr eng::Color DIM{0.02f, 0.04f, 0.09f, 0.82f};

    static constexpr const char* TITLE = "CONTROLLER INSTELLEN";
    static constexpr const char* RETRY = "OPNIEUW";
    static constexpr const char* SKIP = "OVERSLAAN";
    static constexpr const char* SEEN_IGNORED = "(knop %d genegeerd)";
    static constexpr const char* SEEN_BUTTON = "ontvangen: knop %d";
    static constexpr const char* SEEN_BACK = "ontvangen: terug-signaal van Android";
    static constexpr const char* SAME_BUTTON = "Dat is dezelfde knop - druk op het rondje";

    enum Step { STEP_CONFIRM = 0, STEP_BACK = 1, STEP_DONE = 2 };
    struct StepText {
        const char* title;
        const char* hint;
    };
    static constexpr std::array<StepText, 3> STEPS{{
        {"DRUK OP DE KNOP OM VERDER TE GAAN", "Op een PlayStation-controller is dat het kruisje."},
        {"DRUK NU OP DE KNOP VOOR TERUG", "Op een PlayStation-controller is dat het rondje."},
        {"KLAAR!",
         "Kruisje = verder, rondje = terug. Opnieuw instellen kan via Instellingen > Controller test."},
    }};
    // D-pad, start and back: players reach for them by mistake, and they keep their own jobs.
    static constexpr std::array<int, 6> NOT_TAKEN{11, 12, 13, 14, 6, 4};

    // `finished` runs once, when the overlay closes.
    PadSetupOverlay(Game& game, int device, std::function<void()> finished);
    ~PadSetupOverlay() override;

    // The overlay's input stage (it sees input before the screen below); true: consumed.
    bool handle_input(const eng::InputEvent& ev);
    void retry();  // "OPNIEUW"
    void skip();   // "OVERSLAAN"
    // At most once: raw capture ends, the pause lifts, `finished` runs, the overlay goes at the end of the
    // frame.
    void close();

    int device() const { return device_; }
    int step() const { return step_; }
    const eng::Dictionary& confirm() const { return confirm_; }
    const eng::Dictionary& back() const { return back_; }
    bool closed() const { return closed_; }
    eng::ui::Label* title_label() const { return step_title_; }
    eng::ui::Label* hint_label() const { return hint_; }
    eng::ui::Label* seen_label() const { return seen_; }
    eng::ui::Label* name_label() const { return name_; }
    eng::ui::Button* retry_button() const { return retry_; }
    eng::ui::Button* skip_button() const { return skip_; }

    // The step's icon on its disc, centred on `centre` (pixel offsets, y downward).
    static void draw_icon(eng::ui::Control& canvas, eng::Vec2 centre, int step);

  protected:
    void _enter_tree() override;
    void _exit_tree() override;

  private:
    void build();
    void show_step(int step);
    void set_device(int device);
    void take(const eng::Dictionary& press);
    void release_capture();
    void set_seen(const std::string& text);
    std::string fill(const char* format, const std::string& value) const;
    bool is_back_request(const eng::InputEvent& ev) const;
    bool game_alive() const { return !game_life_.expired(); }

    Game& game_;
    std::weak_ptr<void> game_life_;
    std::function<void()> finished_;
    int device_;
    std::string guid_;  // of the device, kept so a skip still counts after it was unplugged
    int step_ = STEP_CONFIRM;
    eng::Dictionary confirm_, back_;
    int64_t ignore_until_ms_ = 0;
    bool opened_ = false;
    bool closed_ = false;
    bool paused_game_ = false;

    eng::ui::Label* name_ = nullptr;
    eng::ui::Label* step_title_ = nullptr;
    eng::ui::Control* icon_ = nullptr;
    eng::ui::Label* hint_ = nullptr;
    eng::ui::Label* seen_ = nullptr;
    eng::ui::Button* retry_ = nullptr;
    eng::ui::Button* skip_ = nullptr;
};

// Gives Game the factory that makes this overlay (call once, after Game is made).
void install_pad_setup(Game& game);

}  // namespace pf
