// Makes the hazard behaviour the table builder names ("acorn_drop", "wasp", ...) as a node of that name.
#pragma once

#include <memory>
#include <string>

#include "game/world/hazards/hazard_base.h"

namespace pf {

// nullptr for a behaviour that is none of the thirteen.
std::unique_ptr<HazardBase> make_hazard(const std::string& behaviour, const std::string& name);

}  // namespace pf
