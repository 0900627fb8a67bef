// The two files Game keeps in the user's data folder: settings.cfg and progress.cfg. Every value read is
// type-checked and range-checked key by key, and every collection has a cap; a file that does not parse is
// kept aside as a backup. Without a data folder nothing is read or written.
#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/config_file.h"
#include "engine/core/log.h"
#include "game/core/car_custom.h"
#include "game/core/game.h"
#include "game/core/player_name.h"

namespace pf {

namespace {

using eng::ConfigFile;
using eng::Variant;

int clampi(int64_t v, int lo, int hi) {
    return int(std::max<int64_t>(lo, std::min<int64_t>(hi, v)));
}

// A whole number stored as another number type converts; any other type keeps the current value.
int64_t read_int(const ConfigFile& f, const char* sec, const char* key, int64_t current) {
    Variant v = f.get_value(sec, key, Variant());
    if (v.is(Variant::Type::Int)) return v.as_int();
    if (v.is(Variant::Type::Real)) {
        double d = v.as_real();
        if (d != d || d > 1e15 || d < -1e15) return current;
        return int64_t(d);
    }
    return current;
}

bool read_bool(const ConfigFile& f, const char* sec, const char* key, bool current) {
    Variant v = f.get_value(sec, key, Variant());
    return v.is(Variant::Type::Bool) ? v.as_bool() : current;
}

std::string read_string(const ConfigFile& f, const char* sec, const char* key, const std::string& current) {
    Variant v = f.get_value(sec, key, Variant());
    return v.is(Variant::Type::String) ? v.as_string() : current;
}

eng::Dictionary read_dict(const ConfigFile& f, const char* sec, const char* key) {
    return f.get_value(sec, key, Variant()).as_dict();
}

// Far more entries than the game ever writes: a runaway or hostile file is cut down to this, so loading
// stays quick and the next save writes a small file again.
constexpr size_t MAX_STORED_ENTRIES = 64;

// Counts what a collection lost to its cap and says so once, after reading it.
class EntryCap {
  public:
    EntryCap(std::string file, std::string what, size_t limit = MAX_STORED_ENTRIES)
        : file_(std::move(file)), what_(std::move(what)), limit_(limit) {}
    EntryCap(const EntryCap&) = delete;
    EntryCap& operator=(const EntryCap&) = delete;
    ~EntryCap() {
        if (dropped_ > 0)
            eng::Log::warning("[files] " + file_ + ": " + std::to_string(dropped_) + " " + what_ +
                              " beyond the first " + std::to_string(limit_) + " dropped");
    }
    // True while there is room for one more (and counts it); false, counting a loss, when there is not.
    bool take() {
        if (taken_ < limit_) return ++taken_, true;
        ++dropped_;
        return false;
    }

  private:
    std::string file_, what_;
    size_t limit_;
    size_t taken_ = 0, dropped_ = 0;
};

// The largest whole number a real holds exactly; a stored real beyond it cannot be a count anyone made.
constexpr double COUNTER_REAL_MAX = 9007199254740992.0;  // 2^53

// A stored counter: a whole number from 0 up; a real counts by its whole part, and one too large to be
// exact is clamped to COUNTER_REAL_MAX. Negative, not a number or not numeric: empty (the default stays).
std::optional<int64_t> read_counter(const Variant& v) {
    if (v.is(Variant::Type::Int)) {
        int64_t i = v.as_int();
        return i >= 0 ? std::optional<int64_t>(i) : std::nullopt;
    }
    if (!v.is(Variant::Type::Real)) return std::nullopt;
    double d = v.as_real();
    if (!(d >= 0.0)) return std::nullopt;  // NaN fails this too
    return int64_t(std::min(d, COUNTER_REAL_MAX));
}

// Saves one of the two files, telling a failure once per cause; without a data folder nothing is written.
bool save_file(const ConfigFile& f, const std::string& path, FileWarnings& warnings) {
    if (path.empty()) {
        warnings.no_data_folder();
        return false;
    }
    std::string why;
    if (!f.save(path, &why)) {
        warnings.save_failed(path, why);
        return false;
    }
    warnings.saved(path);
    return true;
}

// Stored controller tables: a GUID keeps its entry only when it has a text name and a map of raw
// button numbers; anything else in "raw" is dropped.
eng::Dictionary sanitize_pad_maps(const eng::Dictionary& in, EntryCap& cap) {
    eng::Dictionary out;
    for (const auto& [guid, entry] : in) {
        if (!entry.is(Variant::Type::Dictionary) || guid.empty()) continue;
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
    for (const auto& [k, v] : in)
        if (v.is_number() && v.as_int() > 0 && v.as_int() <= INT32_MAX && cap.take())
            out.set(k, int64_t(v.as_int()));
    return out;
}

eng::Dictionary sanitize_pad_skip(const eng::Dictionary& in, EntryCap& cap) {
    eng::Dictionary out;
    for (const auto& [k, v] : in)
        if (v.truthy() && cap.take()) out.set(k, true);
    return out;
}

}  // namespace

// Never a file at the root of the file system: without a data folder there is no path at all.
std::string Game::settings_path() const {
    std::string dir = platform_->data_dir();
    return dir.empty() ? std::string() : dir + "/" + SETTINGS_FILE;
}
std::string Game::progress_path() const {
    std::string dir = platform_->data_dir();
    return dir.empty() ? std::string() : dir + "/" + PROGRESS_FILE;
}

bool Game::is_xbox_browser() const {
    if (!platform_->is_web()) return false;
    std::string ua = platform_->user_agent();
    std::transform(ua.begin(), ua.end(), ua.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ua.find("xbox") != std::string::npos;
}

void Game::load_settings() {
    if (platform_->is_web()) {
        quality = 0;
        tv_safe = is_xbox_browser();
    }
    const std::string path = settings_path();
    if (path.empty()) return file_warnings_.no_data_folder();
    ConfigFile f;
    if (f.load_or_backup(path) != ConfigFile::LoadResult::Ok) return;

    if (f.has_section_key("gfx", "quality4"))
        quality = clampi(read_int(f, "gfx", "quality4", quality), 0, 3);
    else if (f.has_section_key("gfx", "quality"))
        quality = clampi(read_int(f, "gfx", "quality", quality - 1), 0, 2) + 1;
    lock_60 = read_bool(f, "gfx", "lock_60", lock_60);
    show_fps = read_bool(f, "gfx", "show_fps", show_fps);
    table_size_idx = clampi(read_int(f, "gfx", "table_size", table_size_idx), 0, 2);
    slowmo_enabled = read_bool(f, "gfx", "slowmo", slowmo_enabled);
    tv_safe = read_bool(f, "gfx", "tv_safe", tv_safe);
    std::string lang = read_string(f, "gfx", "language", language);
    if (lang == "nl" || lang == "en" || lang.empty()) language = lang;

    EntryCap maps_cap(path, "controller tables"), keys_cap(path, "controller keys"),
        skip_cap(path, "skipped controllers");
    pad_maps = sanitize_pad_maps(read_dict(f, "pads", "maps"), maps_cap);
    pad_keys = sanitize_pad_keys(read_dict(f, "pads", "keys"), keys_cap);
    pad_skip = sanitize_pad_skip(read_dict(f, "pads", "skip"), skip_cap);
}

bool Game::save_settings() {
    ConfigFile f;
    f.set_value("gfx", "quality4", quality);
    f.set_value("gfx", "lock_60", lock_60);
    f.set_value("gfx", "show_fps", show_fps);
    f.set_value("gfx", "table_size", table_size_idx);
    f.set_value("gfx", "slowmo", slowmo_enabled);
    f.set_value("gfx", "tv_safe", tv_safe);
    f.set_value("gfx", "language", language);
    f.set_value("pads", "maps", pad_maps);
    f.set_value("pads", "keys", pad_keys);
    f.set_value("pads", "skip", pad_skip);
    return save_file(f, settings_path(), file_warnings_);
}

void Game::load_progress() {
    const std::string path = progress_path();
    if (path.empty()) return file_warnings_.no_data_folder();
    ConfigFile f;
    if (f.load_or_backup(path) != ConfigFile::LoadResult::Ok) return;
    const char* S = "progress";

    {
        // The six counters of the game always load; counters of other names are kept up to the cap.
        EntryCap others(path, "counters of other names");
        for (const auto& [name, value] : read_dict(f, S, "stats")) {
            std::optional<int64_t> count = read_counter(value);
            if (!count) continue;
            const bool own =
                std::find(DEFAULT_STATS.begin(), DEFAULT_STATS.end(), name) != DEFAULT_STATS.end();
            if (own || others.take()) stats[name] = *count;
        }
    }
    Variant tw = f.get_value(S, "tables_won", Variant());
    if (tw.is(Variant::Type::Array)) {
        tables_won.clear();
        EntryCap cap(path, "tables won");
        for (const Variant& v : tw.as_array()) {
            std::string id = v.as_string();
            if (v.is(Variant::Type::String) && !id.empty() &&
                std::find(tables_won.begin(), tables_won.end(), id) == tables_won.end() && cap.take())
                tables_won.push_back(id);
        }
    }
    Variant cu = f.get_value(S, "custom", Variant());
    if (cu.is(Variant::Type::Dictionary)) {
        custom.clear();
        EntryCap cap(path, "car customisations");
        for (const auto& [car, rec] : cu.as_dict()) {
            // A record of a car that is not in the car list would only ever be built from.
            if (!rec.is(Variant::Type::Dictionary) || !is_car_id(car)) continue;
            eng::Dictionary clean = sanitize_car_custom(rec.as_dict());
            if (!clean.empty() && cap.take()) custom.set(car, clean);
        }
    }
    Variant pn = f.get_value(S, "player_name", Variant());
    if (pn.is(Variant::Type::String)) {
        std::string n = normalize_player_name(pn.as_string());
        player_name = n.empty() ? "SPELER" : n;
    }
    name_asked = read_bool(f, S, "name_asked", name_asked);
    // Only a hand-edited file holds another level; the program's own saves write 0 to 2.
    difficulty = clampi(read_int(f, S, "difficulty", difficulty), 0, 2);
    std::string mm = read_string(f, S, "multi_mode", multi_mode);
    if (std::any_of(MULTI_MODES.begin(), MULTI_MODES.end(), [&](const ModeInfo& m) { return m.id == mm; }))
        multi_mode = mm;
    Variant cs = f.get_value(S, "challenge_stars", Variant());
    if (cs.is(Variant::Type::Dictionary)) {
        challenge_stars.clear();
        EntryCap cap(path, "challenge results");
        for (const auto& [id, v] : cs.as_dict())
            if (v.is_number() && cap.take()) challenge_stars[id] = clampi(v.as_int(), 0, 3);
    }
    Variant names = f.get_value(S, "player_names", Variant());
    if (names.is(Variant::Type::Array)) {
        const eng::Array& a = names.as_array();
        for (size_t i = 0; i < a.size() && i < 4; ++i)
            player_names[i] = a[i].is(Variant::Type::String) ? normalize_player_name(a[i].as_string()) : "";
    }
    Variant paints = f.get_value(S, "slot_paints", Variant());
    if (paints.is(Variant::Type::Array)) {
        const eng::Array& a = paints.as_array();
        for (size_t i = 0; i < a.size() && i < 4; ++i) {
            // A real that is not a number or infinite is no paint, not paint 0.
            int64_t p = a[i].is_number() ? a[i].as_int(-1) : -1;
            slot_paints[i] = (p >= -1 && p < PAINT_COUNT) ? int(p) : -1;
        }
    }
    if (player_name != "SPELER") player_names[0] = player_name;
}

bool Game::save_progress() {
    ConfigFile f;
    const char* S = "progress";
    eng::Dictionary st;
    for (const auto& [k, v] : stats) st.set(k, v);
    f.set_value(S, "stats", st);
    eng::Array tw;
    for (const std::string& t : tables_won) tw.emplace_back(t);
    f.set_value(S, "tables_won", tw);
    f.set_value(S, "custom", custom);
    f.set_value(S, "player_name", player_name);
    f.set_value(S, "name_asked", name_asked);
    f.set_value(S, "difficulty", difficulty);
    f.set_value(S, "multi_mode", multi_mode);
    eng::Dictionary cs;
    for (const auto& [k, v] : challenge_stars) cs.set(k, v);
    f.set_value(S, "challenge_stars", cs);
    eng::Array names;
    for (const std::string& n : player_names) names.emplace_back(n);
    f.set_value(S, "player_names", names);
    eng::Array paints;
    for (int p : slot_paints) paints.emplace_back(p);
    f.set_value(S, "slot_paints", paints);
    return save_file(f, progress_path(), file_warnings_);
}

void Game::apply_language() {
    if (language.empty()) language = platform_->system_language() == "nl" ? "nl" : "en";
    platform_->set_locale(language);
}

std::string Game::language_name() const {
    return language == "nl" ? "NEDERLANDS" : "ENGLISH";
}

}  // namespace pf
