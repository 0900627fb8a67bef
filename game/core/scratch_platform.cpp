/*
 * Creates a per-process folder under the system's temporary directory and deletes it with all its
 * contents on destruction.
 */
#include "game/core/scratch_platform.h"

#include <unistd.h>

namespace pf {

ScratchPlatform::ScratchPlatform(const std::string& tag)
    : dir_(std::filesystem::temp_directory_path() / ("pf_" + tag + "_" + std::to_string(::getpid()))) {
    std::error_code ec;
    // The error code overload reports failure without throwing; the result is not examined.
    std::filesystem::create_directories(dir_, ec);
}

ScratchPlatform::~ScratchPlatform() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace pf
