/*
 * Applies button and steer messages to the pad at once, but hands a new name or a due pong back in
 * the reply for the caller to act on.
 */
#include "game/remote/phone_message_handler.h"

#include "game/remote/controller_message.h"
#include "game/remote/phone_text.h"

namespace pf {

PhoneReply handle_phone_text(const std::string& text, PhonePad& pad) {
    PhoneReply reply;
    std::optional<nlohmann::json> msg = parse_controller_message(text);
    if (!msg) return reply;
    std::string type = message_text(*msg, "t");
    // Only a "p" of exactly 1 presses; other numbers release.
    if (type == "b")
        pad.button(message_text(*msg, "b"), message_number(*msg, "p") == 1.0);
    else if (type == "s")
        pad.steer(message_number(*msg, "v"));
    else if (type == "name")
        reply.name = normalize_phone_name(message_text(*msg, "name"));
    else if (type == "ping")
        reply.pong = true;
    return reply;
}

}  // namespace pf
