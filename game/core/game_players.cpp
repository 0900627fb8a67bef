// Catalogue look-ups, mode tests, the players of a match and the teams over them.
#include <algorithm>
#include <cstdio>

#include "game/core/game.h"
#include "game/core/player_name.h"

namespace pf {

namespace {
// Answers questions about cars, players and teams from the match setup, the saved record and the
// running match, with the car id as the usual key. player_name_of settles which name counts;
// player_label and car_title build on it, and car_title falls back to the translated car name.
// set_player_name writes to the record and to the running setup together, so both give the same
// name, and then saves. Team look-ups all go through team_of, where -1 means no team.
int clampi(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}
}  // namespace

int Game::car_index(const std::string& id) const {
    for (size_t i = 0; i < CARS.size(); ++i)
        if (CARS[i].id == id) return int(i);
    // An unknown id gives the first car, so the result can be used as an index without a test, but
    // 0 doesn't prove that the id exists.
    return 0;
}

// Shown in the game's language wherever it stands, also inside other texts ("%s WINT DE RONDE!").
std::string Game::display_name(const std::string& car_id) const {
    return platform_->translate(std::string(CARS[car_index(car_id)].name));
}

double Game::table_scale() const {
    if (setup_.mode == "challenge") return 1.0;
    // The stored index is forced into 0 to 2, so a saved value of 7 reads the last size instead of
    // running past the table.
    return TABLE_SIZES[clampi(settings_.table_size_idx, 0, 2)];
}

eng::Dictionary Game::race_custom(const std::string& car_id) const {
    // Online, the customisation received for the car goes first; a car without one falls back to
    // the local record.
    eng::Dictionary out = (setup_.net_online && setup_.net_customs.has(car_id))
                              ? setup_.net_customs.get_dict(car_id)
                              : record_.car_custom(car_id);
    if (setup_.players.size() > 1) {
        int paint = -1;
        for (const PlayerEntry& p : setup_.players)
            if (p.car == car_id) {
                paint = p.paint;
                break;
            }
        // With several players the chosen paint replaces the saved one, and the finish saved with
        // the old paint is dropped. An index of -1 or past the catalogue leaves both as they were.
        if (paint >= 0 && !paint_catalog.empty() && paint < int(paint_catalog.size())) {
            out.set("paint", paint_catalog[paint]);
            out.erase("finish");
        }
    }
    return out;
}

std::string Game::player_name_of(int index) const {
    const PlayerEntry* entry = nullptr;
    for (const PlayerEntry& p : setup_.players)
        if (p.index == index) {
            entry = &p;
            break;
        }
    // Online names come only from the player entries, so a name from the local record never lands
    // on someone else.
    if (setup_.net_online) return entry ? entry->name : "";
    // "SPELER" is what set_player_name stores for an empty name, so it counts as no name here.
    if (index == 0 && record_.player_name != "SPELER" && !is_blank(record_.player_name))
        return record_.player_name;
    if (entry && !is_blank(entry->name)) return entry->name;
    if (index >= 1 && index <= 3) return trim_blanks(record_.player_names[index]);
    return "";
}

std::string Game::player_label(int index) const {
    std::string name = player_name_of(index);
    return name.empty() ? setup_.player_tag(index) : setup_.player_tag(index) + " " + name;
}

std::string Game::car_title(const std::string& car_id) const {
    int idx = setup_.player_index_of(car_id);
    if (idx >= 0) {
        std::string name = player_name_of(idx);
        if (!name.empty()) return name;
        // The tag is used only with several players; someone playing alone without a name sees the
        // car's name.
        if (setup_.players.size() > 1) return setup_.player_tag(idx);
    }
    return display_name(car_id);
}

void Game::set_player_name(int index, const std::string& name) {
    if (index < 0 || index > 3) return;
    std::string n = normalize_player_name(name);
    record_.player_names[index] = n;
    if (index == 0) {
        record_.player_name = n.empty() ? "SPELER" : n;
        record_.name_asked = true;
    }
    for (PlayerEntry& p : setup_.players)
        if (p.index == index) p.name = n;
    save_progress();
}

int Game::team_of(const std::string& car_id) const {
    if (!setup_.is_teams()) return -1;
    auto it = match_.car_teams.find(car_id);
    return it == match_.car_teams.end() ? -1 : it->second;
}

bool Game::same_team(const std::string& a, const std::string& b) const {
    int ta = team_of(a);
    // Without the test for -1, two cars that have no team would count as team mates.
    return ta != -1 && ta == team_of(b);
}

std::vector<std::string> Game::team_cars(int team) const {
    std::vector<std::string> out;
    for (const std::string& c : match_.match_cars)
        if (team_of(c) == team) out.push_back(c);
    return out;
}

}  // namespace pf
