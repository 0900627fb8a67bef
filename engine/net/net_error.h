// Errors of the network room, reported as values: a system error keeps the platform's error number
// (std::system_category), everything the room decides itself uses net_category().
#pragma once

#include <string>
#include <system_error>

namespace eng {

enum class NetErrc {
    not_open = 1,  // the socket or host was never opened or is closed
    bad_address,   // the text is no address of the socket's family
    too_large,     // a message over the caller's limit
    queue_full,    // the outgoing queue is over its byte cap
    timed_out,     // a deadline ran out
    closed,        // the peer closed the connection
    refused,       // the peer refused the handshake
    protocol,      // the peer broke the protocol
    host_failed,   // the network library could not create its host
};

const std::error_category& net_category();
std::error_code make_error_code(NetErrc e);

// The platform's error number of a system error (EADDRINUSE for a taken port), 0 for no error and -1 for
// an error the platform did not raise.
int error_number(const std::error_code& ec);

// The system error of the current errno.
std::error_code last_system_error();

}  // namespace eng

template <>
struct std::is_error_code_enum<eng::NetErrc> : std::true_type {};
