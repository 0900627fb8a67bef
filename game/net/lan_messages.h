// Every LAN message of the game connection, built with its keys in the order peers write them. One message
// is one dictionary whose "t" names its type; the shapes inside (room, room player, round configuration, car
// state, power-up and patch entries) are built here too, so host, client and tests agree on them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace pf {

// The round configuration before it becomes a dictionary.
struct RoundConfig {
    std::string table;
    double table_scale = 1.0;
    std::string mode;
    int round = 1;
    eng::Array cars;  // {"id", "pi", "team"} in the host scene's car order
    eng::Array match_cars;
    eng::Dictionary teams;
    eng::Dictionary customs;
    eng::Array players;  // PlayerEntry records
    eng::Dictionary scores;
    eng::Array team_scores;
    eng::Array bodies;  // node paths relative to the match scene
    std::string locale;
};

class LanMessages {
  public:
    // ---- game discovery (keyed by "pf") ----
    static eng::Dictionary game_probe();
    static eng::Dictionary game_info(const std::string& name, const std::string& mode, const std::string& table,
                                     int players, int max_players, const std::string& status, int port);

    LanMessages() = delete;

    // ---- client to host ----
    static eng::Dictionary hello(const std::string& name, const std::string& car,
                                 const eng::Dictionary& custom);
    static eng::Dictionary input(double steer, double throttle, bool boost, int64_t horn);
    static eng::Dictionary car_choice(const std::string& car, const eng::Dictionary& custom);
    static eng::Dictionary team_swap() { return {{"t", "team"}}; }
    static eng::Dictionary ready() { return {{"t", "ready"}}; }
    static eng::Dictionary leave() { return {{"t", "leave"}}; }

    // ---- host to clients ----
    static eng::Dictionary welcome(int pid) { return {{"t", "welcome"}, {"pid", pid}}; }
    // "version" also carries the host's version text.
    static eng::Dictionary reject(const std::string& reason);
    static eng::Dictionary room(const eng::Dictionary& room) { return {{"t", "room"}, {"room", room}}; }
    static eng::Dictionary round(const RoundConfig& cfg) {
        return {{"t", "round"}, {"cfg", round_config(cfg)}};
    }
    static eng::Dictionary snapshot(double ts, eng::Array cars, eng::PackedFloat32Array bodies,
                                    eng::Array pickups, eng::Array patches);
    static eng::Dictionary hud(const std::string& method, const eng::Array& args);
    static eng::Dictionary sound_event(const std::string& name, const eng::Vec3& position, double strength);
    // The effect the match scene or a car made, with "t" added last.
    static eng::Dictionary fx(eng::Dictionary effect);
    static eng::Dictionary end(const std::string& winner, int winner_team, const eng::Dictionary& scores,
                               const eng::Array& team_scores, const eng::Array& match_cars,
                               const eng::Dictionary& teams, int round);
    static eng::Dictionary bye(const std::string& reason) { return {{"t", "bye"}, {"reason", reason}}; }

    // ---- shapes ----
    static eng::Dictionary room_record(const std::string& name, const std::string& mode,
                                       const std::string& table, int size, const std::string& status,
                                       const std::string& host_locale, const eng::Array& players);
    static eng::Dictionary room_player(int pid, const std::string& name, const std::string& car,
                                       const eng::Dictionary& custom, int team);
    static eng::Dictionary round_config(const RoundConfig& cfg);
    static eng::Dictionary round_car(const std::string& id, int pid, int team) {
        return {{"id", id}, {"pi", pid}, {"team", team}};
    }
    // 13 reals (position, rotation, velocity, boost, power-up share, steering), the flags and the power-up.
    static eng::Array car_state(const eng::Vec3& position, const eng::Quat& rotation,
                                const eng::Vec3& velocity, double boost, double powerup_share, double steer,
                                int flags, const std::string& powerup);
    static eng::Array pickup(int64_t identity, const std::string& kind, const eng::Vec3& position);
    static eng::Array patch(int64_t identity, const std::string& kind, const eng::Vec3& position,
                            double radius);
    // The identity a pick-up or patch travels under: its tree serial above 2^32, so it always takes the
    // 8-byte form and a client's reading of that form is used every match, not only after hours of play.
    static int64_t identity(uint64_t serial) { return int64_t((uint64_t(1) << 32) | (serial & 0xffffffffu)); }
};

}  // namespace pf
