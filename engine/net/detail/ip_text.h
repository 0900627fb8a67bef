// Address text to and from Asio addresses, shared by the room's Asio sources.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <optional>
#include <string>

namespace eng::net_detail {

// "127.0.0.1", "::1"; an IPv4-mapped IPv6 address comes out as its IPv4 text.
inline std::string address_text(const boost::asio::ip::address& a) {
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, a.to_v6()).to_string();
    return a.to_string();
}

inline std::optional<boost::asio::ip::address> parse_address(const std::string& text) {
    boost::system::error_code ec;
    auto a = boost::asio::ip::make_address(text, ec);
    if (ec) return std::nullopt;
    return a;
}

}  // namespace eng::net_detail
