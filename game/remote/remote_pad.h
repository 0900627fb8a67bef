// remote_pad: this device as a touch controller for a big screen elsewhere on the network. The find view
// probes for big screens, lists them and takes a typed address; once connected the pad view draws the
// pad and turns touches into controller-protocol messages (PadLink, PadInput).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/ui/canvas_layer.h"
#include "game/remote/pad_drawing.h"
#include "game/remote/pad_input.h"
#include "game/remote/pad_link.h"
#include "game/remote/screen_finder.h"

namespace eng {
class NetContext;
class SceneTree;
namespace ui {
class Button;
class Control;
class Label;
class LineEdit;
class VBoxContainer;
}  // namespace ui
}  // namespace eng

namespace pf {

class Game;

// What the screen asks of its surroundings; empty ones get the live answer.
struct RemotePadHooks {
    std::function<uint64_t()> now_ms;
    std::string id_path;                     // "remote_id.txt" in the user's data folder
    std::vector<std::string> probe_targets;  // the broadcast address and this device
    uint16_t probe_port = 0;                 // Remote's probe port
};

// What the screen keeps for the whole run, across visits.
struct RemotePadMemory {
    std::string last_ip;
};

class RemotePad : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* SCREEN = "remote_pad";
    static constexpr double TOAST_S = 2.0;
    static constexpr double BACK_S = 2.0;
    static constexpr size_t NAME_CHARS = 12;

    RemotePad(Game& game, eng::NetContext& ctx, RemotePadHooks hooks = {});
    ~RemotePad() override;

    bool showing_pad() const { return pad_view_ != nullptr; }
    std::string status_text() const;
    // The texts of the screen list, top to bottom.
    std::vector<std::string> screen_lines() const;
    eng::ui::Button* button(const std::string& text) const;
    eng::ui::LineEdit* name_field() const { return name_field_; }
    eng::ui::LineEdit* address_field() const { return address_field_; }
    eng::ui::Control* pad_view() const { return pad_view_; }
    const std::string& toast() const { return toast_; }
    PadInput& pad() { return pad_; }
    const PadLink& link() const { return link_; }
    const ScreenFinder& finder() const { return finder_; }
    const PadLook& look() const { return look_; }

    // "VERBINDEN".
    void connect_typed();
    void connect_to(const std::string& address, uint16_t port);
    // The back action.
    void back();

  protected:
    void _ready() override;
    void _process(double dt) override;
    void _exit_tree() override;

  private:
    void show_find();
    void show_pad();
    void fill_list();
    void retire_children(eng::Node& parent);
    void on_message(const ScreenMessage& msg);
    void show_toast(const std::string& text);
    void disconnect();
    bool handle_input(const eng::InputEvent& ev);
    bool handle_touch(const eng::InputEvent& ev, eng::Vec2 local);
    RemotePadMemory& memory();
    uint64_t now() const;
    std::string hello_name() const;
    std::string hello_id();

    Game& game_;
    RemotePadHooks hooks_;
    ScreenFinder finder_;
    PadLink link_;
    PadInput pad_;
    PadLook look_;
    std::string toast_;
    double toast_timer_ = 0.0;
    double back_timer_ = 0.0;
    bool screen_kept_on_ = false;
    RemotePadMemory own_memory_;  // only while outside a tree
    eng::ui::Control* find_view_ = nullptr;
    eng::ui::Control* pad_view_ = nullptr;
    eng::ui::Label* status_ = nullptr;
    eng::ui::LineEdit* name_field_ = nullptr;
    eng::ui::LineEdit* address_field_ = nullptr;
    eng::ui::VBoxContainer* list_ = nullptr;
    std::vector<eng::ui::Button*> view_buttons_;
    std::vector<std::unique_ptr<eng::Node>> retired_;
};

// Registers "remote_pad" with the tree; it needs Game among the services.
void register_remote_pad(eng::SceneTree& tree);

}  // namespace pf
