// Where Game keeps its two files in the user's data folder, and the reading and writing of them (the
// formats are settings_file and progress_file). A file that does not parse is kept aside as a backup;
// without a data folder nothing is read or written.
#include <algorithm>
#include <cctype>

#include "engine/core/config_file.h"
#include "game/core/game.h"
#include "game/core/progress_file.h"
#include "game/core/settings_file.h"

namespace pf {

namespace {

// Saves one of the two files, telling a failure once per cause; without a data folder nothing is written.
bool save_file(const eng::ConfigFile& f, const std::string& path, FileWarnings& warnings) {
    if (path.empty()) {
        warnings.no_data_folder();
        return false;
    }
    std::string why;
    if (!f.save(path, &why)) {
        warnings.save_failed(path, why);
        return false;
    }
    warnings.saved(path);
    return true;
}

}  // namespace

// Never a file at the root of the file system: without a data folder there is no path at all.
std::string Game::settings_path() const {
    std::string dir = platform_->data_dir();
    return dir.empty() ? std::string() : dir + "/" + SETTINGS_FILE;
}
std::string Game::progress_path() const {
    std::string dir = platform_->data_dir();
    return dir.empty() ? std::string() : dir + "/" + PROGRESS_FILE;
}

bool Game::is_xbox_browser() const {
    if (!platform_->is_web()) return false;
    std::string ua = platform_->user_agent();
    std::transform(ua.begin(), ua.end(), ua.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ua.find("xbox") != std::string::npos;
}

void Game::load_settings() {
    if (platform_->is_web()) {
        settings_.quality = 0;
        settings_.tv_safe = is_xbox_browser();
    }
    const std::string path = settings_path();
    if (path.empty()) return file_warnings_.no_data_folder();
    eng::ConfigFile f;
    if (f.load_or_backup(path) != eng::ConfigFile::LoadResult::Ok) return;
    settings_file::read(f, path, settings_, pads_);
}

bool Game::save_settings() {
    return save_file(settings_file::write(settings_, pads_), settings_path(), file_warnings_);
}

void Game::load_progress() {
    const std::string path = progress_path();
    if (path.empty()) return file_warnings_.no_data_folder();
    eng::ConfigFile f;
    if (f.load_or_backup(path) != eng::ConfigFile::LoadResult::Ok) return;
    progress_file::read(f, path, record_, setup_.multi_mode);
}

bool Game::save_progress() {
    return save_file(progress_file::write(record_, setup_.multi_mode), progress_path(), file_warnings_);
}

void Game::apply_language() {
    std::string& language = settings_.language;
    if (language.empty()) language = platform_->system_language() == "nl" ? "nl" : "en";
    platform_->set_locale(language);
}

}  // namespace pf
