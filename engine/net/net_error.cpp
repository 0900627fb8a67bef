/*
 * Gives the NetErrc values a standard error category, so they travel in the same std::error_code
 * as system errors and callers can tell the two apart.
 */
#include "engine/net/net_error.h"

#include <cerrno>

namespace eng {

namespace {

class NetCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "eng.net"; }
    std::string message(int v) const override {
        switch (static_cast<NetErrc>(v)) {
            case NetErrc::not_open:
                return "not open";
            case NetErrc::bad_address:
                return "bad address";
            case NetErrc::too_large:
                return "message too large";
            case NetErrc::queue_full:
                return "outgoing queue full";
            case NetErrc::timed_out:
                return "timed out";
            case NetErrc::closed:
                return "connection closed";
            case NetErrc::refused:
                return "refused";
            case NetErrc::protocol:
                return "protocol error";
            case NetErrc::host_failed:
                return "network host could not be created";
        }
        // Reached for numbers outside the enum, since an error_code can carry any int.
        return "network error";
    }
};

}  // namespace

const std::error_category& net_category() {
    // Categories are compared by address, so there must be one single object.
    static const NetCategory category;
    return category;
}

// Found by the std::error_code constructor for NetErrc, which lets functions return an enum value
// directly.
std::error_code make_error_code(NetErrc e) {
    return {static_cast<int>(e), net_category()};
}

int error_number(const std::error_code& ec) {
    if (!ec) return 0;
    if (ec.category() == std::system_category() || ec.category() == std::generic_category())
        return ec.value();
    return -1;
}

// Call it right after the failing call, before another one overwrites errno.
std::error_code last_system_error() {
    return {errno, std::system_category()};
}

}  // namespace eng
