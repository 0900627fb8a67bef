// One car's customisation record (paint, finish, rims, wheels, sticker, add-on) and how each key is read:
// a missing key, or a value of the wrong kind, means the default; indices are whole numbers, clamped where a
// table is indexed by them. The garage writes these records, the car bodies apply them, LAN peers send them.
#pragma once

#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/variant.h"

namespace pf {

struct CarCustom {
    eng::Dictionary values;

    bool empty() const { return values.empty(); }
    // "paint" when it is a colour.
    std::optional<eng::Color> paint() const;
    // "finish" when it is text; whether it names a finish is for the finish catalogue to say.
    std::string finish() const;
    int rims() const;        // 0-4, default 0
    int wheel_type() const;  // 0-4, default 0
    int wheel_size() const;  // 0-3, default 1
    int sticker() const;     // default 0; 0 or less is none
    int spoiler() const;     // default 0

    // A key read as a whole number (reals are cut), or the fallback when absent or not a number.
    int whole(const char* key, int fallback) const;
};

// The finishes a record may name; the same two the car models' catalogue holds.
bool is_finish_id(const std::string& id);

// The record as read from a file: kinds that count as absent are dropped, indices that pick from a table
// are clamped into it (rims 7 is the last rim), other numbers are made whole. Unknown keys are kept, for a
// newer garage's sake.
eng::Dictionary sanitize_car_custom(const eng::Dictionary& in);

}  // namespace pf
