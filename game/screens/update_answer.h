// The update server's answer and what the game makes of it: version comparison, the request address,
// which answers count as a newer version with a usable download address, and the notes for a language.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace pf {

struct UpdateInfo {
    std::string version;
    std::string url;  // the download address chosen for this platform
    bool required = false;
    std::string notes;                              // notes given as one text
    std::map<std::string, std::string> notes_lang;  // or by two-letter language code
    bool notes_by_language = false;
};

// 1 when a is newer, -1 when b is, 0 when equal; parts are whole numbers, a missing part counts 0.
int compare_versions(const std::string& a, const std::string& b);

// The address asked: the override when it is not empty, else the built-in one, with the Unix time added
// as "t" (after "&" when the address already has a query, so the server still reads its own parameters).
std::string update_address(const std::string& env_value, const std::string& built_in);
std::string update_request_url(const std::string& address, int64_t unix_time);

// An accepted answer: status 200, a JSON object with "version" newer than `current`, and a download
// address (the platform's own entry, else "url"). A required update must name an http or https address:
// one that cannot be opened would lock the player in front of a notice that never closes.
std::optional<UpdateInfo> read_update_answer(int status, const std::string& body, const std::string& current,
                                             const std::string& platform_key);

// The notes in the locale's language, else English, else Dutch, else none; plain notes as they are.
std::string update_notes(const UpdateInfo& info, const std::string& locale);

// "android", "windows", "linux", or the system's name in lower case.
std::string update_platform_key();

}  // namespace pf
