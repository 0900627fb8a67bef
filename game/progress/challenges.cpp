/*
 * Keeps the challenge rows as dictionaries, built once on first use, and answers look-ups on them
 * by id or by position. Position matters as much as id: the group that holds it decides how many
 * stars open the row. Goals, rules and star conditions share one shape, so cond_text can word any
 * of the three. The list does not change after it is built, and a small adapter offers some of the
 * look-ups through the ChallengeCatalog interface.
 */
#include "game/progress/challenges.h"

#include <algorithm>

#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"

namespace pf {

namespace {

using eng::Array;
using eng::Dictionary;

Dictionary cond(const char* type) {
    return Dictionary{{"type", type}};
}
// The value is a number of seconds for "time" and "survive", and a number of cars for "ko",
// "pocket" and "vise".
Dictionary cond(const char* type, int value) {
    return Dictionary{{"type", type}, {"value", value}};
}

// Three computer cars of the game's choosing.
Array any_three() {
    return Array{"", "", ""};
}

// Rules and stars are both arrays and stand side by side, so swapping them still compiles but
// turns bonus conditions into rules. Leaving out mods stores an empty dictionary, not a missing
// key.
Dictionary row(const char* id, const char* title, const char* table, const char* car, const char* desc,
               Dictionary goal, Array rules, Array stars, Array opponents, int difficulty,
               Dictionary mods = {}) {
    return Dictionary{{"id", id},
                      {"title", title},
                      {"table", table},
                      {"car", car},
                      {"desc", desc},
                      {"goal", std::move(goal)},
                      {"rules", std::move(rules)},
                      {"stars", std::move(stars)},
                      {"opponents", std::move(opponents)},
                      {"difficulty", difficulty},
                      {"mods", std::move(mods)}};
}

// Order is part of the data, because GROUPS works on positions: "pocket_meester" is at index 5,
// the first row of the second group, and so needs 5 stars. A new row at the top would push
// "een_tegen_een" from index 4 into that group. Stars are recorded under the id, so a renamed row
// no longer finds its stored result.
std::vector<Dictionary> make_list() {
    return {
        row("eerste_rit", "EERSTE RIT", "kitchen", "", "Win een ronde op de keukentafel.", cond("win", 1), {},
            {cond("time", 40), cond("ko", 2)}, any_three(), 0),
        row("zonder_turbo", "ZONDER TURBO", "desk", "",
            "Win een ronde zonder ook maar één keer turbo te geven.", cond("win", 1), {cond("no_boost")},
            {cond("no_powerup"), cond("time", 45)}, any_three(), 1),
        row("drie_in_een", "DRIE IN ÉÉN KLAP", "kitchen", "",
            "Duw in één ronde alle drie de tegenstanders zelf plofrand.", cond("ko", 3), {},
            {cond("time", 40), cond("no_powerup")}, any_three(), 0),
        row("snelle_tijd", "SNELLE TIJD", "picnic", "", "Win een ronde binnen 25 seconden. Gas erop!",
            cond("win", 1), {cond("time", 25)}, {cond("time", 18), cond("ko", 2)}, any_three(), 1),
        row("een_tegen_een", "EÉN TEGEN ÉÉN", "desk", "",
            "Een duel tegen een boze BEER op moeilijk. Wie valt eerst?", cond("win", 1), {},
            {cond("no_damage"), cond("time", 20)}, Array{"monster"}, 2),
        row("pocket_meester", "POCKET-MEESTER", "pool", "", "Duw twee auto's in een pocket van de pooltafel.",
            cond("pocket", 2), {}, {cond("pocket", 3), cond("time", 50)}, any_three(), 1),
        row("overleven", "OVERLEVEN", "kitchen", "",
            "Drie boze auto's jagen alleen op jou. Blijf 45 seconden op tafel.", cond("survive", 45), {},
            {cond("no_powerup"), cond("ko", 1)}, any_three(), 2, Dictionary{{"hunt_player", true}}),
        row("taartwacht", "TAARTWACHT", "birthday", "",
            "Win op het verjaardagsfeest, maar raak de taart niet aan!", cond("win", 1), {cond("no_cake")},
            {cond("no_boost"), cond("time", 45)}, any_three(), 1),
        row("bankschroef", "BANKSCHROEF", "workbench", "",
            "Lok een tegenstander voor de bankschroef en laat hem eraf knallen.", cond("vise", 1), {},
            {cond("win"), cond("time", 40)}, any_three(), 1),
        row("windkracht_10", "WINDKRACHT 10", "picnic", "",
            "Storm op de picknick! De wind waait vaker en veel harder. Win toch.", cond("win", 1), {},
            {cond("no_powerup"), cond("ko", 2)}, any_three(), 1, Dictionary{{"wind_mult", 2.4}}),
        row("zwaargewichten", "ZWAARGEWICHTEN", "desk", "van",
            "Kleine BAKSTEEN tegen MEESTER, BEER en BOER. Wie is hier de zwaarste?", cond("win", 1), {},
            {cond("ko", 1), cond("time", 50)}, Array{"schoolbus", "monster", "tractor"}, 1),
        row("sprinkhaansprong", "SPRINKHAANSPRONG", "workbench", "buggy",
            "Met SPRINKHAAN op de werkbank: win en hou je lak heel.", cond("win", 1), {},
            {cond("ko", 2), cond("no_damage")}, any_three(), 2),
        row("kale_pooltafel", "KALE POOLTAFEL", "pool", "",
            "Geen power-ups, alleen jij, de ballen en drie snelle tegenstanders.", cond("win", 1), {},
            {cond("pocket", 1), cond("time", 40)}, any_three(), 2, Dictionary{{"no_powerups", true}}),
        row("wespennest", "WESPENNEST", "picnic", "", "Wespen, wind én drie jagers. Hou het 40 seconden vol.",
            cond("survive", 40), {}, {cond("ko", 1), cond("no_damage")}, any_three(), 2,
            Dictionary{{"hunt_player", true}, {"wind_mult", 1.5}}),
        row("feestbeest", "FEESTBEEST", "birthday", "",
            "Het grote finale-feest: duw alle drie de gasten van de feesttafel.", cond("ko", 3), {},
            {cond("no_boost"), cond("time", 45)}, any_three(), 2),
    };
}

// Forwards the virtual calls to the static functions of Challenges and holds no state, so
// instances are interchangeable.
class Catalog final : public ChallengeCatalog {
  public:
    Dictionary get_data(const std::string& id) const override { return Challenges::get_data(id); }
    int table_index(const Dictionary& info) const override { return Challenges::table_index(info); }
    Dictionary reward(const std::string& id) const override { return Challenges::reward(id); }
};

}  // namespace

const std::vector<Dictionary>& Challenges::LIST() {
    // The local static is built by the first call and lives until the program ends, so references
    // to its rows stay valid. The menu relies on this when it holds a reference to a row while
    // filling its panel.
    static const std::vector<Dictionary> list = make_list();
    return list;
}

int Challenges::count() {
    return int(LIST().size());
}

int Challenges::index_of(const std::string& id) {
    const auto& list = LIST();
    // The scan stops at the first match, so of two rows with the same id the later one could not
    // be reached by id.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get_string("id") == id) return int(i);
    return -1;
}

Dictionary Challenges::get_data(const std::string& id) {
    const int i = index_of(id);
    // The -1 has to be caught before the cast, since size_t(-1) would index far beyond the list.
    return i < 0 ? Dictionary{} : LIST()[size_t(i)];
}

int Challenges::table_index(const Dictionary& challenge) {
    const std::string id = challenge.get_string("table");
    for (size_t i = 0; i < TABLES.size(); ++i)
        if (TABLES[i].id == id) return int(i);
    // The fallback lets a caller index TABLES with the result without a check, as table_name does.
    return 0;
}

std::string Challenges::table_name(const Dictionary& challenge) {
    return UiKit::t(std::string(TABLES[size_t(table_index(challenge))].name));
}

const ChallengeGroup& Challenges::group_of(int index) {
    // The lower bound is included and the upper is not: index 5 fails 5 < 5 in the first group and
    // passes 5 <= 5 < 10 in the second. A negative index, or one from 15 up, reaches the fallback,
    // which has the highest threshold.
    for (const ChallengeGroup& g : GROUPS)
        if (g.from <= index && index < g.to) return g;
    return GROUPS.back();
}

int Challenges::stars_needed(int index) {
    return group_of(index).stars;
}

bool Challenges::is_open(int index, int total_stars) {
    // Meeting the threshold exactly is enough: 14 stars open index 10, 13 do not.
    return total_stars >= stars_needed(index);
}

Dictionary Challenges::reward(const std::string& id) {
    for (const RewardInfo& r : REWARDS)
        if (r.id == id) return Dictionary{{"id", r.id}, {"stars", r.stars}, {"name", r.name}};
    return {};
}

std::string Challenges::cond_text(const Dictionary& condition) {
    const std::string type = condition.get_string("type");
    const int64_t value = condition.get_int("value", 0);
    std::string text;
    if (type == "time")
        text = "Binnen %d seconden";
    else if (type == "no_boost")
        text = "Geen turbo gebruiken";
    else if (type == "no_powerup")
        text = "Geen power-ups pakken";
    else if (type == "no_damage")
        text = "Geen harde klappen krijgen";
    else if (type == "no_cake")
        text = "De taart niet raken";
    else if (type == "ko")
        text = value == 1 ? "Duw 1 auto plofrand" : "Duw %d auto's plofrand";
    else if (type == "pocket")
        text = value == 1 ? "1 auto in een pocket" : "%d auto's in een pocket";
    else if (type == "win")
        text = "Win de ronde";
    else if (type == "vise")
        text = "%d auto door de bankschroef eraf";
    else if (type == "survive")
        text = "Blijf %d seconden op tafel";
    else
        return type;
    // Translation comes before filling, so its key is the text with %d still in it. A "ko" of 2
    // gives "Duw 2 auto's plofrand"; a "ko" of 1 picks the text with the 1 written out. The value
    // is passed even then, so format_text must accept an argument its text does not use.
    return format_text(UiKit::t(text), {value});
}

std::string Challenges::goal_text(const Dictionary& challenge) {
    const Dictionary goal = challenge.get_dict("goal");
    if (goal.get_string("type") == "win") return UiKit::t("Win de ronde");
    // A goal has the shape of any other condition: "survive" with 45 becomes "Blijf 45 seconden op
    // tafel".
    return cond_text(goal);
}

std::unique_ptr<ChallengeCatalog> Challenges::catalog() {
    return std::make_unique<Catalog>();
}

}  // namespace pf
