// Hot potato: a lit bomb floats above one car and goes over to any car its carrier touches; when the fuse
// runs out it throws its carrier off the table and shoves the cars round it away. The last car on the
// table wins the round; round wins make up the match as in the free-for-all.
#pragma once

#include <memory>
#include <vector>

#include "game/match/modes/bomb_orders.h"
#include "game/match/modes/mode_base.h"

namespace eng {
class OmniLight3D;
struct Material;
}  // namespace eng

namespace pf {

class BombModel;

class BombMode : public ModeBase {
  public:
    static constexpr double PASS_COOLDOWN = bomb::PASS_COOLDOWN;

    explicit BombMode(Arena& arena);

    std::string intro_text() const override;
    void on_go() override;
    void on_car_eliminated(Car* car) override;
    bool handles_sudden_death() const override { return true; }
    // The bomb (hidden until "GO!"), and the flash and light of its blast.
    void add_look_samples(eng::Node& root) const override;

    Car* holder = nullptr;
    double fuse_total = bomb::FUSE_START;
    double fuse_left = bomb::FUSE_START;
    double pass_cooldown = 0.0;
    double tick_timer = 0.0;
    bool between_bombs = false;

    BombModel* bomb_node() const { return bomb_; }
    // A hand-out to `chosen` when it is alive, else to a random alive car; nothing with one car left.
    void give_bomb(Car* chosen = nullptr);
    // The report of car `c` touching body `b`.
    void on_touched(Car* c, eng::Node* b);
    void explode();
    // Ticks so far (each a "bomb_tick" sound).
    int ticks() const { return ticks_; }

  protected:
    void set_up() override;
    void step(double dt) override;
    void _process(double dt) override;

  private:
    static std::shared_ptr<eng::Material> flash_material();
    static void light_up(eng::OmniLight3D& light);
    void take_bomb_away();
    BombModel* bomb_ = nullptr;
    double flee_timer_ = 0.0;
    std::vector<bomb::FleeSlot> flee_;
    int ticks_ = 0;
};

}  // namespace pf
