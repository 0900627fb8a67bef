// Match, team, tournament and challenge set-up: everything that lasts from one round to the next.
#include <algorithm>

#include "game/core/game.h"

namespace pf {

namespace {
// When hi is below lo the result is lo, because the lower bound is applied last.
int clampi(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
// challenge() returns a reference, so the empty answer needs an object that outlives the call.
const eng::Dictionary& empty_dict() {
    static const eng::Dictionary d;
    return d;
}
}  // namespace

// The list starts in CARS order and is then shuffled with rng_, so after seed_random the same
// sequence of calls gives the same draws.
std::vector<std::string> Game::shuffled_others(const std::vector<std::string>& humans) {
    std::vector<std::string> others;
    for (const CarInfo& c : CARS)
        if (!contains(humans, std::string(c.id))) others.emplace_back(c.id);
    std::shuffle(others.begin(), others.end(), rng_);
    return others;
}

// Resets the per-match values, then draws the line-up from setup_. The mode, players, selected car
// and challenge id must therefore be set before the call. Human cars come first in match_cars and
// shuffled computer cars follow.
void Game::reset_match() {
    if (ProgressService* progress = progress_service()) progress->on_match_start();
    match_.round_number = 1;
    match_.scores.clear();
    for (const CarInfo& c : CARS) match_.scores[std::string(c.id)] = 0;
    match_.last_round_winner.clear();
    match_.match_winner.clear();
    match_.new_unlocks.clear();
    // Records which cars are unlocked as the match begins, before anything played in it can change
    // the record.
    match_.unlock_snapshot.clear();
    for (const CarInfo& c : CARS)
        if (record_.is_unlocked(std::string(c.id))) match_.unlock_snapshot.emplace_back(c.id);
    match_.round_out_order.clear();
    match_.race_results.clear();
    match_.match_elapsed = 0.0;
    match_.match_knockouts = 0;
    match_.match_falls = 0;
    match_.match_used_boost = false;

    std::vector<std::string> humans = setup_.human_car_ids();
    // With no human cars listed, selected_car supplies the only one. The clamp keeps the index
    // within 0 to 9, so a value of -1 picks the first car.
    if (humans.empty()) humans.push_back(std::string(CARS[clampi(setup_.selected_car, 0, 9)].id));
    if (setup_.is_two_car() && humans.size() > 2) humans.resize(2);
    std::vector<std::string> others = shuffled_others(humans);

    match_.match_cars = humans;
    // A challenge id that finds no data falls through to the ordinary fill below, as in
    // expected_car_count().
    if (setup_.mode == "challenge" && !challenge().empty()) {
        for (const std::string& c : challenge_opponents(humans.front(), others))
            match_.match_cars.push_back(c);
    } else {
        int want = expected_car_count();
        for (const std::string& c : others) {
            if (int(match_.match_cars.size()) >= want) break;
            match_.match_cars.push_back(c);
        }
    }
    // Must come last: teams and king points are built from the finished match_cars.
    reset_team_and_king_state();
}

// Rebuilds the teams from the current match_cars, so it has to run again whenever that list is
// replaced after reset_match().
void Game::reset_team_and_king_state() {
    match_.team_scores = {0, 0};
    match_.match_winner_team = -1;
    match_.king_points.clear();
    match_.car_teams.clear();
    match_.pending_teams.clear();
    match_.hill_active = false;

    if (setup_.mode == "multi" && setup_.multi_mode == "soccer1") {
        // Teams alternate by position: cars 0 and 2 get team 0, cars 1 and 3 get team 1. Players'
        // team wishes are not consulted here.
        for (size_t i = 0; i < match_.match_cars.size(); ++i)
            match_.car_teams[match_.match_cars[i]] = int(i % 2);
    } else if (setup_.is_teams()) {
        // Players are placed before computer cars so their wishes count first. A wish for a team
        // that already has two goes to the other: three players wanting team 0 get 0, 0 and 1.
        std::array<int, 2> count{0, 0};
        for (const PlayerEntry& p : setup_.players) {
            // When two entries name the same car, the first one decides its team and it is counted
            // once.
            if (match_.car_teams.count(p.car)) continue;
            int team = clampi(p.wanted_team(), 0, 1);
            if (count[team] >= 2) team = 1 - team;
            match_.car_teams[p.car] = team;
            ++count[team];
        }
        for (const std::string& c : match_.match_cars) {
            if (match_.car_teams.count(c)) continue;
            // Computer cars join the smaller team, and a tie goes to team 0. After counts of 2 and
            // 1 the fourth car joins team 1.
            int team = count[0] <= count[1] ? 0 : 1;
            match_.car_teams[c] = team;
            ++count[team];
        }
    }
    for (const std::string& c : match_.match_cars) match_.king_points[c] = 0.0;
}

// Keeps the order of the challenge's opponent list. An entry that is empty, the player's own car
// or a repeat is replaced from the shuffled pool.
std::vector<std::string> Game::challenge_opponents(const std::string& player_car,
                                                   std::vector<std::string> pool) {
    eng::Array wanted = challenge().get_array("opponents");
    std::vector<std::string> named;
    for (const eng::Variant& v : wanted) named.push_back(v.as_string());
    std::vector<std::string> candidates;
    for (const std::string& c : pool)
        if (c != player_car) candidates.push_back(c);
    std::vector<std::string> result;
    for (std::string entry : named) {
        if (entry.empty() || entry == player_car || contains(result, entry)) {
            entry.clear();
            // Cars named anywhere in the list are passed over, so a filler never takes a place
            // meant for a later entry. With the list "", "b" and the pool b, c, d, the blank
            // becomes c and b keeps its place.
            for (const std::string& c : candidates)
                if (!contains(result, c) && !contains(named, c)) {
                    entry = c;
                    break;
                }
        }
        // With no candidate left the entry is dropped, so the result can be shorter than the
        // challenge's list.
        if (entry.empty()) continue;
        result.push_back(entry);
        candidates.erase(std::remove(candidates.begin(), candidates.end(), entry), candidates.end());
    }
    return result;
}

int Game::expected_car_count() {
    if (setup_.mode == "challenge" && !challenge().empty())
        return 1 + int(challenge().get_array("opponents").size());
    if (setup_.is_two_car()) return 2;
    return 4;
}

int Game::rounds_to_win() const {
    if (setup_.mode == "challenge") return 1;
    if (setup_.mode == "tournament") return 2;
    return ROUNDS_TO_WIN;
}

// reset_match() draws new opponents, but tournament points are kept per car id. The four cars are
// therefore put back, and the teams made for the discarded draw are rebuilt.
void Game::restart_current_match() {
    std::vector<std::string> before = match_.match_cars;
    reset_match();
    if (setup_.mode == "tournament" && before.size() == 4) {
        match_.match_cars = before;
        reset_team_and_king_state();
    }
}

void Game::set_quick_game() {
    setup_.mode = "quick";
    setup_.players.clear();
    setup_.challenge_id.clear();
}

bool Game::can_swap_teams() const {
    return setup_.is_teams() && setup_.multi_mode != "soccer1" && match_.match_winner_team == -1;
}

// A waiting change wins over the current team, so repeated swaps build on each other before they
// take effect.
int Game::next_team_of(const std::string& car_id) const {
    auto it = match_.pending_teams.find(car_id);
    return it != match_.pending_teams.end() ? it->second : team_of(car_id);
}

void Game::set_car_team(const std::string& car_id, int team) {
    // The choice is also stored with the player, where a later team reset reads it as the wish.
    for (PlayerEntry& p : setup_.players)
        if (p.car == car_id) p.team = team;
    // In "teams" mode the change waits for apply_pending_teams(); in other modes it applies at
    // once. Choosing the current team again cancels the waiting change.
    if (setup_.multi_mode == "teams") {
        if (team == team_of(car_id))
            match_.pending_teams.erase(car_id);
        else
            match_.pending_teams[car_id] = team;
    } else {
        match_.car_teams[car_id] = team;
    }
}

// Returns the cars that moved, the requested one first, or an empty list when the swap is refused.
std::vector<std::string> Game::swap_team(const std::string& car_id) {
    if (!can_swap_teams()) return {};
    int t = next_team_of(car_id);
    if (t == -1) return {};
    auto members = [&](int team) {
        std::vector<std::string> out;
        for (const std::string& c : match_.match_cars)
            if (next_team_of(c) == team) out.push_back(c);
        return out;
    };
    size_t source_size = members(t).size();
    // The last car of a team may not leave, or that team would be empty.
    if (source_size <= 1) return {};
    int other = 1 - t;
    set_car_team(car_id, other);
    std::vector<std::string> result{car_id};
    std::vector<std::string> dest = members(other);
    // dest already includes the moved car. From 2 against 2 the sizes become 1 and 3, a gap of 2,
    // so one computer car goes back. From 3 against 1 they become 2 and 2 and nothing more moves.
    // If the other team holds only players' cars, the gap stays.
    if (int(dest.size()) - (int(source_size) - 1) >= 2) {
        for (const std::string& c : dest) {
            if (c != car_id && setup_.player_index_of(c) == -1) {
                set_car_team(c, t);
                result.push_back(c);
                break;
            }
        }
    }
    return result;
}

void Game::apply_pending_teams() {
    for (const auto& [car, team] : match_.pending_teams) match_.car_teams[car] = team;
    match_.pending_teams.clear();
}

void Game::start_tournament() {
    setup_.mode = "tournament";
    std::vector<int> all(TABLES.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    std::shuffle(all.begin(), all.end(), rng_);
    // Taking the front of a shuffled index list gives tables without repeats; TABLES must hold at
    // least TOURNEY_TABLES entries.
    tournament_.tour_tables.assign(all.begin(), all.begin() + TOURNEY_TABLES);
    tournament_.tour_index = 0;
    tournament_.tour_points.clear();
    tournament_.tour_gain.clear();
    tournament_.tour_finished = false;
    setup_.selected_table = tournament_.tour_tables.front();
    reset_match();
    // Points are keyed by the cars that reset_match() has just drawn, so this has to follow it.
    for (const std::string& c : match_.match_cars) tournament_.tour_points[c] = 0;
}

void Game::next_tournament_table() {
    std::vector<std::string> before = match_.match_cars;
    ++tournament_.tour_index;
    // Past the last table, selected_table keeps its value.
    if (tournament_.tour_index >= 0 && tournament_.tour_index < int(tournament_.tour_tables.size()))
        setup_.selected_table = tournament_.tour_tables[size_t(tournament_.tour_index)];
    reset_match();
    // The same cars play every table, so the fresh draw is discarded and the teams are rebuilt for
    // the old line-up.
    match_.match_cars = before;
    reset_team_and_king_state();
}

void Game::start_challenge(const std::string& id, const std::string& car_id) {
    setup_.mode = "challenge";
    setup_.players.clear();
    setup_.challenge_id = id;
    // challenge() looks up by challenge_id, which must already be set.
    const eng::Dictionary& info = challenge();
    setup_.selected_table =
        challenges_ ? clampi(challenges_->table_index(info), 0, int(TABLES.size()) - 1) : 0;
    // The challenge's own car comes first, then the caller's. If that is unknown or locked, the
    // previous car is used when unlocked, otherwise "rally".
    std::string car = info.get_string("car");
    if (car.empty()) car = car_id;
    bool known = std::any_of(CARS.begin(), CARS.end(), [&](const CarInfo& c) { return c.id == car; });
    if (car.empty() || !known || !record_.is_unlocked(car)) {
        std::string previous = setup_.player_car_id();
        car = record_.is_unlocked(previous) ? previous : "rally";
    }
    setup_.selected_car = car_index(car);
    reset_match();
}

// The data is fetched again only when the cached "id" differs from challenge_id. The returned
// reference points into the cache, so its contents change when another challenge is looked up.
const eng::Dictionary& Game::challenge() {
    if (setup_.challenge_id.empty()) return empty_dict();
    if (challenge_cache_.get_string("id") != setup_.challenge_id)
        challenge_cache_ = challenges_ ? challenges_->get_data(setup_.challenge_id) : eng::Dictionary{};
    return challenge_cache_;
}

eng::Variant Game::challenge_mod(const std::string& key, const eng::Variant& fallback) {
    if (setup_.mode != "challenge" || challenge().empty()) return fallback;
    eng::Dictionary mods = challenge().get_dict("mods");
    return mods.has(key) ? mods.get(key) : fallback;
}

int Game::ai_difficulty() {
    if (setup_.mode == "challenge" && !challenge().empty())
        return int(challenge().get_int("difficulty", record_.difficulty));
    return record_.difficulty;
}

// A reward the catalogue does not know, or a missing catalogue, counts as unlocked. Otherwise
// reaching the exact number of stars is enough.
bool Game::reward_unlocked(const std::string& reward_id) const {
    eng::Dictionary r = challenges_ ? challenges_->reward(reward_id) : eng::Dictionary{};
    if (r.empty()) return true;
    return record_.total_stars() >= r.get_int("stars");
}

void Game::set_challenge_catalog(std::unique_ptr<ChallengeCatalog> catalog) {
    challenges_ = std::move(catalog);
    // Cached data came from the previous catalogue and would still match by id, so it is dropped.
    challenge_cache_.clear();
}

}  // namespace pf
