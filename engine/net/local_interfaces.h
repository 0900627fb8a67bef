// This machine's network interfaces and addresses, read from the platform when asked. LAN play ranks
// them for display and aims its broadcasts with them; tests hand in a fixed list instead.
#pragma once

#include <string>
#include <vector>

namespace eng {

// One IPv4 address of an interface, with what a directed broadcast on its subnet needs.
struct InterfaceAddress {
    std::string address;    // "192.168.1.20"
    std::string netmask;    // "255.255.255.0"; "" when the platform gives none
    std::string broadcast;  // "192.168.1.255"; "" on loopback and point-to-point links
    int prefix_length = 0;  // 24 for 255.255.255.0

    bool operator==(const InterfaceAddress&) const = default;
};

struct LocalInterface {
    std::string name;           // the system's name, "eth0"
    std::string friendly_name;  // the name shown to people; the same as name where the platform has none
    unsigned index = 0;         // the system's interface number, 0 when unknown
    bool up = false;
    bool loopback = false;
    std::vector<InterfaceAddress> ipv4;  // in the platform's order

    bool operator==(const LocalInterface&) const = default;
};

// Where the interface list comes from; the game holds one and never asks the platform directly.
class NetworkInfo {
  public:
    virtual ~NetworkInfo() = default;
    // Every interface in the platform's order, also those without an IPv4 address.
    virtual std::vector<LocalInterface> interfaces() const = 0;
    // The plain list of every local address, IPv4 and IPv6 as text, in the platform's order, each once.
    virtual std::vector<std::string> addresses() const = 0;
};

// Reads the running system (getifaddrs) at every call, so an interface that came up later is seen.
class SystemNetworkInfo final : public NetworkInfo {
  public:
    std::vector<LocalInterface> interfaces() const override;
    std::vector<std::string> addresses() const override;
};

// A fixed answer, for tests and for a platform without interface queries.
class FixedNetworkInfo final : public NetworkInfo {
  public:
    FixedNetworkInfo(std::vector<LocalInterface> interfaces, std::vector<std::string> addresses)
        : interfaces_(std::move(interfaces)), addresses_(std::move(addresses)) {}
    std::vector<LocalInterface> interfaces() const override { return interfaces_; }
    std::vector<std::string> addresses() const override { return addresses_; }

  private:
    std::vector<LocalInterface> interfaces_;
    std::vector<std::string> addresses_;
};

// The directed broadcast address of a subnet ("10.0.0.7", "255.255.255.0" -> "10.0.0.255"); "" when either
// text is no IPv4 address or the mask is not contiguous.
std::string directed_broadcast(const std::string& address, const std::string& netmask);
// 24 for "255.255.255.0"; -1 when the text is no contiguous IPv4 mask.
int netmask_prefix_length(const std::string& netmask);

}  // namespace eng
