/*
 * Keeps a catalogue of translations per locale and answers lookups from it, falling back from a
 * specific locale to a more general one and finally to the source text. Messages come in singly
 * through add() or from .po text, which load_locale() finds among the assets and passes down
 * through load_po_file() to load_po_text(). catalogues_ and key_order_ are updated together, so
 * each key is listed once, in the order it first arrived.
 */
#include "engine/core/translation.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/file_io.h"

namespace eng {

// The fallback is per key: a catalogue that lacks the key passes the search on to the shorter
// name. The result points into catalogues_, so the callers here copy it before returning.
const std::string* Translation::lookup(std::string_view locale, const std::string& key) const {
    // "nl_BE.UTF-8" tries itself, then "nl_BE", then "nl".
    std::string loc(locale);
    while (!loc.empty()) {
        auto cat = catalogues_.find(loc);
        if (cat != catalogues_.end()) {
            auto it = cat->second.find(key);
            if (it != cat->second.end()) return &it->second;
        }
        // The hyphen in "UTF-8" is a cut point too, so "nl_BE.UTF" is also tried on the way to
        // "nl_BE".
        size_t cut = loc.find_last_of("_-.@");
        if (cut == std::string::npos) break;
        loc.resize(cut);
    }
    return nullptr;
}

std::string Translation::translate_for(std::string_view locale, std::string_view text) const {
    const std::string* t = lookup(locale, std::string(text));
    return t ? *t : std::string(text);
}

// On a miss the bare text comes back without its context; an entry for the same text without
// context is not tried.
std::string Translation::translate_in(std::string_view context, std::string_view text) const {
    std::string key = std::string(context) + '\x04' + std::string(text);
    const std::string* t = lookup(locale_, key);
    return t ? *t : std::string(text);
}

void Translation::add(std::string_view locale, std::string_view text, std::string_view translated) {
    // Replacing a translation must not list its key a second time, hence the test for a new key.
    if (catalogues_[std::string(locale)].insert_or_assign(std::string(text), std::string(translated)).second)
        key_order_[std::string(locale)].emplace_back(text);
}

std::vector<std::string> Translation::keys(std::string_view locale) const {
    auto it = key_order_.find(std::string(locale));
    return it == key_order_.end() ? std::vector<std::string>{} : it->second;
}

bool Translation::load_po_text(std::string_view locale, std::string_view po_text, std::string& err) {
    PoMessages messages;
    std::vector<std::string> order;
    // Parsed into locals first, so a bad catalogue changes nothing already loaded.
    if (!parse_po(po_text, messages, err, &order)) return false;
    // Merges into what the locale already has, the newer text winning. The entry is created even
    // when there are no messages, so loaded_locales() then lists the locale.
    auto& cat = catalogues_[std::string(locale)];
    auto& cat_order = key_order_[std::string(locale)];
    for (const std::string& k : order)
        if (cat.insert_or_assign(k, std::move(messages[k])).second) cat_order.push_back(k);
    return true;
}

bool Translation::load_po_file(std::string_view locale, const std::filesystem::path& path, std::string& err) {
    FileRead r = read_file(path);
    if (!r.ok()) {
        err = path.string() + ": cannot be read";
        return false;
    }
    if (!load_po_text(locale, r.data, err)) {
        err = path.string() + ": " + err;
        return false;
    }
    return true;
}

bool Translation::load_locale(std::string_view locale, std::string& err) {
    // The locale becomes part of a path: only a plain language tag may.
    if (locale.empty() || locale.size() > 32 || !std::all_of(locale.begin(), locale.end(), [](char c) {
            // Without '/' and '.' the name cannot leave the i18n folder. It also means
            // "nl_BE.UTF-8" is refused here, though lookup() takes it.
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-';
        })) {
        err = "bad locale name";
        return false;
    }
    // Asks for this exact name; the shortening in lookup() does not apply to loading.
    auto path = Assets::find("i18n/" + std::string(locale) + ".po");
    if (!path) {
        err = "no catalogue for " + std::string(locale);
        return false;
    }
    return load_po_file(locale, *path, err);
}

std::vector<std::string> Translation::loaded_locales() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : catalogues_) out.push_back(k);
    // Sorted so the result does not depend on the container's own order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
