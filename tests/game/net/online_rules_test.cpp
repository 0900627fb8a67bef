// The online screen's rules: which listed games can be joined, how a row reads, and how a typed address
// becomes an address and a port.
#include <gtest/gtest.h>

#include "game/net/lan_messages.h"
#include "game/net/net_proto.h"
#include "game/net/online_rules.h"

using eng::Dictionary;
using pf::OnlineRules;

namespace {

// Fixes the name, mode, table and port, so the cases differ only in player count, status and
// protocol. The protocol is set after game_info has built the message, which lets one case
// announce a number other than this build's.
Dictionary game(int n, int max, const std::string& status, int proto = pf::NetProto::PROTOCOL) {
    Dictionary g = pf::LanMessages::game_info("KEES", "duel", "pool", n, max, status, 7777);
    g.set("proto", proto);
    return g;
}

// Stands in for the translation callback of game_row. The brackets show which parts of a row went
// through it: the mode, the table, BEZIG and ANDERE VERSIE do, while the player's name, the counts
// and the "?" of an unknown mode come out bare.
std::string marked(const std::string& s) {
    return "<" + s + ">";
}

}  // namespace

TEST(OnlineRules, JoinableGamesAndTheirRows) {
    const std::string table = "<" + pf::NetProto::table_name("pool") + ">";
    const std::string mode = "<" + pf::NetProto::mode_name("duel") + ">";
    // Joinable and row are checked separately, because a game that can't be joined still gets a
    // full row. A missing name reads "?", and a missing mode, table and count read as ffa, kitchen
    // and 0/4. The literal protocol 1 in the status-only case has to be one this build accepts.
    struct Case {
        const char* name;
        Dictionary game;
        bool joinable;
        std::string row;
    } cases[] = {
        {"waiting with a free place", game(1, 2, "wait"), true, "KEES  -  " + mode + "  -  " + table + "  (1/2)"},
        {"full", game(2, 2, "wait"), false, "KEES  -  " + mode + "  -  " + table + "  (2/2)"},
        {"running", game(1, 2, "play"), false, "KEES  -  " + mode + "  -  " + table + "  (<BEZIG>)"},
        {"another protocol", game(1, 2, "wait", 9), false,
         "KEES  -  " + mode + "  -  " + table + "  (1/2)  <ANDERE VERSIE>"},
        {"nothing but the status", Dictionary{{"pf", "game"}, {"status", "wait"}, {"proto", 1}}, true,
         "?  -  <" + pf::NetProto::mode_name("ffa") + ">  -  <" + pf::NetProto::table_name("kitchen") +
             ">  (0/4)"},
        {"an unknown mode", Dictionary{{"name", "X"}, {"mode", "race"}, {"status", "wait"}}, false,
         "X  -  ?  -  <" + pf::NetProto::table_name("kitchen") + ">  (0/4)  <ANDERE VERSIE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OnlineRules::joinable(c.game), c.joinable);
        EXPECT_EQ(OnlineRules::game_row(c.game, marked), c.row);
    }
}

TEST(OnlineRules, TypedAddresses) {
    // No colon gives the default port 7777, an empty port gives 0 and a number above 65535 gives
    // -1. Reading stops at the first character that is no digit, so "12ab" gives 12 and the second
    // colon in "7780:9" ends the port. The twenty-digit case checks that a number too long for an
    // integer ends as -1 and doesn't wrap round to a valid port.
    struct Case {
        const char* typed;
        const char* address;
        int port;
    } cases[] = {
        {"192.168.1.23", "192.168.1.23", 7777},
        {"  192.168.1.23  ", "192.168.1.23", 7777},
        {"192.168.1.23:7780", "192.168.1.23", 7780},
        {"192.168.1.23:7780:9", "192.168.1.23", 7780},
        {"192.168.1.23:", "192.168.1.23", 0},
        {"192.168.1.23:65535", "192.168.1.23", 65535},
        {"192.168.1.23:65536", "192.168.1.23", -1},
        {"192.168.1.23:99999999999999999999", "192.168.1.23", -1},
        {"192.168.1.23:12ab", "192.168.1.23", 12},
        {"kees-laptop:7777", "kees-laptop", 7777},
        {"", "", 7777},
    };
    for (const Case& c : cases) {
        pf::JoinTarget t = OnlineRules::parse_target(c.typed);
        EXPECT_EQ(t.address, c.address) << c.typed;
        EXPECT_EQ(t.port, c.port) << c.typed;
    }
}
