#include "engine/core/real_chars.h"

#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#endif

namespace eng {

#ifndef __EMSCRIPTEN__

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

#else

namespace {

double parse(const char* s, char** end, double) {
    return std::strtod(s, end);
}
float parse(const char* s, char** end, float) {
    return std::strtof(s, end);
}

// The fewest significant digits that read back to the same value, as to_chars gives without a format.
template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (parse(buf, nullptr, T()) == value) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, std::errc()};
}

// strtod takes more than from_chars does: leading blanks, a '+', hexadecimal. Those stop at their first
// character here, as from_chars would.
template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    std::string text(first, last);
    const size_t cut = text.find_first_of("xX");
    if (cut != std::string::npos) text.resize(cut);
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const T v = parse(text.c_str(), &end, T());
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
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

#endif

}  // namespace eng
