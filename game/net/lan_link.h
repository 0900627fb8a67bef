// The ENet host as LAN play uses it, behind a small interface: the host and the client talk to a LanLink, so
// their rules can be checked against a scripted link without sockets, and the real one stays one thin layer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/net/enet_host.h"

namespace pf {

// Both sides give each connection ENet's default limit, between 4 and 8 seconds.
inline constexpr eng::EnetTimeouts LAN_TIMEOUTS{32, 4000, 8000};
// Events taken from the link in one frame.
inline constexpr size_t LAN_EVENTS_PER_FRAME = 64;

class LanLink {
  public:
    virtual ~LanLink() = default;
    virtual std::vector<eng::EnetEvent> service(size_t max_events) = 0;
    virtual void flush() = 0;
    virtual void send(eng::EnetPeerId peer, uint8_t channel, std::span<const uint8_t> bytes,
                      eng::EnetDelivery delivery) = 0;
    virtual void send_many(std::span<const eng::EnetPeerId> peers, uint8_t channel,
                           std::span<const uint8_t> bytes, eng::EnetDelivery delivery) = 0;
    virtual eng::EnetPeerId connect(const std::string& address, uint16_t port, size_t channels) = 0;
    virtual void disconnect(eng::EnetPeerId peer) = 0;
    virtual void disconnect_later(eng::EnetPeerId peer) = 0;
    virtual void disconnect_now(eng::EnetPeerId peer) = 0;
    virtual void set_timeouts(eng::EnetPeerId peer, eng::EnetTimeouts t) = 0;
    virtual uint16_t local_port() const = 0;
    virtual uint64_t bytes_sent() const = 0;
    virtual uint64_t bytes_received() const = 0;
};

// The real link: an ENet host without bandwidth limits or compression.
class EnetLink final : public LanLink {
  public:
    static std::unique_ptr<LanLink> server(uint16_t port, size_t peers, size_t channels, std::error_code& ec);
    static std::unique_ptr<LanLink> client(size_t channels, std::error_code& ec);

    std::vector<eng::EnetEvent> service(size_t max_events) override { return host_.service(max_events); }
    void flush() override { host_.flush(); }
    void send(eng::EnetPeerId peer, uint8_t channel, std::span<const uint8_t> bytes,
              eng::EnetDelivery delivery) override {
        host_.send(peer, channel, bytes, delivery);
    }
    void send_many(std::span<const eng::EnetPeerId> peers, uint8_t channel, std::span<const uint8_t> bytes,
                   eng::EnetDelivery delivery) override {
        host_.send_many(peers, channel, bytes, delivery);
    }
    eng::EnetPeerId connect(const std::string& address, uint16_t port, size_t channels) override {
        return host_.connect(address, port, channels);
    }
    void disconnect(eng::EnetPeerId peer) override { host_.disconnect(peer); }
    void disconnect_later(eng::EnetPeerId peer) override { host_.disconnect_later(peer); }
    void disconnect_now(eng::EnetPeerId peer) override { host_.disconnect_now(peer); }
    void set_timeouts(eng::EnetPeerId peer, eng::EnetTimeouts t) override { host_.set_timeouts(peer, t); }
    uint16_t local_port() const override { return host_.local_port(); }
    uint64_t bytes_sent() const override { return host_.bytes_sent(); }
    uint64_t bytes_received() const override { return host_.bytes_received(); }

  private:
    eng::EnetHost host_;
};

}  // namespace pf
