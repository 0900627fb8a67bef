// Fills the display's translated formats ("RONDE %d", "TEAM %s", "%d : %d") without printf: a catalogue
// line is data, and a wrong or missing placeholder in it must never read past the arguments.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace pf {

using FormatArg = std::variant<int64_t, std::string>;

// %d (with an optional zero-padded width such as %02d) takes a number, %s a text, %% is a percent sign;
// a placeholder without an argument of its kind stays as written, surplus arguments are ignored.
inline std::string format_text(const std::string& fmt, const std::vector<FormatArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%' || i + 1 >= fmt.size()) {
            out += fmt[i];
            continue;
        }
        if (fmt[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool zero = false;
        int width = 0;
        if (j < fmt.size() && fmt[j] == '0') {
            zero = true;
            ++j;
        }
        while (j < fmt.size() && fmt[j] >= '1' && fmt[j] <= '9' && width < 10)
            width = width * 10 + (fmt[j++] - '0');
        if (j >= fmt.size() || (fmt[j] != 'd' && fmt[j] != 's') || next >= args.size()) {
            out += fmt[i];
            continue;
        }
        const FormatArg& a = args[next];
        if (fmt[j] == 'd' && std::holds_alternative<int64_t>(a)) {
            std::string digits = std::to_string(std::get<int64_t>(a));
            while (int(digits.size()) < width) digits.insert(digits.begin(), zero ? '0' : ' ');
            out += digits;
        } else if (fmt[j] == 's' && std::holds_alternative<std::string>(a)) {
            out += std::get<std::string>(a);
        } else {
            out += fmt[i];
            continue;
        }
        ++next;
        i = j;
    }
    return out;
}

}  // namespace pf
