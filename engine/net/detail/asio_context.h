// The Asio side of NetContext, for the room's own sources only; headers of the room never include it.
#pragma once

#include <boost/asio/io_context.hpp>
#include <system_error>

#include "engine/net/net_context.h"

namespace eng::net_detail {

struct ContextImpl {
    boost::asio::io_context io{1};
};

inline boost::asio::io_context& io_of(NetContext& ctx) {
    return ctx.impl().io;
}

// Boost's system errors carry the platform's error number; keep it, map the rest onto the room's codes.
std::error_code to_std(const boost::system::error_code& ec);

}  // namespace eng::net_detail
