// A Remote on the fixed ports inside the test's own network namespace, a test clock, the injected
// events collected, and scripted phones on the engine's WebSocket client.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../../engine/net/net_test_support.h"
#include "engine/net/local_interfaces.h"
#include "engine/net/websocket.h"
#include "game/remote/remote.h"

namespace pf::test {

struct Phone {
    explicit Phone(eng::NetContext& ctx) : ws(ctx) {}
    eng::WebSocketClient ws;
    std::vector<nlohmann::json> got;

    void send(const nlohmann::json& m) { ws.send_text(m.dump()); }
    void hello(const std::string& id, const std::string& name = "", const std::string& kind = "web") {
        send({{"t", "hello"}, {"id", id}, {"name", name}, {"kind", kind}});
    }
    void press(const std::string& b, int p) { send({{"t", "b"}, {"b", b}, {"p", p}}); }
    void collect() {
        while (auto m = ws.receive()) {
            auto j = nlohmann::json::parse(m->data, nullptr, false);
            got.push_back(j);
        }
    }
    std::vector<std::string> types() {
        collect();
        std::vector<std::string> out;
        for (auto& j : got) out.push_back(j.value("t", "?"));
        return out;
    }
    bool has(const std::string& t) {
        for (const std::string& x : types())
            if (x == t) return true;
        return false;
    }
};

class RemoteTest : public eng::test::NetnsTest {
  protected:
    // The service's ports are fixed: outside a namespace of our own they could meet a real server or a
    // test running beside this one.
    void SetUp() override {
        NetnsTest::SetUp();
        if (HasFatalFailure()) return;
        if (!own_netns()) GTEST_SKIP() << eng::test::NEEDS_OWN_NETNS;
    }
    uint64_t clock_ms = 5000;
    bool drive = false;
    std::vector<eng::InputEvent> events;
    eng::FixedNetworkInfo network{{}, {"127.0.0.1", "10.77.0.1"}};
    std::unique_ptr<Remote> remote;
    std::vector<std::unique_ptr<Phone>> phones;

    RemoteHooks hooks() {
        RemoteHooks h;
        h.context = &ctx;
        h.network = &network;
        h.now_ms = [this] { return clock_ms; };
        h.sink = [this](eng::InputEvent e) { events.push_back(std::move(e)); };
        h.driving = [this] { return drive; };
        h.default_screen_name = [] { return "TESTSCHERM"; };
        h.host_name = "tafel";
        return h;
    }
    void start() {
        remote = std::make_unique<Remote>(hooks());
        ASSERT_TRUE(remote->start());
    }
    void frame(double dt = 1.0 / 60) { remote->poll_frame(dt); }
    // Frames until done, bounded in rounds and real time.
    template <class Done>
    bool frames_until(Done&& done, int max_ms = 3000) {
        return eng::test::wait_until(
            [&] {
                frame();
                return done();
            },
            max_ms, 3000);
    }
    // Lets the network settle without running the service's frame.
    void settle(int ms = 30) {
        eng::test::wait_until(
            [&] {
                ctx.poll();
                return false;
            },
            ms, 1000);
    }
    Phone& open_phone() {
        phones.push_back(std::make_unique<Phone>(ctx));
        Phone& p = *phones.back();
        EXPECT_FALSE(p.ws.connect("ws://127.0.0.1:8081/"));
        EXPECT_TRUE(frames_until([&] { return p.ws.is_open(); }));
        return p;
    }
    // A phone that said hello and got its welcome and mode (or was told full).
    Phone& join(const std::string& id, const std::string& name = "") {
        Phone& p = open_phone();
        p.hello(id, name);
        EXPECT_TRUE(frames_until([&] { return p.has("mode") || p.has("full"); })) << id;
        return p;
    }
    int slot_of(Phone& p) {
        for (auto& j : p.got)
            if (j.value("t", "") == "welcome") return j.value("slot", -1);
        return -1;
    }
    std::vector<int> slots() {
        std::vector<int> out;
        for (const Remote::ControllerInfo& c : remote->controllers()) out.push_back(c.slot);
        return out;
    }
    void leave(Phone& p) {
        size_t before = remote->controllers().size();
        p.ws.close();
        EXPECT_TRUE(frames_until([&] { return remote->controllers().size() < before; }));
    }
};

}  // namespace pf::test
