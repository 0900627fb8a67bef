// The room around the table: a checkered floor far below, the back wall and its furniture, and three
// chairs turned toward the table. Decoration only: nothing here collides.
#include "engine/mesh/primitives.h"
#include "engine/render/mesh.h"
#include "game/world/props.h"
#include "game/world/props_merge.h"

namespace pf {

namespace {

using eng::Color;
using eng::Vec3;

void kitchen_furniture(MergedMesh& m) {
    for (float x : {-25.0f, -15.0f, -5.0f, 5.0f, 15.0f, 25.0f}) {
        m.box({9.6f, 9.0f, 3.0f}, {x, -3.5f, -20.0f}, Color::hex(0x2f8a74), 0.6f);
        m.box({2.5f, 0.35f, 0.3f}, {x, -0.4f, -18.4f}, Color::hex(0xe0b13c), 0.4f);
    }
    m.box({62.0f, 0.6f, 3.4f}, {0.0f, 1.3f, -20.0f}, Color::hex(0xe8e0cf), 0.5f);
    auto towel = Props::_checker_mat(Color::hex(0xf0c04a), Color::hex(0xfbf3dc), 4.0f);
    towel->receive_shadows = false;
    m.box({3.0f, 4.0f, 0.15f}, {-8.0f, -0.5f, -18.4f}, towel);
}

void bookcases(MergedMesh& m) {
    static const uint32_t BOOK_COLORS[6] = {0xe04b3a, 0x2f7fd0, 0xf0b628, 0x3aa37a, 0x8a5bd1, 0xf08a3a};
    for (float cx : {-18.0f, 18.0f}) {
        m.box({12.0f, 20.0f, 3.0f}, {cx, 2.0f, -20.5f}, Color::hex(0xa8693a), 0.7f);
        for (int r = 0; r < 3; ++r) {
            const float h = Props::FLOOR_Y + 6.0f + 5.5f * float(r);
            m.box({11.2f, 0.4f, 2.6f}, {cx, h, -19.4f}, Color::hex(0x8f5630), 0.7f);
            float start = cx - 5.0f;
            for (int k = 0; start < cx + 4.6f; ++k) {
                const float w = 0.6f + float((7 * k + 3 * r) % 4) * 0.15f;
                const float height = 3.2f + float((5 * k + r) % 3) * 0.5f;
                m.box({w, height, 2.2f}, {start + w / 2, h + 0.2f + height / 2, -19.2f},
                      Color::hex(BOOK_COLORS[(k + 2 * r) % 6]), 0.7f);
                start += w + 0.08f;
            }
        }
    }
}

void chairs(MergedMesh& m, const Color& color, float roughness) {
    struct Piece {
        Vec3 size, centre;
    };
    const Piece pieces[] = {
        {{4.0f, 0.5f, 4.0f}, {0.0f, 4.5f, 0.0f}},   {{0.4f, 4.5f, 0.4f}, {-1.6f, 2.25f, -1.6f}},
        {{0.4f, 4.5f, 0.4f}, {1.6f, 2.25f, -1.6f}}, {{0.4f, 4.5f, 0.4f}, {-1.6f, 2.25f, 1.6f}},
        {{0.4f, 4.5f, 0.4f}, {1.6f, 2.25f, 1.6f}},  {{0.35f, 4.5f, 0.35f}, {-1.6f, 7.0f, 1.8f}},
        {{0.35f, 4.5f, 0.35f}, {0.0f, 7.0f, 1.8f}}, {{0.35f, 4.5f, 0.35f}, {1.6f, 7.0f, 1.8f}},
        {{4.0f, 0.8f, 0.4f}, {0.0f, 9.3f, 1.8f}},
    };
    for (const auto& [x, z] : {std::pair{-15.0f, 2.0f}, std::pair{15.0f, -2.0f}, std::pair{0.0f, 10.5f}}) {
        // The front (-z) faces the point under the table's centre, so the back is away from the table.
        const eng::Transform chair{MergedMesh::facing({-x, 0.0f, -z}), {x, Props::FLOOR_Y, z}};
        for (const Piece& p : pieces)
            m.add(eng::box_mesh(p.size), chair * eng::Transform{eng::Mat3(1.0f), p.centre}, color, roughness);
    }
}

}  // namespace

void Props::build_room(eng::Node3D& root, const std::string& table_id) {
    auto* room = root.add<eng::Node3D>("Room");
    if (_add_glb(*room, "room_" + table_id)) return;
    const bool kitchen = table_id == "kitchen";

    // Cut into cells so that no triangle reaches far behind the camera; the floor is too far below to
    // throw a shadow anyone sees.
    auto floor_mat = kitchen ? _checker_mat(Color::hex(0x29666c), Color::hex(0x3f7d81), 36.0f)
                             : _checker_mat(Color::hex(0x1f5b60), Color::hex(0x2c7379), 45.0f);
    // The room lies beyond where the sun's shadow is drawn: its pixels skip the shadow lookup.
    floor_mat->receive_shadows = false;
    static const eng::MeshRef floor_mesh = eng::make_mesh(eng::plane_mesh(eng::Vec2(90.0f), 17, 17));
    auto* floor = room->add<eng::MeshInstance3D>("Floor", floor_mesh, floor_mat);
    floor->set_position({0.0f, FLOOR_Y, 0.0f});
    floor->set_cast_shadows(false);

    MergedMesh furniture(false);
    furniture.box({90.0f, 30.0f, 0.5f}, {0.0f, 7.0f, -22.0f}, Color::hex(kitchen ? 0xf3e3c3 : 0xd9ccb0),
                  0.9f);
    if (kitchen)
        kitchen_furniture(furniture);
    else
        bookcases(furniture);
    chairs(furniture, Color::hex(kitchen ? 0xd79a52 : 0x3aa3a0), kitchen ? 0.65f : 0.6f);
    if (auto* mi = furniture.build(*room, "Furniture")) mi->set_cast_shadows(false);
}

}  // namespace pf
