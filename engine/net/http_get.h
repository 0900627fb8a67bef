// One HTTP GET at a time, polled: the request moves on only inside NetContext::poll, so the caller's
// frame never waits. The whole transfer (look-up, connect, TLS for https, request, answer) has one
// deadline, and the answer's body is capped: a larger one fails the transfer instead of growing.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class NetContext;

// An http or https address split for a request; nothing for any other text.
struct HttpUrl {
    bool tls = false;
    std::string host;
    std::string port;    // "80" / "443" when the address names none
    std::string target;  // path and query, "/" at least
    static std::optional<HttpUrl> parse(const std::string& url);
};

class HttpGet {
  public:
    static constexpr size_t DEFAULT_BODY_CAP = 64 * 1024;

    struct Result {
        bool ok = false;  // the transfer completed (whatever the status)
        int status = 0;
        std::string body;
        std::string error;  // why it failed, for the log
    };

    explicit HttpGet(NetContext& ctx);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // False when the address cannot be requested (no http or https address) or a request is running.
    bool start(const std::string& url, double timeout_seconds, size_t body_cap = DEFAULT_BODY_CAP);
    bool running() const;
    bool finished() const;
    // The outcome once finished; a failed transfer has ok false.
    const Result& result() const;
    // Drops a running request; nothing is reported for it.
    void cancel();

    struct Impl;

  private:
    NetContext& ctx_;
    std::shared_ptr<Impl> impl_;
};

}  // namespace eng
