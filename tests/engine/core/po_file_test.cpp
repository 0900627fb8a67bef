/*
 * Feeds small gettext catalogues to parse_po and checks which messages come out. Accepted entries
 * map the source text to its translation. Entries that must not be used are left out without an
 * error, while malformed text fails with the number of its line and leaves the messages already
 * held in place.
 */
#include "engine/core/po_file.h"

#include <gtest/gtest.h>

namespace {

eng::PoMessages parse_ok(const std::string& text) {
    eng::PoMessages m;
    std::string err;
    // EXPECT is needed here, because the ASSERT forms return without a value and do not compile in
    // a function that returns one.
    EXPECT_TRUE(eng::parse_po(text, m, err)) << err;
    return m;
}

TEST(PoFile, ReadsEntriesStringsAndEscapes) {
    // An empty msgid is the header only when no text follows it: "Twee " and "regels" on the next
    // lines join into a normal key. \101 is octal for A and \x42 is hexadecimal for B. The entry
    // for "één" ends in CRLF and is followed by the next msgid with no blank line between.
    const std::string text =
        "# translator comment\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Language: en\\n\"\n"
        "\n"
        "#: game/core/ui_kit.cpp:12\n"
        "msgid \"SPELEN\"\n"
        "msgstr \"PLAY\"\n"
        "\n"
        "msgid \"\"\n"
        "\"Twee \"\n"
        "\"regels\"\n"
        "msgstr \"Two \"\n"
        "  \"lines\"  \n"
        "\n"
        "msgid \"Zeg \\\"hoi\\\"\\n\\ttab \\\\ \\101\\x42\"\n"
        "msgstr \"Say \\\"hi\\\"\\n\\ttab \\\\ AB\"\n"
        "\n"
        "msgid \"één\"\n"
        "msgstr \"one\"\r\n"
        "msgid \"%d auto\"\n"
        "msgid_plural \"%d auto's\"\n"
        "msgstr[0] \"%d car\"\n"
        "msgstr[1] \"%d cars\"\n";
    auto m = parse_ok(text);
    // Counted before the lookups, since m[] adds a key that is absent. The five are SPELEN, Twee
    // regels, Zeg, één and %d auto.
    EXPECT_EQ(m.size(), 5u);
    EXPECT_EQ(m["SPELEN"], "PLAY");
    EXPECT_EQ(m["Twee regels"], "Two lines");
    EXPECT_EQ(m["Zeg \"hoi\"\n\ttab \\ AB"], "Say \"hi\"\n\ttab \\ AB");
    EXPECT_EQ(m["één"], "one");
    // A plural entry is stored under its singular msgid with the text of msgstr[0].
    EXPECT_EQ(m["%d auto"], "%d car");
    EXPECT_EQ(m.count(""), 0u) << "the header is not a message";
}

TEST(PoFile, SkipsWhatMustNotAnswer) {
    // Left out are entries marked fuzzy, alone or among other flags, those with an empty
    // translation, and obsolete ones behind "#~". Entries with a context stay, but under another
    // key.
    const std::string text =
        "#, fuzzy\n"
        "msgid \"VAAG\"\n"
        "msgstr \"VAGUE\"\n"
        "\n"
        "#, c-format, fuzzy\n"
        "msgid \"%d PUNTEN\"\n"
        "msgstr \"%d POINTS\"\n"
        "\n"
        "#, c-format\n"
        "msgid \"%d RONDES\"\n"
        "msgstr \"%d ROUNDS\"\n"
        "\n"
        "msgid \"LEEG\"\n"
        "msgstr \"\"\n"
        "\n"
        "#~ msgid \"OUD\"\n"
        "#~ msgstr \"OLD\"\n"
        "\n"
        "msgctxt \"knop\"\n"
        "msgid \"TERUG\"\n"
        "msgstr \"BACK\"\n";
    auto m = parse_ok(text);
    EXPECT_EQ(m.count("VAAG"), 0u);
    EXPECT_EQ(m.count("%d PUNTEN"), 0u);
    EXPECT_EQ(m["%d RONDES"], "%d ROUNDS") << "a flag line without fuzzy keeps the entry";
    EXPECT_EQ(m.count("LEEG"), 0u);
    EXPECT_EQ(m.count("OUD"), 0u);
    EXPECT_EQ(m.count("TERUG"), 0u) << "a context entry never answers the plain text";
    // The key is the context, the byte 4 and the msgid, as gettext joins them. The escape ends
    // after "04" because T is no hexadecimal digit; a msgid starting with A to F would need the
    // literal split there.
    EXPECT_EQ(m[std::string("knop\x04TERUG")], "BACK");
}

TEST(PoFile, BrokenCatalogueIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"msgid \"a\"\nmsgstr \"b\n", "line 2"},
        {"msgid \"a\"\nmsgstr b\n", "line 2"},
        {"msgid \"a\"\nmsgstr \"b\\\"\n", "line 2"},
        {"msgid \"a\" \"b\"\nmsgstr \"c\"\n", "line 1"},
        {"\"floating\"\n", "line 1"},
        {"msgstr \"x\"\n", "line 1"},
        {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"c\"\n", "line 2"},
        {"msgid \"a\"\nmsgtxt \"b\"\n", "line 2"},
        {"msgid \"a\"\nmsgstr[1] \"b\"\n", "line 2"},
        {"msgid \"a\"\nmsgstr[x] \"b\"\n", "line 2"},
        {"msgid \"a\"\nmsgstr \"\\q\"\n", "line 2"},
        {"msgid \"a\"\n", "line 2"},
        {"msgid\n", "line 1"},
    };
    for (const auto& c : cases) {
        // One message is put in first; a size of 1 afterwards shows that the refused text added
        // nothing.
        eng::PoMessages m{{"keep", "me"}};
        std::string err;
        EXPECT_FALSE(eng::parse_po(c.text, m, err)) << c.text;
        EXPECT_EQ(err.rfind(c.where, 0), 0u) << c.text << " -> " << err;
        EXPECT_EQ(m.size(), 1u) << c.text;
    }
}

}  // namespace
