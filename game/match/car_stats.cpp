/*
 * Turns catalogue numbers into driving figures by linear formulas, then applies driver and per-car
 * factors on top; the punch of a ram is worked out separately.
 */
#include "game/match/car_stats.h"

#include <algorithm>
#include <array>

namespace pf {

namespace {
// Indexed by difficulty; at the highest, computer cars get the full figures.
constexpr std::array<double, 3> AI_ENGINE{0.78, 0.9, 1.0};
constexpr std::array<double, 3> AI_TOP{0.82, 0.92, 1.0};
constexpr double HUMAN_TURN = 1.35;
}  // namespace

CarStats derive_car_stats(const CarInfo& row, std::string_view car_id, bool human, int difficulty) {
    const double s = row.speed, w = row.weight, g = row.grip;
    CarStats st;
    // Speed 5 gives a top speed of 11 and an engine of 27.
    st.top_speed = 5.5 + 1.1 * s;
    st.engine = 16.0 + 2.2 * s;
    st.base_mass = 0.8 + 0.45 * w;
    st.grip = 3.5 + 1.2 * g;
    st.turn = 2.2 + 0.2 * g;
    if (human) {
        st.turn *= HUMAN_TURN;
    } else {
        // The clamp keeps the index inside both tables.
        int d = std::clamp(difficulty, 0, 2);
        st.engine *= AI_ENGINE[d];
        st.top_speed *= AI_TOP[d];
    }
    if (car_id == "monster") {
        st.ride_height = 0.22;
        st.grip *= 0.95;
    } else if (car_id == "schoolbus") {
        st.base_mass *= 1.25;
    } else if (car_id == "tractor") {
        st.base_mass *= 1.5;
        st.knock_resist = 0.55;
        st.top_speed *= 0.9;
    }
    return st;
}

double ram_punch(std::string_view car_id, bool boosting, bool sudden_death) {
    double p = 0.9;
    if (car_id == "pickup")
        p = 1.7;
    else if (car_id == "schoolbus")
        p = 1.6;
    else if (car_id == "monster")
        p = 1.2;
    else if (car_id == "tractor")
        p = 1.1;
    // The bonus is added before the factor: a boosting pickup in sudden death punches (1.7 + 0.5)
    // * 1.5 = 3.3.
    if (boosting) p += 0.5;
    if (sudden_death) p *= 1.5;
    return p;
}

}  // namespace pf
