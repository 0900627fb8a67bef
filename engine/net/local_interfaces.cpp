/*
 * Reads the interface list of the system and does the mask arithmetic that broadcasts need.
 * getifaddrs yields one entry per address, so interfaces() folds entries of the same name into one
 * record, while addresses() flattens them into distinct texts. Addresses are turned into
 * host-order integers for the bit work and back into text for the result. Each query reads a new
 * list and keeps nothing between calls.
 */
#include "engine/net/local_interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace eng {

namespace {

// Returns host byte order, so that the highest bit is the first bit of the address and shifts and
// masks work as written.
std::optional<uint32_t> parse_ipv4(const std::string& text) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return std::nullopt;
    return ntohl(a.s_addr);
}

// Also takes a null pointer or another family and gives "", so callers can pass the optional
// fields of an entry unchecked.
std::string ipv4_text(const sockaddr* sa) {
    if (!sa || sa->sa_family != AF_INET) return "";
    char buf[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    return inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf) ? buf : "";
}

std::string any_text(const sockaddr* sa) {
    if (!sa) return "";
    char buf[INET6_ADDRSTRLEN] = {};
    if (sa->sa_family == AF_INET) return ipv4_text(sa);
    if (sa->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
        if (!inet_ntop(AF_INET6, &in6->sin6_addr, buf, sizeof buf)) return "";
        return buf;
    }
    return "";
}

struct IfaddrsDeleter {
    void operator()(ifaddrs* p) const { freeifaddrs(p); }
};
using IfaddrsList = std::unique_ptr<ifaddrs, IfaddrsDeleter>;

// A failed query gives a null list, which the loops below treat as having no entries.
IfaddrsList read_ifaddrs() {
    ifaddrs* head = nullptr;
    if (getifaddrs(&head) != 0) return nullptr;
    return IfaddrsList(head);
}

}  // namespace

int netmask_prefix_length(const std::string& netmask) {
    auto m = parse_ipv4(netmask);
    if (!m) return -1;
    uint32_t inverted = ~*m;
    // A contiguous mask is ones then zeros, so its inverse plus one is a power of two (or zero).
    if ((inverted & (inverted + 1)) != 0) return -1;
    int bits = 0;
    for (uint32_t v = *m; v & 0x80000000u; v <<= 1) ++bits;
    return bits;
}

std::string directed_broadcast(const std::string& address, const std::string& netmask) {
    auto a = parse_ipv4(address);
    auto m = parse_ipv4(netmask);
    if (!a || !m || netmask_prefix_length(netmask) < 0) return "";
    in_addr out{};
    out.s_addr = htonl((*a & *m) | ~*m);
    char buf[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &out, buf, sizeof buf) ? buf : "";
}

std::vector<LocalInterface> SystemNetworkInfo::interfaces() const {
    std::vector<LocalInterface> out;
    IfaddrsList list = read_ifaddrs();
    for (const ifaddrs* it = list.get(); it; it = it->ifa_next) {
        if (!it->ifa_name) continue;
        auto found = std::find_if(out.begin(), out.end(),
                                  [&](const LocalInterface& i) { return i.name == it->ifa_name; });
        if (found == out.end()) {
            LocalInterface fresh;
            fresh.name = it->ifa_name;
            fresh.friendly_name = it->ifa_name;  // Linux keeps no separate display name
            fresh.index = if_nametoindex(it->ifa_name);
            out.push_back(std::move(fresh));
            // push_back may move the elements, so the iterator has to be taken anew.
            found = out.end() - 1;
        }
        // Flags are gathered before entries of other families are skipped, so an interface without
        // IPv4 is still listed with its state.
        found->up = found->up || (it->ifa_flags & IFF_UP);
        found->loopback = found->loopback || (it->ifa_flags & IFF_LOOPBACK);
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        InterfaceAddress addr;
        addr.address = ipv4_text(it->ifa_addr);
        addr.netmask = ipv4_text(it->ifa_netmask);
        // A missing or broken mask yields -1, which is stored as 0.
        addr.prefix_length = std::max(0, netmask_prefix_length(addr.netmask));
        if (it->ifa_flags & IFF_BROADCAST) {
            // ifa_broadaddr shares its slot with the point-to-point destination, so only trust it here.
            addr.broadcast = ipv4_text(it->ifa_broadaddr);
            // An address set without a broadcast ("ip addr add 10.0.0.1/24") comes back with the
            // interface's own address or nothing in that slot; a broadcast there would reach no one.
            if (addr.broadcast.empty() || addr.broadcast == "0.0.0.0" ||
                (addr.broadcast == addr.address && addr.prefix_length < 31))
                addr.broadcast = directed_broadcast(addr.address, addr.netmask);
        }
        if (!addr.address.empty()) found->ipv4.push_back(std::move(addr));
    }
    return out;
}

// Interfaces that are down or loopback are included as well, since no flag is looked at.
std::vector<std::string> SystemNetworkInfo::addresses() const {
    std::vector<std::string> out;
    IfaddrsList list = read_ifaddrs();
    for (const ifaddrs* it = list.get(); it; it = it->ifa_next) {
        std::string text = any_text(it->ifa_addr);
        if (!text.empty() && std::find(out.begin(), out.end(), text) == out.end())
            out.push_back(std::move(text));
    }
    return out;
}

}  // namespace eng
