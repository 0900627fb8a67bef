// The controller catcher: the first stage of the input pipeline. It turns raw controller buttons into
// logical ones by the controller's stored table and stored keys into controller confirm/back presses,
// consuming the original so no screen, action or held state ever sees it.
#pragma once

#include <map>
#include <optional>

#include "engine/core/variant.h"
#include "engine/input/input_event.h"
#include "engine/scene/node.h"

namespace pf {

class Game;

inline constexpr const char* MARK_TRANSLATED = "pf_translated";
// On the back key events the game makes itself, so they are not taken for the system's back request.
inline constexpr const char* MARK_BACK_INJECTED = "pf_back";
// The system's back request (a phone's back gesture) arrives as this key.
inline constexpr int BACK_REQUEST_SCANCODE = 270;  // SDL_SCANCODE_AC_BACK

class PadCatcher : public eng::Node {
  public:
    static constexpr const char* NODE_NAME = "PadCatcher";

    explicit PadCatcher(Game& game);

    struct Decision {
        bool consume = false;
        std::optional<eng::InputEvent> inject;  // delivered at once, before any later stage
    };
    // What the catcher does with one event, given the game's tables; pure, for the pipeline and checks.
    static Decision decide(const eng::InputEvent& ev, const Game& game);
    // The logical button a raw one becomes under a table (raw -> logical).
    static int logical_button(const std::map<int, int>& table, int raw);

    // Runs decide and injects; returns whether the event was consumed.
    bool handle(const eng::InputEvent& ev);

  protected:
    void _enter_tree() override;

  private:
    Game& game_;
};

}  // namespace pf
