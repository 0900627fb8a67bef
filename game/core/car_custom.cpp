/*
 * Reads customisation records leniently at two points. sanitize_car_custom() copies a whole
 * dictionary into a new one without the unusable entries, while the CarCustom accessors check kind
 * and range again on each read, so they also work on a record that was never sanitized. Both make
 * numbers whole through whole_of().
 */
#include "game/core/car_custom.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace pf {

namespace {

struct IntField {
    std::string_view key;
    int lo, hi;
    bool clamped;
};
// Rims, wheel design and wheel size index tables; a sticker of 0 or less is none and a spoiler beyond the
// add-ons adds nothing, so those two are taken as they are.
constexpr IntField INT_FIELDS[] = {
    {"rims", 0, 4, true},     {"wheel_type", 0, 4, true}, {"wheel_size", 0, 3, true},
    {"sticker", 0, 5, false}, {"spoiler", 0, 4, false},
};

// Whole numbers far outside any table still fit an int.
int whole_of(const eng::Variant& v) {
    double d = v.as_real();
    // The finite check and the clamp come before the cast, because converting NaN or an
    // out-of-range double to int is undefined. -2.7 becomes -2.
    if (!std::isfinite(d)) return 0;
    return int(std::clamp(std::trunc(d), -1.0e6, 1.0e6));
}

}  // namespace

std::optional<eng::Color> CarCustom::paint() const {
    const eng::Variant& v = values.get("paint");
    if (!v.is(eng::Variant::Type::Color)) return std::nullopt;
    return v.as_color();
}

std::string CarCustom::finish() const {
    const eng::Variant& v = values.get("finish");
    return v.is(eng::Variant::Type::String) ? v.as_string() : std::string();
}

int CarCustom::whole(const char* key, int fallback) const {
    const eng::Variant& v = values.get(key);
    return v.is_number() ? whole_of(v) : fallback;
}

int CarCustom::rims() const {
    return std::clamp(whole("rims", 0), 0, 4);
}
int CarCustom::wheel_type() const {
    return std::clamp(whole("wheel_type", 0), 0, 4);
}
int CarCustom::wheel_size() const {
    return std::clamp(whole("wheel_size", 1), 0, 3);
}
int CarCustom::sticker() const {
    return whole("sticker", 0);
}
int CarCustom::spoiler() const {
    return whole("spoiler", 0);
}

bool is_finish_id(const std::string& id) {
    return id == "gold" || id == "chrome";
}

eng::Dictionary sanitize_car_custom(const eng::Dictionary& in) {
    eng::Dictionary out;
    for (const auto& [key, value] : in) {
        if (key == "paint") {
            if (value.is(eng::Variant::Type::Color)) out.set(key, value);
            continue;
        }
        if (key == "finish") {
            if (value.is(eng::Variant::Type::String) && is_finish_id(value.as_string())) out.set(key, value);
            continue;
        }
        // Stays null for a key outside the table, which is then copied untouched.
        const IntField* field = nullptr;
        for (const IntField& f : INT_FIELDS)
            if (f.key == key) field = &f;
        if (!field) {
            out.set(key, value);
            continue;
        }
        // Text under a number key is dropped, so the accessor later gives its default. Rims 7.9
        // becomes 7, then 4; sticker 9 stays 9.
        if (!value.is_number()) continue;
        int v = whole_of(value);
        out.set(key, field->clamped ? std::clamp(v, field->lo, field->hi) : v);
    }
    return out;
}

}  // namespace pf
