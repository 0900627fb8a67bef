// The game's sounds: every sound key with its base volume, voice limit and whether it sounds from a place;
// the event names that stand for one of them; each car's engine pitch; and a sound made in code for each,
// so the game still sounds like a game when its sound files are missing.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/audio/audio_stream.h"

namespace pf {

struct SoundInfo {
    std::string_view key;
    double base_db = 0.0;
    int voices = 1;
    bool positional = false;
};

inline constexpr std::array<SoundInfo, 37> SOUNDS{{
    {"hit", -4.0, 4, true},
    {"hit_heavy", -1.0, 3, true},
    {"fall", -2.0, 3, false},
    {"pocket", -2.0, 3, true},
    {"boost", -5.0, 3, true},
    {"powerup", -3.0, 2, false},
    {"countdown", -4.0, 1, false},
    {"go", -3.0, 1, false},
    {"round_win", -2.0, 1, false},
    {"match_win", -1.0, 1, false},
    {"ball_hit", -6.0, 4, true},
    {"debris", -6.0, 3, true},
    {"unlock", -2.0, 1, false},
    {"garage_paint", -4.0, 2, false},
    {"wasp", -8.0, 2, true},
    {"wind", -6.0, 1, false},
    {"nut_roll", -8.0, 2, true},
    {"vise", -4.0, 2, true},
    {"balloon_pop", -3.0, 3, true},
    {"cream_splat", -4.0, 3, true},
    {"goal", -1.0, 1, false},
    {"whistle", -3.0, 1, false},
    {"bomb_tick", -8.0, 2, false},
    {"bomb_explode", -1.0, 2, true},
    {"bomb_pass", -4.0, 2, true},
    {"checkpoint", -4.0, 2, false},
    {"lap", -3.0, 1, false},
    {"horn", -3.0, 3, true},
    {"emote", -4.0, 3, true},
    {"slowmo", -3.0, 1, false},
    {"achievement", -2.0, 1, false},
    {"daily_done", -2.0, 1, false},
    {"splash", -4.0, 3, true},
    {"bubble", -6.0, 4, true},
    {"jingle_bells", -4.0, 1, false},
    {"ice_slide", -7.0, 2, true},
    {"carousel_creak", -8.0, 1, false},
}};

struct SoundAlias {
    std::string_view name;
    std::string_view sound;
};

inline constexpr std::array<SoundAlias, 23> ALIASES{{
    {"crash", "hit_heavy"},      {"bump", "hit"},           {"knockout", "fall"},
    {"pickup", "powerup"},       {"turbo", "boost"},        {"ball", "ball_hit"},
    {"splat", "cream_splat"},    {"pop", "balloon_pop"},    {"win", "round_win"},
    {"victory", "match_win"},    {"beep", "countdown"},     {"start", "go"},
    {"toeter", "horn"},          {"honk", "horn"},          {"duck_squeak", "emote"},
    {"explode", "bomb_explode"}, {"bomb", "bomb_explode"},  {"tick", "bomb_tick"},
    {"zap", "bomb_pass"},        {"daily", "daily_done"},   {"creak", "carousel_creak"},
    {"ice", "ice_slide"},        {"bells", "jingle_bells"},
}};

inline constexpr double ENGINE_BASE_DB = -14.0;
inline constexpr double SKID_BASE_DB = -16.0;
inline constexpr std::string_view ENGINE_LOOP = "engine_loop";
inline constexpr std::string_view SKID_LOOP = "skid_loop";
// The interface click (buttons and focus); not a sound event, Game plays it itself.
inline constexpr std::string_view UI_CLICK = "ui_click";

// The row of a sound key; nothing for a name that is no key (aliases are not resolved here).
std::optional<SoundInfo> sound_info(std::string_view key);
// The sound key an event name plays: its alias target, else the name itself.
std::string_view resolve_sound(std::string_view name);
// Engine pitch at rest of a car, by car id (1.0 for an unknown id).
double engine_base_pitch(std::string_view car_id);
// Volume of one event: base volume plus the strength's share, 20 log10(clamp(0.35 + 0.65 s, 0.2, 1.4)).
double event_volume_db(double base_db, double strength);

// A short sound made in code for a key of SOUNDS, one of the two loops (which loop seamlessly) or the
// interface click; null for any other name.
eng::AudioStreamPtr synth_sound(std::string_view key);

}  // namespace pf
