// The page server's connections: each one reads one request head, gets its whole answer written over as
// many frames as the peer needs, has its send side shut and its input discarded, and closes 0.5 s of real
// time after its last byte went out. Bounded in number, per address, in bytes and in time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/tcp_stream.h"

namespace pf {

class PageServer {
  public:
    static constexpr size_t MAX_CONNECTIONS = 32;
    static constexpr size_t MAX_PER_ADDRESS = 8;
    static constexpr uint64_t HEAD_MS = 5000;
    static constexpr uint64_t LINGER_MS = 500;
    // An answer that a peer does not take within this long is given up.
    static constexpr uint64_t WRITE_MS = 10000;

    struct Content {
        std::function<std::string()> page;  // made on first use by the caller
        std::function<std::string()> info;
    };

    PageServer(std::function<uint64_t()> now_ms, Content content)
        : now_ms_(std::move(now_ms)), content_(std::move(content)) {}

    // One frame: takes new connections from the listener, reads, answers and closes.
    void serve(eng::TcpListener& listener);
    // Unanswered connections close now; answered ones are left to finish (call drain each frame).
    void stop();
    void drain();
    size_t connection_count() const { return conns_.size(); }

  private:
    struct Conn {
        eng::TcpStream stream;
        std::string address;
        std::string buf;
        uint64_t accepted = 0;
        bool answered = false;
        uint64_t answered_at = 0;
        uint64_t sent_at = 0;  // when the last byte went out; 0 while some wait
    };
    // False when the connection is done and may be forgotten.
    bool step(Conn& c, uint64_t now);

    std::function<uint64_t()> now_ms_;
    Content content_;
    std::vector<Conn> conns_;
};

}  // namespace pf
