// Whole-file reads and crash-safe whole-file writes for the player's files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Larger files are refused: nothing the game keeps comes near this, and a runaway file must not eat memory.
constexpr size_t MAX_READ_BYTES = 16u * 1024u * 1024u;

struct FileRead {
    enum class Status { Ok, Missing, TooLarge, Error };
    Status status = Status::Missing;
    std::string data;
    bool ok() const { return status == Status::Ok; }
};

FileRead read_file(const std::filesystem::path& path, size_t max_bytes = MAX_READ_BYTES);

// Replaces the file so that a crash at any moment leaves either the old or the new contents: writes a
// temporary file beside it, flushes it to disk, renames it over the old one, then flushes the folder.
// False (and the old file untouched) when any step fails.
bool write_file_atomic(const std::filesystem::path& path, std::string_view data);

}  // namespace eng
