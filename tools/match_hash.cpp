// Plays the headless benchmark's table-and-mode matches (the same setup, seeds and length as
// BM_HeadlessTableMode) and prints a hash of the whole simulation per match: every body in the physics
// world (placement, velocities, whether it sleeps) every few frames, with the frame count and the screen.
// Two builds that print the same lines simulated the same matches bit for bit; a change meant only for
// speed must leave every line as it was.
//   match_hash [--seconds 30] [--every 30] [--table <id>] [--mode <mode>] [--seeds 2] [--trace]
//   --trace: also prints each checkpoint's hash, to find the first frame at which two builds part.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_tree.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/undrawn.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/arena.h"
#include "game/match/match_display.h"
#include "game/match/quick_match.h"

namespace {

const char* const MODES[] = {"ffa", "teams", "duel", "king", "soccer", "bomb", "race"};
constexpr uint64_t FIRST_SEED = 2468;  // as the benchmark

// FNV-1a over raw bytes: a float that differs in its last bit changes the hash.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void vec(const btVector3& v) {
        const float f[3] = {float(v.x()), float(v.y()), float(v.z())};
        bytes(f, sizeof f);
    }
    void u64(uint64_t v) { bytes(&v, sizeof v); }
};

void hash_world(Hash& h, btDiscreteDynamicsWorld& world) {
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    h.u64(uint64_t(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const btTransform& t = o->getWorldTransform();
        for (int r = 0; r < 3; ++r) h.vec(t.getBasis()[r]);
        h.vec(t.getOrigin());
        h.u64(uint64_t(o->getActivationState()));
        if (const btRigidBody* b = btRigidBody::upcast(o)) {
            h.vec(b->getLinearVelocity());
            h.vec(b->getAngularVelocity());
        }
    }
}

struct Options {
    double seconds = 30.0;
    int every = 30;
    int seeds = 2;
    std::string table, mode;
    bool trace = false;
};

uint64_t play(const Options& o, int table, const std::string& mode, uint64_t seed, int& frames_out) {
    auto run = std::make_unique<eng::HeadlessRunner>();
    eng::mark_never_drawn(run->tree);
    pf::ArenaOptions opt;
    opt.computer_only = true;
    opt.seed = seed;
    pf::register_match_screens(run->tree, opt);
    auto platform = std::make_unique<pf::ScratchPlatform>("match_hash");
    platform->frozen_clock = true;
    auto* game =
        static_cast<pf::Game*>(run->tree.add_service(std::make_unique<pf::Game>(std::move(platform))));
    game->seed_random(seed);
    run->step(1);
    game->setup().selected_table = table;
    pf::start_mode_match(*game, mode);
    run->step(1);
    eng::PhysicsWorld& world = eng::attach_physics(run->tree);

    Hash total;
    int frames = 0;
    const int limit = int(o.seconds * 60);
    while (run->tree.current_screen_name() == pf::Arena::SCREEN && frames < limit) {
        run->step(1);
        ++frames;
        if (frames % o.every != 0) continue;
        Hash h;
        h.u64(uint64_t(frames));
        hash_world(h, world.bt());
        total.u64(h.h);
        if (o.trace) std::printf("  frame %d %016llx\n", frames, (unsigned long long)h.h);
    }
    total.u64(uint64_t(frames));
    const std::string screen = run->tree.current_screen_name();
    total.bytes(screen.data(), screen.size());
    frames_out = frames;
    return total.h;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (!std::strcmp(argv[i], "--seconds"))
            o.seconds = std::atof(next());
        else if (!std::strcmp(argv[i], "--every"))
            o.every = std::max(1, std::atoi(next()));
        else if (!std::strcmp(argv[i], "--seeds"))
            o.seeds = std::max(1, std::atoi(next()));
        else if (!std::strcmp(argv[i], "--table"))
            o.table = next();
        else if (!std::strcmp(argv[i], "--mode"))
            o.mode = next();
        else if (!std::strcmp(argv[i], "--trace"))
            o.trace = true;
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    for (const char* mode : MODES) {
        if (!o.mode.empty() && o.mode != mode) continue;
        for (int t = 0; t < int(pf::TABLES.size()); ++t) {
            if (!o.table.empty() && o.table != pf::TABLES[size_t(t)].id) continue;
            for (int s = 0; s < o.seeds; ++s) {
                int frames = 0;
                const uint64_t seed = FIRST_SEED + uint64_t(s);
                const uint64_t h = play(o, t, mode, seed, frames);
                std::printf("%s/%s seed %llu frames %d hash %016llx\n",
                            std::string(pf::TABLES[size_t(t)].id).c_str(), mode, (unsigned long long)seed,
                            frames, (unsigned long long)h);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
