// The two dark, fading ribbons a car leaves behind its rear wheels while it slides or boosts. The car
// feeds one pair of wheel points per physics step (or a break while airborne); the marks age, fade over
// LIFETIME seconds and rebuild their mesh once per update. The mesh lives in world space.
#pragma once

#include <array>
#include <deque>

#include "engine/core/math.h"
#include "engine/mesh/ribbon_builder.h"
#include "engine/render/mesh_instance_3d.h"

namespace pf {

class SkidMarks : public eng::MeshInstance3D {
  public:
    static constexpr int MAX_POINTS = 140;
    static constexpr int MAX_POINTS_LOW = 80;
    static constexpr double LIFETIME = 6.0;
    static constexpr float WIDTH = 0.13f;  // half width of a ribbon
    static constexpr float HEIGHT = 0.012f;
    static constexpr float SPACING = 0.18f;
    static constexpr float MAX_GAP = 1.5f;
    static constexpr double LOW_QUALITY_STEP = 0.05;
    static constexpr float ALPHA = 0.8f;
    static inline const eng::Color COLOR{0.12f, 0.07f, 0.04f, 1.0f};

    struct Point {
        eng::Vec3 pos{0.0f};
        eng::Vec3 side{1, 0, 0};
        double age = 0.0;
        bool marking = false;
        bool is_break = false;
    };
    using Track = std::deque<Point>;

    SkidMarks();

    // One sample for both rear wheels, once per physics step while grounded.
    void add_points(const eng::Vec3& left, const eng::Vec3& right, const eng::Vec3& side, bool marking);
    // The car is in the air (or pocketed): closes the ribbons at their last marking point.
    void add_break();
    // One update with the frame's duration (also what the per-frame callback does).
    void update(double dt);

    // The graphics quality the limits follow; -1 reads Game's setting.
    int quality = -1;

    const Track& track(int i) const { return tracks_[size_t(i)]; }
    const eng::RibbonBuilder& ribbon() const { return ribbon_; }
    bool has_surface() const { return has_surface_; }

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    int effective_quality() const;
    void add_sample(Track& track, const Point& p);
    void rebuild();

    std::array<Track, 2> tracks_;
    double accumulated_ = 0.0;
    bool has_surface_ = false;
    eng::RibbonBuilder ribbon_;
};

}  // namespace pf
