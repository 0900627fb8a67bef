/*
 * Picks the private IPv4 addresses out of the platform's interfaces, splits them into physical and
 * virtual by interface name, sorts each group by address range and joins them with the physical
 * ones in front. The functions keep no state between calls apart from the constant marker list; a
 * remembered address can be moved to the front afterwards.
 */
#include "game/net/local_addresses.h"

#include <algorithm>
#include <cctype>

namespace pf {

// The markers have to be in lower case, because is_virtual lowers the interface's names before it
// searches them.
const std::vector<std::string_view>& LocalAddresses::virtual_markers() {
    static const std::vector<std::string_view> markers{
        "vethernet", "hyper-v", "wsl",  "virtualbox", "vmware",   "vmnet",     "vboxnet",
        "docker",    "br-",     "veth", "virbr",      "loopback", "tailscale", "zerotier",
        "wireguard", "tun",     "tap",  "utun",       "npcap",    "bluetooth"};
    return markers;
}

bool LocalAddresses::is_private(std::string_view ip) {
    if (std::count(ip.begin(), ip.end(), '.') != 3) return false;
    if (ip.starts_with("192.168.") || ip.starts_with("10.")) return true;
    if (!ip.starts_with("172.")) return false;
    // The second part read as a whole number: its leading digits, as a lenient reader takes them.
    std::string_view second = ip.substr(4, ip.find('.', 4) - 4);
    int value = 0;
    size_t i = 0;
    for (; i < second.size() && i < 4 && std::isdigit(static_cast<unsigned char>(second[i])); ++i)
        value = value * 10 + (second[i] - '0');
    if (i == 0) return false;
    return value >= 16 && value <= 31;
}

// Meant for addresses that passed is_private: whatever has neither of the first two prefixes gets
// 2.
int LocalAddresses::rank(std::string_view ip) {
    if (ip.starts_with("192.168.")) return 0;
    if (ip.starts_with("10.")) return 1;
    return 2;
}

bool LocalAddresses::is_virtual(const eng::LocalInterface& itf) {
    std::string text = itf.name + " " + itf.friendly_name;
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view m : virtual_markers())
        if (text.find(m) != std::string::npos) return true;
    return false;
}

std::vector<std::string> LocalAddresses::ranked(const std::vector<eng::LocalInterface>& interfaces,
                                                const std::vector<std::string>& plain) {
    std::vector<std::string> physical, virt;
    // Both groups are searched, so an address found on two interfaces stays in the group of the
    // first.
    auto listed = [&](const std::string& ip) {
        return std::find(physical.begin(), physical.end(), ip) != physical.end() ||
               std::find(virt.begin(), virt.end(), ip) != virt.end();
    };
    for (const eng::LocalInterface& itf : interfaces) {
        const bool v = is_virtual(itf);
        for (const eng::InterfaceAddress& a : itf.ipv4) {
            const std::string& ip = a.address;
            if (!is_private(ip) || listed(ip)) continue;
            (v ? virt : physical).push_back(ip);
        }
    }
    // The plain list carries no interface names, so its addresses all count as physical.
    if (physical.empty() && virt.empty()) {
        for (const std::string& ip : plain)
            if (is_private(ip) && !listed(ip)) physical.push_back(ip);
    }
    auto by_rank = [](const std::string& a, const std::string& b) { return rank(a) < rank(b); };
    // The stable sort keeps the platform's order among addresses of equal rank.
    std::stable_sort(physical.begin(), physical.end(), by_rank);
    std::stable_sort(virt.begin(), virt.end(), by_rank);
    physical.insert(physical.end(), virt.begin(), virt.end());
    return physical;
}

std::vector<std::string> LocalAddresses::with_preferred(std::vector<std::string> ranked,
                                                        const std::string& preferred) {
    auto it = std::find(ranked.begin(), ranked.end(), preferred);
    // The end iterator has to be ruled out before the rotation uses `it + 1`.
    if (preferred.empty() || it == ranked.end()) return ranked;
    // Moves one entry and keeps the order of the rest: A, B, C with C preferred becomes C, A, B.
    std::rotate(ranked.begin(), it, it + 1);
    return ranked;
}

}  // namespace pf
