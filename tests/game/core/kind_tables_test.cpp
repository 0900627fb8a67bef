// The kinds kept as data: every match event is a sound the sound table plays, the power-up rows agree with
// their ids, and a table index from outside always lands on a row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/catalog.h"
#include "game/core/match_event.h"
#include "game/core/powerup_kinds.h"
#include "game/core/sound_table.h"

namespace pf {
namespace {

TEST(MatchEvents, EachNameIsUniqueAndPlaysASound) {
    std::set<std::string_view> seen;
    for (size_t i = 0; i < MATCH_EVENT_NAMES.size(); ++i) {
        const std::string_view name = event_name(MatchEvent(i));
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_TRUE(sound_info(resolve_sound(name)).has_value()) << name;
    }
}

TEST(PowerupKinds, IdsFindTheirOwnRowAndTimedKindsHaveAPanel) {
    std::set<std::string_view> ids;
    for (const PowerupInfo& p : POWERUPS) {
        EXPECT_TRUE(ids.insert(p.id).second) << p.id;
        EXPECT_EQ(find_powerup(p.id), &p) << p.id;
        EXPECT_EQ(&powerup_info(p.kind), &p) << p.id;
        EXPECT_FALSE(p.name.empty()) << p.id;
        if (is_timed(p)) {
            EXPECT_FALSE(p.hud.empty()) << p.id;
        }
        EXPECT_TRUE(sound_info(resolve_sound(event_name(p.sound))).has_value()) << p.id;
    }
    EXPECT_EQ(find_powerup(""), nullptr);
    EXPECT_EQ(find_powerup("Battery"), nullptr);  // ids are exact: a peer's odd spelling is no kind
    EXPECT_FALSE(is_timed(powerup_info(PowerupKind::Battery)));
    EXPECT_DOUBLE_EQ(powerup_info(PowerupKind::Bubble).duration, 8.0);
}

TEST(TableAt, AnIndexOutOfRangeGetsTheNearestRow) {
    struct Case {
        const char* name;
        int index;
        size_t row;
    } cases[] = {{"first", 0, 0},
                 {"middle", 3, 3},
                 {"last", int(TABLES.size()) - 1, TABLES.size() - 1},
                 {"negative", -5, 0},
                 {"past_the_end", 99, TABLES.size() - 1}};
    for (const Case& c : cases) EXPECT_EQ(&table_at(c.index), &TABLES[c.row]) << c.name;
}

}  // namespace
}  // namespace pf
