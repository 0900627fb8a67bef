// One text frame from a big screen into the controller's reader: never a crash, and every value the pad
// acts on stays within its bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/utf8.h"
#include "game/remote/phone_text.h"
#include "game/remote/screen_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<pf::ScreenMessage> m = pf::read_screen_message(text);
    if (!m) return 0;
    if (m->slot < 0 || m->slot > 7) std::abort();
    if (m->ms < 0 || m->ms > pf::SCREEN_BUZZ_MAX_MS) std::abort();
    if (m->kind == pf::ScreenMessage::Kind::mode && m->mode != "menu" && m->mode != "drive") std::abort();
    if (eng::utf8_length(m->name) > 12 || pf::utf8_cut(m->name, 12) != m->name) std::abort();
    if (eng::utf8_length(m->label) > pf::SCREEN_LABEL_CHARS) std::abort();
    if (pf::printable_text(m->screen, 20) != m->screen) std::abort();
    return 0;
}
