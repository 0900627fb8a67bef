/*
 * Turns finished matches and in-match events into counters, daily challenge progress and
 * achievements, all held in one record. Both entry points follow the same path: raise counters,
 * advance the daily challenge, check achievements, save, then emit `changed`. The current day is
 * checked lazily, so even reading the daily state can start a new challenge, save and emit.
 * Loading has to come before all of this, because any of these saves would otherwise write a
 * default record over the player's file.
 */
#include "game/progress/progress.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/clock.h"
#include "game/core/catalog.h"
#include "game/progress/toast_column.h"

namespace pf {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Whole seconds of a stored time, never negative (a hand-edited file may hold anything finite).
int64_t whole_seconds(double seconds) {
    // The cap comes before the cast, since converting a double outside the range of int64_t is
    // undefined. 59.9 gives 59; a negative value or NaN fails the comparison and gives 0.
    return seconds > 0 ? int64_t(std::min(seconds, 9e15)) : 0;
}

std::string fill_int(const std::string& format, int64_t a) {
    std::string out = format;
    // Replaces the first "%d" only. "%02d" does not contain the text "%d", so in "%d:%02d" the
    // second placeholder is left for the caller.
    if (size_t at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(a));
    return out;
}

}  // namespace

ProgressClock ProgressClock::system() {
    return ProgressClock{[] { return eng::Clock::local_date().to_text(); },
                         [] { return eng::Clock::unix_time(); }};
}

Progress::Progress(ProgressDeps deps) : eng::Node(NODE_NAME), deps_(std::move(deps)) {
    process_mode = eng::ProcessMode::Always;
    toasts_ = add<ToastColumn>();
}

Progress::~Progress() = default;

void Progress::_enter_tree() {
    // Entering the tree a second time must not load again: that would drop whatever changed in
    // memory since the last save, such as the tutorial flag, whose setter does not save.
    if (started_) return;
    started_ = true;
    // Load first: roll_daily saves when the stored date is not today, and on an unloaded record
    // that would replace the file with defaults.
    load_data();
    roll_daily();
}

std::string Progress::tr(const std::string& text) const {
    return deps_.translate ? deps_.translate(text) : text;
}

void Progress::play(const std::string& sound) const {
    if (deps_.sound) deps_.sound(sound);
}

double Progress::table_scale() const {
    return deps_.table_scale ? deps_.table_scale() : 1.0;
}

std::string Progress::today() const {
    return deps_.clock.today ? deps_.clock.today() : eng::Clock::local_date().to_text();
}

// ---------------------------------------------------------------- the record and its file

double Progress::counter(const std::string& key) const {
    // Looks up without inserting, so asking for an unknown counter gives 0 and adds no entry to
    // the saved file.
    auto it = record_.counters.find(key);
    return it == record_.counters.end() ? 0.0 : it->second;
}

void Progress::bump(const std::string& key, double amount) {
    record_.counters[key] += amount;
}

void Progress::load_data() {
    if (deps_.file_path.empty()) {
        record_ = ProgressRecord{};
        return;
    }
    last_load_ = file_.load(deps_.file_path, record_);
}

bool Progress::save_data() {
    // Without a path this is a quiet false: nothing is written and no warning is given.
    if (deps_.file_path.empty()) return false;
    std::string why;
    if (!file_.save(deps_.file_path, record_, &why)) {
        warnings_.save_failed(deps_.file_path, why);
        return false;
    }
    warnings_.saved(deps_.file_path);
    return true;
}

void Progress::reset_all() {
    record_.counters.clear();
    record_.cars_played.clear();
    record_.tables_won.clear();
    record_.unlocked.clear();
    // The empty date is what makes roll_daily below pick today's challenge anew, save again and
    // emit `changed`. With today's date left in place it would return at once and listeners would
    // not hear of the reset.
    record_.daily = DailyState{};
    record_.daily_done_dates.clear();
    record_.tutorial_seen = false;
    save_data();
    roll_daily();
}

void Progress::on_match_start() {
    // Goals of a match left before its end belong to no recorded match.
    match_goals_ = 0;
}

void Progress::on_match_end(const eng::Dictionary& info) {
    const bool won = info.get_bool("won", false);
    const double knockouts = info.get_real("knockouts", 0.0);
    const double falls = info.get_real("falls", 0.0);
    const double duration = info.get_real("duration", 0.0);
    const std::string car_id = info.get_string("car_id");
    const std::string table_id = info.get_string("table_id");
    // Both mode texts are searched as one lower-case string. The "|" keeps a fragment from
    // matching across the seam between them.
    const std::string mode_text = lower(info.get_string("mode")) + "|" + lower(info.get_string("multi_mode"));

    bump("matches", 1);
    bump("knockouts", knockouts);
    bump("falls", falls);
    bump("play_time", duration);
    // A maximum, not a sum: matches of 4, 7 and 5 knockouts leave 7.
    record_.counters["best_ko_match"] = std::max(knockouts, counter("best_ko_match"));
    if (!car_id.empty() && !contains(record_.cars_played, car_id)) record_.cars_played.push_back(car_id);

    if (won) {
        bump("wins", 1);
        if (!table_id.empty() && !contains(record_.tables_won, table_id))
            record_.tables_won.push_back(table_id);
        static constexpr std::pair<const char*, const char*> MODE_COUNTERS[] = {{"team", "team_wins"},
                                                                                {"duel", "duel_wins"},
                                                                                {"king", "king_wins"},
                                                                                {"race", "race_wins"},
                                                                                {"bomb", "bombs_survived"}};
        // Each fragment is tested by itself, so one win can raise several counters: "team|king"
        // adds to both team_wins and king_wins.
        for (auto [fragment, key] : MODE_COUNTERS)
            if (mode_text.find(fragment) != std::string::npos) bump(key, 1);
        // A missing flag reads as boost used, so a win without that information does not count as
        // boost-free.
        if (!info.get_bool("used_boost", true)) bump("noboost_wins", 1);
        if (duration > 0 && duration <= 60) bump("fast_wins", 1);
        if (table_scale() >= 1.49) bump("big_wins", 1);
        // A counter of 0 means no win has been timed yet, so the first timed win is always taken.
        // A duration of 0 is refused, or it would read as "none" again.
        if (duration > 0 && (counter("fastest_win") <= 0 || duration < counter("fastest_win")))
            record_.counters["fastest_win"] = duration;
    }
    // Once per match, won or lost: 3 goals and 7 goals both add one.
    if (match_goals_ >= 3) bump("hattricks", 1);
    match_goals_ = 0;

    // The daily challenge goes before the achievements because completing it raises daily_done and
    // best_streak; an achievement measuring those can then unlock in this same pass. The single
    // save after both covers everything.
    evaluate_match(info, won, mode_text);
    check_achievements();
    save_data();
    changed.emit();
}

void Progress::on_event(const std::string& name, const eng::Dictionary& data) {
    // An event that says it was not the human's is ignored entirely; one without the "human" key
    // counts.
    if (data.has("human") && !data.get("human").truthy()) return;
    if (name == "goal") {
        bump("goals", 1);
        ++match_goals_;
    } else if (name == "pocket") {
        bump("pockets", 1);
    } else if (name == "bomb_pass") {
        bump("bomb_passes", 1);
    } else if (name == "lap") {
        bump("laps", 1);
    }
    // daily_def rolls the day first, so an event just after midnight counts for the new day's
    // challenge.
    const DailyInfo& row = daily_def();
    if (row.type == "event" && row.event == name) advance_daily(1);
    check_achievements();
    save_data();
    changed.emit();
}

// ---------------------------------------------------------------- the daily challenge

void Progress::roll_daily() {
    const std::string now = today();
    // Tests for a different date, not a later one, so a clock set back also gets that day's own
    // challenge.
    if (record_.daily.date == now) return;
    // A date text that cannot be read picks the row of day 0, so there is always a challenge.
    const auto day = day_number(now);
    const DailyInfo& row = DAILY[size_t(daily_row_for_day(day.value_or(0)))];
    // The new date is stored before saving and emitting. A listener of `changed` that asks for the
    // daily state comes back here, finds today's date and returns, which ends the recursion.
    record_.daily = DailyState{now, std::string(row.id), 0, false};
    // A clock set back to a day already completed must not open that day again (a second paint, a second
    // completion sound): it starts done.
    if (contains(record_.daily_done_dates, now)) {
        record_.daily.done = true;
        record_.daily.progress = daily_goal_of(row);
    }
    save_data();
    changed.emit();
}

const DailyInfo& Progress::daily_def() {
    // Rolls before looking up the id. An id that the table does not know, as a loaded file may
    // hold, falls back to the first row, so callers always get a valid one.
    roll_daily();
    if (auto row = daily_row_of(record_.daily.id)) return DAILY[size_t(*row)];
    return DAILY[0];
}

int64_t Progress::daily_progress() {
    // This is why the daily getters are not const: a read on a new day replaces the state, saves
    // and emits.
    roll_daily();
    return record_.daily.progress;
}

int Progress::daily_goal() {
    return daily_goal_of(daily_def());
}

bool Progress::daily_done() {
    roll_daily();
    return record_.daily.done;
}

int Progress::streak() const {
    return daily_streak(record_.daily_done_dates, today());
}

bool Progress::daily_paint_unlocked(const std::string& paint_id) const {
    // Counts completed dates in total, not in a row, so a broken streak takes no paint away. An id
    // without a row stays locked.
    for (const DailyPaintInfo& p : DAILY_PAINTS)
        if (p.id == paint_id) return daily_total() >= p.need;
    return false;
}

void Progress::evaluate_match(const eng::Dictionary& info, bool won, const std::string& mode_text) {
    const DailyInfo& row = daily_def();
    // An empty filter accepts any match. Only "play", "win" and "win_mode" use these filters, and
    // row.mode has to be lower case because mode_text is.
    auto filters_hold = [&] {
        if (!row.table.empty() && info.get_string("table_id") != row.table) return false;
        if (!row.car.empty() && info.get_string("car_id") != row.car) return false;
        if (!row.mode.empty() && mode_text.find(row.mode) == std::string::npos) return false;
        return true;
    };
    const std::string_view type = row.type;
    if (type == "play") {
        if (filters_hold()) advance_daily(1);
    } else if (type == "win" || type == "win_mode") {
        if (won && filters_hold()) advance_daily(1);
    } else if (type == "knockouts") {
        const double ko = info.get_real("knockouts", 0.0);
        // Limited to 0..1e9 before the cast, and 2.9 counts as 2. An infinite or NaN value becomes
        // 0, which advance_daily ignores.
        advance_daily(std::isfinite(ko) ? int64_t(std::clamp(ko, 0.0, 1e9)) : 0);
    } else if (type == "win_no_boost") {
        if (won && !info.get_bool("used_boost", true)) advance_daily(1);
    } else if (type == "win_fast") {
        // A missing duration reads as 9999 seconds, so it passes only a limit that high.
        if (won && info.get_real("duration", 9999.0) <= row.value) advance_daily(1);
    } else if (type == "win_scale") {
        if (won && table_scale() >= 1.49) advance_daily(1);
    }
}

void Progress::advance_daily(int64_t amount) {
    // Stops at `done`, so a challenge is completed and announced once however many events follow.
    // Saving is left to on_match_end and on_event.
    if (amount <= 0 || record_.daily.done) return;
    const int goal = daily_goal();
    record_.daily.progress += amount;
    if (record_.daily.progress >= goal) complete_daily();
}

void Progress::complete_daily() {
    const int goal = daily_goal();
    // Cuts any overshoot: with a goal of 5, progress 3 and 4 more knockouts the count reaches 7
    // and is stored as 5.
    record_.daily.progress = goal;
    record_.daily.done = true;
    const std::string now = today();
    const bool new_date = !contains(record_.daily_done_dates, now);
    // The date has to be in the list before streak() and daily_total() are asked below, so both
    // include today. It is added once only, because daily_total is the length of this list.
    if (new_date) record_.daily_done_dates.push_back(now);
    bump("daily_done", 1);
    const int run = streak();
    record_.counters["best_streak"] = std::max(double(run), counter("best_streak"));
    // A date that was already listed did not raise the total, so it announces no paint a second
    // time.
    const DailyPaintInfo* paint = new_date ? daily_paint_reached_at(daily_total()) : nullptr;

    const std::string days = run == 1 ? tr("dag") : tr("dagen");
    std::string line = tr("Reeks: %d %s");
    // Each placeholder is found by its own text, so a translation may put them in another order. A
    // run of 4 gives "Reeks: 4 dagen".
    if (size_t at = line.find("%d"); at != std::string::npos) line.replace(at, 2, std::to_string(run));
    if (size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, days);
    toast(tr("DAGELIJKSE UITDAGING GEHAALD!"), line, eng::Color::hex(0xffd21f), "star");
    if (paint)
        toast(tr("NIEUWE LAK") + ": " + tr(std::string(paint->name)),
              tr("Te vinden in de garage onder KLEUR"), eng::Color::hex(0xff4fa3), "circle");
    play("daily_done");
    // Listeners run before the caller has saved, but the record in memory is already complete.
    daily_completed.emit();
}

// ---------------------------------------------------------------- achievements and records

double Progress::measure(const std::string& name) const {
    // These three names are worked out from the lists; any other name is a counter. The "_all"
    // forms give 1 or 0, to be compared with a threshold like any other measure.
    if (name == "tables_won") return double(record_.tables_won.size());
    if (name == "tables_won_all") return record_.tables_won.size() >= TABLES.size() ? 1.0 : 0.0;
    if (name == "cars_played_all") return record_.cars_played.size() >= CARS.size() ? 1.0 : 0.0;
    return counter(name);
}

void Progress::check_achievements() {
    for (const AchievementInfo& a : ACHIEVEMENTS) {
        const std::string id(a.id);
        // An entry in `unlocked`, also one loaded from the file, keeps an achievement from being
        // announced again.
        if (record_.unlocked.count(id)) continue;
        if (measure(std::string(a.measure)) < a.threshold) continue;
        // Recorded before the toast and the signal, so a listener already finds it unlocked. One
        // pass can unlock several.
        record_.unlocked[id] = deps_.clock.unix_time ? deps_.clock.unix_time() : eng::Clock::unix_time();
        toast(tr("PRESTATIE") + ": " + tr(std::string(a.name)), tr(std::string(a.desc)), a.color,
              std::string(a.shape));
        play("achievement");
        achievement_unlocked.emit(id);
    }
}

bool Progress::is_unlocked(const std::string& id) const {
    return record_.unlocked.count(id) > 0;
}

int Progress::unlocked_count() const {
    int n = 0;
    for (const AchievementInfo& a : ACHIEVEMENTS)
        if (record_.unlocked.count(std::string(a.id))) ++n;
    return n;
}

std::pair<int, int> Progress::achievement_progress(const AchievementInfo& a) const {
    const std::string m(a.measure);
    if (m == "tables_won_all") return {int(record_.tables_won.size()), int(TABLES.size())};
    if (m == "cars_played_all") return {int(record_.cars_played.size()), int(CARS.size())};
    // Shown in minutes: 5400 seconds of play is 90, and the threshold is divided by 60 to match.
    if (m == "play_time") return {int(whole_seconds(counter("play_time")) / 60), int(a.threshold / 60)};
    // Capped at the threshold and rounded down: 130 of 100 shows as 100 of 100, and 2.9 as 2.
    const double v = std::min(measure(m), a.threshold);
    return {int(std::max(0.0, std::floor(v))), int(a.threshold)};
}

std::vector<std::pair<std::string, std::string>> Progress::records() const {
    auto whole = [this](const char* key) { return std::to_string(whole_seconds(std::floor(counter(key)))); };
    std::string fastest = "-";
    // No timed win yet shows as "-". A win of 75.8 seconds is cut to 75 and shown as "1:15".
    if (counter("fastest_win") > 0) {
        const int64_t s = whole_seconds(counter("fastest_win"));
        char buf[48];
        std::snprintf(buf, sizeof buf, "%lld:%02lld", (long long)(s / 60), (long long)(s % 60));
        fastest = buf;
    }
    const int64_t played = whole_seconds(counter("play_time"));
    std::string hours = tr("%d:%02d uur");
    {
        char minutes[8];
        // Minutes left after the full hours: 7384 seconds is 2 hours and 184 seconds, thus "03",
        // which gives "2:03 uur".
        std::snprintf(minutes, sizeof minutes, "%02lld", (long long)(played % 3600 / 60));
        hours = fill_int(hours, played / 3600);
        if (size_t at = hours.find("%02d"); at != std::string::npos) hours.replace(at, 4, minutes);
    }
    return {
        {"SNELSTE OVERWINNING", fastest},           {"MEESTE KO'S IN 1 WEDSTRIJD", whole("best_ko_match")},
        {"LANGSTE DAGREEKS", whole("best_streak")}, {"TOTALE SPEELTIJD", hours},
        {"AUTO'S PLOFRAND", whole("knockouts")},    {"DOELPUNTEN", whole("goals")},
    };
}

// ---------------------------------------------------------------- notifications

void Progress::toast(const std::string& title, const std::string& line, eng::Color color,
                     const std::string& shape) {
    // Works before Progress is in the tree too: the column is made in the constructor and holds
    // its queue until it can show it.
    toasts_->push(Toast{title, line, color, shape});
}

}  // namespace pf
