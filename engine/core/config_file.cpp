/*
 * Keeps sections of typed keys in the order they were added, turns them to and from text, and
 * carries them between memory and disk so that a broken file is not lost. Loading goes through
 * read_file and then parse, which builds a separate object and takes it over only on success.
 * load_or_backup also sets a corrupt file aside, and save asks why_not_replace before writing, so
 * both depend on the names backup_path gives. Vectors hold the data and hash maps hold positions
 * in them, so whatever adds or removes an element must keep the map in step.
 */
#include "engine/core/config_file.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/variant_text.h"

namespace eng {

namespace {

// Names made of these are written bare; anything else is quoted so it survives the round trip.
bool is_plain_name(std::string_view s) {
    // An empty name must be quoted: written bare it would give a line like =3, which read_name
    // refuses with "name expected".
    if (s.empty()) return false;
    for (unsigned char c : s) {
        // Plain ranges do not depend on the locale; bytes from 0x80 up, as in UTF-8 accents, fail
        // here and get the name quoted.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return true;
}

std::string name_text(std::string_view s) {
    return is_plain_name(s) ? std::string(s) : "\"" + escape_text(s) + "\"";
}

// Newline is absent because parse has already cut the text into lines; '\r' is here so that files
// with CRLF line ends load.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result points into the caller's characters and lives no longer than they do.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads a bare or quoted name at the front of s, stopping at one of the stop characters.
bool read_name(std::string_view s, size_t& pos, std::string_view stops, std::string& out, std::string& err) {
    while (pos < s.size() && is_blank(s[pos])) ++pos;
    // The stop characters do not apply to a quoted name, so it may contain ']' or '='.
    if (pos < s.size() && s[pos] == '"') return read_quoted(s, pos, out, err);
    size_t start = pos;
    while (pos < s.size() && stops.find(s[pos]) == std::string_view::npos) ++pos;
    // With stop '=', "max speed =3" is cut to "max speed " and trimmed to "max speed", with pos
    // left on the '='. A missing stop is no error here: pos ends at s.size() and parse reports it.
    out = std::string(trim(s.substr(start, pos - start)));
    if (out.empty()) {
        err = "name expected";
        return false;
    }
    return true;
}

// Only NULs and blanks: what a crash on some file systems leaves behind; not worth a backup.
bool holds_nothing(const std::string& data) {
    // True for a file of zero length as well, since all_of holds on an empty range.
    return std::all_of(data.begin(), data.end(),
                       [](char c) { return c == '\0' || c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
}

bool is_valid_text(const std::string& data) {
    ConfigFile probe;
    std::string err;
    return probe.parse(data, err);
}

// The link itself is looked at, not its target, so a dangling link still counts as taken and is
// not overwritten.
bool name_taken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// A link to a regular file is not plain here, so links are neither read nor moved as backups.
bool is_plain_file(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(p, ec));
}

// The backup that holds exactly these bytes, if any.
std::optional<std::filesystem::path> backup_holding(const std::filesystem::path& path,
                                                    const std::string& data) {
    for (int age = 0; age < ConfigFile::BACKUP_LIMIT; ++age) {
        std::filesystem::path bad = ConfigFile::backup_path(path, age);
        // Gaps in the ages are skipped, not taken as the end of the list.
        if (!is_plain_file(bad)) continue;
        FileRead r = read_file(bad);
        if (r.ok() && r.data == data) return bad;
    }
    return std::nullopt;
}

bool has_backup(const std::filesystem::path& path) {
    for (int age = 0; age < ConfigFile::BACKUP_LIMIT; ++age)
        if (name_taken(ConfigFile::backup_path(path, age))) return true;
    return false;
}

// Frees the newest backup name by moving each older backup one age up, as far as the first free name;
// with every name taken the oldest is dropped. Each move goes to a name that is free at that moment, so a
// failure half-way loses nothing. Only plain files are moved: anything else in the way is the player's.
bool make_room_for_backup(const std::filesystem::path& path, std::string& err) {
    std::error_code ec;
    // -1 means no free name found yet; the loop stops at the lowest free age.
    int free_age = -1;
    for (int age = 0; age < ConfigFile::BACKUP_LIMIT && free_age < 0; ++age)
        if (!name_taken(ConfigFile::backup_path(path, age))) free_age = age;
    if (free_age < 0) {
        // With BACKUP_LIMIT 5 and all names taken, free_age becomes 4: ".bad.4" is removed,
        // ".bad.3" takes its name, and so on down to ".bad".
        free_age = ConfigFile::BACKUP_LIMIT - 1;
        std::filesystem::path oldest = ConfigFile::backup_path(path, free_age);
        if (!is_plain_file(oldest) || !std::filesystem::remove(oldest, ec)) {
            err = oldest.string() + " cannot be dropped" + (ec ? " (" + ec.message() + ")" : std::string());
            return false;
        }
    }
    // Runs from old to new so that each target has just been vacated. If ".bad" and ".bad.1"
    // exist, free_age is 2: ".bad.1" moves to ".bad.2", then ".bad" to ".bad.1". With free_age 0
    // nothing moves.
    for (int age = free_age - 1; age >= 0; --age) {
        std::filesystem::path from = ConfigFile::backup_path(path, age);
        if (!is_plain_file(from)) {
            err = from.string() + " is not a file";
            return false;
        }
        std::filesystem::rename(from, ConfigFile::backup_path(path, age + 1), ec);
        if (ec) {
            err = from.string() + " cannot be moved (" + ec.message() + ")";
            return false;
        }
    }
    return true;
}

// Why writing over the file at path would lose something of the player's, or nothing when it would not:
// it does not load and no backup holds it (a save that follows a load_or_backup that could not set the
// file aside), or it is not a file at all.
std::optional<std::string> why_not_replace(const std::filesystem::path& path) {
    FileRead old = read_file(path);
    if (old.status == FileRead::Status::Missing) return std::nullopt;
    // read_file words this error as "is a folder, not a file", so the prefix completes the
    // sentence.
    if (old.not_a_file) return "it " + old.error;
    if (old.ok() && (holds_nothing(old.data) || is_valid_text(old.data))) return std::nullopt;
    if (old.ok() && backup_holding(path, old.data)) return std::nullopt;
    // Files that are too large or cannot be read also end here, because their bytes cannot be
    // compared with a backup.
    return "it holds a broken file that has no backup yet";
}

}  // namespace

// An existing key keeps its position, so changing a value does not reorder the saved file.
void ConfigFile::Section::set(std::string_view key, Variant value) {
    auto it = index.find(std::string(key));
    if (it != index.end()) {
        entries[it->second].second = std::move(value);
        return;
    }
    // The size is taken before the append, which makes it the position of the new entry.
    index.emplace(std::string(key), entries.size());
    entries.emplace_back(std::string(key), std::move(value));
}

// The pointer leads into entries, so adding or erasing a key can invalidate it.
const Variant* ConfigFile::Section::find(std::string_view key) const {
    auto it = index.find(std::string(key));
    return it == index.end() ? nullptr : &entries[it->second].second;
}

void ConfigFile::Section::erase(std::string_view key) {
    auto it = index.find(std::string(key));
    if (it == index.end()) return;
    // Copied out first, because erasing from the index invalidates the iterator.
    size_t at = it->second;
    entries.erase(entries.begin() + std::ptrdiff_t(at));
    index.erase(it);
    // Later entries have slid down by one: after erasing position 1 of four, stored positions 2
    // and 3 become 1 and 2.
    for (auto& [k, i] : index)
        if (i > at) --i;
}

ConfigFile::Section* ConfigFile::find_section(std::string_view name) {
    auto it = section_index_.find(std::string(name));
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

const ConfigFile::Section* ConfigFile::find_section(std::string_view name) const {
    auto it = section_index_.find(std::string(name));
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

// Finds the section or appends an empty one. The reference may dangle once another section is
// added, so parse fetches a new one at each header.
ConfigFile::Section& ConfigFile::section_ref(std::string_view name) {
    if (Section* s = find_section(name)) return *s;
    section_index_.emplace(std::string(name), sections_.size());
    sections_.push_back(Section{std::string(name), {}, {}});
    return sections_.back();
}

void ConfigFile::set_value(std::string_view section, std::string_view key, Variant value) {
    section_ref(section).set(key, std::move(value));
}

Variant ConfigFile::get_value(std::string_view section, std::string_view key, const Variant& def) const {
    const Section* s = find_section(section);
    if (!s) return def;
    const Variant* v = s->find(key);
    return v ? *v : def;
}

bool ConfigFile::has_section(std::string_view section) const {
    return find_section(section) != nullptr;
}

bool ConfigFile::has_section_key(std::string_view section, std::string_view key) const {
    const Section* s = find_section(section);
    return s && s->find(key);
}

std::vector<std::string> ConfigFile::get_sections() const {
    std::vector<std::string> out;
    for (const auto& s : sections_) out.push_back(s.name);
    return out;
}

// An unknown section gives an empty list, just like a section without keys.
std::vector<std::string> ConfigFile::get_section_keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find_section(section))
        for (const auto& e : s->entries) out.push_back(e.first);
    return out;
}

void ConfigFile::erase_section(std::string_view section) {
    std::erase_if(sections_, [&](const Section& s) { return s.name == section; });
    // Every section behind the erased one has shifted, so the positions are rebuilt from scratch.
    section_index_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) section_index_.emplace(sections_[i].name, i);
}

// The section stays even when its last key goes, and to_text still writes its header.
void ConfigFile::erase_section_key(std::string_view section, std::string_view key) {
    if (Section* s = find_section(section)) s->erase(key);
}

std::string ConfigFile::to_text() const {
    std::string out;
    for (const auto& s : sections_) {
        if (!out.empty()) out += '\n';
        // The unnamed section comes out as [""], since parse rejects a bare [].
        out += "[" + name_text(s.name) + "]\n";
        for (const auto& [k, v] : s.entries) out += name_text(k) + "=" + v.to_text() + "\n";
    }
    return out;
}

bool ConfigFile::parse(std::string_view text, std::string& err) {
    // The same limit read_file applies by default, so the trial parse in save also stops a file
    // too large to load.
    if (text.size() > MAX_READ_BYTES) {
        err = "file too large";
        return false;
    }
    // Filled apart from this object, so an error on a late line leaves the present contents alone.
    ConfigFile result;
    Section* current = nullptr;
    size_t line_no = 0;
    size_t start = 0;
    // For "a=1" end is 3 and start becomes 4, past the size, which ends the loop. Text ending in a
    // newline gets one more pass with an empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_no;
        // A UTF-8 byte-order mark from a text editor is not content.
        if (line_no == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        line = trim(line);
        // These marks start a comment only at the front of a line. Comments are not stored, so a
        // later save drops them.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;

        auto failed = [&](const std::string& why) {
            err = "line " + std::to_string(line_no) + ": " + why;
            return false;
        };
        std::string why;
        size_t pos = 0;
        if (line[0] == '[') {
            pos = 1;
            std::string name;
            if (pos < line.size() && line[pos] == ']') return failed("empty section name");
            if (!read_name(line, pos, "]", name, why)) return failed(why);
            while (pos < line.size() && is_blank(line[pos])) ++pos;
            if (pos >= line.size() || line[pos] != ']') return failed("']' expected");
            if (!trim(line.substr(pos + 1)).empty()) return failed("text after ']'");
            // A repeated header returns to the existing section: its keys merge, and a later
            // duplicate overwrites the earlier value.
            current = &result.section_ref(name);
            continue;
        }
        // Keys before the first header go to the unnamed section, which is created only when such
        // a key turns up.
        if (!current) current = &result.section_ref("");
        std::string key;
        if (!read_name(line, pos, "=", key, why)) return failed(why);
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        if (pos >= line.size() || line[pos] != '=') return failed("'=' expected");
        Variant value;
        // Everything after the separating '=' is the value, so it may contain further '='
        // characters.
        if (!parse_variant(line.substr(pos + 1), value, &why)) return failed(why);
        current->set(key, std::move(value));
    }
    sections_ = std::move(result.sections_);
    section_index_ = std::move(result.section_index_);
    return true;
}

ConfigFile::LoadResult ConfigFile::load(const std::filesystem::path& path, std::string* err) {
    // Cleared before reading, so Missing also leaves the object empty rather than holding old
    // values.
    clear();
    FileRead r = read_file(path);
    std::string why;
    switch (r.status) {
        case FileRead::Status::Missing:
            return LoadResult::Missing;
        case FileRead::Status::TooLarge:
            why = "file too large";
            break;
        case FileRead::Status::Error:
            why = "cannot be read: " + r.error;
            break;
        case FileRead::Status::Ok:
            if (parse(r.data, why)) return LoadResult::Ok;
            break;
    }
    clear();
    if (err) *err = why;
    return LoadResult::Corrupt;
}

// The suffix is added to the file name itself: "a.cfg" gives "a.cfg.bad" for age 0 and
// "a.cfg.bad.2" for age 2.
std::filesystem::path ConfigFile::backup_path(const std::filesystem::path& path, int age) {
    std::filesystem::path bad = path;
    bad += age == 0 ? std::string(".bad") : ".bad." + std::to_string(age);
    return bad;
}

ConfigFile::LoadResult ConfigFile::load_or_backup(const std::filesystem::path& path) {
    std::string why;
    LoadResult res = load(path, &why);
    if (res != LoadResult::Corrupt) return res;
    const std::string unreadable = path.string() + ": unreadable (" + why + ")";
    // load does not hand over the bytes, and the comparisons and the copy below need them.
    FileRead r = read_file(path);
    if (r.not_a_file) {
        // A FIFO or a folder of that name was put there by someone on purpose; it is left alone.
        Log::warning(unreadable + ", left as it is; nothing is saved there");
        return res;
    }
    if (r.ok()) {
        // The file stays in place, yet save may replace it, because why_not_replace finds the same
        // backup.
        if (auto same = backup_holding(path, r.data)) {
            Log::warning(unreadable + ", already kept as " + same->string());
            return res;
        }
        if (holds_nothing(r.data) && has_backup(path)) {
            // Older backups hold more than this empty wreck; keep them and let the caller write defaults.
            Log::warning(unreadable + ", holds nothing; older backups kept");
            return res;
        }
    }
    // The newest name; it must be vacated first, or the rename below would replace the backup
    // already there.
    const std::filesystem::path bad = backup_path(path, 0);
    std::string err;
    if (make_room_for_backup(path, err)) {
        std::error_code ec;
        std::filesystem::rename(path, bad, ec);
        if (!ec) {
            Log::warning(unreadable + ", kept as " + bad.string());
            return res;
        }
        err = ec.message();
        // Renaming can fail where writing still works: a copy keeps the contents just as well.
        if (r.ok() && write_file_atomic(bad, r.data, &err)) {
            Log::warning(unreadable + ", copied to " + bad.string());
            return res;
        }
    }
    Log::warning(unreadable + " and could not be set aside (" + err + "); it will not be saved over");
    return res;
}

// Unlike load_or_backup this leaves the original where it is. Room is made before writing, since
// write_file_atomic would otherwise replace the newest backup.
bool ConfigFile::keep_copy(const std::filesystem::path& path, std::string* err) {
    std::string why;
    FileRead r = read_file(path);
    if (!r.ok()) {
        why = r.error.empty() ? std::string("it cannot be read") : r.error;
    } else if (backup_holding(path, r.data)) {
        return true;
    } else if (make_room_for_backup(path, why) && write_file_atomic(backup_path(path, 0), r.data, &why)) {
        return true;
    }
    if (err) *err = why;
    return false;
}

bool ConfigFile::save(const std::filesystem::path& path, std::string* err) const {
    auto refuse = [&](const std::string& why) {
        if (err)
            *err = why;
        else
            Log::warning(path.string() + ": not saved, " + why);
        return false;
    };
    // Asked before anything is written, so a refusal leaves the disk untouched.
    if (auto why = why_not_replace(path)) return refuse(*why);
    std::string text = to_text();
    // Never replace a good file with one that would not load again (a value nested beyond the limit).
    ConfigFile check;
    std::string parse_err;
    if (!check.parse(text, parse_err)) return refuse("the contents would not read back (" + parse_err + ")");
    std::string write_err;
    if (!write_file_atomic(path, text, &write_err)) return refuse(write_err);
    return true;
}

// Order counts: the same keys in a different sequence compare unequal. The index is left out
// because it only mirrors entries.
bool ConfigFile::operator==(const ConfigFile& o) const {
    if (sections_.size() != o.sections_.size()) return false;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const Section& a = sections_[i];
        const Section& b = o.sections_[i];
        if (a.name != b.name || a.entries != b.entries) return false;
    }
    return true;
}

}  // namespace eng
