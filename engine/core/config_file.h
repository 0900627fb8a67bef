// Sectioned key-value file with typed values, readable and editable by a player:
//   [section]
//   key=value        (values as Variant::to_text writes them: 3, 3.0, "text", true, Color(...), [..], {..})
// Holds settings and progress, so saving is crash-safe and a broken file is set aside, never overwritten.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/variant.h"

namespace eng {

class ConfigFile {
  public:
    enum class LoadResult { Ok, Missing, Corrupt };

    void set_value(std::string_view section, std::string_view key, Variant value);
    // The stored value, or def when the section or key is absent.
    Variant get_value(std::string_view section, std::string_view key, const Variant& def = {}) const;

    bool has_section(std::string_view section) const;
    bool has_section_key(std::string_view section, std::string_view key) const;
    std::vector<std::string> get_sections() const;
    std::vector<std::string> get_section_keys(std::string_view section) const;
    void erase_section(std::string_view section);
    void erase_section_key(std::string_view section, std::string_view key);
    void clear() {
        sections_.clear();
        section_index_.clear();
    }

    // On Corrupt the contents are left empty and err (when given) says where and why.
    LoadResult load(const std::filesystem::path& path, std::string* err = nullptr);
    // Like load, but a file that exists and cannot be read is renamed aside to "<name>.bad" (with a warning
    // line), so the caller can write defaults without destroying what the player had. Older backups move
    // up to "<name>.bad.1", "<name>.bad.2", ... (the oldest beyond BACKUP_LIMIT is dropped); a file that a
    // backup already holds is not kept twice. When it can be neither renamed nor copied there, it stays
    // where it is and save refuses to write over it. A FIFO, folder or device of that name is left alone.
    LoadResult load_or_backup(const std::filesystem::path& path);
    // False, with the old file left as it was, when writing fails, the contents would not read back, the
    // path holds a broken file that no backup holds (the player's only copy of it), or the path holds
    // something that is not a file. The reason goes to err when given, else to a warning line.
    bool save(const std::filesystem::path& path, std::string* err = nullptr) const;

    // Copies the file at path to "<name>.bad" (older backups move up as above), unless a backup already
    // holds it: for a file that loads but some of whose values the caller cannot use and will write over.
    // False, with the reason in err when given, when no copy could be made.
    static bool keep_copy(const std::filesystem::path& path, std::string* err = nullptr);

    // How many broken files are kept beside a file, and the name of each: age 0 "<name>.bad" (the newest),
    // age 1 "<name>.bad.1", ...
    static constexpr int BACKUP_LIMIT = 5;
    static std::filesystem::path backup_path(const std::filesystem::path& path, int age);

    std::string to_text() const;
    // Replaces the contents only when the whole text is valid.
    bool parse(std::string_view text, std::string& err);

    bool operator==(const ConfigFile& o) const;

  private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, Variant>> entries;
        std::unordered_map<std::string, size_t> index;
        void set(std::string_view key, Variant value);
        const Variant* find(std::string_view key) const;
        void erase(std::string_view key);
    };
    Section* find_section(std::string_view name);
    const Section* find_section(std::string_view name) const;
    Section& section_ref(std::string_view name);

    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> section_index_;
};

}  // namespace eng
