/*
 * Scans the achievement rows in table order and compares ids exactly, case included.
 */
#include "game/progress/achievements_table.h"

namespace pf {

const AchievementInfo* achievement_by_id(std::string_view id) {
    for (const AchievementInfo& a : ACHIEVEMENTS)
        if (a.id == id) return &a;
    return nullptr;
}

}  // namespace pf
