#include "game/core/car_custom.h"

#include <string_view>

namespace pf {

namespace {
struct IntField {
    std::string_view key;
    int lo, hi;
};
constexpr IntField INT_FIELDS[] = {
    {"rims", 0, 4}, {"wheel_type", 0, 4}, {"wheel_size", 0, 3}, {"sticker", 0, 5}, {"spoiler", 0, 4},
};
}  // namespace

eng::Dictionary sanitize_car_custom(const eng::Dictionary& in) {
    eng::Dictionary out;
    for (const auto& [key, value] : in) {
        if (key == "paint") {
            if (value.is(eng::Variant::Type::Color)) out.set(key, value);
            continue;
        }
        if (key == "finish") {
            std::string f = value.as_string();
            if (value.is(eng::Variant::Type::String) && (f == "gold" || f == "chrome")) out.set(key, f);
            continue;
        }
        bool known = false;
        for (const IntField& field : INT_FIELDS) {
            if (field.key != key) continue;
            known = true;
            if (value.is_number()) {
                int64_t v = value.as_int();
                if (double(v) == value.as_real() && v >= field.lo && v <= field.hi) out.set(key, int(v));
            }
        }
        // Keys this version does not know are kept as they are, for a newer garage's sake.
        if (!known) out.set(key, value);
    }
    return out;
}

}  // namespace pf
