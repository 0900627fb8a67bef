// The live answers Remote gives itself when no hook replaces them: the screen's default name and whether
// a match is being driven.
#pragma once

#include <string>
#include <vector>

namespace eng {
class SceneTree;
class NetworkInfo;
}  // namespace eng

namespace pf {

// "%s'S SCHERM" with the player's name, else the machine's model or system name, upper case.
std::string default_screen_name(eng::SceneTree* tree);
// The current screen is a match ("arena" or "net_arena") and its display's pause menu is closed.
bool match_is_driving(eng::SceneTree* tree);

}  // namespace pf
