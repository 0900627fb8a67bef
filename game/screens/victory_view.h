// What the victory screen shows, worked out once from the finished match: the winner, the banner and its
// colours, the subtitle by mode, the cars just unlocked and who stands where on the podium. Kept apart
// from the screen so the rules read (and are checked) without building a single control.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace pf {

class Game;

struct VictoryView {
    std::string winner;  // a car id that is a row of CARS
    int winner_player = -1;
    bool team_win = false;
    int team = -1;
    bool tournament = false;

    std::string banner_text;  // shown as written (already translated where it was composed)
    int banner_size = 110;
    std::string banner_accent;
    std::optional<eng::Color> text_color, accent_color;
    std::string subtitle;

    // The unlock notice's accent ("" = no notice): the unlocked cars' names joined by ", " and "!".
    std::string unlock_accent;

    std::string mate;                 // a team win's second car on the books, "" when none
    std::vector<std::string> beaten;  // up to three, in the order of their places around the books
};

// The winner by the screen's rules: the standings leader of a finished tournament, the match winner, the
// last round's winner, then player 1's car. An id that is no row of CARS (a LAN peer may send one) counts
// as no winner, and a car index out of range as the first car.
std::string victory_winner(const Game& game);

VictoryView make_victory_view(const Game& game);

}  // namespace pf
