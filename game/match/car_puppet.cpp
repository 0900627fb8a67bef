// A car as a LAN client shows it: the host simulates, this copy only follows. Its body is frozen and
// collides with nothing, and everything the player sees of it is derived once per frame from the host's
// sample: the flags, the steering and the velocity the match view hands in.
#include <algorithm>
#include <cmath>

#include "engine/particles/particle_emitter_3d.h"
#include "game/match/car.h"
#include "game/match/car_horn_emote.h"

namespace pf {

namespace {

// Within this band of heights, tilted less than 60 degrees, a copy counts as on the table.
constexpr double GROUND_LOW = -0.4;
constexpr double GROUND_HIGH = 0.45;
constexpr double UPRIGHT = 0.5;
constexpr double SLIDE_SPEED = 2.2;
constexpr double DUST_BOOST_SPEED = 3.0;
constexpr double MARK_BOOST_SPEED = 2.0;

}  // namespace

void Car::make_puppet() {
    set_freeze_mode(FreezeMode::Kinematic);
    set_freeze(true);
    set_collision_layer(0);
    set_collision_mask(0);
    set_contact_monitor(false);
    physics_interpolation = false;
    device = DEVICE_PUPPET;
    controls_enabled = false;
}

bool Car::dust_emitting() const {
    return dust_ && dust_->emitting();
}

bool Car::flame_emitting() const {
    return flame_ && flame_->emitting();
}

void Car::puppet_update(double delta, int flags, double steer) {
    const bool now_alive = (flags & PUPPET_ALIVE) != 0;
    if (alive && !now_alive) {
        alive = false;
        set_effects(false, false);
        if (marker_) marker_->hide();
        if (shadow_) shadow_->hide();
        if (emote_) emote_->hide();
        drop_shield(false, false);
    } else if (!alive && now_alive) {
        alive = true;
        if (marker_) marker_->show();
        if (shadow_) shadow_->show();
    }
    visible = (flags & PUPPET_VISIBLE) != 0;
    steer_input = std::isfinite(steer) ? std::clamp(steer, -1.0, 1.0) : 0.0;
    boosting = (flags & PUPPET_BOOST) != 0;

    const eng::Transform& xf = global_transform();
    const eng::Vec3 fwd = eng::safe_normalize(-xf.basis[2]);
    const eng::Vec3 right = eng::safe_normalize(xf.basis[0]);
    const double f = glm::dot(net_vel, fwd);
    forward_speed_ = std::isfinite(f) ? f : 0.0;
    const double height = xf.origin.y;
    const double up_y = eng::safe_normalize(xf.basis[1]).y;
    grounded_ = alive && height > GROUND_LOW && height < GROUND_HIGH && up_y > UPRIGHT;

    bool dust = false;
    if (grounded_ && !(flags & PUPPET_POCKET)) {
        const bool sliding = std::fabs(glm::dot(net_vel, right)) > SLIDE_SPEED;
        dust = sliding || (boosting && forward_speed_ > DUST_BOOST_SPEED);
        feed_skid_marks(true, sliding || (boosting && forward_speed_ > MARK_BOOST_SPEED));
    } else {
        feed_skid_marks(false, false);
    }
    set_effects(dust, alive && boosting && car_id != "van");

    // The host's shield ran out or was broken: the bubble goes without the pop's sound, which the host
    // already sent when there was one.
    if (alive && (flags & PUPPET_SHIELD))
        raise_shield();
    else if (_shield_mesh)
        drop_shield(true, false);

    place_decorations(false);
    // Straight above the car whichever way the copy lies, as the host's own car shows it.
    if (emote_ && emote_->visible)
        emote_->set_global_transform(eng::Transform{emote_->global_transform().basis,
                                                    xf.origin + eng::Vec3(0, CarHornEmote::HEIGHT, 0)});
    animate_wheels(delta);
    horn_cooldown_ = std::max(0.0, horn_cooldown_ - delta);
}

}  // namespace pf
