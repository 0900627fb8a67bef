// Progress: the global service (a node named "Progress" under the root) that remembers the player's
// long-term record between runs: lifetime counters, cars played, tables won, achievements, the daily
// challenge and its history, and the tutorial flag, in its own file. It hears of play only through
// finished matches (on_match_end) and in-match events (on_event), and announces what is earned in its
// notification column. It runs on while the game is paused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/core/file_warnings.h"
#include "game/core/services.h"
#include "game/progress/achievements_table.h"
#include "game/progress/daily_table.h"
#include "game/progress/progress_record.h"

namespace pf {

class ToastColumn;

// Local date and Unix time from one place, so tests can set the day.
struct ProgressClock {
    std::function<std::string()> today;  // "YYYY-MM-DD", the local date
    std::function<int64_t()> unix_time;  // whole seconds
    static ProgressClock system();
};

// What Progress needs from the rest of the game; each part may be left empty.
struct ProgressDeps {
    std::string file_path;                                     // "" = nothing read or written
    std::function<double()> table_scale;                       // the match's table scale (1.0 when empty)
    std::function<void(const std::string&)> sound;             // a sound event ("achievement", "daily_done")
    std::function<std::string(const std::string&)> translate;  // a text in the player's language
    ProgressClock clock = ProgressClock::system();
};

class Progress : public eng::Node, public ProgressService {
  public:
    static constexpr const char* NODE_NAME = "Progress";
    static constexpr const char* MODE_SELECT = "mode_select";

    explicit Progress(ProgressDeps deps);
    ~Progress() override;

    // ---- the record (fed by Game) ----
    void on_match_end(const eng::Dictionary& info) override;
    void on_event(const std::string& name, const eng::Dictionary& data) override;
    void on_match_start() override;
    double counter(const std::string& key) const;
    void load_data();
    bool save_data();
    void reset_all();
    const ProgressRecord& record() const { return record_; }
    const ProgressLoad& last_load() const { return last_load_; }
    bool tutorial_seen() const { return record_.tutorial_seen; }
    void set_tutorial_seen(bool seen) { record_.tutorial_seen = seen; }
    std::string tutorial_return = MODE_SELECT;
    int match_goals() const { return match_goals_; }

    // ---- the daily challenge ----
    std::string today() const;
    const DailyInfo& daily_def();
    int64_t daily_progress();
    int daily_goal();
    bool daily_done();
    int streak() const;
    int daily_total() const { return int(record_.daily_done_dates.size()); }
    bool daily_paint_unlocked(const std::string& paint_id) const;
    const DailyState& daily_state() const { return record_.daily; }

    // ---- achievements and records ----
    bool is_unlocked(const std::string& id) const;
    // Counts the achievements of the table only: an id no row knows stays in the file but is no badge.
    int unlocked_count() const;
    const std::map<std::string, int64_t>& unlocked() const { return record_.unlocked; }
    std::pair<int, int> achievement_progress(const AchievementInfo& a) const;
    double measure(const std::string& name) const;
    // Six (label, value) pairs; the labels are source texts, translated where they are shown.
    std::vector<std::pair<std::string, std::string>> records() const;

    // ---- notifications ----
    void toast(const std::string& title, const std::string& line,
               eng::Color color = eng::Color::hex(0xffd21f), const std::string& shape = "circle");
    ToastColumn* toasts() const { return toasts_; }

    eng::Signal<> changed;
    eng::Signal<std::string> achievement_unlocked;
    eng::Signal<> daily_completed;

  protected:
    void _enter_tree() override;

  private:
    void roll_daily();
    void evaluate_match(const eng::Dictionary& info, bool won, const std::string& mode_text);
    void advance_daily(int64_t amount);
    void complete_daily();
    void check_achievements();
    void bump(const std::string& key, double amount);
    std::string tr(const std::string& text) const;
    void play(const std::string& sound) const;
    double table_scale() const;

    ProgressDeps deps_;
    ProgressRecord record_;
    ProgressFile file_;
    ProgressLoad last_load_;
    FileWarnings warnings_;
    int match_goals_ = 0;
    bool started_ = false;
    ToastColumn* toasts_ = nullptr;
};

}  // namespace pf
