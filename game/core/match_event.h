// The events of a match that are heard (the sound player) or counted (the progress record). Inside the
// game they are this enum; the name of each is what crosses the sound table, the progress record and
// anything listening to Game's sound signal, so those names never change.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pf {

enum class MatchEvent : uint8_t {
    Hit,
    HitHeavy,
    Fall,
    Knockout,
    Pocket,
    Boost,
    Powerup,
    Countdown,
    Go,
    RoundWin,
    MatchWin,
    Slowmo,
    BallHit,
    Debris,
    Wind,
    Horn,
    BalloonPop,
    Goal,
    Whistle,
    BombTick,
    BombExplode,
    BombPass,
    Checkpoint,
    Lap,
};

// In the order of the enum.
inline constexpr std::array<std::string_view, 24> MATCH_EVENT_NAMES{
    "hit",      "hit_heavy", "fall",         "knockout",  "pocket",      "boost",
    "powerup",  "countdown", "go",           "round_win", "match_win",   "slowmo",
    "ball_hit", "debris",    "wind",         "horn",      "balloon_pop", "goal",
    "whistle",  "bomb_tick", "bomb_explode", "bomb_pass", "checkpoint",  "lap",
};

static_assert(MATCH_EVENT_NAMES.size() == size_t(MatchEvent::Lap) + 1);

constexpr std::string_view event_name(MatchEvent e) {
    return MATCH_EVENT_NAMES[size_t(e)];
}

}  // namespace pf
