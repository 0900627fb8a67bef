/*
 * Holds the ordered dictionary and the tagged value that files and messages are made of.
 * Dictionary keeps its pairs in a vector, which alone decides order, and adds a hash from key to
 * position once it is large enough; lookups and changes go through find, and whatever moves
 * entries must bring the hash up to date. Variant picks its behaviour by the type of the
 * alternative it holds, and containers recurse through their elements for comparison and text. The
 * text form is written so that the reader in variant_text.cpp can take it back, so the two must
 * change together.
 */
#include "engine/core/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/real_chars.h"

namespace eng {

namespace {
// One shared null, so that get can return a reference for a missing key. It lives until the
// program ends and is never written to.
const Variant& null_variant() {
    static const Variant v;
    return v;
}
}  // namespace

// ---- Dictionary ----

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    // A repeated key keeps its first position and takes the last value.
    for (const auto& e : entries) set(e.first, e.second);
}

size_t Dictionary::find(std::string_view key) const {
    // An empty index means "scan the entries", so the index must be either empty or complete. A
    // partly filled one would hide keys that exist.
    if (!index_.empty()) {
        auto it = index_.find(key);
        return it == index_.end() ? NOT_FOUND : it->second;
    }
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return i;
    return NOT_FOUND;
}

// Rebuilds the index from scratch, since it stores positions in entries_. With fewer than
// INDEX_FROM entries it stays empty, which sends find back to scanning.
void Dictionary::reindex() {
    index_.clear();
    if (entries_.size() < INDEX_FROM) return;
    index_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

bool Dictionary::has(std::string_view key) const {
    return find(key) != NOT_FOUND;
}

const Variant& Dictionary::get(std::string_view key) const {
    size_t i = find(key);
    // The reference points into entries_, so it holds only until the next insertion or erase.
    return i == NOT_FOUND ? null_variant() : entries_[i].second;
}

Variant Dictionary::get(std::string_view key, const Variant& fallback) const {
    size_t i = find(key);
    // Returned by value, so the caller may pass a temporary as the fallback.
    return i == NOT_FOUND ? fallback : entries_[i].second;
}

Variant& Dictionary::operator[](std::string_view key) {
    size_t i = find(key);
    if (i != NOT_FOUND) return entries_[i].second;
    entries_.emplace_back(std::string(key), Variant());
    // The entry is already in the vector here, so its position is size - 1. The 16th entry finds
    // no index yet and makes reindex cover all sixteen; later ones are added singly. The returned
    // reference is lost when a further insertion makes the vector grow.
    if (!index_.empty())
        index_.emplace(entries_.back().first, entries_.size() - 1);
    else if (entries_.size() >= INDEX_FROM)
        reindex();
    return entries_.back().second;
}

// The value arrives as its own object, so it may come from an element of this same dictionary:
// growth of the vector inside operator[] cannot disturb it.
void Dictionary::set(std::string_view key, Variant value) {
    (*this)[key] = std::move(value);
}

bool Dictionary::erase(std::string_view key) {
    size_t i = find(key);
    if (i == NOT_FOUND) return false;
    entries_.erase(entries_.begin() + std::ptrdiff_t(i));
    // Erasing shifts each later entry down by one, so the stored positions are stale and the index
    // is rebuilt. That makes an erase cost time in proportion to the size. Dropping from 16 to 15
    // entries ends with no index at all.
    if (!index_.empty()) reindex();
    return true;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

bool Dictionary::get_bool(std::string_view key, bool fallback) const {
    const Variant& v = get(key);
    // Stricter than as_bool: a stored 1 is an Int and gives the fallback, not true.
    return v.is(Variant::Type::Bool) ? v.as_bool() : fallback;
}

int64_t Dictionary::get_int(std::string_view key, int64_t fallback) const {
    const Variant& v = get(key);
    // Bool is not a number here, so a stored true gives the fallback although as_int alone would
    // turn it into 1.
    return v.is_number() ? v.as_int() : fallback;
}

double Dictionary::get_real(std::string_view key, double fallback) const {
    const Variant& v = get(key);
    return v.is_number() ? v.as_real() : fallback;
}

std::string Dictionary::get_string(std::string_view key, const std::string& fallback) const {
    const Variant& v = get(key);
    return v.is(Variant::Type::String) ? v.as_string() : fallback;
}

Array Dictionary::get_array(std::string_view key) const {
    // Returns a deep copy; use get(key).as_array() to read without copying.
    return get(key).as_array();
}
Dictionary Dictionary::get_dict(std::string_view key) const {
    return get(key).as_dict();
}

bool Dictionary::operator==(const Dictionary& o) const {
    // Order is kept for display and files, but two records with the same pairs are equal.
    if (entries_.size() != o.entries_.size()) return false;
    // Keys are unique within a dictionary, so with equal sizes it is enough to check one
    // direction.
    for (const auto& e : entries_) {
        if (!o.has(e.first) || o.get(e.first) != e.second) return false;
    }
    return true;
}

// ---- Variant ----

Variant::Variant(Array v) : v_(Box<Array>(std::move(v))) {}
// The container is taken by value and moved into its box, so a caller that passes a temporary pays
// for no copy.
Variant::Variant(Dictionary v) : v_(Box<Dictionary>(std::move(v))) {}
Variant::Variant(PackedFloat32Array v) : v_(Box<PackedFloat32Array>(std::move(v))) {}

const char* Variant::type_name(Type t) {
    switch (t) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "bool";
        case Type::Int:
            return "int";
        case Type::Real:
            return "real";
        case Type::String:
            return "string";
        case Type::Vec2:
            return "vec2";
        case Type::Vec3:
            return "vec3";
        case Type::Color:
            return "color";
        case Type::Array:
            return "array";
        case Type::Dictionary:
            return "dictionary";
        case Type::PackedFloat32Array:
            return "packed_float32_array";
    }
    // Reached only by a value outside the enum.
    return "?";
}

bool Variant::as_bool(bool fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(v_);
        case Type::Int:
            return std::get<int64_t>(v_) != 0;
        case Type::Real:
            // NaN differs from 0.0 and so reads as true.
            return std::get<double>(v_) != 0.0;
        default:
            return fallback;
    }
}

int64_t Variant::as_int(int64_t fallback) const {
    switch (type()) {
        case Type::Int:
            return std::get<int64_t>(v_);
        case Type::Real: {
            double d = std::get<double>(v_);
            // NaN and the infinities have no whole number to stand for them, so they give the
            // fallback.
            if (!std::isfinite(d)) return fallback;
            // Converting a double outside the int64 range is undefined, so values are clamped a
            // little before the limit of about 9.223e18: 9.21e18 already gives INT64_MAX. Below
            // that the cast drops the fraction, so -2.7 becomes -2.
            if (d >= 9.2e18) return INT64_MAX;
            if (d <= -9.2e18) return INT64_MIN;
            return int64_t(d);
        }
        case Type::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        default:
            return fallback;
    }
}

double Variant::as_real(double fallback) const {
    switch (type()) {
        case Type::Int:
            // Beyond 2^53 not every whole number fits a double: 9007199254740993 becomes
            // 9007199254740992.
            return double(std::get<int64_t>(v_));
        case Type::Real:
            return std::get<double>(v_);
        case Type::Bool:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        default:
            return fallback;
    }
}

std::string Variant::as_string(const std::string& fallback) const {
    return type() == Type::String ? std::get<std::string>(v_) : fallback;
}

Vec2 Variant::as_vec2(Vec2 fallback) const {
    return type() == Type::Vec2 ? std::get<Vec2>(v_) : fallback;
}
Vec3 Variant::as_vec3(Vec3 fallback) const {
    return type() == Type::Vec3 ? std::get<Vec3>(v_) : fallback;
}
Color Variant::as_color(Color fallback) const {
    return type() == Type::Color ? std::get<Color>(v_) : fallback;
}

const Array& Variant::as_array() const {
    // A shared empty array answers for the other types, so the reference is valid either way. When
    // the type matches, it refers to this Variant's own box and ends with it. A Variant whose
    // container has been moved out must be assigned again before it is read, because its box is
    // then empty.
    static const Array empty;
    return type() == Type::Array ? *std::get<Box<Array>>(v_).p : empty;
}

const Dictionary& Variant::as_dict() const {
    static const Dictionary empty;
    return type() == Type::Dictionary ? *std::get<Box<Dictionary>>(v_).p : empty;
}

const PackedFloat32Array& Variant::as_packed() const {
    static const PackedFloat32Array empty;
    return type() == Type::PackedFloat32Array ? *std::get<Box<PackedFloat32Array>>(v_).p : empty;
}

Array& Variant::array_ref() {
    // Any other value held here is dropped, not wrapped: calling this on 5 leaves [] and the 5 is
    // gone.
    if (type() != Type::Array) v_ = Box<Array>();
    return *std::get<Box<Array>>(v_).p;
}

Dictionary& Variant::dict_ref() {
    if (type() != Type::Dictionary) v_ = Box<Dictionary>();
    return *std::get<Box<Dictionary>>(v_).p;
}

bool Variant::truthy() const {
    switch (type()) {
        case Type::Null:
            return false;
        case Type::Bool:
            return std::get<bool>(v_);
        case Type::Int:
            return std::get<int64_t>(v_) != 0;
        case Type::Real:
            return std::get<double>(v_) != 0.0;
        case Type::String:
            return !std::get<std::string>(v_).empty();
        case Type::Vec2:
            // Zero vectors count as false too, while a colour is true whatever its channels hold.
            return std::get<Vec2>(v_) != Vec2(0);
        case Type::Vec3:
            return std::get<Vec3>(v_) != Vec3(0);
        case Type::Color:
            return true;
        case Type::Array:
            return !as_array().empty();
        case Type::Dictionary:
            return !as_dict().empty();
        case Type::PackedFloat32Array:
            return !as_packed().empty();
    }
    return false;
}

std::string escape_text(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    // Read as unsigned, because bytes of multi-byte UTF-8 would be negative in a signed char and
    // fall under the c < 0x20 test below.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    // Exactly two digits, as the reader expects: byte 0x01 becomes \x01, and a
                    // digit after it in the text is not taken for part of the escape.
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out;
}

namespace {
// Shortest form that reads back exactly; to_chars ignores the C locale, so files never get "0,5".
// Float-based values go through the float overload, so 0.1f is written "0.1" and not the digits of the
// nearest double; the reader parses those numbers as floats again.
template <class T>
std::string real_text(T d) {
    // The sign of a NaN is not kept.
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buf[64];
    auto r = real_to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, r.ptr);
    // Without a point or exponent the reader would make an Int of it, so 3 is written "3.0".
    // "1e+20" already has its exponent and stays as it is.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}
}  // namespace

std::string Variant::to_text() const {
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Type::Int:
            return std::to_string(std::get<int64_t>(v_));
        case Type::Real:
            return real_text(std::get<double>(v_));
        case Type::String:
            return "\"" + escape_text(std::get<std::string>(v_)) + "\"";
        case Type::Vec2: {
            auto v = std::get<Vec2>(v_);
            // The names written here and below are the words Reader::word recognises; changing one
            // means changing both.
            return "Vector2(" + real_text(v.x) + ", " + real_text(v.y) + ")";
        }
        case Type::Vec3: {
            auto v = std::get<Vec3>(v_);
            return "Vector3(" + real_text(v.x) + ", " + real_text(v.y) + ", " + real_text(v.z) + ")";
        }
        case Type::Color: {
            auto c = std::get<Color>(v_);
            return "Color(" + real_text(c.r) + ", " + real_text(c.g) + ", " + real_text(c.b) + ", " +
                   real_text(c.a) + ")";
        }
        case Type::Array: {
            std::string s = "[";
            bool first = true;
            for (const auto& e : as_array()) {
                if (!first) s += ", ";
                first = false;
                s += e.to_text();
            }
            return s + "]";
        }
        case Type::Dictionary: {
            std::string s = "{";
            bool first = true;
            for (const auto& [k, v] : as_dict()) {
                if (!first) s += ", ";
                first = false;
                // Keys are escaped like text values, so a key holding a quote or a line break
                // still reads back.
                s += "\"" + escape_text(k) + "\": " + v.to_text();
            }
            return s + "}";
        }
        case Type::PackedFloat32Array: {
            std::string s = "PackedFloat32Array(";
            bool first = true;
            for (float f : as_packed()) {
                if (!first) s += ", ";
                first = false;
                s += real_text(f);
            }
            return s + ")";
        }
    }
    return "?";
}

bool Variant::operator==(const Variant& o) const {
    // Types must match first, so Int 1 and Real 1.0 are unequal. This check also lets each
    // std::get on o below succeed.
    if (type() != o.type()) return false;
    switch (type()) {
        case Type::Null:
            return true;
        case Type::Bool:
            return std::get<bool>(v_) == std::get<bool>(o.v_);
        case Type::Int:
            return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
        case Type::Real:
            // Exact comparison: NaN is unequal even to itself, so a container holding one does not
            // equal its own copy, while 0.0 and -0.0 are equal.
            return std::get<double>(v_) == std::get<double>(o.v_);
        case Type::String:
            return std::get<std::string>(v_) == std::get<std::string>(o.v_);
        case Type::Vec2:
            return std::get<Vec2>(v_) == std::get<Vec2>(o.v_);
        case Type::Vec3:
            return std::get<Vec3>(v_) == std::get<Vec3>(o.v_);
        case Type::Color:
            return std::get<Color>(v_) == std::get<Color>(o.v_);
        case Type::Array:
            return as_array() == o.as_array();
        case Type::Dictionary:
            return as_dict() == o.as_dict();
        case Type::PackedFloat32Array:
            return as_packed() == o.as_packed();
    }
    return false;
}

}  // namespace eng
