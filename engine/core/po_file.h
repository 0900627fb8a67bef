// Reads gettext .po catalogues: msgid/msgstr pairs, multi-line strings, C escapes, comments.
// Entries marked fuzzy, obsolete (#~) or left untranslated are skipped; the header entry is skipped.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

using PoMessages = std::unordered_map<std::string, std::string>;

// An entry with a context is keyed "context\x04msgid", as gettext does, so it never answers a plain lookup.
// False with err ("line N: ...") when the text is not a valid catalogue; out is then left alone.
// `order`, when given, gets each key once, in the order the catalogue first names it.
bool parse_po(std::string_view text, PoMessages& out, std::string& err,
              std::vector<std::string>* order = nullptr);

}  // namespace eng
