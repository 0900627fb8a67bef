// The platform for tools and benchmarks: the game's files go to a scratch folder that is removed again, and
// no controller, vibration or system locale is touched, so a run never changes a player's settings or progress.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/input_map.h"
#include "game/core/game_platform.h"

namespace pf {

class ScratchPlatform : public GamePlatform {
  public:
    // `tag` names the scratch folder (with the process id) so parallel runs never share one.
    explicit ScratchPlatform(const std::string& tag);
    ~ScratchPlatform() override;

    // A clock that stands at 0 makes timings of a benchmark independent of the wall clock.
    bool frozen_clock = false;

    std::string system_language() const override { return "nl"; }
    std::string data_dir() const override { return dir_.string(); }
    int64_t ticks_ms() const override { return frozen_clock ? 0 : GamePlatform::ticks_ms(); }
    void set_frame_cap(int) override {}
    std::vector<ControllerInfo> controllers() const override { return {}; }
    bool controller_connected(int) const override { return false; }
    void install_mapping(const std::string&) override {}
    void start_vibration(int, double, double, double) override {}
    eng::InputMap* action_map() override { return &map_; }
    void set_locale(const std::string&) override {}
    void make_ui_sound_players() override {}

  private:
    std::filesystem::path dir_;
    eng::InputMap map_;
};

}  // namespace pf
