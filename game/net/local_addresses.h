// This device's private IPv4 addresses, best first, from the platform's interface list given as data: the
// ranking is a rule of the game, the list is the platform's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/net/local_interfaces.h"

namespace pf {

class LocalAddresses {
  public:
    // Names of interfaces that lead to virtual machines, containers or tunnels rather than the room's
    // network.
    static const std::vector<std::string_view>& virtual_markers();

    // Exactly three dots and 192.168.x.x, 10.x.x.x or 172.16-31.x.x.
    static bool is_private(std::string_view ip);
    static int rank(std::string_view ip);  // 0 for 192.168., 1 for 10., 2 for 172.
    static bool is_virtual(const eng::LocalInterface& itf);

    // Physical addresses, then virtual ones, each by rank, an address listed once. The plain list is used
    // only when no interface gave a private address.
    static std::vector<std::string> ranked(const std::vector<eng::LocalInterface>& interfaces,
                                           const std::vector<std::string>& plain);
    static std::vector<std::string> ranked(const eng::NetworkInfo& info) {
        return ranked(info.interfaces(), info.addresses());
    }
    // The ranked list with the preferred address first when it is still there.
    static std::vector<std::string> with_preferred(std::vector<std::string> ranked,
                                                   const std::string& preferred);
};

}  // namespace pf
