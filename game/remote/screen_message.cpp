/*
 * Turns one text frame into a ScreenMessage: the frame is parsed as JSON, its "t" field selects
 * the kind, and only the fields of that kind are filled in. Numbers are clamped, texts shortened
 * and colours checked on the way, with a default where a number or colour is unusable.
 */
#include "game/remote/screen_message.h"

#include <cmath>

#include "game/remote/controller_message.h"
#include "game/remote/phone_text.h"
#include "game/remote/remote_constants.h"

namespace pf {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A whole number field kept within [low, high]; fallback when absent, not a number or not finite.
int bounded_int(const nlohmann::json& msg, const char* key, int fallback, int low, int high) {
    double v = message_number(msg, key, double(fallback));
    if (!std::isfinite(v)) return fallback;
    // Clamped while still a double, since converting a value beyond the int range is undefined: an
    // "ms" of 9e9 comes out as 1000.
    if (v < low) return low;
    if (v > high) return high;
    return int(v);
}

}  // namespace

bool parse_slot_colour(std::string_view text, eng::Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        int d = hex_digit(text[i]);
        if (d < 0) return false;
        // Each digit moves the earlier ones up four bits: "#ffc72c" grows from 0xf through 0xff to
        // 0xffc72c. out is written only after all six digits are read.
        rgb = rgb << 4 | uint32_t(d);
    }
    out = eng::Color::hex(rgb);
    return true;
}

std::optional<ScreenMessage> read_screen_message(std::string_view text) {
    std::optional<nlohmann::json> msg = parse_controller_message(text);
    if (!msg) return std::nullopt;
    ScreenMessage out;
    const std::string t = message_text(*msg, "t");
    if (t == "welcome") {
        out.kind = ScreenMessage::Kind::welcome;
        out.slot = bounded_int(*msg, "slot", 0, 0, REMOTE_MAX_CONTROLLERS - 1);
        out.label = printable_text(message_text(*msg, "label", "P?"), SCREEN_LABEL_CHARS);
        if (!parse_slot_colour(message_text(*msg, "color"), out.colour))
            parse_slot_colour(SCREEN_DEFAULT_COLOUR, out.colour);
        out.screen = printable_text(message_text(*msg, "screen"), REMOTE_SCREEN_NAME_CHARS);
    } else if (t == "mode") {
        out.kind = ScreenMessage::Kind::mode;
        out.mode = message_text(*msg, "m", "menu") == "drive" ? "drive" : "menu";
    } else if (t == "buzz") {
        out.kind = ScreenMessage::Kind::buzz;
        out.ms = bounded_int(*msg, "ms", SCREEN_BUZZ_DEFAULT_MS, 0, SCREEN_BUZZ_MAX_MS);
    } else if (t == "name") {
        out.kind = ScreenMessage::Kind::name;
        out.name = normalize_phone_name(message_text(*msg, "name"));
    } else if (t == "full") {
        out.kind = ScreenMessage::Kind::full;
    }
    // An unknown "t" still gives a message, of kind other; nothing is returned only for a frame
    // that could not be parsed.
    return out;
}

}  // namespace pf
