/*
 * Decides which rows a build shows and composes each row's text. The list carries only labels and
 * switch names, no values: setting_text() asks the game for the current value on each call, so a
 * caller has to call it again after a change. The four on/off rows share one path through their
 * field name.
 */
#include "game/screens/settings_rows.h"

#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/screens/menu_game.h"

namespace pf {

namespace {
constexpr const char* NO_NAME = "SPELER";
constexpr const char* SAME_IN_EVERY_LANGUAGE = "SLOW-MOTION";

std::string on_off(bool on) {
    return UiKit::t(on ? "AAN" : "UIT");
}
}  // namespace

std::vector<SettingRowInfo> settings_rows(bool web, bool mobile) {
    std::vector<SettingRowInfo> rows{
        {SettingRow::Name, "NAAM", ""},
        {SettingRow::Language, "TAAL", ""},
        {SettingRow::Sound, "GELUID", ""},
        {SettingRow::Difficulty, "MOEILIJKHEID", ""},
        {SettingRow::Quality, "BEELDKWALITEIT", ""},
        {SettingRow::Lock60, "60 FPS VAST", "lock_60"},
        {SettingRow::ShowFps, "FPS TONEN", "show_fps"},
        {SettingRow::SlowMotion, SAME_IN_EVERY_LANGUAGE, "slowmo_enabled"},
    };
    // The order of the pushes is the order on screen. A build that is neither web nor mobile gets
    // 11 rows, web without mobile 12, and mobile without web 10.
    if (web) rows.push_back({SettingRow::TvBorder, "TV-RAND", "tv_safe"});
    rows.push_back({SettingRow::Tutorial, "UITLEG", ""});
    rows.push_back({SettingRow::ControllerTest, "CONTROLLER TEST", ""});
    if (!mobile) rows.push_back({SettingRow::FullScreen, "VOLLEDIG SCHERM", ""});
    return rows;
}

std::string setting_text(const SettingRowInfo& info, const MenuGame& game) {
    const std::string label =
        info.row == SettingRow::SlowMotion ? std::string(info.label) : UiKit::t(info.label);
    std::string value;
    switch (info.row) {
        case SettingRow::Name: {
            const std::string name = game.player_name();
            // An empty name and the stored default both show the translated default; a name the
            // player chose is shown as it is.
            value = name.empty() || name == NO_NAME ? UiKit::t(NO_NAME) : name;
            break;
        }
        case SettingRow::Language:
            value = game.language_name();
            break;
        case SettingRow::Sound:
            value = on_off(game.sound_on());
            break;
        case SettingRow::Difficulty:
            value = UiKit::t(std::string(level_name(DIFFICULTY_NAMES, game.difficulty())));
            break;
        case SettingRow::Quality:
            value = UiKit::t(std::string(level_name(QUALITY_NAMES, game.quality())));
            break;
        case SettingRow::Lock60:
        case SettingRow::ShowFps:
        case SettingRow::SlowMotion:
        case SettingRow::TvBorder:
            // The field must be filled in for these four rows, since it is the key the game looks
            // the switch up by.
            value = on_off(game.flag(info.field));
            break;
        case SettingRow::Tutorial:
        case SettingRow::ControllerTest:
        case SettingRow::FullScreen:
            // These rows start something instead of holding a value, so they skip the colon added
            // below.
            return label;
    }
    return label + ": " + value;
}

}  // namespace pf
