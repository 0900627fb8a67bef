// One example of every message that devices of the game send one another: the LAN messages of the game
// connection, the game finder's probe and announcement, and the screen probe with its answer. Keys are in the
// order each sender writes them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/variant.h"

namespace net_examples {

using eng::Array;
using eng::Color;
using eng::Dictionary;
using eng::PackedFloat32Array;
using eng::Variant;
using eng::Vec3;

// The LL makes the shift happen in 64 bits. The value is 1099511627776, past the 32-bit range, so
// the identities built on it in snapshot() show whether a writer and a reader keep whole numbers
// at full width: 2^40 + 5 cut to 32 bits would leave 5.
inline constexpr long long IDENTITY_2_40 = 1LL << 40;

// Mixes a colour, a text and whole numbers in one table. The hello, room and round examples share
// it, so a change here changes all three.
inline Dictionary custom_gold() {
    return Dictionary{{"paint", Color(0.9f, 0.75f, 0.2f, 1.0f)},
                      {"finish", "gold"},
                      {"rims", 2},
                      {"sticker", 0},
                      {"spoiler", 1}};
}

// One player carries a full "custom" table and the other an empty one, so both forms occur in one
// message.
inline Dictionary room() {
    Array players{
        Dictionary{{"pid", 0}, {"name", "KEES"}, {"car", "rally"}, {"custom", custom_gold()}, {"team", 0}},
        Dictionary{{"pid", 1}, {"name", "ANOUK"}, {"car", "taxi"}, {"custom", Dictionary{}}, {"team", 1}},
    };
    return Dictionary{{"name", "KEES ZIJN SPEL"}, {"mode", "ffa"},       {"table", "kitchen"}, {"size", 1},
                      {"status", "wait"},         {"host_locale", "nl"}, {"players", players}};
}

// The lists refer to one another and must be kept in step: "pi" of a car is the "index" of its
// player, and -1 marks a car without one. So rally belongs to KEES (0), taxi to ANOUK (1), and
// buggy and van to nobody.
inline Dictionary round_cfg() {
    Array cars{
        Dictionary{{"id", "rally"}, {"pi", 0}, {"team", -1}},
        Dictionary{{"id", "taxi"}, {"pi", 1}, {"team", -1}},
        Dictionary{{"id", "buggy"}, {"pi", -1}, {"team", -1}},
        Dictionary{{"id", "van"}, {"pi", -1}, {"team", -1}},
    };
    Array players{
        Dictionary{
            {"index", 0}, {"device", -99}, {"car", "rally"}, {"paint", -1}, {"name", "KEES"}, {"team", 0}},
        Dictionary{
            {"index", 1}, {"device", -50}, {"car", "taxi"}, {"paint", -1}, {"name", "ANOUK"}, {"team", 1}},
    };
    // "match_cars" and "scores" name the same four ids as "cars", while "customs" has entries only
    // for the two cars with a player.
    return Dictionary{{"table", "pool"},
                      {"ts", 1.25},
                      {"mode", "ffa"},
                      {"round", 2},
                      {"cars", cars},
                      {"match_cars", Array{"rally", "taxi", "buggy", "van"}},
                      {"teams", Dictionary{}},
                      {"customs", Dictionary{{"rally", custom_gold()}, {"taxi", Dictionary{}}}},
                      {"players", players},
                      {"scores", Dictionary{{"rally", 1}, {"taxi", 0}, {"buggy", 0}, {"van", 0}}},
                      {"team_scores", Array{0, 0}},
                      {"bodies", Array{"Table/Ball1", "Table/Ball2"}},
                      {"locale", "nl"}};
}

// Thirteen floats in a fixed order, of which only the first varies. Numbers four to seven are the
// rotation and have unit length: 0.7071 squared twice is about 1.
inline Array car_state(float x, int flags, const char* powerup) {
    PackedFloat32Array n{x,    0.42f, -3.0f,  0.0f, 0.7071f, 0.0f, 0.7071f,
                         4.5f, 0.0f,  -1.25f, 0.8f, 0.5f,    -1.0f};
    // A packed float array can't hold a whole number or a text, so the flags and the power-up
    // follow it as elements 1 and 2.
    return Array{n, flags, powerup};
}

// Fits round_cfg(): four car states for its four cars, and 14 floats in "b" for its two bodies,
// seven each. The second body lies at y = -50. "ts" has more digits than a 32-bit float can hold,
// so narrowing it would show.
inline Dictionary snapshot() {
    return Dictionary{
        {"t", "s"},
        {"ts", 12.345678901},
        {"c", Array{car_state(1.5f, 3, ""), car_state(-2.0f, 15, "shield"), car_state(0.0f, 0, ""),
                    car_state(6.0f, 7, "")}},
        {"b", PackedFloat32Array{1, 0.2f, 3, 0, 0, 0, 1, 0, -50, 0, 0, 0, 0, 1}},
        {"pu", Array{Array{IDENTITY_2_40 + 5, "boost", Vec3(1.0f, 0.3f, -2.0f)}}},
        {"z", Array{Array{IDENTITY_2_40 + 9, "ice", Vec3(-4.0f, 0.01f, 2.5f), 1.8}}},
    };
}

// Every message, named by its sender's type.
inline std::vector<std::pair<std::string, Dictionary>> all() {
    // A vector of pairs keeps this order and lets several examples share one "t", as the four
    // "hud" ones do. Short keys have a meaning only within their message: "a" is the argument list
    // in "hud" but a car id in "fx_hit". The probes and their answers carry "pf" in place of "t".
    // In "hud_team_scores" the outer array is the argument list and the inner one its single
    // argument.
    return {
        {"hello", Dictionary{{"t", "hello"},
                             {"proto", 1},
                             {"ver", "0.1"},
                             {"name", "SPELER"},
                             {"car", "rally"},
                             {"custom", custom_gold()}}},
        {"in", Dictionary{{"t", "in"}, {"s", -0.35}, {"th", 1.0}, {"b", true}, {"h", 4}}},
        {"car", Dictionary{{"t", "car"}, {"car", "taxi"}, {"custom", Dictionary{}}}},
        {"team", Dictionary{{"t", "team"}}},
        {"ready", Dictionary{{"t", "ready"}}},
        {"leave", Dictionary{{"t", "leave"}}},
        {"welcome", Dictionary{{"t", "welcome"}, {"pid", 1}}},
        {"reject", Dictionary{{"t", "reject"}, {"reason", "version"}, {"host_version", "0.1"}}},
        {"room", Dictionary{{"t", "room"}, {"room", room()}}},
        {"round", Dictionary{{"t", "round"}, {"cfg", round_cfg()}}},
        {"s", snapshot()},
        {"hud_banner", Dictionary{{"t", "hud"}, {"m", "show_banner"}, {"a", Array{"ROUND 3", 1.6}}}},
        {"hud_round", Dictionary{{"t", "hud"}, {"m", "set_round"}, {"a", Array{3}}}},
        {"hud_scores", Dictionary{{"t", "hud"}, {"m", "set_scores"}, {"a", Array{Dictionary{{"rally", 2}}}}}},
        {"hud_team_scores", Dictionary{{"t", "hud"}, {"m", "set_team_scores"}, {"a", Array{Array{1, 2}}}}},
        {"ev", Dictionary{{"t", "ev"}, {"n", "hit"}, {"p", Vec3(1.0f, 0.5f, -0.25f)}, {"s", 0.7}}},
        {"fx_hit", Dictionary{{"k", "hit"},
                              {"a", "rally"},
                              {"b", "taxi"},
                              {"p", Vec3(0.5f, 0.2f, 1.0f)},
                              {"s", 7.31},
                              {"t", "fx"}}},
        {"fx_horn", Dictionary{{"k", "horn"}, {"car", "taxi"}, {"t", "fx"}}},
        {"end", Dictionary{{"t", "end"},
                           {"winner", "rally"},
                           {"winner_team", -1},
                           {"scores", Dictionary{{"rally", 3}, {"taxi", 1}}},
                           {"team_scores", Array{0, 0}},
                           {"match_cars", Array{"rally", "taxi"}},
                           {"teams", Dictionary{}},
                           {"round", 4}}},
        {"bye", Dictionary{{"t", "bye"}, {"reason", "host_left"}}},
        {"game_probe", Dictionary{{"pf", "probe"}, {"proto", 1}}},
        {"game_info", Dictionary{{"pf", "game"},
                                 {"proto", 1},
                                 {"ver", "0.1"},
                                 {"name", "KEES ZIJN SPEL"},
                                 {"mode", "duel"},
                                 {"table", "bathroom"},
                                 {"n", 2},
                                 {"max", 2},
                                 {"status", "play"},
                                 {"port", 7777}}},
        {"screen_probe", Dictionary{{"pf", "rprobe"}, {"proto", 1}}},
        {"screen_info",
         Dictionary{
             {"pf", "screen"}, {"name", "WOONKAMER"}, {"ws", 8081}, {"http", 8080}, {"proto", 1}, {"n", 2}}},
    };
}

}  // namespace net_examples
