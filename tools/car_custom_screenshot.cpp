// Renders the ten cars dressed in the garage's choices, headless, and writes a PNG:
//   car_custom_screenshot [out.png] [width] [height] [row 1..5]
// Five rows of the ten cars, each row a theme (the legend is printed):
//   1 plain paints with the five stickers, 2 gold and chrome with every rim colour, sport to monster wheels
//   and the big spoiler, 3 the four wheel sizes with the roof box, 4 flames, rocket and monster XL wheels,
//   5 no add-on, the crown and neon rims on black, offroad and classic wheels.
// Given a row, only that row is shown, closer up.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/mesh/primitives.h"
#include "engine/platform/gl_context.h"
#include "engine/render/camera_3d.h"
#include "engine/render/lights_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/render_world.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"
#include "game/core/catalog.h"
#include "game/world/car_models.h"
#include "game/world/props_textures.h"
#include "shot_support.h"

namespace {

using pf::CarModels;

// The record of the car in column `c` of row `r`.
eng::Dictionary record(int r, int c) {
    eng::Dictionary d;
    switch (r) {
        case 0:
            d.set("paint", CarModels::PAINTS[(c + 3) % 11].color);
            d.set("sticker", 1 + c % 5);
            break;
        case 1:
            d.set("finish", c % 2 ? "chrome" : "gold");
            d.set("paint", CarModels::finish(c % 2 ? "chrome" : "gold")->color);
            d.set("rims", c % 5);
            d.set("wheel_type", 1 + c % 4);
            d.set("spoiler", 2);
            break;
        case 2:
            d.set("paint", CarModels::PAINTS[(c * 3) % 11].color);
            d.set("wheel_size", c % 4);
            d.set("wheel_type", c < 4 ? 0 : 1 + (c % 4));
            d.set("rims", (c + 2) % 5);
            d.set("spoiler", 3);
            break;
        case 3:
            d.set("paint", CarModels::PAINTS[(c + 7) % 11].color);
            d.set("sticker", 3);
            d.set("spoiler", 4);
            d.set("wheel_type", 4);
            d.set("wheel_size", 3);
            d.set("rims", c % 5);
            break;
        default:
            d.set("paint", CarModels::PAINTS[10].color);
            d.set("sticker", 5);
            d.set("spoiler", 1);
            d.set("rims", 4);
            d.set("wheel_type", c % 2 ? 3 : 2);
            d.set("wheel_size", 2);
            break;
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out =
        argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots/cars_custom.png";
    int width = argc > 2 ? std::atoi(argv[2]) : 1600;
    int height = argc > 3 ? std::atoi(argv[3]) : 900;
    if (width < 16 || height < 16 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "usage: car_custom_screenshot [out.png] [width 16..8192] [height 16..8192]\n");
        return 2;
    }
    const int only = argc > 4 ? std::atoi(argv[4]) : 0;
    shot::headless_env();
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& renderer = gl->renderer;
    pf::PropTextures::Scope textures(renderer.get());

    eng::SceneTree tree;
    eng::Node* root = tree.root()->add<eng::Node3D>("Cars");
    auto* env_node = root->add<eng::WorldEnvironment>();
    eng::Environment& env = env_node->environment();
    // A warm room's sky, so the gold and chrome finishes have something to mirror.
    env.background = eng::Background::Sky;
    env.sky.top = eng::Color::hex(0xf4e6cf);
    env.sky.horizon = eng::Color::hex(0xf0d2ac);
    env.sky.ground = eng::Color::hex(0xd29a68);
    env.ambient_energy = 0.7f;
    env.tonemap = eng::ToneMapper::AgX;
    env.exposure = 1.2f;
    env.glow = true;

    auto* sun = root->add<eng::DirectionalLight3D>("Sun");
    sun->look_at(eng::Vec3(0.35f, -0.8f, -0.5f));
    sun->set_energy(2.2f);
    sun->set_shadows(true);

    auto floor_mat = CarModels::mat(eng::Color::hex(0xd99a62), 0.7f);
    auto* floor = root->add<eng::MeshInstance3D>(
        "Floor", eng::make_mesh(eng::plane_mesh(eng::Vec2(60.0f, 40.0f), 8, 6)), floor_mat);
    floor->set_cast_shadows(false);

    const float dx = 2.35f, dz = 2.7f;
    for (int r = 0; r < 5; ++r) {
        if (only >= 1 && only <= 5 && r != only - 1) continue;
        std::printf("row %d:", r + 1);
        for (int c = 0; c < 10; ++c) {
            const std::string id(pf::CARS[c].id);
            pf::CarCustom custom{record(r, c)};
            auto body = CarModels::build(id, custom);
            body->set_position(eng::Vec3((float(c) - 4.5f) * dx, 0, (float(r) - 2.0f) * dz));
            // The left flank and the front three-quarter turned to the camera.
            body->set_rotation(eng::Vec3(0, 2.2f, 0));
            root->add_child(std::move(body));
            std::printf(" %s", id.c_str());
            for (const char* key : {"finish", "rims", "wheel_type", "wheel_size", "sticker", "spoiler"})
                if (custom.values.has(key))
                    std::printf(" %s=%s", key, custom.values.get(key).to_text().c_str());
            std::printf(";");
        }
        std::printf("\n");
    }

    auto* cam = root->add<eng::Camera3D>("Camera");
    if (only >= 1 && only <= 5) {
        const float z = (float(only) - 3.0f) * dz;
        cam->set_position(eng::Vec3(0.0f, 9.0f, z + 11.0f));
        cam->look_at(eng::Vec3(0.0f, 0.5f, z));
    } else {
        cam->set_position(eng::Vec3(0.0f, 26.0f, 19.0f));
        cam->look_at(eng::Vec3(0.0f, 0.3f, 0.4f));
    }
    cam->set_perspective(30.0f, 0.1f, 100.0f);
    cam->make_current();

    tree.advance(1.0 / 60);
    eng::FrameSize size{width, height};
    renderer->begin_frame(size);
    renderer->render_world(tree.ext<eng::RenderWorld>());
    renderer->end_frame();
    std::printf("draw calls: %d for 50 bodies\n", renderer->draw_calls_last_frame());
    if (!shot::save(*renderer, width, height, out)) return 1;
    return 0;
}
