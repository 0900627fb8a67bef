// Every text that Progress shows or hands to a screen has its English line, so a player outside Dutch
// never meets a Dutch task, badge name, record label or notice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/translation.h"
#include "game/progress/achievements_table.h"
#include "game/progress/daily_table.h"
#include "tests/game/progress/progress_fixture.h"

namespace pf {
namespace {

eng::Translation english() {
    eng::Translation tr;
    std::string err;
    EXPECT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    return tr;
}

TEST(ProgressEnglish, EveryShownTextHasItsLine) {
    eng::Translation tr = english();
    std::vector<std::string> texts = {
        "DAGELIJKSE UITDAGING GEHAALD!",      "Reeks: %d %s", "dag",        "dagen", "NIEUWE LAK",
        "Te vinden in de garage onder KLEUR", "PRESTATIE",    "%d:%02d uur"};
    for (const DailyInfo& d : DAILY) texts.emplace_back(d.text);
    for (const DailyPaintInfo& p : DAILY_PAINTS) texts.emplace_back(p.name);
    for (const AchievementInfo& a : ACHIEVEMENTS) {
        texts.emplace_back(a.name);
        texts.emplace_back(a.desc);
    }
    test::ProgressBox box;
    box.start();
    for (const auto& [label, value] : box->records()) texts.push_back(label);
    // Names that read the same in both languages.
    const std::set<std::string> same = {"LAVA", "BULLDOZER", "ROUTINE", "DUELLIST"};
    for (const std::string& t : texts) {
        if (same.count(t)) continue;
        EXPECT_NE(tr.translate(t), t) << t;
    }
}

}  // namespace
}  // namespace pf
