// "progress.cfg": the player's record, plus the last multiplayer mode chosen (section "progress").
#pragma once

#include <string>

#include "engine/core/config_file.h"
#include "game/core/player_record.h"

namespace pf::progress_file {

// Reads a parsed file over the current values; what is missing or malformed keeps its value.
void read(const eng::ConfigFile& f, const std::string& path, PlayerRecord& record, std::string& multi_mode);
eng::ConfigFile write(const PlayerRecord& record, const std::string& multi_mode);

}  // namespace pf::progress_file
