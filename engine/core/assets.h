// Finds the game's data files by name ("models/car.glb"), wherever this build keeps them.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class Assets {
  public:
    // Searched in order: $PF_ASSET_DIR, ../assets and ./assets beside the program, the source tree.
    static std::vector<std::filesystem::path> roots();
    // The file's full path; nothing for a missing file or a name that tries to leave the asset folder.
    static std::optional<std::filesystem::path> find(std::string_view name);
    static bool exists(std::string_view name) { return find(name).has_value(); }
    // Relative, no "..", no NUL: names come from data files and the network too.
    static bool is_safe_name(std::string_view name);
};

}  // namespace eng
