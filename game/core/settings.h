// The player's choices of how the game looks and runs; kept in "settings.cfg" (section "gfx").
#pragma once

#include <string>

namespace pf {

struct Settings {
    int quality = 1;  // 0 "SNEL" .. 3 "ULTRA"
    bool lock_60 = true;
    bool show_fps = true;
    int table_size_idx = 0;
    bool slowmo_enabled = true;
    bool tv_safe = false;
    std::string language;  // "nl", "en" or empty (then the system's language decides)
    // The settings panel opens again on the next main menu (after a change that rebuilds the screen).
    bool reopen_settings = false;

    // The table-size factor as the settings show it ("1x", "1,25x", "1,5x").
    std::string table_size_text() const;
    std::string language_name() const;
};

}  // namespace pf
