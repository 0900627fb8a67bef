#include "game/progress/progress_for_game.h"

#include "game/core/game.h"

namespace pf {

ProgressDeps progress_deps(Game& game) {
    ProgressDeps deps;
    const std::string dir = game.platform().data_dir();
    // Never a file at the root of the file system: without a data folder nothing is stored.
    if (!dir.empty()) deps.file_path = dir + "/" + ProgressFile::FILE_NAME;
    Game* g = &game;
    deps.table_scale = [g] { return g->table_scale(); };
    deps.sound = [g](const std::string& name) { g->event(name); };
    deps.translate = [g](const std::string& text) { return g->platform().translate(text); };
    return deps;
}

}  // namespace pf
