/*
 * Loads on first request and stores the result under the exact path text, so two spellings load
 * twice.
 */
#include "engine/mesh/model_cache.h"

#include "engine/mesh/gltf_loader.h"

namespace eng {

std::shared_ptr<const ModelData> ModelCache::get(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    std::shared_ptr<const ModelData> model = load_gltf(path);
    entries_.emplace(path, model);
    return model;
}

}  // namespace eng
