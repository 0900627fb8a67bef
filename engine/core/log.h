// Plain log lines: ordinary lines to stdout, warnings to stderr with a "WARNING: " mark. Callers write
// their own bracketed tag ("[pad] ..."). Tests capture the lines instead of printing them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
  public:
    enum class Channel { Info, Warning };
    struct Line {
        Channel channel;
        std::string text;  // without the warning mark
        bool operator==(const Line&) const = default;
    };

    static void info(std::string_view text);
    static void warning(std::string_view text);

    // While one exists, lines are collected here instead of printed (the newest capture wins).
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<Line> lines() const;
        std::vector<std::string> texts(Channel channel) const;
        bool contains(std::string_view fragment) const;
        void clear();

      private:
        friend class Log;
        void add(Line line);
        Capture* previous_ = nullptr;
        std::vector<Line> lines_;
    };

  private:
    static void emit(Channel channel, std::string_view text);
};

}  // namespace eng
