/*
 * Turns the state of a finished match into plain texts, colours and car ids. make_victory_view
 * fills the view from top to bottom, and the helpers read fields set before them: the winner
 * first, then the player, team and tournament flags, then title, subtitle, mate and beaten cars.
 * Car ids taken from the match are checked with is_car_id before they are chosen or named in a
 * list. The game is only read, through a const reference.
 */
#include "game/screens/victory_view.h"

#include <algorithm>

#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"

namespace pf {

namespace {

// Counts positions looked at in the results, not names printed, so a skipped id is not replaced by
// fifth place.
constexpr size_t RACE_PLACES_SHOWN = 4;
constexpr size_t BEATEN_PLACES = 3;

// Looks up without inserting, which a const map requires; a car with no entry counts as zero
// points.
template <class Map>
auto value_or_zero(const Map& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

std::string join(const std::vector<std::string>& parts, const std::string& glue) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? glue : "") + parts[i];
    return out;
}

// A car as the subtitles name it: in multiplayer a player's label, else the car's own name.
std::string car_line_name(const Game& g, const std::string& id, bool label_players) {
    // A negative index means that no player drives this car, so it keeps its own name even when
    // labels are wanted.
    const int pi = g.setup().player_index_of(id);
    if (label_players && pi >= 0) return g.player_label(pi);
    return g.display_name(id);
}

// Needs winner, winner_player, team_win and team already set. The team test comes first, and
// v.team is used as an index only behind it, because it is -1 otherwise.
std::string title_of(const Game& g, const VictoryView& v) {
    if (v.team_win) return "TEAM " + UiKit::t(std::string(TEAM_NAMES[size_t(v.team)]));
    if (v.winner_player >= 0 && g.setup().is_multi()) {
        std::string name = g.player_name_of(v.winner_player);
        // A player without a name is shown by the car's name, still followed by the player's tag.
        if (name.empty()) name = g.display_name(v.winner);
        return format_text("%s (%s)", {name, g.setup().player_tag(v.winner_player)});
    }
    return g.car_title(v.winner);
}

std::string base_text(const Game& g, const VictoryView& v) {
    if (g.setup().is_multi())
        return v.winner_player >= 0
                   ? format_text(UiKit::t("GEFELICITEERD %s!"), {g.player_label(v.winner_player)})
                   : UiKit::t("DE COMPUTER WINT DEZE KEER!");
    return UiKit::t(v.winner_player >= 0 ? "JIJ HEBT GEWONNEN!" : "VOLGENDE KEER BETER!");
}

// The first rule that fits decides, so the order matters: a finished tournament outranks the mode
// of its last match, and soccer comes before the general team line. A rule that lacks its data
// falls through, at the end to the base text.
std::string subtitle_of(const Game& g, const VictoryView& v) {
    const std::string base = base_text(g, v);
    if (v.tournament) {
        // Without a list of tables the standard number is shown.
        const int64_t tables =
            g.tournament().tour_tables.empty() ? TOURNEY_TABLES : int64_t(g.tournament().tour_tables.size());
        return format_text(UiKit::t("%d PUNTEN NA %d TAFELS"),
                           {int64_t(value_or_zero(g.tournament().tour_points, v.winner)), tables});
    }
    // The score stays in the fixed order red, blue, whichever side won. Without a winning team of
    // 0 or 1 this line is passed over.
    if (g.setup().is_soccer() && (g.match().match_winner_team == 0 || g.match().match_winner_team == 1))
        return format_text(UiKit::t("ROOD %d - %d BLAUW"),
                           {int64_t(g.match().team_scores[0]), int64_t(g.match().team_scores[1])});
    if (v.team_win) {
        std::vector<std::string> names;
        for (const std::string& id : g.team_cars(v.team))
            if (is_car_id(id)) names.push_back(car_line_name(g, id, true));
        // The winning team's score comes first, and 1 - v.team picks the other side. With scores 2
        // and 5 and team 1 as winner the line ends in "5 : 2".
        return format_text("%s  -  %d : %d",
                           {join(names, " & "), int64_t(g.match().team_scores[size_t(v.team)]),
                            int64_t(g.match().team_scores[size_t(1 - v.team)])});
    }
    if (g.setup().is_race() && !g.match().race_results.empty()) {
        std::vector<std::string> places;
        for (size_t i = 0; i < g.match().race_results.size() && i < RACE_PLACES_SHOWN; ++i) {
            const std::string& id = g.match().race_results[i];
            if (!is_car_id(id)) continue;  // a place nobody can name is left out rather than misnamed
            // The number is the place in the results, so a skipped id leaves a gap: a known, an
            // unknown and a known car read as places 1 and 3.
            places.push_back(
                format_text("%d. %s", {int64_t(i + 1), car_line_name(g, id, g.setup().is_multi())}));
        }
        if (!places.empty()) return join(places, "   ");
    }
    if (g.setup().is_bomb())
        return format_text(UiKit::t("%s - LAATSTE OVERLEVENDE VAN DE HETE AARDAPPEL"), {base});
    if (g.setup().is_king())
        return format_text(UiKit::t("KONING VAN DE TAFEL MET %d PUNTEN!"),
                           {int64_t(value_or_zero(g.match().king_points, v.winner))});
    // Exactly two cars are needed, so that the loser is simply the one that is not the winner.
    if (g.setup().is_duel() && g.match().match_cars.size() == 2) {
        const std::string& loser =
            g.match().match_cars[0] == v.winner ? g.match().match_cars[1] : g.match().match_cars[0];
        return format_text("%s  -  %d : %d", {base, int64_t(value_or_zero(g.match().scores, v.winner)),
                                              int64_t(value_or_zero(g.match().scores, loser))});
    }
    return base;
}

// Searches from the back, so in a team of a, b and c with winner a the mate is c. The list is kept
// in a local because both iterators must come from the same vector.
std::string mate_of(const Game& g, const VictoryView& v) {
    if (!v.team_win) return "";
    const std::vector<std::string> team = g.team_cars(v.team);
    for (auto it = team.rbegin(); it != team.rend(); ++it)
        if (*it != v.winner && is_car_id(*it)) return *it;
    return "";
}

// Race results give the finishing order, otherwise the match's car list is used, and with neither
// the whole catalogue, so the podium still gets company. Unknown ids, repeats, the winner and the
// mate are left out. For winner w, the pool w, a, a, b, c, d gives a, b, c.
std::vector<std::string> beaten_of(const Game& g, const VictoryView& v) {
    std::vector<std::string> pool = g.match().match_cars;
    if (g.setup().is_race() && !g.match().race_results.empty()) pool = g.match().race_results;
    if (pool.empty())
        for (const CarInfo& c : CARS) pool.emplace_back(c.id);
    std::vector<std::string> out;
    for (const std::string& id : pool) {
        if (out.size() >= BEATEN_PLACES) break;
        if (id == v.winner || id == v.mate || !is_car_id(id)) continue;
        if (std::find(out.begin(), out.end(), id) != out.end()) continue;
        out.push_back(id);
    }
    return out;
}

// Unknown ids are dropped; if none remain the result is empty and there is no notice.
std::string unlock_accent_of(const Game& g) {
    std::vector<std::string> names;
    for (const std::string& id : g.match().new_unlocks)
        if (is_car_id(id)) names.push_back(g.display_name(id));
    return names.empty() ? "" : join(names, ", ") + "!";
}

}  // namespace

std::string victory_winner(const Game& g) {
    // If the standings are empty or led by an unknown id, the search goes on with the match winner
    // as in any other mode.
    if (g.setup().mode == "tournament" && g.tournament().tour_finished &&
        !g.tournament().tour_points.empty()) {
        const std::vector<std::string> standings = g.tournament().tournament_standings(g.match().match_cars);
        if (!standings.empty() && is_car_id(standings.front())) return standings.front();
    }
    if (is_car_id(g.match().match_winner)) return g.match().match_winner;
    if (is_car_id(g.match().last_round_winner)) return g.match().last_round_winner;
    const int idx =
        g.setup().selected_car >= 0 && g.setup().selected_car < int(CARS.size()) ? g.setup().selected_car : 0;
    return std::string(CARS[size_t(idx)].id);
}

VictoryView make_victory_view(const Game& g) {
    VictoryView v;
    v.winner = victory_winner(g);
    v.winner_player = g.setup().player_index_of(v.winner);
    // The check for 0 or 1 keeps the later lookups by team in range. Two-car matches do not count
    // as a team win, so their banner names the winning car or player and there is no mate.
    v.team_win = g.setup().is_teams() &&
                 (g.match().match_winner_team == 0 || g.match().match_winner_team == 1) &&
                 !g.setup().is_two_car();
    if (v.team_win) v.team = g.match().match_winner_team;
    v.tournament = g.setup().mode == "tournament" && g.tournament().tour_finished;

    const std::string title = title_of(g, v);
    const bool player_colour = g.setup().is_multi() && v.winner_player >= 0;
    // The title moves to the accent here because the first line is a fixed heading, and the
    // player's colour moves with it. In the other branch the title is the main text and takes the
    // team's or player's colour. Colours left unset stay empty optionals.
    if (v.tournament) {
        v.banner_text = "TOERNOOIWINNAAR:";
        v.banner_size = 96;
        v.banner_accent = title + "!";
        if (player_colour) v.accent_color = g.setup().player_color(v.winner_player);
    } else {
        v.banner_text = title;
        v.banner_size = 110;
        v.banner_accent = "WINT!";
        if (v.team_win)
            v.text_color = TEAM_COLORS[size_t(v.team)];
        else if (player_colour)
            v.text_color = g.setup().player_color(v.winner_player);
    }
    v.subtitle = subtitle_of(g, v);
    v.unlock_accent = unlock_accent_of(g);
    // Must come before beaten_of, which leaves out v.mate; the other way round the mate could also
    // appear among the beaten cars.
    v.mate = mate_of(g, v);
    v.beaten = beaten_of(g, v);
    return v;
}

}  // namespace pf
