// The live 3D view behind a menu: a full-screen off-screen view over the warm backdrop, holding the
// screen's own scene and a camera the screen moves every frame.
#pragma once

#include <memory>

namespace eng {
class Camera3D;
class Node3D;
}  // namespace eng

namespace eng::ui {
class Control;
}

namespace pf {

struct MenuView {
    eng::Node3D* scene = nullptr;
    eng::Camera3D* camera = nullptr;
};

// Lays the backdrop and the view into `parent` (both filling it) and puts `scene` into the view, with a
// current camera of that field of view added to it.
MenuView add_menu_view(eng::ui::Control& parent, std::unique_ptr<eng::Node3D> scene, float fov_degrees);

}  // namespace pf
