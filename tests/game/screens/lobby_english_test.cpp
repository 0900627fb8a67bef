// Every text the lobby, its name keyboard, its mode picker and the standings show has its English line
// (those that read the same in English aside).
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/translation.h"

namespace {

// A text counts as translated when its English differs from the Dutch source, so a missing line
// that comes back unchanged fails. A new lobby text has to be added to the list by hand, as the
// test does not look at the screens.
TEST(LobbyEnglish, EveryShownTextHasItsLine) {
    eng::Translation tr;
    std::string err;
    // Without the file every text below would fail, so the test stops here and prints the loader's
    // error. The path is built from PF_SOURCE_DIR and does not depend on the directory the test
    // runs in.
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    // Each entry is a lookup key and has to match the source text exactly, with its line breaks
    // and its %s and %d.
    const std::string_view texts[] = {
        "TOERNOOI",
        "1-4 spelers - 4 tafels - meeste punten wint",
        "1-4 spelers - lege plekken worden computerauto's",
        "TERUG",
        "Druk op een knop van je controller om mee te doen",
        "(minimaal 2 spelers)",
        "Werken de knoppen niet? Instellingen > Controller test",
        "Kies auto (links/rechts) en kleur (omhoog/omlaag), Y/driehoek = naam, A/kruisje = klaar",
        "Iedereen klaar! Druk op START",
        "lege plekken worden computerauto's",
        "1 TEGEN 1: maximaal 2 spelers",
        "1 TEGEN 1: alleen P1 en P2 spelen mee",
        "TEAM %s IS AL VOL (MAX 2)",
        "VRIJ",
        "TELEFOON",
        "TOUCHSCHERM",
        "TOETSENBORD",
        "PS5-CONTROLLER",
        "PS-CONTROLLER",
        "XBOX-CONTROLLER",
        "DRUK OP\nEEN KNOP",
        "Werken de knoppen niet?\nInstellingen > Controller test",
        "TIK OM MEE\nTE DOEN",
        "NAAM",
        "NAAM INVULLEN",
        "KLAAR",
        "KLAAR!",
        "AFMELDEN",
        "LINKS/RECHTS: AUTO\nOMHOOG/OMLAAG: KLEUR\nY / DRIEHOEK: NAAM",
        "STANDAARD",
        "ROOD",
        "ORANJE",
        "GEEL",
        "LIMOEN",
        "GROEN",
        "CYAAN",
        "BLAUW",
        "PAARS",
        "ROZE",
        "WIT",
        "ZWART",
        "JOUW NAAM",
        "A/KRUISJE TYPEN - B/RONDJE WISSEN - START OK",
        "ANNULEER",
        "SPELMODUS",
        "L1 / R1: spelmodus wisselen",
        "vierkant: team wisselen",
        "STAND NA TAFEL %d/%d",
        "EINDSTAND",
        "SPELER",
        "AUTO",
        "PUNTEN",
        "DEZE TAFEL",
        "STOPPEN",
        "VOLGENDE",
        "NAAR HET PODIUM"};
    // A non-fatal check, so one run names every text that lacks a line.
    for (std::string_view t : texts) EXPECT_NE(tr.translate(t), std::string(t)) << t;
    // The loop would also accept a translation that lost a placeholder, since that differs from
    // the Dutch as well. These two lines are therefore compared in full.
    EXPECT_EQ(tr.translate("STAND NA TAFEL %d/%d"), "STANDINGS AFTER TABLE %d/%d");
    EXPECT_EQ(tr.translate("TEAM %s IS AL VOL (MAX 2)"), "TEAM %s IS FULL (MAX 2)");
}

}  // namespace
