/*
 * Keeps a copy of five set-up values and writes it back at most once per save; restoring also
 * empties the network customs and the match cars, and without a saved copy it leaves the game
 * untouched.
 */
#include "game/net/local_setup.h"

#include "game/core/game.h"

namespace pf {

void LocalSetup::save(const Game& g) {
    values_ = Values{g.setup().mode, g.setup().multi_mode, g.setup().players, g.setup().selected_table, g.settings().table_size_idx};
}

void LocalSetup::restore(Game& g) {
    if (!values_) return;
    g.setup().mode = values_->mode;
    g.setup().multi_mode = values_->multi_mode;
    g.setup().players = values_->players;
    g.setup().selected_table = values_->selected_table;
    g.settings().table_size_idx = values_->table_size_idx;
    g.setup().net_customs = {};
    g.match().match_cars.clear();
    values_.reset();
}

}  // namespace pf
