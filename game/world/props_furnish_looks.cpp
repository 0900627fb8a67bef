// Code-built looks of the kitchen and desk furnishings, the hammer and the vise base. Pieces of one item
// merge into one mesh: the software renderer pays for every draw.
#include "game/world/props_furnish_looks.h"

#include <cmath>

#include "engine/mesh/primitives.h"
#include "game/world/props_merge.h"

namespace pf::furnish_look {

namespace {

using eng::Color;
using eng::Vec3;

// Call it last: build() copies the collected pieces into the mesh under the item, and pieces added
// to `m` afterwards would not be drawn.
void finish(MergedMesh& m, eng::Node& item) {
    m.build(item, "Look");
}

// A capped cylinder along y; `sides` segments around.
void cyl(MergedMesh& m, float top, float bottom, float height, const Vec3& centre, uint32_t hex, float rough,
         int sides, const Vec3& degrees = Vec3(0.0f)) {
    // `centre` is the middle of the height, not the foot. The mug's body is 2.0 high and centred
    // at y = 1.0, so it stands on the item's origin.
    m.add(eng::cylinder_mesh(top, bottom, height, sides), MergedMesh::placed(centre, degrees),
          Color::hex(hex), rough);
}

}  // namespace

void mug(eng::Node& item) {
    MergedMesh m;
    cyl(m, 1.05f, 0.95f, 2.0f, {0, 1.0f, 0}, 0x5fb4e6, 0.45f, 8);
    cyl(m, 0.88f, 0.88f, 0.05f, {0, 1.85f, 0}, 0x5a3420, 0.3f, 8);
    // The handle stands outside the collision cylinder: cars pass through it.
    m.box({0.25f, 1.1f, 0.7f}, {-1.3f, 1.05f, 0}, Color::hex(0x5fb4e6), 0.45f);
    // The two bars run from x = -1.325 to -0.875. They overlap the upright at one end and sink
    // into the wall, of radius about 1, at the other, so no gap shows.
    m.box({0.45f, 0.25f, 0.7f}, {-1.1f, 1.5f, 0}, Color::hex(0x5fb4e6), 0.45f);
    m.box({0.45f, 0.25f, 0.7f}, {-1.1f, 0.6f, 0}, Color::hex(0x5fb4e6), 0.45f);
    finish(m, item);
}

void fruit_bowl(eng::Node& item) {
    MergedMesh m;
    cyl(m, 1.5f, 0.9f, 0.9f, {0, 0.45f, 0}, 0xf2e6d2, 0.5f, 10);
    cyl(m, 1.3f, 1.3f, 0.02f, {0, 0.86f, 0}, 0xd9c8ae, 0.6f, 10);
    struct Apple {
        Vec3 at;
        uint32_t hex;
    };
    // An apple of radius 0.48 at y = 1.15 reaches down to 0.67, below the rim at 0.9, so it sits
    // in the bowl. The one at 1.55 lies on top of the others.
    const Apple apples[] = {{{-0.45f, 1.15f, 0.2f}, 0xe2382c},
                            {{0.45f, 1.15f, -0.2f}, 0xe2382c},
                            {{0.1f, 1.55f, -0.05f}, 0xe2382c},
                            {{0.0f, 1.15f, 0.55f}, 0x6cc63a}};
    // Built once and reused: add() works on a copy of the shape, so placing one apple does not
    // move the next.
    const eng::MeshData ball = eng::sphere_mesh(0.48f, 7, 3);
    for (const Apple& a : apples) {
        m.add(ball, MergedMesh::placed(a.at), Color::hex(a.hex), 0.4f);
        m.box({0.06f, 0.25f, 0.06f}, a.at + Vec3(0, 0.5f, 0), Color::hex(0x6b4426), 0.8f);
    }
    finish(m, item);
}

void book(eng::Node& item) {
    MergedMesh m;
    m.box({3.0f, 0.7f, 2.2f}, {0, 0.35f, 0}, Color::hex(0x1f8f85), 0.6f);
    // The pages are thinner than the cover but shifted 0.1 toward +x, so they end at 1.525 against
    // the cover's 1.5. That edge and both z ends show paper, while the spine at -x stays covered.
    m.box({2.85f, 0.56f, 2.25f}, {0.1f, 0.35f, 0}, Color::hex(0xf5ecd8), 0.8f);
    finish(m, item);
}

void pencil_cup(eng::Node& item) {
    MergedMesh m;
    cyl(m, 1.0f, 0.92f, 1.8f, {0, 0.9f, 0}, 0xef5b3c, 0.55f, 6);
    const uint32_t colours[4] = {0xf2b630, 0x2e9fd6, 0x5cbd3c, 0xe8473a};
    const eng::MeshData stick = eng::cylinder_mesh(0.13f, 0.13f, 2.2f, 6);
    const eng::MeshData tip = eng::cylinder_mesh(0.0f, 0.13f, 0.4f, 6);
    for (int i = 0; i < 4; ++i) {
        // A quarter turn between pencils, with the whole ring turned by 0.4 radians so that none
        // lines up with an axis.
        const float a = 2.0f * eng::PI_F * float(i) / 4.0f + 0.4f;
        const eng::Transform pencil = MergedMesh::placed({0.35f * std::cos(a), 2.3f, 0.35f * std::sin(a)},
                                                         {12.0f * std::sin(a), 0.0f, 12.0f * std::cos(a)});
        m.add(stick, pencil, Color::hex(colours[i]), 0.5f);
        // The tip is placed in the pencil's own frame, so it follows the tilt. Its 1.3 is half the
        // stick (1.1) plus half the tip (0.2), which makes the two meet exactly.
        m.add(tip, pencil * MergedMesh::placed({0, 1.3f, 0}), Color::hex(0xf2d3a0), 0.7f);
    }
    finish(m, item);
}

void notebook(eng::Node& item) {
    MergedMesh m;
    m.box({2.6f, 0.6f, 3.0f}, {0, 0.3f, 0}, Color::hex(0x1f8f8a), 0.55f);
    m.box({2.5f, 0.46f, 2.94f}, {0.08f, 0.3f, 0}, Color::hex(0xf5ecd8), 0.8f);
    // The strap is 0.02 larger than the cover in height and depth, so its faces stand 0.01 outside
    // the cover's and do not flicker against them.
    m.box({0.25f, 0.62f, 3.02f}, {0.6f, 0.3f, 0}, Color::hex(0xf2c230), 0.5f);
    const eng::MeshData ring = eng::cylinder_mesh(0.12f, 0.12f, 0.08f, 8);
    // Seven rings from z = -1.2 to 1.2, centred on the cover's -x edge. The 90 degree turn lays
    // each cylinder's axis along x.
    for (int i = 0; i < 7; ++i)
        m.add(ring, MergedMesh::placed({-1.3f, 0.3f, -1.2f + 0.4f * float(i)}, {0, 0, 90.0f}),
              Color::hex(0xb9bec6), 0.3f);
    finish(m, item);
}

void ruler(eng::Node& item) {
    MergedMesh m;
    // Centred on the origin instead of standing on it, because this look is drawn in the frame of
    // the ramp's board. The size must match the ruler's RampSpec in desk(), which the collision
    // follows.
    m.box({4.2f, 0.12f, 1.4f}, {0, 0, 0}, Color::hex(0xe8c58c), 0.6f);
    for (int i = 0; i < 16; ++i) {
        // Each fourth mark is longer. Subtracting l / 2 from 0.7 starts long and short marks alike
        // at the +z edge, and the last one, at x = 1.85, still lies within the half length of 2.1.
        const float l = i % 4 == 0 ? 0.4f : 0.22f;
        m.box({0.03f, 0.02f, l}, {-1.9f + 0.25f * float(i), 0.07f, 0.7f - l / 2}, Color::hex(0x6b4a2a), 0.8f);
    }
    finish(m, item);
}

void eraser(eng::Node& item) {
    MergedMesh m;
    m.box({2.0f, 0.6f, 1.0f}, {0, 0.3f, 0}, Color::hex(0xf28a95), 0.8f);
    m.box({1.85f, 0.08f, 0.85f}, {0, 0.63f, 0}, Color::hex(0xf7a7af), 0.8f);
    finish(m, item);
}

void paper(eng::Node& item) {
    MergedMesh m;
    m.box({3.2f, 0.02f, 4.2f}, {0, 0.01f, 0}, Color::hex(0xfbf8ef), 0.9f);
    finish(m, item);
}

void hammer(eng::Node& item) {
    // The head collides but is not drawn: the look is the handle alone.
    MergedMesh m;
    m.box({4.6f, 0.5f, 0.6f}, {0, 0.25f, 0}, Color::hex(0xc98d4c), 0.65f);
    finish(m, item);
}

void vise_base(eng::Node& item) {
    MergedMesh m;
    // The 11.15 repeats the offset of the collision box in workbench(), whose body stays at the
    // origin. Move both together, or the drawn base and the solid one part.
    m.box({1.9f, 1.5f, 3.0f}, {11.15f, 0.75f, 0}, Color::hex(0x2f6fb8), 0.4f);
    finish(m, item);
}

}  // namespace pf::furnish_look
