// What the garage stores in a car's customisation and which of its options are locked. Kept apart from
// the screen so the storing rules (absent keys for the defaults, a finish only with its own colour, no
// entry for an emptied record) hold wherever a choice comes from.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/variant.h"

namespace pf {

// One choice written into `custom` (car id -> record): a value, or nothing to remove the key. A paint
// choice always drops the finish; a record left empty leaves no entry at all.
void garage_set_option(eng::Dictionary& custom, const std::string& car_id, const std::string& key,
                       const std::optional<eng::Variant>& value);
// A finish stored together with its own colour as the paint.
void garage_set_finish(eng::Dictionary& custom, const std::string& car_id, const std::string& finish_id);

// What the locks are read from; the game and the progress record answer these in the screen.
struct GarageLocks {
    std::function<bool(const std::string& reward_id)> reward_open;
    std::function<int(const std::string& reward_id)> reward_stars;  // 0 for an unknown reward
    std::function<bool(const std::string& paint_id)> daily_open;
};

// One cell of a tab's grid, with what a press on it does.
struct GarageCell {
    enum class Kind { Swatch, Option, Caption };
    enum class Lock { None, Stars, Daily };
    Kind kind = Kind::Option;
    std::string name;  // source text; empty for a plain swatch
    eng::Color color{0, 0, 0, 0};
    bool dot = false;  // the option shows its colour as a dot
    int sticker = 0;   // the option shows sticker picture n (0: none)
    bool selected = false;
    Lock lock = Lock::None;
    int need = 0;  // stars or completed daily challenges
    std::string reward;
    // A press on an open cell: a finish, or a key with a value (none removes the key).
    std::string finish;
    std::string key;
    std::optional<eng::Variant> value;
};

struct GarageTab {
    const char* name;
    int columns;
};
inline constexpr GarageTab GARAGE_TABS[] = {
    {"KLEUR", 6}, {"VELGEN", 2}, {"WIELEN", 3}, {"STICKERS", 3}, {"SPOILER", 2}};
inline constexpr int GARAGE_TAB_COUNT = 5;
inline constexpr eng::Color GARAGE_LOCKED_SWATCH = eng::Color::hex(0x3a4152);

// The cells of tab `tab` for a car whose record is `entry` and whose own colour is `own`.
std::vector<GarageCell> garage_cells(int tab, const eng::Dictionary& entry, eng::Color own,
                                     const GarageLocks& locks);

// Two colours that differ by less than what a saved and reloaded colour may drift.
bool garage_same_color(const eng::Color& a, const eng::Color& b);

}  // namespace pf
