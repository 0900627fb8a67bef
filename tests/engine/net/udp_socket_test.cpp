/*
 * Exercises the UDP socket on loopback: datagrams on both address families, the port given by a
 * first send, broadcasting, and failures that must not spoil later traffic. Receiving never waits
 * and returns empty when nothing is there, so the fixture's helper repeats it until a datagram or
 * the time limit comes. Answers go to the address and port found in the received datagram. Cases
 * that could send beyond loopback run only in a private namespace.
 */
#include "engine/net/udp_socket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "engine/net/net_error.h"
#include "net_test_support.h"

namespace {

using eng::Datagram;
using eng::IpFamily;
using eng::UdpSocket;

class Udp : public eng::test::NetnsTest {
  protected:
    // Takes one datagram and leaves later ones waiting for the next call. Empty after ms
    // milliseconds without any.
    std::optional<Datagram> wait_datagram(UdpSocket& s, int ms = 2000) {
        std::optional<Datagram> got;
        eng::test::wait_until([&] { return (got = s.receive_from()).has_value(); }, ms);
        return got;
    }
};

TEST_F(Udp, DatagramsBothWaysOnEachFamily) {
    struct Case {
        const char* name;
        IpFamily family;
        const char* loopback;
    } cases[] = {{"ipv4", IpFamily::v4, "127.0.0.1"}, {"ipv6", IpFamily::v6, "::1"}};
    for (const auto& c : cases) {
        // A container without IPv6 should skip this family, not fail the test.
        if (c.family == IpFamily::v6 && !eng::test::ipv6_loopback_usable()) {
            std::printf("%s left out: ::1 cannot be bound here\n", c.name);
            continue;
        }
        UdpSocket a(ctx), b(ctx);
        ASSERT_FALSE(a.bind(0, c.family)) << c.name;
        ASSERT_FALSE(b.bind(0, c.family)) << c.name;
        ASSERT_NE(a.local_port(), 0) << c.name;

        ASSERT_FALSE(a.send_to("ping", c.loopback, b.local_port())) << c.name;
        auto at_b = wait_datagram(b);
        ASSERT_TRUE(at_b) << c.name;
        EXPECT_EQ(std::string(at_b->bytes.begin(), at_b->bytes.end()), "ping") << c.name;
        EXPECT_EQ(at_b->address, c.loopback) << c.name;
        // The sender's port must be reported exactly, since the answer below is addressed with it.
        EXPECT_EQ(at_b->port, a.local_port()) << c.name;

        // Answer to whoever asked, as a game host answers a probe.
        std::vector<uint8_t> answer = {0, 1, 2, 255};
        ASSERT_FALSE(b.send_to(answer, at_b->address, at_b->port)) << c.name;
        auto at_a = wait_datagram(a);
        ASSERT_TRUE(at_a) << c.name;
        EXPECT_EQ(at_a->bytes, answer) << c.name;
        EXPECT_FALSE(a.receive_from()) << c.name << ": one datagram sent, one taken";
    }
}

TEST_F(Udp, UnboundSocketSendsFromAPortAndHearsTheAnswer) {
    UdpSocket listener(ctx), asker(ctx);
    ASSERT_FALSE(listener.bind(0));
    // Opening does not choose a port: local_port() stays 0 until the first send, when the kernel
    // assigns one. That port then receives the answer without any bind().
    ASSERT_FALSE(asker.open());
    EXPECT_FALSE(asker.receive_from());
    EXPECT_EQ(asker.local_port(), 0);
    ASSERT_FALSE(asker.send_to("probe", "127.0.0.1", listener.local_port()));
    EXPECT_NE(asker.local_port(), 0);
    auto probe = wait_datagram(listener);
    ASSERT_TRUE(probe);
    ASSERT_FALSE(listener.send_to("game", probe->address, probe->port));
    EXPECT_TRUE(wait_datagram(asker));
}

TEST_F(Udp, BroadcastNeedsTheFlagAndComesFromLoopback) {
    // Outside our namespace a broadcast would leave through the machine's real interfaces.
    if (!own_netns()) GTEST_SKIP() << eng::test::NEEDS_OWN_NETNS;
    UdpSocket listener(ctx), announcer(ctx);
    ASSERT_FALSE(listener.bind(0));
    ASSERT_FALSE(announcer.bind(0));
    EXPECT_FALSE(announcer.broadcast());

    // Linux refuses a send to the broadcast address with EACCES unless the socket has asked for
    // broadcasting.
    auto refused = announcer.send_to("game", "255.255.255.255", listener.local_port());
    EXPECT_EQ(eng::error_number(refused), EACCES);

    ASSERT_FALSE(announcer.set_broadcast(true));
    EXPECT_TRUE(announcer.broadcast());
    ASSERT_FALSE(announcer.send_to("game", "255.255.255.255", listener.local_port()));
    auto heard = wait_datagram(listener);
    ASSERT_TRUE(heard);
    // The source address shows that the broadcast went out through loopback.
    EXPECT_EQ(heard->address, "127.0.0.1");
    EXPECT_EQ(heard->port, announcer.local_port());

    ASSERT_FALSE(announcer.set_broadcast(false));
    EXPECT_FALSE(announcer.broadcast());
}

TEST_F(Udp, FlagSurvivesBindAfterOpen) {
    UdpSocket s(ctx);
    ASSERT_FALSE(s.open());
    ASSERT_FALSE(s.set_broadcast(true));
    // Binding a socket that is already open must not lose options set before it.
    ASSERT_FALSE(s.bind(0));
    EXPECT_TRUE(s.broadcast());
}

TEST_F(Udp, FailedSendsReturnAnErrorAndLeaveTheSocketWorking) {
    UdpSocket s(ctx), peer(ctx);
    ASSERT_FALSE(s.bind(0));
    ASSERT_FALSE(peer.bind(0));
    // One byte above the largest payload the class accepts.
    std::string big(UdpSocket::MAX_DATAGRAM + 1, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        const char* address;
        uint16_t port;
        // Errors from the kernel keep their system number, while bad addresses and oversized
        // payloads carry the library's own codes.
        std::error_code want;
    } cases[] = {
        {"no_route", "x", "10.1.2.3", 7778, {ENETUNREACH, std::system_category()}},
        {"port_zero", "x", "127.0.0.1", 0, {EINVAL, std::system_category()}},
        {"not_an_address", "x", "127.0.0", 7778, eng::NetErrc::bad_address},
        {"ipv6_on_ipv4", "x", "::1", 7778, eng::NetErrc::bad_address},
        {"over_datagram_size", big, "127.0.0.1", 7778, eng::NetErrc::too_large},
    };
    for (const auto& c : cases) {
        // Only our namespace guarantees 10.1.2.3 has no route; elsewhere the datagram could go out.
        if (c.want == std::error_code{ENETUNREACH, std::system_category()} && !own_netns()) continue;
        EXPECT_EQ(s.send_to(c.bytes, c.address, c.port), c.want) << c.name;
        // A good send follows each failure, to show that the error does not stick to the socket.
        // The peer takes its datagram at once, so each case starts with nothing waiting.
        ASSERT_FALSE(s.send_to("still", "127.0.0.1", peer.local_port())) << c.name;
        EXPECT_TRUE(wait_datagram(peer)) << c.name;
    }
    // A closed socket reports not_open on sending and simply returns nothing on receiving.
    s.close();
    EXPECT_EQ(s.send_to("x", "127.0.0.1", peer.local_port()), eng::NetErrc::not_open);
    EXPECT_FALSE(s.receive_from());
}

TEST_F(Udp, TakenPortIsReportedTaken) {
    for (IpFamily family : {IpFamily::v4, IpFamily::v6}) {
        if (family == IpFamily::v6 && !eng::test::ipv6_loopback_usable()) continue;
        UdpSocket first(ctx), second(ctx);
        ASSERT_FALSE(first.bind(0, family));
        // The second bind uses the same family as the first, so both compete for the same port.
        auto ec = second.bind(first.local_port(), family);
        EXPECT_EQ(eng::error_number(ec), EADDRINUSE);
        // A failed bind must not leave a half-ready socket open.
        EXPECT_FALSE(second.is_open());
        EXPECT_FALSE(second.is_bound());
    }
}

TEST_F(Udp, RefusedEarlierSendDoesNotHideTheNextDatagram) {
    UdpSocket s(ctx), gone(ctx), peer(ctx);
    ASSERT_FALSE(gone.bind(0));
    uint16_t gone_port = gone.local_port();
    // Closing frees the port while its number is kept as a target where nobody listens.
    gone.close();
    ASSERT_FALSE(s.bind(0));
    ASSERT_FALSE(peer.bind(0));
    // The closed port answers with ICMP, which Linux hands to the next receive as an error.
    ASSERT_FALSE(s.send_to("x", "127.0.0.1", gone_port));
    ASSERT_FALSE(peer.send_to("real", "127.0.0.1", s.local_port()));
    // The pending error may use up a receive attempt, but the real datagram must still come out
    // within the wait.
    auto got = wait_datagram(s);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(got->bytes.begin(), got->bytes.end()), "real");
}

}  // namespace
