/*
 * Builds a map from message key to translation out of catalogue text, line by line. Apart from
 * blank lines and comments, a line holds a keyword with a quoted string, or a bare string that
 * extends the previous one; unquote() decodes it and the fields gather in one Entry. The start of
 * another entry, a fuzzy flag or the end of the text makes finish() check that Entry and store it.
 * Results stay in locals until the whole text has parsed, so a failure leaves the caller's map and
 * order as they were.
 */
#include "engine/core/po_file.h"

#include <optional>
#include <vector>

namespace eng {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The -1 for anything but a hex digit is what ends the \x loop in unquote().
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One "..." literal making up the whole of s.
bool unquote(std::string_view s, std::string& out, std::string& why) {
    // The length test is for a lone quote mark, which is first and last character at once.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
        why = "quoted text expected";
        return false;
    }
    s = s.substr(1, s.size() - 2);
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            why = "unescaped '\"' inside text";
            return false;
        }
        if (c != '\\') {
            // Appended, never cleared first: a continuation line passes in the string read so far
            // and has it extended.
            out += c;
            continue;
        }
        // The backslash sat right before the closing quote, so its escape has no character left.
        if (++i >= s.size()) {
            why = "text ends in a backslash";
            return false;
        }
        char e = s[i];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case '\'':
                out += '\'';
                break;
            case '?':
                out += '?';
                break;
            case 'x': {
                // Takes two digits at most: \x414 is the byte 0x41 followed by a plain '4'.
                int v = 0, n = 0;
                while (i + 1 < s.size() && n < 2 && hex_value(s[i + 1]) >= 0)
                    v = v * 16 + hex_value(s[++i]), ++n;
                if (n == 0) {
                    why = "bad \\x escape";
                    return false;
                }
                out += char(v);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // Up to three digits: \101 goes 1, 8, 65, which is 'A'. Three digits can reach
                    // 511, so the mask below keeps the low byte.
                    int v = e - '0', n = 1;
                    while (i + 1 < s.size() && n < 3 && s[i + 1] >= '0' && s[i + 1] <= '7')
                        v = v * 8 + (s[++i] - '0'), ++n;
                    out += char(v & 0xff);
                    break;
                }
                why = std::string("unknown escape '\\") + e + "'";
                return false;
        }
    }
    return true;
}

// The entry being read. The optionals tell a keyword that was absent from one with empty text,
// such as the header's msgid "".
struct Entry {
    std::optional<std::string> ctxt, id, plural;
    std::vector<std::string> strs;
    bool fuzzy = false;
    bool empty() const { return !ctxt && !id && !plural && strs.empty(); }
};

}  // namespace

bool parse_po(std::string_view text, PoMessages& out, std::string& err, std::vector<std::string>* order) {
    PoMessages result;
    std::vector<std::string> result_order;
    Entry entry;
    std::string* target = nullptr;  // the string that continuation lines extend
    bool next_fuzzy = false;
    size_t line_no = 0;

    // Stores the collected entry and resets for the next one; does nothing when no keyword has
    // come since the last reset. It runs once the following entry or the end is reached, so
    // line_no in its error is that later line.
    auto finish = [&]() -> bool {
        if (entry.empty()) return true;
        if (!entry.id || entry.strs.empty()) {
            err = "line " + std::to_string(line_no) + ": entry without msgid or msgstr";
            return false;
        }
        // Of a plural entry only msgstr[0] is kept, under the singular msgid; the other forms are
        // checked for syntax and dropped.
        const std::string& str = entry.strs[0];
        if (!entry.fuzzy && !entry.id->empty() && !str.empty()) {
            std::string key = entry.ctxt ? *entry.ctxt + '\x04' + *entry.id : *entry.id;
            // second is true only for a new key: a repeated one takes the later translation but
            // keeps its first place in the order.
            if (result.insert_or_assign(key, str).second) result_order.push_back(key);
        }
        entry = Entry{};
        // target pointed into the entry just replaced; a bare string after this must be refused,
        // not appended.
        target = nullptr;
        return true;
    };

    size_t start = 0;
    // The last round has end == text.size(), which moves start past it. Empty text is therefore
    // one blank line and a valid catalogue with no messages.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        ++line_no;
        // A UTF-8 byte order mark would otherwise be read as part of the first keyword.
        if (line_no == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line = trim(line.substr(3));
        auto failed = [&](const std::string& why) {
            err = "line " + std::to_string(line_no) + ": " + why;
            return false;
        };
        if (line.empty()) continue;
        if (line[0] == '#') {
            // Obsolete entries and plain comments are skipped; only the fuzzy flag matters here.
            if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) {
                // The flag belongs to the entry after it, so the current one is closed first.
                // Between a msgid and its msgstr that makes the parse fail.
                if (!finish()) return false;
                next_fuzzy = true;
            }
            continue;
        }
        std::string why;
        if (line[0] == '"') {
            if (!target) return failed("text outside an entry");
            if (!unquote(line, *target, why)) return failed(why);
            continue;
        }
        size_t sp = line.find_first_of(" \t");
        if (sp == std::string_view::npos) return failed("keyword without text");
        std::string_view kw = line.substr(0, sp);
        std::string_view rest = trim(line.substr(sp));
        std::string value;
        if (!unquote(rest, value, why)) return failed(why);

        // A new msgctxt, or a msgid after a msgstr, starts the next entry.
        if (kw == "msgctxt" || (kw == "msgid" && !entry.strs.empty())) {
            if (!finish()) return false;
        }
        // First keyword of an entry: the flag is handed over once, so it does not reach the entry
        // after this one.
        if (entry.empty()) {
            entry.fuzzy = next_fuzzy;
            next_fuzzy = false;
        }
        if (kw == "msgctxt") {
            entry.ctxt = std::move(value);
            target = &*entry.ctxt;
        } else if (kw == "msgid") {
            if (entry.id) return failed("second msgid in one entry");
            entry.id = std::move(value);
            target = &*entry.id;
        } else if (kw == "msgid_plural") {
            if (!entry.id || entry.plural) return failed("misplaced msgid_plural");
            entry.plural = std::move(value);
            target = &*entry.plural;
        } else if (kw == "msgstr" || kw.substr(0, 7) == "msgstr[") {
            if (!entry.id) return failed("msgstr without msgid");
            size_t index = 0;
            if (kw != "msgstr") {
                std::string_view n = kw.substr(7);
                // The closing bracket is still counted here, so two to four characters mean one to
                // three digits.
                if (n.size() < 2 || n.back() != ']' || n.size() > 4) return failed("bad msgstr index");
                n.remove_suffix(1);
                for (char c : n) {
                    if (c < '0' || c > '9') return failed("bad msgstr index");
                    index = index * 10 + size_t(c - '0');
                }
            }
            // Forms must run 0, 1, 2 without a gap. A plain msgstr counts as 0, so a second one in
            // the same entry is refused as well.
            if (index != entry.strs.size()) return failed("msgstr out of order");
            entry.strs.push_back(std::move(value));
            // Taken after push_back, which may move the strings already in the vector.
            target = &entry.strs.back();
        } else {
            return failed("unknown keyword '" + std::string(kw) + "'");
        }
    }
    // No further keyword closes the last entry, so it is stored here.
    if (!finish()) return false;
    out = std::move(result);
    if (order) *order = std::move(result_order);
    return true;
}

}  // namespace eng
