// Readable names for the cases of parameterised tests: shown in ctest's list instead of byte dumps.
#pragma once

#include <cctype>
#include <string>

namespace test_util {

// A text as a test name: letters and digits kept, every run of anything else one underscore.
inline std::string case_name(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c))
            out += char(c);
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "case" : out;
}

}  // namespace test_util
