// Phones are outside input: what misbehaving and hostile clients can and cannot do.
#include <sys/socket.h>

#include "engine/core/log.h"
#include "engine/net/tcp_stream.h"
#include "remote_test_support.h"

namespace pf::test {
namespace {

// answer() is a free function that gets the fixture as a pointer, so it needs a public way to run
// a frame.
class HostileFixture : public RemoteTest {
  public:
    void poll() { frame(); }
};

// An empty origin leaves the Origin header out altogether, which is a different case from sending
// it with no value. The last blank line ends the request head, so the server can answer at once.
std::string upgrade(const std::string& origin) {
    std::string r =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1:8081\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    if (!origin.empty()) r += "Origin: " + origin + "\r\n";
    return r + "\r\n";
}

// One masked text frame, as a browser sends it.
std::string text_frame(const std::string& payload) {
    std::string f;
    // FIN bit plus opcode 1: the whole text is in this single frame.
    f += char(0x81);
    size_t n = payload.size();
    // The length has three forms, each with the mask bit 0x80 on its first byte: up to 125 it
    // stands there itself, 126 announces two more bytes and 127 eight, high byte first. A payload
    // of 300 bytes gives 126, 1, 44, since 300 = 1 * 256 + 44.
    if (n < 126) {
        f += char(0x80 | n);
    } else if (n < 65536) {
        f += char(0x80 | 126);
        f += char(n >> 8);
        f += char(n & 0xFF);
    } else {
        f += char(0x80 | 127);
        // Widened to 64 bits first: the first shift is by 56, which would be undefined on a 32-bit
        // size_t.
        for (int i = 7; i >= 0; --i) f += char((uint64_t(n) >> (8 * i)) & 0xFF);
    }
    // The protocol demands a mask from clients, but its value is free. A fixed one gives the same
    // bytes on each run.
    const char mask[4] = {1, 2, 3, 4};
    f.append(mask, 4);
    for (size_t i = 0; i < n; ++i) f += char(payload[i] ^ mask[i % 4]);
    return f;
}

// Reads the raw answer while frames run, until it holds `want` or the peer ends.
std::string answer(HostileFixture* t, eng::test::RawClient& c, const std::string& want,
                   bool* ended = nullptr) {
    // The text is gathered over all rounds, so `want` is found even when it arrives in pieces. The
    // outcome of the wait is not passed on: on a timeout the caller gets whatever came in,
    // possibly nothing.
    std::string got;
    bool end = false;
    eng::test::wait_until([&] {
        t->poll();
        got += c.receive(4096, 0, &end);
        return end || got.find(want) != std::string::npos;
    });
    if (ended) *ended = end;
    return got;
}

}  // namespace

TEST_F(HostileFixture, OriginOfAnotherSiteIsRefused) {
    start();
    struct Case {
        const char* origin;
        const char* status;
    } cases[] = {
        {"http://evil.example", "HTTP/1.1 403"},   {"", "HTTP/1.1 101"},
        {"http://127.0.0.1:8080", "HTTP/1.1 101"}, {"http://10.77.0.1:8080", "HTTP/1.1 101"},
        {"http://tafel:8080", "HTTP/1.1 101"},     {"http://127.0.0.1:8081", "HTTP/1.1 403"},
    };
    for (const Case& c : cases) {
        eng::test::RawClient raw(8081);
        ASSERT_TRUE(raw.send_all(upgrade(c.origin)));
        std::string got;
        bool ended = false;
        eng::test::wait_until([&] {
            frame();
            got += raw.receive(4096, 0, &ended);
            return ended || got.find("\r\n\r\n") != std::string::npos;
        });
        // Twelve characters are exactly "HTTP/1.1 403", so the reason text after the code is not
        // compared. If nothing came, substr gives an empty string and the case fails without
        // throwing.
        EXPECT_EQ(got.substr(0, 12), c.status) << c.origin;
    }
}

TEST_F(HostileFixture, OversizedFrameClosesOnlyThatPhone) {
    start();
    Phone& big = join("big");
    Phone& calm = join("calm");
    // 70 * 1024 is 71680 characters of name, in a message that is otherwise a well-formed rename.
    big.ws.send_text(R"({"t":"name","name":")" + std::string(70 * 1024, 'x') + "\"}");
    EXPECT_TRUE(frames_until([&] { return remote->controllers().size() == 1; }));
    // The remaining phone keeps slot 1; it does not move up when slot 0 falls free.
    EXPECT_EQ(remote->controllers()[0].slot, 1);
    EXPECT_TRUE(calm.ws.is_open());
    // Names are cut to 12 characters, so a rename that had been accepted would have left exactly
    // 12 of the x's.
    EXPECT_NE(remote->name_of_device(100).size(), 12u);
}

TEST_F(HostileFixture, DeeplyNestedJsonIsNoMessage) {
    start();
    Phone& p = join("a");
    std::string deep = std::string(200, '[') + std::string(200, ']');
    // Without the nested "x" this would be a valid press of "a", so an event here would mean the
    // text was parsed after all. The second message is the bare nesting.
    p.ws.send_text(R"({"t":"b","b":"a","p":1,"x":)" + deep + "}");
    p.ws.send_text(deep);
    settle();
    frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(remote->controllers().size(), 1u);
}

TEST_F(HostileFixture, FloodOfMessagesIsTakenAtMostSixtyFourAFrameAndOthersAreStillServed) {
    start();
    eng::WsOptions big_queue;
    // 100000 messages of 23 characters are about 2.3 MB of text, which has to fit in the client's
    // queue because the loop below sends it without running frames.
    big_queue.max_queue_bytes = 8u << 20;
    Phone& flood = join("flood");
    Phone& other = join("other");
    (void)flood;
    // A fresh client with a large queue sends the flood; the first one only makes the slot order.
    phones.push_back(std::make_unique<Phone>(ctx));
    Phone& f = *phones.back();
    ASSERT_FALSE(f.ws.connect("ws://127.0.0.1:8081/", big_queue));
    ASSERT_TRUE(frames_until([&] { return f.ws.is_open(); }));
    // The same id takes over the slot of the first "flood" connection, so the flood still arrives
    // as device 100.
    f.hello("flood");
    ASSERT_TRUE(frames_until([&] { return f.has("welcome"); }));
    events.clear();
    const std::string press = R"({"t":"b","b":"a","p":1})", lift = R"({"t":"b","b":"a","p":0})";
    // Press and lift alternate because a repeated press of a held button gives no event; this way
    // each message taken shows up in the count.
    for (int i = 0; i < 100000; ++i) ASSERT_FALSE(f.ws.send_text(i % 2 ? lift : press)) << i;
    other.press("x", 1);
    bool served = false;
    // At 64 messages a frame, 400 rounds get through at most 25600 of the 100000, so the other
    // phone must be served while the flood is still waiting.
    for (int round = 0; round < 400 && !served; ++round) {
        // Cleared in each round, so that from_flood counts one frame only.
        events.clear();
        settle(1);
        frame();
        size_t from_flood = 0;
        for (auto& e : events) {
            if (e.device == 100) ++from_flood;
            if (e.device == 101) served = true;
        }
        ASSERT_LE(from_flood, size_t(REMOTE_MESSAGES_PER_FRAME));
    }
    EXPECT_TRUE(served);
}

TEST_F(HostileFixture, PhoneThatNeverReadsIsDropped) {
    start();
    eng::test::RawClient raw(8081, 2048);
    ASSERT_TRUE(raw.send_all(upgrade("")));
    // Reads just the handshake answer; from here on nothing is read from this socket.
    answer(this, raw, "\r\n\r\n");
    ASSERT_TRUE(raw.send_all(text_frame(R"({"t":"hello","id":"deaf"})")));
    ASSERT_TRUE(frames_until([&] { return remote->controllers().size() == 1; }));
    int rounds = 0;
    // The bound of 2000 rounds lets the test fail instead of hanging if the phone is never
    // dropped.
    while (!remote->controllers().empty() && rounds < 2000) {
        // The only controller has slot 0 and so device 100. Each round adds 200 messages that the
        // client leaves unread.
        for (int i = 0; i < 200; ++i) remote->buzz(100, 100);
        raw.send_all(text_frame(R"({"t":"ping"})"));  // it stays alive, it only never reads
        frame();
        ++rounds;
    }
    EXPECT_TRUE(remote->controllers().empty()) << "after " << rounds << " rounds";
}

TEST_F(HostileFixture, ConnectionsWithoutHelloAreBoundedPerAddressAndInAll) {
    start();
    std::vector<std::unique_ptr<eng::test::RawClient>> same;
    // These connect from one address and send nothing, not even the upgrade request.
    for (int i = 0; i < 20; ++i) same.push_back(std::make_unique<eng::test::RawClient>(8081));
    for (int i = 0; i < 10; ++i) {
        settle(2);
        frame();
    }
    EXPECT_EQ(remote->pending_count(), REMOTE_MAX_PENDING_PER_ADDRESS);
    size_t ended = 0;
    for (auto& c : same) {
        bool end = false;
        // A refused connection reports its end here; one that is still pending just has nothing to
        // read.
        c->receive(16, 20, &end);
        if (end) ++ended;
    }
    EXPECT_EQ(ended, 20 - REMOTE_MAX_PENDING_PER_ADDRESS);

    // From many addresses the whole list is bounded too.
    std::vector<int> fds;
    for (int host = 2; host < 8; ++host)
        for (int i = 0; i < 4; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(0x7F000000u | uint32_t(host));
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(8081);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
            fds.push_back(fd);
        }
    for (int i = 0; i < 10; ++i) {
        settle(2);
        frame();
    }
    EXPECT_EQ(remote->pending_count(), REMOTE_MAX_PENDING);
    // Closed only after the count, since a closed connection would no longer be pending.
    for (int fd : fds) ::close(fd);
    // A real phone still gets in once the idle ones are gone.
    clock_ms += REMOTE_HELLO_MS + 1;
    frame();
    // Slot 0 is still free because a connection takes no slot before its hello.
    EXPECT_EQ(slot_of(join("real")), 0);
}

TEST_F(HostileFixture, TwoTabsWithOneIdTheOlderGetsReplaced) {
    start();
    Phone& a = join("tab");
    Phone& b = join("tab");
    // The close has to travel to the older client, which takes some frames.
    EXPECT_TRUE(frames_until([&] { return a.ws.state() == eng::WsState::closed; }));
    EXPECT_EQ(a.ws.close_code(), REMOTE_CLOSE_REPLACED);
    EXPECT_TRUE(b.ws.is_open());
    EXPECT_EQ(slot_of(b), 0);
}

TEST_F(HostileFixture, NamesAndKindsAreCutByCharactersAndKeptOnOneLine) {
    eng::Log::Capture log;
    start();
    Phone& p = open_phone();
    // The name has 14 characters in 44 bytes, so a cut by bytes would give a different result. The
    // line break in the kind tries to start a log line that looks like the service's own.
    p.send({{"t", "hello"},
            {"id", std::string(60, 'i') + "é"},
            {"name", "éééééé😀😀😀😀😀😀😀😀"},
            {"kind", "web\n[remote] controller 5 weg"}});
    ASSERT_TRUE(frames_until([&] { return p.has("welcome"); }));
    // Cut to 12 characters, six letters and six emoji, and put in capitals.
    EXPECT_EQ(remote->name_of_device(100), "ÉÉÉÉÉÉ😀😀😀😀😀😀");
    // The line break is taken out and 16 characters are kept: 3 for "web", 8 for "[remote]", a
    // space and "cont".
    EXPECT_EQ(remote->controllers()[0].kind, "web[remote] cont");
    for (const std::string& line : log.texts(eng::Log::Channel::Info))
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_FALSE(log.contains("controller 5 weg"));
}

TEST_F(HostileFixture, HandlerThatStopsTheServiceMidFrame) {
    start();
    // Joined before the handler is connected, so the handler first runs for the second phone.
    join("a");
    Phone& b = open_phone();
    int calls = 0;
    // The signal comes while the service is working through a frame, so stop() takes the
    // controllers away under the code that is handling b's messages. The press behind the hello
    // may already be waiting too.
    remote->controllers_changed.connect([&] {
        ++calls;
        remote->stop();
    });
    b.hello("b");
    b.press("a", 1);
    EXPECT_TRUE(frames_until([&] { return !remote->running(); }));
    EXPECT_TRUE(remote->controllers().empty());
    // Frames after the stop must do no harm either.
    for (int i = 0; i < 5; ++i) frame();
    // At least one: the test leaves open whether stop() signals the change again.
    EXPECT_GE(calls, 1);
}

TEST_F(HostileFixture, BusyPortMakesStartFailWithAWarning) {
    eng::TcpListener squatter(ctx);
    // listen returns an error value, so false means the port is now taken.
    ASSERT_FALSE(squatter.listen(8081));
    eng::Log::Capture log;
    remote = std::make_unique<Remote>(hooks());
    EXPECT_FALSE(remote->start());
    EXPECT_FALSE(remote->running());
    // Two codes for two ports: only 8081 is occupied, so the first is 0.
    EXPECT_TRUE(log.contains("Remote: ports busy (0/" + std::to_string(EADDRINUSE) + ")"));
    squatter.close();
    // The same object can be started again, so the failed attempt must not keep anything that
    // blocks the next.
    EXPECT_TRUE(remote->start());
}

}  // namespace pf::test
