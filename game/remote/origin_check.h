// Which web pages may open a controller connection: the page this screen serves, under any of this
// machine's own names. Without the check any page on the network could drive the menus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// True when origin is exactly "http://H:port" for one of hosts (any capitals; IPv6 hosts in brackets).
bool origin_matches(std::string_view origin, const std::vector<std::string>& hosts, uint16_t port);

}  // namespace pf
