/*
 * Drives all asynchronous work of the context from the caller's thread and translates Boost error
 * codes into standard ones.
 */
#include "engine/net/net_context.h"

#include <boost/asio/error.hpp>

#include "engine/net/detail/asio_context.h"
#include "engine/net/net_error.h"

namespace eng {

namespace net_detail {

std::error_code to_std(const boost::system::error_code& ec) {
    if (!ec) return {};
    // Both categories carry platform error numbers, so the number is kept and error_number() can
    // return it.
    if (ec.category() == boost::system::system_category() ||
        ec.category() == boost::system::generic_category())
        return {ec.value(), std::system_category()};
    if (ec == boost::asio::error::eof) return make_error_code(NetErrc::closed);
    if (ec == boost::asio::error::host_not_found || ec == boost::asio::error::host_not_found_try_again)
        return make_error_code(NetErrc::bad_address);
    return make_error_code(NetErrc::protocol);
}

}  // namespace net_detail

NetContext::NetContext() : impl_(std::make_unique<net_detail::ContextImpl>()) {}

NetContext::~NetContext() = default;

size_t NetContext::poll(size_t max_handlers) {
    auto& io = impl_->io;
    // An io_context that runs out of work stops itself and would run nothing more until restarted.
    if (io.stopped()) io.restart();
    size_t ran = 0;
    while (ran < max_handlers) {
        try {
            if (io.poll_one() == 0) break;
        } catch (...) {
            // A completion of ours never throws; should a library one do so, the frame goes on.
        }
        // A handler that threw is counted too, so the limit still bounds the loop.
        ++ran;
    }
    return ran;
}

}  // namespace eng
