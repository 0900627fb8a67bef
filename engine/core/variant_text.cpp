/*
 * Reads values back from their text form by recursive descent. Reader::value looks at the first
 * character and hands over to the method for text, lists, dictionaries, numbers or words, which
 * call value again for what they contain, one level deeper. They all advance the caller's
 * position, and the first failure sets the message and returns false up through every level.
 * read_variant and read_quoted stop right after what they read so a caller can go on from there,
 * while parse_variant wants the whole text to be one value.
 */
#include "engine/core/variant_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/real_chars.h"

namespace eng {

namespace {

// Line breaks count as blanks, so a list or dictionary may spread over several lines.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number inside a float-based value, read straight from its text as a float: going through a double
// first rounds twice and can land one step off the float the writer meant, and the largest float written
// shortest ("3.4028235e+38") is a little above FLT_MAX as a double. Words (nan, inf) and underflow keep
// the double's value. Empty when the number does not fit in a float.
std::optional<float> as_float(std::string_view tok, double d) {
    // from_chars does not accept a leading '+'.
    if (!tok.empty() && tok[0] == '+') tok.remove_prefix(1);
    float f = 0;
    auto r = real_from_chars(tok.data(), tok.data() + tok.size(), f);
    if (r.ec == std::errc() && r.ptr == tok.data() + tok.size()) return f;
    // 1e39 is refused here, while 1e-60 falls through and becomes 0. An infinite d passes, since
    // it was written as a word.
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(d);
}

// Holds references to the caller's position and message, so both must outlive it, as must the
// characters behind the text.
class Reader {
  public:
    Reader(std::string_view text, size_t& pos, std::string& err) : s_(text), pos_(pos), err_(err) {}

    bool value(Variant& out, int depth) {
        // The outermost value has depth 1. The limit keeps a long run of '[' from using up the
        // stack, so each nested call must pass depth + 1.
        if (depth > VARIANT_MAX_DEPTH) return fail("nested too deeply");
        skip_blanks();
        if (pos_ >= s_.size()) return fail("value expected");
        char c = s_[pos_];
        if (c == '"') {
            std::string text;
            if (!quoted(text)) return false;
            out = std::move(text);
            return true;
        }
        if (c == '[') return array(out, depth);
        if (c == '{') return dictionary(out, depth);
        // Must come before the word test, because digits are word characters too.
        if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) return number(out, depth);
        if (is_word_char(c)) return word(out, depth);
        return fail(std::string("unexpected character '") + c + "'");
    }

    bool quoted(std::string& out) {
        // Checked here because dictionary and read_quoted call this without looking at the
        // character first. Blanks before the quote are not skipped.
        if (pos_ >= s_.size() || s_[pos_] != '"') return fail("'\"' expected");
        ++pos_;
        out.clear();
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return true;
            // A raw line break is refused; escape_text writes it as \n.
            if (c == '\n' || c == '\r') return fail("line break inside text");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end leaves nothing to escape and ends as unterminated text.
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'x': {
                    if (pos_ + 2 > s_.size()) return fail("short \\x escape");
                    int hi = hex_digit(s_[pos_]), lo = hex_digit(s_[pos_ + 1]);
                    if (hi < 0 || lo < 0) return fail("bad \\x escape");
                    // Adds one byte, not a code point: \x1f gives 1 * 16 + 15 = 31.
                    out += char(hi * 16 + lo);
                    pos_ += 2;
                    break;
                }
                default:
                    return fail(std::string("unknown escape '\\") + e + "'");
            }
        }
        return fail("unterminated text");
    }

    void skip_blanks() {
        while (pos_ < s_.size() && is_blank(s_[pos_])) ++pos_;
    }

  private:
    bool fail(std::string why) {
        // The column counts bytes from the start of the whole text, starting at 1, and does not
        // restart at a line break. A later call replaces the earlier message.
        err_ = "column " + std::to_string(pos_ + 1) + ": " + why;
        return false;
    }

    bool expect(char c) {
        skip_blanks();
        if (pos_ >= s_.size() || s_[pos_] != c) return fail(std::string("'") + c + "' expected");
        ++pos_;
        return true;
    }

    // Leaves the character itself unread but does move past blanks, so pos_ may change even when
    // the answer is false.
    bool peek(char c) {
        skip_blanks();
        return pos_ < s_.size() && s_[pos_] == c;
    }

    bool number(Variant& out, int depth) {
        size_t start = pos_;
        bool is_real = false;
        // Gathers any mix of digits, signs, points and exponents; the conversion below decides
        // whether it is a number. "1-2" is taken whole and then fails because parsing stops before
        // the end.
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '.' || c == 'e' || c == 'E') {
                is_real = true;
            } else if (!((c >= '0' && c <= '9') || c == '-' || c == '+')) {
                break;
            }
            ++pos_;
        }
        std::string_view tok = s_.substr(start, pos_ - start);
        if (tok == "-" && pos_ < s_.size() && is_word_char(s_[pos_])) {
            // -inf; the word keeps the depth, so "-Vector2(-Vector2(..." cannot nest without limit
            Variant w;
            // Only a Real may follow the minus, so "-inf" is read but "-true" and "-Vector2(1, 2)"
            // are not.
            if (!word(w, depth) || !w.is(Variant::Type::Real)) return fail("number expected");
            out = -w.as_real();
            return true;
        }
        if (!tok.empty() && tok[0] == '+') tok.remove_prefix(1);
        const char* first = tok.data();
        const char* last = tok.data() + tok.size();
        // A point or an exponent makes it a Real: "3" is an Int, while "3.0" and "1e3" are Reals.
        if (is_real) {
            double d = 0;
            auto r = real_from_chars(first, last, d);
            if (r.ec == std::errc::result_out_of_range) return fail("number out of range");
            if (r.ec != std::errc() || r.ptr != last) return fail("bad number");
            out = d;
        } else {
            int64_t i = 0;
            auto r = std::from_chars(first, last, i);
            // A whole number too big for int64, such as 9223372036854775808, is an error and does
            // not quietly become a Real.
            if (r.ec == std::errc::result_out_of_range) return fail("whole number out of range");
            if (r.ec != std::errc() || r.ptr != last) return fail("bad number");
            out = i;
        }
        return true;
    }

    bool word(Variant& out, int depth) {
        size_t start = pos_;
        while (pos_ < s_.size() && is_word_char(s_[pos_])) ++pos_;
        std::string_view w = s_.substr(start, pos_ - start);
        // The comma operator assigns out and then returns true.
        if (w == "null") return out = Variant(), true;
        if (w == "true") return out = true, true;
        if (w == "false") return out = false, true;
        if (w == "nan") return out = std::numeric_limits<double>::quiet_NaN(), true;
        if (w == "inf") return out = std::numeric_limits<double>::infinity(), true;
        std::vector<float> args;
        if (w == "Vector2" || w == "Vector3" || w == "Color" || w == "PackedFloat32Array") {
            if (!real_list(args, depth)) return false;
        } else {
            // Goes back to the start of the word so that the reported column points at it.
            pos_ = start;
            return fail("unknown word '" + std::string(w) + "'");
        }
        auto f = [&](size_t i) { return args[i]; };
        if (w == "Vector2") {
            if (args.size() != 2) return fail("Vector2 takes 2 numbers");
            out = Vec2(f(0), f(1));
        } else if (w == "Vector3") {
            if (args.size() != 3) return fail("Vector3 takes 3 numbers");
            out = Vec3(f(0), f(1), f(2));
        } else if (w == "Color") {
            if (args.size() != 3 && args.size() != 4) return fail("Color takes 3 or 4 numbers");
            // With three numbers the colour is opaque.
            out = Color(f(0), f(1), f(2), args.size() == 4 ? f(3) : 1.0f);
        } else {
            PackedFloat32Array a;
            a.assign(args.begin(), args.end());
            out = std::move(a);
        }
        return true;
    }

    // Reads "(1, 2)" into args. Items go through value, so signs, nan and inf work as they do
    // elsewhere. Unlike in an array, a comma before the ')' is an error.
    bool real_list(std::vector<float>& args, int depth) {
        if (!expect('(')) return false;
        if (peek(')')) return ++pos_, true;
        while (true) {
            skip_blanks();
            // Taken after the blanks, and value stops right behind the number, so the slice given
            // to as_float is the number's text and nothing else.
            size_t start = pos_;
            Variant v;
            if (!value(v, depth + 1)) return false;
            if (!v.is_number()) return fail("number expected");
            std::optional<float> f = as_float(s_.substr(start, pos_ - start), v.as_real());
            if (!f) return fail("number too large for a float");
            args.push_back(*f);
            if (peek(',')) {
                ++pos_;
                continue;
            }
            return expect(')');
        }
    }

    bool array(Variant& out, int depth) {
        ++pos_;  // '['
        Array a;
        // The empty list is settled first, since value would reject the ']'.
        if (peek(']')) {
            ++pos_;
            out = std::move(a);
            return true;
        }
        while (true) {
            Variant v;
            if (!value(v, depth + 1)) return false;
            a.push_back(std::move(v));
            if (peek(',')) {
                ++pos_;
                // Leaves the ']' unread for the step after the loop, so "[1, 2,]" gives two
                // elements.
                if (peek(']')) break;  // a trailing comma is forgiven in hand-edited files
                continue;
            }
            if (!expect(']')) return false;
            out = std::move(a);
            return true;
        }
        ++pos_;
        out = std::move(a);
        return true;
    }

    bool dictionary(Variant& out, int depth) {
        ++pos_;  // '{'
        Dictionary d;
        while (true) {
            // Tested at the start of every round, so this ends both "{}" and a dictionary with a
            // trailing comma.
            if (peek('}')) break;
            skip_blanks();
            std::string key;
            if (!quoted(key)) return false;
            if (!expect(':')) return false;
            Variant v;
            if (!value(v, depth + 1)) return false;
            // A repeated key is no error: {"a": 1, "a": 3} gives a single entry with 3.
            d.set(key, std::move(v));
            if (peek(',')) {
                ++pos_;
                continue;
            }
            if (!peek('}')) return fail("',' or '}' expected");
            break;
        }
        ++pos_;
        out = std::move(d);
        return true;
    }

    std::string_view s_;
    size_t& pos_;
    std::string& err_;
};

}  // namespace

bool read_variant(std::string_view text, size_t& pos, Variant& out, std::string& err) {
    // On failure out keeps its old value, because the methods assign it only once they have
    // succeeded, while pos stays where reading stopped.
    return Reader(text, pos, err).value(out, 1);
}

bool read_quoted(std::string_view text, size_t& pos, std::string& out, std::string& err) {
    // pos must already be on the opening quote. On failure out may hold the part read so far.
    return Reader(text, pos, err).quoted(out);
}

bool parse_variant(std::string_view text, Variant& out, std::string* err) {
    std::string local;
    std::string& e = err ? *err : local;
    size_t pos = 0;
    // Read into a local first, because text after the value can still make the call fail and out
    // must then be unchanged.
    Variant v;
    Reader r(text, pos, e);
    if (!r.value(v, 1)) return false;
    // Blanks after the value are allowed, anything else is not: "1 2" fails at column 3.
    r.skip_blanks();
    if (pos != text.size()) {
        e = "column " + std::to_string(pos + 1) + ": unexpected text after the value";
        return false;
    }
    out = std::move(v);
    return true;
}

}  // namespace eng
