/*
 * Turns a car's stored record into the cells of one customisation tab, and writes a choice back
 * into the table of records. Reading goes through garage_cells, which wraps the record and lets a
 * helper lay out each tab, marking the chosen option and then applying the locks. Writing takes
 * the car's entry, changes its keys and puts it back, or erases it when nothing is left. The two
 * sides meet in the cell: a cell without a value means that its key is removed, so a default is
 * recognised by an absent key. Nothing is kept between calls.
 */
#include "game/screens/garage_rules.h"

#include <cmath>

#include "game/core/car_custom.h"
#include "game/progress/daily_table.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

// Applies to each channel on a 0 to 1 scale. One step of an 8-bit channel is about 0.0039, so two
// steps (0.0078) still match and three (0.0118) do not.
constexpr float COLOR_TOLERANCE = 0.01f;

eng::Dictionary entry_of(const eng::Dictionary& custom, const std::string& car_id) {
    return custom.get_dict(car_id);
}

void store(eng::Dictionary& custom, const std::string& car_id, const eng::Dictionary& entry) {
    if (entry.empty())
        custom.erase(car_id);
    else
        custom.set(car_id, entry);
}

// A cell whose option may sit behind a star reward.
void lock_by_reward(GarageCell& cell, const std::string& reward, const GarageLocks& locks) {
    // The cell stays open when the option has no reward, when no reward_open function was given,
    // or when the reward is already open. Testing the function first matters, because calling an
    // empty std::function throws.
    if (reward.empty() || !locks.reward_open || locks.reward_open(reward)) return;
    cell.lock = GarageCell::Lock::Stars;
    cell.reward = reward;
    cell.need = locks.reward_stars ? locks.reward_stars(reward) : 0;
    // Must run after the caller has set the selection: a locked option is not shown as chosen,
    // even if the record still names it.
    cell.selected = false;
}

template <class Names>
void add_options(std::vector<GarageCell>& out, const Names& names, const char* key, int current,
                 std::optional<int> absent_for, const GarageLocks& locks) {
    for (size_t i = 0; i < names.size(); ++i) {
        GarageCell c;
        c.name = std::string(names[i]);
        c.key = key;
        // The option at absent_for gets no value, so choosing it removes the key. With absent_for
        // 1, cells 0 and 2 carry the values 0 and 2 and cell 1 carries none; with nullopt even
        // option 0 is stored as a number.
        if (!absent_for || int(i) != *absent_for) c.value = eng::Variant(int(i));
        c.selected = current == int(i);
        lock_by_reward(c, CarModels::reward_for(key, int(i)), locks);
        out.push_back(std::move(c));
    }
}

void colour_tab(std::vector<GarageCell>& out, const CarCustom& rec, eng::Color own,
                const GarageLocks& locks) {
    const std::optional<eng::Color> paint = rec.paint();
    const std::string finish = rec.finish();
    // A finish is stored with its own colour as the paint, so paint swatches may match only while
    // no finish is set; otherwise a swatch of that colour would be marked beside the finish. It
    // also guards the dereferences of paint below.
    const bool plain_paint = paint && finish.empty();

    GarageCell std_cell;
    std_cell.kind = GarageCell::Kind::Swatch;
    std_cell.name = "STD";
    std_cell.color = own;
    std_cell.key = "paint";
    // Carries no value, so a press clears the paint. It is selected by the absence of the key, not
    // by comparing colours: a stored paint equal to the car's own colour does not select it.
    std_cell.selected = !rec.values.has("paint");
    out.push_back(std::move(std_cell));

    for (const PaintChoice& p : CarModels::PAINTS) {
        GarageCell c;
        c.kind = GarageCell::Kind::Swatch;
        c.color = p.color;
        c.key = "paint";
        c.value = eng::Variant(p.color);
        c.selected = plain_paint && garage_same_color(*paint, p.color);
        out.push_back(std::move(c));
    }
    for (const FinishChoice& f : CarModels::FINISHES) {
        GarageCell c;
        c.kind = GarageCell::Kind::Swatch;
        c.name = std::string(f.name);
        c.color = f.color;
        // Only the finish id is filled in; key and value stay empty, which tells this cell apart
        // from a paint swatch.
        c.finish = std::string(f.id);
        c.selected = finish == f.id;
        lock_by_reward(c, CarModels::reward_for("finish", f.id), locks);
        out.push_back(std::move(c));
    }
    for (const DailyPaintInfo& d : DAILY_PAINTS) {
        GarageCell c;
        c.kind = GarageCell::Kind::Swatch;
        c.color = d.color;
        c.key = "paint";
        c.value = eng::Variant(d.color);
        c.selected = plain_paint && garage_same_color(*paint, d.color);
        // Daily paints have their own lock, counted in completed challenges instead of stars.
        // Without a daily_open function they all stay open.
        if (locks.daily_open && !locks.daily_open(std::string(d.id))) {
            c.lock = GarageCell::Lock::Daily;
            c.need = d.need;
            c.selected = false;
        }
        out.push_back(std::move(c));
    }
}

}  // namespace

// Alpha is ignored, and a difference of exactly the tolerance no longer counts as the same.
bool garage_same_color(const eng::Color& a, const eng::Color& b) {
    return std::fabs(a.r - b.r) < COLOR_TOLERANCE && std::fabs(a.g - b.g) < COLOR_TOLERANCE &&
           std::fabs(a.b - b.b) < COLOR_TOLERANCE;
}

void garage_set_option(eng::Dictionary& custom, const std::string& car_id, const std::string& key,
                       const std::optional<eng::Variant>& value) {
    eng::Dictionary entry = entry_of(custom, car_id);
    if (value)
        entry.set(key, *value);
    else
        entry.erase(key);
    // Runs for a removed paint as well as a new one. For a record holding only a finish and its
    // paint, choosing STD erases both keys, and the emptied entry then disappears from custom.
    if (key == "paint") entry.erase("finish");
    store(custom, car_id, entry);
}

void garage_set_finish(eng::Dictionary& custom, const std::string& car_id, const std::string& finish_id) {
    const FinishChoice* f = CarModels::finish(finish_id);
    // An unknown id leaves the record untouched, so no finish is stored without a colour.
    if (!f) return;
    eng::Dictionary entry = entry_of(custom, car_id);
    entry.set("finish", finish_id);
    entry.set("paint", f->color);
    store(custom, car_id, entry);
}

std::vector<GarageCell> garage_cells(int tab, const eng::Dictionary& entry, eng::Color own,
                                     const GarageLocks& locks) {
    const CarCustom rec{entry};
    std::vector<GarageCell> out;
    switch (tab) {
        case 0:
            colour_tab(out, rec, own, locks);
            break;
        case 1:
            add_options(out, CarModels::RIM_NAMES, "rims", rec.rims(), std::nullopt, locks);
            // The cell index doubles as the rim index here, which holds because this tab has no
            // captions. RIM_COLORS needs an entry for each rim name.
            for (size_t i = 0; i < out.size(); ++i) {
                out[i].dot = true;
                out[i].color = CarModels::RIM_COLORS[i];
            }
            break;
        case 2: {
            GarageCell kind;
            kind.kind = GarageCell::Kind::Caption;
            kind.name = "SOORT";
            out.push_back(kind);
            // The caption shifts the cells: out[1] is wheel type 0. A press must therefore use the
            // cell's value, not its position. Type 0 is the default and is stored as an absent
            // key.
            add_options(out, CarModels::WHEEL_TYPE_NAMES, "wheel_type", rec.wheel_type(), 0, locks);
            GarageCell size;
            size.kind = GarageCell::Kind::Caption;
            size.name = "MAAT";
            out.push_back(size);
            // The default size is option 1, not 0, so it is index 1 that removes the key.
            add_options(out, CarModels::WHEEL_SIZE_NAMES, "wheel_size", rec.wheel_size(), 1, locks);
            break;
        }
        case 3:
            add_options(out, CarModels::STICKER_NAMES, "sticker", rec.sticker(), std::nullopt, locks);
            // Starts at 1 because sticker number 0 means that no picture is drawn.
            for (size_t i = 1; i < out.size(); ++i) out[i].sticker = int(i);
            break;
        // Any tab number outside 0 to 3 ends up here, not just 4.
        default:
            add_options(out, CarModels::SPOILER_NAMES, "spoiler", rec.spoiler(), std::nullopt, locks);
            break;
    }
    return out;
}

}  // namespace pf
