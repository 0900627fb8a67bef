/*
 * Turns the raw bytes of an HTTP request into a path, and a path into a complete response string.
 * It holds no state, so a caller can pass its growing buffer to page_request_path() after every
 * read until a path comes back, then give that path to page_answer().
 */
#include "game/remote/page_request.h"

#include <vector>

namespace pf {

namespace {

std::string_view trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::string> page_request_path(std::string_view received) {
    if (received.find("\r\n\r\n") == std::string_view::npos &&
        received.find("\n\n") == std::string_view::npos)
        return std::nullopt;
    // The check above guarantees a line feed. Trimming then removes the carriage return, so "GET
    // /pad HTTP/1.1" yields "/pad", while "GET  /pad" with two spaces yields an empty path and
    // ends in the 404 answer.
    std::string_view line = received.substr(0, received.find('\n'));
    line = trim(line);
    // Split at every single space: two spaces in a row make an empty piece.
    size_t first = line.find(' ');
    if (first == std::string_view::npos) return std::string("/");
    std::string_view rest = line.substr(first + 1);
    return std::string(rest.substr(0, rest.find(' ')));
}

std::string page_answer_head(const std::string& status, const std::string& content_type, size_t length) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + content_type +
           "\r\nContent-Length: " + std::to_string(length) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

std::string page_answer(const std::string& path, const std::string& page, const std::string& info_json) {
    // A query is accepted only directly after the root: "/?x=1" gets the page, "/pad?x=1" does
    // not.
    if (path == "/" || path.rfind("/?", 0) == 0 || path == "/index.html" || path == "/pad")
        return page_answer_head("200 OK", "text/html; charset=utf-8", page.size()) + page;
    if (path.rfind("/favicon", 0) == 0) return page_answer_head("204 No Content", "image/x-icon", 0);
    if (path == "/info") return page_answer_head("200 OK", "application/json", info_json.size()) + info_json;
    // The length 9 is the byte count of "not found"; change both together.
    return page_answer_head("404 Not Found", "text/plain", 9) + "not found";
}

}  // namespace pf
