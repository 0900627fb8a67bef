// The names the menus change screen by (the screens of other rooms included, built or not yet).
#pragma once

namespace pf::screen {

inline constexpr const char* MAIN_MENU = "main_menu";
inline constexpr const char* MODE_SELECT = "mode_select";
inline constexpr const char* CAR_SELECT = "car_select";
inline constexpr const char* TABLE_SELECT = "table_select";
inline constexpr const char* TUTORIAL = "tutorial";
inline constexpr const char* GARAGE = "garage";
inline constexpr const char* DAILY = "daily";
inline constexpr const char* ACHIEVEMENTS = "achievements";
inline constexpr const char* NAME_ENTRY = "name_entry";
inline constexpr const char* CONTROLLER_TEST = "controller_test";
inline constexpr const char* LOBBY = "lobby";
inline constexpr const char* ONLINE = "online";
inline constexpr const char* REMOTE_SCREEN = "remote_screen";
inline constexpr const char* CHALLENGES = "challenges";

}  // namespace pf::screen
