/*
 * Turns a behaviour name into a newly built hazard through a fixed table of maker lambdas and
 * gives the node the caller's name. The result belongs to the caller and is not yet in a tree;
 * since _setup waits for tree entry, fields such as a slip patch's kind can still be set first.
 */
#include "game/world/hazards/hazard_factory.h"

#include <functional>
#include <map>

#include "game/world/hazards/acorn_drop.h"
#include "game/world/hazards/balloons.h"
#include "game/world/hazards/bubbles.h"
#include "game/world/hazards/carousel.h"
#include "game/world/hazards/cracker.h"
#include "game/world/hazards/cream_patch.h"
#include "game/world/hazards/duck.h"
#include "game/world/hazards/nut_roller.h"
#include "game/world/hazards/slip_patch.h"
#include "game/world/hazards/vise.h"
#include "game/world/hazards/wasp.h"
#include "game/world/hazards/wind_gusts.h"
#include "game/world/hazards/xmas_ornaments.h"

namespace pf {

std::unique_ptr<HazardBase> make_hazard(const std::string& behaviour, const std::string& name) {
    using Make = std::function<std::unique_ptr<HazardBase>()>;
    // Built on the first call and kept. It stores makers, not hazards, so two calls with one
    // behaviour give two separate nodes.
    static const std::map<std::string, Make> makers = {
        {"acorn_drop", [] { return std::make_unique<AcornDrop>(); }},
        {"nut_roller", [] { return std::make_unique<NutRoller>(); }},
        {"xmas_ornaments", [] { return std::make_unique<XmasOrnaments>(); }},
        {"balloons", [] { return std::make_unique<Balloons>(); }},
        {"cracker", [] { return std::make_unique<Cracker>(); }},
        {"bubbles", [] { return std::make_unique<Bubbles>(); }},
        {"carousel", [] { return std::make_unique<Carousel>(); }},
        {"duck", [] { return std::make_unique<Duck>(); }},
        {"vise", [] { return std::make_unique<Vise>(); }},
        {"wasp", [] { return std::make_unique<Wasp>(); }},
        {"cream_patch", [] { return std::make_unique<CreamPatch>(); }},
        {"slip_patch", [] { return std::make_unique<SlipPatch>(); }},
        {"wind_gusts", [] { return std::make_unique<WindGusts>(); }},
    };
    auto it = makers.find(behaviour);
    if (it == makers.end()) return nullptr;
    auto hazard = it->second();
    // Replaces the constructor's default name, and does so before tree entry, when HazardBase
    // hashes path() for its seed.
    hazard->set_name(name);
    return hazard;
}

}  // namespace pf
