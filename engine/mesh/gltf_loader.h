// Reads glTF 2.0 models (.glb binary or .gltf text with embedded or side-by-side buffers) into ModelData.
// Nothing throws: a missing or damaged file gives nullptr and the reason in `error`.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/mesh/model_data.h"

namespace eng {

std::shared_ptr<ModelData> load_gltf(const std::string& path, std::string* error = nullptr);
// base_dir resolves relative buffer and image URIs of a .gltf text ("" = none allowed).
std::shared_ptr<ModelData> load_gltf_from_memory(std::span<const uint8_t> bytes,
                                                 const std::string& base_dir = {},
                                                 std::string* error = nullptr);

}  // namespace eng
