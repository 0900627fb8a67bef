// A Progress service in a tree of its own, with a clock, table scale and data folder the test controls.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "game/progress/progress.h"
#include "game/progress/toast_column.h"

namespace pf::test {

// The process id keeps test programs running side by side apart, and the counter does so for boxes
// within one program. Removing the folder first clears what an earlier process with the same id
// left behind.
inline std::filesystem::path fresh_progress_dir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() / ("pf_progress_" + std::to_string(::getpid())) /
               std::to_string(counter++);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The tree owns the service; progress only points at it and is null until start(). The callbacks
// hold the address of this box, so it must stay where it is once started. The tree is declared
// after the values they use and is therefore destroyed before them.
struct ProgressBox {
    std::filesystem::path dir = fresh_progress_dir();
    std::filesystem::path file = dir / ProgressFile::FILE_NAME;
    std::string date = "2025-01-01";
    // Noon UTC on the default date, 20089 * 86400 + 43200. It does not follow when a test changes
    // date.
    int64_t now = 1735732800;
    double scale = 1.0;
    std::vector<std::string> sounds;
    std::unique_ptr<eng::SceneTree> tree;
    Progress* progress = nullptr;

    ProgressDeps deps() {
        ProgressDeps d;
        d.file_path = file.string();
        d.table_scale = [this] { return scale; };
        d.sound = [this](const std::string& s) { sounds.push_back(s); };
        // Returns the text unchanged, so tests compare with the Dutch source texts.
        d.translate = [](const std::string& s) { return s; };
        d.clock.today = [this] { return date; };
        d.clock.unix_time = [this] { return now; };
        return d;
    }
    // Starts the service as the game does: it loads its file and settles the day when it enters the tree.
    Progress& start() {
        // A second call frees the previous tree with its service, which leaves older references
        // dangling.
        tree = std::make_unique<eng::SceneTree>();
        progress = static_cast<Progress*>(tree->add_service(std::make_unique<Progress>(deps())));
        return *progress;
    }
    Progress* operator->() { return progress; }

    void advance(double seconds, double dt = 0.05) {
        // The small margin absorbs rounding: ten steps of 0.1 add up to just under 1 and would
        // otherwise bring an eleventh.
        for (double t = 0; t < seconds - 1e-9; t += dt) tree->advance(dt);
    }
    std::vector<std::string> toast_titles_now() const {
        std::vector<std::string> out;
        if (progress->toasts()->showing()) out.push_back(progress->toasts()->current_toast().title);
        return out;
    }
};

inline eng::Dictionary report(bool won, double duration = 120.0, int knockouts = 0) {
    return eng::Dictionary{
        {"mode", "quick"}, {"table_id", "kitchen"}, {"won", won},         {"knockouts", knockouts},
        {"falls", 0},      {"duration", duration},  {"used_boost", true}, {"car_id", "rally"},
        {"multi_mode", ""}};
}

}  // namespace pf::test
