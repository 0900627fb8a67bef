#include "game/net/lan_localizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/translation.h"
#include "engine/scene/scene_tree.h"
#include "game/net/net_proto.h"
#include "game/net/text_pattern.h"

using pf::LanLocalizer;
using pf::TextPattern;

namespace {

// A small catalogue in the game's shape: Dutch keys, English texts, and a German one for a few.
eng::Translation catalogue(const std::string& device_locale) {
    eng::Translation tr;
    const std::vector<std::pair<const char*, const char*>> en{
        {"RONDE %d", "ROUND %d"},
        {"%s IS WEG: DE COMPUTER RIJDT", "%s LEFT: THE COMPUTER DRIVES"},
        {"%s WINT %s", "%s WINS %s"},
        {"%s WINT DE RONDE", "%s WINS THE ROUND"},
        {"%s WINT!", "%s WINS!"},
        {"%d PUNTEN VOOR %s", "%d POINTS FOR %s"},
        {"NOG %d TE GAAN", "%d TO GO (%s)"},  // a broken translation: one "%" too many
        {"100% ZEKER", "100% SURE"},          // a "%" but no group: neither table
        {"KLAAR", "READY"},
        {"NU KLAAR", "READY NOW"},
        {"BLIKSEM", "LIGHTNING"},
        {"JA", "YES"},
    };
    for (const auto& [k, v] : en) tr.add("en", k, v);
    tr.add("de", "RONDE %d", "RUNDE %d");
    tr.add("de", "KLAAR", "FERTIG");
    tr.set_locale(device_locale);
    return tr;
}

struct Case {
    const char* name;
    const char* device;
    const char* from;
    std::string text;
    std::string expected;
};

class Localize : public ::testing::TestWithParam<Case> {};

TEST_P(Localize, GivesTheDevicesText) {
    const Case& c = GetParam();
    const eng::Translation tr = catalogue(c.device);
    LanLocalizer loc;
    EXPECT_EQ(loc.localize(tr, c.text, c.from), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    LanLocalizer, Localize,
    ::testing::Values(
        Case{"same_language_by_first_two_letters", "en", "en_US", "RONDE 3", "RONDE 3"},
        Case{"english_round_banner_to_a_dutch_device", "nl", "en", "ROUND 3", "RONDE 3"},
        Case{"dutch_round_banner_to_an_english_device", "en", "nl", "RONDE 3", "ROUND 3"},
        Case{"format_filled_with_a_name", "en", "nl", "KEES IS WEG: DE COMPUTER RIJDT",
             "KEES LEFT: THE COMPUTER DRIVES"},
        Case{"name_inside_a_format_translated_again", "en", "nl", "BLIKSEM WINT!", "LIGHTNING WINS!"},
        Case{"first_matching_format_in_catalogue_order", "en", "nl", "KEES WINT DE RONDE",
             "KEES WINS DE RONDE"},
        Case{"number_and_text_groups", "en", "nl", "12 PUNTEN VOOR BLIKSEM", "12 POINTS FOR LIGHTNING"},
        Case{"negative_number", "en", "nl", "RONDE -2", "ROUND -2"},
        Case{"number_read_as_a_whole_number", "en", "nl", "RONDE 007", "ROUND 7"},
        Case{"number_past_64_bits_clamped", "en", "nl", "RONDE 99999999999999999999999",
             "ROUND 9223372036854775807"},
        Case{"digits_only_for_a_number", "en", "nl", "RONDE DRIE", "RONDE DRIE"},
        Case{"translation_with_other_percent_count_skipped", "en", "nl", "NOG 3 TE GAAN", "NOG 3 TE GAAN"},
        Case{"percent_without_group_is_a_plain_miss", "en", "nl", "100% ZEKER", "100% ZEKER"},
        Case{"plain_text", "en", "nl", "KLAAR", "READY"},
        Case{"unknown_text_unchanged", "en", "nl", "HALLO", "HALLO"}, Case{"empty_text", "en", "nl", "", ""},
        Case{"known_text_behind_a_label", "en", "nl", "P1: KLAAR", "P1: READY"},
        Case{"known_text_behind_a_name", "en", "nl", "KEES KLAAR", "KEES READY"},
        Case{"longest_known_ending_wins", "en", "nl", "P1 NU KLAAR", "P1 READY NOW"},
        Case{"ending_needs_a_blank_before_it", "en", "nl", "ONKLAAR", "ONKLAAR"},
        Case{"ending_needs_three_characters", "en", "nl", "P1 JA", "P1 JA"},
        Case{"source_language_with_its_own_catalogue", "en", "de", "RUNDE 4", "ROUND 4"},
        Case{"source_language_catalogue_back_to_dutch", "nl", "de_DE", "FERTIG", "KLAAR"},
        Case{"source_language_without_catalogue_reads_dutch", "en", "fr", "RONDE 2", "ROUND 2"},
        Case{"percent_signs_of_a_peer_are_only_text", "en", "nl", "%d%s%n WINT!", "%d%s%n WINS!"},
        Case{"text_longer_than_256_bytes_unchanged", "en", "nl", "RONDE " + std::string(300, '7'),
             "RONDE " + std::string(300, '7')},
        Case{"text_of_64_kib_unchanged", "en", "nl", std::string(65536, 'A') + " KLAAR",
             std::string(65536, 'A') + " KLAAR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanLocalizer, NoEnglishCatalogueLeavesEveryTextAlone) {
    eng::Translation tr;
    tr.set_locale("en");
    LanLocalizer loc;
    EXPECT_EQ(loc.localize(tr, "RONDE 3", "nl"), "RONDE 3");
}

TEST(LanLocalizer, TablesAreBuiltOnceForEachSourceLanguage) {
    eng::Translation tr = catalogue("en");
    LanLocalizer loc;
    EXPECT_EQ(loc.localize(tr, "KLAAR", "nl"), "READY");
    tr.add("en", "START", "GO");
    EXPECT_EQ(loc.localize(tr, "START", "nl"), "START");  // not in the tables made at the first use
    EXPECT_EQ(loc.localize(tr, "START", "fr"), "GO");     // another source language gets its own, later
}

TEST(LanLocalizer, AFormatThatTakesTheWholeTextDoesNotRecurseIntoIt) {
    eng::Translation tr;
    tr.add("en", "%s", "[%s]");
    tr.add("en", "%s %s", "<%s|%s>");
    tr.set_locale("en");
    LanLocalizer loc;
    EXPECT_EQ(loc.localize(tr, "A", "nl"), "[A]");
    // Each value is translated again, to a bounded depth: "B C" inside "A B C".
    const std::string out = loc.localize(tr, "A B C D E F", "nl");
    EXPECT_EQ(out, "[A B C D E F]");
}

TEST(LanLocalizer, NestedValuesStopAtTheNestingLimit) {
    eng::Translation tr;
    tr.add("en", "%s %s", "<%s|%s>");
    tr.set_locale("en");
    LanLocalizer loc;
    // The first group is the shortest, the second everything after it, translated again up to the limit.
    EXPECT_EQ(loc.localize(tr, "A B", "nl"), "<A|B>");
    EXPECT_EQ(loc.localize(tr, "A B C D E F", "nl"), "<A|<B|<C|<D|E F>>>>");
}

// The tree's own entry point, with the game's English catalogue loaded on first use.
TEST(LanLocalizer, ThroughTheTreeWithTheGamesCatalogue) {
    eng::SceneTree tree;
    tree.ext<eng::Translation>().set_locale("nl");
    EXPECT_EQ(pf::NetProto::localize(tree, "READY?", "nl"), "READY?");
    std::string err;
    eng::Translation english;
    ASSERT_TRUE(english.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    // An English host's text of the catalogue comes back as its Dutch key.
    for (const std::string& key : english.keys("en")) {
        if (key.find('%') != std::string::npos || key.find('\x04') != std::string::npos) continue;
        const std::string english_text = english.translate_for("en", key);
        std::string back = pf::NetProto::localize(tree, english_text, "en");
        // Two keys may share one English text; either key is the right Dutch text then.
        if (back != key) {
            EXPECT_EQ(english.translate_for("en", back), english_text) << key;
        }
    }
}

// ---- the matcher ----

TEST(TextPattern, GroupsAndLiterals) {
    auto p = TextPattern::compile("%s SCOORT %d (%s)");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->groups().size(), 3u);
    EXPECT_EQ(p->match("KEES SCOORT -3 (TEAM ROOD)"), (std::vector<std::string>{"KEES", "-3", "TEAM ROOD"}));
    EXPECT_FALSE(p->match("KEES SCOORT - (ROOD)"));
    EXPECT_FALSE(p->match(" SCOORT 3 (ROOD)"));  // a text group takes at least one character
    EXPECT_FALSE(p->match("KEES SCOORT 3 (ROOD) "));
    EXPECT_FALSE(TextPattern::compile("100%"));
    EXPECT_FALSE(TextPattern::compile("GEEN GROEP"));
    // Characters that mean something to a regular expression are themselves here.
    auto q = TextPattern::compile("[%d] (.*)?");
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->match("[4] (.*)?"));
    EXPECT_FALSE(q->match("[4] (xx)?"));
}

TEST(TextPattern, ChoosesAsABacktrackingMatcherWould) {
    // Text groups as short as the rest allows; numbers as long.
    EXPECT_EQ(TextPattern::compile("%s:%s")->match("a:b:c"), (std::vector<std::string>{"a", "b:c"}));
    EXPECT_EQ(TextPattern::compile("%s%d")->match("ab123"), (std::vector<std::string>{"ab", "123"}));
    EXPECT_EQ(TextPattern::compile("%d%d")->match("1234"), (std::vector<std::string>{"123", "4"}));
    EXPECT_EQ(TextPattern::compile("%d%s")->match("-12x"), (std::vector<std::string>{"-12", "x"}));
    EXPECT_EQ(TextPattern::compile("%s%s")->match("\xc3\xa9\xc3\xa9"),
              (std::vector<std::string>{"\xc3\xa9", "\xc3\xa9"}));  // whole characters
}

size_t steps_for(const TextPattern& p, const std::string& text) {
    size_t steps = 0;
    p.match(text, &steps);
    return steps;
}

TEST(TextPattern, WorkGrowsLinearlyWithTheText) {
    // Four text groups between blanks are the worst case for a backtracking matcher on digits and blanks.
    const auto p = TextPattern::compile("%s %s %s %s!");
    ASSERT_TRUE(p);
    auto text = [](size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += i % 2 ? ' ' : char('0' + i % 10);
        return t;
    };
    const size_t s64 = steps_for(*p, text(64)), s128 = steps_for(*p, text(128)),
                 s255 = steps_for(*p, text(255));
    EXPECT_LE(s128, 2 * s64 + 64);
    EXPECT_LE(s255, 2 * s128 + 64);
    EXPECT_LE(s255, 40 * 255u);
}

TEST(LanLocalizer, A255CharacterTextOfDigitsAndBlanksIsLinearWork) {
    eng::Translation tr = catalogue("en");
    tr.add("en", "%s %s %s %s!", "%s/%s/%s/%s!");
    tr.add("en", "%d %d %d %d %d!", "%d-%d-%d-%d-%d!");
    auto text = [](size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += i % 3 == 2 ? ' ' : char('0' + i % 10);
        return t + "X";  // ends in no format's last character, so every pattern runs to the end
    };
    auto steps = [&](size_t n) {
        LanLocalizer loc;
        size_t s = 0;
        EXPECT_EQ(loc.localize(tr, text(n), "nl", &s), text(n));
        return s;
    };
    const size_t s63 = steps(63), s127 = steps(127), s254 = steps(254);
    EXPECT_GT(s63, 0u);
    // Twice the text, about twice the work (a backtracking matcher would do many times more).
    EXPECT_LE(double(s127), 2.5 * double(s63));
    EXPECT_LE(double(s254), 2.5 * double(s127));
}

}  // namespace
