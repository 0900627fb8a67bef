/*
 * Loads en.po from the source tree, gathers the shown texts of the catalogues and translates each
 * one. A text that comes back unchanged is taken as one without an English line.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/translation.h"
#include "game/core/catalog.h"

namespace {
eng::Translation english() {
    eng::Translation tr;
    std::string err;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    // After a failed load the translation is still returned, so the texts are then reported too.
    EXPECT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    return tr;
}
}  // namespace

// Every shown text of the catalogues has its English line (names that read the same in both are exempt).
TEST(EnglishCatalogue, CoversTheCatalogueTexts) {
    eng::Translation tr = english();
    std::vector<std::string_view> texts;
    for (const auto& c : pf::CARS) {
        texts.insert(texts.end(), {c.name, c.type, c.special});
        if (c.unlock) texts.push_back(c.unlock->text);
    }
    for (const auto& t : pf::TABLES) texts.push_back(t.name);
    for (const auto& m : pf::MULTI_MODES) texts.insert(texts.end(), {m.name, m.desc});
    for (auto n : pf::DIFFICULTY_NAMES) texts.push_back(n);
    for (auto n : pf::QUALITY_NAMES) texts.push_back(n);
    for (auto n : pf::TEAM_NAMES) texts.push_back(n);
    // A translation equal to its source looks the same as a missing one, so a new name that reads
    // alike in both languages has to be added here.
    const std::set<std::string_view> same = {"BULLDOZER", "Buggy", "Tractor", "Taxi", "RACE"};
    for (std::string_view t : texts) {
        if (same.count(t)) continue;
        EXPECT_NE(tr.translate(t), std::string(t)) << t;
    }
    EXPECT_EQ(tr.translate("PS-CONTROLLER HERKEND: KRUISJE = VERDER, RONDJE = TERUG"),
              "PS CONTROLLER RECOGNISED: CROSS = CONTINUE, CIRCLE = BACK");
}
