/*
 * Checks loosely typed message data in two ways. input, custom and player_name repair: they build
 * a fresh value and replace or drop what does not fit. car_state, body_numbers and snapshot only
 * judge: one bad element makes the whole value fail, and nothing is changed. Type tests come
 * before the element reads that depend on them.
 */
#include "game/net/lan_checks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/core/car_custom.h"
#include "game/core/player_name.h"
#include "game/net/net_proto.h"

namespace pf {

namespace {

using Type = eng::Variant::Type;

double unit(const eng::Variant& v) {
    return std::clamp(NetProto::real_or(v, 0.0), -1.0, 1.0);
}

struct Range {
    const char* key;
    int lo, hi;
};
constexpr std::array<Range, 5> RANGES{{
    {"rims", 0, 4},
    {"wheel_type", 0, 4},
    {"wheel_size", 0, 3},
    {"sticker", 0, 5},
    {"spoiler", 0, 4},
}};

// Accepts a real with a whole value: 3.0 gives 3, 2.5 fails. The range is tested before the cast,
// since converting a double too large for int is undefined. out is written only on success.
bool whole_in(const eng::Variant& v, int lo, int hi, int& out) {
    if (!v.is_number()) return false;
    const double d = v.as_real(-1.0);
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return false;
    out = int(d);
    return true;
}

bool finite_colour(const eng::Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

bool all_finite(const eng::PackedFloat32Array& a) {
    return std::all_of(a.begin(), a.end(), [](float f) { return std::isfinite(f); });
}

}  // namespace

eng::Dictionary LanChecks::input(const eng::Dictionary& in) {
    const eng::Variant& h = in.get("h");
    int64_t horn = 0;
    if (h.is(Type::Int)) horn = h.as_int();
    // All four keys are set whatever arrives: an s of 3.0 becomes 1, a b that is not a bool
    // becomes false.
    return eng::Dictionary{{"s", unit(in.get("s"))},
                           {"th", unit(in.get("th"))},
                           {"b", in.get("b").is(Type::Bool) && in.get("b").as_bool()},
                           {"h", horn}};
}

eng::Dictionary LanChecks::custom(const eng::Variant& in) {
    eng::Dictionary out;
    if (!in.is(Type::Dictionary)) return out;
    for (const auto& [key, value] : in.as_dict()) {
        // The first accepted value for a key stands. Keys that match no test below are left out.
        if (out.has(key)) continue;
        if (key == "paint") {
            // Non-finite colours are refused first because std::clamp lets NaN through.
            if (value.is(Type::Color) && finite_colour(value.as_color())) {
                eng::Color c = value.as_color();
                c.r = std::clamp(c.r, 0.0f, 1.0f);
                c.g = std::clamp(c.g, 0.0f, 1.0f);
                c.b = std::clamp(c.b, 0.0f, 1.0f);
                c.a = std::clamp(c.a, 0.0f, 1.0f);
                out.set(key, c);
            }
            continue;
        }
        if (key == "finish") {
            if (value.is(Type::String) && is_finish_id(value.as_string())) out.set(key, value);
            continue;
        }
        for (const Range& r : RANGES) {
            int n = 0;
            // Stored as the int n, even when the value came as a real.
            if (key == r.key && whole_in(value, r.lo, r.hi, n)) out.set(key, n);
        }
    }
    return out;
}

std::string LanChecks::player_name(const eng::Variant& name, int pid) {
    std::string n = normalize_player_name(name.is(Type::String) ? name.as_string() : std::string());
    // Compared after normalizing. pid counts from zero, so an unnamed pid 0 becomes P1.
    if (n.empty() || n == "SPELER") n = "P" + std::to_string(pid + 1);
    return n;
}

bool LanChecks::car_state(const eng::Variant& v) {
    if (!v.is(Type::Array)) return false;
    const eng::Array& a = v.as_array();
    // The size test must stay first, as it guards the index reads after it.
    return a.size() == 3 && a[0].is(Type::PackedFloat32Array) && a[0].as_packed().size() == 13 &&
           all_finite(a[0].as_packed()) && a[1].is(Type::Int) && a[2].is(Type::String);
}

bool LanChecks::body_numbers(const eng::Variant& v) {
    // The floats come in groups of seven; an empty array passes as zero groups.
    return v.is(Type::PackedFloat32Array) && v.as_packed().size() % 7 == 0 && all_finite(v.as_packed());
}

bool LanChecks::snapshot(const eng::Dictionary& s) {
    const eng::Variant& ts = s.get("ts");
    if (!ts.is_number() || !std::isfinite(ts.as_real(NAN))) return false;
    const eng::Variant& c = s.get("c");
    if (!c.is(Type::Array)) return false;
    // An empty list passes, but one bad state rejects the whole snapshot.
    for (const eng::Variant& state : c.as_array())
        if (!car_state(state)) return false;
    if (!body_numbers(s.get("b"))) return false;
    return s.get("pu").is(Type::Array) && s.get("z").is(Type::Array);
}

}  // namespace pf
