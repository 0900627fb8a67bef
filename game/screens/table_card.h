// One card of the table choice: a rounded navy frame around a still picture of a furnished table, drawn
// once off-screen. The chosen card has a yellow frame and glow; the others a faint frame and a dim tint.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace eng {
class Node3D;
class SubViewport;
class Renderer;
}  // namespace eng

namespace pf {

class TableCard : public eng::ui::Control {
  public:
    static constexpr float MARGIN = 8.0f;
    static constexpr float RADIUS = 22.0f;
    static inline const eng::Vec3 CAMERA_FROM{0.0f, 19.0f, 21.0f};
    static inline const eng::Vec3 CAMERA_TO{0.0f, -1.5f, 0.0f};
    static constexpr float CAMERA_FOV = 40.0f;
    static inline const eng::Color OTHER_TINT{0.8f, 0.8f, 0.85f, 1.0f};

    TableCard(const std::string& table_id, std::unique_ptr<eng::Node3D> table, eng::Vec2 size);

    void set_selected(bool selected);
    bool selected() const { return selected_; }
    const std::string& table_id() const { return table_id_; }
    eng::SubViewport* view() const { return view_; }
    eng::ui::Control* picture() const { return picture_; }

    // A left-button press on the card; `from_touch` when the press was made from a finger.
    std::function<void(bool from_touch)> on_press;
    std::function<void()> on_release;

    bool gui_input(const eng::ui::GuiEvent& event) override;

  protected:
    void _draw() override;

  private:
    std::string table_id_;
    eng::ui::Control* picture_ = nullptr;
    eng::SubViewport* view_ = nullptr;
    bool selected_ = false;
};

}  // namespace pf
