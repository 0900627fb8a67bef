// The controller's connection to one big screen: the client side of the controller protocol with its
// hello, pings, silence limit, a deadline on each attempt and a new attempt a second after every close
// while the connection is wanted. Polled from the frame; the screen hears of messages through handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/websocket.h"
#include "game/remote/screen_message.h"

namespace eng {
class NetContext;
}

namespace pf {

class PadLink {
  public:
    static constexpr double RETRY_S = 1.0;
    static constexpr double PING_S = 2.0;
    static constexpr uint64_t SILENCE_MS = 7000;
    // A screen that takes the TCP connection but never finishes the handshake would otherwise leave
    // the pad waiting for ever.
    static constexpr uint64_t ATTEMPT_MS = 5000;
    static constexpr int MESSAGES_PER_FRAME = 64;

    struct Handlers {
        std::function<std::string()> hello_id;
        std::function<std::string()> hello_name;
        std::function<void()> opened;  // the hello went out
        std::function<void(const ScreenMessage&)> message;
        std::function<void()> lost;  // a connection that was open closed
    };

    PadLink(eng::NetContext& ctx, std::function<uint64_t()> now_ms, Handlers handlers);
    ~PadLink();

    // Wants "ws://address:port" and opens it.
    void connect(const std::string& address, uint16_t port);
    // Wants nothing any more and closes what is open.
    void disconnect();
    // The keeping of the connection, every frame.
    void frame(double dt);
    // Sends while connected; false when the message did not go out (nothing is queued).
    bool send(const nlohmann::json& message);

    bool connected() const { return connected_; }
    bool wanted() const { return want_; }
    bool has_connection() const { return ws_ != nullptr; }
    const std::string& url() const { return url_; }
    int attempts() const { return attempts_; }

  private:
    void open();
    void on_message(const std::string& text);
    void closed();

    eng::NetContext& ctx_;
    std::function<uint64_t()> now_ms_;
    Handlers handlers_;
    std::unique_ptr<eng::WebSocketClient> ws_;
    std::string url_;
    bool want_ = false;
    bool connected_ = false;
    double retry_ = 0.0;
    double ping_ = 0.0;
    uint64_t last_receive_ = 0;
    int attempts_ = 0;
};

}  // namespace pf
