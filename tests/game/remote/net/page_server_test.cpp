// The page server over real sockets: whole answers to slow readers, bounds, and the close after 0.5 s.
#include "game/remote/remote_page.h"
#include "remote_test_support.h"

namespace pf::test {
namespace {

// Adds a reader for whole answers to the shared remote fixture. Client and server run in the same
// thread, so a test has to keep calling frame while it waits.
class PageServerTest : public RemoteTest {
  protected:
    // Reads until the peer closes, running frames, bounded.
    std::string read_all(eng::test::RawClient& c, bool* ended, int max_ms = 3000) {
        std::string got;
        *ended = false;
        eng::test::wait_until(
            [&] {
                // The server only makes progress inside frame, so each round runs one before it
                // reads without waiting.
                frame();
                got += c.receive(65536, 0, ended);
                return *ended;
            },
            max_ms);
        return got;
    }
};

// The body sent with the request must not cut off or spoil the answer, even though the client
// takes it in small pieces.
TEST_F(PageServerTest, WholePageReachesASlowReaderThatSentABody) {
    start();
    eng::test::RawClient c(8080, 1024);
    ASSERT_TRUE(c.send_all("POST /pad HTTP/1.1\r\nContent-Length: 5000\r\n\r\n" + std::string(5000, 'b')));
    std::string got;
    bool ended = false;
    // A tiny receive buffer and pauses between reads: the answer must go out over many frames.
    for (int round = 0; round < 3000 && !ended; ++round) {
        frame();
        // At 1 ms a round the clock moves 3 s at most, while the reads of up to 512 bytes spread
        // the page over many frames.
        clock_ms += 1;
        got += c.receive(512, 1, &ended);
    }
    std::string page = RemotePage::html();
    ASSERT_TRUE(ended);
    // The first blank line parts the head from the body, which must then equal the page byte for
    // byte.
    size_t head_end = got.find("\r\n\r\n");
    ASSERT_NE(head_end, std::string::npos);
    EXPECT_NE(got.find("Content-Length: " + std::to_string(page.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(got.substr(head_end + 4), page);
}

TEST_F(PageServerTest, RequestInPiecesIsAnsweredOnceTheBlankLineArrives) {
    start();
    eng::test::RawClient c(8080);
    // Nothing may have come back before a piece is sent, so the check ahead of the last one proves
    // that the server waits for the blank line.
    for (const char* piece : {"GET /in", "fo HTTP/1.1\r\nHost: x\r\n", "\r\n"}) {
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(c.receive(100, 0), "") << piece;
        ASSERT_TRUE(c.send_all(piece));
        settle(10);
    }
    bool ended = false;
    std::string got = read_all(c, &ended);
    EXPECT_NE(got.find("\r\n\r\n{\"proto\":1,\"screen\":\"TESTSCHERM\",\"ws\":8081}"), std::string::npos)
        << got;
}

// The full expected head, with its fields in the order the server writes them, because the test
// compares the whole answer. The length counts the body alone, so "not found" gives 9.
std::string head(const std::string& status, const std::string& type, size_t length) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(length) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

// The method is not looked at: HEAD gets the whole page too, and a lone word is answered as the
// root. A query is accepted after the root only; after other paths it makes the path unknown.
TEST_F(PageServerTest, EveryPathAndItsNearMissesGetTheirExactAnswerOverASocket) {
    start();
    const std::string page = RemotePage::html();
    const std::string the_page = head("200 OK", "text/html; charset=utf-8", page.size()) + page;
    const std::string info = R"({"proto":1,"screen":"TESTSCHERM","ws":8081})";
    const std::string not_found = head("404 Not Found", "text/plain", 9) + "not found";
    struct Case {
        const char* name;
        std::string request;
        std::string answer;
    } cases[] = {
        {"root", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", the_page},
        {"query after root", "GET /?from=qr HTTP/1.1\r\n\r\n", the_page},
        {"index", "GET /index.html HTTP/1.1\r\n\r\n", the_page},
        {"pad", "GET /pad HTTP/1.1\r\n\r\n", the_page},
        {"post", "POST /pad HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", the_page},
        {"head", "HEAD / HTTP/1.1\r\n\r\n", the_page},
        {"one word", "GET\r\n\r\n", the_page},
        {"bare line feeds", "GET /pad HTTP/1.1\nHost: x\n\n", the_page},
        {"favicon", "GET /favicon.ico HTTP/1.1\r\n\r\n", head("204 No Content", "image/x-icon", 0)},
        {"info", "GET /info HTTP/1.1\r\n\r\n", head("200 OK", "application/json", info.size()) + info},
        {"pad with query", "GET /pad?x HTTP/1.1\r\n\r\n", not_found},
        {"pad with slash", "GET /pad/ HTTP/1.1\r\n\r\n", not_found},
        {"index with query", "GET /index.html?x HTTP/1.1\r\n\r\n", not_found},
        {"two spaces", "GET  /pad HTTP/1.1\r\n\r\n", not_found},
    };
    for (const Case& c : cases) {
        // A new client for each case, as the server closes the connection after one answer.
        eng::test::RawClient client(8080);
        ASSERT_TRUE(client.send_all(c.request)) << c.name;
        std::string got;
        bool ended = false;
        eng::test::wait_until(
            [&] {
                frame();
                // 20 ms a frame takes the clock through the half second in 25 frames, so the
                // server's close comes soon and ends the wait.
                clock_ms += 20;
                got += client.receive(65536, 0, &ended);
                return ended;
            },
            3000);
        EXPECT_TRUE(ended) << c.name;
        EXPECT_EQ(got, c.answer) << c.name;
        // Until its half second is over the answered connection counts against the eight per address.
        clock_ms += PageServer::LINGER_MS;
        frame();
        // Shows that the connection has been given back before the next case opens its own.
        EXPECT_EQ(remote->page_connection_count(), 0u) << c.name;
    }
}

// The half second is measured on the test's clock and not on the frame time, so a paused game with
// steps of 0 closes its connections just as quickly.
TEST_F(PageServerTest, ClosesHalfASecondAfterTheAnswerWhateverTheGamesTime) {
    start();
    // Paused, in slow motion at a time scale of 0.1, and at normal speed.
    for (double dt : {0.0, 0.1 / 60, 1.0 / 60}) {
        eng::test::RawClient c(8080);
        ASSERT_TRUE(c.send_all("GET /favicon.ico HTTP/1.1\r\n\r\n"));
        std::string got;
        bool ended = false;
        // The clock is not moved in here, so the linger cannot run out while the answer is still
        // on its way.
        eng::test::wait_until([&] {
            frame(dt);
            got += c.receive(4096, 0, &ended);
            return got.find("\r\n\r\n") != std::string::npos;
        });
        ASSERT_NE(got.find("204 No Content"), std::string::npos) << dt;
        frame(dt);  // the frame that sees the last byte gone starts the half second
        EXPECT_EQ(remote->page_connection_count(), 1u) << dt;
        // 499 ms must leave the connection open and the one after it must close it, which pins the
        // limit at exactly 500 ms.
        clock_ms += 499;
        frame(dt);
        EXPECT_EQ(remote->page_connection_count(), 1u) << dt;
        clock_ms += 1;
        frame(dt);
        EXPECT_EQ(remote->page_connection_count(), 0u) << dt;
    }
}

TEST_F(PageServerTest, HeadsThatNeverEndAreClosed) {
    start();
    eng::test::RawClient slow(8080);
    // A request line without the blank line that would end the head, so the server goes on waiting
    // until its time for a head is over.
    ASSERT_TRUE(slow.send_all("GET / HTTP/1.1\r\n"));
    eng::test::RawClient big(8080);
    // This head never ends either, but it outgrows the size bound, so it is closed at once without
    // an answer and before any time has passed.
    ASSERT_TRUE(big.send_all("GET / HTTP/1.1\r\nX: " + std::string(16385, 'x')));
    bool big_ended = false;
    std::string got = read_all(big, &big_ended);
    EXPECT_TRUE(big_ended);
    EXPECT_EQ(got, "");
    // The slow client alone is left; closing the big one must not touch it.
    EXPECT_EQ(remote->page_connection_count(), 1u);
    // One millisecond past the time allowed for a head, after which the slow one is closed without
    // an answer as well.
    clock_ms += PageServer::HEAD_MS + 1;
    bool slow_ended = false;
    EXPECT_EQ(read_all(slow, &slow_ended), "");
    EXPECT_TRUE(slow_ended);
}

TEST_F(PageServerTest, IdleConnectionsAreBoundedAndThePageIsStillServedAfterwards) {
    start();
    std::vector<std::unique_ptr<eng::test::RawClient>> idle;
    for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<eng::test::RawClient>(8080));
    // Several rounds, so that the server can take all the waiting connections and close those over
    // the limit.
    for (int i = 0; i < 10; ++i) {
        settle(2);
        frame();
    }
    EXPECT_EQ(remote->page_connection_count(), PageServer::MAX_PER_ADDRESS);
    size_t closed = 0;
    for (auto& c : idle) {
        bool end = false;
        // Waits up to 20 ms for each client to learn of its close; a connection still held open
        // just reports no end.
        c->receive(16, 20, &end);
        if (end) ++closed;
    }
    // With eight allowed for one address, the other 32 of the 40 must have been closed.
    EXPECT_EQ(closed, 40 - PageServer::MAX_PER_ADDRESS);
    idle.clear();
    // Lets the time for unfinished heads run out too, so that no idle connection still takes a
    // place when the next client asks for the page.
    clock_ms += PageServer::HEAD_MS + 1;
    frame();
    eng::test::RawClient c(8080);
    ASSERT_TRUE(c.send_all("GET / HTTP/1.1\r\n\r\n"));
    bool ended = false;
    EXPECT_NE(read_all(c, &ended).find("200 OK"), std::string::npos);
}

}  // namespace
}  // namespace pf::test
