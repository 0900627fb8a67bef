// What the online screen reads out of the finder's games and the player's typing: whether a game can be
// joined, the text of its row in the list, and the address and port of a typed "address[:port]".
#pragma once

#include <functional>
#include <string>

#include "engine/core/variant.h"

namespace pf {

struct JoinTarget {
    std::string address;
    // 0-65535; -1 when the typed port is no port at all (above 65535), which fails at once with "connect"
    // instead of wrapping round to some other game's port.
    int port = 0;
};

class OnlineRules {
  public:
    using Translate = std::function<std::string(const std::string&)>;

    // Waiting, a free place and this protocol ("n" 0, "max" 4 and "proto" 0 when missing).
    static bool joinable(const eng::Dictionary& game);
    // "NAME  -  MODE  -  TABLE  (n/max)", "(BEZIG)" while it plays, "  ANDERE VERSIE" for another protocol.
    static std::string game_row(const eng::Dictionary& game, const Translate& tr);
    // The field's text without blanks at both ends; the number between the first ":" and the next one is
    // the port (GAME_PORT without a ":", 0 for a ":" alone).
    static JoinTarget parse_target(const std::string& typed);
};

}  // namespace pf
