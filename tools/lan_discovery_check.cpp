// Game discovery between devices: the game finder of this process against hosts that are whole devices
// (tools/lan_peer) in other network namespaces, joined to this one by veth. Run it by tools/netns_run.sh
// --two: it adds a third namespace itself, bridged to the second, so two hosts of the same name answer from
// two addresses. Every broadcast stays inside namespaces made for the test.
//   lan_discovery_check LAN_PEER
// Checks: both hosts found under 10.77.0.x and listed twice; a stopped host gone 3.5-4.5 s after it was
// last heard; 1,000 distinct announcements from loopback senders keep 64 entries; a probe from
// 198.51.100.7 gets no answer while one from 10.77.0.1 does (and the way back to it is open); a probe
// flood gets 4 answers a second.
// Exit status 0 when every check held, 1 otherwise, 77 outside a namespace of its own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/scene/scene_tree.h"
#include "game/net/lan_messages.h"
#include "game/net/net_browser.h"
#include "game/net/net_proto.h"
#include "tools/check_log.h"

namespace {

using pf::tool_checks::check;
using pf::tool_checks::Clock;
using pf::tool_checks::seconds_since;

bool sh(const std::string& cmd) {
    return std::system(cmd.c_str()) == 0;
}

// A host device in another namespace, told what to do on its stdin.
struct HostProcess {
    pid_t pid = -1;
    int in = -1;
    HostProcess(const std::string& lan_peer, const std::string& netns, const std::string& dir) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[0], 0);
            ::close(fds[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execlp("ip", "ip", "netns", "exec", netns.c_str(), lan_peer.c_str(), dir.c_str(), "host",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[0]);
        in = fds[1];
    }
    void say(const std::string& line) {
        if (in >= 0) [[maybe_unused]]
            auto n = ::write(in, (line + "\n").data(), line.size() + 1);
    }
    // quit: the host stops in good order (its server and announcer close) and the process ends.
    void quit() {
        say("quit");
        wait(5.0);
    }
    void wait(double seconds) {
        const auto start = Clock::now();
        while (pid > 0 && seconds_since(start) < seconds) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    ~HostProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (in >= 0) ::close(in);
    }
};

// A plain UDP socket on one chosen address of this namespace.
struct Udp {
    int fd = -1;
    explicit Udp(const std::string& address, uint16_t port = 0) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Udp() {
        if (fd >= 0) ::close(fd);
    }
    Udp(const Udp&) = delete;
    Udp& operator=(const Udp&) = delete;
    bool send(const std::vector<uint8_t>& bytes, const std::string& to, uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, to.c_str(), &a.sin_addr);
        return ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) >= 0;
    }
    uint16_t port() const {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
        return ntohs(a.sin_port);
    }
    // Any datagrams waiting, announcements or not.
    int datagrams() {
        int n = 0;
        uint8_t buf[2048];
        while (fd >= 0 && ::recv(fd, buf, sizeof buf, 0) > 0) ++n;
        return n;
    }
    // The announcements waiting.
    int answers() {
        int n = 0;
        uint8_t buf[2048];
        while (fd >= 0) {
            const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
            if (got <= 0) break;
            const eng::Dictionary d = pf::NetProto::decode(std::span<const uint8_t>(buf, size_t(got)));
            if (d.get_string("pf") == "game") ++n;
        }
        return n;
    }
};

struct Finder {
    eng::SceneTree tree;
    pf::NetBrowser* browser = nullptr;
    Finder() {
        auto b = std::make_unique<pf::NetBrowser>();
        browser = b.get();
        tree.root()->add_child(std::move(b));
        browser->start();
    }
    void frame() {
        tree.advance(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    template <class F>
    bool until(F&& done, double seconds) {
        return pf::tool_checks::run_until([this] { frame(); }, done, seconds);
    }
    std::vector<eng::Dictionary> named(const std::string& name) const {
        std::vector<eng::Dictionary> out;
        for (const eng::Variant& v : browser->list())
            if (v.as_dict().get_string("name") == name) out.push_back(v.as_dict());
        return out;
    }
};

const std::string SAME_NAME = "P1'S TAFEL";

// A third namespace on a bridge in the second: the hosts at 10.77.0.2 and 10.77.0.3 both hear this one's
// broadcasts at 10.77.0.1.
bool add_third_namespace() {
    const char* peer = std::getenv("PF_NETNS_PEER");
    if (!peer) return false;
    const std::string b = std::string("ip -n ") + peer + " ";
    return sh("ip netns add pf_c") && sh(b + "link add br0 type bridge") && sh(b + "addr flush dev lan1") &&
           sh(b + "link set lan1 master br0") && sh(b + "addr add 10.77.0.2/24 dev br0") &&
           sh(b + "link set br0 up") && sh(b + "route replace default dev br0") &&
           sh(b + "link add lan2 type veth peer name lan3 netns pf_c") &&
           sh(b + "link set lan2 master br0") && sh(b + "link set lan2 up") &&
           sh("ip -n pf_c addr add 10.77.0.3/24 dev lan3") && sh("ip -n pf_c link set lan3 up") &&
           sh("ip -n pf_c link set lo up") && sh("ip -n pf_c route add default dev lan3");
}

void hosts_found_and_forgotten(const std::string& lan_peer) {
    const bool third = add_third_namespace();
    check(third, "a third namespace bridged to the second");
    Finder f;
    HostProcess a(lan_peer, std::getenv("PF_NETNS_PEER"),
                  "/tmp/pf_discovery_a_" + std::to_string(::getpid()));
    std::unique_ptr<HostProcess> c;
    if (third)
        c = std::make_unique<HostProcess>(lan_peer, "pf_c",
                                          "/tmp/pf_discovery_c_" + std::to_string(::getpid()));
    const size_t want = third ? 2 : 1;
    const bool found = f.until([&] { return f.named(SAME_NAME).size() >= want; }, 10.0);
    std::vector<eng::Dictionary> games = f.named(SAME_NAME);
    check(found && games.size() == want, "both hosts of the same name listed, one entry each");
    bool all_lan = !games.empty();
    for (const eng::Dictionary& g : games) all_lan = all_lan && g.get_string("ip").rfind("10.77.0.", 0) == 0;
    check(all_lan, "found under 10.77.0.x");
    if (third) {
        const bool two_addresses =
            games.size() == 2 && games[0].get_string("ip") != games[1].get_string("ip");
        check(two_addresses, "the two same-named hosts under their two addresses");
    }

    // The first host stops in good order; its entry goes 3.5-4.5 s after it was last heard.
    auto entry_of = [&](const std::string& ip) -> std::optional<eng::Dictionary> {
        for (const eng::Dictionary& g : f.named(SAME_NAME))
            if (g.get_string("ip") == ip) return g;
        return std::nullopt;
    };
    a.quit();
    const auto stopped = Clock::now();
    int64_t last_seen = entry_of("10.77.0.2") ? entry_of("10.77.0.2")->get_int("seen") : 0;
    const bool gone = f.until(
        [&] {
            if (auto e = entry_of("10.77.0.2")) {
                last_seen = e->get_int("seen");
                return false;
            }
            return true;
        },
        8.0);
    const double after_heard = (double(eng::Clock::ticks_msec()) - double(last_seen)) / 1000.0;
    const double after_stop = seconds_since(stopped);
    char what[160];
    std::snprintf(what, sizeof what,
                  "the stopped host gone %.2f s after it was last heard, %.2f s after it stopped",
                  after_heard, after_stop);
    check(gone && after_heard > 3.5 && after_heard <= 4.6 && after_stop <= 4.6, what);
    if (third) check(entry_of("10.77.0.3").has_value(), "the other host of the same name still listed");
}

void flood_of_loopback_announcements() {
    Finder f;
    // Senders all over 127.0.0.0/8, every announcement a game of its own.
    std::vector<std::unique_ptr<Udp>> senders;
    for (int i = 0; i < 50; ++i) senders.push_back(std::make_unique<Udp>("127.0.0." + std::to_string(i + 2)));
    bool sent = true;
    for (int i = 0; i < 1000; ++i) {
        const auto bytes = pf::NetProto::encode(
            pf::LanMessages::game_info("FLOOD " + std::to_string(i), "ffa", "kitchen", 1, 4, "wait", 7777));
        sent = senders[size_t(i) % senders.size()]->send(bytes, "127.0.0.1", pf::NetProto::ANNOUNCE_PORT) &&
               sent;
        if (i % 100 == 99) f.frame();
    }
    check(sent, "1,000 announcements sent");
    for (int i = 0; i < 60; ++i) f.frame();
    const size_t n = f.browser->list().size();
    check(n == pf::GameList::MAX_GAMES,
          "1,000 distinct announcements keep " + std::to_string(n) + " entries");
}

void probes(const std::string& lan_peer) {
    HostProcess host(lan_peer, std::getenv("PF_NETNS_PEER"),
                     "/tmp/pf_discovery_p_" + std::to_string(::getpid()));
    const auto probe = pf::NetProto::encode(pf::LanMessages::game_probe());
    // The host is up once it answers this network's own address.
    Udp own("10.77.0.1");
    const auto start = Clock::now();
    int answered = 0;
    while (answered == 0 && seconds_since(start) < 10.0) {
        own.send(probe, "10.77.0.2", pf::NetProto::PROBE_PORT);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        answered = own.answers();
    }
    check(answered > 0, "a probe from 10.77.0.1 is answered");

    const bool added = sh("ip addr add 198.51.100.7/32 dev lo");
    Udp far("198.51.100.7");
    check(added && far.fd >= 0, "198.51.100.7 given to this namespace");
    for (int i = 0; i < 5; ++i) {
        far.send(probe, "10.77.0.2", pf::NetProto::PROBE_PORT);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    check(far.answers() == 0, "a probe from 198.51.100.7 gets no answer");
    // The way back is open: a datagram from the host's namespace to 198.51.100.7 arrives, so the silence
    // above is the host's choice.
    const std::string back = "ip netns exec " + std::string(std::getenv("PF_NETNS_PEER")) +
                             " bash -c 'echo hello > /dev/udp/198.51.100.7/" + std::to_string(far.port()) +
                             "'";
    const bool sent_back = sh(back);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    check(sent_back && far.datagrams() > 0, "a datagram from the host's namespace reaches 198.51.100.7");

    // A flood from one sender, after a quiet second: answers per second of the flood.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    (void)own.answers();
    int per_second[2] = {0, 0};
    const auto flood = Clock::now();
    int sent = 0;
    while (seconds_since(flood) < 1.95) {
        own.send(probe, "10.77.0.2", pf::NetProto::PROBE_PORT);
        ++sent;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        per_second[seconds_since(flood) < 1.0 ? 0 : 1] += own.answers();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    per_second[1] += own.answers();
    char what[120];
    std::snprintf(what, sizeof what, "a flood of %d probes in 1.95 s gets %d + %d answers", sent,
                  per_second[0], per_second[1]);
    check(per_second[0] == 4 && per_second[1] == 4, what);
    host.quit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* inside = std::getenv("PF_NETNS_INSIDE");
    if (!inside || std::string(inside) != "two" || !std::getenv("PF_NETNS_PEER")) {
        std::printf("skipped: needs two network namespaces of its own (tools/netns_run.sh --two)\n");
        return 77;
    }
    signal(SIGPIPE, SIG_IGN);
    hosts_found_and_forgotten(argv[1]);
    flood_of_loopback_announcements();
    probes(argv[1]);
    return pf::tool_checks::checks_result();
}
