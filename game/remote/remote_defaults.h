// The live answers Remote gives itself when no hook replaces them: the screen's default name, whether a
// match is being driven, and this machine's private addresses.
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
// Private IPv4 addresses (192.168., 10., 172.16-31.) in interface order, those of 192.168. first, then
// 10., then 172. The full ranking with virtual interfaces last is that of the LAN code.
std::vector<std::string> private_addresses(const eng::NetworkInfo& network);

}  // namespace pf
