/*
 * Checks the small web server's side of the phone page: raw request text goes through
 * page_request_path, and the path it yields goes to page_answer, which builds the whole response.
 * The first test looks only at the status, the second at complete heads and body lengths. The last
 * one checks the page itself, with its port filled in.
 */
#include "game/remote/page_request.h"

#include <gtest/gtest.h>

#include "game/remote/remote_page.h"

namespace {

// Runs a request through both steps and keeps only the status. No path yet means the head has not
// fully arrived. Otherwise the text after the nine characters of "HTTP/1.1 " up to the first line
// break is the status, such as "200 OK".
std::string status_of(const std::string& request) {
    auto path = pf::page_request_path(request);
    if (!path) return "incomplete";
    std::string a = pf::page_answer(*path, "<page>", R"({"screen":"S","ws":8081,"proto":1})");
    return a.substr(9, a.find("\r\n") - 9);
}

// The method is ignored, and bare line feeds end a head as well as CRLF pairs do. A query is
// accepted after the root but not after /pad or /index.html, which must match exactly. A lone word
// still gets 200, while a doubled space before the path gives 404.
TEST(PageRequest, PathsAndTheirNearMisses) {
    struct Case {
        const char* name;
        std::string request;
        std::string status;
    } cases[] = {
        {"root", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", "200 OK"},
        {"query after root", "GET /?from=qr HTTP/1.1\r\n\r\n", "200 OK"},
        {"index", "GET /index.html HTTP/1.1\r\n\r\n", "200 OK"},
        {"pad", "GET /pad HTTP/1.1\r\n\r\n", "200 OK"},
        {"any method", "POST /pad HTTP/1.1\r\n\r\n", "200 OK"},
        {"head", "HEAD / HTTP/1.1\r\n\r\n", "200 OK"},
        {"one word", "GET\r\n\r\n", "200 OK"},
        {"bare line feeds", "GET /pad HTTP/1.1\nHost: x\n\n", "200 OK"},
        {"favicon", "GET /favicon.ico HTTP/1.1\r\n\r\n", "204 No Content"},
        {"info", "GET /info HTTP/1.1\r\n\r\n", "200 OK"},
        {"pad with query", "GET /pad?x HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"pad with slash", "GET /pad/ HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"index with query", "GET /index.html?x HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"two spaces", "GET  /pad HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"info with slash", "GET /info/ HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"no blank line yet", "GET / HTTP/1.1\r\nHost: x\r\n", "incomplete"},
    };
    for (const Case& c : cases) EXPECT_EQ(status_of(c.request), c.status) << c.name;
}

TEST(PageRequest, AnswersHaveTheHeadAndNothingElse) {
    EXPECT_EQ(pf::page_answer("/nope", "", ""),
              "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\nCache-Control: "
              "no-store\r\n"
              "Connection: close\r\n\r\nnot found");
    EXPECT_EQ(pf::page_answer("/favicon.ico", "", ""),
              "HTTP/1.1 204 No Content\r\nContent-Type: image/x-icon\r\nContent-Length: 0\r\nCache-Control: "
              "no-store\r\nConnection: close\r\n\r\n");
    // Five characters but six bytes, since é takes two in UTF-8. Content-Length must count bytes,
    // or the browser would cut off the last one.
    std::string page = "héllo";
    std::string a = pf::page_answer("/", page, "");
    EXPECT_NE(a.find("Content-Type: text/html; charset=utf-8\r\nContent-Length: 6\r\n"), std::string::npos);
    // The body is the page unchanged, with nothing after it.
    EXPECT_EQ(a.substr(a.size() - 6), page);
    std::string info = pf::page_answer("/info", "", R"({"screen":"S"})");
    EXPECT_NE(info.find("application/json\r\nContent-Length: 14\r\n"), std::string::npos);
}

TEST(RemotePage, HoldsThePortAndTheTextsAndNoPlaceholder) {
    std::string html = pf::RemotePage::html();
    // The placeholder must be gone as well as the port present: a second use left unfilled would
    // pass the port check alone.
    EXPECT_EQ(html.find("%WS_PORT%"), std::string::npos);
    EXPECT_NE(html.find("var PORT=\"8081\""), std::string::npos);
    for (const char* text :
         {"Plofrand! controller", "Vol: max 8 controllers", "Geen verbinding", "Verbinden...", "pf_id",
          "pf_name", "#14213d", "Typ je naam en word een controller voor het grote scherm."})
        EXPECT_NE(html.find(text), std::string::npos) << text;
    // Texts from the big screen are set as text, never parsed as markup.
    EXPECT_EQ(html.find("innerHTML"), std::string::npos);
    // Loose bounds in bytes, both exclusive, that catch an empty, truncated or bloated page.
    EXPECT_GT(html.size(), 8000u);
    EXPECT_LT(html.size(), 20000u);
}

}  // namespace
