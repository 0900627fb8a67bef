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
    // Without a table picture among the assets the table would be plain colour; the grain the props use
    // gives it its wood.
    pf::PropTextures::add_picture("wood_table", pf::PropTextures::make_wood_image());

    eng::SceneTree tree;
    auto* set = static_cast<eng::Node3D*>(tree.root()->add_child(pf::Stage3D::build(false, renderer.get())));
    // Four cars nose to nose in the lower half, each turned to face the middle of the four; the title takes
    // the upper half. Everything that matters stays inside the middle 80 % of the height, which a wide
    // phone screen still shows once the picture covers it.
    const eng::Vec3 middle(0.0f, 0.0f, 6.0f);
    const std::pair<const char*, eng::Vec3> cars[] = {{"rally", {-2.4f, 0.0f, 7.4f}},
                                                      {"monster", {2.6f, 0.0f, 7.2f}},
                                                      {"buggy", {-6.4f, 0.0f, 5.0f}},
                                                      {"icecream", {6.6f, 0.0f, 4.7f}}};
    for (const auto& [id, at] : cars) {
        auto car = pf::CarModels::build(id, pf::CarCustom{});
        const eng::Vec3 d = middle - at;
        car->set_position(at);
        car->set_rotation(eng::Vec3(0.0f, std::atan2(-d.x, -d.z), 0.0f));
        car->set_scale(eng::Vec3(2.0f));
        set->add_child(std::move(car));
    }
    auto* cam = set->add<eng::Camera3D>("Camera");
    cam->set_perspective(46.0f, 0.1f, 200.0f);
    // Steep enough that only the table fills the frame: no room behind it to show as flat bands.
    cam->set_position(eng::Vec3(0.0f, 15.0f, 14.5f));
    cam->look_at(eng::Vec3(0.0f, 0.0f, 3.6f));
    cam->make_current();

    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    pf::UiKit::attach(tree);
    auto* layer = tree.root()->add<eng::ui::CanvasLayer>("Title", 1);
    // In the UI's units, which scale with the picture: about 70 % of its width at any size, a margin that
    // the splash's slow zoom and a phone's wider screen leave in view.
    constexpr int TITLE_SIZE = 140;
    auto title = pf::UiKit::label("PLOFRAND", TITLE_SIZE, pf::COLOR_YELLOW, TITLE_SIZE / 8);
    title->anchor = {0.0f, 0.14f, 1.0f, 0.42f};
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
