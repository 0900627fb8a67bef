/*
 * Turns message dictionaries into bytes and back. Everything is written in 32-bit little-endian
 * words: a header whose low byte is the kind, then the value, with texts padded to a whole word.
 * Writing recurses through write_value; reading runs a Reader over the received bytes, whose
 * methods check the remaining length before they take anything and pass the first error up to
 * MessageCodec::read. Writer and reader mirror each other, so a change of layout has to be made in
 * both.
 */
#include "game/net/message_codec.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace pf {

namespace {

// Shifting fixes the order whatever the machine's own is: 0x01020304 is written as 04 03 02 01.
void put_u32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put_u64(Bytes& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put_f32(Bytes& out, float v) {
    put_u32(out, std::bit_cast<uint32_t>(v));
}

// The 4-byte form only when nothing is lost; the range test keeps the narrowing defined.
bool fits_single(double v) {
    if (std::isnan(v)) return false;
    // Infinity survives the narrowing, but the range test below would turn it away, so it is
    // settled first.
    if (std::isinf(v)) return true;
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
    // 0.5 comes back unchanged and takes the short form; 0.1 does not and keeps all 8 bytes.
    return double(float(v)) == v;
}

// The length word holds the text's own bytes without the padding: "car" takes 4 + 4 + 3 + 1 = 12
// bytes. The padding looks at the size of the whole buffer, so it relies on the buffer being a
// multiple of 4 long beforehand, which the other writers keep by adding only whole words.
void put_text(Bytes& out, std::string_view s) {
    put_u32(out, MessageCodec::KIND_TEXT);
    put_u32(out, uint32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
    while (out.size() % 4) out.push_back(0);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool valid_utf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // `i` is below `n` here, so the subtraction cannot wrap, and a character cut off at the
        // end is refused before its missing bytes are read.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static constexpr uint32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The smallest value allowed for each length catches overlong forms: C0 80 decodes to 0,
        // below the 0x80 that two bytes must reach.
        if (cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// A cursor over bytes it does not own, so they must outlive it. `pos_` moves only after a length
// check and never passes `n_`, which keeps remaining() from wrapping.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : p_(bytes.data()), n_(bytes.size()) {}

    size_t remaining() const { return n_ - pos_; }

    // On failure neither the position nor `v` changes.
    bool u32(uint32_t& v) {
        if (remaining() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(p_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool u64(uint64_t& v) {
        if (remaining() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(p_[pos_ + i]) << (8 * i);
        pos_ += 8;
        return true;
    }
    bool f32(float& v) {
        uint32_t w;
        if (!u32(w)) return false;
        v = std::bit_cast<float>(w);
        return true;
    }

    // Reads one header and the value behind it. `depth` is that of the container around the value,
    // so only a nested dictionary or array adds one. `out` is assigned only once its value has
    // been read completely.
    DecodeError value(eng::Variant& out, int depth) {
        uint32_t header;
        if (!u32(header)) return DecodeError::Truncated;
        const uint32_t kind = header & 0xFF;
        // Only whole numbers and reals look at this flag; for the other kinds it has no effect.
        const bool wide = header & MessageCodec::FLAG_WIDE;
        switch (kind) {
            case MessageCodec::KIND_NULL:
                out = eng::Variant();
                return DecodeError::None;
            case MessageCodec::KIND_BOOL: {
                uint32_t w;
                if (!u32(w)) return DecodeError::Truncated;
                // Any word but zero counts as true, though the writer uses only 1.
                out = w != 0;
                return DecodeError::None;
            }
            case MessageCodec::KIND_INT:
                if (wide) {
                    uint64_t w;
                    if (!u64(w)) return DecodeError::Truncated;
                    out = int64_t(w);
                } else {
                    uint32_t w;
                    if (!u32(w)) return DecodeError::Truncated;
                    // Going through int32_t brings the sign back: 0xFFFFFFFF becomes -1 and not
                    // 4294967295.
                    out = int64_t(int32_t(w));
                }
                return DecodeError::None;
            case MessageCodec::KIND_REAL:
                if (wide) {
                    uint64_t w;
                    if (!u64(w)) return DecodeError::Truncated;
                    out = std::bit_cast<double>(w);
                } else {
                    float f;
                    if (!f32(f)) return DecodeError::Truncated;
                    out = double(f);
                }
                return DecodeError::None;
            case MessageCodec::KIND_TEXT: {
                std::string s;
                if (DecodeError e = text(s); e != DecodeError::None) return e;
                out = std::move(s);
                return DecodeError::None;
            }
            case MessageCodec::KIND_VEC3: {
                eng::Vec3 v;
                if (!f32(v.x) || !f32(v.y) || !f32(v.z)) return DecodeError::Truncated;
                out = v;
                return DecodeError::None;
            }
            case MessageCodec::KIND_COLOR: {
                eng::Color c;
                if (!f32(c.r) || !f32(c.g) || !f32(c.b) || !f32(c.a)) return DecodeError::Truncated;
                out = c;
                return DecodeError::None;
            }
            case MessageCodec::KIND_DICT: {
                eng::Dictionary d;
                if (DecodeError e = dictionary(d, depth + 1); e != DecodeError::None) return e;
                out = std::move(d);
                return DecodeError::None;
            }
            case MessageCodec::KIND_ARRAY: {
                eng::Array a;
                if (DecodeError e = array(a, depth + 1); e != DecodeError::None) return e;
                out = std::move(a);
                return DecodeError::None;
            }
            case MessageCodec::KIND_PACKED_REALS: {
                eng::PackedFloat32Array a;
                if (DecodeError e = packed(a); e != DecodeError::None) return e;
                out = std::move(a);
                return DecodeError::None;
            }
            default:
                return DecodeError::BadKind;
        }
    }

    // The header word of the text has been read.
    DecodeError text(std::string& out) {
        uint32_t n;
        if (!u32(n)) return DecodeError::Truncated;
        // Rounds up to a whole word: 5 becomes 8, and 8 stays 8.
        const size_t padded = (size_t(n) + 3) & ~size_t(3);
        // The padding has to be present too, even after the last text of a message.
        if (padded > remaining()) return DecodeError::Truncated;
        // Checked before the copy, and for the text's own bytes only; what the padding holds does
        // not matter.
        if (!valid_utf8(p_ + pos_, n)) return DecodeError::BadText;
        out.assign(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += padded;
        return DecodeError::None;
    }

    // `depth` counts this container. Every element takes at least `min_size` bytes, so a count that the
    // rest cannot hold is refused before anything is made.
    DecodeError count(uint32_t& n, size_t min_size, int depth) {
        // Tested before the count is read, so hostile nesting ends here instead of using up the
        // stack.
        if (depth > MessageCodec::MAX_DEPTH) return DecodeError::TooDeep;
        uint32_t w;
        if (!u32(w)) return DecodeError::Truncated;
        n = w & 0x7FFFFFFFu;
        // Dividing avoids a product that could overflow. With 100 bytes left and 12 per entry, 8
        // entries are possible and a count of 9 is refused.
        if (size_t(n) > remaining() / min_size) return DecodeError::CountTooLarge;
        return DecodeError::None;
    }

    DecodeError dictionary(eng::Dictionary& out, int depth) {
        uint32_t n;
        // A key is at least a text's header and length, its value at least a header.
        if (DecodeError e = count(n, 12, depth); e != DecodeError::None) return e;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t header;
            if (!u32(header)) return DecodeError::Truncated;
            // A key has the same form as a text value, header included; a key of another kind ends
            // the whole message.
            if ((header & 0xFF) != MessageCodec::KIND_TEXT) return DecodeError::KeyNotText;
            std::string key;
            if (DecodeError e = text(key); e != DecodeError::None) return e;
            eng::Variant v;
            // `depth` goes on unchanged, since value() itself adds one for a nested container.
            if (DecodeError e = value(v, depth); e != DecodeError::None) return e;
            out.set(key, std::move(v));
        }
        return DecodeError::None;
    }

    DecodeError array(eng::Array& out, int depth) {
        uint32_t n;
        // The smallest element is a null, which is a header alone: 4 bytes.
        if (DecodeError e = count(n, 4, depth); e != DecodeError::None) return e;
        for (uint32_t i = 0; i < n; ++i) {
            eng::Variant v;
            if (DecodeError e = value(v, depth); e != DecodeError::None) return e;
            out.push_back(std::move(v));
        }
        return DecodeError::None;
    }

    // The reals follow the count without headers of their own. Nothing can nest in them, so no
    // depth is needed.
    DecodeError packed(eng::PackedFloat32Array& out) {
        uint32_t w;
        if (!u32(w)) return DecodeError::Truncated;
        const uint32_t n = w & 0x7FFFFFFFu;
        if (size_t(n) > remaining() / 4) return DecodeError::CountTooLarge;
        out.resize(n);  // the bytes for every element are there
        // The result of f32 can be ignored, because the count was held against the remaining bytes
        // above.
        for (uint32_t i = 0; i < n; ++i) f32(out[i]);
        return DecodeError::None;
    }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

}  // namespace

// Returns constant texts that the caller must not free; "?" is for a value that has no case here.
const char* decode_error_name(DecodeError e) {
    switch (e) {
        case DecodeError::None:
            return "none";
        case DecodeError::TooShort:
            return "too short";
        case DecodeError::NotDictionary:
            return "not a dictionary";
        case DecodeError::Truncated:
            return "truncated";
        case DecodeError::CountTooLarge:
            return "count too large";
        case DecodeError::BadKind:
            return "bad kind";
        case DecodeError::BadText:
            return "bad text";
        case DecodeError::KeyNotText:
            return "key not text";
        case DecodeError::TooDeep:
            return "too deep";
    }
    return "?";
}

// Appends one value, calling itself for the contents of containers. It does not limit nesting,
// while the reader refuses anything deeper than MAX_DEPTH, so whoever builds a message has to stay
// within that.
void MessageCodec::write_value(Bytes& out, const eng::Variant& v) {
    using T = eng::Variant::Type;
    switch (v.type()) {
        case T::Null:
        // A Vec2 has no kind of its own on the wire and therefore arrives as null.
        case T::Vec2:
            put_u32(out, KIND_NULL);
            return;
        case T::Bool:
            put_u32(out, KIND_BOOL);
            put_u32(out, v.as_bool() ? 1 : 0);
            return;
        case T::Int: {
            const int64_t i = v.as_int();
            // 2147483647 still takes the short form of 8 bytes with its header; 2147483648 takes
            // the wide one of 12.
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
                put_u32(out, KIND_INT);
                put_u32(out, uint32_t(int32_t(i)));
            } else {
                put_u32(out, KIND_INT | FLAG_WIDE);
                put_u64(out, uint64_t(i));
            }
            return;
        }
        case T::Real: {
            const double d = v.as_real();
            if (fits_single(d)) {
                put_u32(out, KIND_REAL);
                put_f32(out, float(d));
            } else {
                put_u32(out, KIND_REAL | FLAG_WIDE);
                put_u64(out, std::bit_cast<uint64_t>(d));
            }
            return;
        }
        case T::String: {
            const std::string s = v.as_string();
            put_text(out, s);
            return;
        }
        case T::Vec3: {
            const eng::Vec3 p = v.as_vec3();
            put_u32(out, KIND_VEC3);
            put_f32(out, p.x);
            put_f32(out, p.y);
            put_f32(out, p.z);
            return;
        }
        case T::Color: {
            const eng::Color c = v.as_color();
            put_u32(out, KIND_COLOR);
            put_f32(out, c.r);
            put_f32(out, c.g);
            put_f32(out, c.b);
            put_f32(out, c.a);
            return;
        }
        case T::Array: {
            const eng::Array& a = v.as_array();
            put_u32(out, KIND_ARRAY);
            put_u32(out, uint32_t(a.size()) & 0x7FFFFFFFu);
            for (const eng::Variant& e : a) write_value(out, e);
            return;
        }
        case T::Dictionary: {
            const eng::Dictionary& d = v.as_dict();
            put_u32(out, KIND_DICT);
            put_u32(out, uint32_t(d.size()) & 0x7FFFFFFFu);
            // Entries are written in the dictionary's own iteration order, so the order in which a
            // message was built shows in its bytes.
            for (const auto& [key, value] : d) {
                put_text(out, key);
                write_value(out, value);
            }
            return;
        }
        case T::PackedFloat32Array: {
            const eng::PackedFloat32Array& a = v.as_packed();
            put_u32(out, KIND_PACKED_REALS);
            put_u32(out, uint32_t(a.size()) & 0x7FFFFFFFu);
            for (float f : a) put_f32(out, f);
            return;
        }
    }
}

// Writes the outer dictionary just as write_value would, without needing a Variant around it. A
// message of only "t" with "ready" takes 36 bytes: 8 for header and count, 12 for the key and 16
// for the value.
Bytes MessageCodec::encode(const eng::Dictionary& message) {
    Bytes out;
    out.reserve(64);
    put_u32(out, KIND_DICT);
    put_u32(out, uint32_t(message.size()) & 0x7FFFFFFFu);
    for (const auto& [key, value] : message) {
        put_text(out, key);
        write_value(out, value);
    }
    return out;
}

// `message` is filled only when the whole dictionary was read; on an error the entries decoded so
// far are dropped.
DecodeResult MessageCodec::read(std::span<const uint8_t> bytes) {
    DecodeResult r;
    // Guarantees the header read below. Four bytes holding just a dictionary header pass this test
    // and end as Truncated at the missing count.
    if (bytes.size() < 4) {
        r.error = DecodeError::TooShort;
        return r;
    }
    Reader in(bytes);
    uint32_t header = 0;
    in.u32(header);
    if ((header & 0xFF) != KIND_DICT) {
        r.error = DecodeError::NotDictionary;
        return r;
    }
    eng::Dictionary d;
    // The outermost dictionary counts as depth 1, so MAX_DEPTH includes it.
    r.error = in.dictionary(d, 1);
    // Bytes after the message are ignored: no writer produces them.
    if (r.error == DecodeError::None) r.message = std::move(d);
    return r;
}

}  // namespace pf
