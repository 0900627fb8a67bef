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
    // Set with Error when the name holds something other than a file (a folder, a FIFO, a device): it is
    // never opened, so a FIFO cannot block the caller, and it is not the caller's to move or replace.
    bool not_a_file = false;
    std::string error;  // why it could not be read, for a log line
    bool ok() const { return status == Status::Ok; }
};

FileRead read_file(const std::filesystem::path& path, size_t max_bytes = MAX_READ_BYTES);

// Replaces the file so that a crash at any moment leaves either the old or the new contents: writes a
// temporary file beside it, flushes it to disk, renames it over the old one, then flushes the folder.
// False (and the old file untouched) when any step fails; err (when given) then says which and why.
bool write_file_atomic(const std::filesystem::path& path, std::string_view data, std::string* err = nullptr);

}  // namespace eng
