/*
 * Turns untyped values from a host into plain structs, strings and numbers that the match view can
 * use. Each check tests the kind of a value before reading it, since the typed reads below rely on
 * that. A bad detail is either replaced by a fallback, as in cars() and players(), or costs the
 * whole entry, as in pickup(), patch() and body_path(). The checks keep no state between calls, so
 * they can be called in any order.
 */
#include "game/net/view_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "game/core/catalog.h"
#include "game/core/player_name.h"
#include "game/core/sound_table.h"
#include "game/match/powerups.h"
#include "game/net/lan_checks.h"

namespace pf {

namespace {

using Type = eng::Variant::Type;

// hud_call() refuses a name outside this list before looking at its arguments. A name added here
// without a branch of its own there is checked as a score table.
constexpr std::array<std::string_view, 8> FORWARDED{"show_banner", "set_round",       "set_round_text",
                                                    "set_scores",  "set_team_scores", "set_duel_scores",
                                                    "set_title",   "show_toast"};

// Infinity and NaN are numbers by kind, so the kind test alone would let them through.
bool finite_number(const eng::Variant& v) {
    return v.is_number() && std::isfinite(v.as_real(NAN));
}

bool finite(const eng::Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Car id to a whole number of points: what the score rows show.
bool score_table(const eng::Variant& v) {
    if (!v.is(Type::Dictionary)) return false;
    // Only the values are checked; the keys may be anything, and an empty table passes.
    for (const auto& [key, value] : v.as_dict())
        if (!value.is(Type::Int)) return false;
    return true;
}

// The bytes are compared with fixed ASCII ranges, so no dot, slash, space or capital gets through
// and the result cannot form a path.
bool plain_word(std::string_view s) {
    if (s.empty() || s.size() > 24) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// A real such as 2.0 takes the fallback too. The range is tested on 64 bits before narrowing, so
// 4294967297 is refused instead of wrapping round to 1.
int whole_or(const eng::Variant& v, int lo, int hi, int fallback) {
    if (!v.is(Type::Int)) return fallback;
    const int64_t n = v.as_int();
    return n >= lo && n <= hi ? int(n) : fallback;
}

}  // namespace

bool ViewChecks::hud_call(std::string_view method, const eng::Array& args) {
    if (std::find(FORWARDED.begin(), FORWARDED.end(), method) == FORWARDED.end()) return false;
    auto text_first = [&] { return !args.empty() && args[0].is(Type::String); };
    // The second argument may be left out, but when present it must have the right kind.
    if (method == "show_banner") return text_first() && (args.size() < 2 || finite_number(args[1]));
    if (method == "show_toast") return text_first() && (args.size() < 2 || args[1].is(Type::Color));
    if (method == "set_round_text" || method == "set_title") return text_first();
    if (method == "set_round") return !args.empty() && args[0].is(Type::Int);
    if (method == "set_team_scores") {
        // The scores come as one array or as two separate arguments: [[3, 1]] and [3, 1] both
        // pass.
        const eng::Array& ts = !args.empty() && args[0].is(Type::Array) ? args[0].as_array() : args;
        return ts.size() == 2 && ts[0].is(Type::Int) && ts[1].is(Type::Int);
    }
    return !args.empty() && score_table(args[0]);  // set_scores, set_duel_scores
}

bool ViewChecks::sound_name(std::string_view name) {
    return sound_info(resolve_sound(name)).has_value();
}

std::string ViewChecks::table_id(const eng::Variant& v) {
    if (!v.is(Type::String)) return "";
    const std::string& id = v.as_string();
    for (const TableInfo& t : TABLES)
        if (t.id == id) return id;
    return "";
}

double ViewChecks::table_scale(const eng::Variant& v) {
    if (!finite_number(v)) return 1.0;
    return std::clamp(v.as_real(), MIN_TABLE_SCALE, MAX_TABLE_SCALE);
}

std::string ViewChecks::car_id(const eng::Variant& v) {
    if (!v.is(Type::String)) return "unknown";
    const std::string& id = v.as_string();
    // An id outside the catalog still passes as a plain word, so "my_car2" is kept and "../car"
    // becomes "unknown".
    return is_car_id(id) || plain_word(id) ? id : "unknown";
}

std::vector<ViewCar> ViewChecks::cars(const eng::Variant& v) {
    std::vector<ViewCar> out;
    if (!v.is(Type::Array)) return out;
    for (const eng::Variant& e : v.as_array()) {
        // Counts the cars kept, so skipped entries do not use up the limit.
        if (out.size() >= MAX_CARS) break;
        if (!e.is(Type::Dictionary)) continue;
        const eng::Dictionary& d = e.as_dict();
        // A field out of range does not cost the car its place: "pi" 7 becomes -1 and the rest
        // stands.
        out.push_back(
            {car_id(d.get("id")), whole_or(d.get("pi"), -1, 3, -1), whole_or(d.get("team"), -1, 1, -1)});
    }
    return out;
}

std::vector<PlayerEntry> ViewChecks::players(const eng::Variant& v) {
    std::vector<PlayerEntry> out;
    if (!v.is(Type::Array)) return out;
    std::set<int> seen;
    for (const eng::Variant& e : v.as_array()) {
        if (out.size() >= 4) break;
        if (!e.is(Type::Dictionary)) continue;
        const eng::Dictionary& d = e.as_dict();
        const int index = whole_or(d.get("index"), 0, 3, -1);
        // The fallback -1 lies outside 0-3, so it marks a missing or bad index. Of two entries
        // with the same index the first is kept.
        if (index < 0 || !seen.insert(index).second) continue;
        PlayerEntry p;
        p.index = index;
        p.car = car_id(d.get("car"));
        const int team = whole_or(d.get("team"), 0, 1, -1);
        // Without a valid team the entry keeps the default of PlayerEntry.
        if (team >= 0) p.team = team;
        p.paint = -1;
        p.name = normalize_player_name(d.get("name").is(Type::String) ? d.get("name").as_string() : "");
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> ViewChecks::body_path(const eng::Variant& v) {
    if (!v.is(Type::String)) return {};
    const std::string& path = v.as_string();
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= gives an empty text or a trailing slash one last empty part, which is then refused:
    // "a/" yields "a" and "". After a normal last part `start` is size + 1 and the loop ends.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, end - start);
        // One bad part refuses the whole path; dropping just that part would point to a different
        // node.
        if (part.empty() || part == "." || part == ".." || parts.size() >= MAX_PATH_PARTS) return {};
        parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

std::optional<ViewCarState> ViewChecks::car_state(const eng::Variant& v) {
    // The kinds and the 13 finite numbers are what the snapshot check already asks of each car state.
    if (!LanChecks::car_state(v)) return std::nullopt;
    // LanChecks::car_state() has vouched for the shape, so the indexing below needs no tests of
    // its own.
    const eng::Array& a = v.as_array();
    const eng::PackedFloat32Array& n = a[0].as_packed();
    ViewCarState s;
    s.position = {n[0], n[1], n[2]};
    s.rotation = rotation(n[3], n[4], n[5], n[6]);
    s.velocity = {n[7], n[8], n[9]};
    s.boost = std::clamp(double(n[10]), 0.0, 1.0);
    s.share = std::clamp(double(n[11]), 0.0, 1.0);
    s.steer = std::clamp(double(n[12]), -1.0, 1.0);
    // Keeps the low eight bits: 0x1ff becomes 0xff.
    s.flags = int(a[1].as_int() & 0xff);
    // An unknown power-up is blanked and the car still shown, whereas pickup() refuses the entry
    // for it.
    s.powerup = Powerups::is_kind(a[2].as_string()) ? a[2].as_string() : "";
    return s;
}

std::optional<ViewPickup> ViewChecks::pickup(const eng::Variant& v) {
    if (!v.is(Type::Array)) return std::nullopt;
    const eng::Array& a = v.as_array();
    if (a.size() != 3 || !a[0].is(Type::Int) || !a[1].is(Type::String) || !a[2].is(Type::Vec3))
        return std::nullopt;
    if (!Powerups::is_kind(a[1].as_string()) || !finite(a[2].as_vec3())) return std::nullopt;
    return ViewPickup{a[0].as_int(), a[1].as_string(), a[2].as_vec3()};
}

std::optional<ViewPatch> ViewChecks::patch(const eng::Variant& v) {
    if (!v.is(Type::Array)) return std::nullopt;
    const eng::Array& a = v.as_array();
    if (a.size() != 4 || !a[0].is(Type::Int) || !a[1].is(Type::String) || !a[2].is(Type::Vec3) ||
        !finite_number(a[3]))
        return std::nullopt;
    const std::string& kind = a[1].as_string();
    const double r = a[3].as_real();
    // A radius out of range is refused here, not clamped as the table scale is.
    if ((kind != "ice" && kind != "honey") || !finite(a[2].as_vec3()) || r < MIN_RADIUS || r > MAX_RADIUS)
        return std::nullopt;
    return ViewPatch{a[0].as_int(), kind, a[2].as_vec3(), r};
}

eng::Quat ViewChecks::rotation(float x, float y, float z, float w) {
    // Summed in double, because the square of a large float such as 1e30 would overflow to
    // infinity in float.
    const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (!std::isfinite(len) || len < 1e-6) return eng::Quat(1, 0, 0, 0);
    // The values arrive as x, y, z, w, but the constructor takes w first.
    return eng::Quat(float(w / len), float(x / len), float(y / len), float(z / len));
}

eng::Quat ViewChecks::blend(const eng::Quat& a, const eng::Quat& b, double k) {
    // q and -q are the same rotation; a negative dot product means `b` lies on the far side, so
    // its negation gives the shorter way.
    eng::Quat to = glm::dot(a, b) < 0.0f ? -b : b;
    // std::clamp passes NaN through, so a non-finite k is turned into 0 first.
    const float t = float(std::clamp(std::isfinite(k) ? k : 0.0, 0.0, 1.0));
    eng::Quat q = glm::normalize(a * (1.0f - t) + to * t);
    const float len = glm::length(q);
    // If the blend comes out non-finite or far from unit length, `a` is returned as it was.
    return std::isfinite(len) && len > 0.5f ? q : a;
}

}  // namespace pf
