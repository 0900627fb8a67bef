// Any bytes as messages from a LAN host to a client that was welcomed, each followed by a sample of the
// snapshot buffer: the buffer stays within its size with rising finite stamps, and a sample is either empty
// or two buffered snapshots with a blend within 0..1 and at most 0.12 s to run past the newer. The rest is
// split at each 0xff 0xfe pair into one message per packet.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/net/lan_messages.h"
#include "game/net/net_client.h"
#include "tools/fuzz/lan_script_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double clock = 100.0;
    pf::fuzz::ScriptLink* link = nullptr;
    pf::NetClientOptions o;
    o.clock = [&clock] { return clock; };
    o.open = [&link](std::error_code&) {
        auto l = std::make_unique<pf::fuzz::ScriptLink>();
        link = l.get();
        return std::unique_ptr<pf::LanLink>(std::move(l));
    };
    pf::NetClient client(o);
    client.join("127.0.0.1", 7777);
    if (!link) return 0;
    const eng::EnetPeerId host{0, 1};
    using T = eng::EnetEvent::Type;
    link->push(T::connect, host);
    link->push(T::receive, host, pf::NetProto::encode(pf::LanMessages::welcome(1)));
    client.poll(0.016);
    std::vector<uint8_t> packet;
    auto deliver = [&] {
        if (!client.link()) return;
        link->push(T::receive, host, packet);
        packet.clear();
        clock += 0.016;
        client.poll(0.016);
        const auto& snaps = client.snapshots().snapshots();
        if (snaps.size() > pf::SnapshotBuffer::CAPACITY) std::abort();
        for (size_t i = 0; i < snaps.size(); ++i) {
            const double ts = snaps[i].get_real("ts", NAN);
            if (!std::isfinite(ts)) std::abort();
            if (i > 0 && !(ts > snaps[i - 1].get_real("ts"))) std::abort();
        }
        const eng::Dictionary s = client.sample();
        if (s.empty()) return;
        const double k = s.get_real("k", NAN), extra = s.get_real("extra", NAN);
        if (!(k >= 0 && k <= 1) || !(extra >= 0 && extra <= 0.12)) std::abort();
    };
    for (size_t i = 0; i < size; ++i) {
        if (i + 1 < size && data[i] == 0xff && data[i + 1] == 0xfe) {
            deliver();
            ++i;
            continue;
        }
        packet.push_back(data[i]);
    }
    deliver();
    return 0;
}
