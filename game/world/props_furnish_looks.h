// The code-built looks of the furnishings that have one of their own (the rest show their collision
// shape). Each is one merged mesh "Look" under the item's node, in the item's frame.
#pragma once

#include "engine/scene/node.h"

namespace pf::furnish_look {

void mug(eng::Node& item);
void fruit_bowl(eng::Node& item);
void book(eng::Node& item);
void pencil_cup(eng::Node& item);
void notebook(eng::Node& item);
void ruler(eng::Node& item);
void eraser(eng::Node& item);
void paper(eng::Node& item);
void hammer(eng::Node& item);
void vise_base(eng::Node& item);

}  // namespace pf::furnish_look
