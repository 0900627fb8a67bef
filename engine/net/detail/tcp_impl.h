// The inside of TcpStream, shared with the WebSocket source that takes an accepted socket over.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <deque>
#include <system_error>
#include <vector>

#include "engine/net/tcp_stream.h"

namespace eng {

struct TcpStream::Impl {
    explicit Impl(boost::asio::io_context& io) : socket(io) {}
    boost::asio::ip::tcp::socket socket;
    Status status = Status::none;
    std::error_code error;
    bool peer_closed = false;
    std::deque<uint8_t> queue;
    size_t queue_cap = DEFAULT_QUEUE_CAP;
    bool shutdown_wanted = false;
    bool shutdown_done = false;
};

}  // namespace eng
