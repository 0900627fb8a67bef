#include "engine/core/assets.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/paths.h"

namespace eng {

std::vector<std::filesystem::path> Assets::roots() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    auto add = [&](const std::filesystem::path& p) {
        if (p.empty() || !std::filesystem::is_directory(p, ec)) return;
        for (const auto& r : out)
            if (std::filesystem::equivalent(r, p, ec)) return;
        out.push_back(p);
    };
    if (const char* env = std::getenv("PF_ASSET_DIR"); env && *env) add(env);
#ifdef __EMSCRIPTEN__
    // The browser build packs the asset folder at this place in its file system.
    add("/assets");
#endif
    std::filesystem::path exe = Paths::executable_dir();
    if (!exe.empty()) {
        add((exe / ".." / "assets").lexically_normal());
        add(exe / "assets");
    }
    // Development runs straight from a build folder. The build names the source tree's assets, because
    // __FILE__ is relative when a compiler cache rewrites paths; otherwise this file sits in engine/core.
#ifdef PF_SOURCE_ASSET_DIR
    add(PF_SOURCE_ASSET_DIR);
#endif
    std::filesystem::path here(__FILE__);
    if (here.is_absolute()) add((here.parent_path() / ".." / ".." / "assets").lexically_normal());
    return out;
}

bool Assets::is_safe_name(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
        return false;
    std::filesystem::path p{std::string(name)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> Assets::find(std::string_view name) {
    if (!is_safe_name(name)) return std::nullopt;
    std::error_code ec;
    for (const auto& root : roots()) {
        std::filesystem::path p = root / std::string(name);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

}  // namespace eng
