/*
 * Builds and takes apart comma-separated controller mapping lines. Both line builders start with
 * the GUID and a cleaned name, then use the given base bindings or, when that is empty, those
 * looked up by GUID. The identity line replaces the button bindings with numbered ones and keeps
 * axes and hats, while the base line keeps all bindings.
 */
#include "game/core/pad_map.h"

#include <algorithm>
#include <cctype>

namespace pf {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "x:b2" binds a button; "leftx:a0", "dpup:h0.1" and the like are axes or hats.
bool binds_button(std::string_view binding) {
    size_t colon = binding.find(':');
    if (colon == std::string_view::npos || colon + 1 >= binding.size()) return false;
    // The first character after the colon decides, so "dpup:b11" is a button and "dpup:h0.1" is
    // not.
    return binding[colon + 1] == 'b';
}

// Platform options such as "platform:Linux" or "crc:1234" are not bindings of an output.
bool is_option(std::string_view binding) {
    return binding.starts_with("platform:") || binding.starts_with("crc:") || binding.starts_with("hint:") ||
           binding.starts_with("sdk");
}

}  // namespace

bool PadMap::is_playstation(std::string_view name) {
    static constexpr std::string_view MARKS[] = {
        "dualsense", "dualshock", "wireless controller", "ps5", "ps4", "ps3", "sony", "playstation"};
    std::string n = lower(name);
    return std::any_of(std::begin(MARKS), std::end(MARKS),
                       [&](std::string_view m) { return n.find(m) != std::string::npos; });
}

std::string PadMap::base_bindings(std::string_view guid) {
    for (const Known& k : KNOWN)
        if (k.guid == guid) return std::string(k.bindings);
    return std::string(DEFAULT_ANDROID);
}

std::string PadMap::line_name(std::string_view name) {
    std::string n(name);
    // A comma inside the name would end its field early and push the rest into the bindings.
    std::replace(n.begin(), n.end(), ',', ' ');
    size_t b = n.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "Controller";
    size_t e = n.find_last_not_of(" \t\r\n");
    return n.substr(b, e - b + 1);
}

std::vector<std::string> PadMap::split_bindings(std::string_view bindings) {
    std::vector<std::string> out;
    size_t start = 0;
    // The last part runs to the end of the text, after which start lies one past the size and the
    // loop ends. Empty parts are dropped, so "a:b0,,b:b1," gives two.
    while (start <= bindings.size()) {
        size_t comma = bindings.find(',', start);
        if (comma == std::string_view::npos) comma = bindings.size();
        std::string_view part = bindings.substr(start, comma - start);
        if (!part.empty()) out.emplace_back(part);
        start = comma + 1;
    }
    return out;
}

std::string PadMap::bindings_of_line(std::string_view line) {
    size_t first = line.find(',');
    if (first == std::string_view::npos) return {};
    size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos) return {};
    // Everything after the second comma: "g,n,a:b0,b:b1" gives "a:b0,b:b1".
    return std::string(line.substr(second + 1));
}

std::string PadMap::identity_line(std::string_view guid, std::string_view name, std::string_view base) {
    std::string line = std::string(guid) + "," + line_name(name);
    for (size_t i = 0; i < OUTPUTS.size(); ++i)
        line += "," + std::string(OUTPUTS[i]) + ":b" + std::to_string(i);
    std::string bindings = base.empty() ? base_bindings(guid) : std::string(base);
    // Old button bindings would compete with the numbered ones, so of "a:b0,leftx:a0,dpup:h0.1"
    // only the last two are added.
    for (const std::string& b : split_bindings(bindings))
        if (!binds_button(b) && !is_option(b)) line += "," + b;
    return line;
}

std::string PadMap::base_line(std::string_view guid, std::string_view name, std::string_view base) {
    std::string line = std::string(guid) + "," + line_name(name);
    std::string bindings = base.empty() ? base_bindings(guid) : std::string(base);
    for (const std::string& b : split_bindings(bindings)) line += "," + b;
    return line;
}

}  // namespace pf
