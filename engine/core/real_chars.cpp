/*
 * Converts doubles and floats to and from text, through the C library under __EMSCRIPTEN__ and
 * through <charconv> elsewhere. The C library path prints with rising precision until the text
 * reads back to the same value, then picks the shorter notation; reading copies the range, cuts
 * off what from_chars would not accept and calls strtod or strtof. Both directions go through the
 * parse() overloads, so a float is always judged as a float.
 */
#include "engine/core/real_chars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace eng {

namespace c_library {

namespace {

// The unnamed last parameter only selects the overload by type. A float needs strtof: 0.1f reads
// back from "1e-01" as a float, but compared as a double it would need many more digits.
double parse(const char* s, char** end, double) {
    return std::strtod(s, end);
}
float parse(const char* s, char** end, float) {
    return std::strtof(s, end);
}

// The fewest significant digits that read back to the same value, written fixed or scientific,
// whichever is shorter (fixed on a tie), as to_chars does without a format.
template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
    char sci[64];
    int digits = 1;
    // Ends at max_digits10 at the latest (17 for double, 9 for float), which is enough for an
    // exact round trip. Infinity and NaN leave in the first round with printf's own word for them.
    for (; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
        if (!std::isfinite(value) || parse(sci, nullptr, T()) == value) break;
    }
    std::string out = sci;
    if (std::isfinite(value)) {
        // sci is [-]d[.ddd]e±XX: the same digits placed around the decimal point.
        const size_t e = out.find('e');
        // atoi takes the sign and the leading zero: "+03" is 3, "-04" is -4.
        const int exp = std::atoi(out.c_str() + e + 1);
        const bool negative = out[0] == '-';
        std::string mantissa;
        for (size_t i = negative ? 1 : 0; i < e; ++i)
            if (out[i] != '.') mantissa += out[i];
        std::string fixed = negative ? "-" : "";
        // No digit falls behind the point: 1500 is "1.5e+03", so mantissa "15" and 3 >= 1. 2^60
        // becomes 1152921504606846976, not 1152921504606847000. The largest double has 309 digits,
        // which fits the buffer.
        if (exp >= int(mantissa.size()) - 1) {
            // A whole number is written with all its exact digits, not the shortest ones padded.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", double(value));
            fixed = whole;
        } else if (exp >= 0) {
            // 12.5 is "1.25e+01": two digits before the point, the rest after it.
            fixed += mantissa.substr(0, size_t(exp + 1)) + "." + mantissa.substr(size_t(exp + 1));
        } else {
            // 0.00015 is "1.5e-04": three zeros, then "15".
            fixed += "0." + std::string(size_t(-exp - 1), '0') + mantissa;
        }
        // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than
        // "1e+05" and goes scientific.
        if (fixed.size() <= out.size()) out = fixed;
    }
    // Checked before copying, so a buffer that is too small is left unwritten. No NUL is added on
    // success.
    if (std::ptrdiff_t(out.size()) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

// strtod takes more than from_chars does: leading blanks, a '+', hexadecimal. Those stop at their first
// character here, as from_chars would.
template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    // strtod needs a NUL at the end, which the caller's range need not have.
    std::string text(first, last);
    // "0x1F" is cut to "0": it reads as zero and ptr stops at the 'x'.
    const size_t cut = text.find_first_of("xX");
    if (cut != std::string::npos) text.resize(cut);
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success.
    errno = 0;
    const T v = parse(text.c_str(), &end, T());
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    // Only overflow is refused: "1e999" leaves value untouched and ptr behind the number. Infinity
    // spelled out in the text sets no ERANGE and is accepted.
    if (errno == ERANGE && std::isinf(v)) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
}

}  // namespace

std::to_chars_result real_to_chars(char* first, char* last, double value) {
    return shortest(first, last, value);
}
std::to_chars_result real_to_chars(char* first, char* last, float value) {
    return shortest(first, last, value);
}
std::from_chars_result real_from_chars(const char* first, const char* last, double& value) {
    return read(first, last, value);
}
std::from_chars_result real_from_chars(const char* first, const char* last, float& value) {
    return read(first, last, value);
}

}  // namespace c_library

#ifdef __EMSCRIPTEN__

std::to_chars_result real_to_chars(char* first, char* last, double value) {
    return c_library::real_to_chars(first, last, value);
}
std::to_chars_result real_to_chars(char* first, char* last, float value) {
    return c_library::real_to_chars(first, last, value);
}
std::from_chars_result real_from_chars(const char* first, const char* last, double& value) {
    return c_library::real_from_chars(first, last, value);
}
std::from_chars_result real_from_chars(const char* first, const char* last, float& value) {
    return c_library::real_from_chars(first, last, value);
}

#else

std::to_chars_result real_to_chars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result real_to_chars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result real_from_chars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result real_from_chars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#endif

}  // namespace eng
