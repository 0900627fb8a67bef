#include "game/match/round_phase.h"

namespace pf {

namespace {
// The same tolerance as the scene tree's timers: sums of frame times land a hair short of a moment.
constexpr double EPS = 1e-9;
}  // namespace

std::string_view round_phase_name(RoundPhase phase) {
    switch (phase) {
        case RoundPhase::Countdown:
            return "countdown";
        case RoundPhase::Play:
            return "play";
        case RoundPhase::Decided:
            return "decided";
        case RoundPhase::Waiting:
            return "waiting";
        case RoundPhase::Ended:
            return "ended";
    }
    return "?";
}

bool RoundTimeline::enter(RoundPhase next) {
    if (next <= phase_) return false;
    phase_ = next;
    time_ = 0.0;
    before_ = 0.0;
    return true;
}

void RoundTimeline::advance(double dt) {
    before_ = time_;
    if (dt > 0) time_ += dt;
}

bool RoundTimeline::reached(double moment) const {
    return before_ + EPS < moment && time_ + EPS >= moment;
}

}  // namespace pf
