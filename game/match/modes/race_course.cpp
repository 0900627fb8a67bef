/*
 * Lays out a closed loop of gates and measures cars against it. place_gates fixes the order, and
 * gate_dirs and segment_lengths read that list as a ring, the last gate leading to the first.
 */
#include "game/match/modes/race_course.h"

#include <algorithm>
#include <cmath>

namespace pf::race {

namespace {}  // namespace

double gate_half(double ts) {
    // Grows with the square root of the table size, so 1.44 gives 2.4.
    return 2.0 * std::sqrt(ts);
}

std::vector<eng::Vec3> place_gates(double hx, double hz, double,
                                   const std::function<bool(const eng::Vec3&)>& ok) {
    static constexpr double FACTORS[] = {0.6, 0.54, 0.66, 0.48, 0.72, 0.42};
    static constexpr double OFFSETS[] = {0.0, 0.12, -0.12, 0.24, -0.24};
    std::vector<eng::Vec3> gates;
    for (int i = 0; i < 6; ++i) {
        const double base = (-90.0 + 60.0 * i) * eng::DEG;
        bool found = false;
        for (double f : FACTORS) {
            // Offsets are in radians. Each slot tries five angles per distance before changing the
            // distance, and a slot where none passes gets no gate.
            for (double off : OFFSETS) {
                const double a = base + off;
                eng::Vec3 p(float(std::cos(a) * hx * f), 0.0f, float(-std::sin(a) * hz * f * 0.92));
                if (ok(p)) {
                    gates.push_back(p);
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
    }
    if (gates.size() >= 4) return gates;
    gates.clear();
    for (int i = 0; i < 6; ++i) {
        const double a = (-90.0 + 60.0 * i) * eng::DEG;
        gates.emplace_back(float(std::cos(a) * hx * 0.6), 0.0f, float(-std::sin(a) * hz * 0.6));
    }
    return gates;
}

std::vector<eng::Vec3> gate_dirs(const std::vector<eng::Vec3>& gates) {
    const size_t n = gates.size();
    std::vector<eng::Vec3> dirs(n, eng::Vec3(1, 0, 0));
    for (size_t i = 0; i < n && n > 1; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero. With two
        // gates both neighbours are the same one, so the default direction stays.
        eng::Vec3 d = eng::flat(gates[(i + 1) % n] - gates[(i + n - 1) % n]);
        if (glm::length(d) > 1e-6f) dirs[i] = glm::normalize(d);
    }
    return dirs;
}

std::vector<double> segment_lengths(const std::vector<eng::Vec3>& gates) {
    const size_t n = gates.size();
    std::vector<double> out(n, 1.0);
    for (size_t i = 0; i < n; ++i)
        out[i] = std::max(1.0, double(glm::length(eng::flat(gates[i] - gates[(i + n - 1) % n]))));
    return out;
}

double progress(const CarState& s, int gates, double dist_to_next, double segment) {
    if (s.done) return 1000.0 - s.place;
    if (gates <= 0) return 0.0;
    // Gate 0 closes a lap, and the double modulo keeps -1 from staying negative: with 6 gates, lap
    // 1 and next 0 it gives 6 + 5 = 11.
    const int passed = s.lap * gates + ((s.next - 1) % gates + gates) % gates;
    // The cap of 0.99 keeps a car close to a gate below one that has passed it.
    return passed + std::clamp(1.0 - dist_to_next / std::max(segment, 1e-6), 0.0, 0.99);
}

bool passes(const eng::Vec3& pos, const eng::Vec3& gate, double gate_half) {
    return glm::length(eng::flat(pos - gate)) < 1.05 * gate_half && pos.y > -0.5f;
}

}  // namespace pf::race
