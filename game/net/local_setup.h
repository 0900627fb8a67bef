// The local game set-up that LAN play overwrites: saved once when a game is hosted or joined and put back
// once when it ends, however it ends, so the local lobby finds what it had.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/player_entry.h"

namespace pf {

class Game;

class LocalSetup {
  public:
    void save(const Game& g);
    // Puts the saved set-up back and forgets it; nothing when none is saved.
    void restore(Game& g);
    bool saved() const { return values_.has_value(); }

  private:
    struct Values {
        std::string mode;
        std::string multi_mode;
        std::vector<PlayerEntry> players;
        int selected_table = 0;
        int table_size_idx = 0;
    };
    std::optional<Values> values_;
};

}  // namespace pf
