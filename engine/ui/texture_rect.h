// A picture filling the control, stretched, tiled, kept at its size or kept in proportion.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace eng::ui {

class TextureRect : public Control {
  public:
    enum class StretchMode {
        Scale,
        Tile,
        Keep,
        KeepCentered,
        KeepAspect,
        KeepAspectCentered,
        KeepAspectCovered
    };
    explicit TextureRect(std::string name = "TextureRect") : Control(std::move(name)) {
        mouse_filter = MouseFilter::Pass;
    }
    std::shared_ptr<UiTexture> texture;
    StretchMode stretch_mode = StretchMode::Scale;
    // When false the texture's size is the minimum size.
    bool ignore_texture_size = false;
    bool flip_h = false, flip_v = false;
    void set_texture(std::shared_ptr<UiTexture> t) {
        texture = std::move(t);
        queue_redraw();
    }

  protected:
    void _draw() override;
    Vec2 _minimum_size() const override;
    bool _look_changed() override;

  private:
    struct Look {
        const UiTexture* texture = nullptr;
        uint64_t version = 0;
        StretchMode mode = StretchMode::Scale;
        bool flip_h = false, flip_v = false;
        bool operator==(const Look&) const = default;
    };
    Look last_look_;
};

}  // namespace eng::ui
