// What a typed name may hold: after upper-casing, the space, "-", A to Z, 0 to 9 and twenty accented
// capitals; everything else is dropped, and the name is cut to its length limit.
#pragma once

#include <string>
#include <string_view>

namespace pf {

inline constexpr int NAME_MAX_LEN = 12;

bool is_name_char(char32_t c);
// Upper case, allowed characters only (in their order), at most max_len characters.
std::string filter_name(std::string_view text, int max_len = NAME_MAX_LEN);

}  // namespace pf
