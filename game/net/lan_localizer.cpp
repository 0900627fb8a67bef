/*
 * Translates a host's text by undoing the host's own translation: a table per source language
 * leads from each source form back to its catalogue key, and the key is then translated into this
 * device's language. A lookup tries the whole text first, then the patterns in catalogue order,
 * then a known ending behind a label; a text that fits none comes back unchanged. The tables are
 * built at a language's first use and shared by later calls.
 */
#include "game/net/lan_localizer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/translation.h"

namespace pf {

namespace {

// "nl_BE" and "nl" both give "nl", so regional variants share one table; a shorter or empty locale
// is returned whole.
std::string two_letters(std::string_view locale) {
    return std::string(locale.substr(0, 2));
}

// Counts the bytes that do not continue a character (10xxxxxx), so "één" is 3 although it takes 5
// bytes.
size_t utf8_chars(std::string_view s) {
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// A "%d" value as a whole number, clamped rather than overflowing.
std::string whole_number(std::string_view digits) {
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    uint64_t v = 0;
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max());
    for (char c : digits) {
        v = v * 10 + uint64_t(c - '0');
        if (v > limit) {
            v = limit;
            break;
        }
    }
    // "-0" comes out as "0"; leading zeros vanish as well, "007" giving "7".
    if (v == 0) negative = false;
    return (negative ? "-" : "") + std::to_string(v);
}

size_t percent_count(std::string_view s) {
    return size_t(std::count(s.begin(), s.end(), '%'));
}

// "%d" and "%s" take the next value; any other "%" stays as it is.
std::string fill(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's') &&
            next < values.size()) {
            // A value is appended and not scanned again, so a "%s" inside a peer's text stays
            // plain text.
            out += values[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

const LanLocalizer::Tables& LanLocalizer::tables_for(const eng::Translation& tr, const std::string& lang) {
    auto found = cache_.find(lang);
    if (found != cache_.end()) return found->second;
    Tables t;
    // For "nl", and for a language the catalogue lacks, the key itself is the source form.
    const bool own_source = lang == "nl" || !tr.has_locale(lang);
    for (const std::string& key : tr.keys("en")) {
        if (key.find('\x04') != std::string::npos) continue;  // texts with a context never travel
        std::string source = own_source ? key : tr.translate_for(lang, key);
        if (source.empty()) source = key;
        if (source.find('%') == std::string::npos) {
            t.longest_plain = std::max(t.longest_plain, source.size());
            // When two keys share a source form the later one wins here, whereas among patterns
            // the first that fits is used.
            t.plain.insert_or_assign(std::move(source), key);
        } else if (auto p = TextPattern::compile(source)) {
            t.patterns.push_back({std::move(*p), key});
        }
    }
    return cache_.emplace(lang, std::move(t)).first->second;
}

std::string LanLocalizer::run(const eng::Translation& tr, const Tables& tables, std::string_view text,
                              int depth, size_t* steps) const {
    if (text.empty() || text.size() > MAX_TEXT) return std::string(text);
    if (auto it = tables.plain.find(std::string(text)); it != tables.plain.end())
        return tr.translate(it->second);

    for (const Pattern& p : tables.patterns) {
        auto groups = p.pattern.match(text, steps);
        if (!groups) continue;
        const std::string translated = tr.translate(p.key);
        // With fewer or more "%" than captured groups the values could not be placed one for one,
        // so the next pattern is tried.
        if (percent_count(translated) != groups->size()) continue;
        std::vector<std::string> values;
        for (size_t g = 0; g < groups->size(); ++g) {
            const std::string& v = (*groups)[g];
            if (p.pattern.groups()[g] == TextPattern::Group::Number)
                values.push_back(whole_number(v));
            else if (depth < MAX_NESTING && v.size() < text.size())
                values.push_back(run(tr, tables, v, depth + 1, steps));
            else
                values.push_back(v);
        }
        return fill(translated, values);
    }

    // A known text behind a label: the longest such ending begins after the first blank that starts one, and
    // no known text is longer than the longest plain form, so only the text's last bytes are looked at.
    const size_t from = text.size() > tables.longest_plain + 1 ? text.size() - tables.longest_plain - 1 : 0;
    // With a longest plain form of 10 bytes and a text of 30, the scan starts at 19, where the
    // tail is exactly 10 bytes.
    for (size_t i = from; i + 1 < text.size(); ++i) {
        if (steps) ++*steps;
        if (text[i] != ' ') continue;
        std::string_view tail = text.substr(i + 1);
        // Tails only get shorter from here, so the search ends instead of going on to the next
        // blank.
        if (utf8_chars(tail) < 3) break;
        auto it = tables.plain.find(std::string(tail));
        if (steps) *steps += tail.size();
        if (it != tables.plain.end()) return std::string(text.substr(0, i + 1)) + tr.translate(it->second);
    }
    return std::string(text);
}

std::string LanLocalizer::localize(const eng::Translation& tr, std::string_view text, std::string_view from,
                                   size_t* steps) {
    if (text.empty() || two_letters(from) == two_letters(tr.locale())) return std::string(text);
    if (text.size() > MAX_TEXT) return std::string(text);
    return run(tr, tables_for(tr, two_letters(from)), text, 0, steps);
}

}  // namespace pf
