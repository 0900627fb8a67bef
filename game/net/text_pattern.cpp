#include "game/net/text_pattern.h"

#include <cctype>

namespace pf {

namespace {
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
// A "%s" ends only between whole UTF-8 characters.
bool is_boundary(std::string_view text, size_t i) {
    return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}
}  // namespace

std::optional<TextPattern> TextPattern::compile(std::string_view format) {
    TextPattern p;
    std::string literal;
    auto flush = [&] {
        if (literal.empty()) return;
        Token t;
        t.text = std::move(literal);
        p.tokens_.push_back(std::move(t));
        literal.clear();
    };
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's')) {
            flush();
            Token t;
            t.literal = false;
            t.group = format[i + 1] == 'd' ? Group::Number : Group::Text;
            p.tokens_.push_back(t);
            p.groups_.push_back(t.group);
            ++i;
        } else {
            literal += format[i];
        }
    }
    flush();
    if (p.groups_.empty()) return std::nullopt;
    return p;
}

std::optional<std::vector<std::string>> TextPattern::match(std::string_view text, size_t* steps) const {
    const size_t n = text.size();
    const size_t k = tokens_.size();
    size_t work = 0;
    // ok[t][i]: tokens t.. match text[i..] exactly. Filled from the end, so every cell looks only at cells
    // already known: one pass per token over the text.
    std::vector<std::vector<char>> ok(k + 1, std::vector<char>(n + 1, 0));
    ok[k][n] = 1;
    for (size_t t = k; t-- > 0;) {
        const Token& tok = tokens_[t];
        std::vector<char>& cur = ok[t];
        const std::vector<char>& next = ok[t + 1];
        if (tok.literal) {
            const size_t len = tok.text.size();
            for (size_t i = 0; i + len <= n; ++i) {
                ++work;
                if (!next[i + len]) continue;
                size_t j = 0;
                while (j < len && text[i + j] == tok.text[j]) ++j, ++work;
                cur[i] = j == len;
            }
        } else if (tok.group == Group::Text) {
            // Some end j > i at a character boundary with next[j]: a running "any later" flag.
            bool later = false;
            for (size_t i = n; i-- > 0;) {
                ++work;
                if (is_boundary(text, i + 1) && next[i + 1]) later = true;
                cur[i] = later;
            }
        } else {
            // digits[i]: text[i..j) is all digits for some j > i with next[j].
            std::vector<char> digits(n + 1, 0);
            for (size_t i = n; i-- > 0;) {
                ++work;
                digits[i] = is_digit(text[i]) && (next[i + 1] || digits[i + 1]);
            }
            for (size_t i = 0; i < n; ++i) {
                ++work;
                cur[i] = digits[i] || (text[i] == '-' && digits[i + 1]);
            }
        }
    }
    if (!ok[0][0]) {
        if (steps) *steps += work;
        return std::nullopt;
    }
    // Walk forward taking at each group the choice a backtracking matcher would try first that still
    // leads to a match: the shortest text, the longest number, the minus sign when there is one.
    std::vector<std::string> values;
    size_t i = 0;
    for (size_t t = 0; t < k; ++t) {
        const Token& tok = tokens_[t];
        const std::vector<char>& next = ok[t + 1];
        if (tok.literal) {
            i += tok.text.size();
            continue;
        }
        size_t end = i;
        if (tok.group == Group::Text) {
            end = i + 1;
            while (!(is_boundary(text, end) && next[end])) ++end, ++work;
        } else {
            const size_t start = text[i] == '-' && i + 1 < n && is_digit(text[i + 1]) ? i + 1 : i;
            size_t run = start;
            while (run < n && is_digit(text[run])) ++run, ++work;
            end = run;
            while (!next[end]) --end, ++work;  // stops above `start`: the cells say some end matches
        }
        values.emplace_back(text.substr(i, end - i));
        i = end;
    }
    if (steps) *steps += work;
    return values;
}

}  // namespace pf
