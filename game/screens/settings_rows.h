// The rows of the main menu's settings panel, by build: which rows show, in which order, and the text each
// row shows from the game's current values.
#pragma once

#include <string>
#include <vector>

namespace pf {

class MenuGame;

enum class SettingRow {
    Name,
    Language,
    Sound,
    Difficulty,
    Quality,
    Lock60,
    ShowFps,
    SlowMotion,
    TvBorder,
    Tutorial,
    ControllerTest,
    FullScreen,
};

struct SettingRowInfo {
    SettingRow row;
    const char* label;  // the Dutch label, also the key of its translation
    const char* field;  // the switch a row toggles ("" for the others)
};

// The web build adds the TV border after slow motion; a mobile build has no full-screen row.
std::vector<SettingRowInfo> settings_rows(bool web, bool mobile);

// Label and value, each translated by itself ("SLOW-MOTION" and the language's name never are); a row
// without a value shows its translated label alone.
std::string setting_text(const SettingRowInfo& info, const MenuGame& game);

}  // namespace pf
