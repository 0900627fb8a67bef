// Paints the splash picture assets/splash/splash.jpg from the game itself: the menu's kitchen table with
// four cars squaring up, and the title over it.   splash_art [out.jpg] [width] [height]
#include <SDL.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/image/image_io.h"
#include "engine/platform/gl_context.h"
#include "engine/render/camera_3d.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/world/car_models.h"
#include "game/world/props_textures.h"
#include "game/world/stage_3d.h"

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/assets/splash/splash.jpg";
    const int width = argc > 2 ? std::atoi(argv[2]) : 1920;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1080;
    if (width < 16 || height < 16 || width > 8192 || height > 8192) return 2;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& renderer = gl->renderer;
    pf::PropTextures::Scope textures(renderer.get());

    eng::SceneTree tree;
    auto* set = static_cast<eng::Node3D*>(tree.root()->add_child(pf::Stage3D::build(true, renderer.get())));
    // Four cars nose to nose below the title, each turned to face the middle of the four.
    const eng::Vec3 middle(0.0f, 0.0f, 7.6f);
    const std::pair<const char*, eng::Vec3> cars[] = {{"rally", {-2.6f, 0.0f, 9.5f}},
                                                      {"monster", {2.9f, 0.0f, 9.1f}},
                                                      {"buggy", {-7.0f, 0.0f, 6.8f}},
                                                      {"icecream", {7.2f, 0.0f, 6.4f}}};
    for (const auto& [id, at] : cars) {
        auto car = pf::CarModels::build(id, pf::CarCustom{});
        const eng::Vec3 d = middle - at;
        car->set_position(at);
        car->set_rotation(eng::Vec3(0.0f, std::atan2(-d.x, -d.z), 0.0f));
        car->set_scale(eng::Vec3(1.6f));
        set->add_child(std::move(car));
    }
    auto* cam = set->add<eng::Camera3D>("Camera");
    cam->set_perspective(46.0f, 0.1f, 200.0f);
    cam->set_position(eng::Vec3(0.0f, 11.0f, 19.0f));
    cam->look_at(eng::Vec3(0.0f, 0.0f, 1.5f));
    cam->make_current();

    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    pf::UiKit::attach(tree);
    auto* layer = tree.root()->add<eng::ui::CanvasLayer>("Title", 1);
    auto shade = std::make_unique<eng::ui::ColorRect>(eng::Color(0.04f, 0.08f, 0.15f, 0.28f), "Shade");
    shade->anchor = {0.0f, 0.20f, 1.0f, 0.50f};
    layer->add_child(std::move(shade));
    auto title = pf::UiKit::label("PLOFRAND", 190, pf::COLOR_YELLOW, 22);
    title->anchor = {0.0f, 0.20f, 1.0f, 0.50f};
    title->horizontal_alignment = eng::ui::HAlign::Center;
    title->vertical_alignment = eng::ui::VAlign::Center;
    layer->add_child(std::move(title));
    ui.fit_to_window(eng::Vec2(float(width), float(height)));

    for (int i = 0; i < 3; ++i) {
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    }
    const std::string png = (std::filesystem::temp_directory_path() / "pf_splash_art.png").string();
    if (!eng::save_frame_png(*renderer, width, height, png)) return 1;
    eng::Image image = eng::load_image(png);
    std::filesystem::remove(png);
    if (image.empty()) return 1;
    if (auto dir = std::filesystem::path(out).parent_path(); !dir.empty())
        std::filesystem::create_directories(dir);
    // A .png name gives a lossless copy to look at; the game reads the JPEG.
    const bool png_out = out.size() > 4 && out.compare(out.size() - 4, 4, ".png") == 0;
    if (png_out ? !eng::save_png(image, out)
                : !stbi_write_jpg(out.c_str(), image.width(), image.height(), 4, image.data(), 88)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), width, height);
    return 0;
}
