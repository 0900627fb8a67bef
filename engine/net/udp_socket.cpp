/*
 * Wraps a Boost.Asio UDP socket so that sending and receiving return at once with a result or an
 * error code. open() makes the socket non-blocking, and send_to and receive_from rely on it: an
 * operation that would have to wait comes back as would_block instead. bind() opens the socket
 * itself when needed, while sending and setting broadcast need an open one and otherwise report
 * not_open. The bound and broadcast flags in Impl fall back to false in close(), and open() starts
 * with close(), so opening again gives a fresh, unbound socket.
 */
#include "engine/net/udp_socket.h"

#include <boost/asio/ip/udp.hpp>
#include <boost/asio/ip/v6_only.hpp>

#include "engine/net/detail/asio_context.h"
#include "engine/net/detail/ip_text.h"
#include "engine/net/net_error.h"

namespace eng {

namespace asio = boost::asio;
using asio::ip::udp;
using net_detail::to_std;

struct UdpSocket::Impl {
    explicit Impl(asio::io_context& io) : socket(io) {}
    udp::socket socket;
    IpFamily family = IpFamily::v4;
    bool bound = false;
    bool broadcast = false;
};

UdpSocket::UdpSocket(NetContext& ctx) : impl_(std::make_unique<Impl>(net_detail::io_of(ctx))) {}
UdpSocket::~UdpSocket() = default;
UdpSocket::UdpSocket(UdpSocket&&) noexcept = default;
UdpSocket& UdpSocket::operator=(UdpSocket&&) noexcept = default;

std::error_code UdpSocket::open(IpFamily family) {
    // Closing first drops any earlier socket along with its port, since Asio refuses to open a
    // socket that is already open.
    close();
    boost::system::error_code ec;
    impl_->socket.open(family == IpFamily::v4 ? udp::v4() : udp::v6(), ec);
    if (!ec) impl_->socket.non_blocking(true, ec);
    if (!ec && family == IpFamily::v6) impl_->socket.set_option(asio::ip::v6_only(true), ec);
    if (ec) {
        close();
        return to_std(ec);
    }
    impl_->family = family;
    return {};
}

std::error_code UdpSocket::bind(uint16_t port, IpFamily family) {
    // A socket can be bound only once and its family is fixed when it is opened, so a mismatch in
    // either means a new one. An open, unbound socket of the right family is kept, along with its
    // options.
    if (!impl_->socket.is_open() || impl_->bound || impl_->family != family) {
        // open() runs close(), which clears the flag, so it is saved here and the option is set
        // again on the new socket.
        bool keep_broadcast = impl_->broadcast;
        if (auto ec = open(family)) return ec;
        if (keep_broadcast) set_broadcast(true);
    }
    boost::system::error_code ec;
    auto any = family == IpFamily::v4 ? asio::ip::address(asio::ip::address_v4::any())
                                      : asio::ip::address(asio::ip::address_v6::any());
    impl_->socket.bind(udp::endpoint(any, port), ec);
    if (ec) {
        close();
        return to_std(ec);
    }
    impl_->bound = true;
    return {};
}

std::error_code UdpSocket::set_broadcast(bool on) {
    if (!impl_->socket.is_open()) return NetErrc::not_open;
    boost::system::error_code ec;
    impl_->socket.set_option(asio::socket_base::broadcast(on), ec);
    if (ec) return to_std(ec);
    impl_->broadcast = on;
    return {};
}

bool UdpSocket::broadcast() const {
    if (!impl_->socket.is_open()) return false;
    asio::socket_base::broadcast option;
    boost::system::error_code ec;
    impl_->socket.get_option(option, ec);
    return !ec && option.value();
}

std::error_code UdpSocket::send_to(std::span<const uint8_t> bytes, const std::string& address,
                                   uint16_t port) {
    if (!impl_->socket.is_open()) return NetErrc::not_open;
    if (bytes.size() > MAX_DATAGRAM) return NetErrc::too_large;
    auto addr = net_detail::parse_address(address);
    if (!addr) return NetErrc::bad_address;
    if (addr->is_v4() && impl_->family == IpFamily::v6)
        addr = asio::ip::make_address_v6(asio::ip::v4_mapped, addr->to_v4());
    if (addr->is_v6() && impl_->family == IpFamily::v4) return NetErrc::bad_address;
    boost::system::error_code ec;
    impl_->socket.send_to(asio::buffer(bytes.data(), bytes.size()), udp::endpoint(*addr, port), 0, ec);
    // A non-blocking send that found the buffer full drops the datagram, as UDP may.
    if (ec == asio::error::would_block) return {};
    return to_std(ec);
}

std::error_code UdpSocket::send_to(const std::string& text, const std::string& address, uint16_t port) {
    return send_to(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), address, port);
}

std::optional<Datagram> UdpSocket::receive_from() {
    if (!impl_->socket.is_open()) return std::nullopt;
    // Not bound and never sent from: the socket has no port, nothing can be waiting.
    if (!impl_->bound && local_port() == 0) return std::nullopt;
    std::vector<uint8_t> buf(MAX_DATAGRAM);
    udp::endpoint from;
    // Each pass takes one pending error off the socket, so 64 of them in a row end the call with
    // nothing rather than hold up the frame.
    for (int attempt = 0; attempt < 64; ++attempt) {
        boost::system::error_code ec;
        size_t n = impl_->socket.receive_from(asio::buffer(buf), from, 0, ec);
        if (ec == asio::error::would_block) return std::nullopt;
        // An ICMP error from an earlier send surfaces here on Linux; it belongs to no datagram, skip it.
        if (ec == asio::error::connection_refused || ec == asio::error::network_unreachable ||
            ec == asio::error::host_unreachable)
            continue;
        if (ec) return std::nullopt;
        // Zero bytes is a valid datagram: it comes back with empty bytes, unlike nullopt, which
        // means none was taken.
        buf.resize(n);
        return Datagram{std::move(buf), net_detail::address_text(from.address()), from.port()};
    }
    return std::nullopt;
}

bool UdpSocket::is_open() const {
    return impl_->socket.is_open();
}
bool UdpSocket::is_bound() const {
    return impl_->bound;
}

uint16_t UdpSocket::local_port() const {
    if (!impl_->socket.is_open()) return 0;
    boost::system::error_code ec;
    auto ep = impl_->socket.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void UdpSocket::close() {
    boost::system::error_code ec;
    // The overload with an error code keeps a failing close from throwing. family stays as it was;
    // the next open() sets it.
    impl_->socket.close(ec);
    impl_->bound = false;
    impl_->broadcast = false;
}

}  // namespace eng
