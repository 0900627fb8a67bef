// The long-term record that Progress keeps, and its file "progress_extra.cfg" (section "p"). Loading
// checks every value by its type and keeps what it does not know (other keys and sections, as a newer
// game may write them), so a save never throws away what this build cannot read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/config_file.h"

namespace pf {

// Today's daily challenge: the local date it belongs to, the task's id, its count and whether it is done.
struct DailyState {
    std::string date;
    std::string id;
    int64_t progress = 0;
    bool done = false;
    bool operator==(const DailyState&) const = default;
};

struct ProgressRecord {
    std::map<std::string, double> counters;
    std::vector<std::string> cars_played;
    std::vector<std::string> tables_won;
    std::map<std::string, int64_t> unlocked;  // achievement id -> Unix time of unlocking
    bool tutorial_seen = false;
    DailyState daily;
    std::vector<std::string> daily_done_dates;
    bool operator==(const ProgressRecord&) const = default;
};

// How a load went: what the file held and what of it had to be left at its default.
struct ProgressLoad {
    eng::ConfigFile::LoadResult result = eng::ConfigFile::LoadResult::Missing;
    std::vector<std::string> replaced;  // keys of the seven whose stored value had the wrong type
    int dropped_items = 0;              // list items, counters or dates that were not valid
};

class ProgressFile {
  public:
    static constexpr const char* FILE_NAME = "progress_extra.cfg";
    static constexpr const char* SECTION = "p";

    // Reads `path` into `record` (defaults for what is missing or unusable); a file that does not parse is
    // moved aside to "<name>.bad" first, so the next save cannot overwrite the player's only copy.
    ProgressLoad load(const std::filesystem::path& path, ProgressRecord& record);
    // The seven keys in their order, then whatever else the loaded file held. False when writing failed.
    bool save(const std::filesystem::path& path, const ProgressRecord& record,
              std::string* why = nullptr) const;

    // The whole text a save would write.
    eng::ConfigFile to_config(const ProgressRecord& record) const;
    // Reads the section from an already parsed file (the other keys are kept for the next save).
    ProgressLoad read(const eng::ConfigFile& file, ProgressRecord& record);

  private:
    eng::ConfigFile kept_;  // what the last load held besides the seven keys
};

}  // namespace pf
