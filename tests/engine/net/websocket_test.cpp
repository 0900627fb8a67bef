/*
 * Tests WebSocket client and server connections against each other and against raw sockets that
 * send what a proper client would not. Both ends run in one thread on a shared context, so a
 * handshake, frame, close or deadline advances only while the tests pump that context. The fixture
 * connects first, accepts the TCP stream, wraps it in a connection and pumps until both sides
 * leave the connecting state. The tests then check states, errors, close codes and limits, and
 * that messages received before an ending can still be read.
 */
#include "engine/net/websocket.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/net/net_error.h"
#include "engine/net/tcp_stream.h"
#include "net_test_support.h"

namespace {

using eng::TcpListener;
using eng::TcpStream;
using eng::WebSocketClient;
using eng::WebSocketConnection;
using eng::WsOptions;
using eng::WsState;
using eng::test::RawClient;
using eng::test::wait_until;

// Ends with the blank line and nothing after it, so whatever a test sends next is read as frame
// data.
const char* const UPGRADE =
    "GET /pad HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

// One client frame as a browser would send it: final, masked with a fixed key.
std::string frame(uint8_t opcode, const std::string& payload, bool masked = true) {
    std::string out;
    // The top bit marks the final frame of a message; a text frame (opcode 1) thus starts with
    // 0x81.
    out.push_back(static_cast<char>(0x80 | opcode));
    uint8_t mask_bit = masked ? 0x80 : 0;
    if (payload.size() < 126) {
        out.push_back(static_cast<char>(mask_bit | payload.size()));
    } else {
        // Lengths from 126 up go into two extra bytes, high byte first: 200 bytes give 0xFE 0x00
        // 0xC8 in a masked frame. The longer 64-bit form is not built here, so payloads must stay
        // below 65536 bytes.
        out.push_back(static_cast<char>(mask_bit | 126));
        out.push_back(static_cast<char>(payload.size() >> 8));
        out.push_back(static_cast<char>(payload.size() & 0xff));
    }
    const uint8_t key[4] = {0x12, 0x34, 0x56, 0x78};
    // An unmasked frame leaves out the key as well as the mask bit, so the payload follows the
    // length directly.
    if (masked) out.append(reinterpret_cast<const char*>(key), 4);
    // Each byte is XORed with the key byte at its position modulo 4: "hi" (0x68 0x69) becomes 0x7A
    // 0x5D.
    for (size_t i = 0; i < payload.size(); ++i)
        out.push_back(static_cast<char>(masked ? payload[i] ^ key[i % 4] : payload[i]));
    return out;
}

class Ws : public eng::test::NetnsTest {
  protected:
    void SetUp() override {
        NetnsTest::SetUp();
        ASSERT_FALSE(listener.listen(0));
        // Keeps a trailing slash, which open_pair cuts off before adding its own path.
        url = "ws://127.0.0.1:" + std::to_string(listener.local_port()) + "/";
    }

    // Polls the context, then asks done, until it holds or ms milliseconds pass. One poll serves
    // both ends, as they share ctx. done runs many times and may itself collect data, so it has to
    // tolerate being repeated.
    bool pump(const std::function<bool()>& done, int ms = 3000) {
        return wait_until([&] { return ctx.poll(), done(); }, ms);
    }

    // Waits for a TCP connection and hands it over to a new server-side WebSocket. Returns null if
    // nobody connected in time. The handshake is not finished yet; it needs further polling by the
    // caller.
    std::unique_ptr<WebSocketConnection> accept_ws(WsOptions options = {}, eng::WsDecider decider = {}) {
        TcpStream s(ctx);
        pump([&] { return (s = listener.accept()).status() == TcpStream::Status::connected; });
        if (s.status() != TcpStream::Status::connected) return nullptr;
        return std::make_unique<WebSocketConnection>(std::move(s), options, std::move(decider));
    }

    // Owns both ends of one connection. server is null when no TCP connection arrived.
    struct Pair {
        std::unique_ptr<WebSocketClient> client;
        std::unique_ptr<WebSocketConnection> server;
    };
    // Returns once both ends have finished the handshake, whether it opened or was refused, so
    // callers check the state themselves. The same options apply to both ends.
    Pair open_pair(WsOptions options = {}, eng::WsDecider decider = {}, const std::string& path = "/") {
        Pair p{std::make_unique<WebSocketClient>(ctx), nullptr};
        std::string target = url.substr(0, url.size() - 1) + path;
        EXPECT_FALSE(p.client->connect(target, options));
        p.server = accept_ws(options, std::move(decider));
        if (!p.server) return p;
        pump([&] {
            return p.client->state() != WsState::connecting && p.server->state() != WsState::connecting;
        });
        return p;
    }

    // A raw peer past the handshake, for frames no well-behaved client sends.
    std::unique_ptr<WebSocketConnection> raw_upgrade(RawClient& raw, WsOptions options = {}) {
        // The request can be sent before the accept because the kernel holds it until the server
        // reads.
        EXPECT_TRUE(raw.send_all(UPGRADE));
        auto server = accept_ws(options);
        std::string answer;
        // The read must not wait: the server runs in this same thread and could not answer while
        // the raw client blocks.
        pump([&] { return (answer += raw.receive(4096, 0)).find("\r\n\r\n") != std::string::npos; });
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(answer.rfind("HTTP/1.1 101", 0), 0u) << answer;
        if (server) {
            EXPECT_EQ(server->state(), WsState::open);
        }
        return server;
    }

    TcpListener listener{ctx};
    std::string url;
};

TEST_F(Ws, TextAndBinaryFramesBothWays) {
    eng::WsRequest seen;
    // The decider sees the request during the handshake; returning 0 accepts it. The request is
    // copied so it can be examined afterwards.
    auto p = open_pair(
        {}, [&](const eng::WsRequest& r) { return seen = r, 0; }, "/pad?slot=1");
    ASSERT_EQ(p.client->state(), WsState::open);
    ASSERT_EQ(p.server->state(), WsState::open);
    EXPECT_EQ(seen.target, "/pad?slot=1");
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.header("host"), "127.0.0.1:" + std::to_string(listener.local_port()));
    EXPECT_FALSE(seen.has_header("Origin")) << "the client sends no Origin";
    EXPECT_EQ(p.server->request().target, "/pad?slot=1");
    EXPECT_EQ(p.server->remote_address(), "127.0.0.1");

    ASSERT_FALSE(p.client->send_text("{\"t\":\"hello\"}"));
    // The explicit length is needed because the payload begins with a zero byte, where a plain C
    // string would end.
    ASSERT_FALSE(p.client->send_binary(std::string("\0\1\2", 3)));
    std::vector<eng::WsMessage> at_server;
    // receive() gives one message per call, so each round takes everything that has arrived.
    pump([&] {
        while (auto m = p.server->receive()) at_server.push_back(*m);
        return at_server.size() == 2;
    });
    ASSERT_EQ(at_server.size(), 2u);
    EXPECT_TRUE(at_server[0].text);
    EXPECT_EQ(at_server[0].data, "{\"t\":\"hello\"}");
    EXPECT_FALSE(at_server[1].text);
    EXPECT_EQ(at_server[1].data, std::string("\0\1\2", 3));

    ASSERT_FALSE(p.server->send_text("{\"t\":\"welcome\"}"));
    std::optional<eng::WsMessage> at_client;
    pump([&] { return (at_client = p.client->receive()).has_value(); });
    ASSERT_TRUE(at_client);
    EXPECT_TRUE(at_client->text);
    EXPECT_EQ(at_client->data, "{\"t\":\"welcome\"}");
    EXPECT_EQ(p.client->close_code(), 0) << "no code while open";
}

TEST_F(Ws, DeciderRefusesWithItsStatusOrAccepts) {
    struct Case {
        const char* name;
        int status;
        WsState want;
    } cases[] = {
        {"refused", 403, WsState::closed}, {"busy", 503, WsState::closed}, {"accepted", 0, WsState::open}};
    for (const auto& c : cases) {
        // A nonzero result is the HTTP status of the refusal, and both ends then finish closed
        // instead of open.
        auto p = open_pair({}, [&](const eng::WsRequest&) { return c.status; });
        ASSERT_TRUE(p.server) << c.name;
        EXPECT_EQ(p.client->state(), c.want) << c.name;
        EXPECT_EQ(p.server->state(), c.want) << c.name;
        if (c.want == WsState::closed) {
            EXPECT_EQ(p.client->error(), eng::NetErrc::refused) << c.name;
            EXPECT_EQ(p.server->error(), eng::NetErrc::refused) << c.name;
            // No close frame was exchanged, so the code is the one for an abnormal end.
            EXPECT_EQ(p.client->close_code(), eng::WS_CLOSE_ABNORMAL) << c.name;
            // Sending on a failed connection repeats the stored reason instead of a general
            // not_open.
            EXPECT_EQ(p.client->send_text("x"), eng::NetErrc::refused) << c.name;
        }
    }
}

TEST_F(Ws, RefusalCarriesTheStatusOnTheWire) {
    RawClient raw(listener.local_port());
    ASSERT_TRUE(raw.send_all(UPGRADE));
    TcpStream s(ctx);
    pump([&] { return (s = listener.accept()).status() == TcpStream::Status::connected; });
    WebSocketConnection server(std::move(s), {}, [](const eng::WsRequest&) { return 403; });
    std::string answer;
    bool ended = false;
    // Waiting for the end, not just the status line, also checks that the server hangs up after
    // refusing.
    pump([&] { return answer += raw.receive(4096, 0, &ended), ended; });
    EXPECT_EQ(answer.rfind("HTTP/1.1 403", 0), 0u) << answer;
    EXPECT_EQ(server.state(), WsState::closed);
}

TEST_F(Ws, CloseCodesRoundTrip) {
    struct Case {
        const char* name;
        bool client_closes;
        uint16_t code;
        const char* reason;
    } cases[] = {
        {"client_own_code", true, 4001, "bye"},
        {"server_going_away", false, 1001, "stop"},
        {"client_normal", true, 1000, ""},
    };
    for (const auto& c : cases) {
        auto p = open_pair();
        ASSERT_EQ(p.client->state(), WsState::open) << c.name;
        // The casts give both branches the common base type, so one test body covers a close from
        // either end.
        eng::WebSocket& closer = c.client_closes ? static_cast<eng::WebSocket&>(*p.client) : *p.server;
        eng::WebSocket& other = c.client_closes ? static_cast<eng::WebSocket&>(*p.server) : *p.client;
        ASSERT_FALSE(closer.send_text("last")) << c.name;
        closer.close(c.code, c.reason);
        // The closer stays in closing until the other end answers with its own close frame. It
        // accepts no new messages meanwhile, but the text sent just before must still go out.
        EXPECT_EQ(closer.state(), WsState::closing) << c.name;
        EXPECT_EQ(closer.send_text("too late"), eng::NetErrc::not_open) << c.name;
        pump([&] { return closer.state() == WsState::closed && other.state() == WsState::closed; });
        EXPECT_EQ(other.close_code(), c.code) << c.name;
        EXPECT_EQ(other.close_reason(), c.reason) << c.name;
        // The closer takes its final code from the answer, which repeats the code it sent.
        EXPECT_EQ(closer.close_code(), c.code) << c.name << ": the echo of the close";
        EXPECT_FALSE(closer.error()) << c.name;
        // Messages already received stay readable after the connection has closed.
        auto m = other.receive();
        ASSERT_TRUE(m) << c.name << ": what was sent before the close arrives";
        EXPECT_EQ(m->data, "last") << c.name;
    }
}

TEST_F(Ws, OversizedMessageClosesOnlyThatConnection) {
    auto big = open_pair();
    auto fine = open_pair();
    ASSERT_EQ(big.server->state(), WsState::open);
    ASSERT_EQ(fine.server->state(), WsState::open);
    // The default limit is inclusive: 65536 bytes pass and the 70000 of the next message do not.
    ASSERT_FALSE(big.client->send_text(std::string(64 * 1024, 'x')));  // exactly the limit passes
    ASSERT_FALSE(big.client->send_text(std::string(70 * 1000, 'x')));
    pump([&] { return big.server->state() == WsState::closed && big.client->state() == WsState::closed; });
    EXPECT_EQ(big.server->close_code(), eng::WS_CLOSE_TOO_BIG);
    EXPECT_EQ(big.server->error(), eng::NetErrc::too_large);
    // The client learns the reason from the server's close frame.
    EXPECT_EQ(big.client->close_code(), eng::WS_CLOSE_TOO_BIG);
    auto first = big.server->receive();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data.size(), 64u * 1024);

    // The second connection shares listener and context with the failed one and must not notice
    // its end.
    ASSERT_FALSE(fine.client->send_text("still there"));
    std::optional<eng::WsMessage> m;
    pump([&] { return (m = fine.server->receive()).has_value(); });
    ASSERT_TRUE(m);
    EXPECT_EQ(m->data, "still there");
    EXPECT_EQ(fine.server->state(), WsState::open);
}

TEST_F(Ws, PeerThatNeverReadsIsDroppedAtTheQueueCap) {
    RawClient raw(listener.local_port(), 1024);
    WsOptions options;
    options.max_queue_bytes = 64 * 1024;
    auto server = raw_upgrade(raw, options);
    ASSERT_TRUE(server);
    std::string block(16 * 1024, 's');
    std::error_code last;
    // Ends in the round where the connection closes, so last keeps the refusal that caused it.
    for (int i = 0; i < 5000 && server->state() == WsState::open; ++i) {
        last = server->send_text(block);
        ctx.poll();
        EXPECT_LE(server->queued_bytes(), options.max_queue_bytes);
    }
    EXPECT_EQ(last, eng::NetErrc::queue_full);
    // Unlike a bare TcpStream, which stays connected when its queue is full, the WebSocket gives
    // up on the peer and throws its queue away.
    EXPECT_EQ(server->state(), WsState::closed);
    EXPECT_EQ(server->close_code(), eng::WS_CLOSE_POLICY);
    EXPECT_EQ(server->error(), eng::NetErrc::queue_full);
    EXPECT_EQ(server->queued_bytes(), 0u);
}

TEST_F(Ws, ClientDeadlineAgainstAServerThatNeverAnswers) {
    WebSocketClient client(ctx);
    WsOptions options;
    options.handshake_ms = 300;
    auto started = std::chrono::steady_clock::now();
    ASSERT_FALSE(client.connect(url, options));
    EXPECT_EQ(client.state(), WsState::connecting);
    TcpStream silent(ctx);
    pump([&] {
        // Accepting stops once a stream is connected. Assigning a fresh empty stream over it would
        // drop the connection, and the client would see a hang-up instead of running into its
        // deadline.
        if (silent.status() != TcpStream::Status::connected) silent = listener.accept();
        return client.state() == WsState::closed;
    });
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    EXPECT_EQ(silent.status(), TcpStream::Status::connected) << "the server did accept";
    EXPECT_EQ(client.state(), WsState::closed);
    EXPECT_EQ(client.error(), eng::NetErrc::timed_out);
    // The lower bound leaves 10 ms for rounding. The upper one lies below the pump's own 3
    // seconds, so running out of pumping time cannot pass for the deadline.
    EXPECT_GE(ms, 290);
    EXPECT_LT(ms, 2000);
}

TEST_F(Ws, ServerDeadlineAgainstAClientThatNeverAsks) {
    // Connects but never sends a request, leaving only the server's handshake limit to end the
    // wait.
    RawClient raw(listener.local_port());
    WsOptions options;
    options.handshake_ms = 200;
    auto server = accept_ws(options);
    ASSERT_TRUE(server);
    pump([&] { return server->state() == WsState::closed; });
    EXPECT_EQ(server->error(), eng::NetErrc::timed_out);
}

TEST_F(Ws, ClientFailuresBeforeOpen) {
    TcpListener gone(ctx);
    ASSERT_FALSE(gone.listen(0));
    uint16_t port = gone.local_port();
    gone.close();
    WebSocketClient client(ctx);
    // The URL is fine, so connect() reports nothing; the refusal by the closed port arrives while
    // pumping.
    ASSERT_FALSE(client.connect("ws://127.0.0.1:" + std::to_string(port) + "/"));
    pump([&] { return client.state() == WsState::closed; });
    EXPECT_EQ(eng::error_number(client.error()), ECONNREFUSED);
    EXPECT_EQ(client.close_code(), eng::WS_CLOSE_ABNORMAL);

    // An unsupported scheme is turned down at once, and the client stays closed.
    EXPECT_EQ(client.connect("http://127.0.0.1/"), eng::NetErrc::bad_address);
    EXPECT_EQ(client.state(), WsState::closed);
    WebSocketClient never(ctx);
    EXPECT_EQ(never.state(), WsState::closed);
    EXPECT_EQ(never.send_text("x"), eng::NetErrc::not_open);
}

// Before the upgrade there is no WebSocket to close, so these cases end with the abnormal code.
// Bad frames after it end with the protocol code. Valid HTTP that asks for no upgrade counts as
// refused, not as a protocol error.
TEST_F(Ws, BadInputFromThePeerClosesTheConnection) {
    struct Case {
        const char* name;
        bool upgrade_first;
        std::string bytes;
        std::error_code want;
        uint16_t code;
    } cases[] = {
        {"not_http", false, "HELLO THERE\r\n\r\n", eng::NetErrc::protocol, eng::WS_CLOSE_ABNORMAL},
        {"plain_get", false, "GET / HTTP/1.1\r\nHost: x\r\n\r\n", eng::NetErrc::refused,
         eng::WS_CLOSE_ABNORMAL},
        {"huge_head", false, "GET / HTTP/1.1\r\nX-Pad: " + std::string(10000, 'p') + "\r\n\r\n",
         eng::NetErrc::too_large, eng::WS_CLOSE_ABNORMAL},
        {"unmasked_frame", true, frame(0x1, "hi", false), eng::NetErrc::protocol, eng::WS_CLOSE_PROTOCOL},
        {"reserved_opcode", true, frame(0x3, "hi"), eng::NetErrc::protocol, eng::WS_CLOSE_PROTOCOL},
        {"text_not_utf8", true, frame(0x1, "\xff\xfe"), eng::NetErrc::protocol, eng::WS_CLOSE_PROTOCOL},
    };
    WsOptions options;
    options.close_ms = 300;  // the peer never hangs up after our close frame
    for (const auto& c : cases) {
        RawClient raw(listener.local_port());
        std::unique_ptr<WebSocketConnection> server;
        if (c.upgrade_first) {
            server = raw_upgrade(raw, options);
            // Sent ahead of the bad bytes to prove that a later violation does not discard a
            // message already complete.
            ASSERT_TRUE(raw.send_all(frame(0x1, "good")));
        } else {
            server = accept_ws(options);
        }
        ASSERT_TRUE(server) << c.name;
        ASSERT_TRUE(raw.send_all(c.bytes)) << c.name;
        // In the frame cases the server first waits for a close answer that never comes, so
        // closing can take until the 300 ms set above run out.
        pump([&] { return server->state() == WsState::closed; });
        EXPECT_EQ(server->state(), WsState::closed) << c.name;
        EXPECT_EQ(server->error(), c.want) << c.name;
        EXPECT_EQ(server->close_code(), c.code) << c.name;
        if (c.upgrade_first) {
            auto m = server->receive();
            ASSERT_TRUE(m) << c.name << ": the good frame before the bad one is kept";
            EXPECT_EQ(m->data, "good") << c.name;
        }
    }
}

TEST_F(Ws, PeerVanishingMidFrameOrAtAnyTime) {
    {
        RawClient raw(listener.local_port());
        auto server = raw_upgrade(raw);
        ASSERT_TRUE(server);
        // The full frame has 208 bytes: 4 of header and length, 4 of key and 200 of payload. The
        // first 50 therefore hold the whole header but only 42 payload bytes.
        std::string half = frame(0x1, std::string(200, 'h')).substr(0, 50);
        ASSERT_TRUE(raw.send_all(half));
        raw.close();
        pump([&] { return server->state() == WsState::closed; });
        // The TCP connection ended without a close frame, which counts as abnormal however orderly
        // the socket itself was closed.
        EXPECT_EQ(server->close_code(), eng::WS_CLOSE_ABNORMAL);
        // The unfinished message must not be handed out as if it were complete.
        EXPECT_FALSE(server->receive());
    }
    {
        auto p = open_pair();
        ASSERT_EQ(p.server->state(), WsState::open);
        // Destroying the client without calling close() looks to the server like a peer that
        // vanished.
        p.client.reset();
        pump([&] { return p.server->state() == WsState::closed; });
        EXPECT_EQ(p.server->close_code(), eng::WS_CLOSE_ABNORMAL);
        // A later send repeats the stored error if there is one, and otherwise says not_open.
        EXPECT_EQ(p.server->send_text("x"), p.server->error() ? p.server->error() : eng::NetErrc::not_open);
    }
}

TEST_F(Ws, InboxIsBoundedAndReadingGoesOnWhenItIsTaken) {
    WsOptions options;
    // Far fewer than the 20 messages sent, so the server has to stop reading and leave the rest
    // waiting.
    options.max_inbox = 4;
    auto p = open_pair(options);
    for (int i = 0; i < 20; ++i) ASSERT_FALSE(p.client->send_text(std::to_string(i)));
    pump([&] { return p.server->waiting_messages() == 4; });
    // The condition never holds, so this just polls for 50 ms and gives an inbox without a limit
    // time to grow past 4.
    pump([] { return false; }, 50);
    EXPECT_EQ(p.server->waiting_messages(), 4u);
    std::vector<std::string> got;
    // Taking messages makes room, and the next polls read on. All 20 must arrive in order, with
    // none dropped while the inbox was full.
    pump([&] {
        while (auto m = p.server->receive()) got.push_back(m->data);
        return got.size() == 20;
    });
    ASSERT_EQ(got.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], std::to_string(i));
}

TEST(WsUrl, ReadsHostPortAndPath) {
    struct Case {
        const char* name;
        const char* url;
        // A missing port means 80 and a missing path means "/". Ports must be whole numbers from 1
        // to 65535, so "80a", 0 and 70000 give no result, and neither does a colon with nothing
        // after it.
        std::optional<eng::WsUrl> want;
    } cases[] = {
        {"full", "ws://192.168.1.20:8081/", eng::WsUrl{"192.168.1.20", 8081, "/"}},
        {"no_path", "ws://192.168.1.20:8081", eng::WsUrl{"192.168.1.20", 8081, "/"}},
        {"no_port", "ws://tafel.lan/pad", eng::WsUrl{"tafel.lan", 80, "/pad"}},
        {"ipv6", "ws://[::1]:9000/x", eng::WsUrl{"::1", 9000, "/x"}},
        {"capital_scheme", "WS://h:1/", eng::WsUrl{"h", 1, "/"}},
        {"wss_not_offered", "wss://h:1/", std::nullopt},
        {"http", "http://h/", std::nullopt},
        {"empty_host", "ws://:80/", std::nullopt},
        {"port_zero", "ws://h:0/", std::nullopt},
        {"port_too_big", "ws://h:70000/", std::nullopt},
        {"port_not_number", "ws://h:80a/", std::nullopt},
        {"empty_port", "ws://h:/", std::nullopt},
        {"user_info", "ws://me@h/", std::nullopt},
        {"open_bracket", "ws://[::1/", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = eng::parse_ws_url(c.url);
        // Stops on a mismatch, so past this point got and want are either both set or both empty
        // and the fields can be compared.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
        if (!got) continue;
        // The host is stored without the brackets that an IPv6 address needs in a URL: "[::1]"
        // becomes "::1".
        EXPECT_EQ(got->host, c.want->host) << c.name;
        EXPECT_EQ(got->port, c.want->port) << c.name;
        EXPECT_EQ(got->path, c.want->path) << c.name;
    }
}

}  // namespace
