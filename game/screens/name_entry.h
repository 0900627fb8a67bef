// The name entry: asks player 1's name once (and again from the settings), on a warm backdrop with a
// text field and, where typing is awkward (a web browser, or a controller connected), a block of
// on-screen keys. Saving or skipping marks the question answered and returns to the screen it came from.
// Its root is named "NameEntry" (the game holds back its controller setup while it shows).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/canvas_layer.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
class Control;
class LineEdit;
}  // namespace eng::ui

namespace pf {

class NameEntry : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "NameEntry";
    static constexpr const char* SCREEN = "name_entry";
    static constexpr std::array<std::string_view, 4> KEY_ROWS{"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ0123",
                                                              "456789-"};
    static constexpr const char* SPACE_KEY = "SPATIE";
    static constexpr const char* DELETE_KEY = "WIS";

    struct Links {
        std::string& player_name;
        bool& name_asked;
        const std::string& name_return;
        std::function<void()> save_progress;
        std::function<void()> play_click;
        std::function<void(const std::string&)> go;
        bool web = false;            // a browser build: keys always, no system keyboard
        bool pad_connected = false;  // a controller is connected as the screen opens
    };

    explicit NameEntry(Links links);
    ~NameEntry() override;

    void save();
    void skip();
    // An on-screen key by its caption: a letter, digit, "-", "SPATIE" or "WIS".
    void press_key(const std::string& key);

    eng::ui::LineEdit* field() const { return field_; }
    eng::ui::Button* save_button() const { return save_; }
    eng::ui::Button* skip_button() const { return skip_; }
    bool has_keys() const { return !keys_.empty(); }
    // Rows of keys; the last row ends with "SPATIE" and "WIS".
    const std::vector<std::vector<eng::ui::Button*>>& keys() const { return keys_; }
    eng::ui::Button* key(const std::string& caption) const;
    bool finished() const { return finished_; }

  protected:
    void _enter_tree() override;

  private:
    void build();
    void link_focus();
    void apply_filter();
    bool on_input(const eng::InputEvent& ev);
    void finish(bool store);
    void hide_keyboard();

    Links links_;
    eng::ui::LineEdit* field_ = nullptr;
    eng::ui::Button* save_ = nullptr;
    eng::ui::Button* skip_ = nullptr;
    std::vector<std::vector<eng::ui::Button*>> keys_;
    bool entered_ = false;
    bool finished_ = false;
};

}  // namespace pf
