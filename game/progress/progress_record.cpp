/*
 * Translates between ProgressRecord and its config file. Loading parses the file, checks each
 * value by type, and sets everything outside the seven known keys aside in `kept_`; saving writes
 * the seven from the record and then adds `kept_` again. The same ProgressFile therefore has to do
 * both, as a save from a fresh one would lose the unknown keys. Bad values do not make a load
 * fail: they fall back to defaults, are counted, and cause a copy of the file to be kept.
 */
#include "game/progress/progress_record.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "game/progress/daily_table.h"

namespace pf {

namespace {

using eng::Variant;

// Any key of the section not listed here goes to `kept_`, which to_config writes last. A new
// record field has to be added here too, or its old loaded value would overwrite the new one at
// each save.
constexpr const char* KEYS[] = {"counters",      "cars_played", "tables_won",      "unlocked",
                                "tutorial_seen", "daily",       "daily_done_dates"};

// Far more than the game ever writes (ten cars, nine tables, one date a day for decades): a runaway file
// is cut to this, so loading stays quick.
constexpr size_t MAX_ITEMS = 20000;

bool is_own_key(const std::string& key) {
    return std::find(std::begin(KEYS), std::end(KEYS), key) != std::end(KEYS);
}

// Texts, each once, in stored order; `valid` decides which texts may stand.
template <class Valid>
std::vector<std::string> read_texts(const Variant& v, int& dropped, Valid valid) {
    std::vector<std::string> out;
    for (const Variant& item : v.as_array()) {
        // The type test comes first, so as_string is asked only of texts. Duplicates count as
        // dropped: "a", "b", "a" gives two texts and one dropped item.
        if (!item.is(Variant::Type::String) || !valid(item.as_string()) ||
            std::find(out.begin(), out.end(), item.as_string()) != out.end() || out.size() >= MAX_ITEMS) {
            ++dropped;
            continue;
        }
        out.push_back(item.as_string());
    }
    return out;
}

eng::Array texts(const std::vector<std::string>& list) {
    eng::Array a;
    for (const std::string& s : list) a.emplace_back(s);
    return a;
}

}  // namespace

ProgressLoad ProgressFile::read(const eng::ConfigFile& file, ProgressRecord& record) {
    ProgressLoad out;
    out.result = eng::ConfigFile::LoadResult::Ok;
    // Record and `kept_` both start empty, so nothing from an earlier load is mixed with this
    // file.
    record = ProgressRecord{};
    kept_.clear();
    for (const std::string& section : file.get_sections())
        for (const std::string& key : file.get_section_keys(section))
            if (section != SECTION || !is_own_key(key))
                kept_.set_value(section, key, file.get_value(section, key));

    // The stored value when it has the type the record needs; a value of another type is noted and left.
    auto value = [&](const char* key, Variant::Type type) -> std::optional<Variant> {
        // A missing key is normal, as in a file written before the key existed, and is not
        // reported. Only a wrong type goes into `replaced`.
        if (!file.has_section_key(SECTION, key)) return std::nullopt;
        Variant v = file.get_value(SECTION, key);
        if (v.is(type)) return v;
        out.replaced.emplace_back(key);
        return std::nullopt;
    };
    if (auto v = value("counters", Variant::Type::Dictionary)) {
        for (const auto& [name, c] : v->as_dict()) {
            const double d = c.as_real(NAN);
            // NaN or infinity must not get in: later additions could not bring such a counter back
            // to a usable number.
            if (!c.is_number() || !std::isfinite(d) || record.counters.size() >= MAX_ITEMS) {
                ++out.dropped_items;
                continue;
            }
            record.counters[name] = d;
        }
    }
    // Any non-empty text stands; ids are not compared with the catalog here.
    auto any_text = [](const std::string& s) { return !s.empty(); };
    if (auto v = value("cars_played", Variant::Type::Array))
        record.cars_played = read_texts(*v, out.dropped_items, any_text);
    if (auto v = value("tables_won", Variant::Type::Array))
        record.tables_won = read_texts(*v, out.dropped_items, any_text);
    if (auto v = value("unlocked", Variant::Type::Dictionary)) {
        for (const auto& [id, t] : v->as_dict()) {
            const double d = t.as_real(NAN);
            if (!t.is_number() || !std::isfinite(d) || id.empty() || record.unlocked.size() >= MAX_ITEMS) {
                ++out.dropped_items;
                continue;
            }
            // An integer time is taken exactly. A real one is limited first, so that the cast
            // stays within int64_t.
            record.unlocked[id] = t.is(Variant::Type::Int) ? t.as_int() : int64_t(std::clamp(d, -9e15, 9e15));
        }
    }
    if (auto v = value("tutorial_seen", Variant::Type::Bool)) record.tutorial_seen = v->as_bool();
    if (auto v = value("daily", Variant::Type::Dictionary)) {
        const eng::Dictionary& d = v->as_dict();
        const Variant& date = d.get("date");
        const Variant& id = d.get("id");
        const Variant& progress = d.get("progress");
        const Variant& done = d.get("done");
        // Each field falls back by itself and is not counted as dropped. An empty date differs
        // from today, so Progress then draws a new challenge.
        record.daily.date = date.is(Variant::Type::String) ? date.as_string() : "";
        record.daily.id = id.is(Variant::Type::String) ? id.as_string() : "";
        const double p = progress.as_real(0.0);
        record.daily.progress =
            progress.is_number() && std::isfinite(p) ? int64_t(std::clamp(p, 0.0, 1e9)) : 0;
        record.daily.done = done.is(Variant::Type::Bool) && done.as_bool();
    }
    // Dates have to be readable because Progress takes the length of this list as the total of
    // completed days; a stray text would count as one.
    if (auto v = value("daily_done_dates", Variant::Type::Array))
        record.daily_done_dates =
            read_texts(*v, out.dropped_items, [](const std::string& s) { return day_number(s).has_value(); });
    return out;
}

ProgressLoad ProgressFile::load(const std::filesystem::path& path, ProgressRecord& record) {
    record = ProgressRecord{};
    kept_.clear();
    eng::ConfigFile f;
    const eng::ConfigFile::LoadResult result = f.load_or_backup(path);
    // A file that is missing or could not be read leaves the defaults set above, with the reason
    // in `result`.
    if (result != eng::ConfigFile::LoadResult::Ok) {
        ProgressLoad out;
        out.result = result;
        return out;
    }
    ProgressLoad out = read(f, record);
    // The next save writes defaults over what could not be used; the player's file is kept as it was.
    if (!out.replaced.empty() || out.dropped_items > 0) {
        std::string why;
        // The copy has to be made now, while the file on disk still holds the values that were
        // refused. If it fails, that is only logged and the load goes on.
        if (!eng::ConfigFile::keep_copy(path, &why))
            eng::Log::warning("[files] " + path.string() + ": no copy kept (" + why + ")");
    }
    // Told, not silent: the next save writes defaults where these stood (the rest of the file is kept).
    for (const std::string& key : out.replaced)
        eng::Log::warning("[files] " + path.string() + ": \"" + key +
                          "\" has an unexpected type; it starts anew");
    if (out.dropped_items > 0)
        eng::Log::warning("[files] " + path.string() + ": " + std::to_string(out.dropped_items) +
                          " unusable entries dropped");
    return out;
}

eng::ConfigFile ProgressFile::to_config(const ProgressRecord& r) const {
    eng::ConfigFile f;
    eng::Dictionary counters;
    for (const auto& [k, v] : r.counters) counters.set(k, double(v));
    f.set_value(SECTION, "counters", counters);
    f.set_value(SECTION, "cars_played", texts(r.cars_played));
    f.set_value(SECTION, "tables_won", texts(r.tables_won));
    eng::Dictionary unlocked;
    for (const auto& [k, v] : r.unlocked) unlocked.set(k, v);
    f.set_value(SECTION, "unlocked", unlocked);
    f.set_value(SECTION, "tutorial_seen", r.tutorial_seen);
    eng::Dictionary daily;
    // With neither date nor id an empty dictionary is written, which read() turns back into a
    // default DailyState.
    if (!r.daily.date.empty() || !r.daily.id.empty())
        daily = eng::Dictionary{{"date", r.daily.date},
                                {"id", r.daily.id},
                                {"progress", r.daily.progress},
                                {"done", r.daily.done}};
    f.set_value(SECTION, "daily", daily);
    f.set_value(SECTION, "daily_done_dates", texts(r.daily_done_dates));
    // Comes last so the seven keys stay in front. read() let none of them into `kept_`, so nothing
    // set above is overwritten.
    for (const std::string& section : kept_.get_sections())
        for (const std::string& key : kept_.get_section_keys(section))
            f.set_value(section, key, kept_.get_value(section, key));
    return f;
}

bool ProgressFile::save(const std::filesystem::path& path, const ProgressRecord& record,
                        std::string* why) const {
    return to_config(record).save(path, why);
}

}  // namespace pf
