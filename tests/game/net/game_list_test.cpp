// The finder's list: which announcements become entries, which refresh one, and which the list refuses.
#include <gtest/gtest.h>

#include "game/net/game_list.h"
#include "game/net/lan_messages.h"

using eng::Dictionary;
using pf::GameList;

namespace {

// Builds an announcement with the fields a case varies as parameters; the map, the maximum of 8
// and the status stay fixed.
Dictionary game(const std::string& name, int port = 7777, int n = 1, const std::string& mode = "ffa") {
    return pf::LanMessages::game_info(name, mode, "kitchen", n, 8, "wait", port);
}

// Writes each entry as name@ip:port, in the order sorted() gives, so that a whole list, its order
// included, can be compared in one go.
std::vector<std::string> shown(const GameList& l) {
    std::vector<std::string> out;
    for (const eng::Variant& v : l.sorted()) {
        const Dictionary& d = v.as_dict();
        out.push_back(d.get_string("name") + "@" + d.get_string("ip") + ":" + std::to_string(d.get_int("port")));
    }
    return out;
}

// The std::string fill constructor repeats a single char only; this repeats a whole sequence, as
// needed for a letter of two bytes.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(GameList, EntriesAreKeyedByNamePortAndAddress) {
    struct Heard {
        Dictionary info;
        std::string ip;
        // The expected return value of take(): true when the visible list changes, false when the
        // message is refused or only refreshes an entry.
        bool changed;
    };
    struct Case {
        const char* name;
        std::vector<Heard> heard;
        std::vector<std::string> list;
    } cases[] = {
        {"two unnamed hosts on two devices are two games",
         {{game("P1'S TAFEL"), "192.168.1.10", true}, {game("P1'S TAFEL"), "192.168.1.11", true},
          {game("P1'S TAFEL"), "192.168.1.10", false}},
         {"P1'S TAFEL@192.168.1.10:7777", "P1'S TAFEL@192.168.1.11:7777"}},
        {"same name on two ports is two games",
         {{game("KEES", 7777), "10.0.0.2", true}, {game("KEES", 7780), "10.0.0.2", true}},
         {"KEES@10.0.0.2:7777", "KEES@10.0.0.2:7780"}},
        {"a loopback answer for a game heard on the network only refreshes it",
         {{game("KEES"), "192.168.1.10", true}, {game("KEES"), "127.0.0.1", false}},
         {"KEES@192.168.1.10:7777"}},
        {"a game heard only over the loopback is listed under it",
         {{game("KEES"), "127.0.0.1", true}},
         {"KEES@127.0.0.1:7777"}},
        {"a change of players is a change, of max alone is not",
         {{game("KEES", 7777, 1), "10.0.0.2", true}, {game("KEES", 7777, 2), "10.0.0.2", true},
          {pf::LanMessages::game_info("KEES", "ffa", "kitchen", 2, 2, "wait", 7777), "10.0.0.2", false}},
         {"KEES@10.0.0.2:7777"}},
        {"ports outside 1-65535 and non-integer ports are skipped",
         {{game("NUL", 0), "10.0.0.2", false},
          {game("GROOT", 65536), "10.0.0.2", false},
          {game("MIN", -1), "10.0.0.2", false},
          {Dictionary{{"pf", "game"}, {"name", "TEKST"}, {"port", "7777"}}, "10.0.0.2", false},
          {game("MAX", 65535), "10.0.0.2", true}},
         {"MAX@10.0.0.2:65535"}},
        {"a missing port is the game port",
         {{Dictionary{{"pf", "game"}, {"name", "OUD"}}, "10.0.0.2", true}},
         {"OUD@10.0.0.2:7777"}},
        {"other messages and senders without an address are skipped",
         {{pf::LanMessages::game_probe(), "10.0.0.2", false}, {game("KEES"), "", false},
          {Dictionary{{"t", "game"}, {"name", "X"}}, "10.0.0.2", false}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameList list;
        // All messages of a case arrive at the same moment, 1000, so nothing here depends on
        // expiry. The order within a case matters: the loopback answer only counts as a refresh
        // because the network address was heard before it.
        for (const Heard& h : c.heard) EXPECT_EQ(list.take(h.info, h.ip, 1000), h.changed) << h.ip;
        EXPECT_EQ(shown(list), c.list);
    }
}

// Only the control bytes themselves go: of an escape sequence the printable rest stays, which is
// why "[2J" survives in the second case. Some literals are split in two because a hex escape would
// otherwise swallow a following B as another digit.
TEST(GameList, NamesAreCutAndCleaned) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "KEES ZIJN SPEL", "KEES ZIJN SPEL"},
        {"control characters dropped", "KE\nES\t\x1b[2J\x7f", "KEES[2J"},
        {"C1 controls dropped", "A\xc2\x85" "B", "AB"},
        {"cut at 24 characters", std::string(40, 'X'), std::string(24, 'X')},
        {"characters, not bytes", repeat("\xc3\xa9", 30), repeat("\xc3\xa9", 24)},
        {"broken sequences dropped", "A\xc3" "B\xff", "AB"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameList::clean_name(c.in), c.out) << c.name;
    GameList list;
    list.take(game("A\nB" + std::string(30, 'C')), "10.0.0.2", 0);
    // Cleaning comes before cutting. The input has 33 characters; without the line break 32 are
    // left, and the first 24 are A, B and 22 times C. Cutting first would have left only 23.
    EXPECT_EQ(list.sorted()[0].as_dict().get_string("name"), "AB" + std::string(22, 'C'));
}

TEST(GameList, HoldsAtMostSixtyFourGames) {
    GameList list;
    // The loop counter is also the time, so the last message comes at 999 ms and no entry is old
    // enough to expire. All thousand names differ, so the size is held down by the limit alone and
    // not by merging.
    for (int i = 0; i < 1000; ++i) list.take(game("SPEL " + std::to_string(i)), "127.0.0." + std::to_string(i % 250 + 1), i);
    // SPEL 0 was the first to arrive, so it has a place among the entries that are kept. The call
    // below returns true because its player count goes from 1 to 3.
    EXPECT_EQ(list.size(), GameList::MAX_GAMES);
    // A game already listed is still refreshed when the list is full.
    EXPECT_TRUE(list.take(game("SPEL 0", 7777, 3), "127.0.0.1", 2000));
}

TEST(GameList, EntriesExpireAfterThreeAndAHalfSeconds) {
    GameList list;
    list.take(game("OUD"), "10.0.0.2", 0);
    list.take(game("NIEUW"), "10.0.0.3", 2000);
    // An entry may be exactly 3500 ms old and still stay; at 3501 OUD goes. NIEUW is then 1501 ms
    // old and remains. The return value tells whether anything was removed.
    EXPECT_FALSE(list.expire(3500));
    EXPECT_TRUE(list.expire(3501));
    EXPECT_EQ(shown(list), std::vector<std::string>{"NIEUW@10.0.0.3:7777"});
    // A loopback refresh keeps a game alive too.
    list.take(game("NIEUW"), "127.0.0.1", 5000);
    // Counted from the message at 2000 the entry would be 6000 ms old here and gone; counted from
    // the loopback answer at 5000 it is 3000. At 8501 it is 3501 ms old and expires.
    EXPECT_FALSE(list.expire(8000));
    EXPECT_TRUE(list.expire(8501));
}
