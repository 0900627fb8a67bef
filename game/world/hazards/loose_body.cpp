/*
 * Adds up its own age in physics steps and, once per check interval, decides whether the body has
 * fallen too low or lived too long. Removal is either immediate or follows a tween that shrinks
 * the visual child.
 */
#include "game/world/hazards/loose_body.h"

#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace pf {

LooseBody::LooseBody(const std::string& name, Life life)
    : eng::RigidBody3D(name), life_(life), next_check_(life.check_every) {
    add_to_group("hazard");
    add_to_group("hazard_body");
    set_ccd(true);
    // Drawn where the simulation put it unless the kind asks for smoothing between steps.
    physics_interpolation = false;
    visual_ = add<eng::Node3D>("Visual");
}

void LooseBody::_physics_process(double dt) {
    age_ += dt;
    // The tolerance absorbs rounding in the summed steps: an age of 0.4999999999 still counts as
    // 0.5.
    if (age_ + 1e-9 < next_check_) return;
    next_check_ += life_.check_every;
    check();
}

void LooseBody::check() {
    if (is_queued_for_deletion() || fading_) return;
    if (global_position().y < FALLEN_Y) {
        queue_free();
        return;
    }
    if (life_.max_age <= 0.0 || age_ < life_.max_age) return;
    if (life_.shrink <= 0.0 || !tree()) {
        queue_free();
        return;
    }
    // Makes later checks return early, so a second tween is never started.
    fading_ = true;
    const eng::Vec3 from = visual_->scale();
    eng::Tween& tw = tree()->create_tween(this);
    tw.tween_property<eng::Vec3>([this](eng::Vec3 s) { visual_->set_scale(s); }, from, from * 0.01f,
                                 life_.shrink);
    tw.tween_callback([this] { queue_free(); });
}

}  // namespace pf
