// Every Beast include of the program lives in this file: Beast is slow and heavy to compile.
#include "engine/net/websocket.h"

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <charconv>
#include <deque>

#include "engine/net/detail/asio_context.h"
#include "engine/net/detail/ip_text.h"
#include "engine/net/detail/tcp_impl.h"
#include "engine/net/net_error.h"

namespace eng {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::ip::tcp;

namespace {

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The upgrade request head is small; a client that sends more is no WebSocket client.
constexpr uint32_t MAX_REQUEST_HEAD = 8192;
constexpr std::chrono::milliseconds WATCH_PERIOD{100};

}  // namespace

// Returns the first match. A missing header and one with an empty value both give "", so
// has_header is there to tell them apart.
std::string WsRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (iequals(k, name)) return v;
    return "";
}

bool WsRequest::has_header(std::string_view name) const {
    for (const auto& h : headers)
        if (iequals(h.first, name)) return true;
    return false;
}

// Cuts the text from the outside in: the scheme, then the path from the first slash, then host and
// port. After the scheme, a:8080/chat gives host a, port 8080 and path /chat. Without a port or a
// slash, WsUrl's own defaults stay in place.
std::optional<WsUrl> parse_ws_url(const std::string& url) {
    constexpr std::string_view scheme = "ws://";
    if (url.size() <= scheme.size() || !iequals(std::string_view(url).substr(0, scheme.size()), scheme))
        return std::nullopt;
    std::string_view rest = std::string_view(url).substr(scheme.size());
    WsUrl out;
    size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
        out.path = std::string(rest.substr(slash));
        rest = rest.substr(0, slash);
    }
    std::string_view port_text;
    if (!rest.empty() && rest.front() == '[') {
        size_t end = rest.find(']');
        if (end == std::string_view::npos) return std::nullopt;
        out.host = std::string(rest.substr(1, end - 1));
        std::string_view after = rest.substr(end + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port_text = after.substr(1);
            if (port_text.empty()) return std::nullopt;
        }
    } else {
        size_t colon = rest.find(':');
        out.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) {
            port_text = rest.substr(colon + 1);
            if (port_text.empty()) return std::nullopt;
        }
    }
    if (out.host.empty()) return std::nullopt;
    // The host goes into the Host header that start_client builds, so spaces, line breaks and
    // other control characters must not get through. An @ or a ? would mean user data or a query,
    // which have no place in this part.
    for (char c : out.host)
        if (c == ' ' || c == '/' || c == '@' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x21)
            return std::nullopt;
    if (!port_text.empty()) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
        // The whole text must be a number from 1 to 65535: 80a stops before the end, 65536 is over
        // the range, and 0 is no port to connect to.
        if (ec != std::errc{} || ptr != port_text.data() + port_text.size() || value == 0 || value > 65535)
            return std::nullopt;
        out.port = static_cast<uint16_t>(value);
    }
    return out;
}

namespace net_detail {

// One connection from handshake to close, for either side. Its state runs connecting, open,
// closing, closed, and can jump to closed from any of the others. Every pending operation holds a
// shared_ptr to the session, so the session outlives its owner until the last completion has run.
// Completions look at state_ or at the deadline's number before they act, because finish() may
// have come in between. It has to be created by make_shared, since start_server and start_client
// call shared_from_this.
class WsSession : public std::enable_shared_from_this<WsSession> {
  public:
    WsSession(tcp::socket socket, WsOptions options)
        : ws_(std::move(socket)),
          timer_(ws_.get_executor()),
          watch_timer_(ws_.get_executor()),
          options_(options) {
        configure();
    }
    WsSession(asio::io_context& io, WsOptions options)
        : ws_(io),
          timer_(io),
          watch_timer_(io),
          resolver_(std::make_unique<tcp::resolver>(io)),
          options_(options) {
        configure();
    }

    // Server side: read the upgrade request, let the decider judge it, then accept or refuse.
    void start_server(WsDecider decider) {
        decider_ = std::move(decider);
        // This one deadline covers the request head, the accept and the reply of a refusal, so a
        // client that stalls in any of them ends as timed_out.
        arm_deadline(options_.handshake_ms);
        parser_.emplace();
        parser_->header_limit(MAX_REQUEST_HEAD);
        parser_->body_limit(0);
        http::async_read(ws_.next_layer(), read_buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->on_request(ec); });
    }

    void start_client(const WsUrl& url) {
        // A colon here can only come from a bracketed IPv6 address, which needs its brackets back:
        // ::1 with port 8080 becomes [::1]:8080.
        host_header_ = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
        host_header_ += ":" + std::to_string(url.port);
        path_ = url.path;
        arm_deadline(options_.handshake_ms);
        if (auto addr = parse_address(url.host)) {
            connect_to(tcp::endpoint(*addr, url.port));
            return;
        }
        resolver_->async_resolve(
            url.host, std::to_string(url.port), tcp::resolver::numeric_service,
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                if (self->state_ != WsState::connecting) return;
                if (ec || r.empty()) return self->finish(NetErrc::bad_address, WS_CLOSE_ABNORMAL);
                self->connect_to(*r.begin());
            });
    }

    WsState state() const { return state_; }

    std::optional<WsMessage> receive() {
        if (inbox_.empty()) return std::nullopt;
        WsMessage m = std::move(inbox_.front());
        inbox_.pop_front();
        // Taking one message has made room, so the read that start_read held back can go on.
        // Messages already in the inbox can still be taken after the close, as finish() leaves
        // them alone.
        if (read_paused_ && state_ == WsState::open) {
            read_paused_ = false;
            start_read();
        }
        return m;
    }
    size_t waiting() const { return inbox_.size(); }

    std::error_code send(bool text, std::string data) {
        if (state_ != WsState::open) return error_ ? error_ : make_error_code(NetErrc::not_open);
        // After a failed write the state can stay open while the peer's close frame is awaited;
        // this check keeps new messages out of the queue meanwhile.
        if (write_failed_) return write_failed_;
        // Going over the limit ends the session, not just this call: with a limit of 1000 and 900
        // queued, 100 more bytes pass and 101 end it. No close frame is sent; the policy code is
        // only what close_code() reports on this side, and messages still queued are dropped.
        if (queued_ + data.size() > options_.max_queue_bytes) {
            // A peer that does not take what it is sent would make us hold its messages for ever.
            finish(NetErrc::queue_full, WS_CLOSE_POLICY);
            return NetErrc::queue_full;
        }
        queued_ += data.size();
        outbox_.push_back({text, std::move(data)});
        write_next();
        return {};
    }
    size_t queued() const { return queued_; }

    void close(uint16_t code, std::string reason) {
        if (state_ == WsState::connecting) return finish({}, code);
        if (state_ != WsState::open) return;
        state_ = WsState::closing;
        close_code_wanted_ = code;
        close_reason_wanted_ = std::move(reason);
        // With no write under way the outbox is empty, as each completion starts the next write.
        // Otherwise the last completion calls start_close, so messages queued earlier go out ahead
        // of the close frame.
        if (!writing_) start_close();
    }

    // The owner went away: stop at once; completions still pending only release this session.
    void abandon() {
        if (state_ != WsState::closed) finish({}, WS_CLOSE_ABNORMAL);
    }

    uint16_t close_code() const { return state_ == WsState::closed ? close_code_ : 0; }
    const std::string& close_reason() const { return close_reason_; }
    std::error_code error() const { return error_; }
    const WsRequest& request() const { return request_; }
    // Once the socket is closed its endpoint is gone and this gives "", so a caller that needs the
    // address later has to keep it.
    std::string remote_address() const {
        beast::error_code ec;
        auto ep = ws_.next_layer().remote_endpoint(ec);
        return ec ? "" : address_text(ep.address());
    }

  private:
    void configure() {
        ws_.read_message_max(options_.max_message);
        ws_.auto_fragment(false);
        // Our own deadlines govern; Beast's built-in timeouts would need its timed stream.
        beast_timeouts(std::max(options_.handshake_ms, options_.close_ms));
    }

    // Beast's own timer bounds its handshake and, later, its closing: when a peer breaks the protocol
    // Beast sends its close frame and then waits for the peer to hang up, which a hostile peer never does.
    void beast_timeouts(uint32_t handshake_and_close_ms) {
        websocket::stream_base::timeout t{};
        t.handshake_timeout = std::chrono::milliseconds(handshake_and_close_ms);
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        ws_.set_option(t);
    }

    void arm_deadline(uint32_t ms) {
        timer_.expires_after(std::chrono::milliseconds(ms));
        // cancel() can't recall a wait that has already expired and is queued to run, so each wait
        // carries its own number. Armed as 1 and then cancelled, the counter stands at 2, and the
        // late handler returns without ending a session that has just opened.
        timer_.async_wait([self = shared_from_this(), gen = ++deadline_gen_](beast::error_code ec) {
            // write_failed_ and beast_closing_ are looked at ahead of the state, because both can
            // be set while state_ is still open or closing, and they hold the real cause.
            if (ec || gen != self->deadline_gen_) return;
            if (self->write_failed_)
                self->finish(self->write_failed_, WS_CLOSE_ABNORMAL);
            else if (self->beast_closing_)
                self->finish(NetErrc::protocol, WS_CLOSE_PROTOCOL);
            else if (self->state_ == WsState::connecting)
                self->finish(NetErrc::timed_out, WS_CLOSE_ABNORMAL);
            else if (self->state_ == WsState::closing)
                self->finish({}, self->close_code_wanted_);
        });
    }
    void cancel_deadline() {
        ++deadline_gen_;
        timer_.cancel();
    }

    void connect_to(const tcp::endpoint& ep) {
        ws_.next_layer().async_connect(ep, [self = shared_from_this()](beast::error_code ec) {
            if (self->state_ != WsState::connecting) return;
            if (ec) return self->finish(to_std(ec), WS_CLOSE_ABNORMAL);
            beast::error_code ignored;
            self->ws_.next_layer().set_option(tcp::no_delay(true), ignored);
            self->ws_.async_handshake(self->host_header_, self->path_, [self](beast::error_code ec) {
                if (self->state_ != WsState::connecting) return;
                if (ec) return self->finish(handshake_error(ec), WS_CLOSE_ABNORMAL);
                self->opened();
            });
        });
    }

    static std::error_code handshake_error(const beast::error_code& ec) {
        // The server answered but did not agree to the upgrade, for instance with a 403. That is
        // told apart from a transport error such as a reset.
        if (ec == websocket::condition::handshake_failed) return NetErrc::refused;
        return to_std(ec);
    }

    void on_request(beast::error_code ec) {
        if (state_ != WsState::connecting) return;
        if (ec)
            return finish(ec == http::error::header_limit ? make_error_code(NetErrc::too_large)
                                                          : make_error_code(NetErrc::protocol),
                          WS_CLOSE_ABNORMAL);
        // req refers to the inside of parser_, which has to live until the accept is done;
        // opened() frees it. request_ gets copies, so request() still works afterwards.
        const auto& req = parser_->get();
        request_.method = std::string(req.method_string());
        request_.target = std::string(req.target());
        for (const auto& field : req) request_.headers.emplace_back(field.name_string(), field.value());
        // 0 accepts; anything else is the HTTP status to refuse with. A request that is no upgrade
        // gets 400 without reaching the decider, and with no decider set every proper upgrade goes
        // on to the accept.
        int status = 0;
        if (!websocket::is_upgrade(req))
            status = 400;
        else if (decider_)
            status = decider_(request_);
        if (status != 0) return refuse(status);
        ws_.async_accept(req, [self = shared_from_this()](beast::error_code ec) {
            if (self->state_ != WsState::connecting) return;
            if (ec) return self->finish(make_error_code(NetErrc::protocol), WS_CLOSE_ABNORMAL);
            self->opened();
        });
    }

    void refuse(int status) {
        auto res = std::make_shared<http::response<http::empty_body>>();
        res->version(11);
        // Beast throws for a status above 999, so numbers outside 100 to 999 are replaced: 42 goes
        // out as 403, while 503 stays as it is.
        res->result(static_cast<unsigned>(status < 100 || status > 999 ? 403 : status));
        res->set(http::field::connection, "close");
        res->content_length(0);
        http::async_write(ws_.next_layer(), *res,
                          [self = shared_from_this(), res](beast::error_code, size_t) {
                              if (self->state_ != WsState::connecting) return;
                              beast::error_code ignored;
                              self->ws_.next_layer().shutdown(tcp::socket::shutdown_send, ignored);
                              self->finish(NetErrc::refused, WS_CLOSE_ABNORMAL);
                          });
    }

    void opened() {
        cancel_deadline();
        parser_.reset();
        beast_timeouts(options_.close_ms);
        state_ = WsState::open;
        watch();
        start_read();
        write_next();
    }

    void start_read() {
        if (reading_ || state_ == WsState::closed) return;
        // A full inbox stops the reading, which lets TCP slow the sender down. Beast handles pings
        // and close frames only inside a read, so a peer's close also shows only after receive()
        // has made room.
        if (inbox_.size() >= options_.max_inbox) {
            read_paused_ = true;
            return;
        }
        reading_ = true;
        ws_.async_read(read_buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
            self->reading_ = false;
            self->on_read(ec);
        });
    }

    void on_read(beast::error_code ec) {
        if (state_ == WsState::closed) return;
        if (ec) {
            if (ec == websocket::error::closed) {
                // The peer's close frame; Beast has answered it and shut the socket.
                const auto& r = ws_.reason();
                close_reason_ = std::string(r.reason.data(), r.reason.size());
                return finish({}, r.code == websocket::close_code::none ? WS_CLOSE_NONE : r.code);
            }
            // The checks run from the particular to the general: closed and message_too_big belong
            // to the same category as the test further down and have to be dealt with before it.
            if (ec == websocket::error::message_too_big) return finish(NetErrc::too_large, WS_CLOSE_TOO_BIG);
            // Any other WebSocket error is a broken frame; Beast has failed the connection with 1002.
            if (ec.category() == make_error_code(websocket::error::closed).category())
                return finish(NetErrc::protocol, WS_CLOSE_PROTOCOL);
            if (state_ == WsState::closing && ec == asio::error::operation_aborted) return;
            // The peer's close frame came in while our own write was failing: its code says why.
            if (const auto& r = ws_.reason(); r.code != websocket::close_code::none) {
                close_reason_ = std::string(r.reason.data(), r.reason.size());
                return finish({}, r.code);
            }
            return finish(ec == asio::error::eof ? make_error_code(NetErrc::closed) : to_std(ec),
                          WS_CLOSE_ABNORMAL);
        }
        WsMessage m;
        m.text = ws_.got_text();
        m.data = beast::buffers_to_string(read_buffer_.data());
        // Beast appends to the buffer, so without this the next message would begin with the bytes
        // of the one before.
        read_buffer_.consume(read_buffer_.size());
        inbox_.push_back(std::move(m));
        if (state_ == WsState::open || state_ == WsState::closing) start_read();
    }

    void write_next() {
        // Beast allows one message write at a time, so writing_ keeps the rest waiting in outbox_.
        // The closing state still writes, which is how messages queued before close() get out.
        if (writing_ || outbox_.empty() || (state_ != WsState::open && state_ != WsState::closing)) return;
        writing_ = true;
        // The text flag belongs to the stream and applies to the next message sent, so it is set
        // right before each write.
        ws_.text(outbox_.front().text);
        ws_.async_write(asio::buffer(outbox_.front().data),
                        [self = shared_from_this()](beast::error_code ec, size_t) {
                            self->writing_ = false;
                            // finish() has emptied outbox_ in this case, so the front() calls
                            // below would read from an empty deque.
                            if (self->state_ == WsState::closed) return;
                            if (ec) return self->on_write_failed(to_std(ec));
                            self->queued_ -= self->outbox_.front().data.size();
                            self->outbox_.pop_front();
                            if (!self->outbox_.empty()) return self->write_next();
                            if (self->state_ == WsState::closing) self->start_close();
                        });
    }

    void start_close() {
        if (close_started_) return;
        close_started_ = true;
        arm_deadline(options_.close_ms);
        websocket::close_reason why(static_cast<websocket::close_code>(close_code_wanted_),
                                    close_reason_wanted_);
        ws_.async_close(why, [self = shared_from_this()](beast::error_code ec) {
            if (self->state_ == WsState::closed) return;
            const auto& r = self->ws_.reason();
            if (!ec && r.code != websocket::close_code::none) {
                self->close_reason_ = std::string(r.reason.data(), r.reason.size());
                return self->finish({}, r.code);
            }
            self->finish({}, self->close_code_wanted_);
        });
    }

    // The one way to the closed state: records why, and lets go of the socket and the timer.
    void finish(std::error_code why, uint16_t code) {
        if (state_ == WsState::closed) return;
        // Set before anything is cancelled, so that completions of the cancelled operations find
        // the closed state and leave the recorded error and code alone. Later calls return above:
        // the first cause stands.
        state_ = WsState::closed;
        error_ = why;
        close_code_ = code;
        cancel_deadline();
        watch_timer_.cancel();
        if (resolver_) resolver_->cancel();
        drain_and_close();
        outbox_.clear();
        queued_ = 0;
    }

    // The peer may have closed on us (a message over its limit): the pending read is about to bring its
    // close frame, which says more than this error, so it gets close_ms before the error stands.
    void on_write_failed(std::error_code ec) {
        // Without a pending read no close frame can come in, so there is nothing to wait for.
        if (!reading_) return finish(ec, WS_CLOSE_ABNORMAL);
        outbox_.clear();
        queued_ = 0;
        // Kept apart from error_ until the deadline passes: if the peer's close frame arrives
        // first, its code is reported with no error.
        write_failed_ = ec;
        arm_deadline(options_.close_ms);
    }

    // When the peer breaks the protocol, Beast sends its close frame and then waits, inside the pending
    // read, for the peer to hang up; a hostile peer never does and Beast's own timer is not armed then.
    // So look a few times a second whether Beast left the open state on its own, and give it close_ms.
    void watch() {
        watch_timer_.expires_after(WATCH_PERIOD);
        watch_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->state_ != WsState::open) return;
            // Beast has left its open state while ours still says open. The flag makes the
            // deadline start only once; arming it again on each pass, every 100 ms, could push it
            // back for ever.
            if (!self->ws_.is_open() && !self->beast_closing_) {
                self->beast_closing_ = true;
                self->arm_deadline(self->options_.close_ms);
            }
            self->watch();
        });
    }

    // Unread input would make the kernel answer our close with a reset, which can destroy a refusal or
    // close frame still on its way; so take what is waiting (bounded) first.
    void drain_and_close() {
        auto& sock = ws_.next_layer();
        beast::error_code ec;
        if (sock.is_open()) {
            sock.non_blocking(true, ec);
            std::array<char, 16384> scratch;
            // At most 64 reads of 16384 bytes, 1 MiB in all, so a peer that keeps sending can't
            // hold the call here. The loop also ends at the first error, which includes
            // would_block once nothing is left.
            for (int i = 0; i < 64 && !ec; ++i) sock.read_some(asio::buffer(scratch), ec);
        }
        sock.close(ec);
    }

    websocket::stream<tcp::socket> ws_;
    asio::steady_timer timer_;
    asio::steady_timer watch_timer_;
    std::unique_ptr<tcp::resolver> resolver_;
    WsOptions options_;
    WsDecider decider_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    beast::flat_buffer read_buffer_;
    WsRequest request_;
    std::string host_header_;
    std::string path_;

    WsState state_ = WsState::connecting;
    std::deque<WsMessage> inbox_;
    // A running write points at the data of the front message. push_back on a deque leaves
    // existing elements where they are, which a growing vector would not.
    std::deque<WsMessage> outbox_;
    size_t queued_ = 0;
    bool reading_ = false;
    bool read_paused_ = false;
    bool writing_ = false;
    bool close_started_ = false;
    uint64_t deadline_gen_ = 0;
    uint16_t close_code_wanted_ = WS_CLOSE_NORMAL;
    std::string close_reason_wanted_;
    uint16_t close_code_ = 0;
    std::string close_reason_;
    std::error_code error_;
    std::error_code write_failed_;
    bool beast_closing_ = false;
};

}  // namespace net_detail

WebSocket::WebSocket() = default;
// Pending operations hold the session too, so letting go of the pointer alone would leave the
// connection running; abandon() ends it.
WebSocket::~WebSocket() {
    if (session_) session_->abandon();
}
WebSocket::WebSocket(WebSocket&&) noexcept = default;
// Unlike the default, this ends the session being replaced, for the same reason as the destructor.
// A moved-from WebSocket has no session and reads as closed.
WebSocket& WebSocket::operator=(WebSocket&& other) noexcept {
    if (this != &other) {
        if (session_) session_->abandon();
        session_ = std::move(other.session_);
    }
    return *this;
}

WsState WebSocket::state() const {
    return session_ ? session_->state() : WsState::closed;
}
std::optional<WsMessage> WebSocket::receive() {
    return session_ ? session_->receive() : std::nullopt;
}
size_t WebSocket::waiting_messages() const {
    return session_ ? session_->waiting() : 0;
}
std::error_code WebSocket::send_text(std::string text) {
    return session_ ? session_->send(true, std::move(text)) : make_error_code(NetErrc::not_open);
}
std::error_code WebSocket::send_binary(std::string bytes) {
    return session_ ? session_->send(false, std::move(bytes)) : make_error_code(NetErrc::not_open);
}
size_t WebSocket::queued_bytes() const {
    return session_ ? session_->queued() : 0;
}
void WebSocket::close(uint16_t code, std::string reason) {
    if (session_) session_->close(code, std::move(reason));
}
uint16_t WebSocket::close_code() const {
    return session_ ? session_->close_code() : 0;
}
std::string WebSocket::close_reason() const {
    return session_ ? session_->close_reason() : "";
}
std::error_code WebSocket::error() const {
    return session_ ? session_->error() : std::error_code{};
}
std::string WebSocket::remote_address() const {
    return session_ ? session_->remote_address() : "";
}

WebSocketConnection::WebSocketConnection(TcpStream&& accepted, WsOptions options, WsDecider decider) {
    auto inside = std::move(accepted.impl_);
    // The stream has given up its inside either way. If it was not connected, as when accept()
    // found nothing waiting, there is no session: state() says closed and sends report not_open.
    if (!inside || inside->status != TcpStream::Status::connected) {
        session_ = nullptr;
        return;
    }
    beast::error_code ignored;
    inside->socket.non_blocking(false, ignored);
    session_ = std::make_shared<net_detail::WsSession>(std::move(inside->socket), options);
    session_->start_server(std::move(decider));
}
WebSocketConnection::~WebSocketConnection() = default;
WebSocketConnection::WebSocketConnection(WebSocketConnection&&) noexcept = default;
WebSocketConnection& WebSocketConnection::operator=(WebSocketConnection&&) noexcept = default;

const WsRequest& WebSocketConnection::request() const {
    // Gives the returned reference something to refer to when there is no session. Otherwise it
    // refers to the session's own request, which stays empty until the request head has been read.
    static const WsRequest none;
    return session_ ? session_->request() : none;
}

// A pointer rather than a reference lets the defaulted move assignment work. The context has to
// outlive any later connect() call.
WebSocketClient::WebSocketClient(NetContext& ctx) : ctx_(&ctx) {}
WebSocketClient::~WebSocketClient() = default;
WebSocketClient::WebSocketClient(WebSocketClient&&) noexcept = default;
WebSocketClient& WebSocketClient::operator=(WebSocketClient&&) noexcept = default;

std::error_code WebSocketClient::connect(const std::string& url, WsOptions options) {
    if (session_) session_->abandon();
    session_.reset();
    auto parsed = parse_ws_url(url);
    if (!parsed) return NetErrc::bad_address;
    session_ = std::make_shared<net_detail::WsSession>(net_detail::io_of(*ctx_), options);
    session_->start_client(*parsed);
    // Success here means only that the attempt has begun; its outcome shows later in state() and
    // error().
    return {};
}

}  // namespace eng
