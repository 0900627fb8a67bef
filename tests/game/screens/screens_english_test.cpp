// Every text the table choice, victory, daily and achievements screens show has its English line.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/translation.h"

namespace {

// A text counts as missing when translate() gives it back unchanged. The test stops if the file
// does not load, since every comparison after that would fail for the same reason; err then holds
// the message.
TEST(ScreensEnglish, EveryShownTextHasItsLine) {
    eng::Translation tr;
    std::string err;
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    // The list is kept by hand: a text added to one of these screens is checked only once it is
    // added here too. An entry must also differ between the two languages. "MRT", "MEI" and "OKT"
    // do, but a "JAN" that stays "JAN" in English would be reported as missing.
    const std::string_view texts[] = {"KIES JE TAFEL",
                                      "TAFELGROOTTE",
                                      "TERUG",
                                      "WINT!",
                                      "TOERNOOIWINNAAR:",
                                      "JIJ HEBT GEWONNEN!",
                                      "VOLGENDE KEER BETER!",
                                      "GEFELICITEERD %s!",
                                      "DE COMPUTER WINT DEZE KEER!",
                                      "%d PUNTEN NA %d TAFELS",
                                      "ROOD %d - %d BLAUW",
                                      "%s - LAATSTE OVERLEVENDE VAN DE HETE AARDAPPEL",
                                      "KONING VAN DE TAFEL MET %d PUNTEN!",
                                      "NIEUWE AUTO VRIJGESPEELD:",
                                      "NAAR DE KAMER",
                                      "OPNIEUW",
                                      "DAGELIJKS",
                                      "UITDAGING VAN VANDAAG",
                                      "GEHAALD!  Morgen staat er een nieuwe klaar.",
                                      "VOORTGANG: %d / %d",
                                      "REEKS",
                                      "dagen op rij",
                                      "TOTAAL GEHAALD",
                                      "dagelijkse uitdagingen",
                                      "BELONINGEN (GARAGE-LAK)",
                                      "%d DAGEN",
                                      "MRT",
                                      "MEI",
                                      "OKT",
                                      "PRESTATIES",
                                      "%d / %d BEHAALD",
                                      "(NOG NIET BEHAALD)"};
    for (std::string_view t : texts) EXPECT_NE(tr.translate(t), std::string(t)) << t;
    // Formats keep their placeholders in the same order.
    EXPECT_EQ(tr.translate("ROOD %d - %d BLAUW"), "RED %d - %d BLUE");
    // Both placeholders are %d, so a translation that swapped them would still format without
    // complaint. With 30 points after 6 tables it would then read as 6 points after 30 tables,
    // which is why the whole line is compared.
    EXPECT_EQ(tr.translate("%d PUNTEN NA %d TAFELS"), "%d POINTS AFTER %d TABLES");
}

}  // namespace
