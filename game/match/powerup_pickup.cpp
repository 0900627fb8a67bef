/*
 * Carries a pickup from its placing on the table to its removal. Arena draws a kind and a place,
 * adds the node and listens to picked_up; the trigger area reports bodies to on_body_entered,
 * which applies the kind, emits the signal and queues the node for deletion. Arena's list is not
 * touched at pick-up: dead entries are skipped when read and dropped at the next spawn.
 */
#include "game/match/powerup_pickup.h"

#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/area_3d.h"
#include "engine/physics/physics_tree.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/powerups.h"

namespace pf {

PowerupPickup::PowerupPickup(const std::string& kind) : eng::Node3D("PowerupPickup"), kind_(kind) {
    process_mode = eng::ProcessMode::Pausable;
    add_to_group(GROUP);
    set_meta("kind", kind);
    std::unique_ptr<eng::Node3D> look = Powerups::build_visual(kind);
    if (!look) {
        look = std::make_unique<eng::Node3D>("Powerup_" + kind);
        look->add<eng::MeshInstance3D>("Sphere", eng::make_mesh(eng::sphere_mesh(0.4f)),
                                       Powerups::material(eng::Color::hex(0xffffff)));
    }
    visual_ = static_cast<eng::Node3D*>(add_child(std::move(look)));
    trigger_ = add<eng::Area3D>("Trigger");
    trigger_->add_shape(eng::Shape::sphere(TRIGGER_RADIUS));
    trigger_->set_collision_layer(0);
    trigger_->set_collision_mask(1);
    trigger_->set_monitoring(true);
    trigger_->body_entered.connect(this, [this](eng::Node* body) { on_body_entered(body); });
}

void PowerupPickup::_enter_tree() {
    // Entering the tree a second time must not start a second bobbing tween on the same visual.
    if (started_) return;
    started_ = true;
    eng::Tween& tw = tree()->create_tween(this);
    tw.set_loops(0);
    // Up for 0.6 s, then down for 0.6 s, ending where it began so that a repeat does not jump.
    // Only the visual moves; the trigger stays put.
    tw.tween_property<double>(
          [this](double y) {
              visual_->set_position({0, float(y), 0});
          },
          0.0, BOB_HEIGHT, BOB_TIME)
        .set_trans(eng::Trans::Sine)
        .set_ease(eng::Ease::InOut);
    tw.tween_property<double>(
          [this](double y) {
              visual_->set_position({0, float(y), 0});
          },
          BOB_HEIGHT, 0.0, BOB_TIME)
        .set_trans(eng::Trans::Sine)
        .set_ease(eng::Ease::InOut);
}

void PowerupPickup::on_body_entered(eng::Node* body) {
    auto* car = dynamic_cast<Car*>(body);
    // Deletion is deferred, so another car can still enter after the first; taken_ is set before
    // anything else happens and turns it away.
    if (taken_ || is_queued_for_deletion() || !car || !car->alive) return;
    taken_ = true;
    car->apply_powerup(kind_);
    picked_up.emit(car);
    queue_free();
}

// ---------------------------------------------------------------- the scene places pickups

std::vector<PowerupPickup*> Arena::live_powerups() const {
    std::vector<PowerupPickup*> out;
    // The lifetime handle is tested first because p.node is a raw pointer that dangles once the
    // node is deleted.
    for (const LivePickup& p : _powerups)
        if (!p.life.expired() && !p.node->is_queued_for_deletion()) out.push_back(p.node);
    return out;
}

void Arena::_spawn_powerup() {
    Game* g = game();
    if (!g || !tree()) return;
    if (g->challenge_mod("no_powerups", false).as_bool()) return;
    // Pruned before counting, otherwise pickups already taken would fill the two places and block
    // new ones.
    std::erase_if(_powerups,
                  [](const LivePickup& p) { return p.life.expired() || p.node->is_queued_for_deletion(); });
    if (_powerups.size() >= 2) return;
    const std::string kind = POWERUPS[size_t(rng_.randi_range(0, int64_t(POWERUPS.size()) - 1))].id;
    eng::PhysicsWorld& world = eng::attach_physics(*tree());
    eng::Vec3 pos(0.0f);
    for (int tries = 0; tries <= 10; ++tries) {
        // _ts scales the area: at 1.5, x runs from -12 to 12 and z from -6.75 to 6.75.
        pos = eng::Vec3(float(rng_.randf_range(-8, 8) * _ts), PowerupPickup::HEIGHT,
                        float(rng_.randf_range(-4.5, 4.5) * _ts));
        if (tries == 10) break;  // ten failed tests: the next drawn place is taken untested
        if (world.overlap_point(pos, eng::QueryFilter{}, 1).empty()) break;
    }
    _add_powerup(kind, pos);
}

PowerupPickup* Arena::_add_powerup(const std::string& kind, const eng::Vec3& position) {
    auto pick = std::make_unique<PowerupPickup>(kind);
    pick->set_position(position);
    auto* node = static_cast<PowerupPickup*>(add_child(std::move(pick)));
    // The kind is captured by value, since the signal fires long after the reference parameter is
    // gone.
    node->picked_up.connect(this, [this, kind](Car* car) { _on_powerup_taken(car, kind); });
    _powerups.push_back({node, node->lifetime()});
    return node;
}

void Arena::_on_powerup_taken(Car* car, const std::string& kind) {
    Game* g = game();
    if (!g || !car) return;
    const PowerupInfo* info = find_powerup(kind);
    if (car->is_player) {
        std::string text = tr(info && !info->name.empty() ? std::string(info->name) : "POWER-UP!");
        if (g->setup().is_multi()) text = g->player_label(car->player_index) + ": " + text;
        show_banner(text, 0.8);
        car->rumble(0.4, 0.1, 0.12);
    } else if (info && info->kind == PowerupKind::Ice && player && player->alive) {
        show_banner(tr("GLAD!"), 0.7);
    }
}

}  // namespace pf
