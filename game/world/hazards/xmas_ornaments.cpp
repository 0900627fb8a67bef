/*
 * Sends balls rolling over the table in timed waves. When the timer runs out, a tick draws the
 * number of balls, one shared heading and a separate lane for each ball, then spawns the first at
 * once and the rest through short scene timers. Each spawn builds a physics body and gives it
 * matching speed and spin, after which the physics moves it.
 */
#include "game/world/hazards/xmas_ornaments.h"

#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/world/hazards/loose_body.h"

namespace pf {

void XmasOrnaments::_setup() {
    _timer = rng().randf_range(2.0, 4.0);
}

std::vector<float> XmasOrnaments::choose_lanes(int count, float half) {
    std::vector<float> lanes;
    for (int i = 0; i < count; ++i) {
        float z = 0.0f;
        // The retries are capped so that a crowded range cannot loop forever. With `half` at 5 and
        // two lanes taken, at most 7.2 of the 10 units are blocked, so eight misses in a row are
        // rare (about 7%).
        for (int draw = 0; draw < 8; ++draw) {
            z = float(rng().randf_range(-half, half));
            bool clear = true;
            for (float l : lanes) clear = clear && std::abs(z - l) >= LANE_GAP;
            if (clear) break;
        }
        lanes.push_back(z);
    }
    return lanes;
}

void XmasOrnaments::_hazard_tick(double dt) {
    if (!_jingled) {
        _jingled = true;
        send("jingle_bells", global_position(), 1.0);
    }
    _timer -= dt;
    if (_timer > 0.0) return;
    _timer = rng().randf_range(7.0, 11.0);
    const int count = rng().randf() < 0.5 ? 2 : 3;
    const bool along_x = rng().randf() < 0.5;
    // Drawn for every wave, but it only matters for rolls along x.
    const float side = rng().randf() < 0.5 ? 1.0f : -1.0f;
    const std::vector<float> lanes = choose_lanes(count, along_x ? 5.0f : 9.5f);
    for (int i = 0; i < count; ++i) {
        const float lane = lanes[size_t(i)];
        // Starts lie just inside the edges of the 22 x 13 table: 10.7 of 11 along x, 6.1 of 6.5
        // along z.
        const eng::Vec3 start = along_x ? eng::Vec3(side * 10.7f, 0.0f, lane) : eng::Vec3(lane, 0.0f, -6.1f);
        const eng::Vec3 dir = along_x ? eng::Vec3(-side, 0.0f, 0.0f) : eng::Vec3(0.0f, 0.0f, 1.0f);
        if (i == 0) {
            spawn_ornament(0, start, dir);
            continue;
        }
        // Later balls follow after 0.35 and 0.7 s. `start` and `dir` are captured by value because
        // they are gone when the timer fires.
        tree()->create_timer(this, i * STAGGER, eng::SceneTree::TimerKind::Pausable, [this, i, start, dir] {
            if (is_inside_tree() && !is_queued_for_deletion()) spawn_ornament(i, start, dir);
        });
    }
    send("nut_roll", to_global(eng::Vec3(0.0f, 0.0f, -6.0f)), 0.8);
}

LooseBody* XmasOrnaments::spawn_ornament(int index, const eng::Vec3& start, const eng::Vec3& dir) {
    // A wave of two uses the first two models; only a wave of three reaches the last.
    const size_t i = size_t(index) % MODELS.size();
    auto* orn = add<LooseBody>("Ornament", LooseBody::Life{0.5, 14.0, 0.0});
    orn->set_mass(0.9f);
    orn->set_friction(0.6f);
    orn->set_bounce(0.35f);
    orn->set_linear_damping(0.05f);
    orn->set_angular_damping(0.05f);
    orn->physics_interpolation = true;
    orn->add_shape(eng::Shape::sphere(0.5f));
    if (auto model = load_model(MODELS[i])) {
        orn->visual()->add_child(std::move(model));
    } else {
        static const eng::MeshRef mesh = eng::make_mesh(eng::sphere_mesh(0.5f, 16, 8));
        orn->visual()->add<eng::MeshInstance3D>("Fallback", mesh, mat(eng::Color::hex(COLORS[i]), 0.15f));
    }
    // The centre is placed 0.52 up for a radius of 0.5, which leaves a gap of 0.02 above the
    // table.
    orn->set_global_position(to_global(start) + eng::Vec3(0.0f, 0.52f, 0.0f));
    const eng::Vec3 world_dir = eng::safe_normalize(global_transform().basis * dir);
    orn->set_linear_velocity(world_dir * float(rng().randf_range(5.0, 6.5)));
    // The spin axis is level and at right angles to the path: heading +x gives -z, which rolls the
    // ball forward. At radius 0.5, a spin of 12 matches a speed of 6, within the drawn 5 to 6.5,
    // so the ball starts with little slip.
    orn->set_angular_velocity(eng::safe_normalize(glm::cross(world_dir, eng::Vec3(0.0f, -1.0f, 0.0f))) *
                              12.0f);
    return orn;
}

}  // namespace pf
