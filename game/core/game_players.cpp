// Catalogue look-ups, mode tests, the players of a match and the teams over them.
#include <algorithm>
#include <cstdio>

#include "game/core/game.h"
#include "game/core/player_name.h"

namespace pf {

namespace {
int clampi(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}
}  // namespace

int Game::car_index(const std::string& id) const {
    for (size_t i = 0; i < CARS.size(); ++i)
        if (CARS[i].id == id) return int(i);
    return 0;
}

// Shown in the game's language wherever it stands, also inside other texts ("%s WINT DE RONDE!").
std::string Game::display_name(const std::string& car_id) const {
    return platform_->translate(std::string(CARS[car_index(car_id)].name));
}

bool Game::is_unlocked(const std::string& car_id) const {
    const CarInfo& car = CARS[car_index(car_id)];
    if (!car.unlock) return true;
    if (car.unlock->stat == "tables_won") return int64_t(tables_won.size()) >= car.unlock->value;
    auto it = stats.find(std::string(car.unlock->stat));
    return (it == stats.end() ? 0 : it->second) >= car.unlock->value;
}

std::vector<CarInfo> Game::unlocked_cars() const {
    std::vector<CarInfo> out;
    for (const CarInfo& c : CARS)
        if (is_unlocked(std::string(c.id))) out.push_back(c);
    return out;
}

const ModeInfo& Game::multi_mode_info() const {
    for (const ModeInfo& m : MULTI_MODES)
        if (m.id == multi_mode) return m;
    return MULTI_MODES[0];
}

double Game::table_scale() const {
    if (mode == "challenge") return 1.0;
    return TABLE_SIZES[clampi(table_size_idx, 0, 2)];
}

std::string Game::table_size_text() const {
    double f = TABLE_SIZES[clampi(table_size_idx, 0, 2)];
    char buf[32];
    if (f == double(int64_t(f))) {
        std::snprintf(buf, sizeof buf, "%dx", int(f));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%g", f);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s + "x";
}

eng::Dictionary Game::car_custom(const std::string& car_id) const {
    return custom.get_dict(car_id);
}

eng::Dictionary Game::race_custom(const std::string& car_id) const {
    eng::Dictionary out =
        (net_online && net_customs.has(car_id)) ? net_customs.get_dict(car_id) : car_custom(car_id);
    if (players.size() > 1) {
        int paint = -1;
        for (const PlayerEntry& p : players)
            if (p.car == car_id) {
                paint = p.paint;
                break;
            }
        if (paint >= 0 && !paint_catalog.empty() && paint < int(paint_catalog.size())) {
            out.set("paint", paint_catalog[paint]);
            out.erase("finish");
        }
    }
    return out;
}

bool Game::is_teams() const {
    return mode == "multi" && (multi_mode == "teams" || multi_mode == "soccer" || multi_mode == "soccer1");
}
bool Game::is_soccer() const {
    return mode == "multi" && (multi_mode == "soccer" || multi_mode == "soccer1");
}
bool Game::is_two_car() const {
    return mode == "multi" && (multi_mode == "duel" || multi_mode == "soccer1");
}
bool Game::is_duel() const {
    return mode == "multi" && multi_mode == "duel";
}
bool Game::is_king() const {
    return mode == "multi" && multi_mode == "king";
}
bool Game::is_bomb() const {
    return mode == "multi" && multi_mode == "bomb";
}
bool Game::is_race() const {
    return mode == "multi" && multi_mode == "race";
}
bool Game::is_special_mode() const {
    return mode == "multi" && (multi_mode == "soccer" || multi_mode == "soccer1" || multi_mode == "bomb" ||
                               multi_mode == "race");
}

std::vector<std::string> Game::human_car_ids() const {
    std::vector<std::string> out;
    for (const PlayerEntry& p : players) out.push_back(p.car);
    return out;
}

std::string Game::player_car_id() const {
    if (!players.empty()) return players.front().car;
    return std::string(CARS[clampi(selected_car, 0, int(CARS.size()) - 1)].id);
}

int Game::player_index_of(const std::string& car_id) const {
    if (players.empty()) return car_id == player_car_id() ? 0 : -1;
    for (const PlayerEntry& p : players)
        if (p.car == car_id) return p.index;
    return -1;
}

int Game::player_device(int index) const {
    for (const PlayerEntry& p : players)
        if (p.index == index) return p.device;
    return DEVICE_ANY;
}

eng::Color Game::player_color(int index) const {
    return PLAYER_COLORS[clampi(index, 0, 3)];
}

std::string Game::player_tag(int index) const {
    return "P" + std::to_string(index + 1);
}

std::string Game::player_name_of(int index) const {
    const PlayerEntry* entry = nullptr;
    for (const PlayerEntry& p : players)
        if (p.index == index) {
            entry = &p;
            break;
        }
    if (net_online) return entry ? entry->name : "";
    if (index == 0 && player_name != "SPELER" && !is_blank(player_name)) return player_name;
    if (entry && !is_blank(entry->name)) return entry->name;
    if (index >= 1 && index <= 3) return trim_blanks(player_names[index]);
    return "";
}

std::string Game::player_label(int index) const {
    std::string name = player_name_of(index);
    return name.empty() ? player_tag(index) : player_tag(index) + " " + name;
}

std::string Game::car_title(const std::string& car_id) const {
    int idx = player_index_of(car_id);
    if (idx >= 0) {
        std::string name = player_name_of(idx);
        if (!name.empty()) return name;
        if (players.size() > 1) return player_tag(idx);
    }
    return display_name(car_id);
}

bool Game::has_touch_player() const {
    if (players.size() <= 1) return true;
    return std::any_of(players.begin(), players.end(), [](const PlayerEntry& p) {
        return p.device == DEVICE_TOUCH || p.device == DEVICE_ANY;
    });
}

void Game::set_player_name(int index, const std::string& name) {
    if (index < 0 || index > 3) return;
    std::string n = normalize_player_name(name);
    player_names[index] = n;
    if (index == 0) {
        player_name = n.empty() ? "SPELER" : n;
        name_asked = true;
    }
    for (PlayerEntry& p : players)
        if (p.index == index) p.name = n;
    save_progress();
}

int Game::team_of(const std::string& car_id) const {
    if (!is_teams()) return -1;
    auto it = car_teams.find(car_id);
    return it == car_teams.end() ? -1 : it->second;
}

bool Game::same_team(const std::string& a, const std::string& b) const {
    int ta = team_of(a);
    return ta != -1 && ta == team_of(b);
}

std::vector<std::string> Game::team_cars(int team) const {
    std::vector<std::string> out;
    for (const std::string& c : match_cars)
        if (team_of(c) == team) out.push_back(c);
    return out;
}

}  // namespace pf
