/*
 * Builds the bomb from simple meshes, a spark emitter and a label, and animates it with short
 * tweens. The parts hang under an inner node with a fixed scale, while pop_in() and jump() scale
 * the outer node, so the two never overwrite each other. The fuse and its spark share a pivot,
 * which set_fuse_fraction() shortens. tick() works on the body and its material alone. Outside a
 * scene tree the tweens are skipped, but the fuse and the label can still be set.
 */
#include "game/match/modes/bomb_model.h"

#include <algorithm>
#include <string>

#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"
#include "engine/render/label_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "game/core/catalog.h"
#include "game/match/modes/mode_base.h"

namespace pf {

BombModel::BombModel() : eng::Node3D("Bomb") {
    inner_ = add<eng::Node3D>("Inner");
    inner_->set_scale(eng::Vec3(INNER_SCALE));

    body_mat_ = ModeBase::mat(eng::Color::hex(0x1d1f27));
    body_mat_->roughness = 0.35f;
    body_mat_->emission_enabled = true;
    body_mat_->emission = eng::Color::hex(0xff3b1f);
    // The glow is switched on but has no strength until tick() raises it.
    body_mat_->emission_energy = 0.0f;
    body_ =
        inner_->add<eng::MeshInstance3D>("Body", eng::make_mesh(eng::sphere_mesh(0.42f, 16, 8)), body_mat_);

    auto* cap =
        inner_->add<eng::MeshInstance3D>("Cap", eng::make_mesh(eng::cylinder_mesh(0.13f, 0.15f, 0.14f)),
                                         ModeBase::mat(eng::Color::hex(0x8b8f99)));
    cap->set_position(eng::Vec3(0, 0.42f, 0));

    pivot_ = inner_->add<eng::Node3D>("FusePivot");
    pivot_->set_position(eng::Vec3(0, 0.48f, 0));
    auto* fuse =
        pivot_->add<eng::MeshInstance3D>("Fuse", eng::make_mesh(eng::cylinder_mesh(0.035f, 0.035f, 0.45f, 8)),
                                         ModeBase::mat(eng::Color::hex(0xd8b46a)));
    // Half the fuse's length of 0.45 puts its lower end on the pivot, so scaling the pivot
    // shortens it from the top. The spark sits at 0.45 and comes down with it: at half a fuse it
    // is 0.225 above the pivot.
    fuse->set_position(eng::Vec3(0, 0.225f, 0));

    eng::EmitterParams spark;
    spark.amount = 14;
    spark.lifetime = 0.35;
    spark.direction = eng::Vec3(0, 1, 0);
    spark.spread = 70.0f;
    spark.initial_velocity_min = 1.0f;
    spark.initial_velocity_max = 2.5f;
    spark.gravity = eng::Vec3(0, -3.0f, 0);
    spark.scale_min = 0.05f;
    spark.scale_max = 0.1f;
    spark.color = eng::Color::hex(0xffd23f);
    spark_ = pivot_->add<eng::ParticleEmitter3D>("Spark", spark);
    spark_->set_position(eng::Vec3(0, 0.45f, 0));
    // One mesh serves the sparks of every bomb model and lives until the program ends.
    static const auto spark_mesh = std::make_shared<const eng::MeshData>(eng::sphere_mesh(0.5f, 4, 2));
    spark_->mesh = spark_mesh;

    // The text stands until the first set_timer().
    label_ = inner_->add<eng::Label3D>("Timer", "15");
    label_->set_position(eng::Vec3(0, 1.35f, 0));
    label_->set_pixel_size(0.012f);
    label_->set_font_size(96);
    label_->set_outline(22, COLOR_NAVY_DARK);
    label_->set_modulate(COLOR_YELLOW);
    label_->set_no_depth_test(true);
    label_->set_render_priority(5);
    label_->set_billboard(true);
}

double BombModel::glow() const {
    return body_mat_->emission_energy;
}

void BombModel::set_fuse_fraction(double fraction) {
    // The floor of 0.05 keeps the pivot from being squashed flat when the fuse is out.
    pivot_->set_scale(eng::Vec3(1.0f, float(std::max(0.05, std::clamp(fraction, 0.0, 1.0))), 1.0f));
}

void BombModel::set_timer(int seconds, const eng::Color& color) {
    label_->set_text(std::to_string(seconds));
    label_->set_modulate(color);
}

// Both tweens are capped by a share of the interval, so each ends before the next tick. At 0.14 s
// between ticks the glow lasts 0.112 s and the throb 0.098 s; at 1 s they last 0.25 and 0.2 s. The
// throb starts at 1.12 times the body's size, rising to 1.27 at full urgency.
void BombModel::tick(double urgency, double interval) {
    if (!tree()) return;
    auto mat = body_mat_;
    eng::Tween& glow = tree()->create_tween(this);
    glow.tween_property<double>([mat](double e) { mat->emission_energy = float(e); }, 2.5, 0.0,
                                std::min(0.25, 0.8 * interval));
    eng::MeshInstance3D* body = body_;
    const float big = float(1.12 + 0.15 * urgency);
    eng::Tween& throb = tree()->create_tween(this);
    throb.tween_property<eng::Vec3>([body](eng::Vec3 s) { body->set_scale(s); }, eng::Vec3(big),
                                    eng::Vec3(1.0f), std::min(0.2, 0.7 * interval));
}

// Shows the model before looking for a tree, so it appears even where it can't be animated. The
// Back curve carries the scale a little past 1 before it settles.
void BombModel::pop_in() {
    show();
    if (!tree()) return;
    eng::Tween& tw = tree()->create_tween(this);
    tw.tween_property<eng::Vec3>([this](eng::Vec3 s) { set_scale(s); }, eng::Vec3(0.2f), eng::Vec3(1.0f), 0.3)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
}

void BombModel::jump() {
    if (!tree()) return;
    eng::Tween& tw = tree()->create_tween(this);
    // Starts enlarged and shrinks to 1, so the bomb ends at its normal size.
    tw.tween_property<eng::Vec3>([this](eng::Vec3 s) { set_scale(s); }, eng::Vec3(1.4f), eng::Vec3(1.0f),
                                 0.25);
}

}  // namespace pf
