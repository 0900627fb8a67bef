// The one value type for what crosses a file, the network or a per-node value.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

class Variant;
using Array = std::vector<Variant>;
using PackedFloat32Array = std::vector<float>;

// Text-keyed dictionary that keeps insertion order (records, catalogue rows, messages). Lookups take constant
// time however many keys it holds. Keys are not to be changed through the iterators.
class Dictionary {
  public:
    using Entry = std::pair<std::string, Variant>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);

    bool has(std::string_view key) const;
    // Null when missing.
    const Variant& get(std::string_view key) const;
    Variant get(std::string_view key, const Variant& fallback) const;
    Variant& operator[](std::string_view key);  // inserts null when missing
    void set(std::string_view key, Variant value);
    bool erase(std::string_view key);
    // These few are defined below Variant: clang needs the complete element type for them.
    void clear();
    size_t size() const;
    bool empty() const;
    std::vector<std::string> keys() const;

    // Typed reads with a default: the default also answers for a value of the wrong type.
    bool get_bool(std::string_view key, bool fallback = false) const;
    int64_t get_int(std::string_view key, int64_t fallback = 0) const;   // reals are truncated
    double get_real(std::string_view key, double fallback = 0.0) const;  // ints widen
    std::string get_string(std::string_view key, const std::string& fallback = {}) const;
    Array get_array(std::string_view key) const;
    Dictionary get_dict(std::string_view key) const;

    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;
    const_iterator begin() const;
    const_iterator end() const;
    iterator begin();
    iterator end();

    bool operator==(const Dictionary& o) const;

  private:
    // Small records are scanned; from this size on a key index is kept, so building or reading a map of
    // many thousands of keys stays linear.
    static constexpr size_t INDEX_FROM = 16;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr size_t NOT_FOUND = size_t(-1);
    size_t find(std::string_view key) const;
    void reindex();

    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;  // empty below INDEX_FROM
};

class Variant {
  public:
    enum class Type {
        Null,
        Bool,
        Int,
        Real,
        String,
        Vec2,
        Vec3,
        Color,
        Array,
        Dictionary,
        PackedFloat32Array
    };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : v_(v) {}
    Variant(int v) : v_(int64_t(v)) {}
    Variant(unsigned v) : v_(int64_t(v)) {}
    Variant(long v) : v_(int64_t(v)) {}
    Variant(long long v) : v_(int64_t(v)) {}
    Variant(unsigned long v) : v_(int64_t(v)) {}
    Variant(float v) : v_(double(v)) {}
    Variant(double v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(std::string_view v) : v_(std::string(v)) {}
    Variant(Vec2 v) : v_(v) {}
    Variant(Vec3 v) : v_(v) {}
    Variant(Color v) : v_(v) {}
    Variant(Array v);
    Variant(Dictionary v);
    Variant(PackedFloat32Array v);

    Type type() const { return Type(v_.index()); }
    static const char* type_name(Type t);
    bool is_null() const { return type() == Type::Null; }
    bool is_number() const { return type() == Type::Int || type() == Type::Real; }

    bool is(Type t) const { return type() == t; }

    // Loose reads: numbers convert among themselves, anything else yields the fallback.
    bool as_bool(bool fallback = false) const;
    int64_t as_int(int64_t fallback = 0) const;
    double as_real(double fallback = 0.0) const;
    float as_float(float fallback = 0.0f) const { return float(as_real(fallback)); }
    std::string as_string(const std::string& fallback = {}) const;  // only for text values
    Vec2 as_vec2(Vec2 fallback = Vec2(0)) const;
    Vec3 as_vec3(Vec3 fallback = Vec3(0)) const;
    Color as_color(Color fallback = Color()) const;
    const Array& as_array() const;      // empty when not an array
    const Dictionary& as_dict() const;  // empty when not a dictionary
    const PackedFloat32Array& as_packed() const;
    Array& array_ref();      // converts to an empty array first when needed
    Dictionary& dict_ref();  // converts to an empty dictionary first when needed

    // Truthiness as scripts expect: null, false, 0, "", empty containers are false.
    bool truthy() const;

    // Readable text form: 3, 3.0, "text" (quoted, escaped), (1, 2), [1, 2], {"a": 1}.
    std::string to_text() const;

    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

  private:
    // Containers live behind value-owning pointers so Variant stays small; copies are deep.
    template <class T>
    struct Box {
        std::unique_ptr<T> p;
        Box() : p(std::make_unique<T>()) {}
        explicit Box(T v) : p(std::make_unique<T>(std::move(v))) {}
        Box(const Box& o) : p(std::make_unique<T>(*o.p)) {}
        Box(Box&&) noexcept = default;
        Box& operator=(const Box& o) {
            if (this != &o) p = std::make_unique<T>(*o.p);
            return *this;
        }
        Box& operator=(Box&&) noexcept = default;
    };
    std::variant<std::monostate, bool, int64_t, double, std::string, Vec2, Vec3, Color, Box<Array>,
                 Box<Dictionary>, Box<PackedFloat32Array>>
        v_;
};

inline void Dictionary::clear() {
    entries_.clear();
    index_.clear();
}
inline size_t Dictionary::size() const {
    return entries_.size();
}
inline bool Dictionary::empty() const {
    return entries_.empty();
}
inline Dictionary::const_iterator Dictionary::begin() const {
    return entries_.begin();
}
inline Dictionary::const_iterator Dictionary::end() const {
    return entries_.end();
}
inline Dictionary::iterator Dictionary::begin() {
    return entries_.begin();
}
inline Dictionary::iterator Dictionary::end() {
    return entries_.end();
}

std::string escape_text(std::string_view s);  // C-style escapes, UTF-8 kept as is

}  // namespace eng
