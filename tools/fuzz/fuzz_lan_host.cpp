// Any bytes as messages to a LAN host, from a connection that was admitted and from one that never said
// hello: the room must stay a room (its players distinct, within the mode's places, each with a checked
// name, car and customisation) and every stored input finite and within its range. The first byte picks the
// sender; the rest is split at each 0xff 0xfe pair into one message per packet.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "game/core/player_name.h"
#include "game/net/lan_messages.h"
#include "game/net/net_host.h"
#include "tools/fuzz/lan_script_link.h"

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

void check(const pf::NetHost& host) {
    const eng::Array& players = host.room.get("players").as_array();
    if (players.empty() || int(players.size()) > pf::NetProto::MAX_PLAYERS) std::abort();
    std::set<int64_t> pids;
    std::set<std::string> cars;
    for (const eng::Variant& v : players) {
        const eng::Dictionary& p = v.as_dict();
        if (!pids.insert(p.get_int("pid", -1)).second) std::abort();
        if (!cars.insert(p.get_string("car")).second) std::abort();
        if (eng::Variant(p.get_string("name")).to_text().size() > 200) std::abort();
    }
    for (const auto& [pid, in] : host.inputs) {
        const double s = in.get_real("s", NAN), th = in.get_real("th", NAN);
        if (!std::isfinite(s) || !std::isfinite(th) || std::fabs(s) > 1 || std::fabs(th) > 1) std::abort();
        if (in.size() != 4) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool admitted = data[0] & 1;
    double clock = 0.0;
    pf::fuzz::ScriptLink* link = nullptr;
    pf::NetHostOptions o;
    o.clock = [&clock] { return clock; };
    o.open = [&link](uint16_t, std::error_code&) {
        auto l = std::make_unique<pf::fuzz::ScriptLink>();
        link = l.get();
        return std::unique_ptr<pf::LanLink>(std::move(l));
    };
    pf::NetHost host(o);
    host.start("FUZZ", (data[0] & 2) ? "teams" : "ffa", "kitchen", 0, {{"name", "KEES"}, {"car", "rally"}});
    const eng::EnetPeerId other{0, 1}, sender{1, 1};
    using T = eng::EnetEvent::Type;
    link->push(T::connect, other);
    link->push(T::receive, other, pf::NetProto::encode(pf::LanMessages::hello("ANDER", "rally", {})));
    link->push(T::connect, sender);
    if (admitted)
        link->push(T::receive, sender, pf::NetProto::encode(pf::LanMessages::hello("IK", "taxi", {})));
    host.poll();
    for (auto& p : packets(data + 1, size - 1)) {
        link->push(T::receive, sender, std::move(p));
        clock += 0.01;
        host.poll();
        check(host);
    }
    link->push(T::disconnect, sender);
    host.poll();
    check(host);
    return 0;
}
