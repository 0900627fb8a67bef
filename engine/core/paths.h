// Where the program's own files live on this machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

class Paths {
  public:
    // $XDG_DATA_HOME/plofrand, else ~/.local/share/plofrand; created when missing. Empty when it cannot be
    // made (no home, an XDG_DATA_HOME that is a file or unwritable, a name too long): callers then keep
    // nothing rather than fall back to some other folder.
    static std::filesystem::path user_data_dir();
    // In a browser: the folder the page keeps in IndexedDB (see web/pre.js).
    static constexpr const char* WEB_DATA_DIR = "/persist";
    // In a browser: the one system font the build packs (see cmake/WebPage.cmake), which stands for
    // every font name the way fontconfig answers with its nearest match.
    static constexpr const char* WEB_SYSTEM_FONT = "/fonts/DejaVuSans-Bold.ttf";
    // A file in the user data folder, e.g. user_file("settings.cfg"); empty for a name that is not a
    // plain file name (see is_plain_file_name).
    static std::filesystem::path user_file(std::string_view name);
    // The folder of the running program, empty when it cannot be found.
    static std::filesystem::path executable_dir();
    // A file name with no folder parts, no "." or "..", no NUL: safe to join onto a folder.
    static bool is_plain_file_name(std::string_view name);
};

}  // namespace eng
