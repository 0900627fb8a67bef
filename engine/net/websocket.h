// WebSocket connections polled from the game's frame: the server side made from an accepted TcpStream,
// and a client for ws:// addresses. Messages wait in a bounded inbox until taken; sends wait in an
// outgoing queue with a byte cap. Nothing here ever blocks or calls back into the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {

class NetContext;
class TcpStream;

// The opening request of a WebSocket client, as the server's decider sees it.
struct WsRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    // The first header of that name (any capitals), "" when absent.
    std::string header(std::string_view name) const;
    bool has_header(std::string_view name) const;
};

// 0 accepts the upgrade; any other number refuses it with that HTTP status (403, 503 ...).
using WsDecider = std::function<int(const WsRequest&)>;

struct WsMessage {
    bool text = true;
    std::string data;
};

enum class WsState { connecting, open, closing, closed };

struct WsOptions {
    size_t max_message = 64 * 1024;       // an incoming message over it closes the connection (1009)
    size_t max_queue_bytes = 256 * 1024;  // outgoing bytes waiting; a send over it drops the connection
    uint32_t handshake_ms = 5000;         // accept (or TCP connect) to open
    uint32_t close_ms = 2000;             // how long the closing handshake may take before the socket goes
    size_t max_inbox = 256;               // messages waiting to be taken; reading pauses while it is full
};

// Close codes this side sets itself.
inline constexpr uint16_t WS_CLOSE_NORMAL = 1000;
inline constexpr uint16_t WS_CLOSE_NONE = 1005;      // the peer's close carried no code
inline constexpr uint16_t WS_CLOSE_ABNORMAL = 1006;  // no close frame: dropped, timed out, refused
inline constexpr uint16_t WS_CLOSE_PROTOCOL = 1002;  // the peer sent a broken frame
inline constexpr uint16_t WS_CLOSE_POLICY = 1008;    // our outgoing queue overflowed
inline constexpr uint16_t WS_CLOSE_TOO_BIG = 1009;   // the peer's message was over the limit

namespace net_detail {
class WsSession;
}

// What both sides offer once the handshake is under way.
class WebSocket {
  public:
    WsState state() const;
    bool is_open() const { return state() == WsState::open; }
    // The next message, in arrival order, or nothing.
    std::optional<WsMessage> receive();
    size_t waiting_messages() const;

    std::error_code send_text(std::string text);
    std::error_code send_binary(std::string bytes);
    size_t queued_bytes() const;

    // Sends what is queued, then the close frame; the state is closed once the peer answered or
    // close_ms ran out. Before the handshake is done, the connection is simply dropped.
    void close(uint16_t code = WS_CLOSE_NORMAL, std::string reason = "");
    // Once closed: the code of the close frame received (or, without one, the code this side closed
    // with, or WS_CLOSE_ABNORMAL); 0 while not closed.
    uint16_t close_code() const;
    std::string close_reason() const;
    // Why it closed when that was no clean close: timed_out, refused, too_large, queue_full, a system error.
    std::error_code error() const;
    std::string remote_address() const;

  protected:
    WebSocket();
    ~WebSocket();
    WebSocket(WebSocket&&) noexcept;
    WebSocket& operator=(WebSocket&&) noexcept;
    std::shared_ptr<net_detail::WsSession> session_;
};

// The server side of one connection.
class WebSocketConnection : public WebSocket {
  public:
    // Takes the accepted stream over and starts reading its upgrade request; the decider (none: accept
    // all) sees the request headers. The stream is left closed.
    WebSocketConnection(TcpStream&& accepted, WsOptions options = {}, WsDecider decider = {});
    ~WebSocketConnection();
    WebSocketConnection(WebSocketConnection&&) noexcept;
    WebSocketConnection& operator=(WebSocketConnection&&) noexcept;

    // The upgrade request once it was read (empty before).
    const WsRequest& request() const;
};

class WebSocketClient : public WebSocket {
  public:
    explicit WebSocketClient(NetContext& ctx);
    ~WebSocketClient();
    WebSocketClient(WebSocketClient&&) noexcept;
    WebSocketClient& operator=(WebSocketClient&&) noexcept;

    // Starts connecting to "ws://host:port/path" (port 80 and "/" when left out). handshake_ms of the
    // options bounds TCP connect and handshake together. A host name is looked up without blocking.
    // No Origin header is sent. An address that cannot be read fails here and leaves the state closed.
    std::error_code connect(const std::string& url, WsOptions options = {});

  private:
    NetContext* ctx_;
};

// "ws://host:port/path" split up; false when it is not that form.
struct WsUrl {
    std::string host;
    uint16_t port = 80;
    std::string path = "/";
};
std::optional<WsUrl> parse_ws_url(const std::string& url);

}  // namespace eng
