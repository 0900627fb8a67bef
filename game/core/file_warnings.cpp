#include "game/core/file_warnings.h"

#include "engine/core/log.h"
#include "engine/core/web_storage.h"

namespace pf {

void FileWarnings::save_failed(const std::string& path, const std::string& why) {
    auto [it, first] = failing_.try_emplace(path, why);
    if (!first && it->second == why) return;
    it->second = why;
    eng::Log::warning("[files] " + path + " not saved: " + why + " (the old file stays as it was)");
}

void FileWarnings::saved(const std::string& path) {
    failing_.erase(path);
    // In a browser the file is only in the page's memory until IndexedDB has it. A refused write keeps
    // what the browser stored before, so it is told like any failed save.
    if (!eng::WebStorage::present()) return;
    eng::WebStorage::flush([this, alive = std::weak_ptr<bool>(alive_), path](bool ok) {
        if (!ok && !alive.expired()) save_failed(path, "the browser's storage did not take it");
    });
}

void FileWarnings::no_data_folder() {
    if (no_folder_told_) return;
    no_folder_told_ = true;
    eng::Log::warning(
        "[files] no data folder ($XDG_DATA_HOME/plofrand or ~/.local/share/plofrand cannot be made): "
        "settings and progress are not kept this time");
}

}  // namespace pf
