// The controller's probe socket in the test's own namespace: probes to the broadcast address and to this
// device every second, answers from many addresses, and what is no answer.
#include "game/remote/screen_finder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../../../engine/net/net_test_support.h"
#include "game/net/message_codec.h"
#include "game/remote/remote_constants.h"

namespace pf::test {
namespace {

class ScreenFinderTest : public eng::test::NetnsTest {
  protected:
    void SetUp() override {
        NetnsTest::SetUp();
        if (HasFatalFailure()) return;
        if (!own_netns()) GTEST_SKIP() << eng::test::NEEDS_OWN_NETNS;
        // Opened after the skip, so no socket is opened and no probe goes out when the test has no
        // namespace of its own.
        ASSERT_TRUE(finder.open());
    }
    uint64_t clock_ms = 1000;
    ScreenFinder finder{ctx, lan_probe_codec(), [this] { return clock_ms; }};

    bool frame(double dt = 1.0 / 60) {
        // Cut to whole milliseconds: 1/60 s moves the clock by 16, so 60 frames are 960 ms by the
        // clock but one second by dt.
        clock_ms += uint64_t(dt * 1000);
        ctx.poll();
        return finder.frame(dt);
    }
    // One answer from a socket bound to from (any 127/8 address is this machine's own).
    void answer_from(const std::string& from, const std::vector<uint8_t>& bytes) {
        // A plain socket, since the sender's address has to be chosen: the finder files a screen
        // under it. The port left at 0 in a lets the system pick one.
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &a.sin_addr);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << from;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(finder.local_port());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        ::close(fd);
    }
    std::vector<uint8_t> answer(const std::string& name) {
        return MessageCodec::encode(
            {{"pf", "screen"}, {"name", name}, {"ws", int64_t(8081)}, {"n", int64_t(0)}});
    }
};

TEST_F(ScreenFinderTest, ProbesAtOnceToBroadcastAndLoopbackThenEverySecond) {
    eng::UdpSocket screen(ctx);
    // Bound before the first frame, which already sends; a probe to a port nobody listens on would
    // be lost.
    ASSERT_FALSE(screen.bind(REMOTE_PROBE_PORT));
    frame();
    std::vector<eng::Dictionary> probes;
    eng::test::wait_until([&] {
        // Polls the network without a finder frame, so no time passes for the finder and the probe
        // count cannot grow while waiting.
        ctx.poll();
        while (auto d = screen.receive_from()) probes.push_back(MessageCodec::decode(d->bytes));
        return probes.size() >= 2;
    });
    ASSERT_EQ(probes.size(), 2u) << "one by broadcast, one to 127.0.0.1";
    for (const eng::Dictionary& p : probes) {
        EXPECT_EQ(p.get("pf").as_string(), "rprobe");
        EXPECT_EQ(p.get("proto").as_int(), 1);
    }
    EXPECT_EQ(finder.probes_sent(), 2);
    // 58 more frames make about 0.967 s since the first probe, just short of the next; two more
    // reach the full second.
    for (int i = 0; i < 58; ++i) frame();
    EXPECT_EQ(finder.probes_sent(), 2);
    frame();
    frame();
    EXPECT_EQ(finder.probes_sent(), 4) << "the next probe a second later";
}

TEST_F(ScreenFinderTest, AHundredAnsweringScreensAreListedUpTo32) {
    for (int i = 2; i <= 101; ++i)
        answer_from("127.0.0." + std::to_string(i), answer("S" + std::to_string(i)));
    // The comma drops what frame() returns and leaves the size check as the result. A dt of 0
    // handles the answers without moving the clock.
    eng::test::wait_until([&] { return frame(0.0), finder.list().size() >= ScreenList::MAX_SCREENS; });
    for (int i = 0; i < 5; ++i) frame(0.0);
    EXPECT_EQ(finder.list().size(), ScreenList::MAX_SCREENS);
}

TEST_F(ScreenFinderTest, OnlyScreenAnswersCount) {
    // Each sender has its own address, so a wrongly accepted one would show as a line of its own.
    // The real answer goes last, behind the three that must be turned away.
    answer_from("127.0.0.2", {1, 2, 3});
    answer_from("127.0.0.3", MessageCodec::encode({{"pf", "rprobe"}, {"proto", int64_t(1)}}));
    answer_from("127.0.0.4", MessageCodec::encode({{"pf", "game"}, {"name", "LAN"}}));
    answer_from("127.0.0.5", answer("TAFEL"));
    ASSERT_TRUE(eng::test::wait_until([&] { return frame(0.0), !finder.list().empty(); }));
    for (int i = 0; i < 5; ++i) frame(0.0);
    EXPECT_EQ(finder.list().lines(), std::vector<std::string>{"TAFEL   (0)"});
    EXPECT_EQ(finder.list().screens().begin()->first, "127.0.0.5");
}

}  // namespace
}  // namespace pf::test
