/*
 * Stacks a menu's 3D background into its parent and hands back raw pointers to the scene and its
 * camera, which the control tree owns.
 */
#include "game/screens/menu_view.h"

#include "engine/render/camera_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/scene/node3d.h"
#include "engine/ui/control.h"
#include "engine/ui/texture_rect.h"
#include "game/core/ui_kit.h"

namespace pf {

MenuView add_menu_view(eng::ui::Control& parent, std::unique_ptr<eng::Node3D> scene, float fov_degrees) {
    // Added before the viewport so that it lies behind the 3D picture.
    parent.add_child(UiKit::backdrop());
    eng::SubViewport* view = UiKit::viewport_3d(parent);
    MenuView made;
    made.scene = static_cast<eng::Node3D*>(view->add_child(std::move(scene)));
    made.camera = made.scene->add<eng::Camera3D>("Camera");
    made.camera->set_perspective(fov_degrees, 0.1f, 200.0f);
    made.camera->make_current();
    return made;
}

}  // namespace pf
