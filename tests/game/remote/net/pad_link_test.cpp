// The controller's connection against scripted big screens on loopback: the hello and pings, a screen
// that falls silent, one that never finishes the handshake, one that is full and one that hands our slot
// to a newer connection. The clock is the test's; the sockets are real.
#include "game/remote/pad_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "../../../engine/net/net_test_support.h"
#include "engine/net/tcp_stream.h"
#include "engine/net/websocket.h"
#include "game/remote/remote_constants.h"

namespace pf::test {
namespace {

// Holds both ends of the connection in one thread. Nothing moves unless a test calls frame or
// settle, and timeouts run on clock_ms, so seconds of waiting cost hardly any real time.
class PadLinkTest : public eng::test::NetnsTest {
  protected:
    void SetUp() override {
        NetnsTest::SetUp();
        // listen returns an error when it fails, hence the false. Port 0 lets the system pick a
        // free port, which connect reads back from the listener.
        ASSERT_FALSE(listener.listen(0));
    }

    uint64_t clock_ms = 1000;
    std::vector<ScreenMessage> heard;
    int lost = 0;
    eng::TcpListener listener{ctx};
    std::vector<std::unique_ptr<eng::WebSocketConnection>> screens;  // every connection the screen took
    std::vector<eng::TcpStream> mute;                                // taken but never answered
    // When false, the TCP connection is still accepted but the stream is only kept in mute, so the
    // WebSocket handshake never gets a reply.
    bool answer_handshake = true;
    // Declared last, so it is built after the members its handlers use and destroyed before them.
    PadLink link{
        ctx, [this] { return clock_ms; },
        PadLink::Handlers{[] { return std::string("app-1-2"); }, [] { return std::string("ANNA"); }, nullptr,
                          [this](const ScreenMessage& m) { heard.push_back(m); }, [this] { ++lost; }}};

    void connect() { link.connect("127.0.0.1", listener.local_port()); }
    // One frame of both sides: the screen takes what arrives, the link runs with the test clock.
    void frame(double dt = 0.05) {
        // The clock moves in whole milliseconds, 50 for the default step. A step of 0 runs the
        // sockets while the time stands still.
        clock_ms += uint64_t(dt * 1000);
        link.frame(dt);
        ctx.poll();
        for (eng::TcpStream& s : listener.accept_some()) {
            if (answer_handshake)
                screens.push_back(std::make_unique<eng::WebSocketConnection>(std::move(s)));
            else
                mute.push_back(std::move(s));
        }
    }
    // Gives up after 4000 ms of real time, however far the test clock has moved, so a hanging
    // connection fails the test instead of blocking it.
    bool run_until(const std::function<bool()>& done, double dt = 0.05) {
        return eng::test::wait_until([&] { return frame(dt), done(); }, 4000);
    }
    // Real time for the sockets without moving the test clock.
    void settle(int ms = 100) {
        // The condition is never true, so this runs for the full time given. It accepts no new
        // connections.
        eng::test::wait_until([&] { return link.frame(0.0), ctx.poll(), false; }, ms);
    }
    // The newest connection taken; there must be at least one, so tests open the link first.
    eng::WebSocketConnection& screen() { return *screens.back(); }
    // Empties the queue, so a later call returns only what has arrived since.
    std::vector<nlohmann::json> received(eng::WebSocketConnection& ws) {
        std::vector<nlohmann::json> out;
        while (auto m = ws.receive()) out.push_back(nlohmann::json::parse(m->data));
        return out;
    }
    void open_link() {
        connect();
        ASSERT_TRUE(run_until([&] { return link.connected(); }));
    }
};

TEST_F(PadLinkTest, HelloOfKindAppThenAPingAtOnce) {
    open_link();
    // Waits with a step of 0, so the time does not move on to a later ping while the sockets
    // deliver these two messages.
    ASSERT_TRUE(run_until([&] { return screen().waiting_messages() >= 2; }, 0.0));
    std::vector<nlohmann::json> got = received(screen());
    EXPECT_EQ(got[0], (nlohmann::json{{"t", "hello"}, {"id", "app-1-2"}, {"name", "ANNA"}, {"kind", "app"}}));
    EXPECT_EQ(got[1], (nlohmann::json{{"t", "ping"}}));
    EXPECT_EQ(link.url(), "ws://127.0.0.1:" + std::to_string(listener.local_port()));
    EXPECT_TRUE(link.send({{"t", "b"}, {"b", "a"}, {"p", 1}}));
}

TEST_F(PadLinkTest, ASilentScreenIsLeftAfter7000MsAndTriedAgainASecondLater) {
    open_link();
    const int attempts = link.attempts();
    clock_ms += PadLink::SILENCE_MS;
    frame(0.0);
    EXPECT_TRUE(link.connected()) << "exactly 7000 ms is not more";
    // Steps of 1 ms carry the silence just past the limit that the frame before had only reached.
    ASSERT_TRUE(run_until([&] { return !link.has_connection(); }, 0.001));
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(link.wanted());
    // Nine steps of 0.1 s stay below the one second before a retry; the step of 0.11 after them
    // makes 1.01 s and must start exactly one attempt.
    for (int i = 0; i < 9; ++i) frame(0.1);
    EXPECT_EQ(link.attempts(), attempts) << "0.9 s after the close";
    frame(0.11);
    EXPECT_EQ(link.attempts(), attempts + 1);
    EXPECT_TRUE(run_until([&] { return link.connected(); }));
}

TEST_F(PadLinkTest, PongsKeepTheConnection) {
    open_link();
    // 200 steps of 0.05 s are longer than the 7 s of silence allowed, so only the pongs can have
    // kept the link up.
    for (int i = 0; i < 200; ++i) {  // 10 s of frames, the screen answering every ping
        frame(0.05);
        for (const nlohmann::json& m : received(screen()))
            if (m["t"] == "ping") screen().send_text(R"({"t":"pong"})");
    }
    EXPECT_TRUE(link.connected());
    EXPECT_EQ(link.attempts(), 1);
}

TEST_F(PadLinkTest, AnAttemptThatNeverFinishesItsHandshakeEndsAfter5s) {
    answer_handshake = false;
    connect();
    ASSERT_TRUE(run_until([&] { return !mute.empty(); }, 0.0));
    // Gives the sockets real time with the clock at rest, showing that the attempt ends by its
    // time limit and not because the screen is mute.
    settle();
    EXPECT_TRUE(link.has_connection());
    // One millisecond past the limit for an attempt. The lost handler must stay quiet, as it
    // reports only connections that had been made.
    clock_ms += PadLink::ATTEMPT_MS + 1;
    ASSERT_TRUE(run_until([&] { return !link.has_connection(); }, 0.0));
    EXPECT_EQ(lost, 0) << "it never was connected";
    EXPECT_EQ(link.attempts(), 1);
    ASSERT_TRUE(run_until([&] { return link.attempts() == 2; }, 0.1));
}

TEST_F(PadLinkTest, AfterFullNoFurtherAttempt) {
    open_link();
    screen().send_text(R"({"t":"full"})");
    // Closed right after the message, so the link has to remember that the screen was full: the
    // close alone would make it try again.
    screen().close();
    ASSERT_TRUE(run_until([&] { return !link.has_connection(); }, 0.0));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().kind, ScreenMessage::Kind::full);
    EXPECT_FALSE(link.wanted());
    for (int i = 0; i < 600; ++i) frame(0.1);  // a minute
    EXPECT_EQ(link.attempts(), 1);
    // Seen from the screen's side as well: no second connection ever arrived.
    EXPECT_EQ(screens.size(), 1u);
}

// The close code decides. After the code for a replaced controller the link gives up, while 1000
// and 1001 are followed by a retry.
TEST_F(PadLinkTest, ClosedAsReplacedNoFurtherAttemptOtherClosesRetry) {
    struct Case {
        uint16_t code;
        int attempts_after;
    } cases[] = {{REMOTE_CLOSE_REPLACED, 1}, {1000, 2}, {1001, 2}};
    for (const Case& c : cases) {
        link.disconnect();
        // Drops the connections of the case before, so that screen() means the one opened now.
        screens.clear();
        // The counter runs on over the cases, so each one looks at the difference: 1 is the
        // opening itself and 2 includes one retry.
        const int before = link.attempts();
        open_link();
        screen().close(c.code, "replaced");
        ASSERT_TRUE(run_until([&] { return !link.has_connection(); }, 0.0)) << c.code;
        // Three seconds, well over the wait before a retry. The retry succeeds, so no third
        // attempt follows.
        for (int i = 0; i < 30; ++i) frame(0.1);
        EXPECT_EQ(link.attempts() - before, c.attempts_after) << c.code;
        EXPECT_EQ(link.wanted(), c.attempts_after > 1) << c.code;
    }
}

TEST_F(PadLinkTest, AnUnreachableScreenIsTriedEverySecondAfterEachClose) {
    // Read before the listener closes, so that the link gets a port where nothing listens any
    // more.
    const uint16_t port = listener.local_port();
    listener.close();
    link.connect("127.0.0.1", port);
    ASSERT_TRUE(run_until([&] { return !link.has_connection(); }, 0.0));
    ASSERT_TRUE(run_until([&] { return link.attempts() >= 3; }, 0.1));
    EXPECT_FALSE(link.connected());
    EXPECT_FALSE(link.send({{"t", "ping"}})) << "nothing goes out while not connected";
    link.disconnect();
    for (int i = 0; i < 30; ++i) frame(0.1);
    // Counted three seconds after disconnecting and compared after three more, time enough for
    // several retries if any were still planned.
    const int attempts = link.attempts();
    for (int i = 0; i < 30; ++i) frame(0.1);
    EXPECT_EQ(link.attempts(), attempts) << "disconnected: no more attempts";
}

}  // namespace
}  // namespace pf::test
