// What a big screen tells this controller, read from one text frame. The frame is outside input: every
// field is checked and cut here, so the pad only ever sees values it can show and act on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.h"

namespace pf {

struct ScreenMessage {
    enum class Kind { other, welcome, mode, buzz, name, full };
    Kind kind = Kind::other;
    // welcome
    int slot = 0;
    std::string label;
    eng::Color colour;
    std::string screen;
    // mode: "menu" or "drive"
    std::string mode;
    // buzz, in milliseconds
    int ms = 0;
    // name, after the name rules; empty when nothing was left of it
    std::string name;
};

inline constexpr int SCREEN_BUZZ_DEFAULT_MS = 40;
// A buzz longer than this is cut: no screen means to keep a phone shaking for minutes.
inline constexpr int SCREEN_BUZZ_MAX_MS = 1000;
inline constexpr size_t SCREEN_LABEL_CHARS = 4;
inline constexpr const char* SCREEN_DEFAULT_COLOUR = "#ffc72c";

// The message in a frame; nothing when the frame is no JSON object.
std::optional<ScreenMessage> read_screen_message(std::string_view text);

// "#rrggbb" (either case) as a colour; false for anything else.
bool parse_slot_colour(std::string_view text, eng::Color& out);

}  // namespace pf
