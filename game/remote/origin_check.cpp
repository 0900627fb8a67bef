/*
 * Builds the expected origin from each host name and the port and compares it whole, in lower
 * case, so a longer name that merely starts the same does not match.
 */
#include "game/remote/origin_check.h"

#include <cctype>

namespace pf {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool origin_matches(std::string_view origin, const std::vector<std::string>& hosts, uint16_t port) {
    std::string want = lower(origin);
    std::string suffix = ":" + std::to_string(port);
    for (const std::string& h : hosts) {
        if (h.empty()) continue;
        // A colon can only mean an IPv6 address here, since the port is added separately.
        std::string host = h.find(':') != std::string::npos ? "[" + lower(h) + "]" : lower(h);
        if (want == "http://" + host + suffix) return true;
    }
    return false;
}

}  // namespace pf
