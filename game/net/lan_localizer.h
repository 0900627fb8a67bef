// Turns a text that a host made in its own language back into this device's: a known text, a known format
// filled in (the filled-in parts translated again), or a known text behind a label. Host texts are peer
// input: long texts pass unchanged, the matcher is linear, and values are filled in by plain substitution.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/net/text_pattern.h"

namespace eng {
class Translation;
}

namespace pf {

class LanLocalizer {
  public:
    // Longer texts are returned as they are.
    static constexpr size_t MAX_TEXT = 256;
    // How often a "%s" value is translated again inside another.
    static constexpr int MAX_NESTING = 3;

    // Tables for a source language are made from `tr` at the first use and kept, as the game does for a
    // run. `steps`, when given, grows by the matcher's work.
    std::string localize(const eng::Translation& tr, std::string_view text, std::string_view from,
                         size_t* steps = nullptr);

  private:
    struct Pattern {
        TextPattern pattern;
        std::string key;
    };
    struct Tables {
        std::unordered_map<std::string, std::string> plain;  // source form to key
        std::vector<Pattern> patterns;                       // in catalogue order
        size_t longest_plain = 0;                            // bytes
    };
    const Tables& tables_for(const eng::Translation& tr, const std::string& lang);
    std::string run(const eng::Translation& tr, const Tables& tables, std::string_view text, int depth,
                    size_t* steps) const;

    std::unordered_map<std::string, Tables> cache_;
};

}  // namespace pf
