// Small helpers shared by the car-model and table tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace pf::test {

inline const std::vector<std::string> NINE = {"kitchen",  "desk",      "pool",     "picnic",  "workbench",
                                              "birthday", "christmas", "bathroom", "carousel"};

inline std::vector<std::string> child_names(const eng::Node& n) {
    std::vector<std::string> names;
    for (const auto& c : n.children()) names.push_back(c->name());
    return names;
}

// A binary model file of `json` with one buffer of 44 bytes: a triangle's three positions (0,0,0),
// (1,0,0), (0,1,0) as floats, then its three 16-bit indices. The json's buffer views must match.
inline void write_triangle_glb(const std::filesystem::path& path, const std::string& json) {
    std::string json_chunk = json;
    while (json_chunk.size() % 4) json_chunk += ' ';
    std::vector<uint8_t> bin(44, 0);
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t idx[3] = {0, 1, 2};
    std::memcpy(bin.data(), pos, sizeof pos);
    std::memcpy(bin.data() + 36, idx, sizeof idx);
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    std::filesystem::create_directories(path.parent_path());
    std::ofstream o(path, std::ios::binary);
    u32(o, 0x46546C67);
    u32(o, 2);
    u32(o, uint32_t(12 + 8 + json_chunk.size() + 8 + bin.size()));
    u32(o, uint32_t(json_chunk.size()));
    u32(o, 0x4E4F534A);
    o.write(json_chunk.data(), std::streamsize(json_chunk.size()));
    u32(o, uint32_t(bin.size()));
    u32(o, 0x004E4942);
    o.write(reinterpret_cast<const char*>(bin.data()), std::streamsize(bin.size()));
}

}  // namespace pf::test
