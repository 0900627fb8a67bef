// This device's controller id in the controller role, kept in "remote_id.txt" in the user's data
// folder so the big screen gives it the same slot again. The file is outside input: it is read only up
// to a small size and anything but printable ASCII counts as no id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pf {

inline constexpr const char* CONTROLLER_ID_FILE = "remote_id.txt";
inline constexpr size_t CONTROLLER_ID_MAX_BYTES = 1024;

// The id the file at path holds: its text trimmed of white space, or "" when the file is missing,
// unreadable, larger than CONTROLLER_ID_MAX_BYTES, blank or holds anything but printable ASCII.
std::string read_controller_id(const std::string& path);

// The id for the next hello: the file's, or a new "app-R-T" (R random, T microseconds since start-up)
// written to the file without a line end. When the file cannot be written the new id serves this once.
std::string controller_id(const std::string& path, const std::function<uint32_t()>& random,
                          uint64_t micros_since_start);

}  // namespace pf
