// The controller test ("CONTROLLER TEST"): a card per connected controller with its name, identity,
// whether a stored table of its own is in force, the last raw button and its live sticks and triggers;
// a log of the last twelve things received; and a four-step wizard that stores a controller's cross,
// circle, square and triangle (confirm and back may also be keys). While it is current the controller
// layer leaves input untranslated (its root is named "ControllerTest") and every controller shown is in
// raw capture, so raw button numbers arrive unchanged. Its buttons are worked by pointer or touch only.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas_layer.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
class Control;
class Label;
class VBoxContainer;
}  // namespace eng::ui

namespace pf {

class Game;

class ControllerTest : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "ControllerTest";
    static constexpr const char* SCREEN = "controller_test";
    static constexpr size_t LOG_LINES = 12;
    static constexpr double SAVED_NOTICE_TIME = 4.0;
    static constexpr const char* NO_PAD = "Geen controller gevonden. Verbind een controller via Bluetooth.";
    static constexpr const char* CONNECT_FIRST = "Verbind eerst een controller.";
    static constexpr const char* SAVED =
        "Opgeslagen! Op het volgende scherm werken kruisje en rondje zoals ingesteld.";

    struct Step {
        const char* name;  // logical name
        const char* shown;
    };
    static constexpr Step STEPS[] = {
        {"a", "KRUISJE (VERDER)"}, {"b", "RONDJE (TERUG)"}, {"x", "VIERKANT"}, {"y", "DRIEHOEK"}};
    static constexpr int STEP_COUNT = 4;

    struct Card {
        eng::ui::Control* panel = nullptr;
        eng::ui::Label* title = nullptr;
        eng::ui::Label* info = nullptr;
        eng::ui::Label* last = nullptr;
        eng::ui::Label* axes = nullptr;
    };

    explicit ControllerTest(Game& game);
    ~ControllerTest() override;

    // "%d (%s)": the number and its name, "?" outside 0-20.
    static std::string raw_text(int raw);
    // The key code a press stands for: the layout's code, or the position's where the layout gives none.
    static int key_code(const eng::InputEvent& ev);

    void open_wizard();
    void skip_step();
    void cancel_wizard();
    void reset_defaults();
    void leave();

    const std::map<int, Card>& cards() const { return cards_; }
    const std::vector<std::string>& log() const { return log_; }
    eng::ui::Label* log_label() const { return log_text_; }
    eng::ui::Label* notice_line() const { return notice_; }
    eng::ui::Control* wizard() const { return wizard_; }
    eng::ui::Label* wizard_title() const { return wizard_title_; }
    eng::ui::Label* wizard_text() const { return wizard_text_; }
    int step() const { return step_; }
    int chosen_device() const { return chosen_; }
    eng::ui::Button* back_button() const { return back_; }
    eng::ui::Button* reset_button() const { return reset_; }
    eng::ui::Button* wizard_button() const { return setup_; }
    eng::ui::Button* skip_button() const { return skip_; }
    eng::ui::Button* cancel_button() const { return cancel_; }

  protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double dt) override;

  private:
    void build();
    void build_wizard();
    void add_card(int device);
    void remove_card(int device);
    void write_info(int device);
    void add_log(const std::string& line);
    void show_notice(const std::string& text);
    void show_idle_notice();
    void show_step();
    void capture_button(int device, int raw);
    void capture_key(int code);
    void next_step();
    void finish_wizard();
    bool on_input(const eng::InputEvent& ev);

    Game& game_;
    std::map<int, Card> cards_;
    std::map<int, std::array<float, 6>> axes_;  // device -> the last value of each stick and trigger axis
    std::vector<std::string> log_;
    std::set<int> captured_;
    int step_ = -1;
    int chosen_ = -1;
    std::vector<std::pair<std::string, int>> buttons_;  // in the order captured
    std::vector<std::pair<std::string, int>> keys_;
    bool entered_ = false;
    bool left_ = false;
    int notice_generation_ = 0;
    bool saved_showing_ = false;
    eng::ui::VBoxContainer* column_ = nullptr;
    eng::ui::Label* notice_ = nullptr;
    eng::ui::Label* log_text_ = nullptr;
    eng::ui::Control* wizard_ = nullptr;
    eng::ui::Label* wizard_title_ = nullptr;
    eng::ui::Label* wizard_text_ = nullptr;
    eng::ui::Button* back_ = nullptr;
    eng::ui::Button* reset_ = nullptr;
    eng::ui::Button* setup_ = nullptr;
    eng::ui::Button* skip_ = nullptr;
    eng::ui::Button* cancel_ = nullptr;
};

}  // namespace pf
