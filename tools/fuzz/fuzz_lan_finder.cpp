// Any bytes as datagrams reaching the game finder, split at each 0xff 0xfe pair; the byte before each
// datagram picks its sender (loopback or one of a few network addresses) and how far the clock moves. The
// list never holds more than 64 games, every name is at most 24 characters without control characters,
// every port lies in 1-65535, and expiry leaves nothing older than 3.5 s.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/utf8.h"
#include "game/net/game_list.h"
#include "game/net/net_proto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::GameList list;
    int64_t now = 0;
    std::vector<uint8_t> datagram;
    auto deliver = [&] {
        if (datagram.empty()) return;
        const uint8_t pick = datagram.front();
        const std::string ip = (pick & 1) ? "127.0.0." + std::to_string(pick % 4 + 1)
                                          : "192.168.1." + std::to_string(pick % 200 + 1);
        now += pick % 700;
        list.take(pf::NetProto::decode(std::span(datagram).subspan(1)), ip, now);
        if (pick % 5 == 0) list.expire(now);
        datagram.clear();
    };
    for (size_t i = 0; i < size; ++i) {
        if (i + 1 < size && data[i] == 0xff && data[i + 1] == 0xfe) {
            deliver();
            ++i;
            continue;
        }
        datagram.push_back(data[i]);
    }
    deliver();
    if (list.size() > pf::GameList::MAX_GAMES) std::abort();
    for (const eng::Variant& v : list.sorted()) {
        const eng::Dictionary& g = v.as_dict();
        const std::string name = g.get_string("name");
        if (eng::utf8_length(name) > pf::GameList::NAME_CHARS) std::abort();
        for (char32_t c : eng::utf8_decode(name))
            if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) std::abort();
        const int64_t port = g.get_int("port");
        if (port < 1 || port > 65535) std::abort();
    }
    list.expire(now + pf::GameList::EXPIRY_MS + 1);
    if (list.size() != 0) std::abort();
    return 0;
}
