// Hit effects: what a ram between two cars sets off (star, sound, dent, debris, camera shake, rumble),
// decided by plain rules so they can be checked without a scene. The scene's side is in Arena.
#pragma once

#include <memory>
#include <string>

#include "engine/mesh/mesh_data.h"
#include "engine/render/material.h"
#include "game/core/match_event.h"

namespace pf {

struct HitPlan {
    bool star = false;                   // impact star at the midpoint
    MatchEvent sound = MatchEvent::Hit;  // Hit or HitHeavy
    double damage = 0.0;                 // dent for the hit car; 0 = none (and no debris)
    bool debris = false;
    bool feedback = false;  // shake and rumble: only when a human's car is involved
    double shake_add = 0.0;
    double rumble_weak = 0.0, rumble_strong = 0.0, rumble_seconds = 0.0;
    int phone_ms = 0;
};

constexpr double STAR_MIN_STRENGTH = 2.5;
constexpr double HEAVY_MIN_STRENGTH = 7.0;
constexpr double DENT_MIN_STRENGTH = 6.0;

HitPlan plan_hit(double strength, bool human_involved);

// Pieces a hit throws: strength / 4 within 1..4 (quality 0-1) or 1..6 (2-3), then no more than the cap
// (10 or 24) leaves beside the live pieces. 0 or less: none.
int debris_pieces(double strength, int quality, int live);
int debris_cap(int quality);

// The size an impact star grows to.
double star_size(double strength);

// A flat nine-pointed star in x-y: 18 triangles fanning out from the centre.
eng::MeshData star_mesh_data();
// The star's look: unlit yellow turned to the camera, drawn over everything.
std::shared_ptr<const eng::Material> star_material();

}  // namespace pf
