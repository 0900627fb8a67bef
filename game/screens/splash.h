// The start screen: the splash picture over a navy ground, faded in, held and faded out with a slow zoom,
// cut short by any press. It leads to the name entry while the name question was never answered, else
// to the main menu. Its root is named "Splash" (the game holds back its controller setup while it shows).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/canvas_layer.h"

namespace eng {
struct InputEvent;
class Tween;
}  // namespace eng

namespace eng::ui {
class ColorRect;
class TextureRect;
class UiTexture;
}  // namespace eng::ui

namespace pf {

class Splash : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "Splash";
    static constexpr const char* SCREEN = "splash";
    static constexpr const char* PICTURE = "splash/splash.jpg";
    static constexpr double FADE_IN = 0.45;
    static constexpr double HOLD = 2.6;
    static constexpr double FADE_OUT = 0.3;
    static constexpr double ZOOM_TIME = HOLD + 1.0;
    static constexpr float ZOOM_TO = 1.06f;

    struct Links {
        const bool& name_asked;
        std::string& name_return;
        std::string main_menu = "main_menu";
        std::string name_entry = "name_entry";
        std::function<void(const std::string&)> go;  // the change of screen
    };

    // Without a picture (none given and none in the assets) the navy ground shows alone, same timings.
    explicit Splash(Links links, std::shared_ptr<eng::ui::UiTexture> picture = load_picture());
    ~Splash() override;

    static std::shared_ptr<eng::ui::UiTexture> load_picture();

    // Any press: starts the fade-out at once, unless it has started already.
    void leave();
    bool leaving() const { return leaving_; }
    float cover_alpha() const;
    float zoom() const;
    eng::ui::TextureRect* picture() const { return picture_; }

  protected:
    void _enter_tree() override;

  private:
    bool on_input(const eng::InputEvent& ev);
    void start();

    Links links_;
    eng::ui::ColorRect* cover_ = nullptr;
    eng::ui::TextureRect* picture_ = nullptr;
    std::weak_ptr<eng::Tween> fade_;
    bool entered_ = false;
    bool leaving_ = false;
};

}  // namespace pf
