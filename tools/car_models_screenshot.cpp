// Renders the ten car bodies headless and writes a PNG:
//   car_models_screenshot [out.png] [width] [height] [car id ...]
// Near row: each car from the front three-quarter; middle row: from the rear three-quarter; far row: from
// the left side. Given car ids, only those are shown, closer up.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "shot_support.h"

// Draws one frame and saves it. The exit code is 2 for a size out of range, 1 when the context
// cannot be opened or the picture cannot be saved, and 0 otherwise.
int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots/cars.png";
    int width = argc > 2 ? std::atoi(argv[2]) : 1600;
    int height = argc > 3 ? std::atoi(argv[3]) : 900;
    // Text that is not a number becomes 0 in atoi and is refused here too. Car ids therefore need
    // the path, width and height before them.
    if (width < 16 || height < 16 || width > 8192 || height > 8192) {
        std::fprintf(
            stderr,
            "usage: car_models_screenshot [out.png] [width 16..8192] [height 16..8192] [car id ...]\n");
        return 2;
    }
    std::vector<std::string> ids;
    for (int i = 4; i < argc; ++i) ids.emplace_back(argv[i]);
    if (ids.empty())
        for (const pf::CarInfo& c : pf::CARS) ids.emplace_back(c.id);
    shot::headless_env();
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& renderer = gl->renderer;

    eng::SceneTree tree;
    eng::Node* root = tree.root()->add<eng::Node3D>("Cars");
    auto* env_node = root->add<eng::WorldEnvironment>();
    eng::Environment& env = env_node->environment();
    env.background = eng::Background::Color;
    env.background_color = eng::Color::hex(0x5b8f7a);
    env.ambient_from_sky = false;
    env.ambient_color = eng::Color::hex(0xd8d0c4);
    env.ambient_energy = 0.7f;
    env.tonemap = eng::ToneMapper::AgX;
    env.exposure = 1.2f;

    auto* sun = root->add<eng::DirectionalLight3D>("Sun");
    sun->look_at(eng::Vec3(0.35f, -0.8f, -0.5f));
    sun->set_energy(2.2f);
    sun->set_shadows(true);

    auto floor_mat = pf::CarModels::mat(eng::Color::hex(0xd99a62), 0.7f);
    // The cars are placed at height 0 on this plane. A row of ten has its outer centres 20.7
    // apart, well within the width of 40.
    auto* floor = root->add<eng::MeshInstance3D>(
        "Floor", eng::make_mesh(eng::plane_mesh(eng::Vec2(40.0f, 24.0f), 8, 6)), floor_mat);
    floor->set_cast_shadows(false);

    // Three rows, cars 2.3 apart.
    const float spacing = 2.3f;
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        // Centres the row on x = 0 for whatever number of cars. Ten cars run from -4.5 * 2.3 =
        // -10.35 to +10.35, and a single car stands at 0.
        float x = (float(i) - 0.5f * float(ids.size() - 1)) * spacing;
        struct Row {
            float z;
            float yaw;
        };
        // The camera looks from positive z, so the row with the largest z is the nearest. Yaw is
        // in radians: 1.5708 is a quarter turn, which gives the side view. The body is built anew
        // for each row because add_child takes over the pointer.
        for (Row row : {Row{3.2f, 2.55f}, Row{0.0f, -0.6f}, Row{-3.4f, 1.5708f}}) {
            auto body = pf::CarModels::build(id);
            body->set_position(eng::Vec3(x, 0, row.z));
            body->set_rotation(eng::Vec3(0, row.yaw, 0));
            root->add_child(std::move(body));
        }
    }

    auto* cam = root->add<eng::Camera3D>("Camera");
    // Ten cars fill the picture; fewer are seen from nearer.
    const float reach = std::max(0.6f, float(ids.size()) / 10.0f);
    // The factor scales the camera's position but not the point it looks at. Ten cars give 1.0 and
    // seven give 0.7; six or fewer stay at 0.6, which puts the camera at (0, 8.7, 8.1), so that a
    // single car is not seen from too close. More than ten move it further back.
    cam->set_position(eng::Vec3(0.0f, 14.5f, 13.5f) * reach);
    cam->look_at(eng::Vec3(0.0f, 0.3f, 0.8f));
    cam->set_perspective(42.0f, 0.1f, 100.0f);
    cam->make_current();

    // The tree takes a single step once the whole scene and its current camera are in place, and
    // the frame drawn after it is the one saved.
    tree.advance(1.0 / 60);
    eng::FrameSize size{width, height};
    renderer->begin_frame(size);
    renderer->render_world(tree.ext<eng::RenderWorld>());
    renderer->end_frame();
    std::printf("draw calls: %d for %zu bodies\n", renderer->draw_calls_last_frame(), 3 * ids.size());
    if (!shot::save(*renderer, width, height, out)) return 1;
    return 0;
}
