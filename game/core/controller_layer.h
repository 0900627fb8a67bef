// The controller layer: the stored controller tables, the last controller used (for vibration and the
// back request) and the controller set-up overlay that asks an unknown controller for its buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/core/pad_tables.h"

namespace pf {

class ControllerLayer : public PadTables {
  public:
    int last_joy_device = -1;
    int64_t last_joy_time_ms = 0;

    bool pad_setup_open = false;
    double pad_setup_countdown = 0.0;
    // Makes the overlay for a device (built in its own file); the overlay calls `finished` once when it
    // closes.
    std::function<std::unique_ptr<eng::Node>(int device, std::function<void()> finished)> pad_setup_factory;

    // A legacy PlayStation layout was recognised; carries the notice to show.
    eng::Signal<std::string> pad_layout_changed;
};

}  // namespace pf
