/*
 * Looks values up with an empty Variant as the fallback, so for the int, bool and string readers a
 * missing key and a wrong type take the same path and return the caller's current value. Nothing
 * is converted to a narrower type before its range is checked.
 */
#include "game/core/config_read.h"

#include <algorithm>

#include "engine/core/log.h"

namespace pf::config_read {

using eng::ConfigFile;
using eng::Variant;

int clampi(int64_t v, int lo, int hi) {
    // Compares in 64 bits and narrows last, so a huge value lands on hi instead of wrapping.
    return int(std::max<int64_t>(lo, std::min<int64_t>(hi, v)));
}

int64_t read_int(const ConfigFile& f, const char* sec, const char* key, int64_t current) {
    Variant v = f.get_value(sec, key, Variant());
    if (v.is(Variant::Type::Int)) return v.as_int();
    if (v.is(Variant::Type::Real)) {
        double d = v.as_real();
        // Only NaN differs from itself. The bounds keep the cast below within int64_t; 12.9 gives
        // 12.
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

// The largest whole number a real holds exactly; a stored real beyond it cannot be a count anyone made.
constexpr double COUNTER_REAL_MAX = 9007199254740992.0;  // 2^53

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

// Reports at the end of the reader's scope: 70 take() calls against a limit of 64 give one line
// saying 6 were dropped.
EntryCap::~EntryCap() {
    if (dropped_ > 0)
        eng::Log::warning("[files] " + file_ + ": " + std::to_string(dropped_) + " " + what_ +
                          " beyond the first " + std::to_string(limit_) + " dropped");
}

}  // namespace pf::config_read
