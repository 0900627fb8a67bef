// A format of the game ("RONDE %d", "%s IS WEG") read backwards out of a filled-in text: "%d" takes an
// optional minus and one or more digits (as many as the rest allows), "%s" one or more characters (as few as
// the rest allows), everything else itself, and the whole text must match. Texts come from peers, so the
// matcher works in time proportional to text length times format length, without recursion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class TextPattern {
  public:
    enum class Group { Number, Text };

    // Nothing when the format holds no "%d" or "%s".
    static std::optional<TextPattern> compile(std::string_view format);

    const std::vector<Group>& groups() const { return groups_; }
    // The text of each group in order, or nothing. `steps`, when given, grows by the work done.
    std::optional<std::vector<std::string>> match(std::string_view text, size_t* steps = nullptr) const;

  private:
    struct Token {
        bool literal = true;
        Group group = Group::Text;
        std::string text;  // a literal's characters
    };
    std::vector<Token> tokens_;
    std::vector<Group> groups_;
};

}  // namespace pf
