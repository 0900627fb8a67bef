// The race's course and standings as plain numbers: where the four to six gates stand, which way each is
// driven through, how far apart they lie, and how far along the course a car is.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace pf::race {

inline constexpr double FINISH_WAIT = 20.0;
inline constexpr double LAST_HUMAN_WAIT = 3.0;
inline constexpr double HUD_EVERY = 0.15;

double gate_half(double ts);

// Gate spots, in course order; `ok` is the gate test of a spot. With fewer than four spots that pass,
// six gates on the plain ellipse, untested.
std::vector<eng::Vec3> place_gates(double hx, double hz, double gate_half,
                                   const std::function<bool(const eng::Vec3&)>& ok);
// For each gate the flat unit direction from the gate before it to the gate after it.
std::vector<eng::Vec3> gate_dirs(const std::vector<eng::Vec3>& gates);
// For each gate the distance to it from the gate before it, at least 1.0.
std::vector<double> segment_lengths(const std::vector<eng::Vec3>& gates);

struct CarState {
    int next = 1;  // index of the next gate to pass
    int lap = 0;   // laps completed
    bool done = false;
    int place = 0;  // finishing place from 1; 0 while racing
    eng::Vec3 last_pos{0.0f};
    eng::Vec3 last_dir{0, 0, -1};
};

// How far along the race: finishers first (1000 - place), then gates passed plus the fraction of the
// way to the next gate.
double progress(const CarState& s, int gates, double dist_to_next, double segment);
// Whether a car at `pos` passes the gate at `gate`: within 1.05 gate halves, above -0.5.
bool passes(const eng::Vec3& pos, const eng::Vec3& gate, double gate_half);

}  // namespace pf::race
