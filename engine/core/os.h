// Questions to the operating system and the build: environment, language, features, opening links.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Os {
  public:
    static std::optional<std::string> env(const std::string& name);
    static std::string env_or(const std::string& name, const std::string& fallback);

    // Two-letter (or three-letter) language code of the player's system, "en" when none is set.
    // Looks at LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order.
    static std::string system_language();
    // "nl_NL.UTF-8@euro" -> "nl"; "C", "POSIX" and nonsense -> "".
    static std::string language_of_locale(std::string_view locale);

    // "desktop", "linux", "web", "mobile", "android", "windows", "editor", "headless".
    static bool has_feature(std::string_view feature);
    // The browser's user agent text in the browser build; "" elsewhere.
    static std::string user_agent();
    // The runner without a window says so here; otherwise headless follows the video driver setting.
    static void set_headless(bool headless);

    // Opens an http(s) link in the player's browser without a shell; false when refused or not started.
    static bool open_url(const std::string& url);
    // Only plain http and https links, free of control characters and blanks, may be handed on.
    static bool is_openable_url(std::string_view url);

    // The machine's model as its maker names it, "" when the platform does not say.
    static std::string model_name();
    // The operating system's name, "Linux".
    static std::string os_name();
    // The machine's network host name, "" when it has none.
    static std::string host_name();
};

}  // namespace eng
