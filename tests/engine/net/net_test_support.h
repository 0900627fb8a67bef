// Shared pieces of the network tests: the namespace guard every fixture starts with, a bounded wait,
// and a plain blocking socket client for peers that misbehave on purpose.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "engine/net/net_context.h"

namespace eng::test {

inline std::string netns_of(const char* proc_path) {
    std::error_code ec;
    auto target = std::filesystem::read_symlink(proc_path, ec);
    return ec ? "" : target.string();
}

// tools/netns_run.sh says where it ran us: "one" or "two" inside namespaces it made, "loopback" where it
// could not make them (a CI container without the rights). Run by hand, a test binary is on loopback too.
inline bool own_netns_promised() {
    const char* mode = std::getenv("PF_NETNS_INSIDE");
    return mode && (std::string_view(mode) == "one" || std::string_view(mode) == "two");
}

// True only inside a network namespace that tools/netns_run.sh made: neither the one it started in
// nor PID 1's (when that can be read from here).
inline bool in_private_netns(std::string* why) {
    std::string own = netns_of("/proc/self/ns/net");
    const char* outer = std::getenv("PF_NETNS_OUTER");
    std::string pid1 = netns_of("/proc/1/ns/net");
    *why = "own " + own + ", outer " + (outer ? outer : "(unset)") + ", pid 1 " + pid1;
    return !own.empty() && outer && *outer && own != outer && own != pid1;
}

inline constexpr const char* NEEDS_OWN_NETNS =
    "needs a network namespace of its own (tools/netns_run.sh could not make one here); on loopback only";

// Whether ::1 can be bound: containers often run with IPv6 switched off.
inline bool ipv6_loopback_usable() {
    int fd = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Every network fixture. Inside the namespace the script promised, refuse to send anything unless it
// really is our own. Without one, tests send only to 127.0.0.1 and ::1, and those that need more
// (broadcast, other interfaces, an address without a route) skip: see own_netns().
class NetnsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        own_netns_ = own_netns_promised();
        if (!own_netns_) return;
        std::string why;
        ASSERT_TRUE(in_private_netns(&why)) << "the network namespace is not our own: " << why;
    }
    bool own_netns() const { return own_netns_; }
    NetContext ctx;

  private:
    bool own_netns_ = false;
};

// Calls step (which polls whatever it needs and says whether it is done) until it is done, at most
// max_ms and max_rounds; 1 ms between rounds.
template <class Step>
bool wait_until(Step&& step, int max_ms = 3000, int max_rounds = 20000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    for (int round = 0; round < max_rounds && std::chrono::steady_clock::now() < end; ++round) {
        if (step()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return step();
}

// A blocking IPv4 TCP client on plain sockets, for peers that read slowly, never read, or send junk.
class RawClient {
  public:
    explicit RawClient(uint16_t port, int receive_buffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receive_buffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    bool send_all(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // Up to max bytes, waiting at most wait_ms for the first; "" on time-out. *ended: the peer closed or
    // reset (errno_out gets the error, 0 for an orderly close).
    std::string receive(size_t max, int wait_ms, bool* ended = nullptr, int* errno_out = nullptr) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, wait_ms) <= 0) return "";
        std::string buf(max, '\0');
        ssize_t n = ::recv(fd_, buf.data(), max, 0);
        if (n <= 0) {
            if (ended) *ended = true;
            if (errno_out) *errno_out = n < 0 ? errno : 0;
            return "";
        }
        buf.resize(static_cast<size_t>(n));
        return buf;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace eng::test
