// The polled HTTP client against a server on loopback: status and body, the target sent unchanged, the
// body cap, the deadline of a silent server, and which addresses it takes at all.
#include "engine/net/http_get.h"

#include <gtest/gtest.h>

#include "../../shared/case_names.h"
#include "../../shared/tiny_http_server.h"
#include "engine/net/net_context.h"

namespace eng {
namespace {

using test_util::TinyHttpServer;

// ctx has to stay the first member: server and get are built from it, and members are destroyed in
// reverse order, so it outlives both.
struct Http : ::testing::Test {
    NetContext ctx;
    TinyHttpServer server{ctx};
    HttpGet get{ctx};
    // True means that the transfer finished, not that it succeeded; callers look at result().ok
    // for that. The extra second lets the transfer's own deadline pass before the wait gives up.
    bool fetch(const std::string& path, double timeout = 2.0, size_t cap = HttpGet::DEFAULT_BODY_CAP) {
        if (!get.start(server.base() + path, timeout, cap)) return false;
        return server.run_until([&] { return get.finished(); }, timeout + 1.0);
    }
};

TEST_F(Http, AnswersWithStatusAndBody) {
    server.answer = TinyHttpServer::reply(200, R"({"version":"1.2"})");
    ASSERT_TRUE(fetch("/update.json?a=1&t=5"));
    EXPECT_TRUE(get.result().ok);
    EXPECT_EQ(get.result().status, 200);
    EXPECT_EQ(get.result().body, R"({"version":"1.2"})");
    ASSERT_EQ(server.request_lines.size(), 1u);
    EXPECT_EQ(server.request_lines[0], "GET /update.json?a=1&t=5 HTTP/1.1");
}

TEST_F(Http, OtherStatusesArriveAsTheyAre) {
    server.answer = TinyHttpServer::reply(404, "no");
    ASSERT_TRUE(fetch("/"));
    // ok says that an answer came in, whatever its status.
    EXPECT_TRUE(get.result().ok);
    EXPECT_EQ(get.result().status, 404);
}

TEST_F(Http, ABodyOverTheCapFailsTheTransfer) {
    server.answer = TinyHttpServer::reply(200, std::string(2000, 'x'));
    // The cap is inclusive: 2000 bytes fail against 1999 and leave no partial body, while 2000
    // against 2000 pass below.
    ASSERT_TRUE(fetch("/", 2.0, 1999));
    EXPECT_FALSE(get.result().ok);
    EXPECT_TRUE(get.result().body.empty());
    HttpGet fits(ctx);
    ASSERT_TRUE(fits.start(server.base() + "/", 2.0, 2000));
    ASSERT_TRUE(server.run_until([&] { return fits.finished(); }));
    EXPECT_TRUE(fits.result().ok);
    EXPECT_EQ(fits.result().body.size(), 2000u);
}

TEST_F(Http, ACappedBodyWithoutALengthFailsToo) {
    // No Content-Length is sent and the body ends when the connection closes, so the excess shows
    // only as bytes come in.
    server.answer = "HTTP/1.1 200 X\r\nConnection: close\r\n\r\n" + std::string(3000, 'x');
    ASSERT_TRUE(fetch("/", 2.0, 1000));
    EXPECT_FALSE(get.result().ok);
}

TEST_F(Http, ASilentServerRunsOutTheDeadline) {
    server.answer.clear();
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(fetch("/", 0.3));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_FALSE(get.result().ok);
    EXPECT_EQ(get.result().error, "timed out");
    // Slightly under the 0.3 seconds asked for, to allow for timer slack.
    EXPECT_GE(took, 0.25);
}

TEST_F(Http, NoSecondRequestWhileOneRuns) {
    server.answer.clear();
    ASSERT_TRUE(get.start(server.base() + "/", 1.0));
    EXPECT_FALSE(get.start(server.base() + "/", 1.0));
    // A cancelled transfer counts as neither running nor finished, so code that polls finished()
    // gets no result from it.
    get.cancel();
    EXPECT_FALSE(get.running());
    EXPECT_FALSE(get.finished());
}

TEST_F(Http, AClosedPortFails) {
    HttpGet other(ctx);
    // The address is well formed, so start accepts it, and the failed connection appears only in
    // the result.
    ASSERT_TRUE(other.start("http://127.0.0.1:1/", 1.0));
    ASSERT_TRUE(server.run_until([&] { return other.finished(); }));
    EXPECT_FALSE(other.result().ok);
}

// For a row with valid false the remaining fields are never compared, since the test returns once
// parsing has yielded nothing.
struct UrlCase {
    const char* url;
    bool valid;
    bool tls;
    const char* host;
    const char* port;
    const char* target;
};

class HttpUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HttpUrlTest, Splits) {
    const UrlCase& c = GetParam();
    std::optional<HttpUrl> u = HttpUrl::parse(c.url);
    ASSERT_EQ(u.has_value(), c.valid);
    if (!u) return;
    EXPECT_EQ(u->tls, c.tls);
    EXPECT_EQ(u->host, c.host);
    EXPECT_EQ(u->port, c.port);
    EXPECT_EQ(u->target, c.target);
}

// A missing port follows the scheme, 80 or 443, and the scheme's case does not matter. A query
// directly after the port gets a slash in front, so ?t=1 becomes /?t=1. IPv6 brackets and the
// #part are dropped. Refused are another scheme, an empty host, a user name, a port above 65535
// and a space in the host.
INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpUrlTest,
    ::testing::Values(UrlCase{"http://example.test/a/b.json?x=1", true, false, "example.test", "80",
                              "/a/b.json?x=1"},
                      UrlCase{"HTTPS://example.test", true, true, "example.test", "443", "/"},
                      UrlCase{"http://127.0.0.1:8099?t=1", true, false, "127.0.0.1", "8099", "/?t=1"},
                      UrlCase{"http://[::1]:81/x#part", true, false, "::1", "81", "/x"},
                      UrlCase{"ftp://example.test/x", false, false, "", "", ""},
                      UrlCase{"http://", false, false, "", "", ""},
                      UrlCase{"http://user@example.test/", false, false, "", "", ""},
                      UrlCase{"http://example.test:99999/", false, false, "", "", ""},
                      UrlCase{"http://exa mple.test/", false, false, "", "", ""}),
    [](const auto& info) { return test_util::case_name(info.param.url); });

}  // namespace
}  // namespace eng
