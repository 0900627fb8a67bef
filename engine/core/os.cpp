#include "engine/core/os.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// The browser's user agent, in memory the caller frees.
EM_JS(char*, pf_web_user_agent, (), {
    const ua = (typeof navigator != 'undefined' && navigator.userAgent) || String();
    const n = lengthBytesUTF8(ua) + 1;
    const p = _malloc(n);
    stringToUTF8(ua, p, n);
    return p;
});

EM_JS(int, pf_web_touch_screen, (), {
    const points = typeof navigator != 'undefined' && navigator.maxTouchPoints > 0;
    const events = typeof window != 'undefined' && 'ontouchstart' in window;
    return points || events ? 1 : 0;
});

EM_JS(int, pf_web_open_tab, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});
// clang-format on
#endif

extern char** environ;

namespace eng {

namespace {
// 0: decide from the environment, 1: headless, 2: windowed.
std::atomic<int>& headless_override() {
    static std::atomic<int> v{0};
    return v;
}

// A browser on a phone or tablet is told by its touch screen: the touch controls and the phone rules
// follow from that, as they would in a phone build.
bool touch_screen() {
#ifdef __EMSCRIPTEN__
    static const bool touch = pf_web_touch_screen() != 0;
    return touch;
#else
    return false;
#endif
}
}  // namespace

std::optional<std::string> Os::env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::string Os::env_or(const std::string& name, const std::string& fallback) {
    return env(name).value_or(fallback);
}

std::string Os::language_of_locale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c < 'a' || c > 'z') break;
        code += c;
    }
    if (code.size() < 2 || code.size() > 3) return "";
    if (code == "c" || code == "posix") return "";
    return code;
}

std::string Os::system_language() {
    // LANGUAGE is a colon-separated preference list; its first usable entry wins.
    if (auto list = env("LANGUAGE")) {
        size_t start = 0;
        while (start <= list->size()) {
            size_t end = list->find(':', start);
            if (end == std::string::npos) end = list->size();
            std::string code = language_of_locale(std::string_view(*list).substr(start, end - start));
            if (!code.empty()) return code;
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto v = env(name);
        if (!v || v->empty()) continue;
        std::string code = language_of_locale(*v);
        return code.empty() ? "en" : code;
    }
    return "en";
}

std::string Os::user_agent() {
#ifdef __EMSCRIPTEN__
    char* text = pf_web_user_agent();
    std::string out = text ? text : "";
    std::free(text);
    return out;
#else
    return {};
#endif
}

void Os::set_headless(bool headless) {
    headless_override() = headless ? 1 : 2;
}

bool Os::has_feature(std::string_view f) {
#if defined(__EMSCRIPTEN__)
    constexpr bool web = true;
#else
    constexpr bool web = false;
#endif
#if defined(__ANDROID__)
    constexpr bool android = true;
#else
    constexpr bool android = false;
#endif
#if defined(_WIN32)
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
#if defined(__linux__) && !defined(__ANDROID__)
    constexpr bool linux_os = true;
#else
    constexpr bool linux_os = false;
#endif
    if (f == "web") return web;
    if (f == "android") return android;
    if (f == "mobile") return android || (web && touch_screen());
    if (f == "windows") return windows;
    if (f == "linux") return linux_os;
    if (f == "desktop") return !web && !android;
    if (f == "editor") return false;
    if (f == "headless") {
        int o = headless_override();
        if (o != 0) return o == 1;
        std::string driver = env_or("SDL_VIDEODRIVER", "");
        return driver == "dummy" || driver == "offscreen";
    }
    return false;
}

bool Os::is_openable_url(std::string_view url) {
    if (url.substr(0, 7) != "http://" && url.substr(0, 8) != "https://") return false;
    if (url.size() > 8192) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Os::open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
#ifdef __EMSCRIPTEN__
    // A new tab; the link was checked above, and it goes to the page as data, never as code.
    return pf_web_open_tab(url.c_str()) != 0;
#else
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reap the opener when it ends so no zombie stays behind; the game does not wait for the browser.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

}  // namespace eng
