// Every text the menus show has its English line (the few that read the same in both languages aside).
#include <gtest/gtest.h>

#include <set>

#include "engine/core/translation.h"
#include "game/screens/mode_select.h"
#include "game/screens/settings_rows.h"
#include "game/screens/tutorial_pages.h"

namespace pf {
namespace {

// translate must give back something other than the Dutch text it was handed, so a text that comes
// back unchanged fails, and is printed to show which one lacks its line.
TEST(MenuEnglishTest, EveryMenuTextHasItsEnglishLine) {
    eng::Translation tr;
    std::string err;
    // Stops here when the file does not load, since every text below would then fail for the same
    // reason.
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    // These are listed by hand, so a new text of this kind must be added here as well. The rows,
    // modes and tutorial pages below come from their own tables and follow by themselves.
    std::vector<std::string> texts{"SPELEN",
                                   "GARAGE",
                                   "INSTELLINGEN",
                                   "DAGELIJKS",
                                   "PRESTATIES",
                                   "TERUG",
                                   "AAN",
                                   "UIT",
                                   "HOE WIL JE SPELEN?",
                                   "KIES JE AUTO",
                                   "SNELHEID",
                                   "GEWICHT",
                                   "GRIP",
                                   "SPECIAAL",
                                   "VERGRENDELD",
                                   "KIEZEN",
                                   "UITLEG",
                                   "OVERSLAAN",
                                   "VOLGENDE",
                                   "SPELEN!",
                                   "STUREN",
                                   "L2 ACHTERUIT",
                                   "R2 GAS  R1 TURBO",
                                   "KRUISJE = VERDER"};
    // The browser build has the fullest list: the desktop rows and the TV row.
    for (const SettingRowInfo& r : settings_rows(true, false)) texts.emplace_back(r.label);
    for (const ModeSelect::Row& r : ModeSelect::rows(false)) {
        texts.emplace_back(r.button);
        texts.emplace_back(r.description);
    }
    for (const TutorialPage& p : TUTORIAL_STEPS) {
        texts.emplace_back(p.title);
        texts.emplace_back(p.body);
    }
    // These read the same in English and would fail the comparison. The match is exact, down to
    // the two spaces in "R2 GAS  R1 TURBO".
    const std::set<std::string> same{"GARAGE",      "GRIP",      "MULTIPLAYER",     "ONLINE (WIFI)",
                                     "SLOW-MOTION", "POWER-UPS", "CONTROLLER TEST", "R2 GAS  R1 TURBO"};
    for (const std::string& t : texts) {
        if (same.count(t)) continue;
        EXPECT_NE(tr.translate(t), t) << t;
    }
}

}  // namespace
}  // namespace pf
