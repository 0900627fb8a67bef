/*
 * Keeps two queues of wheel samples and turns them into one fading mesh. Sampling and drawing are
 * separate: add_points and add_break only feed the queues, while update ages the samples, drops
 * expired ones and rebuilds the whole ribbon from what is left. A sample's marking flag decides
 * whether a ribbon runs on from it, so gaps are stored as samples too.
 */
#include "game/match/skid_marks.h"

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_tree.h"
#include "game/core/match_context.h"
#include "game/core/settings.h"

namespace pf {

namespace {

// The fade exists only in the vertex alpha, so vertex colours and alpha blending must both stay on
// for it to show.
eng::MaterialRef skid_material() {
    auto m = std::make_shared<eng::Material>();
    m->shading = eng::ShadingMode::Unshaded;
    m->transparency = eng::Transparency::AlphaBlend;
    m->vertex_color_as_albedo = true;
    m->cull = eng::CullMode::Disabled;
    m->render_priority = -1;
    m->receive_shadows = false;
    return m;
}

}  // namespace

SkidMarks::SkidMarks() : eng::MeshInstance3D("SkidMarks"), ribbon_("skid") {
    set_material_override(skid_material());
    set_cast_shadows(false);
}

void SkidMarks::_enter_tree() {
    eng::MeshInstance3D::_enter_tree();
    // The vertices are world positions, whatever the car does.
    set_global_transform(eng::Transform());
}

int SkidMarks::effective_quality() const {
    if (quality >= 0) return quality;
    if (const Settings* settings = MatchContext::settings_of(*this)) return settings->quality;
    return 1;
}

void SkidMarks::add_sample(Track& track, const Point& p) {
    if (!track.empty()) {
        const Point& last = track.back();
        // One unmarked sample is enough to end a ribbon, so further ones are dropped. A change of
        // marking is kept however short the distance.
        if (!p.marking && !last.marking) return;
        if (p.marking == last.marking && !p.is_break && glm::distance(p.pos, last.pos) < SPACING) return;
    }
    track.push_back(p);
    // The limit can shrink when the quality drops, so more than one old point may have to go.
    const size_t limit = size_t(effective_quality() >= 2 ? MAX_POINTS : MAX_POINTS_LOW);
    while (track.size() > limit) track.pop_front();
}

void SkidMarks::add_points(const eng::Vec3& left, const eng::Vec3& right, const eng::Vec3& side,
                           bool marking) {
    const eng::Vec3 wheels[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        Point p;
        p.pos = eng::Vec3(wheels[i].x, HEIGHT, wheels[i].z);
        p.side = side;
        p.marking = marking;
        add_sample(tracks_[size_t(i)], p);
    }
}

void SkidMarks::add_break() {
    for (Track& track : tracks_) {
        Point p;
        p.is_break = true;
        if (!track.empty()) p.pos = track.back().pos;
        add_sample(track, p);
    }
}

void SkidMarks::_process(double dt) {
    update(dt);
}

void SkidMarks::update(double dt) {
    accumulated_ += dt;
    // Low quality saves up time: two frames of 0.02 s are skipped, then the third ages the points
    // by the full 0.06 s.
    if (effective_quality() <= 1 && accumulated_ < LOW_QUALITY_STEP) return;
    const double step = accumulated_;
    accumulated_ = 0.0;
    for (Track& track : tracks_) {
        for (Point& p : track) p.age += step;
        while (!track.empty() && track.front().age > LIFETIME) track.pop_front();
    }
    if (is_inside_tree()) set_global_transform(eng::Transform());
    rebuild();
}

void SkidMarks::rebuild() {
    if (tracks_[0].size() + tracks_[1].size() < 2) {
        if (has_surface_) {
            ribbon_.clear();
            set_mesh(nullptr);
            has_surface_ = false;
        }
        return;
    }
    ribbon_.clear();
    auto corner = [](const Point& p, float sign) { return p.pos + p.side * (WIDTH * sign); };
    auto color = [](const Point& p) {
        eng::Color c = COLOR;
        // ALPHA when new, 0.4 after 3 seconds, zero at LIFETIME.
        c.a = ALPHA * float(1.0 - p.age / LIFETIME);
        return c;
    };
    for (const Track& track : tracks_) {
        for (size_t i = 1; i < track.size(); ++i) {
            const Point& a = track[i - 1];
            const Point& b = track[i];
            // The earlier point's flag decides, so a ribbon runs up to the first unmarked sample
            // but not to a break.
            if (!a.marking || b.is_break || glm::distance(a.pos, b.pos) > MAX_GAP) continue;
            ribbon_.add_segment({corner(a, -1.0f), corner(a, 1.0f), color(a)},
                                {corner(b, -1.0f), corner(b, 1.0f), color(b)});
        }
    }
    // Two points can still give no segment, for example one in each track.
    if (ribbon_.empty()) {
        set_mesh(nullptr);
        has_surface_ = false;
        return;
    }
    if (!mesh()) set_mesh(std::make_shared<eng::Mesh>());
    mesh()->set_surfaces(eng::surfaces_from(ribbon_.to_mesh()));
    has_surface_ = true;
}

}  // namespace pf
