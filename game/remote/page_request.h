// The page server's own request reader and its answers. Browsers, scripts and scanners all get an
// answer from the request line alone; bare line feeds and one-word request lines are allowed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pf {

inline constexpr size_t PAGE_REQUEST_MAX_BYTES = 16384;

// The path of a complete request head (it holds "\r\n\r\n" or "\n\n"); nothing while the head is not
// complete. The request line is split at every single space; the path is its second piece, "/" when it
// has only one.
std::optional<std::string> page_request_path(std::string_view received);

// The whole answer (head and body) for a path: the page, an empty icon, the screen's info or not found.
std::string page_answer(const std::string& path, const std::string& page, const std::string& info_json);

// The head every answer begins with, and nothing else.
std::string page_answer_head(const std::string& status, const std::string& content_type, size_t length);

}  // namespace pf
