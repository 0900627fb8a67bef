// The vocabulary the code-built car designs are written in: each design is a list of rows, one call per
// part, in the car's frame (tyres on y = 0, front at -z). Only the car model files use it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/node3d.h"
#include "game/world/car_models.h"

namespace pf {

// A surface look: a fixed colour, or the car's paint when `paint` is set.
struct Shade {
    uint32_t rgb = 0xffffff;
    float roughness = 0.6f;
    float emission = 0.0f;
    float metalness = 0.0f;
    bool paint = false;
};

inline constexpr Shade PAINT{0, 0.45f, 0.0f, 0.0f, true};
inline constexpr Shade GLASS{0x1b2433, 0.15f, 0.0f, 0.2f};
inline constexpr Shade DARK{0x23262d, 0.8f};
inline constexpr Shade WHITE{0xf4f1ea, 0.5f};
inline constexpr Shade LAMP{0xfff1c4, 0.3f, 1.2f};
inline constexpr Shade TAIL{0xff4030, 0.4f, 0.8f};

// Adds a design's parts to a plain node. A pair stands once at +x and once mirrored at -x.
class BodyBuilder {
  public:
    BodyBuilder(eng::Node3D& body, const eng::Color& paint) : body_(body), paint_(paint) {}

    void box(const eng::Vec3& size, const eng::Vec3& centre, const Shade& shade,
             const eng::Vec3& turn = eng::Vec3(0.0f));
    void box_pair(const eng::Vec3& size, const eng::Vec3& centre, const Shade& shade,
                  const eng::Vec3& turn = eng::Vec3(0.0f));
    // A cylinder along its own y axis, turned like a box: (90, 0, 0) lays it along z, (0, 0, 90) along x.
    void cyl(float top_radius, float bottom_radius, float height, const eng::Vec3& centre, const Shade& shade,
             const eng::Vec3& turn = eng::Vec3(0.0f), int sides = 10);
    void cyl_pair(float top_radius, float bottom_radius, float height, const eng::Vec3& centre,
                  const Shade& shade, const eng::Vec3& turn = eng::Vec3(0.0f), int sides = 10);
    // Two head lamps at the front and two tail lamps at the rear, `half_spacing` either side of the middle.
    void lamps(float height, float distance, float half_spacing);

    eng::MaterialRef material(const Shade& shade) const;

  private:
    eng::Node3D& body_;
    eng::Color paint_;
};

using DesignFn = void (*)(BodyBuilder&);

struct Design {
    std::string_view id;
    WheelLayout wheels;
    DesignFn body;
};

// The designs of the four first cars and of the six that come with unlocks.
void design_rally(BodyBuilder& b);
void design_pickup(BodyBuilder& b);
void design_buggy(BodyBuilder& b);
void design_van(BodyBuilder& b);
void design_monster(BodyBuilder& b);
void design_schoolbus(BodyBuilder& b);
void design_icecream(BodyBuilder& b);
void design_tractor(BodyBuilder& b);
void design_firetruck(BodyBuilder& b);
void design_taxi(BodyBuilder& b);

// Nothing for an id without a design.
const Design* find_design(std::string_view car_id);

}  // namespace pf
