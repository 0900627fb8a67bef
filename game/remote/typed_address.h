// The big screen's address as the player types it on the controller: blanks trimmed, anything from the
// first ":" on dropped (the port of the page address), and what is left a dotted IPv4 address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pf {

std::optional<std::string> typed_screen_address(std::string_view text);

}  // namespace pf
