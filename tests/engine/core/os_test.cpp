/*
 * Checks how the language, environment values and platform features are worked out, and how a web
 * link is handed to the desktop. The language cases run from parsing one locale name to choosing
 * among the environment variables. The link cases first test which addresses are accepted, then
 * run a small script in place of the real opener. ScopedEnv sets the variables each case depends
 * on, so declaration order and scope matter here.
 */
#include "engine/core/os.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "test_support.h"

using eng::test::ScopedEnv;
using eng::test::TempDir;

namespace {

TEST(Os, LanguageOfLocale) {
    // The language is the part before "_", "." or "@", in lower case, and the accepted ones have
    // two or three letters. C and POSIX name no language and give an empty string, as do "x" and
    // "toolong".
    struct Case {
        const char* locale;
        const char* want;
    } cases[] = {{"nl_NL.UTF-8", "nl"},
                 {"nl_BE@euro", "nl"},
                 {"en_US", "en"},
                 {"NL", "nl"},
                 {"fil_PH", "fil"},
                 {"C", ""},
                 {"POSIX", ""},
                 {"C.UTF-8", ""},
                 {"", ""},
                 {"x", ""},
                 {"toolong", ""}};
    for (const auto& c : cases) EXPECT_EQ(eng::Os::language_of_locale(c.locale), c.want) << c.locale;
}

TEST(Os, SystemLanguageFollowsTheUsualVariables) {
    // The columns stand in order of precedence, and the first one that yields a language wins.
    // LANGUAGE is a list: ":C:nl" skips the empty item and C and gives nl. An empty LANGUAGE
    // counts as unset, and with no usable value the answer is en.
    struct Case {
        const char *language, *lc_all, *lc_messages, *lang, *want;
    } cases[] = {
        {nullptr, nullptr, nullptr, "nl_NL.UTF-8", "nl"}, {nullptr, "de_DE", nullptr, "nl_NL", "de"},
        {nullptr, nullptr, "fr_FR", "nl_NL", "fr"},       {"nl:en", "en_US", nullptr, "en_US", "nl"},
        {":C:nl", nullptr, nullptr, nullptr, "nl"},       {"", nullptr, nullptr, "nl_NL", "nl"},
        {nullptr, nullptr, nullptr, "C", "en"},           {nullptr, nullptr, nullptr, nullptr, "en"},
    };
    // A std::string cannot be built from a null pointer, so an absent column becomes nullopt.
    auto opt = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
    for (const auto& c : cases) {
        // All four variables are handled for every row; otherwise the locale of the machine
        // running the test could decide the result.
        ScopedEnv a("LANGUAGE", opt(c.language)), b("LC_ALL", opt(c.lc_all)),
            m("LC_MESSAGES", opt(c.lc_messages)), d("LANG", opt(c.lang));
        EXPECT_EQ(eng::Os::system_language(), c.want) << (c.lang ? c.lang : "-");
    }
}

TEST(Os, EnvironmentAndFeatures) {
    ScopedEnv v("PF_TEST_VALUE", "abc");
    EXPECT_EQ(eng::Os::env("PF_TEST_VALUE"), "abc");
    EXPECT_EQ(eng::Os::env_or("PF_TEST_UNSET_VALUE", "def"), "def");
    EXPECT_FALSE(eng::Os::env("PF_TEST_UNSET_VALUE"));
    EXPECT_TRUE(eng::Os::has_feature("linux"));
    EXPECT_TRUE(eng::Os::has_feature("desktop"));
    for (const char* f : {"web", "mobile", "android", "windows", "editor", "no_such_feature"})
        EXPECT_FALSE(eng::Os::has_feature(f)) << f;
    {
        ScopedEnv d("SDL_VIDEODRIVER", "offscreen");
        EXPECT_TRUE(eng::Os::has_feature("headless"));
    }
    {
        // The answer changes within one process, so the driver variable has to be read again on
        // each call.
        ScopedEnv d("SDL_VIDEODRIVER", "x11");
        EXPECT_FALSE(eng::Os::has_feature("headless"));
    }
}

TEST(Os, OnlyPlainWebLinksAreOpened) {
    // Only http and https pass. Spaces and line breaks are refused anywhere in the address, and
    // "--help" would look like an option to the opener.
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/plofrand?t=1", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"https://a.org/ b", false},
        {"https://a.org/\nb", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"HTTPS://", false},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::Os::is_openable_url(c.url), c.ok) << c.url;
    // open_url applies the same rule itself, so a caller that skips is_openable_url is still
    // refused.
    EXPECT_FALSE(eng::Os::open_url("file:///etc/passwd"));
}

// A stand-in opener records its arguments: the link must arrive as one argument, untouched by any shell.
TEST(Os, OpenUrlHandsTheLinkOverAsOneArgument) {
    TempDir dir;
    auto out = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // Writes the argument count and the first argument to a temporary name and then renames
        // it, so that once args.txt exists it is complete.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$PF_TEST_OUT.tmp\"\nmv \"$PF_TEST_OUT.tmp\" "
                  "\"$PF_TEST_OUT\"\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    // The folder comes first so that this xdg-open is found before an installed one; the system
    // folders stay because the script needs mv.
    ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");
    ScopedEnv target("PF_TEST_OUT", out.string());
    const std::string url = "https://example.org/a;b&c=$(touch${IFS}pwned)'x'`id`|d";
    ASSERT_TRUE(eng::Os::open_url(url));
    // The script may still be running when open_url returns, so this waits up to 500 times 10 ms,
    // or 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

    // The folder does not exist, so the search for an opener finds nothing.
    ScopedEnv empty_path("PATH", (dir / "nothing_here").string());
    EXPECT_FALSE(eng::Os::open_url("https://example.org")) << "no opener installed";
}

}  // namespace
