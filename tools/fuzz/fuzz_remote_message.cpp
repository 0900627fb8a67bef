// One frame's text into the handler of a connected phone: never a crash, and whatever the text, the pad
// only ever moves by the protocol's rules.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/utf8.h"
#include "game/remote/phone_message_handler.h"
#include "game/remote/phone_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    pf::PhonePad pad(100, [](eng::InputEvent e) {
        if (e.device != 100) std::abort();
        if (e.type == eng::InputEvent::Type::JoyAxis &&
            !(std::isfinite(e.axis_value) && std::abs(e.axis_value) <= 1.0f))
            std::abort();
    });
    pf::PhoneReply reply = pf::handle_phone_text(text, pad);
    if (reply.name && eng::utf8_length(*reply.name) > 12) std::abort();
    if (reply.name && pf::utf8_cut(*reply.name, 12) != *reply.name) std::abort();  // valid UTF-8 only
    if (pad.held().size() > 1) std::abort();
    pad.release_all();
    return 0;
}
