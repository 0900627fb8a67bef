// The victory screen's little 3D scene on the menu set: three books stacked as a podium with a golden cup,
// the winner hopping on top (beside its mate on a team win) and up to three beaten cars around the books,
// the second of them lying on its roof.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node3d.h"

namespace pf {

struct VictoryView;

class VictoryPodium : public eng::Node3D {
  public:
    using CarBuilder = std::function<std::unique_ptr<eng::Node3D>(const std::string& car_id)>;

    static inline const eng::Vec3 CAMERA_FROM{0.0f, 3.6f, 8.2f};
    static inline const eng::Vec3 CAMERA_TO{0.0f, 1.4f, 0.0f};
    static constexpr float CAMERA_FOV = 42.0f;
    static constexpr float WINNER_HEIGHT = 1.35f;
    static constexpr float WINNER_TURN = -25.0f;

    VictoryPodium(const VictoryView& view, const CarBuilder& car);

    eng::Node3D* winner() const { return winner_; }
    eng::Node3D* mate() const { return mate_; }
    eng::Node3D* cup() const { return cup_; }
    // The beaten cars in the order of their places.
    const std::vector<eng::Node3D*>& beaten() const { return beaten_; }
    // Seconds since the scene was built: the winner's hop and sway follow it.
    double time() const { return time_; }

  protected:
    void _process(double dt) override;

  private:
    void build_books();
    void build_cup(const eng::Vec3& at);
    eng::Node3D* place_car(const CarBuilder& car, const std::string& id, const eng::Vec3& at, float turn,
                           float scale, bool on_roof = false);

    eng::Node3D* winner_ = nullptr;
    eng::Node3D* mate_ = nullptr;
    eng::Node3D* cup_ = nullptr;
    std::vector<eng::Node3D*> beaten_;
    double time_ = 0.0;
};

}  // namespace pf
