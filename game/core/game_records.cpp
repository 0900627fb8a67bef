// Match records, unlocks and the hand-over of finished matches and in-match events to Progress.
#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"

namespace pf {

// Books a finished match in the record, works out which cars it unlocked and hands a report to the
// Progress node. The cars unlocked before the match must be known before the statistics change,
// since the new unlocks are the difference between the two states. The record is saved before
// Progress is told. The look-ups at the end find the service nodes by name under the root, and
// callers handle a null result.
std::vector<std::string> Game::record_match(bool player_won, const std::string& table_id) {
    std::vector<std::string> before = match_.unlock_snapshot;
    // An empty snapshot is filled here from the record, before add_stat below can change what is
    // unlocked.
    if (before.empty())
        for (const CarInfo& c : CARS)
            if (record_.is_unlocked(std::string(c.id))) before.emplace_back(c.id);

    record_.add_stat("matches");
    if (player_won) {
        record_.add_stat("wins");
        if (std::find(record_.tables_won.begin(), record_.tables_won.end(), table_id) ==
            record_.tables_won.end())
            record_.tables_won.push_back(table_id);
        // Follows the length of the list, in which a table appears once. A second win on the same
        // table raises "wins" but not this.
        record_.stats["tables_won"] = int64_t(record_.tables_won.size());
    }
    save_progress();

    // The list is rebuilt for each match, so unlocks from an earlier one don't show up again.
    match_.new_unlocks.clear();
    for (const CarInfo& c : CARS) {
        std::string id(c.id);
        if (record_.is_unlocked(id) && std::find(before.begin(), before.end(), id) == before.end())
            match_.new_unlocks.push_back(id);
    }
    if (ProgressService* progress = progress_service())
        progress->on_match_end(match_report(player_won, table_id));
    return match_.new_unlocks;
}

eng::Dictionary Game::match_report(bool player_won, const std::string& table_id) const {
    return eng::Dictionary{
        {"mode", setup_.mode},
        {"table_id", table_id},
        {"won", player_won},
        {"knockouts", match_.match_knockouts},
        {"falls", match_.match_falls},
        {"duration", match_.match_elapsed},
        {"used_boost", match_.match_used_boost},
        {"car_id", setup_.player_car_id()},
        {"multi_mode", setup_.mode == "multi" ? setup_.multi_mode : std::string()},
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
    // The cast gives null both when there is no such child and when it has another type, so one
    // test covers both.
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
    // Without the remote service, the device number alone decides.
    return is_remote_device_id(device);
}

}  // namespace pf
