/*
 * TCP streams and a listener that never make the caller's frame wait. Only connecting is
 * asynchronous and completes while the context is polled; after that, reads and writes are direct
 * calls on a non-blocking socket. write() puts bytes in a queue and flush() moves them to the
 * system, with the rest waiting for the next write() or poll(). The status decides what is
 * allowed: a failure closes the socket and leaves it at error, and close() returns it to none. The
 * listener hands out streams that are already connected.
 */
#include "engine/net/tcp_stream.h"

#include <array>

#include "engine/net/detail/asio_context.h"
#include "engine/net/detail/ip_text.h"
#include "engine/net/detail/tcp_impl.h"
#include "engine/net/net_error.h"

namespace eng {

namespace asio = boost::asio;
using asio::ip::tcp;
using net_detail::to_std;

namespace {

// Unsent bytes are dropped with the socket; the stored error stays readable until the next
// connect() clears it.
void fail(TcpStream::Impl& s, std::error_code ec) {
    s.status = TcpStream::Status::error;
    s.error = ec;
    boost::system::error_code ignored;
    s.socket.close(ignored);
    s.queue.clear();
}

// Writes from the front of the queue until the system takes no more.
void flush(TcpStream::Impl& s) {
    std::array<uint8_t, 16384> chunk;
    while (s.status == TcpStream::Status::connected && !s.queue.empty()) {
        // A queue of 40000 bytes goes out in blocks of 16384, 16384 and 7232.
        size_t n = std::min(chunk.size(), s.queue.size());
        std::copy_n(s.queue.begin(), n, chunk.begin());
        boost::system::error_code ec;
        size_t sent = s.socket.write_some(asio::buffer(chunk.data(), n), ec);
        // The system's send buffer is full: the bytes stay at the front of the queue for the next
        // flush.
        if (ec == asio::error::would_block || ec == asio::error::try_again) break;
        if (ec) {
            fail(s, to_std(ec));
            return;
        }
        s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(sent));
        // A short write means the system has no more room now, so another try would be wasted.
        if (sent < n) break;
    }
    // The sending side is closed only once the queue is empty, otherwise bytes already accepted by
    // write() would be lost. The done flag keeps later flushes from repeating it.
    if (s.status == TcpStream::Status::connected && s.queue.empty() && s.shutdown_wanted &&
        !s.shutdown_done) {
        boost::system::error_code ec;
        s.socket.shutdown(tcp::socket::shutdown_send, ec);
        s.shutdown_done = true;
    }
}

}  // namespace

TcpStream::TcpStream(NetContext& ctx) : impl_(std::make_shared<Impl>(net_detail::io_of(ctx))) {}
TcpStream::~TcpStream() {
    // A stream that was moved from has no Impl and nothing to close.
    if (impl_) close();
}
// The source is left without an Impl, and the other methods use it unchecked; such a stream may
// only be destroyed or assigned to.
TcpStream::TcpStream(TcpStream&&) noexcept = default;
TcpStream& TcpStream::operator=(TcpStream&& other) noexcept {
    if (this != &other) {
        if (impl_) close();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

// Returning no error means only that the attempt has begun; success or failure shows later in
// status(). The text must be a numeric address, as no name is looked up here.
std::error_code TcpStream::connect(const std::string& address, uint16_t port) {
    close();
    auto addr = net_detail::parse_address(address);
    if (!addr) return NetErrc::bad_address;
    impl_->status = Status::connecting;
    impl_->error.clear();
    // The completion holds the inside alive, so dropping the stream while connecting is safe.
    std::shared_ptr<Impl> keep = impl_;
    impl_->socket.async_connect(tcp::endpoint(*addr, port), [keep](const boost::system::error_code& ec) {
        // If close() has set the status to none in the meantime, the aborted attempt must not turn
        // it into an error.
        if (keep->status != Status::connecting) return;
        if (ec) {
            fail(*keep, to_std(ec));
            return;
        }
        boost::system::error_code nb;
        // From here on reads and writes must return at once; on a blocking socket the loops in
        // flush() and read_available() would stall the frame.
        keep->socket.non_blocking(true, nb);
        keep->status = Status::connected;
        // Sends what write() queued while the connection was being made, and a shutdown asked for
        // in that time.
        flush(*keep);
    });
    return {};
}

TcpStream::Status TcpStream::status() const {
    return impl_->status;
}
std::error_code TcpStream::last_error() const {
    return impl_->error;
}
bool TcpStream::peer_closed() const {
    return impl_->peer_closed;
}

// Appends to out until nothing is waiting or max_bytes is reached; a limit of 20000 asks for 16384
// bytes, then for at most 3616. Zero can mean no data, a closed peer or a failure, which
// peer_closed() and status() tell apart.
size_t TcpStream::read_available(std::vector<uint8_t>& out, size_t max_bytes) {
    if (impl_->status != Status::connected || impl_->peer_closed) return 0;
    size_t total = 0;
    std::array<uint8_t, 16384> chunk;
    while (total < max_bytes) {
        boost::system::error_code ec;
        size_t n = impl_->socket.read_some(
            asio::buffer(chunk.data(), std::min(chunk.size(), max_bytes - total)), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) break;
        if (ec == asio::error::eof) {
            // The status stays connected because the peer has ended only its own sending; writing
            // can still go on.
            impl_->peer_closed = true;
            break;
        }
        if (ec) {
            // Bytes read before the error are already in out and are still counted in the return
            // value.
            fail(*impl_, to_std(ec));
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
        total += n;
    }
    return total;
}

size_t TcpStream::read_available(std::string& out, size_t max_bytes) {
    std::vector<uint8_t> bytes;
    size_t n = read_available(bytes, max_bytes);
    out.append(bytes.begin(), bytes.end());
    return n;
}

// Takes all bytes or none. With a cap of 1000 and 900 bytes queued, a write of 101 is refused and
// the queue stays as it was. No error means accepted, not delivered; bytes written while
// connecting just wait.
std::error_code TcpStream::write(std::span<const uint8_t> bytes) {
    if (impl_->status == Status::error) return impl_->error;
    if (impl_->status == Status::none || impl_->shutdown_wanted) return NetErrc::not_open;
    if (impl_->queue.size() + bytes.size() > impl_->queue_cap) return NetErrc::queue_full;
    impl_->queue.insert(impl_->queue.end(), bytes.begin(), bytes.end());
    flush(*impl_);
    return impl_->status == Status::error ? impl_->error : std::error_code{};
}

std::error_code TcpStream::write(const std::string& text) {
    return write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Must be called regularly while bytes are queued, since nothing else sends them on unless another
// write() or shutdown_send() comes.
void TcpStream::poll() {
    flush(*impl_);
}
size_t TcpStream::queued_bytes() const {
    return impl_->queue.size();
}
// Applies to later writes; bytes already queued stay even if they exceed the new cap.
void TcpStream::set_queue_cap(size_t bytes) {
    impl_->queue_cap = bytes;
}

// Later writes are refused at once, while the actual shutdown waits until the queue has drained.
// Reading stays possible.
void TcpStream::shutdown_send() {
    impl_->shutdown_wanted = true;
    flush(*impl_);
}

std::error_code TcpStream::set_no_delay(bool on) {
    if (!impl_->socket.is_open()) return NetErrc::not_open;
    boost::system::error_code ec;
    impl_->socket.set_option(tcp::no_delay(on), ec);
    return to_std(ec);
}

std::string TcpStream::remote_address() const {
    boost::system::error_code ec;
    auto ep = impl_->socket.remote_endpoint(ec);
    return ec ? "" : net_detail::address_text(ep.address());
}

uint16_t TcpStream::remote_port() const {
    boost::system::error_code ec;
    auto ep = impl_->socket.remote_endpoint(ec);
    return ec ? 0 : ep.port();
}

uint16_t TcpStream::local_port() const {
    boost::system::error_code ec;
    auto ep = impl_->socket.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void TcpStream::close() {
    // Closing a TCP socket with unread data makes the system send a reset, which can cost the peer
    // the last bytes sent to it. So waiting input is read and thrown away first, at most 64 times
    // 16384 bytes.
    if (impl_->socket.is_open() && impl_->status == Status::connected) {
        // Bounded: a peer that keeps sending cannot hold the frame; what is left then may cost a reset.
        std::array<uint8_t, 16384> chunk;
        for (int i = 0; i < 64; ++i) {
            boost::system::error_code ec;
            impl_->socket.read_some(asio::buffer(chunk), ec);
            if (ec) break;
        }
    }
    boost::system::error_code ec;
    impl_->socket.close(ec);
    // The stored error is left alone, so last_error() still tells the reason after a close.
    impl_->status = Status::none;
    impl_->queue.clear();
    impl_->peer_closed = false;
    impl_->shutdown_wanted = false;
    impl_->shutdown_done = false;
}

bool TcpStream::is_open() const {
    return impl_->socket.is_open();
}

struct TcpListener::Impl {
    explicit Impl(NetContext& c) : ctx(c), acceptor(net_detail::io_of(c)) {}
    NetContext& ctx;
    tcp::acceptor acceptor;
};

TcpListener::TcpListener(NetContext& ctx) : impl_(std::make_unique<Impl>(ctx)) {}
TcpListener::~TcpListener() = default;
TcpListener::TcpListener(TcpListener&&) noexcept = default;
TcpListener& TcpListener::operator=(TcpListener&&) noexcept = default;

// Starts over from a closed acceptor. Each step runs only while no error is set, so the first
// failure is the one returned. Port 0 lets the system choose, and local_port() then names the
// choice.
std::error_code TcpListener::listen(uint16_t port, int backlog) {
    close();
    boost::system::error_code ec;
    auto& a = impl_->acceptor;
    a.open(tcp::v4(), ec);
    // On Linux this lets a restarted server take its port back from connections still in TIME_WAIT; a
    // port that another socket listens on stays taken.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(tcp::endpoint(asio::ip::address_v4::any(), port), ec);
    if (!ec) a.listen(backlog, ec);
    // Makes accept() return at once when nobody is waiting.
    if (!ec) a.non_blocking(true, ec);
    if (ec) {
        close();
        return to_std(ec);
    }
    return {};
}

// Gives a stream with status none when no connection is waiting or accepting failed, so the caller
// has to check the status.
TcpStream TcpListener::accept() {
    TcpStream out(impl_->ctx);
    if (!impl_->acceptor.is_open()) return out;
    boost::system::error_code ec;
    impl_->acceptor.accept(out.impl_->socket, ec);
    if (ec) return out;
    // The accepted socket needs its own switch to non-blocking before it may count as connected.
    out.impl_->socket.non_blocking(true, ec);
    if (ec) {
        out.close();
        return out;
    }
    out.impl_->status = TcpStream::Status::connected;
    return out;
}

// The limit keeps a rush of connections from taking up one frame; those left over wait in the
// backlog for the next call.
std::vector<TcpStream> TcpListener::accept_some(size_t max) {
    std::vector<TcpStream> out;
    while (out.size() < max) {
        TcpStream s = accept();
        if (s.status() != TcpStream::Status::connected) break;
        out.push_back(std::move(s));
    }
    return out;
}

bool TcpListener::is_listening() const {
    return impl_->acceptor.is_open();
}

uint16_t TcpListener::local_port() const {
    boost::system::error_code ec;
    auto ep = impl_->acceptor.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

// Streams accepted earlier own their sockets and stay open.
void TcpListener::close() {
    boost::system::error_code ec;
    impl_->acceptor.close(ec);
}

}  // namespace eng
