// The power-up kinds as one table: the id that travels in pickups and LAN snapshots, the banner at
// pick-up, the label of the running power-up's panel, how long it runs, the sound it makes when taken and
// how its pickup looks. Pickups, car effects and the display all read this table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/match_event.h"

namespace pf {

enum class PowerupKind : uint8_t { Battery, Magnet, Ice, Bubble, Honey, Fan, Feather, Tires };

enum class PowerupLook : uint8_t {
    Furnished,  // the table builder's own pickup
    Bubble,     // a cyan bubble holding the kind's icon
};

struct PowerupInfo {
    PowerupKind kind;
    const char* id;
    std::string_view name;  // translation key; "" for none
    std::string_view hud;   // "" for none (an instant kind)
    double duration;        // seconds; 0 for an instant kind
    MatchEvent sound;
    PowerupLook look;
};

// In the order of the kind enum. Host and clients draw kinds by their position here: keep the order.
inline constexpr std::array<PowerupInfo, 8> POWERUPS{{
    {PowerupKind::Battery, "battery", "BOOST VOL!", "", 0.0, MatchEvent::Powerup, PowerupLook::Furnished},
    {PowerupKind::Magnet, "magnet", "MAGNEET!", "MAGNEET", 4.0, MatchEvent::Powerup, PowerupLook::Furnished},
    {PowerupKind::Ice, "ice", "IJSBLOKJE!", "IJS", 3.0, MatchEvent::Powerup, PowerupLook::Bubble},
    {PowerupKind::Bubble, "bubble", "ZEEPBEL!", "ZEEPBEL", 8.0, MatchEvent::Powerup, PowerupLook::Bubble},
    {PowerupKind::Honey, "honey", "HONING!", "HONING", 0.0, MatchEvent::Powerup, PowerupLook::Bubble},
    {PowerupKind::Fan, "fan", "VENTILATOR!", "VENTILATOR", 0.0, MatchEvent::Powerup, PowerupLook::Bubble},
    {PowerupKind::Feather, "feather", "VEERTJE!", "VEERTJE", 2.0, MatchEvent::Powerup, PowerupLook::Bubble},
    {PowerupKind::Tires, "tires", "SUPERBANDEN!", "SUPERBANDEN", 5.0, MatchEvent::Powerup,
     PowerupLook::Bubble},
}};

static_assert([] {
    for (size_t i = 0; i < POWERUPS.size(); ++i)
        if (size_t(POWERUPS[i].kind) != i) return false;
    return true;
}());

constexpr const PowerupInfo& powerup_info(PowerupKind kind) {
    return POWERUPS[size_t(kind)];
}

// The boundary from text (a pickup's kind, a peer's snapshot): the row of `id`, or null for no kind.
constexpr const PowerupInfo* find_powerup(std::string_view id) {
    for (const PowerupInfo& p : POWERUPS)
        if (id == p.id) return &p;
    return nullptr;
}

constexpr bool is_timed(const PowerupInfo& p) {
    return p.duration > 0.0;
}

}  // namespace pf
