// Base64 for the data URIs of hand-made model files in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_util {

// Packs three bytes into 24 bits and cuts them into four 6-bit indices, with '=' where input bytes
// ran out. The bytes 0x4D 0x61 give "TWE="; empty input gives an empty string.
inline std::string base64(const std::vector<uint8_t>& in) {
    static const char* T = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = in[i] << 16;
        if (i + 1 < in.size()) v |= in[i + 1] << 8;
        if (i + 2 < in.size()) v |= in[i + 2];
        out += T[(v >> 18) & 63];
        out += T[(v >> 12) & 63];
        out += i + 1 < in.size() ? T[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? T[v & 63] : '=';
    }
    return out;
}

}  // namespace test_util
