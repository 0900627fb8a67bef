// The football pitch: boards with invisible ball walls above them, the centre markings, the two goals
// with their nets and triggers, and the ball.
#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/area_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/core/catalog.h"
#include "game/match/modes/soccer_mode.h"

namespace pf {

namespace {

// Turns about the upright axis, by degrees. Mat3 takes columns, so at 90 the x axis comes to lie
// on -z; the signs of the corner boards' angles rest on this.
eng::Mat3 turn_y(double deg) {
    const float c = float(std::cos(deg * eng::DEG)), s = float(std::sin(deg * eng::DEG));
    return eng::Mat3(eng::Vec3(c, 0, -s), eng::Vec3(0, 1, 0), eng::Vec3(s, 0, c));
}

// A net face: thin lines every 0.25 in the face's x-y plane, centred on the origin.
eng::MeshData net_mesh(float w, float h) {
    eng::SurfaceData s;
    // Half a line's width: each line is 0.05 wide, and the outermost ones stick out 0.025 past the
    // face.
    const float line = 0.025f;
    auto quad = [&s](eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d) {
        const uint32_t base = uint32_t(s.positions.size());
        for (const eng::Vec3& p : {a, b, c, d}) {
            s.positions.push_back(p);
            s.normals.push_back({0, 0, 1});
            s.uvs.push_back({0, 0});
        }
        s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // The number of gaps is rounded and their width stretched to fit, so both edges get a line: a
    // height of 1.9 gives 7.6, so 8 gaps of 0.2375 and 9 lines. At least one gap keeps the
    // divisions below from dividing by zero.
    const int nx = std::max(1, int(std::round(w * 4))), ny = std::max(1, int(std::round(h * 4)));
    for (int i = 0; i <= nx; ++i) {
        const float x = -w / 2 + w * float(i) / float(nx);
        quad({x - line, -h / 2, 0}, {x + line, -h / 2, 0}, {x + line, h / 2, 0}, {x - line, h / 2, 0});
    }
    for (int j = 0; j <= ny; ++j) {
        const float y = -h / 2 + h * float(j) / float(ny);
        quad({-w / 2, y - line, 0}, {w / 2, y - line, 0}, {w / 2, y + line, 0}, {-w / 2, y + line, 0});
    }
    eng::MeshData d;
    d.name = "Net";
    d.surfaces.push_back(std::move(s));
    return d;
}

// Twelve round dark patches on a white ball, painted into the vertex colours so they roll with it.
eng::MeshData ball_mesh(float r) {
    eng::MeshData d = eng::sphere_mesh(r, 48, 24);
    const float phi = 1.618034f;
    std::vector<eng::Vec3> corners;
    // The sign pairs of (1, phi, 0) and its two rotations give 4 x 3 = 12 points, the corners of
    // an icosahedron, spread evenly over the ball.
    for (float a : {-1.0f, 1.0f})
        for (float b : {-phi, phi}) {
            corners.push_back(glm::normalize(eng::Vec3(a, b, 0)));
            corners.push_back(glm::normalize(eng::Vec3(0, a, b)));
            corners.push_back(glm::normalize(eng::Vec3(b, 0, a)));
        }
    const eng::Color dark(0.08f, 0.08f, 0.1f, 1.0f), light(0.97f, 0.96f, 0.92f, 1.0f);
    for (auto& s : d.surfaces) {
        s.colors.clear();
        for (const eng::Vec3& p : s.positions) {
            const eng::Vec3 n = eng::safe_normalize(p);
            float best = -1.0f;
            for (const eng::Vec3& c : corners) best = std::max(best, glm::dot(n, c));
            // `best` is the cosine of the angle to the nearest patch centre: up to 0.925 (about 22
            // degrees or more away) stays light, from 0.935 (about 21 or less) is dark, and the
            // next line smooths the step between. Neighbouring centres are about 63 degrees apart,
            // so the patches do not meet.
            const float t = std::clamp((best - 0.925f) / 0.01f, 0.0f, 1.0f);
            const float k = t * t * (3 - 2 * t);
            s.colors.push_back(eng::Color(light.r + (dark.r - light.r) * k, light.g + (dark.g - light.g) * k,
                                          light.b + (dark.b - light.b) * k, 1.0f));
        }
    }
    return d;
}

}  // namespace

// `bottom` is the middle of the wall's foot, so each box is raised by half its own height. Three
// boxes share that foot and turn: the solid board, the taller ball wall and the visible mesh.
void SoccerMode::wall(const eng::Vec3& size, const eng::Vec3& bottom, double turn_deg,
                      std::shared_ptr<const eng::Material> m) {
    const eng::Mat3 basis = turn_y(turn_deg);
    auto* solid = static_box(this, size, bottom + eng::Vec3(0, size.y / 2, 0));
    solid->set_transform(eng::Transform{basis, solid->position()});
    const eng::Vec3 tall(size.x, float(soccer::BALL_WALL_H), size.z);
    auto* ball_wall = static_box(this, tall, bottom + eng::Vec3(0, tall.y / 2, 0));
    ball_wall->set_transform(eng::Transform{basis, ball_wall->position()});
    // With mask 0 this wall looks for nothing itself; it meets the ball because build_ball puts
    // this layer in the ball's mask.
    ball_wall->set_collision_layer(soccer::BALL_WALL_LAYER);
    ball_wall->set_collision_mask(0);
    ball_wall->add_to_group("ball_wall");
    auto* mesh = box_mesh(this, size, bottom + eng::Vec3(0, size.y / 2, 0), std::move(m));
    mesh->set_transform(eng::Transform{basis, mesh->position()});
}

void SoccerMode::build_boarding() {
    const float H = float(soccer::BOARD_H), T = 0.3f;
    const float X = float(hx), Z = float(hz), gh = float(goal_half);
    const float fx = float(hx - goal_depth);
    auto board = mat(eng::Color::hex(0xf4efe6));
    auto red = mat(TEAM_COLORS[0]), blue = mat(TEAM_COLORS[1]);
    for (float sz : {-1.0f, 1.0f}) {
        wall({2 * X, H, T}, {0, 0, sz * (Z - 0.15f)}, 0, board);
        box_mesh(this, {X, 0.08f, 0.32f}, {-X / 2, H + 0.04f, sz * (Z - 0.15f)}, red);
        box_mesh(this, {X, 0.08f, 0.32f}, {X / 2, H + 0.04f, sz * (Z - 0.15f)}, blue);
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // Each end has two boards, from the goal's edge out to the side, which leaves a gap of
            // 2 * gh for the mouth.
            const float len = Z - gh;
            wall({T, H, len}, {sx * (fx + 0.15f), 0, sz * (gh + len / 2)}, 0, board);
            box_mesh(this, {0.32f, 0.08f, len}, {sx * (fx + 0.15f), H + 0.04f, sz * (gh + len / 2)},
                     sx < 0 ? red : blue);
            // A slanted board cuts off the corner. Half its length at 45 degrees reaches 1.2 *
            // 0.707 = 0.85 along each axis, so from 0.75 inside it ends about 0.1 past the end
            // board's inner face and leaves no gap. The product of the signs mirrors the slant
            // from one corner to the next.
            wall({2.4f, H, T}, {sx * (fx - 0.75f), 0, sz * (Z - 0.75f)}, sx * sz * 45.0, board);
        }
    auto paint = mat(eng::Color(1, 1, 1, 0.55f), true);
    paint->transparency = eng::Transparency::AlphaBlend;
    box_mesh(this, {0.12f, 0.01f, 2 * Z - 0.6f}, {0, 0.02f, 0}, paint)->set_cast_shadows(false);
    const float r = float(2.0 * ts);
    auto* ring = add<eng::MeshInstance3D>("CentreCircle",
                                          eng::make_mesh(eng::torus_mesh(r - 0.06f, r + 0.06f, 32)), paint);
    ring->set_position({0, 0.02f, 0});
    ring->set_scale({1, 0.05f, 1});
    ring->set_cast_shadows(false);
}

void SoccerMode::build_goal(int side) {
    const float s = float(side), gh = float(goal_half), gd = float(goal_depth), h = float(goal_h);
    auto* goal = add<eng::Node3D>(side < 0 ? "Goal_L" : "Goal_R");
    // With hx = 20 and a depth of 1.6, side 1 has back at 19.85, mouth at 18.4 and mid at 19.125;
    // side -1 mirrors them.
    const float back = s * float(hx - 0.15), mouth = s * float(hx - goal_depth), mid = (back + mouth) / 2;
    const eng::Color col = TEAM_COLORS[side < 0 ? 0 : 1];
    auto frame = mat(eng::Color::hex(0xfafafa));
    frame->metallic = 0.2f;
    auto post_mesh = eng::make_mesh(eng::cylinder_mesh(0.12f, 0.12f, h, 10));
    for (float z : {-gh, gh}) {
        auto* post = goal->add<eng::MeshInstance3D>("Post", post_mesh, frame);
        post->set_position({mouth, h / 2, z});
        auto* body = goal->add<eng::StaticBody3D>("PostBody");
        body->add_shape(eng::Shape::cylinder(0.12f, h));
        body->set_position({mouth, h / 2, z});
        box_mesh(goal, {0.1f, h, 0.1f}, {back, h / 2, z}, frame);
        box_mesh(goal, {gd, 0.1f, 0.1f}, {mid, h, z}, frame);
        // Shifted outward by half its thickness, so the inner face is level with the goal's edge
        // and the opening keeps its full width.
        static_box(goal, {gd, h, 0.06f}, {mid, h / 2, z + (z > 0 ? 0.03f : -0.03f)});
    }
    auto* bar = goal->add<eng::MeshInstance3D>(
        "Crossbar", eng::make_mesh(eng::cylinder_mesh(0.12f, 0.12f, 2 * gh + 0.24f, 10)), frame);
    // Lays the upright cylinder along z: the second column sends its y axis there. The extra 0.24
    // in its length covers the radius of both posts.
    bar->set_transform(eng::Transform{eng::Mat3(eng::Vec3(1, 0, 0), eng::Vec3(0, 0, 1), eng::Vec3(0, -1, 0)),
                                      {mouth, h, 0}});
    static_box(goal, {0.25f, 0.25f, 2 * gh}, {mouth, h, 0});
    box_mesh(goal, {0.1f, 0.1f, 2 * gh}, {back, h, 0}, frame);
    static_box(goal, {0.1f, h, 2 * gh}, {back, h / 2, 0});
    static_box(goal, {gd, 0.1f, 2 * gh}, {mid, h + 0.05f, 0});

    auto net = mat(
        eng::Color(0.75f * 1.0f + 0.25f * col.r, 0.75f + 0.25f * col.g, 0.75f + 0.25f * col.b, 0.85f), true);
    net->transparency = eng::Transparency::AlphaBlend;
    // The net's quads face one way, so with culling on they would vanish when seen from behind.
    net->cull = eng::CullMode::Disabled;
    auto add_net = [&](float w, float hh, const eng::Mat3& basis, const eng::Vec3& at) {
        auto* m = goal->add<eng::MeshInstance3D>("Net", eng::make_mesh(net_mesh(w, hh)), net);
        m->set_transform(eng::Transform{basis, at});
        m->set_cast_shadows(false);
    };
    const eng::Mat3 face_x(eng::Vec3(0, 0, 1), eng::Vec3(0, 1, 0), eng::Vec3(-1, 0, 0));
    add_net(2 * gh, h, face_x, {back, h / 2, 0});
    add_net(gd, 2 * gh, eng::Mat3(eng::Vec3(1, 0, 0), eng::Vec3(0, 0, 1), eng::Vec3(0, -1, 0)), {mid, h, 0});
    for (float z : {-gh, gh}) add_net(gd, h, eng::Mat3(1.0f), {mid, h / 2, z});

    auto area_mat = mat(eng::Color(col.r, col.g, col.b, 0.35f), true);
    area_mat->transparency = eng::Transparency::AlphaBlend;
    box_mesh(goal, {gd, 0.01f, 2 * gh}, {mid, 0.02f, 0}, area_mat)->set_cast_shadows(false);

    // The trigger reaches from the back towards the mouth but stops short of it: a depth of 1.6
    // and a radius of 0.85 give 1.09, so its front stands 0.36 behind the mouth and a ball that
    // just touches the goal line is not yet in it.
    const float depth = gd - 0.6f * float(BALL_R);
    auto* trigger = goal->add<eng::Area3D>("GoalTrigger");
    trigger->add_shape(eng::Shape::box({depth, h, 2 * gh}));
    trigger->set_position({back - s * depth / 2, h / 2, 0});
    trigger->set_monitoring(true);
    trigger->body_entered.connect(this, [this, side](eng::Node* body) {
        // `ball` is read when a body enters, so the goals may be built before the ball. `side`
        // names the goal that was hit, not the team that scores.
        if (body == ball) on_goal(side);
    });
}

void SoccerMode::build_ball() {
    auto body = std::make_unique<eng::RigidBody3D>("Ball");
    body->add_to_group("soccer_ball");
    body->set_mass(0.35f);
    body->set_linear_damping(0.35f);
    body->set_angular_damping(0.6f);
    body->set_gravity_scale(1.4f);
    body->set_bounce(0.45f);
    body->set_friction(0.5f);
    body->add_shape(eng::Shape::sphere(float(BALL_R)));
    body->set_collision_layer(1);
    body->set_collision_mask(1 | soccer::BALL_WALL_LAYER);
    // Continuous collision helps keep a fast ball from passing through the goal's thin walls
    // between two steps.
    body->set_ccd(true);
    auto look = mat(eng::Color(1, 1, 1, 1));
    // Needed for the patches that ball_mesh paints into the vertices to show; the white base
    // leaves their colours as they are.
    look->vertex_color_as_albedo = true;
    look->roughness = 0.45f;
    body->add<eng::MeshInstance3D>("Mesh", eng::make_mesh(ball_mesh(float(BALL_R))), look);
    body->set_position({0, float(BALL_R + 0.3), 0});
    ball = static_cast<eng::RigidBody3D*>(add_child(std::move(body)));
    // The ball starts frozen with its underside at 0.3, and hangs there until other code unfreezes
    // it.
    ball->set_freeze(true);
}

}  // namespace pf
