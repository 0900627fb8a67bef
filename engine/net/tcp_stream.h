// A polled TCP stream: read what has arrived, write through a bounded queue that later polls continue,
// shut down the send side once the queue is out, and close without losing what was already written.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace eng {

class NetContext;
class TcpListener;
class WebSocketConnection;

class TcpStream {
  public:
    enum class Status { none, connecting, connected, error };

    // A stream's outgoing queue holds at most this much by default; a write over it is refused.
    static constexpr size_t DEFAULT_QUEUE_CAP = 1 << 20;

    explicit TcpStream(NetContext& ctx);
    ~TcpStream();
    TcpStream(TcpStream&&) noexcept;
    TcpStream& operator=(TcpStream&&) noexcept;

    // Starts connecting to a numeric address; the status moves on inside NetContext::poll.
    std::error_code connect(const std::string& address, uint16_t port);

    Status status() const;
    std::error_code last_error() const;  // why the status is error
    bool peer_closed() const;            // the peer shut down its send side; what it sent is still readable

    // Appends what has arrived, at most max_bytes, to out; returns the number appended. Never waits.
    size_t read_available(std::vector<uint8_t>& out, size_t max_bytes = 65536);
    size_t read_available(std::string& out, size_t max_bytes = 65536);

    // Queues the bytes and writes as much as the system takes now; the rest goes out in later polls.
    std::error_code write(std::span<const uint8_t> bytes);
    std::error_code write(const std::string& text);
    // Continues queued writes and takes a connect's result; call once per frame.
    void poll();
    size_t queued_bytes() const;
    void set_queue_cap(size_t bytes);

    // Shuts down the send side once everything queued has gone out.
    void shutdown_send();
    std::error_code set_no_delay(bool on);

    std::string remote_address() const;
    uint16_t remote_port() const;
    uint16_t local_port() const;

    // Reads and drops what is still waiting, then closes: unread input would make the kernel answer with
    // a reset, which can destroy output the peer has not taken yet. Queued output not yet written is lost.
    void close();
    bool is_open() const;

    // The inside, known only to the room's own sources.
    struct Impl;

  private:
    friend class TcpListener;
    friend class WebSocketConnection;
    std::shared_ptr<Impl> impl_;
};

class TcpListener {
  public:
    explicit TcpListener(NetContext& ctx);
    ~TcpListener();
    TcpListener(TcpListener&&) noexcept;
    TcpListener& operator=(TcpListener&&) noexcept;

    // Listens on every local address (IPv4) on port, 0 for any free one. A port in use fails with the
    // platform's error number (EADDRINUSE); a port that only lingers from an earlier run is taken again.
    std::error_code listen(uint16_t port, int backlog = 64);
    // The next waiting connection, or a stream with status none when none waits.
    TcpStream accept();
    // Up to max waiting connections, so a flood cannot keep one frame busy.
    std::vector<TcpStream> accept_some(size_t max = 16);

    bool is_listening() const;
    uint16_t local_port() const;
    void close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
