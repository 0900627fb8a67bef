/*
 * Counts down a timer and, when it runs out, picks a side and a set of lanes and launches the nuts
 * one after another. Each nut is a LooseBody that removes itself, so the roller keeps no list of
 * them.
 */
#include "game/world/hazards/nut_roller.h"

#include <cmath>

#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "game/world/car_models.h"
#include "game/world/hazards/loose_body.h"

namespace pf {

void NutRoller::_setup() {
    _timer = rng().randf_range(3.0, 5.0);
}

std::vector<float> NutRoller::choose_lanes(int count) {
    std::vector<float> lanes;
    auto too_close = [&](float z) {
        for (float l : lanes)
            if (std::abs(z - l) < LANE_GAP) return true;
        return false;
    };
    for (int i = 0; i < count; ++i) {
        float z = float(rng().randf_range(-LANE_HALF, LANE_HALF));
        // At most six redraws, after which the last z is taken even if it is too close. This keeps
        // the loop finite when the lanes leave little room.
        for (int check = 0; check < 6 && too_close(z); ++check)
            z = float(rng().randf_range(-LANE_HALF, LANE_HALF));
        lanes.push_back(z);
    }
    return lanes;
}

void NutRoller::_hazard_tick(double dt) {
    _timer -= dt;
    if (_timer > 0.0) return;
    _timer = rng().randf_range(7.0, 11.0);
    const int side = rng().randf() < 0.5 ? 1 : -1;
    const int count = rng().randf() < 0.5 ? 2 : 3;
    const std::vector<float> lanes = choose_lanes(count);
    for (int i = 0; i < count; ++i) {
        const float z = lanes[size_t(i)];
        if (i == 0) {
            spawn_nut(side, z);
            continue;
        }
        // Later nuts wait 0.25 s and 0.5 s on a timer that pauses with the game. The roller may
        // have left the tree by then, so the callback checks before spawning.
        tree()->create_timer(this, i * STAGGER, eng::SceneTree::TimerKind::Pausable, [this, side, z] {
            if (is_inside_tree() && !is_queued_for_deletion()) spawn_nut(side, z);
        });
    }
    send("nut_roll", eng::Vec3(side * EDGE_X, 0.0f, 0.0f), 1.0);
}

LooseBody* NutRoller::spawn_nut(int side, float lane_z) {
    auto* nut = add<LooseBody>("Nut", LooseBody::Life{0.5, 12.0, 0.0});
    nut->set_mass(1.6f);
    nut->set_friction(0.9f);
    nut->set_bounce(0.2f);
    nut->set_linear_damping(0.05f);
    nut->set_angular_damping(0.1f);
    eng::Transform along_z;
    // A quarter turn about x lays the cylinder's axis along z, so it rolls along x like a wheel.
    along_z.basis = eng::Node3D::basis_from_euler(eng::Vec3(eng::PI_F / 2, 0.0f, 0.0f));
    nut->add_shape(eng::Shape::cylinder(0.52f, 0.42f), along_z);
    if (auto model = load_model("nut"))
        nut->visual()->add_child(std::move(model));
    else
        CarModels::cyl(nut->visual(), 0.52f, 0.52f, 0.42f, eng::Vec3(0.0f),
                       mat(eng::Color::hex(0xb9c0c8), 0.3f), eng::Vec3(90.0f, 0.0f, 0.0f), 6)
            ->set_name("Fallback");
    nut->set_global_position(eng::Vec3(side * EDGE_X, 0.6f, lane_z));
    nut->set_linear_velocity(eng::Vec3(-side * float(rng().randf_range(6.0, 8.0)), 0.0f, 0.0f));
    // The spin matches the travel: side 1 starts at x = 11.3 and moves toward -x, which needs
    // positive spin about z. At radius 0.52, 14 rad/s gives about 7.3, within the launch range of
    // 6 to 8.
    nut->set_angular_velocity(eng::Vec3(0.0f, 0.0f, side * 14.0f));
    return nut;
}

}  // namespace pf
