#include "game/remote/phone_text.h"

#include "engine/core/utf8.h"
#include "game/core/player_name.h"
#include "game/remote/remote_constants.h"

namespace pf {

namespace {

// Code points of the valid UTF-8 in text: what the decoder marks as broken is left out.
std::u32string valid_code_points(std::string_view text) {
    std::u32string cps = eng::utf8_decode(text);
    std::erase(cps, eng::REPLACEMENT_CHAR);
    return cps;
}

bool is_control(char32_t cp) {
    // C0, DEL and C1, plus the line and paragraph separators that break a log line as well.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

std::string utf8_cut(std::string_view text, size_t max_chars) {
    std::u32string cps = valid_code_points(text);
    if (cps.size() > max_chars) cps.resize(max_chars);
    return eng::utf8_encode(cps);
}

std::string normalize_phone_name(std::string_view text) {
    return normalize_player_name(text, int(REMOTE_NAME_CHARS));
}

std::string printable_kind(std::string_view text) {
    return printable_text(text, REMOTE_KIND_CHARS);
}

std::string printable_text(std::string_view text, size_t max_chars) {
    std::u32string cps = valid_code_points(text);
    std::erase_if(cps, is_control);
    if (cps.size() > max_chars) cps.resize(max_chars);
    return eng::utf8_encode(cps);
}

}  // namespace pf
