// An ENet host, server or client, serviced from the game's frame: events are taken without waiting,
// sends are queued until the next service or flush. Peers are named by handles that go stale when
// their connection ends, so a late message can never reach the next occupant of the same slot.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

struct _ENetHost;

namespace eng {

struct EnetPeerId {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
    bool operator==(const EnetPeerId&) const = default;
};

struct EnetEvent {
    enum class Type { connect, disconnect, receive };
    Type type = Type::receive;
    EnetPeerId peer;
    uint8_t channel = 0;
    uint32_t data = 0;  // the number sent along with a connect or disconnect
    std::vector<uint8_t> bytes;
};

enum class EnetDelivery { reliable, unsequenced };

struct EnetLimits {
    // ENet would take 32 MiB for each; a peer on the LAN never needs more than this.
    size_t max_packet = 64 * 1024;
    size_t max_waiting = 256 * 1024;
};

struct EnetTimeouts {
    uint32_t limit = 32;  // ENet's default
    uint32_t min_ms = 5000;
    uint32_t max_ms = 30000;
};

class EnetHost {
  public:
    EnetHost();
    ~EnetHost();
    EnetHost(EnetHost&&) noexcept;
    EnetHost& operator=(EnetHost&&) noexcept;

    // Listens on every local address (IPv4) on port, 0 for any free one, with room for max_peers.
    std::error_code create_server(uint16_t port, size_t max_peers, size_t channels, EnetLimits limits = {});
    // A host for one outgoing connection.
    std::error_code create_client(size_t channels, EnetLimits limits = {});
    // Starts connecting to a numeric IPv4 address; a connect event follows from service().
    EnetPeerId connect(const std::string& address, uint16_t port, size_t channels, uint32_t data = 0);

    // Sends and receives, then returns up to max_events events without waiting.
    std::vector<EnetEvent> service(size_t max_events);
    void flush();

    std::error_code send(EnetPeerId peer, uint8_t channel, std::span<const uint8_t> bytes,
                         EnetDelivery delivery);
    // The same bytes to every listed peer, made into one packet; stale handles are skipped. Returns how
    // many peers took it.
    size_t send_many(std::span<const EnetPeerId> peers, uint8_t channel, std::span<const uint8_t> bytes,
                     EnetDelivery delivery);

    // Graceful: a disconnect event follows when the peer answered or timed out.
    void disconnect(EnetPeerId peer, uint32_t data = 0);
    // Once the packets queued for it have gone out.
    void disconnect_later(EnetPeerId peer, uint32_t data = 0);
    // At once, without an event; the peer hears of it only if the one notice gets through.
    void disconnect_now(EnetPeerId peer, uint32_t data = 0);

    void set_timeouts(EnetPeerId peer, EnetTimeouts t);
    bool is_connected(EnetPeerId peer) const;
    std::string peer_address(EnetPeerId peer) const;
    uint16_t peer_port(EnetPeerId peer) const;
    std::vector<EnetPeerId> connected_peers() const;

    // Bytes on the wire since the host was made, for benchmarks.
    uint64_t bytes_sent() const;
    uint64_t bytes_received() const;

    bool is_open() const;
    uint16_t local_port() const;
    const EnetLimits& limits() const;
    // Destroys the host; peers are dropped without notice (disconnect first for a clean goodbye).
    void destroy();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
