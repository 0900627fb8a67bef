// The two files Game keeps in the user's data folder: settings.cfg and progress.cfg. Every value read is
// type-checked and range-checked key by key; a file that does not parse is kept aside as a backup.
#include <algorithm>
#include <cctype>

#include "engine/core/config_file.h"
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

// Stored controller tables: a GUID keeps its entry only when it has a text name and a map of raw
// button numbers; anything else in "raw" is dropped.
eng::Dictionary sanitize_pad_maps(const eng::Dictionary& in) {
    eng::Dictionary out;
    for (const auto& [guid, entry] : in) {
        if (!entry.is(Variant::Type::Dictionary) || guid.empty()) continue;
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

eng::Dictionary sanitize_pad_keys(const eng::Dictionary& in) {
    eng::Dictionary out;
    for (const auto& [k, v] : in)
        if (v.is_number() && v.as_int() > 0 && v.as_int() <= INT32_MAX) out.set(k, int64_t(v.as_int()));
    return out;
}

eng::Dictionary sanitize_pad_skip(const eng::Dictionary& in) {
    eng::Dictionary out;
    for (const auto& [k, v] : in)
        if (v.truthy()) out.set(k, true);
    return out;
}

}  // namespace

std::string Game::settings_path() const {
    return platform_->data_dir() + "/" + SETTINGS_FILE;
}
std::string Game::progress_path() const {
    return platform_->data_dir() + "/" + PROGRESS_FILE;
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
    ConfigFile f;
    if (f.load_or_backup(settings_path()) != ConfigFile::LoadResult::Ok) return;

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

    pad_maps = sanitize_pad_maps(read_dict(f, "pads", "maps"));
    pad_keys = sanitize_pad_keys(read_dict(f, "pads", "keys"));
    pad_skip = sanitize_pad_skip(read_dict(f, "pads", "skip"));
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
    return f.save(settings_path());
}

void Game::load_progress() {
    ConfigFile f;
    if (f.load_or_backup(progress_path()) != ConfigFile::LoadResult::Ok) return;
    const char* S = "progress";

    for (const auto& [name, value] : read_dict(f, S, "stats")) {
        if (value.is(Variant::Type::Int) || value.is(Variant::Type::Real)) stats[name] = value.as_int();
    }
    Variant tw = f.get_value(S, "tables_won", Variant());
    if (tw.is(Variant::Type::Array)) {
        tables_won.clear();
        for (const Variant& v : tw.as_array()) {
            std::string id = v.as_string();
            if (v.is(Variant::Type::String) && !id.empty() &&
                std::find(tables_won.begin(), tables_won.end(), id) == tables_won.end())
                tables_won.push_back(id);
        }
    }
    Variant cu = f.get_value(S, "custom", Variant());
    if (cu.is(Variant::Type::Dictionary)) {
        custom.clear();
        for (const auto& [car, rec] : cu.as_dict()) {
            // A record of a car that is not in the car list would only ever be built from.
            if (!rec.is(Variant::Type::Dictionary) || !is_car_id(car)) continue;
            eng::Dictionary clean = sanitize_car_custom(rec.as_dict());
            if (!clean.empty()) custom.set(car, clean);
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
        for (const auto& [id, v] : cs.as_dict())
            if (v.is_number()) challenge_stars[id] = clampi(v.as_int(), 0, 3);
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
            int64_t p = a[i].is_number() ? a[i].as_int() : -1;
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
    return f.save(progress_path());
}

void Game::apply_language() {
    if (language.empty()) language = platform_->system_language() == "nl" ? "nl" : "en";
    platform_->set_locale(language);
}

std::string Game::language_name() const {
    return language == "nl" ? "NEDERLANDS" : "ENGLISH";
}

}  // namespace pf
