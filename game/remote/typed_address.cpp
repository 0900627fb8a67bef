#include "game/remote/typed_address.h"

#include <arpa/inet.h>

#include "game/core/player_name.h"

namespace pf {

std::optional<std::string> typed_screen_address(std::string_view text) {
    std::string address = trim_blanks(text);
    if (size_t colon = address.find(':'); colon != std::string::npos) address.resize(colon);
    in_addr parsed{};
    // inet_pton takes exactly four decimal numbers, so "192.168.1" and host names fail.
    if (address.empty() || inet_pton(AF_INET, address.c_str(), &parsed) != 1) return std::nullopt;
    return address;
}

}  // namespace pf
