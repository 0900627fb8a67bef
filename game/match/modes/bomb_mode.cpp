/*
 * Runs a round in which one car carries a burning bomb and hands it over by touch. set_up() makes
 * the hidden model and listens to the cars' touches, on_go() hands out the bomb, and step() burns
 * the fuse, ticks and orders the computer drivers until explode(). These share holder and
 * between_bombs: without a holder, or between two bombs, touches and steps do nothing.
 * on_car_eliminated() ends the round or, after a short wait, has give_bomb() start the next fuse.
 */
#include "game/match/modes/bomb_mode.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/drawn_transform.h"
#include "engine/render/lights_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud_format.h"
#include "game/match/modes/bomb_model.h"

namespace pf {

BombMode::BombMode(Arena& a) : ModeBase(a) {}

std::string BombMode::intro_text() const {
    Game* g = game();
    // Without a game the text falls back to round 1.
    return format_text(tr("HETE AARDAPPEL - RONDE %d"), {int64_t(g ? g->match().round_number : 1)});
}

void BombMode::set_up() {
    bomb_ = add<BombModel>();
    bomb_->hide();
    for (Car* c : cars()) c->touched.connect(this, [this, c](eng::Node* b) { on_touched(c, b); });
}

void BombMode::on_go() {
    ModeBase::on_go();
    give_bomb();
}

// Starts a fresh fuse of 12 to 20 seconds. All per-bomb state is reset here, so every hand-out
// must go through this method.
void BombMode::give_bomb(Car* chosen) {
    std::vector<Car*> alive = alive_cars();
    if (alive.size() <= 1) return;
    Game* g = game();
    Car* carrier = chosen && chosen->alive
                       ? chosen
                       : alive[size_t(arena->rng().randi_range(0, int64_t(alive.size()) - 1))];
    holder = carrier;
    fuse_total = arena->rng().randf_range(bomb::FUSE_MIN, bomb::FUSE_MAX);
    fuse_left = fuse_total;
    pass_cooldown = PASS_COOLDOWN;
    // At zero, the first step after the hand-out ticks at once instead of waiting a full interval.
    tick_timer = 0.0;
    between_bombs = false;
    bomb_->set_fuse_fraction(1.0);
    bomb_->set_timer(bomb::label_seconds(fuse_left), COLOR_YELLOW);
    bomb_->set_position(carrier->global_position() + eng::Vec3(0, float(BombModel::HOVER), 0));
    bomb_->pop_in();
    hud("show_banner", {format_text(tr("%s HEEFT DE BOM!"), {label_of(carrier)}), 1.2});
    if (g) g->event(MatchEvent::BombPass, carrier->global_position());
}

void BombMode::on_touched(Car* c, eng::Node* b) {
    // The cooldown keeps two cars that stay in contact from swapping the bomb back and forth. It
    // also drops the second report when both cars tell of the same touch.
    if (finished || between_bombs || !holder || pass_cooldown > 0) return;
    auto* other = dynamic_cast<Car*>(b);
    if (!other || !c->alive || !other->alive) return;
    Car* giver = nullptr;
    // Either car may be the one reporting, so both directions are tried. A touch between two cars
    // without the bomb changes nothing.
    if (c == holder) {
        giver = c;
        holder = other;
    } else if (other == holder) {
        giver = other;
        holder = c;
    } else {
        return;
    }
    pass_cooldown = PASS_COOLDOWN;
    if (Game* g = game()) {
        g->event(MatchEvent::BombPass, holder->global_position());
        g->progress_event(MatchEvent::BombPass, eng::Dictionary{{"human", giver->is_player}});
    }
    if (holder->is_player) holder->rumble(0.5, 0.3, 0.2, 40);
    bomb_->jump();
}

void BombMode::_process(double) {
    if (!holder || !bomb_->visible) return;
    // Follows the carrier's drawn transform, not its physics position, so the bomb moves along
    // with the car as it is seen on screen.
    bomb_->set_position(eng::drawn_global_transform(*holder).origin +
                        eng::Vec3(0, float(BombModel::HOVER), 0));
}

void BombMode::step(double dt) {
    if (!started || finished || between_bombs || !holder) return;
    pass_cooldown = std::max(0.0, pass_cooldown - dt);
    fuse_left -= dt;
    // The fraction is of this bomb's own total: with 4 of 16 seconds left, the fuse shows a
    // quarter of its length.
    bomb_->set_fuse_fraction(fuse_left / fuse_total);
    const double u = bomb::urgency(fuse_left);
    bomb_->set_timer(bomb::label_seconds(fuse_left), bomb::label_color(u));
    tick_timer -= dt;
    if (tick_timer <= 0) {
        // The interval is worked out anew at each tick, so the ticks close up as the fuse runs
        // down. With 3 seconds left the urgency is 0.5, the next tick comes after 0.57 s and the
        // event carries 0.75.
        const double interval = bomb::tick_interval(u);
        tick_timer = interval;
        ++ticks_;
        if (Game* g = game()) g->event(MatchEvent::BombTick, bomb_->global_position(), 0.5 + 0.5 * u);
        bomb_->tick(u, interval);
    }
    if (fuse_left <= 0) {
        explode();
        // explode() has cleared holder, so no orders may be given after it in this step.
        return;
    }
    flee_timer_ -= dt;
    // The timer starts at zero, so the first step picks flee points and later ones renew them
    // every 0.5 s. Goals are still sent on each step.
    const bool renew = flee_timer_ <= 0;
    if (renew) flee_timer_ = bomb::FLEE_EVERY;
    bomb::give_orders(cars(), holder, hx, hz, renew, flee_);
}

void BombMode::take_bomb_away() {
    holder = nullptr;
    bomb_->hide();
}

// Makes a new material on each call, so fading one blast's flash leaves other flashes as they are.
std::shared_ptr<eng::Material> BombMode::flash_material() {
    auto m = mat(eng::Color(1.0f, 0.85f, 0.4f, 0.8f), true);
    m->transparency = eng::Transparency::AlphaBlend;
    return m;
}

void BombMode::light_up(eng::OmniLight3D& light) {
    light.set_color(eng::Color::hex(0xffb347));
    light.set_energy(6.0f);
    light.set_range(9.0f);
}

// Uses the same mesh sizes and helpers as explode(), so the samples look like the real blast. A
// change to the flash mesh there has to be made here too.
void BombMode::add_look_samples(eng::Node& root) const {
    root.add<BombModel>();
    root.add<eng::MeshInstance3D>("Flash", eng::make_mesh(eng::sphere_mesh(1.0f, 16, 8)), flash_material())
        ->set_cast_shadows(false);
    light_up(*root.add<eng::OmniLight3D>("BlastLight"));
}

void BombMode::explode() {
    Car* victim = holder;
    if (!victim) return;
    // The state is cleared before victim->explode(), so a report of the victim's elimination no
    // longer matches holder and isn't taken for a carrier pushed off the table.
    between_bombs = true;
    take_bomb_away();
    const eng::Vec3 at = victim->global_position();
    const eng::Vec3 blast = at + eng::Vec3(0, 0.8f, 0);
    burst(blast, eng::Color::hex(0xff8a1f), 70, 10.0, 0.35);
    burst(blast, eng::Color::hex(0xffe14a), 40, 7.0, 0.25);
    burst(blast, eng::Color::hex(0x3a3a3a), 30, 4.0, 0.45);

    auto flash_mat = flash_material();
    auto* flash = add<eng::MeshInstance3D>("Flash", eng::make_mesh(eng::sphere_mesh(1.0f, 16, 8)), flash_mat);
    flash->set_cast_shadows(false);
    flash->set_position(blast);
    flash->set_scale(eng::Vec3(0.3f));
    auto* light = add<eng::OmniLight3D>("BlastLight");
    light_up(*light);
    light->set_position(at + eng::Vec3(0, 1.5f, 0));
    if (tree()) {
        eng::Tween& grow = tree()->create_tween(flash);
        grow.tween_property<eng::Vec3>([flash](eng::Vec3 s) { flash->set_scale(s); }, eng::Vec3(0.3f),
                                       eng::Vec3(2.6f), 0.22);
        eng::Tween& fade = tree()->create_tween(flash);
        // The fade starts at 0.8 and the light's dimming at 6.0, the values set by
        // flash_material() and light_up(); other numbers would make the blast jump in brightness.
        // The flash grows for 0.22 s, within the 0.3 s it takes to fade and be freed.
        fade.tween_property<double>([flash_mat](double a) { flash_mat->albedo.a = float(a); }, 0.8, 0.0, 0.3);
        fade.tween_callback([flash] { flash->queue_free(); });
        eng::Tween& dim = tree()->create_tween(light);
        dim.tween_property<double>([light](double e) { light->set_energy(float(e)); }, 6.0, 0.0, 0.4);
        dim.tween_callback([light] { light->queue_free(); });
    }
    arena->_shake = 1.0;
    Game* g = game();
    if (g) g->rumble(0.8, 1.0, 0.5);
    for (Car* c : alive_cars()) {
        if (c == victim) continue;
        eng::Vec3 dv = bomb::shove(c->global_position() - at);
        // Multiplying by the mass turns the wanted velocity change into an impulse, so light and
        // heavy cars are thrown equally fast.
        if (glm::length(dv) > 0) c->apply_central_impulse(dv * float(c->mass()));
    }
    hud("show_banner", {"BOEM!", 1.0});
    victim->explode();
}

void BombMode::on_car_eliminated(Car* car) {
    if (finished) return;
    std::vector<Car*> alive = alive_cars();
    // With no car left the round ends without a winner, passed on as null.
    if (alive.size() <= 1) {
        finished = true;
        take_bomb_away();
        arena->slowmo(car);
        arena->_end_round(alive.empty() ? nullptr : alive.front());
        return;
    }
    if (car == holder) {
        // A carrier lost before the blast gives the next bomb to the car that last hit it, if that
        // one is still alive. Otherwise give_bomb() draws a car.
        Car* pusher = car->last_hit_by();
        Car* next = pusher && pusher->alive ? pusher : nullptr;
        // The car may be gone when the wait ends, so its lifetime is tested before the pointer is
        // used. give_bomb() then tests whether it is still alive.
        std::weak_ptr<void> next_life = next ? next->lifetime() : std::weak_ptr<void>();
        take_bomb_away();
        between_bombs = true;
        wait(1.0, [this, next, next_life] {
            if (finished) return;
            give_bomb(next_life.expired() ? nullptr : next);
        });
        return;
    }
    // A car without this mark that falls while another carries the bomb brings no new hand-out:
    // the fuse simply burns on.
    if (car->get_meta("exploded", false).as_bool()) {
        wait(1.2, [this] {
            // holder is tested again after the wait, so a bomb already handed out isn't replaced.
            if (finished || holder) return;
            give_bomb();
        });
    }
}

}  // namespace pf
