// The match camera's screen effects: a far depth-of-field blur and a warm vignette over the 3D view.
#include <memory>

#include "engine/mesh/primitives.h"
#include "engine/render/camera_3d.h"
#include "engine/render/label_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/particle_bridge.h"
#include "engine/render/render_world.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/arena_mode.h"
#include "game/match/car.h"
#include "game/match/car_horn_emote.h"
#include "game/match/hit_effects.h"
#include "game/match/match_render.h"
#include "game/match/powerups.h"
#include "game/match/skid_marks.h"

namespace pf {

void Arena::_setup_graphics() {
    // Dust, flames, snow, confetti and the wind's leaves are drawn only once the tree's emitters are watched.
    if (MatchRender::of(*tree()).renderer) tree()->ext<eng::ParticleBridge>().attach(*tree());
    if (table_)
        if (auto* env = table_->find_child_of_type<eng::WorldEnvironment>()) {
            eng::Environment& e = env->environment();
            e.dof_far = true;
            e.dof_far_begin = glm::length(camera->position()) + 5.5f;
            e.dof_far_transition = 7.0f;
            e.dof_amount = 0.07f;
            // A warm darkening toward the window's corners, under the display.
            e.vignette = true;
            e.vignette_color = eng::Color(0.16f, 0.07f, 0.02f, 0.42f);
            e.vignette_begin = 0.62f;
            e.vignette_radius = 0.7778175f;  // from the centre to (1.05, 1.05)
        }
}

void Arena::_prewarm_graphics() {
    eng::Renderer* renderer = MatchRender::of(*tree()).renderer;
    if (!renderer || !is_inside_tree()) return;
    Game* g = game();
    if (g) _prewarmed_quality = g->settings().quality;
    // What joins the table later in the round, with the looks it will have then: every pickup, the ice
    // and honey patches, a car's skid marks.
    eng::SceneTree later;
    MatchRender::of(later).renderer = renderer;
    eng::Node& root = *later.root();
    // A challenge without power-ups meets neither the pickups nor the patches their use leaves.
    if (!g || !g->challenge_mod("no_powerups", false).as_bool()) {
        for (const char* kind : Powerups::KINDS) root.add_child(Powerups::build_visual(kind));
        for (const char* kind : {"ice", "honey"})
            Powerups::spawn_zone(root, kind, eng::Vec3(0.0f), 1.0, 1.0, nullptr);
    }
    root.add<SkidMarks>()->set_mesh(eng::make_mesh(eng::quad_mesh()));
    // And what a ram and a horn put over everything: the impact star and the horn's bubble.
    root.add<eng::MeshInstance3D>("ImpactStar", eng::make_mesh(star_mesh_data()), star_material());
    root.add<CarHornEmote>()->pop(0, eng::Color(1, 1, 1));
    // A shield's bubble, and labels in the world (a gate's number) and over everything (a timer): the
    // labels made while the round starts are drawn only from its second frame on.
    root.add_child(Car::make_shield_bubble(1.0f));
    root.add<eng::Label3D>("Label", "1");
    root.add<eng::Label3D>("LabelOver", "1")->set_no_depth_test(true);
    if (auto* mode = dynamic_cast<ArenaMode*>(mode_ctrl)) mode->add_look_samples(root);
    renderer->prewarm(tree()->ext<eng::RenderWorld>(), &later.ext<eng::RenderWorld>());
}

void Arena::_prewarm_if_quality_changed() {
    Game* g = game();
    if (g && _prewarmed_quality >= 0 && _prewarmed_quality != g->settings().quality) _prewarm_graphics();
}

}  // namespace pf
