// What LAN play keeps for a whole run besides the services: the address shown first, where the interface
// list comes from and the translation tables of host texts. One per scene tree.
#pragma once

#include <memory>
#include <string>

#include "engine/net/local_interfaces.h"
#include "game/net/lan_localizer.h"

namespace eng {
class SceneTree;
}

namespace pf {

struct NetProtoState {
    // Set by the big screen's "other address" button; nothing clears it.
    std::string preferred_ip;
    std::unique_ptr<eng::NetworkInfo> network = std::make_unique<eng::SystemNetworkInfo>();
    LanLocalizer localizer;
    bool english_checked = false;  // the English catalogue is loaded once, for the tables' keys

    static NetProtoState& of(eng::SceneTree& tree);
};

}  // namespace pf
