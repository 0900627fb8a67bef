// A polled UDP socket: bind to every address on a port (or any free port), broadcast on or off, send
// datagrams, and take the waiting ones without ever blocking.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/net/ip_family.h"

namespace eng {

class NetContext;

struct Datagram {
    std::vector<uint8_t> bytes;
    std::string address;  // the sender, "127.0.0.1" (an IPv4 sender on an IPv6 socket shows as IPv4)
    uint16_t port = 0;
};

class UdpSocket {
  public:
    // Datagrams over this size are cut by the platform; the LAN messages stay far below.
    static constexpr size_t MAX_DATAGRAM = 65507;

    explicit UdpSocket(NetContext& ctx);
    ~UdpSocket();
    UdpSocket(UdpSocket&&) noexcept;
    UdpSocket& operator=(UdpSocket&&) noexcept;

    // An unbound socket that sends from a port the system picks at the first send.
    std::error_code open(IpFamily family = IpFamily::v4);
    // Binds to every local address on port (0: any free one). Opens the socket when needed. No address
    // reuse is asked for, so a port that another socket holds is reported as taken (EADDRINUSE).
    std::error_code bind(uint16_t port, IpFamily family = IpFamily::v4);
    std::error_code set_broadcast(bool on);
    bool broadcast() const;

    // One datagram to address:port. A failure (no route, port 0, broadcast not allowed) is returned and
    // nothing else happens: the socket stays usable.
    std::error_code send_to(std::span<const uint8_t> bytes, const std::string& address, uint16_t port);
    std::error_code send_to(const std::string& text, const std::string& address, uint16_t port);
    // The next waiting datagram, or nothing when none waits (or the socket is closed).
    std::optional<Datagram> receive_from();

    bool is_open() const;
    bool is_bound() const;
    uint16_t local_port() const;  // 0 until bound or until the first send
    void close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
