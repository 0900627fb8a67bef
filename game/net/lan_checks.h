// What a host or a client keeps of a peer's message: only the keys it knows, each of the kind it expects and
// within its range. Everything from the network passes through here before it reaches the game, so a broken
// or hostile peer can neither put NaN into physics nor grow the room's records.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace pf {

class LanChecks {
  public:
    LanChecks() = delete;

    // The input of a client: "s" and "th" finite and within -1..1 (anything else 0), "b" a boolean, "h" a
    // whole number (0 when it is none); every other key dropped. Keys in the order of the message.
    static eng::Dictionary input(const eng::Dictionary& in);

    // A car's customisation: only its own keys, each of its kind and in its range; a key outside both is left
    // out (it means the default), never clamped into a look the player did not choose.
    static eng::Dictionary custom(const eng::Variant& in);

    // The name a joiner gets: blanks cut, control characters dropped, capitals, at most 12 characters; "" and
    // "SPELER" become "P" and the player id plus one.
    static std::string player_name(const eng::Variant& name, int pid);

    // A car state of a snapshot: 13 reals, an integer of flags and a text, every real finite.
    static bool car_state(const eng::Variant& v);
    // The body numbers of a snapshot: seven finite reals per body.
    static bool body_numbers(const eng::Variant& v);
    // A whole snapshot as the client buffers it: "ts" finite, "c" car states, "b" body numbers, "pu" and "z"
    // arrays.
    static bool snapshot(const eng::Dictionary& s);
};

}  // namespace pf
