/*
 * Holds the decisions of the online screen that need no interface: it judges and describes a
 * game's dictionary and splits typed text into address and port. It keeps no state, and
 * translation comes in as a function, so each result depends on the arguments alone.
 */
#include "game/net/online_rules.h"

#include <cstdio>

#include "game/net/net_proto.h"

namespace pf {

namespace {

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The leading digits as a whole number; -1 once it passes 65535, 0 when there are none.
int port_number(const std::string& s) {
    // The limit is tested after each digit, so n never passes 655359 and a long row of digits
    // cannot overflow. "80x" gives 80.
    int64_t n = 0;
    for (char c : trimmed(s)) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 65535) return -1;
    }
    return int(n);
}

}  // namespace

bool OnlineRules::joinable(const eng::Dictionary& game) {
    // A game with n equal to max is full.
    return game.get_string("status") == "wait" && game.get_int("n", 0) < game.get_int("max", 4) &&
           game.get_int("proto", 0) == NetProto::PROTOCOL;
}

std::string OnlineRules::game_row(const eng::Dictionary& game, const Translate& tr) {
    const std::string name = game.get_string("name", "?");
    const std::string mode_name = NetProto::mode_name(game.get_string("mode", "ffa"));
    const std::string mode = mode_name.empty() ? "?" : tr(mode_name);
    const std::string table = tr(NetProto::table_name(game.get_string("table", "kitchen")));
    std::string places;
    // Any status other than "wait", a missing one included, shows as busy.
    if (game.get_string("status") == "wait") {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d/%d", int(game.get_int("n", 0)), int(game.get_int("max", 4)));
        places = buf;
    } else {
        places = tr("BEZIG");
    }
    std::string row = name + "  -  " + mode + "  -  " + table + "  (" + places + ")";
    if (game.get_int("proto", 0) != NetProto::PROTOCOL) row += "  " + tr("ANDERE VERSIE");
    return row;
}

JoinTarget OnlineRules::parse_target(const std::string& typed) {
    const std::string text = trimmed(typed);
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return {text, NetProto::GAME_PORT};
    const size_t next = text.find(':', colon + 1);
    // For "host:7000:x" colon is 4 and next is 9, so four characters from position 5 give "7000".
    const std::string port = text.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    return {text.substr(0, colon), port_number(port)};
}

}  // namespace pf
