/*
 * Resolves names to IPv4 text through the system resolver or a fixed table; both ways let a
 * numeric address pass before any look-up.
 */
#include "engine/net/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <memory>

namespace eng {

bool is_ipv4_address(const std::string& text) {
    in_addr a{};
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

std::optional<std::string> SystemHostLookup::ipv4_of(const std::string& name) const {
    if (is_ipv4_address(name)) return name;
    if (name.empty()) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One socket type is named because getaddrinfo otherwise lists the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    // The result list has to be freed by the caller, and the guard does so on each way out of the
    // loop.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> guard(found, freeaddrinfo);
    for (const addrinfo* it = found; it; it = it->ai_next) {
        if (it->ai_family != AF_INET || !it->ai_addr) continue;
        char buf[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf)) return std::string(buf);
    }
    return std::nullopt;
}

std::optional<std::string> FixedHostLookup::ipv4_of(const std::string& name) const {
    if (is_ipv4_address(name)) return name;
    auto it = names_.find(name);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

}  // namespace eng
