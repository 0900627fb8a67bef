// Careful reading of the game's two sectioned files: every value is type-checked key by key and every
// collection has a cap, so a damaged or hostile file can only fall back to the defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/config_file.h"
#include "engine/core/variant.h"

namespace pf::config_read {

int clampi(int64_t v, int lo, int hi);
// A whole number stored as another number type converts; any other type keeps the current value.
int64_t read_int(const eng::ConfigFile& f, const char* sec, const char* key, int64_t current);
bool read_bool(const eng::ConfigFile& f, const char* sec, const char* key, bool current);
std::string read_string(const eng::ConfigFile& f, const char* sec, const char* key,
                        const std::string& current);
eng::Dictionary read_dict(const eng::ConfigFile& f, const char* sec, const char* key);
// A stored counter: a whole number from 0 up; a real counts by its whole part, and one too large to be
// exact is clamped to 2^53. Negative, not a number or not numeric: empty (the default stays).
std::optional<int64_t> read_counter(const eng::Variant& v);

// Far more entries than the game ever writes: a runaway or hostile file is cut down to this, so loading
// stays quick and the next save writes a small file again.
constexpr size_t MAX_STORED_ENTRIES = 64;

// Counts what a collection lost to its cap and says so once, after reading it.
class EntryCap {
  public:
    EntryCap(std::string file, std::string what, size_t limit = MAX_STORED_ENTRIES)
        : file_(std::move(file)), what_(std::move(what)), limit_(limit) {}
    EntryCap(const EntryCap&) = delete;
    EntryCap& operator=(const EntryCap&) = delete;
    ~EntryCap();
    // True while there is room for one more (and counts it); false, counting a loss, when there is not.
    bool take() {
        if (taken_ < limit_) return ++taken_, true;
        ++dropped_;
        return false;
    }

  private:
    std::string file_, what_;
    size_t limit_;
    size_t taken_ = 0, dropped_ = 0;
};

}  // namespace pf::config_read
