// UiKit: the static kit every screen and the in-match display build their 2D interface with, in one house
// style: a heavy font slanted forward, skewed navy panels with a drop shadow, menu buttons that turn yellow
// with focus, buttons with a controller-button badge, banners between chequered flags, block meters, drawn
// icons and small off-screen 3D previews. Every control it makes is new and belongs to the caller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/render/material.h"
#include "game/core/catalog.h"

namespace eng {
class Node;
class Node3D;
class SceneTree;
class SubViewport;
}  // namespace eng

namespace eng::ui {
class Button;
class Control;
class Font;
class Label;
class PanelContainer;
class StyleBoxFlat;
class TextureRect;
}  // namespace eng::ui

namespace pf {

class Game;
struct PlayerRecord;

class UiKit {
  public:
    UiKit() = delete;

    static constexpr float SKEW = 0.18f;
    static constexpr const char* FONT_PATH = "fonts/LilitaOne-Regular.ttf";
    static constexpr eng::Color NONE{0, 0, 0, 0};
    static constexpr eng::Color SHADOW{0, 0, 0, 0.35f};
    static constexpr eng::Color EMPTY_BLOCK{0.25f, 0.32f, 0.45f, 1.0f};

    // ---- fonts and texts ----
    static std::shared_ptr<eng::ui::Font> font();
    static std::shared_ptr<eng::ui::Font> font_italic();
    // Makes `t` answer from this tree's catalogue and has the tree's labels and buttons translate their
    // texts when drawn (when nothing else set that up). Lasts as long as the tree.
    static void attach(eng::SceneTree& tree);
    static std::string t(const std::string& text);
    // The leading blanks unchanged, then `t` of the rest (no catalogue key begins with a blank).
    static std::string t_pad(const std::string& text);

    // ---- labels, panels, buttons, banners ----
    static std::unique_ptr<eng::ui::Label> label(const std::string& text, int size = 48,
                                                 eng::Color color = COLOR_CREAM, int outline = 0);
    static std::shared_ptr<eng::ui::StyleBoxFlat> box(eng::Color bg, eng::Color border = NONE,
                                                      eng::Color accent = NONE, float radius = 14.0f,
                                                      float skew = SKEW);
    static std::unique_ptr<eng::ui::Button> button(const std::string& text, int size = 52,
                                                   float min_width = 520.0f);
    // A button marked with the controller button that does the same; it never takes focus.
    static std::unique_ptr<eng::ui::Button> pad_button(const std::string& badge, eng::Color badge_color,
                                                       const std::string& text, int size = 40);
    static std::unique_ptr<eng::ui::PanelContainer> banner(const std::string& text, int size = 72,
                                                           const std::string& accent = "");
    // The largest font size up to `size` at which every line the label shows, with its outline and the
    // forward lean, is at most `width` wide (never below 8): a long text shrinks instead of running off.
    static int fit_size(const eng::ui::Label& label, int size, float width);
    // The text label of a banner (its first label); null for anything else.
    static eng::ui::Label* banner_label(eng::ui::Control& banner);
    // Gives a kit button another resting look (the team colours of the swap list); focus still turns it
    // yellow and losing focus brings this look back.
    static void set_button_rest(eng::ui::Button& button, eng::Color bg, eng::Color accent);

    // ---- meters, icons, backdrop ----
    static std::unique_ptr<eng::ui::Control> checker(float height);
    static std::unique_ptr<eng::ui::Control> blocks(double value, int count = 5,
                                                    eng::Vec2 block = eng::Vec2(46, 34),
                                                    eng::Color fill = COLOR_CYAN);
    static void set_blocks(eng::ui::Control& meter, double value);
    // How much of block `index` a meter of this value fills, 0..1.
    static float block_fill(double value, int index);
    static std::unique_ptr<eng::ui::TextureRect> backdrop();
    static std::unique_ptr<eng::ui::Control> lock_icon(float size = 64, eng::Color color = COLOR_CREAM);
    static std::unique_ptr<eng::ui::Control> star_icon(float size = 48, bool filled = true);
    static std::unique_ptr<eng::ui::Control> star_row(int count, float size = 40, int total = 3);
    static std::unique_ptr<eng::ui::Control> check_icon(bool ok, float size = 40);
    // (current, needed) of a car's unlock rule; (0, 0) without one.
    static std::pair<int, int> unlock_progress(const CarInfo& car, const PlayerRecord& record);

    // ---- 3D previews ----
    // Builders of the world room, used when installed; without them the plain shapes below stand in.
    struct Builders {
        // Car body by id with a customisation (null: none).
        std::function<std::unique_ptr<eng::Node3D>(const std::string& id, const eng::Dictionary* custom)> car;
        std::function<std::unique_ptr<eng::Node3D>()> turntable;
        std::function<std::unique_ptr<eng::Node3D>(const std::string& table_id)> table;
        // The paint catalogue of the car models, in order (a Game made afterwards takes it as its own).
        std::vector<eng::Color> paints;
    };
    static Builders& builders();

    // A control filling `parent` that shows a new off-screen 3D view; the caller adds scene and camera to
    // the returned view.
    static eng::SubViewport* viewport_3d(eng::ui::Control& parent, bool own_world = true);
    static std::unique_ptr<eng::Node3D> car_model(const std::string& car_id);
    static std::unique_ptr<eng::Node3D> car_model_custom(const std::string& car_id,
                                                         const PlayerRecord& record);
    static std::unique_ptr<eng::Node3D> car_model_race(const std::string& car_id, const Game& game);
    static std::unique_ptr<eng::Node3D> turntable();
    static std::unique_ptr<eng::Node3D> table(const std::string& table_id);
    static bool has_environment(const eng::Node& node);
    static void ensure_lighting(eng::Node& root);
    static eng::Transform look(const eng::Vec3& from, const eng::Vec3& to);
    static eng::MaterialRef _mat(eng::Color color);
    static std::unique_ptr<eng::Node3D> fallback_car(const std::string& car_id);
};

}  // namespace pf
