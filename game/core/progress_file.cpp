/*
 * Converts between the parsed settings file and the player's record. Reading treats the file as
 * untrusted input: each key is checked for its type, then its contents are filtered, clamped or
 * capped before they enter the record. Writing stores the record as it stands under the same keys,
 * so a key added or renamed on one side must change on the other as well.
 */
#include "game/core/progress_file.h"

#include <algorithm>

#include "game/core/car_custom.h"
#include "game/core/config_read.h"
#include "game/core/player_name.h"

namespace pf::progress_file {

using namespace config_read;
using eng::Variant;

void read(const eng::ConfigFile& f, const std::string& path, PlayerRecord& r, std::string& multi_mode) {
    const char* S = "progress";
    {
        // The six counters of the game always load; counters of other names are kept up to the cap.
        EntryCap others(path, "counters of other names");
        for (const auto& [name, value] : read_dict(f, S, "stats")) {
            std::optional<int64_t> count = read_counter(value);
            if (!count) continue;
            const bool own =
                std::find(DEFAULT_STATS.begin(), DEFAULT_STATS.end(), name) != DEFAULT_STATS.end();
            // The order of the test matters: the game's own counters never ask the cap, so a file
            // full of other names cannot crowd them out.
            if (own || others.take()) r.stats[name] = *count;
        }
    }
    Variant tw = f.get_value(S, "tables_won", Variant());
    // The list is cleared only once the stored value proves to be an array. A missing key
    // therefore keeps the current list, while a stored empty array empties it.
    if (tw.is(Variant::Type::Array)) {
        r.tables_won.clear();
        EntryCap cap(path, "tables won");
        for (const Variant& v : tw.as_array()) {
            std::string id = v.as_string();
            // The cap is asked last, so empty, duplicate and non-text entries do not use up room
            // meant for real ones.
            if (v.is(Variant::Type::String) && !id.empty() &&
                std::find(r.tables_won.begin(), r.tables_won.end(), id) == r.tables_won.end() && cap.take())
                r.tables_won.push_back(id);
        }
    }
    Variant cu = f.get_value(S, "custom", Variant());
    if (cu.is(Variant::Type::Dictionary)) {
        r.custom.clear();
        EntryCap cap(path, "car customisations");
        for (const auto& [car, rec] : cu.as_dict()) {
            // A record of a car that is not in the car list would only ever be built from.
            if (!rec.is(Variant::Type::Dictionary) || !is_car_id(car)) continue;
            eng::Dictionary clean = sanitize_car_custom(rec.as_dict());
            // Tested after cleaning: a record with nothing valid left is not stored and takes no
            // place under the cap.
            if (!clean.empty() && cap.take()) r.custom.set(car, clean);
        }
    }
    Variant pn = f.get_value(S, "player_name", Variant());
    if (pn.is(Variant::Type::String)) {
        std::string n = normalize_player_name(pn.as_string());
        // A name of only blanks or control characters is empty after normalising and falls back to
        // the default.
        r.player_name = n.empty() ? "SPELER" : n;
    }
    r.name_asked = read_bool(f, S, "name_asked", r.name_asked);
    // Only a hand-edited file holds another level; the program's own saves write 0 to 2.
    r.difficulty = clampi(read_int(f, S, "difficulty", r.difficulty), 0, 2);
    std::string mm = read_string(f, S, "multi_mode", multi_mode);
    if (std::any_of(MULTI_MODES.begin(), MULTI_MODES.end(), [&](const ModeInfo& m) { return m.id == mm; }))
        multi_mode = mm;
    Variant cs = f.get_value(S, "challenge_stars", Variant());
    if (cs.is(Variant::Type::Dictionary)) {
        r.challenge_stars.clear();
        EntryCap cap(path, "challenge results");
        // A number outside the range is kept but clamped, so 7 stars load as 3; a value that is no
        // number is skipped.
        for (const auto& [id, v] : cs.as_dict())
            if (v.is_number() && cap.take()) r.challenge_stars[id] = clampi(v.as_int(), 0, 3);
    }
    Variant names = f.get_value(S, "player_names", Variant());
    if (names.is(Variant::Type::Array)) {
        const eng::Array& a = names.as_array();
        // Entries past the fourth are ignored, and a shorter array leaves the remaining slots as
        // they were. An entry that is not text clears its slot.
        for (size_t i = 0; i < a.size() && i < 4; ++i)
            r.player_names[i] = a[i].is(Variant::Type::String) ? normalize_player_name(a[i].as_string()) : "";
    }
    Variant paints = f.get_value(S, "slot_paints", Variant());
    if (paints.is(Variant::Type::Array)) {
        const eng::Array& a = paints.as_array();
        for (size_t i = 0; i < a.size() && i < 4; ++i) {
            // A real that is not a number or infinite is no paint, not paint 0.
            int64_t p = a[i].is_number() ? a[i].as_int(-1) : -1;
            // The range is tested on the 64-bit value before narrowing; 4294967296 cut to 32 bits
            // first would pass as paint 0.
            r.slot_paints[i] = (p >= -1 && p < PAINT_COUNT) ? int(p) : -1;
        }
    }
    // Must come after both names are read: a chosen player name overrides the first slot, while
    // the default name leaves that slot as loaded.
    if (r.player_name != "SPELER") r.player_names[0] = r.player_name;
}

eng::ConfigFile write(const PlayerRecord& r, const std::string& multi_mode) {
    eng::ConfigFile f;
    const char* S = "progress";
    eng::Dictionary st;
    for (const auto& [k, v] : r.stats) st.set(k, v);
    f.set_value(S, "stats", st);
    eng::Array tw;
    for (const std::string& t : r.tables_won) tw.emplace_back(t);
    f.set_value(S, "tables_won", tw);
    f.set_value(S, "custom", r.custom);
    f.set_value(S, "player_name", r.player_name);
    f.set_value(S, "name_asked", r.name_asked);
    f.set_value(S, "difficulty", r.difficulty);
    f.set_value(S, "multi_mode", multi_mode);
    eng::Dictionary cs;
    for (const auto& [k, v] : r.challenge_stars) cs.set(k, v);
    f.set_value(S, "challenge_stars", cs);
    eng::Array names;
    for (const std::string& n : r.player_names) names.emplace_back(n);
    f.set_value(S, "player_names", names);
    eng::Array paints;
    for (int p : r.slot_paints) paints.emplace_back(p);
    f.set_value(S, "slot_paints", paints);
    return f;
}

}  // namespace pf::progress_file
