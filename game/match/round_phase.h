// The phases one round of the match scene moves through, and the clock of the phase it is in. The scene's
// waits (the countdown, the pause before scoring, the pause before the next screen) are moments of that
// clock, so what a round does next follows from where it stands rather than from nested timers and flags.
#pragma once

#include <string_view>

namespace pf {

enum class RoundPhase {
    Countdown,  // the intro banner and the digits; every car's controls are off
    Play,       // from "GO!" until the round is decided
    Decided,    // the round's outcome is known; the score follows a moment later
    Waiting,    // scored and saved; the banner stands until the next screen
    Ended,      // the next screen has been asked for
};

std::string_view round_phase_name(RoundPhase phase);

class RoundTimeline {
  public:
    RoundPhase phase() const { return phase_; }
    // Seconds spent in the current phase (game time: slowed with the time scale, running on while paused).
    double time_in_phase() const { return time_; }
    bool at_least(RoundPhase p) const { return phase_ >= p; }

    // Moves on to a later phase and restarts the phase clock. A round never goes back: an earlier or the
    // same phase is refused and false returned.
    bool enter(RoundPhase next);

    void advance(double dt);
    // Whether the last advance reached `moment` (above 0) seconds into the phase: true for exactly one
    // advance per moment, however the frames fall.
    bool reached(double moment) const;

  private:
    RoundPhase phase_ = RoundPhase::Countdown;
    double time_ = 0.0;
    double before_ = 0.0;  // the phase clock before the last advance
};

}  // namespace pf
