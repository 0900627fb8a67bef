/*
 * Builds a small tree of nodes in the constructor and then moves just one of them. The books come
 * first, then the winner, with or without a mate, the cup, and the beaten cars at fixed places
 * from a table. Cars come through place_car, which wraps each body in a holder node, so later
 * motion works on the holder and leaves the body's own rotation alone. After that _process
 * animates the winner's holder from the accumulated time. The parent nodes own everything; the
 * members are plain pointers into the tree.
 */
#include "game/screens/victory_podium.h"

#include <cmath>
#include <numbers>

#include "engine/mesh/primitives.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/core/ui_kit.h"
#include "game/screens/victory_view.h"

namespace pf {

using eng::Color;
using eng::Vec3;

namespace {

// The tables and constants give turns in degrees while set_rotation takes radians, so each turn is
// multiplied by this.
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
constexpr Color PAPER = Color::hex(0xf6ecd6);
constexpr Color GOLD = Color::hex(0xf5c242);
constexpr Color CUP_BASE = Color::hex(0x1b1f2a);
constexpr float COVER = 0.06f;
constexpr float SPINE = 0.08f;

struct BookSpec {
    Vec3 size, at;
    float turn;
    Color cover;
};
const BookSpec BOOKS[] = {
    {{3.6f, 0.45f, 2.6f}, {0.0f, 0.225f, 0.0f}, 4.0f, Color::hex(0xf2b632)},
    {{3.4f, 0.45f, 2.5f}, {0.05f, 0.675f, 0.02f}, -3.0f, Color::hex(0xd9483b)},
    {{3.2f, 0.45f, 2.4f}, {0.0f, 1.125f, 0.0f}, 2.0f, Color::hex(0x2a9d8f)},
};

struct Place {
    Vec3 at;
    float turn;
    bool on_roof;
};
// Paired by index with view.beaten, so the order of that list decides which car lies on its roof.
const Place BEATEN_PLACES[] = {
    {{-3.6f, 0.0f, 1.2f}, 20.0f, false},
    {{3.7f, 0.95f, 1.0f}, -40.0f, true},
    {{-2.6f, 0.0f, -2.6f}, 60.0f, false},
};

// The parent takes ownership; the returned pointer is only for further set-up.
eng::MeshInstance3D* add_part(eng::Node3D& parent, const eng::MeshData& mesh, eng::MaterialRef mat,
                              const Vec3& at, const char* name) {
    auto* m = static_cast<eng::MeshInstance3D*>(
        parent.add_child(std::make_unique<eng::MeshInstance3D>(name, eng::make_mesh(mesh), std::move(mat))));
    m->set_position(at);
    return m;
}

// Makes a new material on every call, so build_cup calls it once and shares the result between
// stem and bowl.
eng::MaterialRef gold() {
    auto m = std::make_shared<eng::Material>();
    m->albedo = GOLD;
    m->metallic = 0.6f;
    m->roughness = 0.3f;
    return m;
}

}  // namespace

VictoryPodium::VictoryPodium(const VictoryView& view, const CarBuilder& car) : eng::Node3D("Podium") {
    build_books();
    const bool with_mate = view.team_win && !view.mate.empty();
    // Two cars share the top book, so they stand 0.75 to either side at scale 0.95, with the cup
    // in front between them. A lone winner stands near the middle at 1.15 and the cup moves to its
    // right.
    if (with_mate) {
        winner_ = place_car(car, view.winner, {-0.75f, WINNER_HEIGHT, 0.15f}, WINNER_TURN, 0.95f);
        mate_ = place_car(car, view.mate, {0.75f, WINNER_HEIGHT, -0.1f}, -35.0f, 0.95f);
        if (mate_) mate_->set_name("Mate");
        build_cup({0.05f, WINNER_HEIGHT, 0.85f});
    } else {
        winner_ = place_car(car, view.winner, {-0.2f, WINNER_HEIGHT, 0.0f}, WINNER_TURN, 1.15f);
        build_cup({1.25f, WINNER_HEIGHT, 0.55f});
    }
    if (winner_) winner_->set_name("Winner");
    // Stops at the shorter of the list and the table; further ids are ignored.
    for (size_t i = 0; i < view.beaten.size() && i < std::size(BEATEN_PLACES); ++i) {
        const Place& p = BEATEN_PLACES[i];
        eng::Node3D* beaten = place_car(car, view.beaten[i], p.at, p.turn, 1.0f, p.on_roof);
        if (!beaten) continue;
        // Numbered by place and not by position in beaten_, so a skipped car would leave a gap in
        // the names.
        beaten->set_name("Beaten" + std::to_string(i + 1));
        beaten_.push_back(beaten);
    }
}

eng::Node3D* VictoryPodium::place_car(const CarBuilder& car, const std::string& id, const Vec3& at,
                                      float turn, float scale, bool on_roof) {
    std::unique_ptr<eng::Node3D> body = car ? car(id) : nullptr;
    if (!body) body = UiKit::fallback_car(id);
    auto holder = std::make_unique<eng::Node3D>("Car");
    holder->set_position(at);
    holder->set_rotation(Vec3(0.0f, turn * DEG, 0.0f));
    holder->set_scale(Vec3(scale));
    // Turned over along its length; its place is already lifted by about a car's height.
    if (on_roof) body->set_rotation(Vec3(0.0f, 0.0f, std::numbers::pi_v<float>));
    body->set_meta("car_id", id);
    holder->set_meta("car_id", id);
    holder->add_child(std::move(body));
    return static_cast<eng::Node3D*>(add_child(std::move(holder)));
}

void VictoryPodium::build_books() {
    int n = 0;
    for (const BookSpec& b : BOOKS) {
        auto* book = add<eng::Node3D>("Book" + std::to_string(++n));
        book->set_position(b.at);
        book->set_rotation(Vec3(0.0f, b.turn * DEG, 0.0f));
        const eng::MaterialRef cover = UiKit::_mat(b.cover);
        // Pages a little smaller than the covers, pushed towards the open side, away from the spine.
        add_part(*book, eng::box_mesh(b.size - Vec3(0.12f, 0.08f, 0.06f)), UiKit::_mat(PAPER),
                 Vec3(0.05f, 0.0f, 0.0f), "Pages");
        // Centre height of a cover, placed so that its outer face is flush with the book: 0.225 -
        // 0.03 = 0.195 for a thickness of 0.45. The pages are 0.37 high and so reach 0.02 into
        // each cover, which leaves no gap.
        const float half = b.size.y / 2.0f - COVER / 2.0f;
        add_part(*book, eng::box_mesh(Vec3(b.size.x, COVER, b.size.z)), cover, Vec3(0.0f, half, 0.0f), "Top");
        add_part(*book, eng::box_mesh(Vec3(b.size.x, COVER, b.size.z)), cover, Vec3(0.0f, -half, 0.0f),
                 "Bottom");
        add_part(*book, eng::box_mesh(Vec3(SPINE, b.size.y, b.size.z)), cover,
                 Vec3(-b.size.x / 2.0f + SPINE / 2.0f, 0.0f, 0.0f), "Spine");
    }
}

// The parts stack upwards from the cup's own origin: base 0 to 0.2, stem 0.2 to 0.5, bowl from
// 0.495, a slight overlap that hides the joint.
void VictoryPodium::build_cup(const Vec3& at) {
    cup_ = add<eng::Node3D>("Cup");
    cup_->set_position(at);
    add_part(*cup_, eng::box_mesh(Vec3(0.45f, 0.2f, 0.45f)), UiKit::_mat(CUP_BASE), Vec3(0.0f, 0.1f, 0.0f),
             "Base");
    const eng::MaterialRef metal = gold();
    add_part(*cup_, eng::cylinder_mesh(0.06f, 0.12f, 0.3f, 12), metal, Vec3(0.0f, 0.35f, 0.0f), "Stem");
    add_part(*cup_, eng::cylinder_mesh(0.32f, 0.12f, 0.45f, 10), metal, Vec3(0.0f, 0.72f, 0.0f), "Bowl");
}

void VictoryPodium::_process(double dt) {
    time_ += dt;
    if (!winner_) return;
    const float t = float(time_);
    const Vec3 at = winner_->position();
    // The absolute sine makes a bounce that stays on or above the book, from 1.35 up to 1.53,
    // about once a second. Height and turn are computed afresh from the time, so no error builds
    // up; x and z are read back because they differ with and without a mate.
    winner_->set_position(Vec3(at.x, WINNER_HEIGHT + 0.18f * std::abs(std::sin(3.0f * t)), at.z));
    // Sways 12 degrees either side of WINNER_TURN, between -37 and -13.
    winner_->set_rotation(Vec3(0.0f, (WINNER_TURN + 12.0f * std::sin(0.8f * t)) * DEG, 0.0f));
}

}  // namespace pf
