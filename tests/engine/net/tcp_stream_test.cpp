/*
 * Drives the TCP listener and stream over loopback through connecting, talking both ways, bounded
 * accepting, queued writes and a departing peer. The calls return at once and work moves on only
 * when the context or stream is polled, read or accepted from, so the tests repeat those calls in
 * wait_until and then check the state. RawClient takes the peer's part where it must read slowly,
 * read nothing or vanish. An error code that converts to false means success, hence the many
 * ASSERT_FALSE lines.
 */
#include "engine/net/tcp_stream.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/net/net_error.h"
#include "net_test_support.h"

namespace {

using eng::TcpListener;
using eng::TcpStream;
using eng::test::RawClient;
using eng::test::wait_until;

class Tcp : public eng::test::NetnsTest {
  protected:
    void SetUp() override {
        NetnsTest::SetUp();
        // Port 0 lets the system pick a free port, so tests ask local_port() for the real one.
        ASSERT_FALSE(listener.listen(0));
    }
    // Retries accept() until it yields a connected stream. On time-out the last, unconnected
    // stream is returned, so the status tells the caller whether it worked.
    TcpStream accept_one() {
        TcpStream s(ctx);
        wait_until([&] {
            s = listener.accept();
            return s.status() == TcpStream::Status::connected;
        });
        return s;
    }
    // connect() only starts the attempt; polling the context finishes it. The wait ends on success
    // and failure alike. No accept is needed first, because the kernel completes the handshake for
    // a listening port by itself.
    TcpStream connect_one() {
        TcpStream c(ctx);
        EXPECT_FALSE(c.connect("127.0.0.1", listener.local_port()));
        wait_until([&] {
            ctx.poll();
            return c.status() != TcpStream::Status::connecting;
        });
        return c;
    }
    // ctx belongs to the base class, so it is built before the listener and outlives it.
    TcpListener listener{ctx};
};

TEST_F(Tcp, ConnectAcceptAndTalkBothWays) {
    TcpStream client = connect_one();
    ASSERT_EQ(client.status(), TcpStream::Status::connected);
    TcpStream server = accept_one();
    ASSERT_EQ(server.status(), TcpStream::Status::connected);
    EXPECT_EQ(server.remote_address(), "127.0.0.1");
    EXPECT_EQ(server.remote_port(), client.local_port());
    EXPECT_FALSE(server.set_no_delay(true));

    ASSERT_FALSE(client.write("GET / HTTP/1.1\r\n\r\n"));
    std::string got;
    // TCP may deliver the request in pieces, so read_available appends to got until all 18 bytes
    // (14 of text, 4 of line ends) are there.
    wait_until([&] { return server.read_available(got), got.size() >= 18; });
    EXPECT_EQ(got, "GET / HTTP/1.1\r\n\r\n");
    ASSERT_FALSE(server.write("HTTP/1.1 200 OK\r\n\r\n"));
    std::string answer;
    wait_until([&] { return client.read_available(answer), answer.size() >= 19; });
    EXPECT_EQ(answer, "HTTP/1.1 200 OK\r\n\r\n");
}

TEST_F(Tcp, TakenPortFailsWithTheErrorNumber) {
    TcpListener second(ctx);
    auto ec = second.listen(listener.local_port());
    EXPECT_EQ(eng::error_number(ec), EADDRINUSE);
    EXPECT_FALSE(second.is_listening());
}

TEST_F(Tcp, ConnectToNobodyEndsInError) {
    // Listening and closing again yields a port number that nobody serves.
    TcpListener gone(ctx);
    ASSERT_FALSE(gone.listen(0));
    uint16_t port = gone.local_port();
    gone.close();
    TcpStream c(ctx);
    // A refused connection is not known yet at this point; it shows up as a status change during
    // polling. A malformed address, by contrast, is reported by connect() itself.
    ASSERT_FALSE(c.connect("127.0.0.1", port));
    EXPECT_EQ(c.status(), TcpStream::Status::connecting);
    wait_until([&] { return ctx.poll(), c.status() != TcpStream::Status::connecting; });
    EXPECT_EQ(c.status(), TcpStream::Status::error);
    EXPECT_EQ(eng::error_number(c.last_error()), ECONNREFUSED);
    EXPECT_EQ(c.connect("not an address", port), eng::NetErrc::bad_address);
}

TEST_F(Tcp, AcceptTakesABoundedNumberPerCall) {
    std::vector<std::unique_ptr<RawClient>> clients;
    // Each constructor blocks until connected, so all five wait in the backlog before the first
    // accept. With a limit of 2 they come out in at least three calls, such as 2, 2 and 1.
    for (int i = 0; i < 5; ++i) clients.push_back(std::make_unique<RawClient>(listener.local_port()));
    std::vector<TcpStream> taken;
    wait_until([&] {
        auto some = listener.accept_some(2);
        EXPECT_LE(some.size(), 2u);
        for (auto& s : some) taken.push_back(std::move(s));
        return taken.size() == 5;
    });
    EXPECT_EQ(taken.size(), 5u);
    // With nobody waiting, accept() hands back an idle stream rather than an error.
    EXPECT_EQ(listener.accept().status(), TcpStream::Status::none);
}

// A page answer must reach a phone that reads slowly through a small window, even when the phone sent
// more than its request and the server closes right after its answer left the queue.
TEST_F(Tcp, AnswerArrivesWholeAtASlowReaderThatSentExtraBytes) {
    RawClient phone(listener.local_port(), 1024);
    ASSERT_TRUE(phone.connected());
    TcpStream server = accept_one();
    ASSERT_EQ(server.status(), TcpStream::Status::connected);
    ASSERT_TRUE(phone.send_all("GET / HTTP/1.1\r\n\r\n"));
    std::string request;
    wait_until([&] { return server.read_available(request), request.size() >= 18; });
    ASSERT_EQ(request, "GET / HTTP/1.1\r\n\r\n");
    // Linux answers a close with unread input by a reset, which can destroy data still on its way
    // to the peer. These 300 bytes set up exactly that situation.
    ASSERT_TRUE(phone.send_all(std::string(300, 'e')));  // left unread by the server

    std::string answer;
    for (int i = 0; i < 15000; ++i) answer.push_back(static_cast<char>('a' + i % 26));
    // A small send buffer too, so the queue has to carry the answer over several polls.
    int small = 2048;
    ::setsockopt(phone.fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ASSERT_FALSE(server.write(answer));
    // The answer may still be queued here, so the end of sending has to come after the queued
    // bytes, not cut them off.
    server.shutdown_send();

    std::string received;
    bool ended = false;
    int err = 0;
    bool closed_server = false;
    wait_until(
        [&] {
            server.poll();
            // An empty queue only means the kernel has taken the bytes; the phone may not have
            // read them yet. Closing at this moment must still let them arrive.
            if (!closed_server && server.queued_bytes() == 0) {
                server.close();
                closed_server = true;
            }
            // At 100 bytes a round, 15000 bytes need at least 150 rounds, which is why the wait
            // gets 8 seconds.
            received += phone.receive(100, 5, &ended, &err);  // slow: 100 bytes a round
            return ended;
        },
        8000);
    EXPECT_TRUE(closed_server);
    EXPECT_EQ(err, 0) << "the server's close reset the connection";
    EXPECT_EQ(received.size(), answer.size());
    EXPECT_TRUE(received == answer);
}

TEST_F(Tcp, QueueCarriesPartialWritesAndRefusesOverItsCap) {
    RawClient reader(listener.local_port(), 1024);
    TcpStream server = accept_one();
    // The cap holds four blocks of 16 KiB.
    server.set_queue_cap(64 * 1024);
    std::string block(16 * 1024, 'q');
    int written = 0;
    std::error_code last;
    // A reader that takes nothing: the kernel buffers fill, then the queue, then writes are refused.
    for (int i = 0; i < 2000 && !last; ++i) {
        last = server.write(block);
        // Only accepted blocks are counted. A refused block must leave nothing in the queue, or
        // the total read below would exceed the expected size.
        if (!last) ++written;
    }
    EXPECT_EQ(last, eng::NetErrc::queue_full);
    EXPECT_GT(server.queued_bytes(), 0u);
    EXPECT_LE(server.queued_bytes(), 64u * 1024);
    // A full queue refuses the write but leaves the connection usable.
    EXPECT_EQ(server.status(), TcpStream::Status::connected);

    // Draining on the reader's side lets later polls move the queue out.
    size_t total = 0;
    size_t expected = static_cast<size_t>(written) * block.size();
    wait_until(
        [&] {
            server.poll();
            // The bound on reads gives server.poll() its turn again; a zero wait returns empty as
            // soon as nothing is ready.
            for (int i = 0; i < 64; ++i) {
                size_t n = reader.receive(65536, 0).size();
                if (n == 0) break;
                total += n;
            }
            return total == expected;
        },
        8000);
    EXPECT_EQ(total, expected);
    EXPECT_EQ(server.queued_bytes(), 0u);
}

TEST_F(Tcp, PeerThatLeavesIsSeen) {
    auto peer = std::make_unique<RawClient>(listener.local_port());
    TcpStream server = accept_one();
    ASSERT_TRUE(peer->send_all("last words"));
    peer.reset();
    std::string got;
    // Bytes sent before the peer closed must still be delivered, so reading goes on until the end
    // itself is seen.
    wait_until([&] { return server.read_available(got), server.peer_closed(); });
    EXPECT_TRUE(server.peer_closed());
    EXPECT_EQ(got, "last words");
    // Writing to a vanished peer ends in an error value sooner or later, never in a signal.
    std::error_code ec;
    // The first write after the peer closed usually succeeds, because the kernel learns of the
    // loss only from the peer's reset. Hence the repeated attempts.
    wait_until([&] {
        ec = server.write("anyone?");
        server.poll();
        return ec || server.status() == TcpStream::Status::error;
    });
    EXPECT_TRUE(ec || server.status() == TcpStream::Status::error);
}

TEST_F(Tcp, DroppingAConnectingStreamIsSafe) {
    {
        // The stream is destroyed while its connect is under way; the polls after this block must
        // not reach the dead object.
        TcpStream c(ctx);
        ASSERT_FALSE(c.connect("127.0.0.1", listener.local_port()));
    }
    for (int i = 0; i < 50; ++i) ctx.poll();
    TcpStream never(ctx);
    EXPECT_EQ(never.write("x"), eng::NetErrc::not_open);
    EXPECT_EQ(never.read_available(*std::make_unique<std::string>()), 0u);
}

}  // namespace
