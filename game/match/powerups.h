// Powerups: the power-up table read by id (for callers holding a kind as text), the look of a pickup and
// the ice and honey patches cars leave on the table. Static operations only; never instanced.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "game/core/powerup_kinds.h"

namespace eng {
class Node;
class Node3D;
}  // namespace eng

namespace pf {

class SurfaceZone;

class Powerups {
  public:
    Powerups() = delete;

    // The kind ids in the table's order; they travel in LAN snapshots.
    static constexpr std::array<const char*, POWERUPS.size()> KINDS = [] {
        std::array<const char*, POWERUPS.size()> ids{};
        for (size_t i = 0; i < POWERUPS.size(); ++i) ids[i] = POWERUPS[i].id;
        return ids;
    }();
    static constexpr int MAX_ZONES = 24;

    static bool is_kind(const std::string& kind);
    // The banner at pick-up (a translation key); "" when the kind has none.
    static std::string name(const std::string& kind);
    // The label of the active power-up's panel; "" when the kind has none.
    static std::string hud_name(const std::string& kind);
    // Seconds of a timed power-up; none for the instant ones.
    static std::optional<double> duration(const std::string& kind);

    // The look of a pickup: a cyan bubble holding the kind's icon.
    static std::unique_ptr<eng::Node3D> build_visual(const std::string& kind);
    // The small model inside the bubble.
    static std::unique_ptr<eng::Node3D> build_icon(const std::string& kind);
    // A patch of `kind` ("ice" or "honey") under `parent`, lying flat on the table at `position`; it lasts
    // `life` seconds. The oldest patch makes way when MAX_ZONES exist already.
    static SurfaceZone* spawn_zone(eng::Node& parent, const std::string& kind, const eng::Vec3& position,
                                   double radius, double life, eng::Node* owner);

    // One shared material per colour, roughness, shading and opacity (two decimals), kept for the run.
    static eng::MaterialRef material(const eng::Color& color, double roughness = 0.35, bool unshaded = false,
                                     double opacity = 1.0);
};

}  // namespace pf
