// The online screen ("ONLINE (WIFI)"): finds games on the network, joins one (from the list, by a quick
// search or by a typed address), makes a game, and shows the room where the players wait and the host
// starts the match. It drives Net and its finder and keeps nothing when left but the last address joined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/ui/canvas_layer.h"

namespace eng {
struct InputEvent;
class Node;
class SceneTree;
}  // namespace eng

namespace eng::ui {
class Button;
class Label;
class LineEdit;
class VBoxContainer;
}  // namespace eng::ui

namespace pf {

class Game;
class Net;

class OnlineMenu : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* SCREEN = "online";
    static constexpr double QUICK_WAIT = 3.0;

    OnlineMenu(Game& game, Net& net);
    ~OnlineMenu() override;

    const std::string& view() const { return view_; }
    std::string status_text() const;
    // The view's buttons in column order, and the texts of the content's rows.
    const std::vector<eng::ui::Button*>& buttons() const { return view_buttons_; }
    std::vector<std::string> content_texts() const;
    eng::ui::Button* button(const std::string& text) const;  // by its untranslated text; null when absent

    void show_browse();
    void show_ip();
    void show_create();
    void show_room();
    void quick_join();
    void join(const std::string& address, int port);
    void connect_typed(const std::string& typed);
    void make_game(const std::string& typed_name);
    void back();
    // The game list shows the rows that fit the screen from list_first() on; scrolling moves that row by
    // `rows`, within the list. Whether it moved.
    bool scroll_list(int rows);
    size_t list_first() const { return list_first_; }
    size_t rows_fit() const;

    // The car after `current` among `unlocked` (catalogue order) that no one in `taken` drives; `current`
    // when every one is taken.
    static std::string next_car(const std::vector<std::string>& unlocked, const std::string& current,
                                const std::vector<std::string>& taken);
    // "1.25x"; "1.0x" for the whole factor.
    static std::string size_text(int size_index);

    // Shared by every visit of the screen in a run.
    static std::string last_ip;

  protected:
    void _ready() override;
    void _process(double dt) override;
    void _exit_tree() override;

  private:
    void clear_columns();
    eng::ui::Button* add_button(const std::string& text);
    void set_status(const std::string& text, bool warn = false);
    void show_connecting(const std::string& address);
    void fill_list();
    void fill_room();
    void add_option_buttons(bool send);
    bool handle_input(const eng::InputEvent& ev);
    void focus_row(size_t row);

    Game& game_;
    Net& net_;
    std::string view_;
    eng::Dictionary create_{{"mode", "ffa"}, {"table", "kitchen"}, {"size", 0}};
    double quick_t_ = -1.0;
    size_t list_first_ = 0;
    size_t focused_row_ = SIZE_MAX;
    bool refocusing_ = false;
    eng::ui::Label* status_ = nullptr;
    eng::ui::VBoxContainer* buttons_ = nullptr;
    eng::ui::VBoxContainer* content_ = nullptr;
    eng::ui::LineEdit* field_ = nullptr;
    eng::ui::Label* title_ = nullptr;
    std::vector<eng::ui::Button*> view_buttons_;
    std::vector<std::unique_ptr<eng::Node>> retired_;
};

void register_online_screen(eng::SceneTree& tree);

}  // namespace pf
