// Host names to IPv4 addresses. The system lookup blocks until the resolver answers (the game asks only
// when a player typed a name to join); tests hand in a fixed table instead.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace eng {

class HostLookup {
  public:
    virtual ~HostLookup() = default;
    // The first IPv4 address of the name as text; a numeric IPv4 address comes back unchanged without
    // asking anyone. Nothing when the name does not resolve.
    virtual std::optional<std::string> ipv4_of(const std::string& name) const = 0;
};

class SystemHostLookup final : public HostLookup {
  public:
    std::optional<std::string> ipv4_of(const std::string& name) const override;
};

class FixedHostLookup final : public HostLookup {
  public:
    explicit FixedHostLookup(std::map<std::string, std::string> names) : names_(std::move(names)) {}
    std::optional<std::string> ipv4_of(const std::string& name) const override;

  private:
    std::map<std::string, std::string> names_;
};

// True for a dotted-quad IPv4 address ("192.168.1.40"), false for names and for IPv6.
bool is_ipv4_address(const std::string& text);

}  // namespace eng
