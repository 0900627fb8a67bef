// NetArena: the screen "net_arena", where a LAN client watches and drives a round. It is the match scene
// with nothing simulated: the table is built and stays still, every car is a display-only copy placed from
// the host's snapshots, and banners, scores, sounds, hits and horns come from the host. The player's input
// goes to the host from NetClient, not from here. Net changes to this screen on every round configuration,
// so each round gets a fresh one; like the match scene it keeps running while the game is paused.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/signal.h"
#include "game/match/arena.h"

namespace eng {
class SceneTree;
}

namespace pf {

class NetClient;
class SurfaceZone;

class NetArena : public Arena {
  public:
    static constexpr const char* SCREEN = "net_arena";
    // Where the copies wait for the round's first snapshot, out of sight below the table.
    static inline const eng::Vec3 PARKED{0.0f, -60.0f, 0.0f};
    // A synced body below this height is shown no more.
    static constexpr float BODY_HIDE_HEIGHT = -40.0f;
    static constexpr double PATCH_LIFE = 600.0;
    static constexpr double BOB_HEIGHT = 0.25;
    static constexpr double BOB_TIME = 0.6;

    NetArena();
    ~NetArena() override;

    eng::Dictionary _cfg;
    struct Body {
        eng::Node3D* node = nullptr;
        std::weak_ptr<void> life;
        eng::Vec3 scale{1.0f};  // the node's own size in the world, which the host's rotation leaves out
    };
    std::vector<Body> _bodies;
    struct Shown {
        eng::Node3D* node = nullptr;
        std::weak_ptr<void> life;
    };
    std::map<int64_t, Shown> _pu_nodes;
    std::map<int64_t, Shown> _zone_nodes;
    std::string _locale = "nl";

    // One sample of the client (`sample` of NetClient) applied to the copies, bodies, pick-ups and patches.
    void apply_sample(const eng::Dictionary& sample, double dt);
    // A display call the host forwarded; texts are shown in this device's language.
    void on_hud_call(const std::string& method, const eng::Array& args);
    // A hit or horn effect the host sent.
    void on_fx(const eng::Dictionary& fx);
    // The car of that id on this screen, nullptr when none.
    Car* car_by_id(const std::string& id) const;
    // Whether the screen was built (false when it left at once for the online screen).
    bool built() const { return built_; }

  protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double dt) override;

  private:
    NetClient* client() const;
    void still_table();
    void resolve_bodies();
    void spawn_copies(int my_pid);
    void apply_cars(const eng::Dictionary& a, const eng::Dictionary& b, double k, double extra, double dt);
    void apply_bodies(const eng::Dictionary& a, const eng::Dictionary& b, double k);
    void apply_pickups(const eng::Dictionary& b);
    void apply_patches(const eng::Dictionary& b);
    void follow_cars(double dt);

    bool built_ = false;
    bool entered_ = false;
    std::weak_ptr<void> client_life_;
    NetClient* client_ = nullptr;
    eng::Connection hud_link_;
    eng::Connection fx_link_;
};

// Registers "net_arena" on the tree; the screen finds Net among the tree's services.
void register_net_arena_screen(eng::SceneTree& tree);

}  // namespace pf
