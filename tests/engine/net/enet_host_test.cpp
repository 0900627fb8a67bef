/*
 * Exercises network hosts over loopback: every test gets a new server, and clients join it as
 * needed. The tests queue work, then pump the hosts involved until a condition holds. Pumping
 * files each event under its host, and the checks pick events out by type. Reading does not
 * consume them, so the counts are totals since the test began.
 */
#include "engine/net/enet_host.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>

#include "engine/net/net_error.h"
#include "net_test_support.h"

namespace {

using eng::EnetDelivery;
using eng::EnetEvent;
using eng::EnetHost;
using eng::EnetPeerId;
using eng::test::wait_until;

std::vector<uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

class Enet : public eng::test::NetnsTest {
  protected:
    // The base set-up runs before any socket is made. Port 0 leaves the choice of a free port to
    // the system, so clients have to ask local_port for it. The create calls return an error code,
    // which is why false means success.
    void SetUp() override {
        NetnsTest::SetUp();
        ASSERT_FALSE(server.create_server(0, 6, 2));
        ASSERT_NE(server.local_port(), 0);
    }

    // Services the hosts until done, keeping every event per host.
    bool pump(std::vector<EnetHost*> hosts, const std::function<bool()>& done, int ms = 3000,
              int rounds = 20000) {
        // done is tested after every listed host has had its turn, so it sees the events of the
        // whole round. Hosts left out of the list are not serviced meanwhile. The tests ignore the
        // returned value and assert on the events, so a wait that runs out shows up as a missing
        // event.
        return wait_until(
            [&] {
                for (size_t i = 0; i < hosts.size(); ++i)
                    for (auto& e : hosts[i]->service(64)) events[hosts[i]].push_back(std::move(e));
                return done();
            },
            ms, rounds);
    }
    // Returns copies, in order of arrival. A host without events gets an empty list here, since
    // the map's index operator inserts one.
    std::vector<EnetEvent> of(EnetHost& h, EnetEvent::Type type) {
        std::vector<EnetEvent> out;
        for (const auto& e : events[&h])
            if (e.type == type) out.push_back(e);
        return out;
    }
    // A client connected to the server; returns the server's handle of it.
    EnetPeerId join(EnetHost& client, eng::EnetLimits limits = {}) {
        // Success means one more connect event than before, because the server may already hold
        // events of earlier clients. Both sides are waited for, as the server's event and the
        // client's connected state need not come in the same round. An invalid handle is returned
        // if nothing arrived. The client's own handle of the server is not returned; tests take it
        // from the client's connect event.
        EXPECT_FALSE(client.create_client(2, limits));
        EnetPeerId to_server = client.connect("127.0.0.1", server.local_port(), 2, 42);
        EXPECT_TRUE(to_server.valid());
        size_t before = of(server, EnetEvent::Type::connect).size();
        pump({&server, &client}, [&] {
            return of(server, EnetEvent::Type::connect).size() > before && client.is_connected(to_server);
        });
        auto connects = of(server, EnetEvent::Type::connect);
        if (connects.size() <= before) return {};
        EXPECT_EQ(connects.back().data, 42u);
        return connects.back().peer;
    }

    EnetHost server;
    // Keyed by the host's address, so a host must stay where it is for as long as its events
    // matter.
    std::map<EnetHost*, std::vector<EnetEvent>> events;
};

TEST_F(Enet, ConnectSendAndDisconnect) {
    EnetHost client;
    EnetPeerId at_server = join(client);
    ASSERT_TRUE(at_server.valid());
    EXPECT_EQ(server.peer_address(at_server), "127.0.0.1");
    EXPECT_EQ(server.connected_peers(), std::vector<EnetPeerId>{at_server});
    EnetPeerId to_server = of(client, EnetEvent::Type::connect).at(0).peer;

    // Channel 0 is reliable and keeps order; channel 1 goes unsequenced.
    for (int i = 0; i < 50; ++i)
        ASSERT_FALSE(client.send(to_server, 0, bytes_of("r" + std::to_string(i)), EnetDelivery::reliable));
    ASSERT_FALSE(client.send(to_server, 1, bytes_of("fast"), EnetDelivery::unsequenced));
    client.flush();
    pump({&server, &client}, [&] { return of(server, EnetEvent::Type::receive).size() == 51; });
    auto got = of(server, EnetEvent::Type::receive);
    ASSERT_EQ(got.size(), 51u);
    int next = 0;
    // The unsequenced packet may turn up anywhere among the reliable ones. It is skipped by its
    // channel, and next counts channel 0 alone, which must run from r0 to r49 without a gap.
    for (const auto& e : got) {
        EXPECT_EQ(e.peer, at_server);
        if (e.channel == 1) {
            EXPECT_EQ(e.bytes, bytes_of("fast"));
            continue;
        }
        EXPECT_EQ(e.channel, 0);
        EXPECT_EQ(e.bytes, bytes_of("r" + std::to_string(next++)));
    }
    EXPECT_EQ(next, 50);

    ASSERT_FALSE(server.send(at_server, 0, bytes_of("welcome"), EnetDelivery::reliable));
    pump({&server, &client}, [&] { return !of(client, EnetEvent::Type::receive).empty(); });
    ASSERT_EQ(of(client, EnetEvent::Type::receive).size(), 1u);
    EXPECT_EQ(of(client, EnetEvent::Type::receive)[0].bytes, bytes_of("welcome"));

    client.disconnect(to_server, 7);
    pump({&server, &client}, [&] { return !of(server, EnetEvent::Type::disconnect).empty(); });
    auto gone = of(server, EnetEvent::Type::disconnect);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].peer, at_server);
    EXPECT_EQ(gone[0].data, 7u);
    // The handle is stale now, also once a newcomer takes the same slot.
    EXPECT_EQ(server.send(at_server, 0, bytes_of("late"), EnetDelivery::reliable), eng::NetErrc::closed);
    EnetHost newcomer;
    EnetPeerId again = join(newcomer);
    ASSERT_TRUE(again.valid());
    // The slot is the same but the handles differ, so a handle is more than its slot number.
    // Otherwise the last send would reach the newcomer.
    EXPECT_EQ(again.slot, at_server.slot);
    EXPECT_NE(again, at_server);
    EXPECT_FALSE(server.is_connected(at_server));
    EXPECT_EQ(server.send(at_server, 0, bytes_of("late"), EnetDelivery::reliable), eng::NetErrc::closed);
}

TEST_F(Enet, TakenPortFailsWithTheErrorNumber) {
    EnetHost second;
    // The fixture's server still holds this port, so the second bind must fail and leave the host
    // closed.
    auto ec = second.create_server(server.local_port(), 6, 2);
    EXPECT_EQ(eng::error_number(ec), EADDRINUSE);
    EXPECT_FALSE(second.is_open());
}

TEST_F(Enet, SameBytesToManyPeersSkippingStaleOnes) {
    EnetHost a, b, c;
    EnetPeerId pa = join(a), pb = join(b), pc = join(c);
    ASSERT_TRUE(pa.valid() && pb.valid() && pc.valid());
    // The handle goes stale at once, with no pumping in between. That is why send_many below
    // counts 2 of its 3 handles.
    server.disconnect_now(pc);
    EXPECT_FALSE(server.is_connected(pc));
    EnetPeerId all[] = {pa, pb, pc};
    EXPECT_EQ(server.send_many(all, 1, bytes_of("snapshot"), EnetDelivery::unsequenced), 2u);
    server.flush();
    // Waiting for c's disconnect as well makes sure c has taken in traffic before the check that
    // it received no snapshot.
    pump({&server, &a, &b, &c}, [&] {
        return of(a, EnetEvent::Type::receive).size() == 1 && of(b, EnetEvent::Type::receive).size() == 1 &&
               !of(c, EnetEvent::Type::disconnect).empty();
    });
    EXPECT_EQ(of(a, EnetEvent::Type::receive).at(0).bytes, bytes_of("snapshot"));
    EXPECT_EQ(of(b, EnetEvent::Type::receive).at(0).channel, 1);
    EXPECT_TRUE(of(c, EnetEvent::Type::receive).empty());
    EXPECT_EQ(of(c, EnetEvent::Type::disconnect).size(), 1u) << "the dropped peer hears of it";
    EXPECT_TRUE(of(server, EnetEvent::Type::disconnect).empty()) << "disconnect_now raises no event here";
}

TEST_F(Enet, OversizedPacketIsRefusedAndOthersAreStillServed) {
    // 1 << 20 is 1048576 bytes, above what hosts with default limits accept for sending.
    std::vector<uint8_t> huge(1 << 20, 0xab);
    EnetHost polite;
    EnetPeerId p = join(polite);
    EnetPeerId to_server = of(polite, EnetEvent::Type::connect).at(0).peer;
    EXPECT_EQ(polite.send(to_server, 0, huge, EnetDelivery::reliable), eng::NetErrc::too_large);
    EXPECT_EQ(server.send(p, 0, huge, EnetDelivery::reliable), eng::NetErrc::too_large);

    // A peer whose own limits allow it sends one anyway; the server does not take it in.
    EnetHost rude;
    // Limits of 4 and 8 MiB both exceed the 1 MiB packet, so this host's own send accepts it and
    // the refusal is left to the server.
    ASSERT_TRUE(join(rude, {4 << 20, 8 << 20}).valid());
    EnetPeerId rude_to_server = of(rude, EnetEvent::Type::connect).at(0).peer;
    ASSERT_FALSE(rude.send(rude_to_server, 0, huge, EnetDelivery::reliable));
    for (int i = 0; i < 5; ++i)
        ASSERT_FALSE(polite.send(to_server, 0, bytes_of("in" + std::to_string(i)), EnetDelivery::reliable));
    pump(
        {&server, &polite, &rude}, [&] { return of(server, EnetEvent::Type::receive).size() >= 5; }, 3000);
    // Let the rude peer keep retrying a while longer.
    pump(
        {&server, &polite, &rude}, [] { return false; }, 300);
    auto got = of(server, EnetEvent::Type::receive);
    // Counted only after the extra 300 ms, so a huge packet that arrived late would make it six.
    ASSERT_EQ(got.size(), 5u);
    for (const auto& e : got) {
        EXPECT_EQ(e.peer, p);
        EXPECT_LT(e.bytes.size(), 16u);
    }
    ASSERT_FALSE(server.send(p, 0, bytes_of("still here"), EnetDelivery::reliable));
    pump({&server, &polite, &rude}, [&] { return !of(polite, EnetEvent::Type::receive).empty(); });
    EXPECT_EQ(of(polite, EnetEvent::Type::receive).size(), 1u);
}

TEST_F(Enet, ByteCountersFollowTheTraffic) {
    EnetHost client;
    ASSERT_TRUE(join(client).valid());
    EnetPeerId to_server = of(client, EnetEvent::Type::connect).at(0).peer;
    // Read after the join, so that the handshake does not count.
    uint64_t sent_before = client.bytes_sent();
    uint64_t received_before = server.bytes_received();
    std::vector<uint8_t> payload(1000, 1);
    for (int i = 0; i < 10; ++i) ASSERT_FALSE(client.send(to_server, 0, payload, EnetDelivery::reliable));
    client.flush();
    pump({&server, &client}, [&] { return of(server, EnetEvent::Type::receive).size() == 10; });
    EXPECT_GE(client.bytes_sent() - sent_before, 10000u);
    EXPECT_GE(server.bytes_received() - received_before, 10000u);
    // Leaves under 2000 bytes for overhead, or 200 per packet. Two payloads sent again would
    // already exceed it.
    EXPECT_LT(client.bytes_sent() - sent_before, 12000u) << "headers only on top of the payload";
}

// A peer that dies without a word (its process killed) is reported within the time-outs the game sets.
TEST_F(Enet, KilledPeerIsDisconnectedWithinItsTimeouts) {
    // Port and parent id are read before the fork, so the child has its own copies of both.
    uint16_t port = server.local_port();
    pid_t parent = getpid();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Goes with the test process, whatever stops it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after the prctl call. If it died between
        // fork and prctl, the parent id has changed and the child leaves by itself.
        if (getppid() != parent) _exit(1);
        EnetHost client;
        if (client.create_client(2)) _exit(1);
        client.connect("127.0.0.1", port, 2);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Keeps servicing so that the connection stays alive, and ends after 20 seconds even if
        // nobody kills it.
        while (std::chrono::steady_clock::now() < end) {
            client.service(64);
            usleep(2000);
        }
        // _exit skips the exit handlers and buffered output inherited from the test process.
        _exit(0);
    }
    pump(
        {&server}, [&] { return !of(server, EnetEvent::Type::connect).empty(); }, 5000);
    auto connects = of(server, EnetEvent::Type::connect);
    // FAIL returns from the test, so the child has to be killed and reaped first or it would be
    // left behind.
    if (connects.empty()) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << "the child never connected";
    }
    EnetPeerId peer = connects[0].peer;
    server.set_timeouts(peer, {32, 4000, 8000});
    pump(
        {&server}, [] { return false; }, 200);  // a few pings go back and forth
    ASSERT_EQ(kill(child, SIGKILL), 0);
    // Reaping the child proves it is gone before the clock starts.
    waitpid(child, nullptr, 0);
    auto killed_at = std::chrono::steady_clock::now();
    // The wait of 12000 ms is longer than the 9000 allowed below, so a late disconnect is still
    // measured.
    pump(
        {&server}, [&] { return !of(server, EnetEvent::Type::disconnect).empty(); }, 12000, 20000);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed_at)
            .count();
    auto gone = of(server, EnetEvent::Type::disconnect);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].peer, peer);
    // The window of 3500 to 9000 ms encloses the 4000 and 8000 set above, with some slack on
    // either side.
    EXPECT_GE(ms, 3500);
    EXPECT_LE(ms, 9000);
}

TEST_F(Enet, ConnectingToAnAddressThatIsNoneFailsAtOnce) {
    EnetHost client;
    ASSERT_FALSE(client.create_client(2));
    EXPECT_FALSE(client.connect("tafel", server.local_port(), 2).valid());
    // No create call was made on this host. Its calls must still return cleanly, and send reports
    // not_open rather than the closed of a stale handle.
    EnetHost never_made;
    EXPECT_FALSE(never_made.connect("127.0.0.1", server.local_port(), 2).valid());
    EXPECT_TRUE(never_made.service(64).empty());
    EXPECT_EQ(never_made.send({}, 0, bytes_of("x"), EnetDelivery::reliable), eng::NetErrc::not_open);
}

}  // namespace
