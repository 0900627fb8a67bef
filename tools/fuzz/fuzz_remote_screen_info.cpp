// One datagram on the controller's probe socket, taken as a screen's answer: never a crash, and whatever
// it holds, the list only ever shows short printable names and valid ports.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/utf8.h"
#include "game/net/message_codec.h"
#include "game/remote/phone_text.h"
#include "game/remote/screen_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    eng::Dictionary info = pf::MessageCodec::decode(bytes);
    pf::ScreenList list;
    // The same answer from a network address and through loopback, as a screen on this device gives it.
    list.take_answer("10.0.0.2", info, 1000);
    list.take_answer("127.0.0.1", info, 1000);
    if (list.size() != 1) std::abort();
    for (const auto& [address, screen] : list.screens()) {
        if (screen.ws == 0) std::abort();
        if (screen.n < 0 || screen.n > pf::ScreenList::MAX_COUNT) std::abort();
        if (screen.name.empty() || eng::utf8_length(screen.name) > 20) std::abort();
        if (pf::printable_text(screen.name, 20) != screen.name) std::abort();
    }
    list.forget_old(1000 + pf::ScreenList::FORGET_MS + 1);
    if (!list.empty()) std::abort();
    return 0;
}
