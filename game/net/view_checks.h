// What a LAN client's match view keeps of the host's round configuration, display calls and snapshot
// entries. A host may be broken or hostile: nothing it sends may name a file, reach a node outside the
// table, grow the scene without bound or put NaN into a transform. Each check takes the peer's value as it
// came and answers with what is safe to show, or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "game/core/player_entry.h"

namespace pf {

// One car of the round configuration.
struct ViewCar {
    std::string id;
    int pi = -1;
    int team = -1;
};

// One car state of a snapshot.
struct ViewCarState {
    eng::Vec3 position{0.0f};
    eng::Quat rotation{1, 0, 0, 0};
    eng::Vec3 velocity{0.0f};
    double boost = 0.0;
    double share = 0.0;
    double steer = 0.0;
    int flags = 0;
    std::string powerup;
};

struct ViewPickup {
    int64_t id = 0;
    std::string kind;
    eng::Vec3 position{0.0f};
};

struct ViewPatch {
    int64_t id = 0;
    std::string kind;
    eng::Vec3 position{0.0f};
    double radius = 1.0;
};

class ViewChecks {
  public:
    ViewChecks() = delete;

    static constexpr size_t MAX_CARS = 10;     // every car of the game once
    static constexpr size_t MAX_BODIES = 64;   // the pool table has 9 balls
    static constexpr size_t MAX_PICKUPS = 64;  // a host places at most two at a time
    static constexpr size_t MAX_PATCHES = 64;  // a host keeps at most 24
    static constexpr size_t MAX_PATH_PARTS = 16;
    static constexpr double MIN_RADIUS = 0.1;
    static constexpr double MAX_RADIUS = 10.0;
    static constexpr double MIN_TABLE_SCALE = 1.0;
    static constexpr double MAX_TABLE_SCALE = 1.5;

    // The eight display calls a host forwards, each with the kinds of arguments that display call takes.
    static bool hud_call(std::string_view method, const eng::Array& args);
    // A sound a host may make this device play: a name of the sound table (or one of its aliases).
    static bool sound_name(std::string_view name);

    // The table to build: one of the game's tables, else "" (the plain table).
    static std::string table_id(const eng::Variant& v);
    // "ts" within the table sizes the game has; 1 when it is no finite number.
    static double table_scale(const eng::Variant& v);
    // A car id to build: one of the ten cars, else a plain word of at most 24 letters, digits or "_" (which
    // builds the box car), else "unknown".
    static std::string car_id(const eng::Variant& v);
    // The cars of the round, at most MAX_CARS; an entry that is not a dictionary is skipped.
    static std::vector<ViewCar> cars(const eng::Variant& v);
    // The players of the round: at most four, player ids 0-3 each once, names cleaned, cars as car_id.
    static std::vector<PlayerEntry> players(const eng::Variant& v);
    // The parts of a body path below the table root; empty when refused: not a text, absolute, empty parts,
    // "." or "..", or deeper than MAX_PATH_PARTS.
    static std::vector<std::string> body_path(const eng::Variant& v);

    // A car state: 13 finite reals, an integer of flags and a text; a zero rotation reads as none.
    static std::optional<ViewCarState> car_state(const eng::Variant& v);
    // A pick-up: an integer identity, a power-up kind and a finite position.
    static std::optional<ViewPickup> pickup(const eng::Variant& v);
    // A patch: an integer identity, "ice" or "honey", a finite position and a radius within 0.1-10.
    static std::optional<ViewPatch> patch(const eng::Variant& v);

    // A unit rotation from four numbers; the identity for a zero or non-finite one.
    static eng::Quat rotation(float x, float y, float z, float w);
    // From `a` to `b` by `k` the short way round.
    static eng::Quat blend(const eng::Quat& a, const eng::Quat& b, double k);
};

}  // namespace pf
