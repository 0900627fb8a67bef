// "settings.cfg": section "gfx" holds the Settings, section "pads" the stored controller tables.
#pragma once

#include <string>

#include "engine/core/config_file.h"
#include "game/core/pad_tables.h"
#include "game/core/settings.h"

namespace pf::settings_file {

// Reads a parsed file over the current values; what is missing or malformed keeps its value.
void read(const eng::ConfigFile& f, const std::string& path, Settings& settings, PadTables& pads);
eng::ConfigFile write(const Settings& settings, const PadTables& pads);

}  // namespace pf::settings_file
