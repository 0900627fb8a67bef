// A small HTTP server for tests, polled in the test's own loop (no thread): it takes connections on a
// free port, remembers each request's first line and answers every request with one canned reply, or
// stays silent to let the client's deadline run out. Clients reach it only at 127.0.0.1.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/net_context.h"
#include "engine/net/tcp_stream.h"

namespace test_util {

class TinyHttpServer {
  public:
    explicit TinyHttpServer(eng::NetContext& ctx) : ctx_(ctx), listener_(ctx) { listener_.listen(0); }

    // "HTTP/1.1 <status> X" with the body and its length; "" answers nothing at all.
    static std::string reply(int status, const std::string& body,
                             const std::string& type = "application/json") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    std::string answer = reply(200, "{}");
    std::vector<std::string> request_lines;  // "GET /path?query HTTP/1.1"

    uint16_t port() const { return listener_.local_port(); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port()); }

    void poll() {
        for (eng::TcpStream& s : listener_.accept_some()) peers_.push_back({std::move(s), {}, false});
        for (Peer& p : peers_) {
            p.stream.poll();
            p.stream.read_available(p.in);
            const size_t head = p.in.find("\r\n\r\n");
            if (p.answered || head == std::string::npos) continue;
            p.answered = true;
            request_lines.push_back(p.in.substr(0, p.in.find("\r\n")));
            if (answer.empty()) continue;
            p.stream.write(answer);
            p.stream.shutdown_send();
        }
    }

    // Polls the context and the server until `done` holds, at most `seconds` of wall time.
    bool run_until(const std::function<bool()>& done, double seconds = 3.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            ctx_.poll();
            poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

  private:
    struct Peer {
        eng::TcpStream stream;
        std::string in;
        bool answered;
    };
    eng::NetContext& ctx_;
    eng::TcpListener listener_;
    std::vector<Peer> peers_;
};

}  // namespace test_util
