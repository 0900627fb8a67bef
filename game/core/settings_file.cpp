/*
 * Converts between a parsed config file and the Settings and PadTables in memory. read expects
 * values that may be wrong: numbers are clamped to their range, and each controller table is
 * rebuilt entry by entry so that unusable entries fall out. write puts the values back unchecked,
 * so the limits are enforced on the way in.
 */
#include "game/core/settings_file.h"

#include "game/core/config_read.h"

namespace pf::settings_file {

using namespace config_read;
using eng::Variant;

namespace {

// Stored controller tables: a GUID keeps its entry only when it has a text name and a map of raw
// button numbers; anything else in "raw" is dropped.
eng::Dictionary sanitize_pad_maps(const eng::Dictionary& in, EntryCap& cap) {
    eng::Dictionary out;
    for (const auto& [guid, entry] : in) {
        if (!entry.is(Variant::Type::Dictionary) || guid.empty()) continue;
        // Asked after the shape test, so a malformed entry does not use up room under the cap.
        if (!cap.take()) continue;
        const eng::Dictionary& e = entry.as_dict();
        eng::Dictionary raw;
        for (const auto& [k, v] : e.get_dict("raw")) {
            if ((k == "a" || k == "b" || k == "x" || k == "y") && v.is_number() && v.as_int() >= 0 &&
                v.as_int() < 256)
                raw.set(k, int(v.as_int()));
        }
        out.set(guid, eng::Dictionary{{"name", e.get_string("name")}, {"raw", raw}});
    }
    return out;
}

eng::Dictionary sanitize_pad_keys(const eng::Dictionary& in, EntryCap& cap) {
    eng::Dictionary out;
    // Values from 1 to INT32_MAX pass; 0, negatives and non-numbers are dropped before the cap is
    // asked.
    for (const auto& [k, v] : in)
        if (v.is_number() && v.as_int() > 0 && v.as_int() <= INT32_MAX && cap.take())
            out.set(k, int64_t(v.as_int()));
    return out;
}

eng::Dictionary sanitize_pad_skip(const eng::Dictionary& in, EntryCap& cap) {
    eng::Dictionary out;
    // A falsy entry is left out and a kept one becomes plain true, so only the key carries
    // meaning.
    for (const auto& [k, v] : in)
        if (v.truthy() && cap.take()) out.set(k, true);
    return out;
}

}  // namespace

void read(const eng::ConfigFile& f, const std::string& path, Settings& s, PadTables& pads) {
    // The four-step key wins when both exist. The three-step one is shifted up by one, so a stored
    // 2 becomes 3 and 0 becomes 1.
    if (f.has_section_key("gfx", "quality4"))
        s.quality = clampi(read_int(f, "gfx", "quality4", s.quality), 0, 3);
    else if (f.has_section_key("gfx", "quality"))
        s.quality = clampi(read_int(f, "gfx", "quality", s.quality - 1), 0, 2) + 1;
    s.lock_60 = read_bool(f, "gfx", "lock_60", s.lock_60);
    s.show_fps = read_bool(f, "gfx", "show_fps", s.show_fps);
    s.table_size_idx = clampi(read_int(f, "gfx", "table_size", s.table_size_idx), 0, 2);
    s.slowmo_enabled = read_bool(f, "gfx", "slowmo", s.slowmo_enabled);
    s.tv_safe = read_bool(f, "gfx", "tv_safe", s.tv_safe);
    std::string lang = read_string(f, "gfx", "language", s.language);
    // An unknown code such as "de" leaves the current language; an empty one is accepted.
    if (lang == "nl" || lang == "en" || lang.empty()) s.language = lang;

    EntryCap maps_cap(path, "controller tables"), keys_cap(path, "controller keys"),
        skip_cap(path, "skipped controllers");
    // Each table is replaced whole, not merged with what pads held before.
    pads.pad_maps = sanitize_pad_maps(read_dict(f, "pads", "maps"), maps_cap);
    pads.pad_keys = sanitize_pad_keys(read_dict(f, "pads", "keys"), keys_cap);
    pads.pad_skip = sanitize_pad_skip(read_dict(f, "pads", "skip"), skip_cap);
}

eng::ConfigFile write(const Settings& s, const PadTables& pads) {
    eng::ConfigFile f;
    f.set_value("gfx", "quality4", s.quality);
    f.set_value("gfx", "lock_60", s.lock_60);
    f.set_value("gfx", "show_fps", s.show_fps);
    f.set_value("gfx", "table_size", s.table_size_idx);
    f.set_value("gfx", "slowmo", s.slowmo_enabled);
    f.set_value("gfx", "tv_safe", s.tv_safe);
    f.set_value("gfx", "language", s.language);
    f.set_value("pads", "maps", pads.pad_maps);
    f.set_value("pads", "keys", pads.pad_keys);
    f.set_value("pads", "skip", pads.pad_skip);
    return f;
}

}  // namespace pf::settings_file
