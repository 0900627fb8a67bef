// Hands the code-built car bodies, turntable and tables to the UI kit, whose 3D previews (menus, lobby,
// garage, table cards) would otherwise show plain stand-ins. The kit cannot depend on this folder.
#pragma once

namespace eng {
class Renderer;
}

namespace pf {

void install_world_builders(eng::Renderer* renderer);

}  // namespace pf
