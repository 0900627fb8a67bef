// The update checker: a service under the root that, once per run, asks the update server whether a
// newer version exists and, when one does, shows the update notice the first time the main menu is the
// current screen. It runs while the game is paused; the request moves on in its own polled network
// context, so the frame never waits. Left out in the web build and in runs without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/node.h"
#include "game/screens/update_answer.h"

namespace eng {
class HttpGet;
class NetContext;
}  // namespace eng

namespace pf {

class Game;
class UpdateNotice;

class UpdateCheck : public eng::Node {
  public:
    static constexpr const char* NODE_NAME = "UpdateCheck";
    static constexpr double TIMEOUT = 6.0;
    static constexpr size_t BODY_CAP = 64 * 1024;
    static constexpr const char* ENV = "PF_UPDATE_URL";

    // What the checker asks of the rest of the game; `system` fills it for a real run.
    struct Deps {
        bool enabled = true;
        std::string address;  // the document's address, before the time is added
        std::string current_version = "0";
        std::string platform_key;
        std::function<int64_t()> unix_time;
        std::function<std::string()> current_screen;  // the current screen's name
        std::function<std::string()> locale;
        std::function<bool(const std::string&)> open_url;
        std::function<void()> ensure_focus;
        double timeout = TIMEOUT;
        static Deps system(Game& game);
    };

    enum class State { Idle, Waiting, Nothing, Pending, Shown, Closed };

    explicit UpdateCheck(Deps deps);
    ~UpdateCheck() override;

    // The build's version text, "0" when it has none.
    static std::string current_version();
    // UPDATE_URL, the address this build asks.
    static std::string built_in_address();

    State state() const { return state_; }
    const std::optional<UpdateInfo>& latest() const { return latest_; }
    UpdateNotice* notice() const { return notice_; }
    // The address the request went to ("" before one was sent).
    const std::string& requested() const { return requested_; }

  protected:
    void _ready() override;
    void _process(double dt) override;

  private:
    void start();
    void take_answer();
    void try_show();
    void closed();

    Deps deps_;
    State state_ = State::Idle;
    std::unique_ptr<eng::NetContext> net_;
    std::unique_ptr<eng::HttpGet> get_;
    std::optional<UpdateInfo> latest_;
    std::string requested_;
    bool shown_ = false;
    bool started_ = false;
    UpdateNotice* notice_ = nullptr;
};

}  // namespace pf
