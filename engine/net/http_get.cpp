/*
 * Splits an address into its parts and carries one GET through a chain of asynchronous steps, each
 * started by the completion of the one before. HttpGet is a thin handle: start() builds a fresh
 * Impl, and the chain runs look-up, connect, handshake for https, write, header and body while the
 * context is polled. Every completion holds a shared pointer to the Impl and first checks its
 * flags, so a late one does nothing. All endings but a cancel go through finish(), which stores
 * the result and closes the socket.
 */
#include "engine/net/http_get.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cctype>
#include <chrono>

#include "engine/net/detail/asio_context.h"

namespace eng {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;

std::optional<HttpUrl> HttpUrl::parse(const std::string& url) {
    HttpUrl u;
    std::string rest;
    // Compares without regard to case by lowering the address only, so the prefix handed in must
    // be lower case.
    auto starts = [&](const char* p) {
        const std::string prefix(p);
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (starts("https://")) {
        u.tls = true;
        rest = url.substr(8);
    } else if (starts("http://")) {
        rest = url.substr(7);
    } else {
        return std::nullopt;
    }
    // Blanks and control characters are refused in the whole address, because host and target are
    // later written into the request, where a line break would start a new header line.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    const size_t path = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, path);
    u.target = path == std::string::npos ? "/" : rest.substr(path);
    // A fragment is not part of a request; cutting "#top" leaves the target empty, and the next
    // line turns that into "/".
    if (const size_t hash = u.target.find('#'); hash != std::string::npos) u.target.resize(hash);
    if (u.target.empty() || u.target[0] != '/') u.target = "/" + u.target;
    if (authority.find('@') != std::string::npos) return std::nullopt;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        u.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            // For "[::1]:8080" the bracket closes at index 4, so the host is "::1" without
            // brackets and the port starts at index 6.
            u.port = authority.substr(close + 2);
        }
    } else if (const size_t colon = authority.rfind(':'); colon != std::string::npos) {
        u.host = authority.substr(0, colon);
        u.port = authority.substr(colon + 1);
    } else {
        u.host = authority;
    }
    if (u.host.empty()) return std::nullopt;
    if (u.port.empty()) u.port = u.tls ? "443" : "80";
    for (char c : u.port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // The length is tested first so that std::stoi sees at most five digits and cannot overflow;
    // "70000" gets that far and fails the range.
    if (u.port.size() > 5 || std::stoi(u.port) < 1 || std::stoi(u.port) > 65535) return std::nullopt;
    return u;
}

// State of one transfer, shared between the handle and the pending completions, so it outlives the
// handle until the last of them has run. It starts as running and ends as either finished or
// cancelled.
struct HttpGet::Impl : std::enable_shared_from_this<HttpGet::Impl> {
    explicit Impl(asio::io_context& io)
        : io(io), resolver(io), timer(io), tls_context(asio::ssl::context::tls_client) {}

    asio::io_context& io;
    tcp::resolver resolver;
    asio::steady_timer timer;
    asio::ssl::context tls_context;
    std::optional<beast::tcp_stream> plain;
    std::optional<beast::ssl_stream<beast::tcp_stream>> secure;
    // Header and body reads share this buffer: body bytes that arrive along with the header stay
    // here for the body read.
    beast::flat_buffer buffer;
    // Kept as a member because the asynchronous write refers to it until its completion runs.
    http::request<http::empty_body> request;
    std::optional<http::response_parser<http::string_body>> parser;
    HttpUrl url;
    size_t body_cap = HttpGet::DEFAULT_BODY_CAP;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
    Result result;

    // Exactly one of the two streams must have been made before this is called.
    beast::tcp_stream& lowest() { return secure ? beast::get_lowest_layer(*secure) : *plain; }

    // The first outcome wins: once finished or cancelled, later calls return at once. That settles
    // a deadline and a last read becoming ready in the same poll.
    void finish(bool ok, std::string error = {}) {
        if (finished || cancelled) return;
        running = false;
        finished = true;
        result.ok = ok;
        result.error = std::move(error);
        // Status and body are copied on success only; a failed transfer keeps status 0 and an
        // empty body, even if part of an answer came in.
        if (ok && parser) {
            result.status = int(parser->get().result_int());
            result.body = parser->get().body();
        }
        close();
    }
    // Ends whatever step is pending; the aborted operations still complete later with an error and
    // are stopped by the flags.
    void close() {
        boost::system::error_code ignored;
        timer.cancel();
        resolver.cancel();
        if (plain || secure) lowest().socket().close(ignored);
    }
    void fail(const char* step, const boost::system::error_code& ec) {
        finish(false, std::string(step) + ": " + ec.message());
    }

    // Arms the deadline before the first step so that it covers the whole chain, then prepares
    // request, parser and stream. The timeout is cut to whole milliseconds, so 1.5 seconds gives
    // 1500.
    void run(double timeout_seconds, size_t body_cap) {
        auto self = shared_from_this();
        timer.expires_after(std::chrono::milliseconds(int64_t(timeout_seconds * 1000.0)));
        timer.async_wait([self](const boost::system::error_code& ec) {
            // A cancelled timer also completes, but with an error set, so only a real expiry
            // reports a timeout.
            if (!ec) self->finish(false, "timed out");
        });
        request = {http::verb::get, url.target, 11};
        // The Host header names the port only when it is not the scheme's own: "example.com" for
        // 443 over https, "example.com:8080" otherwise.
        const bool default_port = url.port == (url.tls ? "443" : "80");
        request.set(http::field::host, default_port ? url.host : url.host + ":" + url.port);
        request.set(http::field::user_agent, "Plofrand");
        request.set(http::field::accept, "application/json");
        request.set(http::field::connection, "close");
        parser.emplace();
        parser->body_limit(body_cap);
        this->body_cap = body_cap;
        if (url.tls) {
            tls_context.set_default_verify_paths();
            // Verifying the peer checks the certificate chain against the system's roots; the
            // callback below ties the certificate to the requested host. Without both, a
            // certificate of some other host would do.
            tls_context.set_verify_mode(asio::ssl::verify_peer);
            secure.emplace(io, tls_context);
            secure->set_verify_callback(asio::ssl::host_name_verification(url.host));
            // The server name goes along so a shared host answers with the right certificate.
            if (!SSL_set_tlsext_host_name(secure->native_handle(), url.host.c_str())) {
                // start() still returns true after this ending; the caller finds the error through
                // finished() and result().
                finish(false, "tls: server name refused");
                return;
            }
        } else {
            plain.emplace(io);
        }
        resolver.async_resolve(
            url.host, url.port,
            [self](const boost::system::error_code& ec, tcp::resolver::results_type found) {
                if (self->cancelled || self->finished) return;
                if (ec) return self->fail("look-up", ec);
                self->connect(found);
            });
    }
    void connect(const tcp::resolver::results_type& found) {
        auto self = shared_from_this();
        // Tries the resolved endpoints in turn until one accepts, so an error here means that none
        // did.
        lowest().async_connect(found, [self](const boost::system::error_code& ec, const tcp::endpoint&) {
            if (self->cancelled || self->finished) return;
            if (ec) return self->fail("connect", ec);
            if (!self->secure) return self->send();
            self->secure->async_handshake(asio::ssl::stream_base::client,
                                          [self](const boost::system::error_code& hs) {
                                              if (self->cancelled || self->finished) return;
                                              if (hs) return self->fail("tls", hs);
                                              self->send();
                                          });
        });
    }
    // One write and read chain for both stream types. The captured reference stays valid because
    // the stream lives in the Impl that self keeps alive.
    template <class Stream>
    void send_on(Stream& stream) {
        auto self = shared_from_this();
        http::async_write(stream, request, [self, &stream](const boost::system::error_code& ec, size_t) {
            if (self->cancelled || self->finished) return;
            if (ec) return self->fail("send", ec);
            // The header first: this Beast lets a declared length past the parser's body limit, so the
            // cap is held against the length before any of the body is taken.
            http::async_read_header(stream, self->buffer, *self->parser,
                                    [self, &stream](const boost::system::error_code& hec, size_t) {
                                        if (self->cancelled || self->finished) return;
                                        if (hec) return self->fail("answer", hec);
                                        // An answer sent in chunks declares no length, so it
                                        // passes here and is held to the cap by the parser's limit
                                        // and the size check after the read.
                                        const auto length = self->parser->content_length();
                                        if (length && *length > self->body_cap)
                                            return self->finish(false, "answer: body too large");
                                        http::async_read(
                                            stream, self->buffer, *self->parser,
                                            [self](const boost::system::error_code& rec, size_t) {
                                                if (self->cancelled || self->finished) return;
                                                if (rec) return self->fail("answer", rec);
                                                if (self->parser->get().body().size() > self->body_cap)
                                                    return self->finish(false, "answer: body too large");
                                                self->finish(true);
                                            });
                                    });
        });
    }
    void send() {
        if (secure)
            send_on(*secure);
        else
            send_on(*plain);
    }
};

HttpGet::HttpGet(NetContext& ctx) : ctx_(ctx) {}

// Pending completions may run after the handle is gone; they find the cancelled flag in the Impl
// they still share.
HttpGet::~HttpGet() {
    cancel();
}

// A refused call leaves the previous result in place; an accepted one replaces the Impl, so old
// completions cannot reach the new transfer.
bool HttpGet::start(const std::string& url, double timeout_seconds, size_t body_cap) {
    if (running()) return false;
    std::optional<HttpUrl> parsed = HttpUrl::parse(url);
    if (!parsed) return false;
    cancel();
    impl_ = std::make_shared<Impl>(net_detail::io_of(ctx_));
    impl_->url = *parsed;
    impl_->running = true;
    // Setup calls such as loading the verify paths report failure by throwing; finish() then stops
    // the timer and keeps the message for result().
    try {
        impl_->run(timeout_seconds, body_cap);
    } catch (const std::exception& e) {
        impl_->finish(false, e.what());
        return false;
    }
    return true;
}

bool HttpGet::running() const {
    return impl_ && impl_->running;
}

bool HttpGet::finished() const {
    return impl_ && impl_->finished;
}

// The reference holds until the next accepted start() replaces the Impl. Before the first start it
// names a shared empty result.
const HttpGet::Result& HttpGet::result() const {
    static const Result none;
    return impl_ ? impl_->result : none;
}

// Acts on a running transfer only, so a finished result stays readable. Afterwards running() and
// finished() are both false.
void HttpGet::cancel() {
    if (!impl_) return;
    if (impl_->running) {
        impl_->cancelled = true;
        impl_->running = false;
        impl_->close();
    }
}

}  // namespace eng
