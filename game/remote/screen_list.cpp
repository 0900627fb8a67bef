/*
 * Turns the decoded answers of big screens into a bounded map by address. take_answer cleans the
 * fields before storing them, and forget_old drops entries that have gone quiet; both return
 * whether the shown list changed.
 */
#include "game/remote/screen_list.h"

#include <algorithm>
#include <cmath>

#include "game/remote/phone_text.h"
#include "game/remote/remote_constants.h"

namespace pf {

std::string found_screen_name(const eng::Variant& name) {
    std::string text = name.is(eng::Variant::Type::String)
                           ? printable_text(name.as_string(), REMOTE_SCREEN_NAME_CHARS)
                           : std::string();
    return text.empty() ? ScreenList::DEFAULT_NAME : text;
}

uint16_t found_screen_port(const eng::Variant& ws) {
    if (!ws.is_number()) return REMOTE_WS_PORT;
    double port = ws.as_real();
    // The range is checked before the cast, because converting an out-of-range double to uint16_t
    // is undefined.
    if (!std::isfinite(port) || port != std::floor(port) || port < 1 || port > 65535) return REMOTE_WS_PORT;
    return uint16_t(port);
}

bool ScreenList::take_answer(const std::string& address, const eng::Dictionary& info, uint64_t now) {
    if (address.empty()) return false;
    FoundScreen found;
    found.name = found_screen_name(info.get("name"));
    found.ws = found_screen_port(info.get("ws"));
    found.n = int(std::clamp<int64_t>(info.get("n").as_int(0), 0, MAX_COUNT));
    found.seen = now;
    // A screen on this device answers through loopback as well; it is listed under its network address.
    if (address.rfind("127.", 0) == 0) {
        for (auto& [other, screen] : screens_)
            if (other != address && screen.name == found.name) {
                screen.seen = now;
                return false;
            }
    }
    auto it = screens_.find(address);
    if (it == screens_.end()) {
        // Checked only for unknown addresses, so a full list still refreshes the ones it holds.
        if (screens_.size() >= MAX_SCREENS) return false;
        screens_.emplace(address, found);
        return true;
    }
    bool count_changed = it->second.n != found.n;
    it->second = found;
    return count_changed;
}

bool ScreenList::forget_old(uint64_t now) {
    // Adding to seen instead of subtracting avoids an unsigned wrap when now is the smaller. An
    // answer seen at 1000 is kept at 4500 and dropped at 4501.
    return std::erase_if(screens_, [now](const auto& s) { return now > s.second.seen + FORGET_MS; }) > 0;
}

std::vector<std::string> ScreenList::lines() const {
    std::vector<std::string> out;
    for (const auto& [address, screen] : screens_)
        out.push_back(screen.name + "   (" + std::to_string(screen.n) + ")");
    return out;
}

}  // namespace pf
