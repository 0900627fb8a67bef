/*
 * Builds the two kinds of real link and hands one out only when its ENet host came up: on failure
 * `ec` holds the error and the result is null.
 */
#include "game/net/lan_link.h"

namespace pf {

std::unique_ptr<LanLink> EnetLink::server(uint16_t port, size_t peers, size_t channels, std::error_code& ec) {
    auto link = std::make_unique<EnetLink>();
    ec = link->host_.create_server(port, peers, channels);
    if (ec) return nullptr;
    return link;
}

std::unique_ptr<LanLink> EnetLink::client(size_t channels, std::error_code& ec) {
    auto link = std::make_unique<EnetLink>();
    ec = link->host_.create_client(channels);
    if (ec) return nullptr;
    return link;
}

}  // namespace pf
