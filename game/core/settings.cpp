/*
 * Turns the stored table-size index and language code into the text shown to the player.
 */
#include "game/core/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/core/catalog.h"

namespace pf {

std::string Settings::table_size_text() const {
    double f = TABLE_SIZES[std::clamp(table_size_idx, 0, 2)];
    char buf[32];
    // A whole factor prints without decimals; 1.25 fails this test and becomes "1,25x".
    if (f == double(int64_t(f))) {
        std::snprintf(buf, sizeof buf, "%dx", int(f));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%g", f);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s + "x";
}

std::string Settings::language_name() const {
    return language == "nl" ? "NEDERLANDS" : "ENGLISH";
}

}  // namespace pf
