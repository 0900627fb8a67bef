/*
 * Turns the update server's raw reply into a decision. update_request_url shapes the address
 * before the request; read_update_answer then filters the reply step by step and gives back
 * nothing at the first failed test, and update_notes picks the text for one language. Version
 * order rests on compare_versions, which reads dotted parts as numbers. No state is kept between
 * calls.
 */
#include "game/screens/update_answer.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/os.h"

namespace pf {

namespace {

// Text of nothing but white space comes back empty, since the first loop stops at `to`. The casts
// matter: std::isspace is undefined for a negative char.
std::string trim(const std::string& s) {
    size_t from = 0, to = s.size();
    while (from < to && std::isspace(static_cast<unsigned char>(s[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(s[to - 1]))) --to;
    return s.substr(from, to - from);
}

// Gives at least one part: an empty text yields one empty part, and "1.2." yields "1", "2" and "".
std::vector<std::string> split_points(const std::string& s) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t dot = s.find('.', from);
        parts.push_back(s.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos) return parts;
        from = dot + 1;
    }
}

// The leading digits as a number (a part such as "3rc1" reads as 3, one without digits as 0); a part too
// long for the number stops growing instead of wrapping.
int64_t part_number(const std::string& part) {
    int64_t n = 0;
    const std::string p = trim(part);
    for (char c : p) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Tested before the multiplication, so n * 10 + 9 still fits and signed overflow cannot
        // happen.
        if (n > (INT64_MAX - 9) / 10) return INT64_MAX;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Strings lose their JSON quotes, which dump would keep. A null becomes empty text, so a null
// address counts as no address.
std::string as_text(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return v.dump();
}

bool openable(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

int compare_versions(const std::string& a, const std::string& b) {
    const std::vector<std::string> pa = split_points(trim(a));
    const std::vector<std::string> pb = split_points(trim(b));
    const size_t n = std::max(pa.size(), pb.size());
    // 1.10 beats 1.9 because 10 > 9 as numbers, and 1.2 equals 1.2.0 because the short side is
    // filled with 0.
    for (size_t i = 0; i < n; ++i) {
        const int64_t x = i < pa.size() ? part_number(pa[i]) : 0;
        const int64_t y = i < pb.size() ? part_number(pb[i]) : 0;
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

std::string update_address(const std::string& env_value, const std::string& built_in) {
    return env_value.empty() ? built_in : env_value;
}

std::string update_request_url(const std::string& address, int64_t unix_time) {
    const size_t hash = address.find('#');
    // The time must go before the fragment to be part of the query: "page?a=1#top" at time 5
    // becomes "page?a=1&t=5#top". Without a "#", substr takes the whole address.
    const std::string base = address.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : address.substr(hash);
    const char* joint = base.find('?') == std::string::npos ? "?t=" : "&t=";
    return base + joint + std::to_string(unix_time) + fragment;
}

std::optional<UpdateInfo> read_update_answer(int status, const std::string& body, const std::string& current,
                                             const std::string& platform_key) {
    if (status != 200) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("version")) return std::nullopt;
    UpdateInfo info;
    info.version = as_text(doc["version"]);
    if (compare_versions(info.version, current) != 1) return std::nullopt;
    if (doc.contains(platform_key))
        info.url = as_text(doc[platform_key]);
    else if (doc.contains("url"))
        info.url = as_text(doc["url"]);
    if (info.url.empty()) return std::nullopt;
    // A value of another type, such as the text "true", leaves the update optional.
    if (doc.contains("required") && doc["required"].is_boolean()) info.required = doc["required"].get<bool>();
    if (info.required && !openable(info.url)) return std::nullopt;
    if (doc.contains("notes")) {
        const nlohmann::json& notes = doc["notes"];
        if (notes.is_object()) {
            info.notes_by_language = true;
            for (const auto& [lang, text] : notes.items()) info.notes_lang[lang] = as_text(text);
        } else {
            info.notes = as_text(notes);
        }
    }
    return info;
}

std::string update_notes(const UpdateInfo& info, const std::string& locale) {
    if (!info.notes_by_language) return info.notes;
    // A locale such as "nl_NL" is cut to "nl", the form of the map's keys.
    for (const std::string& lang : {locale.substr(0, 2), std::string("en"), std::string("nl")}) {
        auto it = info.notes_lang.find(lang);
        if (it != info.notes_lang.end()) return it->second;
    }
    return "";
}

std::string update_platform_key() {
    if (eng::Os::has_feature("android")) return "android";
    if (eng::Os::has_feature("windows")) return "windows";
    if (eng::Os::has_feature("linux")) return "linux";
#if defined(__APPLE__)
    return "macos";
#else
    return "unknown";
#endif
}

}  // namespace pf
