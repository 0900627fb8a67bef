#include "engine/core/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace eng {

namespace {
constexpr const char* APP_DIR_NAME = "plofrand";

// Only an absolute home counts: a relative one would put the files wherever the game was started from.
std::filesystem::path home_dir() {
    if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return {};
}
}  // namespace

std::filesystem::path Paths::user_data_dir() {
#ifdef __EMSCRIPTEN__
    // The page mounts the browser's IndexedDB here and fills it before the game starts; without it (a
    // private window that refuses storage) the folder is still there, only not kept past the page.
    std::filesystem::path web_dir = WEB_DATA_DIR;
    std::error_code web_ec;
    return std::filesystem::is_directory(web_dir, web_ec) ? web_dir : std::filesystem::path();
#endif
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and would depend on the working folder.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
        base = x;
    } else {
        std::filesystem::path home = home_dir();
        if (home.empty()) return {};
        base = home / ".local" / "share";
    }
    std::filesystem::path dir = base / APP_DIR_NAME;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return {};
    return dir;
}

std::filesystem::path Paths::user_file(std::string_view name) {
    // Joining "/etc/passwd" or "../x" would leave the folder: such a name gets no file at all.
    if (!is_plain_file_name(name)) return {};
    std::filesystem::path dir = user_data_dir();
    if (dir.empty()) return {};
    return dir / std::string(name);
}

std::filesystem::path Paths::executable_dir() {
#ifdef __EMSCRIPTEN__
    return {};
#endif
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

bool Paths::is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace eng
