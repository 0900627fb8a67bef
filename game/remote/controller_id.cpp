/*
 * Keeps a device's id the same across runs: one function reads and checks the stored text, and the
 * other makes and stores a new id when that reading gives "".
 */
#include "game/remote/controller_id.h"

#include <fstream>

namespace pf {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string read_controller_id(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    // One byte past the limit, so a file that is too large shows itself without being read whole.
    std::string text(CONTROLLER_ID_MAX_BYTES + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (text.size() > CONTROLLER_ID_MAX_BYTES) return "";
    size_t first = 0, last = text.size();
    while (first < last && is_space(text[first])) ++first;
    while (last > first && is_space(text[last - 1])) --last;
    text = text.substr(first, last - first);
    // Spaces inside the id pass. Where char is signed, bytes from 0x80 up are negative and fail
    // the first test.
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return "";
    return text;
}

std::string controller_id(const std::string& path, const std::function<uint32_t()>& random,
                          uint64_t micros_since_start) {
    std::string id = read_controller_id(path);
    if (!id.empty()) return id;
    id = "app-" + std::to_string(random()) + "-" + std::to_string(micros_since_start);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << id;
    return id;
}

}  // namespace pf
