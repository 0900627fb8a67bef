// The list of answering big screens: text order, the loopback rule in both arrival orders, forgetting,
// the size bound and the checks on names and ports.
#include "game/remote/screen_list.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

// Builds a complete answer with the standard port, so a test names just the fields it varies; a
// test that needs a missing or malformed field writes its own Dictionary.
eng::Dictionary answer(const std::string& name, int64_t n = 0) {
    return eng::Dictionary{{"pf", "screen"}, {"name", name}, {"ws", int64_t(8081)}, {"n", n}};
}

TEST(ScreenList, ListsAddressesInTextOrderWithNameAndCount) {
    ScreenList list;
    EXPECT_TRUE(list.take_answer("192.168.1.9", answer("KEUKEN", 2), 1000));
    EXPECT_TRUE(list.take_answer("192.168.1.10", answer("ZOLDER"), 1000));
    EXPECT_TRUE(list.take_answer("10.0.0.5", eng::Dictionary{{"pf", "screen"}}, 1000));
    // The first line comes from the answer that carries nothing but "pf": its name falls back to
    // SCHERM and its count to 0, and it is still listed.
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"SCHERM   (0)", "ZOLDER   (0)", "KEUKEN   (2)"}))
        << "192.168.1.10 before 192.168.1.9: text order, not numbers";
    EXPECT_EQ(list.screens().at("10.0.0.5").ws, 8081) << "no ws: the standard port";
}

// The result of take_answer tells the caller whether the list has to be built again. A changed
// name is stored but returns false, so a caller that acts on the result alone won't redraw for it.
TEST(ScreenList, RebuildsOnNewAddressOrCountButNotOnANewName) {
    ScreenList list;
    EXPECT_TRUE(list.take_answer("10.0.0.2", answer("A", 1), 0));
    EXPECT_FALSE(list.take_answer("10.0.0.2", answer("B", 1), 100)) << "a new name alone";
    EXPECT_EQ(list.screens().at("10.0.0.2").name, "B");
    EXPECT_TRUE(list.take_answer("10.0.0.2", answer("B", 2), 200));
}

// The same screen can answer over loopback and over the network. Once the network address is
// known, a loopback answer is refused; a loopback entry that came first is not removed at once but
// left to grow stale.
TEST(ScreenList, ThisDevicesScreenIsListedUnderItsNetworkAddress) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
        std::vector<std::string> listed_after_both;
        std::vector<std::string> listed_later;  // after 3600 ms of network answers only
    } cases[] = {
        {"network answer first", {"10.0.0.7", "127.0.0.1"}, {"10.0.0.7"}, {"10.0.0.7"}},
        {"loopback answer first", {"127.0.0.1", "10.0.0.7"}, {"10.0.0.7", "127.0.0.1"}, {"10.0.0.7"}},
    };
    for (const Case& c : cases) {
        ScreenList list;
        for (const std::string& from : c.order) list.take_answer(from, answer("TAFEL"), 1000);
        std::vector<std::string> listed;
        for (const auto& [address, s] : list.screens()) listed.push_back(address);
        EXPECT_EQ(listed, c.listed_after_both) << c.name;
        // Runs for t = 2000, 3000 and 4000. Loopback answers keep coming, yet in the second case
        // they must not renew the entry stamped 1000.
        for (uint64_t t = 2000; t <= 4600; t += 1000) {
            list.take_answer("10.0.0.7", answer("TAFEL"), t);
            list.take_answer("127.0.0.1", answer("TAFEL"), t);
        }
        // At 4600 the loopback entry is 3600 ms old, over the 3500 ms limit, while the network
        // entry, renewed at 4000, is 600 ms old and stays.
        list.forget_old(4600);
        listed.clear();
        for (const auto& [address, s] : list.screens()) listed.push_back(address);
        EXPECT_EQ(listed, c.listed_later) << c.name;
    }
}

TEST(ScreenList, ForgetsAnswersOlderThan3500Ms) {
    ScreenList list;
    list.take_answer("10.0.0.2", answer("A"), 1000);
    EXPECT_FALSE(list.forget_old(4500)) << "exactly 3500 ms is not more";
    // The result reports that something was removed, the caller's sign that the list changed.
    EXPECT_TRUE(list.forget_old(4501));
    EXPECT_TRUE(list.empty());
}

TEST(ScreenList, KeepsAtMost32Screens) {
    ScreenList list;
    // Offers 100 different addresses with different names at one moment, so the bound of 32 is
    // what limits the list, not the loopback rule or age.
    for (int i = 2; i <= 101; ++i)
        list.take_answer("127.0.0." + std::to_string(i), answer("S" + std::to_string(i)), 10);
    EXPECT_EQ(list.size(), ScreenList::MAX_SCREENS);
    EXPECT_FALSE(list.take_answer("127.0.0.200", answer("LAAT"), 20)) << "full: a new address waits";
    // Entries stamped 10 are now 3501 ms old, just past the limit, which frees their places.
    list.forget_old(10 + 3501);
    EXPECT_LE(list.size(), 1u);
    EXPECT_TRUE(list.take_answer("127.0.0.200", answer("LAAT"), 3600)) << "room again once stale ones went";
}

TEST(ScreenList, AnswersAreCheckedBeforeTheyAreShown) {
    struct Case {
        const char* what;
        // Kept as Variant so that a row can hold the wrong type, such as a port as text or a
        // number as name.
        eng::Variant name, ws, n;
        std::string shown_name;
        uint16_t port;
        int count;
    } cases[] = {
        {"plain", "TAFEL", int64_t(9000), int64_t(3), "TAFEL", 9000, 3},
        {"ws 0", "TAFEL", int64_t(0), int64_t(0), "TAFEL", 8081, 0},
        {"ws 70000", "TAFEL", int64_t(70000), int64_t(0), "TAFEL", 8081, 0},
        {"ws 1.5", "TAFEL", 1.5, int64_t(0), "TAFEL", 8081, 0},
        {"ws as text", "TAFEL", "9000", int64_t(0), "TAFEL", 8081, 0},
        {"ws 65535", "TAFEL", int64_t(65535), int64_t(0), "TAFEL", 65535, 0},
        {"long name", std::string(40, 'X'), int64_t(8081), int64_t(0), std::string(20, 'X'), 8081, 0},
        {"control characters", "A\nB\x1b[2JC", int64_t(8081), int64_t(0), "AB[2JC", 8081, 0},
        {"only controls", "\n\t", int64_t(8081), int64_t(0), "SCHERM", 8081, 0},
        {"name a number", int64_t(5), int64_t(8081), int64_t(0), "SCHERM", 8081, 0},
        {"negative count", "T", int64_t(8081), int64_t(-4), "T", 8081, 0},
        {"huge count", "T", int64_t(8081), int64_t(1) << 40, "T", 8081, ScreenList::MAX_COUNT},
    };
    // Range checks must come before narrowing: 70000 squeezed into uint16_t would become 4464, and
    // 1 << 40 cut to 32 bits would become 0 instead of MAX_COUNT. From a name only the control
    // characters go, so the printable "[2J" after an escape stays.
    for (const Case& c : cases) {
        ScreenList list;
        list.take_answer("10.0.0.2",
                         eng::Dictionary{{"pf", "screen"}, {"name", c.name}, {"ws", c.ws}, {"n", c.n}}, 0);
        const FoundScreen& s = list.screens().at("10.0.0.2");
        EXPECT_EQ(s.name, c.shown_name) << c.what;
        EXPECT_EQ(s.ws, c.port) << c.what;
        EXPECT_EQ(s.n, c.count) << c.what;
    }
}

}  // namespace
}  // namespace pf
