// remote_screen: where this device becomes the big screen for phone controllers (or leaves for the
// controller role). As the big screen it starts Remote, shows the page address as a QR code and as text,
// steps through the local addresses, lists the phones, and leads on to the lobby or a quick game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/scene/signal.h"
#include "engine/ui/canvas_layer.h"
#include "game/remote/qr_code.h"

namespace eng {
class SceneTree;
namespace ui {
class Button;
class Control;
class Label;
class VBoxContainer;
}  // namespace ui
}  // namespace eng

namespace pf {

class Game;
class Remote;

class RemoteScreen : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* SCREEN = "remote_screen";
    static constexpr float QR_AREA = 420.0f;

    RemoteScreen(Game& game, Remote& remote);

    bool showing_big_screen() const { return big_screen_; }
    const QrGrid& qr() const { return qr_; }
    std::string status_text() const;
    std::string address_text() const;
    // The texts of the phone list, top to bottom.
    std::vector<std::string> phone_lines() const;
    // The buttons of the view shown, by their (translated) text.
    eng::ui::Button* button(const std::string& text) const;

  protected:
    void _ready() override;
    void _process(double dt) override;

  private:
    void build_role_choice();
    void build_big_screen();
    void clear_columns();
    void retire_children(eng::Node& parent);
    eng::ui::Button* add_button(const std::string& text);
    void fill_phones();
    void next_address();
    void back();
    bool handle_input(const eng::InputEvent& ev);

    Game& game_;
    Remote& remote_;
    bool big_screen_ = false;
    QrGrid qr_;
    eng::ui::Label* status_ = nullptr;
    eng::ui::Label* address_ = nullptr;
    eng::ui::VBoxContainer* buttons_ = nullptr;
    eng::ui::VBoxContainer* content_ = nullptr;
    eng::ui::VBoxContainer* phones_ = nullptr;
    std::vector<eng::ui::Button*> view_buttons_;
    eng::Connection changed_;
    std::vector<std::unique_ptr<eng::Node>> retired_;
};

// Registers "remote_screen" with the tree; it needs Game and Remote among the services.
void register_remote_screen(eng::SceneTree& tree);

}  // namespace pf
