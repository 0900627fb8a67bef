// Match records, unlocks and the hand-over of finished matches and in-match events to Progress.
#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"

namespace pf {

void Game::add_stat(const std::string& key, int64_t amount) {
    int64_t& count = stats[key];
    // A counter at the largest value stays there instead of wrapping round to negative.
    if (__builtin_add_overflow(count, amount, &count)) count = amount > 0 ? INT64_MAX : INT64_MIN;
}

std::vector<std::string> Game::record_match(bool player_won, const std::string& table_id) {
    std::vector<std::string> before = unlock_snapshot;
    if (before.empty())
        for (const CarInfo& c : CARS)
            if (is_unlocked(std::string(c.id))) before.emplace_back(c.id);

    add_stat("matches");
    if (player_won) {
        add_stat("wins");
        if (std::find(tables_won.begin(), tables_won.end(), table_id) == tables_won.end())
            tables_won.push_back(table_id);
        stats["tables_won"] = int64_t(tables_won.size());
    }
    save_progress();

    new_unlocks.clear();
    for (const CarInfo& c : CARS) {
        std::string id(c.id);
        if (is_unlocked(id) && std::find(before.begin(), before.end(), id) == before.end())
            new_unlocks.push_back(id);
    }
    if (ProgressService* progress = progress_service())
        progress->on_match_end(match_report(player_won, table_id));
    return new_unlocks;
}

eng::Dictionary Game::match_report(bool player_won, const std::string& table_id) const {
    return eng::Dictionary{
        {"mode", mode},
        {"table_id", table_id},
        {"won", player_won},
        {"knockouts", match_knockouts},
        {"falls", match_falls},
        {"duration", match_elapsed},
        {"used_boost", match_used_boost},
        {"car_id", player_car_id()},
        {"multi_mode", mode == "multi" ? multi_mode : std::string()},
    };
}

void Game::progress_event(const std::string& name, const eng::Dictionary& data) {
    if (ProgressService* progress = progress_service()) progress->on_event(name, data);
}

void Game::progress_event(MatchEvent e, const eng::Dictionary& data) {
    progress_event(std::string(event_name(e)), data);
}

ProgressService* Game::progress_service() const {
    if (!tree()) return nullptr;
    return dynamic_cast<ProgressService*>(tree()->root()->find_child("Progress", false));
}

NetService* Game::net_service() const {
    if (!tree()) return nullptr;
    return dynamic_cast<NetService*>(tree()->root()->find_child("Net", false));
}

RemoteService* Game::remote_service() const {
    if (!tree()) return nullptr;
    return dynamic_cast<RemoteService*>(tree()->root()->find_child("Remote", false));
}

bool Game::is_remote_device(int device) const {
    if (RemoteService* remote = remote_service()) return remote->is_remote_device(device);
    return is_remote_device_id(device);
}

}  // namespace pf
