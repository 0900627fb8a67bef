/*
 * Keeps the current flag on the item, so a camera chosen before it has a world is registered on
 * entering the tree.
 */
#include "engine/render/camera_3d.h"

namespace eng {

void Camera3D::make_current() {
    if (world()) world()->make_current(&item());
    item().current = true;
}

void Camera3D::_enter_tree() {
    RenderNode3D::_enter_tree();
    if (item().current && world()) world()->make_current(&item());
}

}  // namespace eng
