// ModeBase: the common base of the mode controllers (bomb, race, football). A controller is a node the
// match scene makes for one round; it builds the mode's own objects on the table, applies the mode's rules
// each physics step, steers the computer drivers through per-node values on their cars and decides the
// round or the match. The base holds the link to the scene, the table's size, the answers to the scene's
// four questions and the operations every mode shares.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/variant.h"
#include "engine/scene/node3d.h"
#include "game/match/arena_mode.h"

namespace eng {
class MeshInstance3D;
class PhysicsObject;
class StaticBody3D;
struct Material;
}  // namespace eng

namespace pf {

class Arena;
class Car;
class Game;

class ModeBase : public eng::Node3D, public ArenaMode {
  public:
    static constexpr double TABLE_HX = 11.0;
    static constexpr double TABLE_HZ = 6.5;

    explicit ModeBase(Arena& arena);

    Arena* arena = nullptr;
    double ts = 1.0;   // table-size factor of the round
    double hx = 11.0;  // half length of the scaled table top on x
    double hz = 6.5;   // half depth of the scaled table top on z
    bool started = false;
    bool finished = false;

    // ---- the scene's questions ----
    std::string intro_text() const override;
    void on_go() override { started = true; }
    void on_car_eliminated(Car*) override {}
    bool handles_sudden_death() const override { return false; }

    // ---- shared operations ----
    // Every car of the round in spawn order, fallen ones included.
    const std::vector<Car*>& cars() const;
    std::vector<Car*> alive_cars() const;
    void hud(const std::string& method, const eng::Array& args = {});
    std::string label_of(const Car* car) const;
    // Whether a car-sized free, flat place of table top lies at the horizontal position of `p`.
    // `itself` (optional) is left out of the tests: an object looking for a spot is no obstacle to itself.
    bool spot_free(const eng::Vec3& p, double radius = 1.1, bool ignore_cars = true,
                   const eng::PhysicsObject* itself = nullptr) const;
    // `p` when free, else the first free point on rings of 0.6, 1.2, ... up to `max_r` round it that keeps
    // 1.0 from the edge; `p` unchanged when none is.
    eng::Vec3 free_spot_near(const eng::Vec3& p, double radius = 1.1, double max_r = 3.0,
                             const eng::PhysicsObject* itself = nullptr) const;
    // Puts a car down, alive and drivable, without the spawn shield.
    void place_car(Car* car, eng::Vec3 pos, eng::Vec3 look_dir);
    // A one-shot burst of particles at the world position `pos`; half of them at low graphics quality.
    void burst(const eng::Vec3& pos, const eng::Color& col, int amount = 40, double speed = 7.0,
               double size = 0.25);
    // Particles a burst of `amount` throws at graphics quality `quality`.
    static int burst_amount(int amount, int quality) { return quality <= 1 ? amount / 2 : amount; }

    static std::shared_ptr<eng::Material> mat(const eng::Color& col, bool unshaded = false);
    static eng::MeshInstance3D* box_mesh(eng::Node3D* parent, const eng::Vec3& size, const eng::Vec3& pos,
                                         std::shared_ptr<const eng::Material> m);
    // An invisible solid static box on layer 1 with mask 1.
    static eng::StaticBody3D* static_box(eng::Node3D* parent, const eng::Vec3& size, const eng::Vec3& pos);

    Game* game() const;
    // A one-shot wait that stops while the game is paused; it never fires once the controller is gone.
    void wait(double seconds, std::function<void()> fn);
    // Translation of a Dutch text or format.
    std::string tr(const std::string& text) const;

  protected:
    void _enter_tree() override;
    void _physics_process(double dt) override;
    // The mode's own set-up, once, when the controller enters the scene with every car present.
    virtual void set_up() {}
    // Each physics step.
    virtual void step(double /*dt*/) {}

  private:
    bool set_up_done_ = false;
};

// A flat direction of unit length, or zero for a vector too short to have one (never NaN).
eng::Vec3 flat_unit(const eng::Vec3& v);

}  // namespace pf
