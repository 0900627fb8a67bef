/*
 * Tests the live cars against a flat circle around the patch on each active step, raising their
 * slip time and marking them. A cooldown per car, kept in _cool, limits only the sound, not the
 * loss of grip.
 */
#include "game/world/hazards/slip_patch.h"

#include <algorithm>

#include "engine/physics/rigid_body_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

void SlipPatch::_setup() {
    // Built after the frame in which the patch joins the scene, so the builder's kind and radius hold.
    call_deferred([this] { build_visual(); });
}

void SlipPatch::build_visual() {
    if (auto model = load_model(kind == "snow" ? "snow_patch" : "soap_patch")) {
        // Scale 1 belongs to radius 1.7; the default radius 1.6 gives about 0.94.
        model->set_scale(eng::Vec3(float(radius / 1.7)));
        model->visit_descendants(true, [](eng::Node* n) {
            if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n)) mi->set_cast_shadows(false);
            return true;
        });
        add_child(std::move(model));
        return;
    }
    auto* disc =
        CarModels::cyl(this, float(radius), float(radius), 0.03f, {0.0f, 0.015f, 0.0f},
                       mat(eng::Color::hex(kind == "snow" ? 0xffffff : 0xbfe6f6), 0.1f), eng::Vec3(0.0f), 28);
    disc->set_name("Patch");
    disc->set_cast_shadows(false);
}

void SlipPatch::_hazard_tick(double dt) {
    const auto cars = alive_cars();
    for (auto it = _cool.begin(); it != _cool.end();) {
        it->second -= dt;
        const bool gone = std::none_of(cars.begin(), cars.end(),
                                       [&](const HazardCarRef& c) { return c.body == it->first; });
        // An entry goes when its car is no longer in the live list or 5 s after its cooldown
        // reached zero. erase returns the next iterator, so the loop must not advance by itself.
        it = it->second <= -5.0 || gone ? _cool.erase(it) : std::next(it);
    }
    const eng::Vec3 at = global_position();
    const float r = reach();
    for (const HazardCarRef& c : cars) {
        const eng::Vec3 d = c.body->global_position() - at;
        // The height window keeps cars well above or below the patch from slipping; the distance
        // ignores height. With radius 1.6 at scale 1, r is 1.85.
        if (d.y < -0.5f || d.y > 1.4f || glm::length(eng::Vec3(d.x, 0.0f, d.z)) > r) continue;
        // Taking the larger value never shortens a longer slip the car already has.
        c.car->hazard_set_slip_time(std::max(c.car->hazard_slip_time(), SLIP_TIME));
        mark(c, kind);
        // A car not seen before gets 0 here, so its first fast crossing sounds at once. A slow car
        // leaves the cooldown unspent.
        double& cool = _cool[c.body];
        if (cool <= 0.0 && glm::length(c.body->linear_velocity()) > SOUND_SPEED) {
            cool = SOUND_COOL;
            send(kind == "snow" ? "ice_slide" : "splash", c.body->global_position(), 1.0);
        }
    }
}

}  // namespace pf
