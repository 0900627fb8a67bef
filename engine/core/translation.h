// The translation catalogue: texts are keyed by their source text, answered for the current locale or any
// other. A text with no translation shows as itself; "nl_BE" falls back to "nl".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/po_file.h"

namespace eng {

class Translation {
  public:
    void set_locale(std::string locale) { locale_ = std::move(locale); }
    const std::string& locale() const { return locale_; }

    std::string translate(std::string_view text) const { return translate_for(locale_, text); }
    std::string translate_for(std::string_view locale, std::string_view text) const;
    // With a gettext context, for a source text that means two things.
    std::string translate_in(std::string_view context, std::string_view text) const;

    void add(std::string_view locale, std::string_view text, std::string_view translated);
    // Merges a catalogue's text (.po) into a locale; false with err, and nothing changed, when invalid.
    bool load_po_text(std::string_view locale, std::string_view po_text, std::string& err);
    bool load_po_file(std::string_view locale, const std::filesystem::path& path, std::string& err);
    // Loads assets/i18n/<locale>.po when the game has one.
    bool load_locale(std::string_view locale, std::string& err);

    // The locale's own keys (no fallback), in the order they were first added or named by a catalogue.
    std::vector<std::string> keys(std::string_view locale) const;
    bool has_locale(std::string_view locale) const { return catalogues_.count(std::string(locale)) > 0; }
    std::vector<std::string> loaded_locales() const;

  private:
    const std::string* lookup(std::string_view locale, const std::string& key) const;

    std::string locale_ = "en";
    std::unordered_map<std::string, PoMessages> catalogues_;
    std::unordered_map<std::string, std::vector<std::string>> key_order_;
};

}  // namespace eng
