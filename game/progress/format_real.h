// Fills the one "%.1f" of a translated format with a number to one decimal, leaving the rest of the
// format (its %d and %s) for format_text; without "%.1f" the format comes back as it stands.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace pf {

inline std::string format_real(std::string fmt, double value) {
    const size_t at = fmt.find("%.1f");
    if (at == std::string::npos) return fmt;
    if (!std::isfinite(value)) value = 0.0;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.1f", value);
    return fmt.replace(at, 4, digits);
}

}  // namespace pf
