// The update check: version comparison, the request address, which answers count, the notes' language,
// and the whole check against a small HTTP server on loopback with the real main menu and its notice.
#include "game/screens/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../shared/case_names.h"
#include "../../shared/tiny_http_server.h"
#include "engine/ui/label.h"
#include "game/screens/update_notice.h"
#include "menu_fixture.h"

namespace pf {
namespace {

using test_util::TinyHttpServer;

// ---------------- the pure rules ----------------

struct VersionCase {
    const char* a;
    const char* b;
    // The sign of the comparison: 1 when a is newer, -1 when b is newer, 0 when they are equal.
    int answer;
};

class CompareVersionsTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CompareVersionsTest, Compares) {
    EXPECT_EQ(compare_versions(GetParam().a, GetParam().b), GetParam().answer);
    // Swapping the two versions must flip the sign, so each case checks both directions.
    EXPECT_EQ(compare_versions(GetParam().b, GetParam().a), -GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Versions, CompareVersionsTest,
                         ::testing::Values(VersionCase{"1.2", "1.2.0", 0}, VersionCase{"1.10", "1.9", 1},
                                           VersionCase{" 2.0 ", "2", 0}, VersionCase{"0.0.1", "0", 1},
                                           VersionCase{"1.2.3", "1.2.10", -1}, VersionCase{"3rc1", "3", 0},
                                           VersionCase{"99999999999999999999999", "1", 1}),
                         [](const auto& info) {
                             // GoogleTest allows no dots or spaces in the name of a case, so the
                             // versions go through case_name.
                             return test_util::case_name(std::string(info.param.a) + " vs " + info.param.b);
                         });

TEST(UpdateAddressTest, TheTimeJoinsAnExistingQueryWithAnAmpersand) {
    EXPECT_EQ(update_request_url("http://h/u.json", 77), "http://h/u.json?t=77");
    EXPECT_EQ(update_request_url("http://h/u.json?ch=beta", 77), "http://h/u.json?ch=beta&t=77");
}

TEST(UpdateAddressTest, AnEmptyOverrideCountsAsUnset) {
    // The first argument is the override, the second the built-in address it replaces.
    EXPECT_EQ(update_address("", "https://built.in/u.json"), "https://built.in/u.json");
    EXPECT_EQ(update_address("http://127.0.0.1:9/x", "https://built.in/u.json"), "http://127.0.0.1:9/x");
    ::setenv(UpdateCheck::ENV, "", 1);
    test::GameBox box;
    // The variable is set but empty here, which must give the same address as no variable at all.
    EXPECT_EQ(UpdateCheck::Deps::system(*box).address, UpdateCheck::built_in_address());
    ::unsetenv(UpdateCheck::ENV);
    // No address is built in by default (a made-up one could be taken by anyone); one that is set is a web
    // address.
    const std::string built_in = UpdateCheck::built_in_address();
    // rfind with position 0 looks at the start of the string alone, so this tests the prefix.
    EXPECT_TRUE(built_in.empty() || built_in.rfind("https://", 0) == 0 || built_in.rfind("http://", 0) == 0)
        << built_in;
    EXPECT_EQ(UpdateCheck::Deps{}.timeout, 6.0);
}

struct AnswerCase {
    const char* name;
    int status;
    const char* body;
    // The version the game says it has; the answer must be newer than this to be accepted.
    const char* current;
    bool accepted;
    // Compared for accepted answers; the refused cases leave it empty.
    const char* url;
};

class UpdateAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(UpdateAnswerTest, Reads) {
    const AnswerCase& c = GetParam();
    // "linux" is the key under which an answer can carry an address for this platform.
    const std::optional<UpdateInfo> info = read_update_answer(c.status, c.body, c.current, "linux");
    // Must stop the test on a mismatch, in either direction, before the address is looked at.
    ASSERT_EQ(info.has_value(), c.accepted);
    if (info) {
        EXPECT_EQ(info->url, c.url);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateAnswerTest,
    ::testing::Values(
        AnswerCase{"newer", 200, R"({"version":"1.10","url":"https://x/d"})", "1.9", true, "https://x/d"},
        AnswerCase{"equal", 200, R"({"version":"1.2","url":"https://x/d"})", "1.2.0", false, ""},
        AnswerCase{"no build version", 200, R"({"version":"0.0.1","url":"https://x/d"})", "0", true,
                   "https://x/d"},
        AnswerCase{"not modified", 304, R"({"version":"9","url":"https://x/d"})", "1", false, ""},
        AnswerCase{"not found", 404, R"({"version":"9","url":"https://x/d"})", "1", false, ""},
        AnswerCase{"array", 200, R"([{"version":"9","url":"https://x/d"}])", "1", false, ""},
        AnswerCase{"no version", 200, R"({"url":"https://x/d"})", "1", false, ""},
        AnswerCase{"broken json", 200, R"({"version":)", "1", false, ""},
        AnswerCase{"platform entry wins", 200, R"({"version":"9","linux":"https://l/d","url":"https://x/d"})",
                   "1", true, "https://l/d"},
        AnswerCase{"empty platform entry", 200, R"({"version":"9","linux":"","url":"https://x/d"})", "1",
                   false, ""},
        AnswerCase{"no address", 200, R"({"version":"9"})", "1", false, ""},
        AnswerCase{"plain address not required", 200, R"({"version":"9","url":"market://x"})", "1", true,
                   "market://x"},
        AnswerCase{"required without web address", 200,
                   R"({"version":"9","url":"market://x","required":true})", "1", false, ""},
        AnswerCase{"required web address", 200, R"({"version":"9","url":"http://x/d","required":true})", "1",
                   true, "http://x/d"}),
    [](const auto& info) { return test_util::case_name(info.param.name); });

TEST(UpdateNotesTest, LocaleThenEnglishThenDutchThenNone) {
    auto notes = [](const char* json, const char* locale) {
        // The current version is "0", so each of these answers is newer and the optional holds a
        // value to dereference.
        return update_notes(*read_update_answer(200, json, "0", "linux"), locale);
    };
    EXPECT_EQ(notes(R"({"version":"1","url":"u","notes":{"nl":"Nieuw","en":"New"}})", "nl"), "Nieuw");
    // German is missing, so the English text is used. The next case lacks English and falls back
    // to Dutch, and the one after it has neither and gives an empty text.
    EXPECT_EQ(notes(R"({"version":"1","url":"u","notes":{"nl":"Nieuw","en":"New"}})", "de"), "New");
    EXPECT_EQ(notes(R"({"version":"1","url":"u","notes":{"nl":"Nieuw"}})", "en"), "Nieuw");
    EXPECT_EQ(notes(R"({"version":"1","url":"u","notes":{"fr":"Nouveau"}})", "en"), "");
    // Notes given as a plain string have no languages to choose from and are used as they are.
    EXPECT_EQ(notes(R"({"version":"1","url":"u","notes":"Plain"})", "en"), "Plain");
}

// ---------------- the check against a server ----------------

struct UpdateRun : test::MenuRun {
    // Declared before server, which is built on it; members are initialised in the order of their
    // declaration.
    eng::NetContext server_net;
    TinyHttpServer server{server_net};
    // Null until start is called. The tree owns the check, so this pointer must not be deleted.
    UpdateCheck* check = nullptr;
    // Addresses handed to open_url, in order; they are recorded here and no browser is opened.
    std::vector<std::string> opened;
    int focus_asks = 0;

    // Builds the dependencies without starting anything, so a test can still change one, such as
    // the timeout, before it passes them to start. The callbacks capture this, so the UpdateRun
    // must not move while the check can call them.
    UpdateCheck::Deps deps(const std::string& path, const std::string& current = "1.9") {
        UpdateCheck::Deps d;
        d.address = server.base() + path;
        d.current_version = current;
        d.platform_key = "linux";
        // A fixed time makes the request line predictable: it ends in t=1234.
        d.unix_time = [] { return int64_t(1234); };
        d.current_screen = [this] { return run.tree.current_screen_name(); };
        d.locale = [this] { return game->settings().language; };
        d.open_url = [this](const std::string& u) {
            opened.push_back(u);
            return true;
        };
        d.ensure_focus = [this] {
            ++focus_asks;
            // The call is counted and also carried out, so focus behaves as it does in the game.
            game->ensure_focus();
        };
        return d;
    }
    void start(UpdateCheck::Deps d) {
        check = static_cast<UpdateCheck*>(run.tree.add_service(std::make_unique<UpdateCheck>(std::move(d))));
    }
    // Frames with the server answering, until the check has settled or the wall-time bound runs out.
    bool settle(double seconds = 3.0) {
        // Measured on the real clock, because the sockets need real time however many frames are
        // run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Server and game share this one thread. Each round has to serve both, or one side
            // would wait for the other until the time runs out.
            server_net.poll();
            server.poll();
            run.step(1);
            // Any state but Waiting counts as settled, Pending included. Two more frames follow,
            // so that a notice can appear before the caller looks for it.
            if (check->state() != UpdateCheck::State::Waiting) {
                run.step(2);
                return true;
            }
            // A short pause keeps the loop from using a whole core while the sockets have nothing
            // to deliver.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    UpdateNotice* notice() { return check->notice(); }
};

TEST(UpdateCheckTest, ANewerVersionShowsTheNoticeOverTheMainMenu) {
    UpdateRun r;
    r.open("main_menu");
    // The answer has to be in place before the check starts, since the request may arrive in the
    // first round of settle.
    r.server.answer = TinyHttpServer::reply(
        200, R"({"version":"1.10","url":"https://get.example/p","notes":{"nl":"Nieuwe tafels"}})");
    r.start(r.deps("/u.json"));
    ASSERT_TRUE(r.settle());
    // Compares the whole list, so a second request would fail the test too.
    ASSERT_EQ(r.server.request_lines, (std::vector<std::string>{"GET /u.json?t=1234 HTTP/1.1"}));
    ASSERT_NE(r.notice(), nullptr);
    EXPECT_EQ(r.notice()->layer, UpdateNotice::LAYER);
    EXPECT_EQ(r.notice()->versions_line()->text(), "v1.9  >  v1.10");
    ASSERT_NE(r.notice()->notes_line(), nullptr);
    EXPECT_EQ(r.notice()->notes_line()->text(), "Nieuwe tafels");
    ASSERT_NE(r.notice()->later_button(), nullptr);
    EXPECT_EQ(r.focus(), r.notice()->download_button());
    r.press(r.notice()->download_button());
    EXPECT_EQ(r.opened, (std::vector<std::string>{"https://get.example/p"}));
    // For an optional update, choosing the download also closes the notice.
    EXPECT_EQ(r.notice(), nullptr);
    EXPECT_EQ(r.check->state(), UpdateCheck::State::Closed);
    // Closing the notice asks once for focus.
    EXPECT_EQ(r.focus_asks, 1);
}

TEST(UpdateCheckTest, AnAddressWithAQueryGetsTheTimeWithAnAmpersand) {
    UpdateRun r;
    // The test looks at the request alone, so a plain 404 is enough to let the check settle.
    r.server.answer = TinyHttpServer::reply(404, "");
    r.start(r.deps("/u.json?channel=beta"));
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(r.server.request_lines, (std::vector<std::string>{"GET /u.json?channel=beta&t=1234 HTTP/1.1"}));
}

TEST(UpdateCheckTest, AnswersThatShowNothing) {
    struct Case {
        const char* name;
        std::string answer;
    };
    // Each answer arrives in full but must lead to no notice. The long body is valid JSON with a
    // newer version, and its padding of 70 * 1024 = 71680 bytes puts it over the limit of 65536.
    const Case cases[] = {
        {"equal version", TinyHttpServer::reply(200, R"({"version":"1.9.0","url":"https://x/d"})")},
        {"not modified", TinyHttpServer::reply(304, "")},
        {"not found", TinyHttpServer::reply(404, R"({"version":"9","url":"https://x/d"})")},
        {"array", TinyHttpServer::reply(200, R"([{"version":"9"}])")},
        {"empty platform entry",
         TinyHttpServer::reply(200, R"({"version":"9","linux":"","url":"https://x/d"})")},
        {"body over 64 KiB", TinyHttpServer::reply(200, R"({"version":"9","url":"https://x/d","pad":")" +
                                                            std::string(70 * 1024, 'x') + "\"}")},
        {"required app-store address",
         TinyHttpServer::reply(200, R"({"version":"9","url":"market://details","required":true})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run per case gives each answer its own server, check and main menu.
        UpdateRun r;
        r.open("main_menu");
        r.server.answer = c.answer;
        r.start(r.deps("/u.json"));
        ASSERT_TRUE(r.settle());
        // Nothing is a final result, unlike Pending, where a notice is still to come.
        EXPECT_EQ(r.check->state(), UpdateCheck::State::Nothing);
        EXPECT_EQ(r.notice(), nullptr);
    }
}

TEST(UpdateCheckTest, ASilentServerEndsTheCheckAtTheDeadline) {
    UpdateRun r;
    r.open("main_menu");
    // With an empty answer the server still records the request but sends nothing back, so the
    // deadline has to end the wait.
    r.server.answer.clear();
    UpdateCheck::Deps d = r.deps("/u.json");
    d.timeout = 0.3;  // the deadline's length is the default's business; here it only has to run out
    r.start(std::move(d));
    // The bound of 3 seconds is ten times the deadline, so a slow machine doesn't make settle give
    // up first.
    ASSERT_TRUE(r.settle(3.0));
    EXPECT_EQ(r.check->state(), UpdateCheck::State::Nothing);
    EXPECT_EQ(r.server.request_lines.size(), 1u);
}

TEST(UpdateCheckTest, AnAnswerDuringAMatchWaitsForTheMainMenuAndShowsOnce) {
    UpdateRun r;
    r.open("daily");  // any screen but the main menu
    r.server.answer = TinyHttpServer::reply(200, R"({"version":"2","url":"https://x/d"})");
    r.start(r.deps("/u.json"));
    ASSERT_TRUE(r.settle());
    // The answer was accepted, but the notice is held back because the current screen is not the
    // main menu.
    EXPECT_EQ(r.check->state(), UpdateCheck::State::Pending);
    r.run.tree.paused = true;  // the checker runs on while the game is paused
    r.open("main_menu");
    r.run.tree.paused = false;
    ASSERT_NE(r.notice(), nullptr);
    r.press(r.notice()->later_button());
    // Leaving and coming back must not bring the notice up again once it has been dismissed.
    r.open("daily");
    r.open("main_menu");
    EXPECT_EQ(r.notice(), nullptr);
    // Searches the tree as well, since a null pointer in the check doesn't prove that the node is
    // gone.
    EXPECT_EQ(r.run.tree.root()->find_child(UpdateNotice::NODE_NAME, false), nullptr);
}

TEST(UpdateCheckTest, NotesOnlyInAThirdLanguageLeaveNoLine) {
    UpdateRun r;
    r.open("main_menu");
    r.server.answer =
        TinyHttpServer::reply(200, R"({"version":"2","url":"https://x/d","notes":{"fr":"Neuf"}})");
    r.start(r.deps("/u.json"));
    ASSERT_TRUE(r.settle());
    ASSERT_NE(r.notice(), nullptr);
    // No label is made at all, so code that uses notes_line has to expect null.
    EXPECT_EQ(r.notice()->notes_line(), nullptr);
}

TEST(UpdateCheckTest, AnAddressThatIsNoWebLinkIsNotOpenedButTheNoticeCloses) {
    UpdateRun r;
    r.open("main_menu");
    r.server.answer = TinyHttpServer::reply(200, R"({"version":"2","url":"file:///etc/passwd"})");
    r.start(r.deps("/u.json"));
    ASSERT_TRUE(r.settle());
    // Reading the answer accepts this address because the update is optional. The link is judged
    // when the button is pressed.
    ASSERT_NE(r.notice(), nullptr);
    r.press(r.notice()->download_button());
    EXPECT_TRUE(r.opened.empty());
    EXPECT_EQ(r.notice(), nullptr);
}

TEST(UpdateCheckTest, ARequiredUpdateOnlyDownloadsAndTheBackActionIsIgnored) {
    UpdateRun r;
    r.open("main_menu");
    r.server.answer = TinyHttpServer::reply(200, R"({"version":"2","url":"https://x/d","required":true})");
    r.start(r.deps("/u.json"));
    ASSERT_TRUE(r.settle());
    ASSERT_NE(r.notice(), nullptr);
    // A required update offers no way to put it off, so later_button is null.
    EXPECT_EQ(r.notice()->later_button(), nullptr);
    r.key(SDL_SCANCODE_ESCAPE);
    ASSERT_NE(r.notice(), nullptr);
    r.press(r.notice()->download_button());
    // The notice stays open after a download, so the button can be used again and each press opens
    // the address.
    r.press(r.notice()->download_button());
    EXPECT_EQ(r.opened.size(), 2u);
    ASSERT_NE(r.notice(), nullptr);
    EXPECT_EQ(r.check->state(), UpdateCheck::State::Shown);
}

TEST(UpdateCheckTest, TheBackActionClosesANoticeThatIsNotRequired) {
    UpdateRun r;
    r.open("main_menu");
    r.server.answer = TinyHttpServer::reply(200, R"({"version":"2","url":"https://x/d"})");
    r.start(r.deps("/u.json"));
    ASSERT_TRUE(r.settle());
    ASSERT_NE(r.notice(), nullptr);
    r.key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(r.notice(), nullptr);
    // Escape closes the notice and goes no further, so the main menu beneath it stays.
    EXPECT_EQ(r.current_name(), "MainMenu");
}

TEST(UpdateCheckTest, ADisabledCheckSendsNothing) {
    UpdateRun r;
    UpdateCheck::Deps d = r.deps("/u.json");
    d.enabled = false;
    r.start(std::move(d));
    // The frames are counted here because settle would return at once: an Idle check is not
    // Waiting.
    r.run.step(5);
    r.server.poll();
    EXPECT_EQ(r.check->state(), UpdateCheck::State::Idle);
    EXPECT_TRUE(r.server.request_lines.empty());
}

}  // namespace
}  // namespace pf
