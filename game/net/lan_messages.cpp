/*
 * Builds each message as a plain dictionary or array and neither checks nor sends it. The values
 * are stored as they are given, so ranges and valid names are up to the caller, and the receiver
 * finds them by these exact keys and array positions. Some short keys mean different things in
 * different messages, so a key has to be read together with its message's type.
 */
#include "game/net/lan_messages.h"

#include "game/net/net_proto.h"

namespace pf {

// The protocol number and version text travel in this first message beside the player's choices,
// so both can be compared before the player is let in.
eng::Dictionary LanMessages::hello(const std::string& name, const std::string& car,
                                   const eng::Dictionary& custom) {
    return {{"t", "hello"},
            {"proto", NetProto::PROTOCOL},
            {"ver", NetProto::app_version()},
            {"name", name},
            {"car", car},
            {"custom", custom}};
}

// The keys are those LanChecks::input keeps; a renamed key would be dropped there as unknown.
eng::Dictionary LanMessages::input(double steer, double throttle, bool boost, int64_t horn) {
    return {{"t", "in"}, {"s", steer}, {"th", throttle}, {"b", boost}, {"h", horn}};
}

eng::Dictionary LanMessages::car_choice(const std::string& car, const eng::Dictionary& custom) {
    return {{"t", "car"}, {"car", car}, {"custom", custom}};
}

eng::Dictionary LanMessages::reject(const std::string& reason) {
    eng::Dictionary m{{"t", "reject"}, {"reason", reason}};
    // Only this reason adds a third key, so a reader has to expect "host_version" to be absent for
    // every other one.
    if (reason == "version") m.set("host_version", NetProto::app_version());
    return m;
}

// The containers are taken by value and moved into their entries, so a caller that is done with
// them can move them in. The keys "ts", "c", "b", "pu" and "z" are the ones LanChecks::snapshot
// tests.
eng::Dictionary LanMessages::snapshot(double ts, eng::Array cars, eng::PackedFloat32Array bodies,
                                      eng::Array pickups, eng::Array patches) {
    return {{"t", "s"},
            {"ts", ts},
            {"c", std::move(cars)},
            {"b", std::move(bodies)},
            {"pu", std::move(pickups)},
            {"z", std::move(patches)}};
}

eng::Dictionary LanMessages::hud(const std::string& method, const eng::Array& args) {
    return {{"t", "hud"}, {"m", method}, {"a", args}};
}

// Here "s" is the strength, while in an input message it is the steering and as a value of "t" it
// names a snapshot.
eng::Dictionary LanMessages::sound_event(const std::string& name, const eng::Vec3& position,
                                         double strength) {
    return {{"t", "ev"}, {"n", name}, {"p", position}, {"s", strength}};
}

eng::Dictionary LanMessages::fx(eng::Dictionary effect) {
    // Erasing first makes "t" a new key, so it goes behind the effect's own keys and replaces a
    // type the effect may already carry.
    effect.erase("t");
    effect.set("t", "fx");
    return effect;
}

eng::Dictionary LanMessages::end(const std::string& winner, int winner_team, const eng::Dictionary& scores,
                                 const eng::Array& team_scores, const eng::Array& match_cars,
                                 const eng::Dictionary& teams, int round) {
    return {{"t", "end"},
            {"winner", winner},
            {"winner_team", winner_team},
            {"scores", scores},
            {"team_scores", team_scores},
            {"match_cars", match_cars},
            {"teams", teams},
            {"round", round}};
}

eng::Dictionary LanMessages::room_record(const std::string& name, const std::string& mode,
                                         const std::string& table, int size, const std::string& status,
                                         const std::string& host_locale, const eng::Array& players) {
    return {{"name", name},      {"mode", mode},     {"table", table},
            {"size", size},      {"status", status}, {"host_locale", host_locale},
            {"players", players}};
}

// The player id is "pid" here and in a welcome, but "pi" in the entries made by round_car.
eng::Dictionary LanMessages::room_player(int pid, const std::string& name, const std::string& car,
                                         const eng::Dictionary& custom, int team) {
    return {{"pid", pid}, {"name", name}, {"car", car}, {"custom", custom}, {"team", team}};
}

// "ts" is the table scale here, not the `ts` value of a snapshot.
eng::Dictionary LanMessages::round_config(const RoundConfig& c) {
    return {{"table", c.table},
            {"ts", c.table_scale},
            {"mode", c.mode},
            {"round", c.round},
            {"cars", c.cars},
            {"match_cars", c.match_cars},
            {"teams", c.teams},
            {"customs", c.customs},
            {"players", c.players},
            {"scores", c.scores},
            {"team_scores", c.team_scores},
            {"bodies", c.bodies},
            {"locale", c.locale}};
}

eng::Array LanMessages::car_state(const eng::Vec3& p, const eng::Quat& q, const eng::Vec3& v, double boost,
                                  double share, double steer, int flags, const std::string& powerup) {
    // By index: 0-2 position, 3-6 rotation, 7-9 velocity, 10 boost, 11 power-up share, 12
    // steering. Readers go by position, so a real added or moved breaks them, and
    // LanChecks::car_state accepts exactly 13.
    eng::PackedFloat32Array n{p.x, p.y, p.z, q.x,          q.y,          q.z,         q.w,
                              v.x, v.y, v.z, float(boost), float(share), float(steer)};
    return eng::Array{std::move(n), flags, powerup};
}

// For an identity made by identity(), serial 5 travels as 4294967301, which is 2^32 + 5.
eng::Array LanMessages::pickup(int64_t identity, const std::string& kind, const eng::Vec3& position) {
    return eng::Array{identity, kind, position};
}

// The first three places match those of a pick-up; the radius comes fourth.
eng::Array LanMessages::patch(int64_t identity, const std::string& kind, const eng::Vec3& position,
                              double radius) {
    return eng::Array{identity, kind, position, radius};
}

// Discovery messages are told from those of the game connection by having "pf" where the others
// have "t".
eng::Dictionary LanMessages::game_probe() {
    return {{"pf", "probe"}, {"proto", NetProto::PROTOCOL}};
}

eng::Dictionary LanMessages::game_info(const std::string& name, const std::string& mode, const std::string& table,
                                       int players, int max_players, const std::string& status, int port) {
    return {{"pf", "game"},         {"proto", NetProto::PROTOCOL}, {"ver", NetProto::app_version()},
            {"name", name},         {"mode", mode},                {"table", table},
            {"n", players},         {"max", max_players},          {"status", status},
            {"port", port}};
}

}  // namespace pf
