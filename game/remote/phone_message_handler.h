// What one text frame from a connected phone does: button and steer messages move its pad, a name message
// renames it, a ping asks for a pong. Anything else, or text that is no message, does nothing.
#pragma once

#include <optional>
#include <string>

#include "game/remote/phone_pad.h"

namespace pf {

struct PhoneReply {
    bool pong = false;
    std::optional<std::string> name;  // the phone renamed itself (already normalised)
};

PhoneReply handle_phone_text(const std::string& text, PhonePad& pad);

}  // namespace pf
