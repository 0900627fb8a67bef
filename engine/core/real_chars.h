// Reals to and from text in the shortest exact form, with std::to_chars' and std::from_chars' contract.
// The browser build's C++ library has no floating-point to_chars/from_chars; there the same results come
// from the C library (always the "C" locale in a browser, so never "0,5").
#pragma once

#include <charconv>

namespace eng {

std::to_chars_result real_to_chars(char* first, char* last, double value);
std::to_chars_result real_to_chars(char* first, char* last, float value);
std::from_chars_result real_from_chars(const char* first, const char* last, double& value);
std::from_chars_result real_from_chars(const char* first, const char* last, float& value);

// The C library's way, which the browser build takes; built everywhere so tests hold it to the standard
// library's answers. Needs the "C" locale.
namespace c_library {
std::to_chars_result real_to_chars(char* first, char* last, double value);
std::to_chars_result real_to_chars(char* first, char* last, float value);
std::from_chars_result real_from_chars(const char* first, const char* last, double& value);
std::from_chars_result real_from_chars(const char* first, const char* last, float& value);
}  // namespace c_library

}  // namespace eng
