// NetCarInput: the source of a LAN client's car on the host: the latest input its player sent. The values
// come from another machine, so they are checked again here: a steer or throttle that is no finite number
// drives as 0, and the horn is a press counter whose first reading is only the starting point.
#pragma once

#include <cstdint>
#include <optional>

#include "game/match/car_input_source.h"

namespace eng {
class Dictionary;
}

namespace pf {

class NetCarInput : public CarInputSource {
  public:
    // The input of the car's player from the game's LAN service; none there is no input (the car coasts).
    CarCommand next_command(const Car& car) override;

    // One step's command from a player's latest input ("s", "th", "b", "h"; an empty one when none came).
    CarCommand read(const eng::Dictionary& in);

  private:
    // Presses counted before this car's first reading were played by the cars of earlier rounds.
    std::optional<int64_t> horn_seen_;
};

}  // namespace pf
