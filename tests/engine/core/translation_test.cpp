/*
 * Fills a catalogue per locale and asks it for texts through the fallback chain: the full locale,
 * then its language, then the source text itself. The fixture gives each test a new Translation
 * with three small catalogues, which the tests extend from PO text or files. Loads report failure
 * through their return value.
 */
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "test_support.h"

namespace {

class TranslationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The gaps carry the fallback tests: en_GB has no SPELEN and de has no OPNIEUW. The order
        // of the adds counts too, since the key order test expects SPELEN before OPNIEUW.
        tr.add("en", "SPELEN", "PLAY");
        tr.add("en", "OPNIEUW", "AGAIN");
        tr.add("en_GB", "OPNIEUW", "ONCE MORE");
        tr.add("de", "SPELEN", "SPIELEN");
    }
    eng::Translation tr;
};

TEST_F(TranslationTest, LooksUpWithLocaleFallbacks) {
    // The locale is normalised before the lookup: en_GB.UTF-8 loses its encoding suffix, and en-US
    // with a hyphen still reaches en, which answers AGAIN.
    struct Case {
        const char* locale;
        const char* text;
        const char* want;
    } cases[] = {
        {"en", "SPELEN", "PLAY"},
        {"en_GB", "OPNIEUW", "ONCE MORE"},
        {"en_GB", "SPELEN", "PLAY"},  // region falls back to the language
        {"en_GB.UTF-8", "SPELEN", "PLAY"},
        {"en-US", "OPNIEUW", "AGAIN"},
        {"de", "OPNIEUW", "OPNIEUW"},  // no translation: the source text itself
        {"nl", "SPELEN", "SPELEN"},    // the source language has no catalogue
        {"", "SPELEN", "SPELEN"},
        {"en", "", ""},
        {"en", "ONBEKEND %d", "ONBEKEND %d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tr.translate_for(c.locale, c.text), c.want) << c.locale << " " << c.text;
}

TEST_F(TranslationTest, CurrentLocaleAnswersTranslate) {
    tr.set_locale("de");
    EXPECT_EQ(tr.translate("SPELEN"), "SPIELEN");
    tr.set_locale("nl");
    EXPECT_EQ(tr.translate("SPELEN"), "SPELEN");
    EXPECT_EQ(tr.translate_for("en", "SPELEN"), "PLAY") << "another locale can be asked without switching";
}

TEST_F(TranslationTest, PoTextMergesAndBrokenTextChangesNothing) {
    std::string err;
    ASSERT_TRUE(tr.load_po_text("en",
                                "msgid \"TERUG\"\nmsgstr \"BACK\"\n"
                                "msgctxt \"menu\"\nmsgid \"SPELEN\"\nmsgstr \"START\"\n",
                                err))
        << err;
    tr.set_locale("en");
    EXPECT_EQ(tr.translate("TERUG"), "BACK");
    EXPECT_EQ(tr.translate("SPELEN"), "PLAY");
    // An entry with msgctxt lives beside the plain one, so START for menu leaves PLAY untouched.
    EXPECT_EQ(tr.translate_in("menu", "SPELEN"), "START");
    // An unknown context yields the source text; it does not fall back to the plain entry PLAY.
    EXPECT_EQ(tr.translate_in("other", "SPELEN"), "SPELEN");
    // The closing quote of the msgstr is absent, so the load fails as a whole and the earlier text
    // remains.
    EXPECT_FALSE(tr.load_po_text("en", "msgid \"SPELEN\"\nmsgstr \"BROKEN\n", err));
    EXPECT_EQ(tr.translate("SPELEN"), "PLAY");
}

TEST_F(TranslationTest, KeysKeepTheCatalogueOrder) {
    std::string err;
    ASSERT_TRUE(tr.load_po_text("en",
                                "msgid \"ZEBRA\"\nmsgstr \"ZEBRA!\"\n"
                                "msgid \"AAP\"\nmsgstr \"MONKEY\"\n"
                                "msgid \"SPELEN\"\nmsgstr \"START\"\n"
                                "msgid \"MUIS\"\nmsgstr \"MOUSE\"\n",
                                err))
        << err;
    // Keys already there keep their place; a changed text does not move its key.
    EXPECT_EQ(tr.keys("en"), (std::vector<std::string>{"SPELEN", "OPNIEUW", "ZEBRA", "AAP", "MUIS"}));
    EXPECT_EQ(tr.translate_for("en", "SPELEN"), "START");
    // Only the locale's own keys are listed; SPELEN, which en_GB gets from en by fallback, does
    // not appear.
    EXPECT_EQ(tr.keys("en_GB"), (std::vector<std::string>{"OPNIEUW"}));
    EXPECT_TRUE(tr.keys("fr").empty());
}

TEST_F(TranslationTest, LoadsCataloguesFromFilesAndAssets) {
    eng::test::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load_po_file opens it.
    std::ofstream(dir / "fr.po") << "msgid \"SPELEN\"\nmsgstr \"JOUER\"\n";
    std::string err;
    ASSERT_TRUE(tr.load_po_file("fr", dir / "fr.po", err)) << err;
    EXPECT_EQ(tr.translate_for("fr", "SPELEN"), "JOUER");
    EXPECT_FALSE(tr.load_po_file("fr", dir / "missing.po", err));

    eng::Translation fresh;
    EXPECT_TRUE(fresh.load_locale("en", err)) << "the game ships an English catalogue: " << err;
    EXPECT_TRUE(fresh.has_locale("en"));
    // A locale name with a path separator, a blank or no characters at all is refused.
    for (const char* bad : {"../en", "en/x", "", "e n"}) EXPECT_FALSE(fresh.load_locale(bad, err)) << bad;
}

}  // namespace
