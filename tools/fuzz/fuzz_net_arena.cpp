// Any bytes as a LAN host's round configuration and the messages after it, shown by a client's match view:
// the first packet is decoded as the configuration (the "cfg" of a round message), every later one goes to
// the client as a message from the host and, when it decodes to a dictionary, is also applied to the view
// as the newer end of a sample (the older end the message before it, the blend from its first byte). After
// each, every copy's and synced body's place is finite, and the pick-ups and patches stay within their caps.
// Packets are split at each 0xff 0xfe pair.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "game/match/car.h"
#include "game/net/lan_messages.h"
#include "game/net/net_arena.h"
#include "game/net/view_checks.h"
#include "tools/fuzz/lan_script_link.h"
#include "tools/lan_device.h"

namespace {

std::vector<std::vector<uint8_t>> packets(const uint8_t* data, size_t size) {
    std::vector<std::vector<uint8_t>> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (i + 1 < size && data[i] == 0xff && data[i + 1] == 0xfe) {
            out.emplace_back();
            ++i;
            continue;
        }
        out.back().push_back(data[i]);
    }
    return out;
}

bool finite(const eng::Transform& xf) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (!std::isfinite(xf.basis[c][r])) return false;
    return std::isfinite(xf.origin.x) && std::isfinite(xf.origin.y) && std::isfinite(xf.origin.z);
}

void check(const pf::NetArena& v) {
    for (const pf::Car* c : v.cars)
        if (!finite(c->global_transform()) || !std::isfinite(c->boost)) std::abort();
    for (const pf::NetArena::Body& b : v._bodies)
        if (b.node && !b.life.expired() && !finite(b.node->global_transform())) std::abort();
    if (v._pu_nodes.size() > pf::ViewChecks::MAX_PICKUPS) std::abort();
    if (v._zone_nodes.size() > pf::ViewChecks::MAX_PATCHES) std::abort();
    if (v.cars.size() > pf::ViewChecks::MAX_CARS || v._bodies.size() > pf::ViewChecks::MAX_BODIES)
        std::abort();
}

pf::lan_tool::LanDevice& device() {
    // One device for the whole run: building the game's services for each input would be most of the work.
    static pf::lan_tool::LanDevice d("fuzz_net_arena", "ANOUK");
    static const bool registered = [] {
        pf::register_net_arena_screen(d.run.tree);
        d.run.tree.register_screen("online", [] { return std::make_unique<eng::Node>("online"); });
        return true;
    }();
    (void)registered;
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::lan_tool::LanDevice& d = device();
    double clock = 100.0;
    pf::fuzz::ScriptLink* link = nullptr;
    pf::NetClientOptions o;
    o.clock = [&clock] { return clock; };
    o.open = [&link](std::error_code&) {
        auto l = std::make_unique<pf::fuzz::ScriptLink>();
        link = l.get();
        return std::unique_ptr<pf::LanLink>(std::move(l));
    };
    pf::NetClient* client = d.net->join("127.0.0.1", 7777, std::move(o));
    if (!client || !link) return 0;
    const eng::EnetPeerId host{0, 1};
    using T = eng::EnetEvent::Type;
    link->push(T::connect, host);
    link->push(T::receive, host, pf::NetProto::encode(pf::LanMessages::welcome(1)));
    d.run.step(1);

    const std::vector<std::vector<uint8_t>> parts = packets(data, size);
    const eng::Dictionary cfg = pf::NetProto::decode(parts[0]);
    link->push(T::receive, host, pf::NetProto::encode({{"t", "round"}, {"cfg", cfg}}));
    d.run.step(2);
    eng::Dictionary older;
    for (size_t i = 1; i < parts.size() && i < 64; ++i) {
        if (!d.net->client()) break;
        link->push(T::receive, host, parts[i]);
        clock += 0.016;
        d.run.step(1);
        auto* view = dynamic_cast<pf::NetArena*>(d.run.tree.current_screen());
        if (!view) continue;
        const eng::Dictionary newer = pf::NetProto::decode(parts[i]);
        const double k = parts[i].empty() ? 0.5 : parts[i][0] / 255.0;
        view->apply_sample({{"a", older.empty() ? newer : older}, {"b", newer}, {"k", k}, {"extra", k * 0.1}},
                           0.016);
        check(*view);
        older = newer;
    }
    if (auto* view = dynamic_cast<pf::NetArena*>(d.run.tree.current_screen())) check(*view);
    d.net->leave();
    d.game->goto_screen("online");
    d.run.step(2);
    return 0;
}
