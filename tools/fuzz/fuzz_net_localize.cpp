// Any bytes as a host's text, translated with a fixed catalogue: never a crash or a hang, long texts
// untouched, and the result never grows out of proportion to the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/translation.h"
#include "game/net/lan_localizer.h"

namespace {
const eng::Translation& catalogue() {
    static const eng::Translation tr = [] {
        eng::Translation t;
        const char* en[][2] = {
            {"RONDE %d", "ROUND %d"},
            {"%s IS WEG: DE COMPUTER RIJDT", "%s LEFT: THE COMPUTER DRIVES"},
            {"%s WINT!", "%s WINS!"},
            {"%d PUNTEN VOOR %s", "%d POINTS FOR %s"},
            {"%s %s", "%s / %s"},
            {"%s: %s", "%s - %s - %s"},  // a translation with another count of "%"
            {"%d%s%d", "%d|%s|%d"},
            {"KLAAR", "READY"},
            {"NU KLAAR", "READY NOW"},
            {"BLIKSEM", "LIGHTNING"},
            {"100% ZEKER", "100% SURE"},
        };
        for (auto& e : en) t.add("en", e[0], e[1]);
        t.add("de", "RONDE %d", "RUNDE %d");
        t.add("de", "KLAAR", "FERTIG");
        return t;
    }();
    return tr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* locales[] = {"nl", "en", "de", "fr"};
    // One catalogue per device language, and one localizer whose tables, as in the game, are built at the
    // first use of a source language and kept: the same catalogue behind every device language.
    static eng::Translation devices[4] = {catalogue(), catalogue(), catalogue(), catalogue()};
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i < 4; ++i) devices[i].set_locale(locales[i]);
        ready = true;
    }
    static pf::LanLocalizer loc;
    const eng::Translation& tr = devices[data[0] & 3];
    const char* from = locales[(data[0] >> 2) & 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string out = loc.localize(tr, text, from);
    if (text.size() > pf::LanLocalizer::MAX_TEXT && out != text) std::abort();
    if (out.size() > 256 * text.size() + 1024) std::abort();
    return 0;
}
