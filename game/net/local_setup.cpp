#include "game/net/local_setup.h"

#include "game/core/game.h"

namespace pf {

void LocalSetup::save(const Game& g) {
    values_ = Values{g.mode, g.multi_mode, g.players, g.selected_table, g.table_size_idx};
}

void LocalSetup::restore(Game& g) {
    if (!values_) return;
    g.mode = values_->mode;
    g.multi_mode = values_->multi_mode;
    g.players = values_->players;
    g.selected_table = values_->selected_table;
    g.table_size_idx = values_->table_size_idx;
    g.net_customs = {};
    g.match_cars.clear();
    values_.reset();
}

}  // namespace pf
